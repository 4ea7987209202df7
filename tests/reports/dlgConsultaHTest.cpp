/*
 * Tests for the holdings consultation dialog dlgConsultaH, built over the query fixture
 * PruebaConsultas. Each test creates a client with contracts and builds the dialog. It then checks
 * the server calls that Llamadas reports, the layout and values of the grid, and what a double
 * click on a row opens. CapturaAnalitico catches the analytic dialog that the double click shows
 * and copies out what it was given. The capture lives in an inner block, so it ends before the
 * checks run.
 */
#include "CapturaDialogos.h"
#include "EntornoConsultas.h"
#include "Raton.h"
#include "Teclado.h"
#include "data/Valores.h"
#include "reports/dlgConsultaH.h"
#include "reports/dlgConsultaHD.h"

#include <gtest/gtest.h>
#include <wx/grid.h>

namespace {

// What the analytic opened by a double click was given.
struct Analitico
{
    wxString titulo;
    cFilasReporte tabla;
};

CapturaDialogos CapturaAnalitico(Analitico& visto)
{
    // The lambda runs for each dialog shown while the capture lives. It keeps the title and, only
    // when the dialog is a dlgConsultaHD, its table. visto is held by reference, so it must
    // outlive the capture.
    return CapturaDialogos(wxID_OK, [&visto](wxDialog* d) {
        visto.titulo = d->GetTitle();
        if (auto* hd = dynamic_cast<dlgConsultaHD*>(d))
            visto.tabla = hd->Tabla();
        return wxID_NONE;
    });
}

// An empty fixture. It only gives these tests their own suite name over PruebaConsultas.
class PruebaConsultaH : public PruebaConsultas
{
};

} // namespace

TEST_F(PruebaConsultaH, SaldosDelClienteConSuFormaYElDepositoDeHoy)
{
    const int cliente = NuevoCliente("Elsa", "Prueba", "Haberes");
    const int vista = NuevoContrato(cliente, "01", 1234.5);
    const int infantil = NuevoContrato(cliente, "02", 0);
    DepositaHoy(cliente, infantil, "02", 300);
    // Calls are counted from here on, so the setup's own calls do not break the single-call
    // assertion below.
    MarcaInicio();

    // Stdout is captured only around the constructor, where the grid is filled and "Llena Grid" is
    // printed.
    testing::internal::CaptureStdout();
    dlgConsultaH d(nullptr, cliente);
    const std::string traza = testing::internal::GetCapturedStdout();

    const auto llamadas = Llamadas();
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].funcion, "sconsultasaldo");
    // The query gets the client id and today's date as day-month-year text.
    EXPECT_EQ(llamadas[0].argumentos,
              (std::vector<std::string>{std::to_string(cliente), cFecha::Hoy().textoDma}));
    EXPECT_NE(traza.find("Llena Grid"), std::string::npos);

    EXPECT_EQ(d.GetTitle(), "Consulta de Haberes");
    wxGrid* g = d.Rejilla();
    ASSERT_EQ(g->GetNumberRows(), 2);
    ASSERT_EQ(g->GetNumberCols(), 4);
    // Column 0 has width 0 but still holds the contract id, as cell (0,0) shows.
    EXPECT_EQ(g->GetColSize(0), 0);
    EXPECT_EQ(g->GetColSize(2), 400);
    EXPECT_EQ(g->GetColLabelValue(2), wxString::FromUTF8("Descripción"));
    EXPECT_EQ(g->GetRowLabelSize(), 0);
    EXPECT_EQ(g->GetCellValue(0, 0), wxString::Format("%d", vista));
    EXPECT_EQ(g->GetCellValue(0, 1), "01");
    EXPECT_TRUE(g->GetCellValue(0, 2).StartsWith("Ahorro a la vista"));
    // A balance of 1234.5 is shown with a thousands separator and two decimals.
    EXPECT_EQ(g->GetCellValue(0, 3), "1,234.50");
    // The deposit registered today is already in the balance.
    EXPECT_EQ(g->GetCellValue(1, 3), "300.00");
    EXPECT_FALSE(g->IsEditable());

    int h = 0, v = 0;
    g->GetCellAlignment(0, 3, &h, &v);
    EXPECT_EQ(h, wxALIGN_RIGHT);
    EXPECT_EQ(v, wxALIGN_CENTRE_VERTICAL);
    // Balance cells are white on blue, right-aligned and centred vertically.
    EXPECT_EQ(g->GetCellBackgroundColour(0, 3), wxColour(0, 0, 255));
    EXPECT_EQ(g->GetCellTextColour(0, 3), wxColour(255, 255, 255));
    // Row 1, the contract with today's deposit, is 40 high, and every cell in it uses an 18 pt
    // swiss font.
    EXPECT_EQ(g->GetRowSize(1), 40);
    for (int c = 0; c < 4; ++c) {
        const wxFont f = g->GetCellFont(1, c);
        EXPECT_EQ(f.GetPointSize(), 18);
        EXPECT_EQ(f.GetFamily(), wxFONTFAMILY_SWISS);
    }
    ASSERT_TRUE(teclado::Activa(d));
    Captura("consulta-haberes");
}

// Whichever column is clicked, the analytic opens for the clicked row's contract. The hidden
// column 0 supplies the id.
TEST_F(PruebaConsultaH, DobleClicEnCualquierColumnaAbreElAnaliticoDeSuFila)
{
    const int cliente = NuevoCliente("Elsa", "Prueba", "Haberes");
    NuevoContrato(cliente, "01", 50);
    const int infantil = NuevoContrato(cliente, "02", 0);
    Movimiento(infantil, "D", "2026-11-03", 120, "Alcancia");
    dlgConsultaH d(nullptr, cliente);
    ASSERT_TRUE(teclado::Activa(d));
    for (int columna : {1, 2, 3}) {
        SCOPED_TRACE(columna);
        // The mark is set again on each pass, so llamadas.back() is the call made by this click.
        MarcaInicio();
        Analitico visto;
        {
            auto captura = CapturaAnalitico(visto);
            DobleClicCelda(*d.Rejilla(), 1, columna);
        }
        EXPECT_EQ(visto.titulo, "Analitico de Haberes");
        const auto llamadas = Llamadas();
        ASSERT_FALSE(llamadas.empty());
        EXPECT_EQ(llamadas.back().funcion, "sconsultasaldod");
        EXPECT_EQ(llamadas.back().argumentos,
                  (std::vector<std::string>{std::to_string(cliente), "02", std::to_string(infantil)}));
        // One row for the "Alcancia" movement, whose concept is in column 6, then a SUB-TOTAL row.
        ASSERT_EQ(visto.tabla.size(), 2u);
        EXPECT_EQ(visto.tabla[0][6], "Alcancia");
        EXPECT_EQ(visto.tabla[1][1], "SUB-TOTAL");
    }
}

// With no contracts the grid keeps a single empty row. Double clicking it sends an empty product
// and contract 0.
TEST_F(PruebaConsultaH, SinCuentasQuedaUnaFilaVaciaQueAbreElAnaliticoDeCero)
{
    const int cliente = NuevoCliente("Sin", "Cuentas", "Nada");
    dlgConsultaH d(nullptr, cliente);
    ASSERT_EQ(d.Rejilla()->GetNumberRows(), 1);
    EXPECT_EQ(d.Rejilla()->GetCellValue(0, 3), "");
    ASSERT_TRUE(teclado::Activa(d));
    Analitico visto;
    testing::internal::CaptureStdout();
    {
        auto captura = CapturaAnalitico(visto);
        DobleClicCelda(*d.Rejilla(), 0, 2);
    }
    const std::string traza = testing::internal::GetCapturedStdout();
    EXPECT_EQ(visto.titulo, "Analitico de Haberes");
    // The server refuses contract 0, so only the statement sent shows it.
    EXPECT_NE(traza.find("select * from sconsultasaldod('" + std::to_string(cliente) + "'::integer, ''::text, "
                         "'0'::integer)"),
              std::string::npos)
        << traza;
    // The trace shows an empty movement type for the empty row.
    EXPECT_NE(traza.find("tipo de movimiento \n"), std::string::npos);
    EXPECT_TRUE(visto.tabla.empty());
}

TEST_F(PruebaConsultaH, UnaFallaDelServidorDejaLaFilaVacia)
{
    const int cliente = NuevoCliente("Elsa", "Prueba", "Haberes");
    NuevoContrato(cliente, "01", 50);
    InyectaFalla("sconsultasaldo", 1);
    // This capture collects every message box shown while it lives. A failed balance query must
    // show none.
    CapturaDialogos cajas;
    dlgConsultaH d(nullptr, cliente);
    EXPECT_TRUE(cajas.cajas.empty());
    ASSERT_EQ(d.Rejilla()->GetNumberRows(), 1);
    // After the injected failure of the first sconsultasaldo call, the grid keeps one row with
    // empty cells.
    EXPECT_EQ(d.Rejilla()->GetCellValue(0, 1), "");
}
