/*
 * Tests for the loan balance dialog dlgConsultaPR. The number passed to its constructor goes, with
 * today's date, to the sconsultasaldoprestamos query. The tests check which grid columns are
 * hidden, how the amount cells are styled, and that the total equals the sum of its parts. A
 * double click on a row opens dlgConsultaPRD for that row's loan. For a number with no loans, the
 * single empty row opens loan 0.
 */
#include "CapturaDialogos.h"
#include "EntornoConsultas.h"
#include "Raton.h"
#include "Teclado.h"
#include "data/Valores.h"
#include "reports/dlgConsultaPR.h"
#include "reports/dlgConsultaPRD.h"

#include <gtest/gtest.h>
#include <wx/grid.h>

namespace {

// An empty fixture that gives these tests their own suite name.
class PruebaConsultaPR : public PruebaConsultas
{
};

} // namespace

TEST_F(PruebaConsultaPR, SaldosDelPrestamoConColumnasOcultasYColores)
{
    MarcaInicio();
    dlgConsultaPR d(nullptr, 700);
    const auto llamadas = Llamadas();
    ASSERT_FALSE(llamadas.empty());
    EXPECT_EQ(llamadas[0].funcion, "sconsultasaldoprestamos");
    // The constructor's number and today's date, day-month-year.
    EXPECT_EQ(llamadas[0].argumentos, (std::vector<std::string>{"700", cFecha::Hoy().textoDma}));

    EXPECT_EQ(d.GetTitle(), "Consulta de Saldos de Prestamos");
    wxGrid* g = d.Rejilla();
    ASSERT_EQ(g->GetNumberCols(), 11);
    ASSERT_EQ(g->GetNumberRows(), 1);
    // These columns have width 0 but still hold values, such as the loan id and the dates checked
    // below.
    for (int oculta : {0, 2, 3, 4, 5})
        EXPECT_EQ(g->GetColSize(oculta), 0) << oculta;
    // Amount columns 6 to 10 are 150 wide, yellow on red, and right-aligned.
    for (int c = 6; c <= 10; ++c) {
        EXPECT_EQ(g->GetColSize(c), 150);
        EXPECT_EQ(g->GetCellBackgroundColour(0, c), wxColour(255, 0, 0));
        EXPECT_EQ(g->GetCellTextColour(0, c), wxColour(255, 255, 0));
        int h = 0, v = 0;
        g->GetCellAlignment(0, c, &h, &v);
        EXPECT_EQ(h, wxALIGN_RIGHT);
    }
    EXPECT_EQ(g->GetCellValue(0, 0), "700");
    EXPECT_EQ(g->GetCellValue(0, 1), "I01-000700");
    EXPECT_EQ(g->GetCellValue(0, 2), "01/09/2026");
    EXPECT_EQ(g->GetCellValue(0, 3), "27/07/2028");
    EXPECT_EQ(g->GetCellValue(0, 6), "44,000.00");
    EXPECT_EQ(g->GetRowSize(0), 40);
    EXPECT_EQ(g->GetCellFont(0, 6).GetPointSize(), 18);
    // The total settles the loan: capital, interest, late interest and VAT.
    double capital = 0, interes = 0, moratorio = 0, iva = 0, total = 0;
    // LeeMoneda turns each formatted cell back into a number so the sum can be checked within
    // 0.001.
    LeeMoneda(capital, g->GetCellValue(0, 6));
    LeeMoneda(interes, g->GetCellValue(0, 7));
    LeeMoneda(moratorio, g->GetCellValue(0, 8));
    LeeMoneda(iva, g->GetCellValue(0, 9));
    LeeMoneda(total, g->GetCellValue(0, 10));
    EXPECT_NEAR(total, capital + interes + moratorio + iva, 0.001);
    ASSERT_TRUE(teclado::Activa(d));
    Captura("consulta-prestamos");
}

TEST_F(PruebaConsultaPR, DobleClicAbreElAnaliticoDelPrestamoDeLaFila)
{
    // Each case pairs the constructor's number with the loan id that the double click must open.
    const struct
    {
        int cliente;
        std::string prestamo;
    } casos[] = {
        {700, "700"},
        {702, "0"},   // no loans: the one empty row opens loan 0
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cliente);
        dlgConsultaPR d(nullptr, c.cliente);
        ASSERT_TRUE(teclado::Activa(d));
        wxString titulo;
        // Starts at 99, so a dialog that is not a dlgConsultaPRD leaves a count that no case
        // expects.
        size_t filas = 99;
        testing::internal::CaptureStdout();
        {
            CapturaDialogos captura(wxID_OK, [&](wxDialog* dialogo) {
                titulo = dialogo->GetTitle();
                if (auto* prd = dynamic_cast<dlgConsultaPRD*>(dialogo))
                    filas = prd->Tabla().size();
                return wxID_NONE;
            });
            // Column 7 is an amount column, so a double click outside the id column still opens
            // the row's loan.
            DobleClicCelda(*d.Rejilla(), 0, 7);
        }
        const std::string traza = testing::internal::GetCapturedStdout();
        EXPECT_EQ(titulo, "Analitico de Prestamo");
        // The trace prints the id of the loan that the analytic opens.
        EXPECT_NE(traza.find("prestamoid " + c.prestamo + "\n"), std::string::npos) << traza;
        EXPECT_NE(traza.find("select * from sconsultasaldoprestamosd('" + c.prestamo + "'::integer)"),
                  std::string::npos);
        // Loan 700 gives the same five rows as the analytic's own test. Loan 0 gives none.
        EXPECT_EQ(filas, c.prestamo == "0" ? 0u : 5u);
    }
}
