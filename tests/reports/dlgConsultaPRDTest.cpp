/*
 * Tests for the loan analytic dialog dlgConsultaPRD, checked for loan 700 and for loan 0. Building
 * the dialog runs a fixed sequence of server calls. These fill the header block that Bloque
 * returns and a grid of movements, with an initial-balance row first and a TOTAL row last. Two
 * toolbar tools export the same data to detalleprestamos.pdf and detalleprestamos.csv. Each
 * exported path is then recorded in abiertos, and the tests read the files back.
 */
#include "CapturaDialogos.h"
#include "EntornoConsultas.h"
#include "LeePdf.h"
#include "Raton.h"
#include "Teclado.h"
#include "reports/dlgConsultaPRD.h"

#include <gtest/gtest.h>
#include <wx/grid.h>

namespace {

// An empty fixture that gives these tests their own suite name.
class PruebaAnaliticoPR : public PruebaConsultas
{
};

} // namespace

TEST_F(PruebaAnaliticoPR, PagosDelPrestamoConSuSaldoYSuBloque)
{
    testing::internal::CaptureStdout();
    dlgConsultaPRD d(nullptr, 700);
    // The output is captured only to keep the constructor's trace out of the test log.
    testing::internal::GetCapturedStdout();
    // The loan, its guarantors, guarantees, disbursements, client and product are read first. The
    // movements are read last.
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"sprestamo", "savales", "sgarantias", "sministraciones",
                                                   "scliente", "sproductoa", "sconsultasaldoprestamosd"}));
    EXPECT_EQ(d.GetTitle(), "Analitico de Prestamo");
    const cFilasReporte& b = d.Bloque();
    // The block has nine rows, with the label in column 0 and the value in column 1.
    ASSERT_EQ(b.size(), 9u);
    EXPECT_EQ(b[1][1], "01000700");
    EXPECT_EQ(b[3][1], wxString::FromUTF8("Óscar Villalobos Méndez"));
    EXPECT_EQ(b[5][0], "PRESTAMO:");
    EXPECT_EQ(b[5][1], "I01-000700");
    EXPECT_EQ(b[7][0], "PRODUCTO:");
    EXPECT_EQ(b[7][1], wxString::FromUTF8("Crédito individual productivo"));

    wxGrid* g = d.Rejilla();
    ASSERT_EQ(g->GetNumberCols(), 9);
    // Five rows: the initial balance, three movements and the TOTAL row.
    ASSERT_EQ(g->GetNumberRows(), 5);
    EXPECT_EQ(g->GetColSize(1), 50);
    EXPECT_EQ(g->GetColSize(2), 70);
    EXPECT_EQ(g->GetSelectionMode(), wxGrid::wxGridSelectCells);
    // The balance in column 8 starts at 50,000.00. It ends at 44,000.00, which is 50,000 less the
    // 6,000.00 of capital in the TOTAL row.
    EXPECT_EQ(g->GetCellValue(0, 2), "INICIAL");
    EXPECT_EQ(g->GetCellValue(0, 8), "50,000.00");
    EXPECT_EQ(g->GetCellValue(1, 0), "29/09/2026");
    EXPECT_EQ(g->GetCellValue(1, 7), "3,732.26");
    EXPECT_EQ(g->GetCellValue(3, 8), "44,000.00");
    EXPECT_EQ(g->GetCellValue(4, 1), "TOTAL");
    // The TOTAL row's date cell is a single space, so its CSV line starts with " |".
    EXPECT_EQ(g->GetCellValue(4, 0), " ");
    EXPECT_EQ(g->GetCellValue(4, 3), "6,000.00");
    EXPECT_EQ(g->GetCellValue(4, 7), "12,288.74");
    ASSERT_TRUE(teclado::Activa(d));
    Captura("analitico-prestamo");
}

TEST_F(PruebaAnaliticoPR, ExportaPdfYCsvConSusNombresYColumnas)
{
    dlgConsultaPRD d(nullptr, 700);
    ASSERT_TRUE(teclado::Activa(d));
    testing::internal::CaptureStdout();
    const bool clicPdf = ClicHerramienta(*d.Barra(), ID_ANALITICO_PDF);
    const bool clicCsv = ClicHerramienta(*d.Barra(), ID_ANALITICO_CSV);
    const std::string traza = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(clicPdf && clicCsv);
    EXPECT_NE(traza.find("Generar Archivo PDF"), std::string::npos);
    EXPECT_NE(traza.find("Generar Archivo CSV"), std::string::npos);
    // abiertos records each path the desktop was asked to open, in click order.
    ASSERT_EQ(abiertos.size(), 2u);
    EXPECT_EQ(abiertos[0], wxString(Ruta("detalleprestamos.pdf")));
    EXPECT_EQ(abiertos[1], wxString(Ruta("detalleprestamos.csv")));

    const std::string texto = lectura::TextoPagina(Ruta("detalleprestamos.pdf"), 1);
    // Each text must appear exactly once on the single page.
    for (const char* esperado : {"ANALITICO DE MOVIMIENTOS DE PRESTAMOS", "PÁGINA: 1/1", "PRESTAMO:", "I01-000700",
                                 "MORATORIO", "INICIAL", "3,732.26", "12,288.74"})
        EXPECT_EQ(lectura::Cuenta(texto, esperado), 1) << esperado;

    const std::string csv = Lee("detalleprestamos.csv");
    // The header is 59 characters of titles plus CR LF, 61 bytes in all.
    EXPECT_EQ(csv.substr(0, 61), "FECHA|SERIE|FOLIO|CAPITAL|INTERES|MORATORIO|IVA|TOTAL|SALDO\r\n");
    // Six CR LF: the header and the five grid rows.
    EXPECT_EQ(lectura::Cuenta(csv, "\r\n"), 6);
    // Capital 2,000.00 + interest 1,493.33 + late 0.00 + VAT 238.93 = 3,732.26, leaving a balance
    // of 48,000.00.
    EXPECT_NE(csv.find("|2,000.00|1,493.33|0.00|238.93|3,732.26|48,000.00\r\n"), std::string::npos);
    // Totals: 6,000.00 + 5,325.33 + 96.00 + 867.41 = 12,288.74.
    EXPECT_NE(csv.find(" |TOTAL||6,000.00|5,325.33|96.00|867.41|12,288.74|44,000.00\r\n"), std::string::npos);
}

TEST_F(PruebaAnaliticoPR, PrestamoCeroNoLeeNadaPeroPideSusMovimientos)
{
    testing::internal::CaptureStdout();
    dlgConsultaPRD d(nullptr, 0);
    const std::string traza = testing::internal::GetCapturedStdout();
    // The server refuses loan 0: its call leaves no log, only the statement sent.
    EXPECT_TRUE(Nombres().empty());
    EXPECT_NE(traza.find("select * from sconsultasaldoprestamosd('0'::integer)"), std::string::npos) << traza;
    EXPECT_EQ(traza.find("sprestamo"), std::string::npos);
    EXPECT_EQ(d.Rejilla()->GetNumberRows(), 0);
    // The block keeps its rows even though no value was read into them.
    EXPECT_EQ(d.Bloque()[1][1], "");
    EXPECT_EQ(d.Bloque()[5][1], "");
}
