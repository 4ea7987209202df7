/*
 * Tests the savings analytic dialog against the demo database. SetUp makes a client with an
 * accented name and a savings contract with a balance of 100. It plants three movements in
 * September and October 2026, one concept holding a pipe, and registers a real deposit today. The
 * tests check the server call, the header block, and grid rows with running balance and monthly
 * subtotals. They also cover the CSV and PDF exports, paging over 300 movements, a disbursement
 * carried in monto, a desktop that cannot open files, and an empty contract.
 */
#include "CapturaDialogos.h"
#include "EntornoConsultas.h"
#include "LeePdf.h"
#include "Raton.h"
#include "Teclado.h"
#include "data/Valores.h"
#include "reports/dlgConsultaHD.h"
#include "ui/Escritorio.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/toolbar.h>

#include <fstream>

namespace {

class PruebaAnaliticoH : public PruebaConsultas
{
protected:
    // A savings account of a client of the test's own with three months of
    // movements, one concept holding "|" and one holding "Ó".
    void SetUp() override
    {
        PruebaConsultas::SetUp();
        if (HasFatalFailure())
            return;
        cliente = NuevoCliente("José", "Pérez", "Núñez");
        contrato = NuevoContrato(cliente, "01", 100);
        Movimiento(contrato, "D", "2026-09-01", 12000, "APORTACIÓN INICIAL");
        Movimiento(contrato, "R", "2026-09-20", 2500.5, "Retiro en ventanilla");
        Movimiento(contrato, "D", "2026-10-03", 1234567.89, "Venta de terreno | escritura 45");
        DepositaHoy(cliente, contrato, "01", 750);
        // Called after the planting, so only the dialog's own server calls are recorded.
        MarcaInicio();
    }

    // Splits on CR LF only, and any text left after the last CR LF fails the check. For example,
    // a, CR LF, b gives the single line a and stops at byte 3 of 4.
    static std::vector<std::string> Lineas(const std::string& texto)
    {
        std::vector<std::string> lineas;
        size_t inicio = 0;
        for (size_t fin; (fin = texto.find("\r\n", inicio)) != std::string::npos; inicio = fin + 2)
            lineas.push_back(texto.substr(inicio, fin - inicio));
        EXPECT_EQ(inicio, texto.size()) << "every line ends in CR LF";
        return lineas;
    }

    int cliente = 0, contrato = 0;
};

} // namespace

TEST_F(PruebaAnaliticoH, MovimientosConSaldoCorridoSubtotalesYElDepositoDeHoy)
{
    testing::internal::CaptureStdout();
    // Standard output is captured to find the dialog's Llena Grid trace.
    dlgConsultaHD d(nullptr, cliente, "01", contrato);
    const std::string traza = testing::internal::GetCapturedStdout();
    EXPECT_NE(traza.find("Llena Grid"), std::string::npos);

    const auto llamadas = Llamadas();
    ASSERT_FALSE(llamadas.empty());
    EXPECT_EQ(llamadas.back().funcion, "sconsultasaldod");
    // The last call passes client, product and contract as text, in that order.
    EXPECT_EQ(llamadas.back().argumentos,
              (std::vector<std::string>{std::to_string(cliente), "01", std::to_string(contrato)}));

    EXPECT_EQ(d.GetTitle(), "Analitico de Haberes");
    const cFilasReporte& b = d.Bloque();
    // Seven block rows: the even ones are blank, and the odd ones hold the clave, name and
    // product, with their labels in the first column.
    ASSERT_EQ(b.size(), 7u);
    EXPECT_EQ(b[1][0], "CLAVE:");
    EXPECT_EQ(b[1][1], wxString(clave));
    EXPECT_EQ(b[3][1], wxString::FromUTF8("José Pérez Núñez"));
    EXPECT_EQ(b[5][0], "PRODUCTO:");
    EXPECT_EQ(b[5][1], "Ahorro a la vista");
    for (size_t vacia : {0u, 2u, 4u, 6u})
        EXPECT_EQ(b[vacia][0] + b[vacia][1], "");

    // The opening balance, the movements with the balance after each, and
    // a subtotal closing every month; today's deposit is the last movement.
    const wxString hoy = cFecha::Hoy().textoDma;
    // The running balance, traced: 100 + 12,000.00 = 12,100.00, less 2,500.50 = 9,599.50, plus
    // 1,234,567.89 = 1,244,167.39, plus today's 750.00 = 1,244,917.39. Each subtotal sums the
    // month's deposits and withdrawals and carries the balance at the month's end. The opening row
    // is dated with the contract's opening day.
    const std::vector<std::vector<wxString>> esperadas = {
        {"01/12/2024", "", "", "0.00", "0.00", "100.00", "SALDO ANTERIOR"},
        {"01/09/2026", "A01", "", "12,000.00", "0.00", "12,100.00", wxString::FromUTF8("APORTACIÓN INICIAL")},
        {"20/09/2026", "A01", "", "0.00", "2,500.50", "9,599.50", "Retiro en ventanilla"},
        {" ", "SUB-TOTAL", "", "12,000.00", "2,500.50", "9,599.50", "SEPTIEMBRE 2026"},
        {"03/10/2026", "A01", "", "1,234,567.89", "0.00", "1,244,167.39", "Venta de terreno | escritura 45"},
        {" ", "SUB-TOTAL", "", "1,234,567.89", "0.00", "1,244,167.39", "OCTUBRE 2026"},
        {hoy, "A01", "", "750.00", "0.00", "1,244,917.39", "Deposito en ventanilla"},
    };
    wxGrid* g = d.Rejilla();
    ASSERT_EQ(g->GetNumberCols(), 7);
    // Eight rows: the seven listed plus the subtotal for today's month, which is checked
    // separately because its label depends on the date.
    ASSERT_EQ(g->GetNumberRows(), 8);
    ASSERT_EQ(d.Tabla().size(), 8u);
    for (size_t r = 0; r < esperadas.size(); ++r)
        for (size_t c = 0; c < 7; ++c) {
            if (c == 2)
                continue;   // folios come from the server's sequence
            EXPECT_EQ(g->GetCellValue(static_cast<int>(r), static_cast<int>(c)), esperadas[r][c]) << r << "," << c;
            EXPECT_EQ(d.Tabla()[r][c], esperadas[r][c]);
        }
    EXPECT_EQ(g->GetCellValue(7, 1), "SUB-TOTAL");
    EXPECT_EQ(g->GetCellValue(7, 5), "1,244,917.39");
    // The folio column is not compared, but it must not be blank.
    EXPECT_FALSE(g->GetCellValue(1, 2).empty());
    // Amounts right-aligned, texts as the grid has them; the alignment is
    // the column's, with no attribute kept for each cell (a long history
    // would not fit in memory otherwise).
    for (int c = 0; c < 7; ++c) {
        int h = 0, v = 0;
        g->GetCellAlignment(4, c, &h, &v);
        EXPECT_EQ(h, c >= 3 && c <= 5 ? wxALIGN_RIGHT : wxALIGN_LEFT) << c;
        for (int r = 0; r < g->GetNumberRows(); ++r) {
            // Asks only for the cell's own attribute. nullptr means the cell stores none, and any
            // attribute returned carries a reference that must be released.
            wxGridCellAttr* propio = g->GetTable()->GetAttrProvider()->GetAttr(r, c, wxGridCellAttr::Cell);
            EXPECT_EQ(propio, nullptr) << r << "," << c;
            if (propio)
                propio->DecRef();
        }
    }
    EXPECT_FALSE(g->IsEditable());
    // The stored contract balance matches the grid's last running balance.
    EXPECT_DOUBLE_EQ(std::stod(Saldo(contrato)), 1244917.39);

    ASSERT_TRUE(teclado::Activa(d));
    Captura("analitico-haberes");
}

TEST_F(PruebaAnaliticoH, CsvConTitulosCrLfUtf8YLaMismaCantidadDeCampos)
{
    dlgConsultaHD d(nullptr, cliente, "01", contrato);
    ASSERT_TRUE(teclado::Activa(d));
    // A longer file from before is replaced whole.
    std::ofstream(Ruta("detallemovimientos.csv"), std::ios::binary) << std::string(20000, 'z');
    testing::internal::CaptureStdout();
    // Output is captured to find the Generar Archivo CSV trace.
    const bool clic = ClicHerramienta(*d.Barra(), ID_ANALITICO_CSV);
    const std::string traza = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(clic);
    EXPECT_NE(traza.find("Generar Archivo CSV"), std::string::npos);

    // The written file is handed to the desktop once, under its full path in the working folder.
    ASSERT_EQ(abiertos.size(), 1u);
    EXPECT_EQ(abiertos[0], wxString(Ruta("detallemovimientos.csv")));
    const std::string csv = Lee("detallemovimientos.csv");
    ASSERT_GE(csv.size(), 3u);
    EXPECT_NE(csv.substr(0, 3), "\xEF\xBB\xBF");
    const auto lineas = Lineas(csv);
    // Nine lines, the titles plus the eight grid rows, so lineas[k] is grid row k-1.
    ASSERT_EQ(lineas.size(), 9u);
    EXPECT_EQ(lineas[0], "FECHA|SERIE|FOLIO|DEPOSITO|RETIRO|SALDO|CONCEPTO");
    for (const std::string& l : lineas)
        EXPECT_EQ(std::count(l.begin(), l.end(), '|'), 6) << l;
    EXPECT_NE(lineas[2].find("|12,000.00|0.00|12,100.00|APORTACI\xC3\x93N INICIAL"), std::string::npos) << lineas[2];
    // The pipe inside this concept becomes a space, which keeps the line at six separators.
    EXPECT_NE(lineas[5].find("|1,234,567.89|0.00|1,244,167.39|Venta de terreno   escritura 45"), std::string::npos);
    EXPECT_EQ(lineas[4], " |SUB-TOTAL||12,000.00|2,500.50|9,599.50|SEPTIEMBRE 2026");
}

TEST_F(PruebaAnaliticoH, PdfConTituloBloquePaginasYCadaMovimientoUnaVez)
{
    dlgConsultaHD d(nullptr, cliente, "01", contrato);
    ASSERT_TRUE(teclado::Activa(d));
    ASSERT_TRUE(ClicHerramienta(*d.Barra(), ID_ANALITICO_PDF));
    ASSERT_EQ(abiertos.size(), 1u);
    const std::string pdf = Ruta("detallemovimientos.pdf");
    EXPECT_EQ(abiertos[0], wxString(pdf));
    // A single page holds the 7 block lines and the 8 rows.
    ASSERT_EQ(lectura::Paginas(pdf), 1);
    EXPECT_EQ(lectura::Info(pdf, "Author"), "Kavro Software, S.A. de C.V.");
    const std::string texto = lectura::TextoPagina(pdf, 1);
    for (const char* esperado : {"ANALITICO DE MOVIMIENTOS DE HABERES", "SUCURSAL CENTRO", "PÁGINA: 1/1", "CLAVE:",
                                 "NOMBRE:", "José Pérez Núñez", "PRODUCTO:", "Ahorro a la vista", "CONCEPTO",
                                 "SALDO ANTERIOR", "APORTACIÓN INICIAL", "Retiro en ventanilla",
                                 "Deposito en ventanilla", "OCTUBRE 2026"})
        EXPECT_EQ(lectura::Cuenta(texto, esperado), 1) << esperado;
    EXPECT_EQ(lectura::Cuenta(texto, "1,234,567.89"), 2);   // the movement and its month
    // Three subtotals: September, October and today's month.
    EXPECT_EQ(lectura::Cuenta(texto, "SUB-TOTAL"), 3);

    // Pressing PDF again writes the file again, whatever was left in its place.
    std::ofstream(pdf, std::ios::binary | std::ios::trunc) << "no es un pdf";
    ASSERT_TRUE(ClicHerramienta(*d.Barra(), ID_ANALITICO_PDF));
    EXPECT_EQ(abiertos.size(), 2u);
    EXPECT_EQ(lectura::Paginas(pdf), 1);
    EXPECT_EQ(lectura::Cuenta(lectura::TextoPagina(pdf, 1), "APORTACIÓN INICIAL"), 1);
    // Renders page 1 at 80 dots per inch to pagina-1.png. The image is copied out only when
    // KAVRO_CAPTURAS names a folder.
    ASSERT_EQ(lectura::Ejecuta({"pdftoppm", "-png", "-r", "80", "-f", "1", "-l", "1", pdf,
                                carpeta->Archivo("pagina")}).estado, 0);
    const wxString capturas = wxGetenv("KAVRO_CAPTURAS");
    if (!capturas.empty())
        wxCopyFile(carpeta->Archivo("pagina-1.png"), capturas + "/analitico-haberes-pdf.png");
}

TEST_F(PruebaAnaliticoH, TrescientosMovimientosOcupanVariasPaginasSinPerderFila)
{
    // A product 02 contract with a zero balance, so its table holds only the planted deposits and
    // their subtotals.
    const int grande = NuevoContrato(cliente, "02", 0);
    Depositos(grande, 300);
    dlgConsultaHD d(nullptr, cliente, "02", grande);
    // 300 movements and a subtotal for each of the 10 months they span.
    ASSERT_EQ(d.Tabla().size(), 310u);
    ASSERT_TRUE(teclado::Activa(d));
    ASSERT_TRUE(ClicHerramienta(*d.Barra(), ID_ANALITICO_PDF));
    const std::string pdf = Ruta("detallemovimientos.pdf");
    // 7 block lines and 310 rows at 80 lines a page.
    ASSERT_EQ(lectura::Paginas(pdf), 4);
    std::string todo;
    // 7 + 310 = 317 lines need four pages, the last one partly full. Each page's text is also
    // joined so the whole document can be counted.
    for (int p = 1; p <= 4; ++p) {
        const std::string pagina = lectura::TextoPagina(pdf, p);
        EXPECT_EQ(lectura::Cuenta(pagina, "PÁGINA: " + std::to_string(p) + "/4"), 1);
        // The column titles are repeated once on every page.
        EXPECT_EQ(lectura::Cuenta(pagina, "CONCEPTO"), 1) << p;
        todo += pagina;
    }
    // Each number must be followed by a newline or a space, so Deposito 1 is not counted inside
    // Deposito 10 or 100. Exactly one match means no row was lost or repeated at a page break.
    for (int i = 1; i <= 300; ++i)
        ASSERT_EQ(lectura::Cuenta(todo, "Deposito " + std::to_string(i) + "\n") +
                      lectura::Cuenta(todo, "Deposito " + std::to_string(i) + " "),
                  1)
            << i;
    EXPECT_EQ(lectura::Cuenta(todo, "SUB-TOTAL"), 10);
}

TEST_F(PruebaAnaliticoH, UnaDispersionEntraConSuMontoYNoEnElSaldoAnterior)
{
    // A disbursement carries its amount in monto, not in importe.
    const int credito = NuevoContrato(cliente, "AA", 0);
    // A folio of type 1 and movement type M, with importe and efectivo at 0 and the 5000 only in
    // monto.
    Admin(std::string("with t as (insert into transaccion(transaccionid, sucursalid, usuario, serie, fecha) "
                      "           values (nextval('transaccion_seq'), 1, 'cajero1', 'A01', date '2026-11-05') "
                      "           returning transaccionid), "
                      "     f as (insert into folio(serie, fecha, tipo, referenciaid) "
                      "           select 'A01', date '2026-11-05', 1, transaccionid from t "
                      "           returning folio, referenciaid) "
                      "insert into movimiento(transaccionid, folio, tipomovimiento, clienteid, contratoid, serie, "
                      "                       fecha, producto, importe, efectivo, monto) "
                      "select f.referenciaid, f.folio, 'M', $2::integer, $1::integer, 'A01', date '2026-11-05', 'AA', "
                      "       0, 0, 5000 from f"),
          {std::to_string(credito), std::to_string(cliente)});
    // The balance is raised by the disbursed 5000 here, outside the planting statement.
    Admin("update contrato set saldo = saldo + 5000 where contratoid = $1::integer", {std::to_string(credito)});

    dlgConsultaHD d(nullptr, cliente, "AA", credito);
    wxGrid* g = d.Rejilla();
    // Nothing was there before it: no opening balance, the disbursement
    // as the deposit and the balance after it.
    const std::vector<std::vector<wxString>> esperadas = {
        {"05/11/2026", "A01", "5,000.00", "0.00", "5,000.00", "DISPERSION DE CREDITO"},
        {" ", "SUB-TOTAL", "5,000.00", "0.00", "5,000.00", "NOVIEMBRE 2026"},
    };
    ASSERT_EQ(g->GetNumberRows(), 2);
    for (int r = 0; r < 2; ++r) {
        int k = 0;
        // Column 2, the folio, is skipped. The concept DISPERSION DE CREDITO comes from the
        // dialog, since the planted row sets none.
        for (int c : {0, 1, 3, 4, 5, 6})
            EXPECT_EQ(g->GetCellValue(r, c), esperadas[r][k++]) << r << "," << c;
    }
}

TEST_F(PruebaAnaliticoH, SinProgramaQueLoAbraElArchivoQuedaYSeDiceDonde)
{
    dlgConsultaHD d(nullptr, cliente, "01", contrato);
    ASSERT_TRUE(teclado::Activa(d));
    // The opener now reports failure, so each export keeps its file and shows an information box
    // naming it.
    FijaAperturaEscritorio([](const wxString&) { return false; });
    for (const auto& [herramienta, archivo] :
         {std::pair{ID_ANALITICO_CSV, "detallemovimientos.csv"}, std::pair{ID_ANALITICO_PDF, "detallemovimientos.pdf"}}) {
        SCOPED_TRACE(archivo);
        CapturaDialogos cajas;
        ASSERT_TRUE(ClicHerramienta(*d.Barra(), herramienta));
        ASSERT_EQ(cajas.cajas.size(), 1u);
        EXPECT_EQ(cajas.cajas[0].titulo, wxString::FromUTF8("Información"));
        EXPECT_NE(cajas.cajas[0].mensaje.Find(archivo), wxNOT_FOUND) << cajas.cajas[0].mensaje;
        EXPECT_TRUE(wxFileExists(Ruta(archivo)));
    }
}

TEST_F(PruebaAnaliticoH, SinMovimientosSoloTitulosYUnArchivoQueNoSeReemplazaNoSeAbre)
{
    const int vacio = NuevoContrato(cliente, "02", 0);
    dlgConsultaHD d(nullptr, cliente, "02", vacio);
    // With no movements the grid has no rows at all, not even an opening balance.
    EXPECT_EQ(d.Rejilla()->GetNumberRows(), 0);
    ASSERT_TRUE(teclado::Activa(d));
    ASSERT_TRUE(ClicHerramienta(*d.Barra(), ID_ANALITICO_CSV));
    // The CSV holds only the title line.
    EXPECT_EQ(Lee("detallemovimientos.csv"), "FECHA|SERIE|FOLIO|DEPOSITO|RETIRO|SALDO|CONCEPTO\r\n");
    ASSERT_TRUE(ClicHerramienta(*d.Barra(), ID_ANALITICO_PDF));
    const std::string pdf = Ruta("detallemovimientos.pdf");
    ASSERT_EQ(lectura::Paginas(pdf), 1);
    const std::string texto = lectura::TextoPagina(pdf, 1);
    EXPECT_EQ(lectura::Cuenta(texto, "PRODUCTO:"), 1);
    EXPECT_EQ(lectura::Cuenta(texto, "CONCEPTO"), 1);
    // Both exports opened their files even though there are no rows.
    ASSERT_EQ(abiertos.size(), 2u);

    // Folders in the files' places: each export says so and opens nothing.
    abiertos.clear();
    ASSERT_TRUE(wxRemoveFile(Ruta("detallemovimientos.csv")) && wxRemoveFile(pdf));
    // Folders now stand where both files were. Each export must show an Error box that starts with
    // the write message and must open nothing.
    ASSERT_TRUE(wxMkdir(Ruta("detallemovimientos.csv")) && wxMkdir(pdf));
    for (int herramienta : {ID_ANALITICO_CSV, ID_ANALITICO_PDF}) {
        SCOPED_TRACE(herramienta);
        CapturaDialogos cajas;
        ASSERT_TRUE(ClicHerramienta(*d.Barra(), herramienta));
        ASSERT_EQ(cajas.cajas.size(), 1u);
        EXPECT_EQ(cajas.cajas[0].titulo, "Error");
        EXPECT_TRUE(cajas.cajas[0].mensaje.StartsWith("No se pudo escribir el archivo ")) << cajas.cajas[0].mensaje;
        EXPECT_TRUE(abiertos.empty());
    }
}
