/*
 * Tests the import of a pipe-separated deposit file, from raw bytes to queued deposits. Bytes are
 * decoded by their byte order mark or, without one, as UTF-8 or Latin-1, then split into lines and
 * fields, and dates are read by character position. CargaArchivoDepositos turns each line into a
 * row of kCargaColumnas cells, looking up the client by key and the contract by product against
 * the demo database. dlgCargaDepositos shows those rows in a grid: F5 picks the file, and F10
 * queues one pending deposit per row with an amount, which the transaction's registration then
 * sends to the server. Files written by a test are removed in TearDown.
 */
#include "CapturaDialogos.h"
#include "PruebaDispersion.h"
#include "Teclado.h"

#include "cashier/CargaDepositos.h"
#include "cashier/dlgCargaDepositos.h"

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <fstream>

namespace {

using Args = std::vector<std::string>;

// KAVRO_FIXTURES is the folder of the sample files, given at build time.
std::string Fixture(const char* nombre)
{
    return std::string(KAVRO_FIXTURES) + "/" + nombre;
}

// The test literals are UTF-8, so they are converted explicitly rather than through the current
// locale.
wxString U(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

// ---- the file's text, lines and fields

TEST(CargaDepositosTexto, LaMarcaDeOrdenEligeLaCodificacionYSinEllaUtf8OLatin1)
{
    const std::string nina = "ni\xC3\xB1" "a";   // "niña" in UTF-8
    // The cases with zero bytes give their length to the std::string constructor, or the text
    // would end at the first zero. The UTF-32 cases hold only "n" and "ñ" after their 4-byte mark.
    // The unpaired UTF-16 surrogate 0xD800 is the one case that cannot be read. An empty file
    // reads as empty text.
    const struct
    {
        const char* caso;
        std::string bytes;
        bool legible;
        const char* texto;   // UTF-8
    } casos[] = {
        {"UTF-8 without a mark", nina, true, "niña"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + nina, true, "niña"},
        {"ISO-8859-1", std::string("ni\xF1" "a"), true, "niña"},
        {"UTF-16 little-endian", std::string("\xFF\xFEn\0i\0\xF1\0a\0", 10), true, "niña"},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0n\0i\0\xF1\0a", 10), true, "niña"},
        {"UTF-32 little-endian", std::string("\xFF\xFE\0\0n\0\0\0\xF1\0\0\0", 12), true, "nñ"},
        {"UTF-32 big-endian", std::string("\0\0\xFE\xFF\0\0\0n\0\0\0\xF1", 12), true, "nñ"},
        {"UTF-16 with a lone surrogate", std::string("\xFF\xFE\x00\xD8", 4), false, ""},
        {"an empty file", "", true, ""},
    };
    for (const auto& c : casos) {
        // The preset text shows that a readable input replaces whatever the output held.
        wxString texto = "sin tocar";
        EXPECT_EQ(DecodificaTexto(c.bytes, texto), c.legible) << c.caso;
        if (c.legible) {
            EXPECT_EQ(texto, U(c.texto)) << c.caso;
        }
    }
}

TEST(CargaDepositosTexto, LineasYCampos)
{
    const struct
    {
        const char* texto;
        std::vector<wxString> lineas;
    } textos[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n", {"a"}},
        {"a\n\nb\r\n\r\n", {"a", "", "b", ""}},
        {"", {}},
    };
    // CR LF, CR and LF each end a line. A final line end adds no empty line, but an empty line
    // before it is kept: "a\n\nb\r\n\r\n" gives a, "", b, "". Empty text gives no lines.
    for (const auto& t : textos)
        EXPECT_EQ(LineasDeTexto(t.texto), t.lineas) << t.texto;

    const struct
    {
        const char* linea;
        std::vector<wxString> campos;
    } lineas[] = {
        {"K1|P1|100|05/03/2020|Pago", {"K1", "P1", "100", "05/03/2020", "Pago"}},
        {"K1||100", {"K1", "", "100"}},
        {"K1|P1|", {"K1", "P1"}},
        {"|", {""}},
        {" K1 | P1", {" K1 ", " P1"}},
        {"", {}},
    };
    // One trailing pipe adds no empty field, so "K1|P1|" has two fields and "|" has one. Blanks
    // around fields are kept, and an empty line has no fields.
    for (const auto& l : lineas)
        EXPECT_EQ(CamposDeLinea(l.linea), l.campos) << l.linea;

    const struct
    {
        const char* texto;
        const char* fecha;
    } fechas[] = {
        {"05/03/2020", "05/03/2020"}, {"05/03/20", "05/03/2020"}, {"5/3/2020", "05/00/2020"},
        {"31/12/99", "31/12/1999"},   {"", "00/00/2000"},         {"xx/yy/zzzz", "00/00/2000"},
    };
    // Day, month and year are taken from fixed positions, so "5/3/2020" comes out as month 00.
    // Two-digit years become 2020 or 1999 as in the cases shown, and unreadable text gives
    // 00/00/2000.
    for (const auto& f : fechas)
        EXPECT_STREQ(FechaPorPosicion(f.texto).textoDma, f.fecha) << f.texto;
}

// ---- the import against the demo database

class CargaDepositos : public demo::PruebaDispersion
{
protected:
    // Writes a file of this test's own and returns its path.
    std::string Archivo(const std::string& contenido)
    {
        // Each call gets a new temporary path. The binary stream writes the bytes as given, so CR
        // LF and Latin-1 bytes reach the loader unchanged.
        const std::string ruta = wxFileName::CreateTempFileName("carga-").ToStdString();
        std::ofstream(ruta, std::ios::binary) << contenido;
        temporales.push_back(ruta);
        return ruta;
    }
    void TearDown() override
    {
        // The files are removed before the base fixture tears down; paths that were never written
        // are simply not found.
        for (const std::string& r : temporales)
            std::remove(r.c_str());
        demo::PruebaDispersion::TearDown();
    }

    // Copies the row's cells into a vector so that a whole row compares in one assertion.
    static std::vector<wxString> Fila(const cFilaCarga& f) { return {std::begin(f.celdas), std::end(f.celdas)}; }

    std::vector<std::string> temporales;
};

TEST_F(CargaDepositos, CadaCodificacionYFinDeLineaDaLasMismasFilas)
{
    // The three fixtures hold these same two lines, each in its own encoding.
    const std::vector<wxString> primera = {"1", "1", "1", "0100001", U("María Guadalupe Hernández López"), "01",
                                           "1,500.50", "05/03/2020", U("Depósito de ahorro")};
    const std::vector<wxString> segunda = {"2", "6", "2", "0100002", U("José Luis Martínez Ramírez"), "02",
                                           "200.00", "05/00/2020", U("Ahorro niña")};
    for (const char* nombre : {"carga-utf8.txt", "carga-latin1.txt", "carga-utf16.txt"}) {
        MarcaInicio();
        std::vector<cFilaCarga> filas;
        // Both go in with values the loader must overwrite and come out holding the last line's
        // client and contract, 2 and 6.
        long cliente = 77;
        int contrato = 5;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(CargaArchivoDepositos(Fixture(nombre), filas, cliente, contrato)) << nombre;
        testing::internal::GetCapturedStdout();

        // Two lines, the empty line after them and one row more.
        ASSERT_EQ(filas.size(), 4u) << nombre;
        EXPECT_EQ(Fila(filas[0]), primera) << nombre;
        EXPECT_EQ(Fila(filas[1]), segunda) << nombre;
        EXPECT_EQ(Fila(filas[2]), std::vector<wxString>(kCargaColumnas)) << nombre;
        // llenas has one bit per filled column: with the 9 columns of these rows, a full row is (1
        // << 9) − 1 = 511, and the empty line's row is 0.
        EXPECT_EQ(filas[1].llenas, (1u << kCargaColumnas) - 1) << nombre;
        EXPECT_EQ(filas[2].llenas, 0u) << nombre;
        EXPECT_EQ(cliente, 2);
        EXPECT_EQ(contrato, 6);

        // A look-up of the contract after every field, with the product the
        // row holds at that moment.
        const auto contratos = LlamadasDe("fcontratocargadep");
        ASSERT_EQ(contratos.size(), 10u) << nombre;
        EXPECT_EQ(contratos[0].argumentos, (Args{"1", ""})) << nombre;
        EXPECT_EQ(contratos[1].argumentos, (Args{"1", "01"})) << nombre;
        EXPECT_EQ(contratos[9].argumentos, (Args{"2", "02"})) << nombre;
        // The client is looked up once per line.
        EXPECT_EQ(LlamadasDe("scliente").size(), 2u) << nombre;
    }
}

TEST_F(CargaDepositos, UnPipeAlFinalNoAgregaCampoYDiezCamposLlenanLaFilaDosVeces)
{
    std::vector<cFilaCarga> filas;
    long cliente = 0;
    int contrato = 0;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(CargaArchivoDepositos(Fixture("carga-campos.txt"), filas, cliente, contrato));
    const std::string traza = testing::internal::GetCapturedStdout();
    ASSERT_EQ(filas.size(), 4u);
    EXPECT_EQ(Fila(filas[0]),
              (std::vector<wxString>{"1", "1", "1", "0100001", U("María Guadalupe Hernández López"), "01", "100.00",
                                     "05/03/2020", ""}));
    EXPECT_FALSE(filas[0].Llena(kCargaConcepto));
    EXPECT_EQ(Fila(filas[1]), (std::vector<wxString>{"2", "6", "2", "0100002", U("José Luis Martínez Ramírez"), "02",
                                                     "20.00", "02/02/2022", "Dos"}));
    EXPECT_EQ(LlamadasDe("fcontratocargadep").size(), 14u);
    EXPECT_EQ(LlamadasDe("scliente").size(), 3u);

    // The trace of a line, field by field.
    EXPECT_TRUE(EnOrden(traza, {"0100001|01|100|05/03/2020|", "query select * from scliente('0100001'::text)",
                                "Cliente-> 0100001", "   ClienteID  1",
                                "select * from fcontratocargadep('1'::integer, ''::text)", "ContratoID 0",
                                "select * from fcontratocargadep('1'::integer, '01'::text)", "ContratoID 1",
                                "EL DEPOSI ES 100", "100.00",
                                "select * from fcontratocargadep('1'::integer, '01'::text)", "ContratoID 1",
                                "Fecha --> 05/03/2020"}))
        << traza;
}

TEST_F(CargaDepositos, NLineasDanNMasDosFilas)
{
    for (int n : {0, 1, 3}) {
        std::string contenido;
        for (int i = 0; i < n; ++i)
            contenido += "0100001|01|" + std::to_string(i + 1) + "|01/01/2026|Linea\n";
        std::vector<cFilaCarga> filas;
        long cliente = 0;
        int contrato = 0;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(CargaArchivoDepositos(Archivo(contenido), filas, cliente, contrato));
        testing::internal::GetCapturedStdout();
        // Zero lines still give two rows, and the line column numbers the rows from 1.
        EXPECT_EQ(filas.size(), static_cast<size_t>(n + 2)) << n;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(filas[i].celdas[kCargaLinea], std::to_string(i + 1)) << n;
    }
    // A path that cannot be opened returns false and leaves the vector's 3 rows as they were.
    std::vector<cFilaCarga> filas(3);
    long cliente = 0;
    int contrato = 0;
    EXPECT_FALSE(CargaArchivoDepositos("/no/existe/carga.csv", filas, cliente, contrato));
    EXPECT_EQ(filas.size(), 3u);
}

// The dialog: F5 asks for the file, the grid shows it, F10 queues it.
TEST_F(CargaDepositos, F5MuestraElArchivoElegidoYOtroMasCortoSoloDejaSusFilas)
{
    testing::internal::CaptureStdout();
    // The dialog prints while loading, so stdout is captured from here until the chooser has
    // closed.
    dlgCargaDepositos d(nullptr, 1, "0100001");
    ASSERT_TRUE(teclado::Activa(d));
    // The chooser keeps its settings in memory: the test machine has no session bus.
    wxSetEnv("GSETTINGS_BACKEND", "memory");
    // The chooser is shown as it is; the cashier types the file's path into
    // its location field and presses Enter.
    wxString mensaje, filtro, carpeta;
    // The chooser runs its own modal loop, so its keys come from a timer started once the callback
    // sees it, 800 ms later, with pauses between the location shortcut, the path and Enter.
    wxTimer escribe;
    escribe.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxUIActionSimulator sim;
        sim.Char('l', wxMOD_CONTROL);
        teclado::Espera(300);
        sim.Text(Fixture("carga-utf8.txt").c_str());
        teclado::Espera(300);
        sim.Char(WXK_RETURN);
    });
    CapturaDialogos captura(wxID_NONE, [&](wxDialog* dialogo) {
        if (auto* archivo = dynamic_cast<wxFileDialog*>(dialogo)) {
            mensaje = archivo->GetMessage();
            filtro = archivo->GetWildcard();
            carpeta = archivo->GetDirectory();
            escribe.StartOnce(800);
        }
        return wxID_NONE;
    });
    teclado::Pulsa(d, WXK_F5);
    const std::string traza = testing::internal::GetCapturedStdout();
    EXPECT_EQ(mensaje, "Seleccione el Archivo");
    EXPECT_EQ(filtro, "CSV Archivos (*.csv)|*.csv");
    // The trace names the full path and then the bare file name.
    EXPECT_TRUE(EnOrden(traza, {Fixture("carga-utf8.txt"), "carga-utf8.txt"})) << traza;

    wxGrid* g = d.Rejilla();
    // The grid holds the same 4 rows as the loader. Cells of a loaded line are read-only and the
    // blank rows stay editable; the client id column has width 0 and the concept column is 300
    // wide.
    ASSERT_EQ(g->GetNumberRows(), 4);
    EXPECT_EQ(g->GetCellValue(0, 4), U("María Guadalupe Hernández López"));
    EXPECT_EQ(g->GetCellValue(1, 7), "05/00/2020");
    EXPECT_TRUE(g->IsReadOnly(0, 6));
    EXPECT_FALSE(g->IsReadOnly(2, 6));
    EXPECT_EQ(g->GetColSize(kCargaClienteId), 0);
    EXPECT_EQ(g->GetColSize(kCargaConcepto), 300);

    testing::internal::CaptureStdout();
    // A one-line file replaces the grid's contents with 1 + 2 = 3 rows, and its blank row is
    // editable again.
    ASSERT_TRUE(d.Carga(Archivo("0100002|01|9|01/01/2026|Corto\n")));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(g->GetNumberRows(), 3);
    EXPECT_EQ(g->GetCellValue(0, 3), "0100002");
    EXPECT_EQ(g->GetCellValue(1, 3), "");
    EXPECT_FALSE(g->IsReadOnly(1, 4));

    // A file that cannot be read is reported and the grid keeps what it had.
    CapturaDialogos error;
    // The failure is reported in a single message box titled "Error".
    EXPECT_FALSE(d.Carga("/no/existe/carga.csv"));
    ASSERT_EQ(error.cajas.size(), 1u);
    EXPECT_EQ(error.cajas[0].titulo, "Error");
    EXPECT_EQ(g->GetNumberRows(), 3);

    // A chooser that ends with Cancel changes nothing.
    CapturaDialogos cancela(wxID_CANCEL);
    // Pressing F5 again and cancelling the chooser leaves the rows alone and keeps the dialog
    // open.
    teclado::Pulsa(d, WXK_F5);
    EXPECT_EQ(g->GetNumberRows(), 3);
    EXPECT_TRUE(d.IsShown());
}

TEST_F(CargaDepositos, F10EncolaCadaFilaConImporteYElRegistroLasDeposita)
{
    const std::string clave = Unico("CG");
    const int cliente = NuevoCliente(clave, U("Ramón").utf8_string());
    const Contrato ahorro = NuevoContrato(cliente, "01", 10);
    const Contrato infantil = NuevoContrato(cliente, "02", 20);
    // Three CR LF lines: an amount with thousands commas and a two-digit year, an amount of 0, and
    // a concept whose first byte is Latin-1 "Á". The bytes are not valid UTF-8, so the Latin-1
    // path reads them.
    const std::string ruta = Archivo(clave + "|01|1,500.50|05/03/20|Pago de tandas\r\n" + clave + "|02|0|05/03/2020|Nada\r\n" +
                                     clave + "|02|75.25|06/03/2020|" + "\xC1" "rbol\r\n");

    cTransaccion transaccion;
    testing::internal::CaptureStdout();
    dlgCargaDepositos d(nullptr, cliente, clave.c_str());
    ASSERT_TRUE(teclado::Activa(d));
    ASSERT_TRUE(d.Carga(ruta));
    // Three lines plus the two trailing rows.
    ASSERT_EQ(d.Rejilla()->GetNumberRows(), 5);
    // The last row is never read, whatever the cashier types into it.
    d.Rejilla()->SetCellValue(4, kCargaImporte, "80");
    // A pending deposit already at key 1 makes the new ones take keys 2 and 3; it is erased before
    // registering, so only the file's deposits are sent.
    cDeposito previo;
    AgregaPendiente(gDepositos, previo);
    CapturaDialogos captura;
    teclado::Pulsa(d, WXK_F10);
    testing::internal::GetCapturedStdout();

    EXPECT_TRUE(captura.cajas.empty());
    EXPECT_FALSE(d.IsShown());
    // Keys 2 and 3 after the one that was there; the line of amount 0 is passed over.
    ASSERT_EQ(gDepositos.size(), 3u);
    const cDeposito& a = gDepositos.at(2);
    const cDeposito& b = gDepositos.at(3);
    EXPECT_EQ(a.clienteid, cliente);
    EXPECT_EQ(a.contratoid, ahorro.id);
    EXPECT_STREQ(a.producto, "01");
    EXPECT_STREQ(a.clave, clave.c_str());
    EXPECT_STREQ(a.concepto, "Pago de tandas");
    EXPECT_STREQ(a.serie, "A01");
    // "05/03/20" is stored as 05/03/2020, and a queued row carries no cash.
    EXPECT_STREQ(a.fecha.textoDma, "05/03/2020");
    EXPECT_DOUBLE_EQ(a.importe, 1500.5);
    EXPECT_DOUBLE_EQ(a.efectivo, 0);
    EXPECT_EQ(b.contratoid, infantil.id);
    // The concept is kept as the Latin-1 byte in the pending deposit, while the fdeposito argument
    // checked below is its UTF-8 text.
    EXPECT_STREQ(b.concepto, "\xC1" "rbol");
    EXPECT_DOUBLE_EQ(b.importe, 75.25);

    gDepositos.erase(1);
    transaccion.fecha = cFecha(2026, 1, 15);
    testing::internal::CaptureStdout();
    transaccion.Registra();
    testing::internal::GetCapturedStdout();
    const auto depositos = LlamadasDe("fdeposito");
    ASSERT_EQ(depositos.size(), 2u);
    EXPECT_EQ(depositos[0].argumentos[3], std::to_string(ahorro.id));
    // The amount goes to the server with six decimals.
    EXPECT_EQ(depositos[0].argumentos[7], "1500.500000");
    EXPECT_EQ(depositos[1].argumentos[9], U("Árbol").utf8_string());
    // Each balance is the starting amount plus the deposit: 10 + 1,500.50 = 1,510.50 and 20 +
    // 75.25 = 95.25.
    EXPECT_EQ(Saldo(ahorro.id), "1510.50");
    EXPECT_EQ(Saldo(infantil.id), "95.25");
}

TEST_F(CargaDepositos, UnaClaveDesconocidaOUnProductoSinContratoNoEncolanNada)
{
    const std::string clave = Unico("CR");
    const int cliente = NuevoCliente(clave);
    NuevoContrato(cliente, "01", 0);
    testing::internal::CaptureStdout();
    dlgCargaDepositos d(nullptr, cliente, clave.c_str());
    ASSERT_TRUE(teclado::Activa(d));
    ASSERT_TRUE(d.Carga(Archivo(clave + "|01|10|01/01/2026|Bien\nNO-EXISTE-" + clave + "|01|20|01/01/2026|Sin cliente\n" +
                                clave + "|04|30|01/01/2026|Sin contrato\n")));
    testing::internal::GetCapturedStdout();
    // The unknown key: client 0, empty key, a blank name.
    EXPECT_EQ(d.Rejilla()->GetCellValue(1, kCargaClienteId), "0");
    EXPECT_EQ(d.Rejilla()->GetCellValue(1, kCargaNombre), "  ");
    EXPECT_EQ(d.Rejilla()->GetCellValue(2, kCargaContratoId), "0");

    CapturaDialogos captura;
    testing::internal::CaptureStdout();
    teclado::Pulsa(d, WXK_F10);
    testing::internal::GetCapturedStdout();
    // A single error box lists both faulty rows and not the valid row 1.
    ASSERT_EQ(captura.cajas.size(), 1u);
    EXPECT_EQ(captura.cajas[0].titulo, "Error");
    EXPECT_TRUE(captura.cajas[0].mensaje.Contains(U("Renglón 2: la clave no corresponde a ningún cliente")))
        << captura.cajas[0].mensaje;
    EXPECT_TRUE(captura.cajas[0].mensaje.Contains(U("Renglón 3: el cliente ") + clave + " no tiene contrato del producto 04"))
        << captura.cajas[0].mensaje;
    EXPECT_FALSE(captura.cajas[0].mensaje.Contains(U("Renglón 1")));
    // Nothing is queued, not even the valid row, and the dialog stays open so the file can be
    // corrected.
    EXPECT_TRUE(gDepositos.empty());
    EXPECT_TRUE(d.IsShown());
}

} // namespace
