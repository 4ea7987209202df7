/*
 * Tests printing a folio's receipts. It checks the pure helpers, and against the demo database it
 * checks ImprimeRecibosPdf and ImprimeRecibosTexto. ImprimeRecibosPdf fills one page per receipt
 * with pdftk, joins them into recibot.pdf and opens it. ImprimeRecibosTexto sends each receipt's
 * text as a raw job to a queue picked in a chooser. Fixture tests register real transactions, then
 * check files, logged server calls, the console trace, the boxes caught by CapturaDialogos and the
 * jobs reaching a test queue. Failures are produced by a fake pdftk on PATH, injected server
 * failures or a full disk.
 */
#include "CapturaDialogos.h"
#include "ColaDePrueba.h"
#include "DiscoLleno.h"
#include "PruebaRecibos.h"
#include "cashier/Recibos.h"
#include "data/Latin1.h"
#include "platform/Archivos.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

TEST(FilasDeRecibo, UnReciboPorCadaCambioDeClave)
{
    struct Caso
    {
        std::vector<int> claves;
        std::vector<int> filas;
    };
    // For {5, 5, 7, 5}: row 0 opens key 5, row 2 changes to 7 and row 3 changes back to 5, giving
    // rows 0, 2 and 3.
    const Caso casos[] = {
        {{5, 5, 7, 5}, {0, 2, 3}},   // a key that comes back gives a further receipt
        {{0, 5, 5}, {1}},            // key 0 at the start gives none
        {{0, 0}, {}},
        {{}, {}},
        {{7, 7, 7}, {0}},
        {{5, 7, 5, 7}, {0, 1, 2, 3}},
        {{3, 0, 3}, {0, 1, 2}},      // a 0 after another key is a change too
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::PrintToString(c.claves));
        EXPECT_EQ(FilasDeRecibo(c.claves), c.filas);
    }
}

TEST(FuncionesRecibo, CadaTipoDeFolioTieneLasSuyasYLosDemasNinguna)
{
    struct Caso
    {
        int tipo;
        LeeRecibo texto;
        LeeRecibo fdf;
    };
    const Caso casos[] = {
        {1, TextoReciboDispersion, FdfReciboDispersion},
        {2, TextoReciboNormal, FdfReciboNormal},
        {3, TextoReciboAbono, FdfReciboAbono},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        const cFuncionesRecibo* f = FuncionesRecibo(c.tipo);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->texto, c.texto);
        EXPECT_EQ(f->fdf, c.fdf);
    }
    // Only types 1, 2 and 3 have functions; zero, negative and larger types give null.
    for (int tipo : {0, 4, -1, 99})
        EXPECT_EQ(FuncionesRecibo(tipo), nullptr) << tipo;
}

TEST(NombrePagina, ElNumeroDeFilaConDosCifrasAlMenos)
{
    EXPECT_EQ(NombrePagina(0), "recibo-00.pdf");
    EXPECT_EQ(NombrePagina(3), "recibo-03.pdf");
    EXPECT_EQ(NombrePagina(100), "recibo-100.pdf");
}

TEST(ArgumentosPdftk, RutasComoArgumentosYPaginasEnElOrdenDado)
{
    // The paths are separate arguments, never one shell line, so spaces or quotes in them need no
    // escaping.
    EXPECT_EQ(ArgumentosLlenado("/t/recibo.pdf", "/t/recibo.fdf", "/t/recibo-02.pdf"),
              (std::vector<std::string>{"pdftk", "/t/recibo.pdf", "fill_form", "/t/recibo.fdf", "output",
                                        "/t/recibo-02.pdf", "dont_ask"}));
    // Row order, which a sort of the names would break (recibo-100 before recibo-11).
    EXPECT_EQ(ArgumentosUnion({"/t/recibo-11.pdf", "/t/recibo-99.pdf", "/t/recibo-100.pdf"}, "/t/recibot.pdf"),
              (std::vector<std::string>{"pdftk", "/t/recibo-11.pdf", "/t/recibo-99.pdf", "/t/recibo-100.pdf", "cat",
                                        "output", "/t/recibot.pdf", "dont_ask"}));
}

TEST(EscribeFdf, UnaLineaUtf8SinBomConCrLfQueReemplazaLaAnterior)
{
    lectura::CarpetaTemporal carpeta;
    const wxString ruta = carpeta.Archivo("recibo.fdf");
    ASSERT_TRUE(EscribeFdf(ruta, "anterior, mucho más larga que la nueva"));
    // The second, shorter write must leave no tail of the first text; the Ñ must come out as its
    // UTF-8 bytes with CR LF appended.
    ASSERT_TRUE(EscribeFdf(ruta, wxString::FromUTF8("%FDF-1.2\n<FEFF00C1> Ñ")));
    std::ifstream archivo(carpeta.Archivo("recibo.fdf"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(archivo)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "%FDF-1.2\n<FEFF00C1> \xC3\x91\r\n");
    // Only the file itself is left: the temporary one was renamed over it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta.Ruta()), {}), 1);

    // A path whose folder does not exist makes EscribeFdf report failure instead of creating
    // anything.
    EXPECT_FALSE(EscribeFdf(carpeta.Archivo("no-existe/recibo.fdf"), "x"));
}

TEST(BorraRecibos, SoloLasPaginasDeLaCarpetaDeTrabajo)
{
    lectura::CarpetaTemporal carpeta;
    const wxString anterior = wxGetCwd();
    // BorraRecibos works on the current folder, so the test enters the temporary one and leaves
    // right after the call.
    ASSERT_TRUE(wxSetWorkingDirectory(carpeta.Ruta()));
    std::filesystem::create_directory(carpeta.Archivo("anterior"));
    // Deleted names are "recibo-" followed by anything and ".pdf". Kept names have another
    // extension, another prefix, a capital letter or a subfolder.
    const std::vector<std::string> borrados = {"recibo-00.pdf", "recibo-7.pdf", "recibo-100.pdf", "recibo-x.pdf"};
    const std::vector<std::string> quedan = {"recibot.pdf", "recibo.pdf", "recibo.fdf", "recibo-01.txt",
                                             "mi-recibo-02.pdf", "anterior/recibo-03.pdf", "Recibo-04.pdf"};
    for (const auto& n : borrados)
        std::ofstream(carpeta.Archivo(n)) << "x";
    for (const auto& n : quedan)
        std::ofstream(carpeta.Archivo(n)) << "x";

    testing::internal::CaptureStdout();
    BorraRecibos();
    const std::string traza = testing::internal::GetCapturedStdout();
    wxSetWorkingDirectory(anterior);

    for (const auto& n : borrados) {
        EXPECT_FALSE(std::filesystem::exists(carpeta.Archivo(n))) << n;
        EXPECT_NE(traza.find(carpeta.Archivo(n) + "\n"), std::string::npos) << n << " not traced in\n" << traza;
    }
    for (const auto& n : quedan)
        EXPECT_TRUE(std::filesystem::exists(carpeta.Archivo(n))) << n;
    // One traced line per deleted file: four names, four newlines.
    EXPECT_EQ(lectura::Cuenta(traza, "\n"), 4);
}

wxListView* Lista(wxDialog* dialogo)
{
    // The chooser's list is the first wxListView among the dialog's direct children; null if there
    // is none.
    for (wxWindow* hijo : dialogo->GetChildren())
        if (auto* lista = dynamic_cast<wxListView*>(hijo))
            return lista;
    return nullptr;
}

// Chooses the queue by name in the printer chooser.
std::function<int(wxDialog*)> EligeCola(const std::string& nombre)
{
    // Selects every row whose text equals the queue name; the returned value is wxID_NONE in every
    // case.
    return [nombre](wxDialog* dialogo) {
        if (wxListView* lista = Lista(dialogo)) {
            for (long i = 0; i < lista->GetItemCount(); ++i)
                if (lista->GetItemText(i) == wxString(nombre))
                    lista->Select(i);
        }
        return wxID_NONE;
    };
}

class Recibos : public PruebaRecibos
{
protected:
    // Five deposits of a group payment of three members, the first one's
    // last deposit registered after the second member's: each member's
    // receipt comes once, in the members' order (keys 5, 7 and 2).
    int FolioDeGrupo()
    {
        // Members 1, 2 and 3 of the group MARGARITAS; the first member's
        // deposits before and after the second's.
        return RegistraDepositos(
            {{3, 1, 8, 1000}, {3, 1, 8, 250.5}, {5, 2, 13, 300}, {3, 1, 8, 21}, {6, 3, 15, 45}});
    }

    bool Pdf(int folio, const cFecha& fecha = cFecha::Hoy())
    {
        testing::internal::CaptureStdout();
        // The folio goes as text, as a cashier would type it, and the series is always "A01".
        const bool hecho = ImprimeRecibosPdf(nullptr, fecha, wxString::Format("%d", folio), "A01");
        // Kept for tests that compare the exact console trace of the print.
        traza = testing::internal::GetCapturedStdout();
        return hecho;
    }

    std::string traza;
};

TEST_F(Recibos, SinProgramaQueAbraElPdfElReciboQuedaYSeDiceDonde)
{
    const int folio = FolioDeGrupo();
    ASSERT_GT(folio, 0);
    // The desktop's open fails, so the PDF is made but ImprimeRecibosPdf returns false and only an
    // information box names the file.
    FijaAperturaEscritorio([](const wxString&) { return false; });
    CapturaDialogos captura;
    EXPECT_FALSE(Pdf(folio));
    ASSERT_EQ(captura.cajas.size(), 1u);
    EXPECT_EQ(captura.cajas[0].titulo, wxString::FromUTF8("Información"));
    EXPECT_NE(captura.cajas[0].mensaje.Find("recibot.pdf"), wxNOT_FOUND) << captura.cajas[0].mensaje;
    EXPECT_EQ(lectura::Paginas(Archivo("recibot.pdf")), 3);
}

TEST_F(Recibos, CadaIntegranteTieneUnaPaginaEnSuOrdenConLosDatosDelFolio)
{
    const int folio = FolioDeGrupo();
    ASSERT_GT(folio, 0);
    // Pages of an earlier print go; other files of the folder stay.
    Escribe("recibo-09.pdf", "hoja vieja");
    Escribe("notas.pdf", "del cajero");

    CapturaDialogos captura;
    ASSERT_TRUE(Pdf(folio));
    EXPECT_TRUE(captura.titulos.empty()) << captura.titulos[0];

    // The page files are numbered by the first row of each receipt.
    EXPECT_TRUE(Existe("recibo-00.pdf"));
    EXPECT_FALSE(Existe("recibo-01.pdf"));
    EXPECT_FALSE(Existe("recibo-02.pdf"));
    EXPECT_TRUE(Existe("recibo-03.pdf"));
    EXPECT_TRUE(Existe("recibo-04.pdf"));
    EXPECT_FALSE(Existe("recibo-09.pdf"));
    EXPECT_EQ(Lee("notas.pdf"), "del cajero");
    ASSERT_EQ(lectura::Paginas(Archivo("recibot.pdf")), 3);
    EXPECT_EQ(escritorio.abiertos, std::vector<wxString>{Archivo("recibot.pdf")});

    const std::string numero = NumeroFolio(folio);
    const auto campos = CamposPorPagina(Archivo("recibot.pdf"), 3);
    const char* nombres[] = {"Ana Sofía Gómez Núñez", "Rosa María Jiménez Cruz", "Margarita Ruiz Santiago"};
    // The first member's total is 1000 + 250.50 + 21 = 1,271.50; the others have one deposit each.
    const char* totales[] = {"1,271.50", "300.00", "45.00"};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(campos[p].at("folio"), numero);
        EXPECT_EQ(campos[p].at("nombre"), nombres[p]);
        EXPECT_EQ(campos[p].at("total"), totales[p]);
        EXPECT_EQ(campos[p].at("titulo"), "FICHA DE PAGO DE CRÉDITO GRUPAL");
        EXPECT_EQ(campos[p].at("cajero"), "A01 María Fernanda Núñez Peña");
        EXPECT_EQ(campos[p].at("sucursal").rfind("Sucursal Centro · Av. Juárez 120", 0), 0u);
        EXPECT_EQ(campos[p].at("tipo1"), "Depósito");
        EXPECT_EQ(campos[p].at("fecha").substr(0, 10), std::string(cFecha::Hoy().textoDma));
    }
    // The first page lists the first member's second and third deposits; the second member has no
    // second line, so importe2 is empty.
    EXPECT_EQ(campos[0].at("importe2"), "250.50");
    EXPECT_EQ(campos[0].at("importe3"), "21.00");
    EXPECT_EQ(campos[0].at("letra"), "(MIL DOSCIENTOS SETENTA Y UN PESOS 50/100 M.N.)");
    EXPECT_EQ(campos[1].at("contrato1"), "Ahorro a la vista 000049");
    EXPECT_EQ(campos[1].at("importe2"), "");

    // The last receipt's FDF text, pure ASCII, as one line with its CR LF.
    const std::string fdf = Lee("recibo.fdf");
    // recibo.fdf holds only the last receipt written, key 6, equal to the server's text with CR LF
    // appended.
    EXPECT_EQ(fdf, TextoDelServidor("rfichaprestamo", folio, 6) + "\r\n");
    // Every byte is below 0x80 even though the names carry accents, so accented letters must reach
    // the FDF in another encoding.
    EXPECT_TRUE(std::all_of(fdf.begin(), fdf.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));

    const auto llamadas = Llamadas();
    std::vector<std::string> vistas;
    // Calls other than rfichaprestamo are all kept; rfichaprestamo calls are kept only when logged
    // with three arguments.
    for (const auto& l : llamadas)
        if (l.funcion != "rfichaprestamo" || l.argumentos.size() == 3)
            vistas.push_back(l.funcion + "(" + testing::PrintToString(l.argumentos) + ")");
    const std::string f = std::to_string(folio), hoy = cFecha::Hoy().textoAmd;
    const std::vector<std::string> esperadas = {
        "ftipodefolio(" + testing::PrintToString(std::vector<std::string>{f, "A01", hoy}) + ")",
        "smovimiento(" + testing::PrintToString(std::vector<std::string>{f, "A01"}) + ")",
        "rfichaprestamo(" + testing::PrintToString(std::vector<std::string>{f, "A01", "3"}) + ")",
        "rfichaprestamo(" + testing::PrintToString(std::vector<std::string>{f, "A01", "5"}) + ")",
        "rfichaprestamo(" + testing::PrintToString(std::vector<std::string>{f, "A01", "6"}) + ")",
        "rfichaprestamo(" + testing::PrintToString(std::vector<std::string>{f, "A01", "6"}) + ")",   // TextoDelServidor
    };
    EXPECT_EQ(vistas, esperadas);
    // The old page's deletion, then the folio and its receipts.
    const std::string llamada = "('" + f + "'::integer, 'A01'::text, '";
    // The order is: the deleted old page, the reprint notice, the folio type, the movements, then
    // one query per receipt by key. TextoDelServidor runs outside the capture and is not in this
    // trace.
    EXPECT_EQ(traza, Archivo("recibo-09.pdf") + "\nReimprimiendo folio\nselect * from ftipodefolio('" + f +
                         "'::integer, 'A01'::text, '" + hoy + "'::date)\nselect * from smovimiento('" + f +
                         "'::integer, 'A01'::text)\nselect * from rfichaprestamo" + llamada +
                         "3'::integer)\nselect * from rfichaprestamo" + llamada +
                         "5'::integer)\nselect * from rfichaprestamo" + llamada + "6'::integer)\n");
}

TEST_F(Recibos, CadaTipoDeFolioUsaSusFuncionesYSuTitulo)
{
    struct Caso
    {
        int folio;
        const char* texto;
        const char* fdf;
        const char* titulo;
        const char* nombre;
    };
    const Caso casos[] = {
        {RegistraDispersion(), "rfichadisperciont", "rfichadispercion", "FICHA DE DISPERSIÓN DE CRÉDITO",
         "Juan Carlos Pérez Ortiz"},
        {RegistraDepositos({{2, 0, 5, 80}}), "rfoliot", "rfolio", "RECIBO DE CAJA", "José Luis Martínez Ramírez"},
        {RegistraDepositos({{7, 1, 17, 15}}), "rfichaprestamot", "rfichaprestamo", "FICHA DE PAGO DE CRÉDITO GRUPAL",
         "Ángel Ibáñez Peña"},
    };
    MarcaInicio();
    cColaDePrueba cola;
    ASSERT_TRUE(cola.Lista());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fdf);
        ASSERT_GT(c.folio, 0);
        // Each print answers the chooser by picking the test queue and OK.
        CapturaDialogos captura(wxID_OK, EligeCola(cola.Nombre()));
        ASSERT_TRUE(Pdf(c.folio));
        const auto campos = CamposPorPagina(Archivo("recibot.pdf"), 1);
        EXPECT_EQ(campos[0].at("titulo"), c.titulo);
        EXPECT_EQ(campos[0].at("nombre"), c.nombre);

        testing::internal::CaptureStdout();
        ImprimeRecibosTexto(nullptr, cFecha::Hoy(), wxString::Format("%d", c.folio), "A01");
        testing::internal::GetCapturedStdout();
        // One chooser per folio and no other box; the PDF print asks nothing.
        EXPECT_EQ(captura.titulos, std::vector<wxString>{"Imprimir"});
    }
    std::vector<std::string> recibos;
    for (const auto& l : Llamadas())
        if (l.funcion[0] == 'r')
            recibos.push_back(l.funcion);
    EXPECT_EQ(recibos, (std::vector<std::string>{"rfichadispercion", "rfichadisperciont", "rfolio", "rfoliot",
                                                 "rfichaprestamo", "rfichaprestamot"}));
    for (size_t i = 0; i < std::size(casos); ++i) {
        const auto recibido = cola.Recibido(i);
        ASSERT_TRUE(recibido.has_value());
        // The title is searched in ISO-8859-1, the encoding sent to the printer, since two titles
        // carry accented letters.
        EXPECT_NE(recibido->find(ALatin1(wxString::FromUTF8(casos[i].titulo))), std::string::npos);
    }
}

TEST_F(Recibos, ElTextoSaleComoTrabajosRawConLosBytesDelServidor)
{
    const int folio = FolioDeGrupo();
    ASSERT_GT(folio, 0);
    cColaDePrueba cola;
    ASSERT_TRUE(cola.Lista());
    // The newest job before printing, so only jobs created by this test are counted below.
    const int antes = UltimoTrabajo();

    CapturaDialogos captura(wxID_OK, EligeCola(cola.Nombre()));
    testing::internal::CaptureStdout();
    ImprimeRecibosTexto(nullptr, cFecha::Hoy(), wxString::Format("%d", folio), "A01");
    const std::string traza = testing::internal::GetCapturedStdout();
    // The chooser once per receipt, after that receipt's text was fetched.
    EXPECT_EQ(captura.titulos, (std::vector<wxString>{"Imprimir", "Imprimir", "Imprimir"}));
    EXPECT_EQ(lectura::Cuenta(traza, "se mando a la impresora correctamente\n"), 3);
    const size_t segundo =
        traza.find("rfichaprestamot('" + std::to_string(folio) + "'::integer, 'A01'::text, '5'::integer)");
    ASSERT_NE(segundo, std::string::npos) << traza;
    // "Impresora Seleccionada" appears once before the second receipt's query, so the second
    // receipt's chooser comes after its text was fetched.
    EXPECT_EQ(lectura::Cuenta(traza.substr(0, segundo), "Impresora Seleccionada"), 1);

    const int claves[] = {3, 5, 6};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto recibido = cola.Recibido(i);
        ASSERT_TRUE(recibido.has_value());
        const std::string esperado = TextoDelServidor("rfichaprestamot", folio, claves[i]);
        // Each job is the server's text byte for byte plus one trailing NUL.
        EXPECT_EQ(*recibido, esperado + std::string(1, '\0'));
    }
    // ISO-8859-1 on the wire: one byte per accented letter.
    EXPECT_NE(cola.Recibido(1)->find("Rosa Mar\xED" "a Jim\xE9" "nez Cruz"), std::string::npos);
    std::vector<std::string> titulos;
    for (const auto& t : TrabajosDelPlanificador())
        if (t.id > antes)
            titulos.push_back(t.titulo);
    // Exactly three new jobs, each titled "Recibo".
    EXPECT_EQ(titulos, (std::vector<std::string>{"Recibo", "Recibo", "Recibo"}));
}

// A queue that refuses jobs: each receipt that was not printed is told
// once, with the print system's reason, and the next one still asks.
TEST_F(Recibos, UnaColaQueRechazaElTrabajoLoDiceEnUnaCajaPorRecibo)
{
    const int folio = FolioDeGrupo();
    ASSERT_GT(folio, 0);
    cColaDePrueba cola;
    ASSERT_TRUE(cola.Lista());
    // From here the test queue refuses every job.
    ASSERT_TRUE(cola.Rechaza());
    const int antes = UltimoTrabajo();

    CapturaDialogos captura(wxID_OK, EligeCola(cola.Nombre()));
    testing::internal::CaptureStdout();
    ImprimeRecibosTexto(nullptr, cFecha::Hoy(), wxString::Format("%d", folio), "A01");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(captura.titulos,
              (std::vector<wxString>{"Imprimir", "Error", "Imprimir", "Error", "Imprimir", "Error"}));
    ASSERT_EQ(captura.cajas.size(), 3u);
    for (const auto& caja : captura.cajas) {
        EXPECT_TRUE(caja.mensaje.StartsWith(wxString::FromUTF8("No se imprimió el texto en ") + cola.Nombre()))
            << caja.mensaje;
        EXPECT_NE(caja.mensaje.Find(wxString::FromUTF8("La impresora no aceptó el trabajo: ")), wxNOT_FOUND)
            << caja.mensaje;
    }
    // No job newer than the mark reached the print system.
    EXPECT_LE(UltimoTrabajo(), antes);
}

TEST_F(Recibos, CancelarLaImpresoraNoImprimeYElSiguienteReciboPreguntaOtraVez)
{
    const int folio = FolioDeGrupo();
    const int antes = UltimoTrabajo();
    CapturaDialogos captura(wxID_CANCEL);
    testing::internal::CaptureStdout();
    ImprimeRecibosTexto(nullptr, cFecha::Hoy(), wxString::Format("%d", folio), "A01");
    const std::string traza = testing::internal::GetCapturedStdout();
    EXPECT_EQ(captura.titulos.size(), 3u);
    // One "no se pudo abrir impresora" per receipt: cancelling one chooser does not stop the next
    // receipt from asking.
    EXPECT_EQ(lectura::Cuenta(traza, "no se pudo abrir impresora\n"), 3);
    EXPECT_LE(UltimoTrabajo(), antes);
}

// Each failure shows the error box and opens nothing, above all not the
// receipts of the folio printed before, which stay in "recibot.pdf".
TEST_F(Recibos, CadaFallaMuestraElErrorYNoAbreElRecibotAnterior)
{
    const int folio = FolioDeGrupo();
    // Another folio printed first, so recibot.pdf already holds a receipt and one open was
    // recorded.
    const int otro = RegistraDepositos({{2, 0, 5, 45}});
    ASSERT_TRUE(Pdf(otro));
    ASSERT_EQ(escritorio.abiertos.size(), 1u);
    // Its bytes are kept so each case starts with the same earlier recibot.pdf.
    const std::string anterior = Lee("recibot.pdf");

    // pdftk as a stand-in that runs the real one and then cuts its output
    // file short, exiting 0: only on the join, or on every run.
    const std::string cortaSalida =
        "salida=; previo=; for a in \"$@\"; do [ \"$previo\" = output ] && salida=$a; previo=$a; done; "
        "/usr/bin/pdftk \"$@\" || exit $?; ";
    // Cuts the output file to 600 bytes, so a page that looks written is incomplete.
    const std::string corta = "truncate -s 600 \"$salida\"";
    struct Caso
    {
        const char* nombre;
        std::function<void()> prepara;
        bool recibotQueda;   // the failure came before the join
        const char* motivo;  // the cause told after the error text
    };
    // The full-disk case creates a DiscoLleno here, and it is reset right after the print so later
    // steps can write again.
    std::optional<DiscoLleno> disco;
    const Caso casos[] = {
        {"no form", [&] { std::filesystem::remove(Archivo("recibo.pdf")); }, true,
         "No se encontró el formato recibo.pdf"},
        {"second receipt without a row", [&] { InyectaFalla("rfichaprestamo", 2); }, true,
         "El servidor no devolvió el texto del recibo"},
        {"last receipt without a row", [&] { InyectaFalla("rfichaprestamo", 3); }, true,
         "El servidor no devolvió el texto del recibo"},
        {"pdftk fails", [&] { PdftkFalso("exit 1"); }, true, "pdftk terminó con el estado 1 al escribir recibo-00.pdf"},
        {"pdftk writes nothing", [&] { PdftkFalso("exit 0"); }, true, "pdftk no escribió el archivo recibo-00.pdf"},
        {"page cut short, pdftk ends well", [&] { PdftkFalso(cortaSalida + corta); }, true,
         "pdftk dejó incompleto el archivo recibo-00.pdf"},
        // Pages filled, the join fails: the old file was deleted before it.
        {"join fails", [&] { PdftkFalso("case \"$*\" in *' cat '*) exit 1;; esac; exec /usr/bin/pdftk \"$@\""); },
         false, "pdftk terminó con el estado 1 al escribir recibot.pdf"},
        {"join writes nothing", [&] { PdftkFalso("case \"$*\" in *' cat '*) exit 0;; esac; exec /usr/bin/pdftk \"$@\""); },
         false, "pdftk no escribió el archivo recibot.pdf"},
        {"join cut short, pdftk ends well",
         [&] { PdftkFalso(cortaSalida + "case \"$*\" in *' cat '*) " + corta + ";; esac"); }, false,
         "pdftk dejó incompleto el archivo recibot.pdf"},
        // The disk fills while the FDF text is written: one box with the
        // system's reason, not the toolkit's box besides.
        {"full disk", [&] { disco.emplace(8); }, true, "recibo.fdf: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Restores the form, which the first case deletes.
        std::filesystem::copy_file(KAVRO_SOURCE_DIR "/resources/recibo.pdf", Archivo("recibo.pdf"),
                                   std::filesystem::copy_options::overwrite_existing);
        Escribe("recibot.pdf", anterior);
        c.prepara();
        escritorio.abiertos.clear();
        CapturaDialogos captura(wxID_OK);
        EXPECT_FALSE(Pdf(folio));
        // The disk is freed before the checks, which list files and count pages.
        disco.reset();
        // Lets pending events run, so a second box shown later by the toolkit would still be
        // counted below.
        wxYield();
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_TRUE(captura.cajas[0].mensaje.StartsWith("Error al generar formato, Verifique !!!\n\n"))
            << captura.cajas[0].mensaje;
        EXPECT_NE(captura.cajas[0].mensaje.Find(wxString::FromUTF8(c.motivo)), wxNOT_FOUND) << captura.cajas[0].mensaje;
        // The error box must offer OK and Cancel with the error icon, whatever other style bits it
        // has.
        EXPECT_EQ(captura.cajas[0].estilo & (wxOK | wxCANCEL | wxICON_ERROR), wxOK | wxCANCEL | wxICON_ERROR);
        EXPECT_TRUE(escritorio.abiertos.empty());
        // recibot.pdf survives only when the failure came before the join, since the old file is
        // deleted just before joining.
        EXPECT_EQ(Existe("recibot.pdf"), c.recibotQueda);
        // No cut file is left where a whole one is expected.
        for (const auto& e : std::filesystem::directory_iterator(carpeta.Ruta())) {
            const std::string nombre = e.path().filename().string();
            if (nombre.rfind("recibo-", 0) == 0 || nombre == "recibot.pdf") {
                // Any page file or recibot.pdf left in the folder must be a readable PDF with at
                // least one page.
                EXPECT_GE(PaginasPdf(e.path().string()), 1) << nombre;
            }
        }
        // Drops the failures injected for this connection's backend so the next case starts with
        // none.
        Admin("delete from fallas_inyectadas where pid = $1::integer", {std::to_string(pid)});
        QuitaPdftkFalso();
    }
}

TEST_F(Recibos, UnFolioQueNoExisteOQueNoEsDeLaSucursalNoImprimeNiMuestraNada)
{
    const int folio = RegistraDepositos({{2, 0, 5, 12}});
    // A folio of branch 2, registered by its own cashier.
    const std::string ajeno =
        Admin("with t as (insert into transaccion(transaccionid, sucursalid, usuario, serie, fecha) "
              "values (nextval('transaccion_seq'), 2, 'cajero3', 'B01', current_date) returning transaccionid) "
              "insert into folio(serie, fecha, tipo, referenciaid) select 'B01', current_date, 2, transaccionid from t "
              "returning folio");
    struct Caso
    {
        const char* nombre;
        wxString folio;
        wxString serie;
        cFecha fecha;
    };
    const Caso casos[] = {
        {"no digits", "abc", "A01", cFecha::Hoy()},
        {"another date", wxString::Format("%d", folio), "A01", cFecha(2001, 1, 1)},
        {"another series", wxString::Format("%d", folio), "A02", cFecha::Hoy()},
        {"another branch", wxString(ajeno), "B01", cFecha::Hoy()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Reset for each case, so the log holds only that case's two calls.
        MarcaInicio();
        CapturaDialogos captura;
        testing::internal::CaptureStdout();
        ImprimeRecibosTexto(nullptr, c.fecha, c.folio, c.serie);
        EXPECT_FALSE(ImprimeRecibosPdf(nullptr, c.fecha, c.folio, c.serie));
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(captura.titulos.empty());
        // Both functions stop after the folio-type look-up: one call from the text print and one
        // from the PDF print.
        EXPECT_EQ(NombresLlamados(), (std::vector<std::string>{"ftipodefolio", "ftipodefolio"}));
        EXPECT_FALSE(Existe("recibot.pdf"));
        EXPECT_FALSE(Existe("recibo.fdf"));
    }
    // The log holds only the last case, the foreign folio, so its first call got that folio as its
    // first argument.
    EXPECT_EQ(Llamadas()[0].argumentos[0], std::string(ajeno));
}

// pdftk starts with its Java runtime's start-up options in its own
// environment only: the class-data archive is made by the first run, in the
// cache folder, and mapped by the next; one that was damaged is made again
// and the receipts come out all the same; the folder keeps one archive.
TEST_F(Recibos, PdftkArrancaConSuArchivoDeClasesYUnoDanadoSeRehace)
{
    lectura::CarpetaTemporal cache;
    const char* antes = std::getenv("XDG_CACHE_HOME");
    const std::string anterior = antes ? antes : "";
    // The archive folder is created under this temporary cache, and the old value is put back at
    // the end.
    setenv("XDG_CACHE_HOME", cache.Ruta().c_str(), 1);
    const std::string opciones = Archivo("opciones.txt");
    // The fake pdftk appends the JAVA_TOOL_OPTIONS it received to a file, then runs the real
    // pdftk.
    PdftkFalso("echo \"$JAVA_TOOL_OPTIONS\" >> '" + opciones + "'; exec /usr/bin/pdftk \"$@\"");
    auto archivos = [&] {
        std::vector<std::string> nombres;
        for (const auto& f : std::filesystem::directory_iterator(cache.Archivo("kavro")))
            nombres.push_back(f.path().filename().string());
        return nombres;
    };

    // The archive of another version of pdftk or java goes once a new one is made.
    std::filesystem::create_directories(cache.Archivo("kavro"));
    // A leftover archive under another name, which must be gone once a new one is made.
    std::ofstream(cache.Archivo("kavro/pdftk-0123456789abcdef.jsa")) << "de otra version";

    const int folio = RegistraDepositos({{2, 0, 5, 21}});
    ASSERT_TRUE(Pdf(folio));
    std::vector<std::string> lineas;
    std::istringstream leidas(Lee("opciones.txt"));
    for (std::string linea; std::getline(leidas, linea);)
        lineas.push_back(linea);
    // A one-receipt folio runs pdftk twice, once to fill the page and once to join, so there are
    // two lines of options.
    ASSERT_EQ(lineas.size(), 2u);
    // The first run writes the class archive when it exits.
    EXPECT_NE(lineas[0].find("-XX:ArchiveClassesAtExit="), std::string::npos) << lineas[0];
    const std::vector<std::string> hechos = archivos();
    ASSERT_EQ(hechos.size(), 1u);
    const std::string archivo = cache.Archivo("kavro/" + hechos[0]);
    // The second run maps the archive the first one made.
    EXPECT_NE(lineas[1].find("-XX:SharedArchiveFile=" + archivo), std::string::npos) << lineas[1];
    // The options reach pdftk's environment only, never the test process's.
    EXPECT_EQ(std::getenv("JAVA_TOOL_OPTIONS"), nullptr);

    // Cut short, as by a full disk: the runtime cannot map it.
    std::filesystem::resize_file(archivo, 100000);
    std::filesystem::remove(opciones);
    ASSERT_TRUE(Pdf(folio));
    EXPECT_EQ(lectura::Paginas(Archivo("recibot.pdf")), 1);
    EXPECT_EQ(escritorio.abiertos.size(), 2u);
    // Still one archive, under the same name, made again larger than the cut.
    EXPECT_EQ(archivos(), hechos);
    EXPECT_GT(std::filesystem::file_size(archivo), 100000u);

    // Restores the cache variable, or removes it if it was not set.
    if (antes)
        setenv("XDG_CACHE_HOME", anterior.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

// The pages are filled side by side: the second receipt's fill waits until
// the third one's page is written (a fill run after another would wait in
// vain), and the join still takes the pages in row order. When one fill
// fails while others run, its reason is told and every other run is waited
// for and checked.
TEST_F(Recibos, LasPaginasSeLlenanALaVezYSeUnenEnElOrdenDeLasFilas)
{
    const int folio = FolioDeGrupo();
    ASSERT_GT(folio, 0);
    const std::string salida =
        "salida=; previo=; for a in \"$@\"; do [ \"$previo\" = output ] && salida=$a; previo=$a; done; ";
    // The fill of recibo-03.pdf waits up to 600 steps of 0.1 s for recibo-04.pdf to be non-empty.
    // It leaves recibo-03.vista only if it saw that page, which happens only when the two fills
    // run at the same time.
    PdftkFalso(salida +
               "case \"$salida\" in *recibo-03.pdf) otra=\"${salida%03.pdf}04.pdf\"; i=0; "
               "while [ ! -s \"$otra\" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done; "
               "[ -s \"$otra\" ] && echo vista > \"${salida%.pdf}.vista\";; esac; exec /usr/bin/pdftk \"$@\"");
    {
        CapturaDialogos captura;
        ASSERT_TRUE(Pdf(folio));
        EXPECT_TRUE(captura.titulos.empty());
    }
    EXPECT_TRUE(Existe("recibo-03.vista")) << "the third receipt's page was not filled while the second one's was";
    // Even though recibo-04 was written first, the joined pages keep the members' order.
    const auto campos = CamposPorPagina(Archivo("recibot.pdf"), 3);
    const char* nombres[] = {"Ana Sofía Gómez Núñez", "Rosa María Jiménez Cruz", "Margarita Ruiz Santiago"};
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(campos[p].at("nombre"), nombres[p]) << "page " << p + 1;

    // The second receipt's fill fails; the first and the third are whole.
    PdftkFalso(salida + "case \"$salida\" in *recibo-03.pdf) exit 3;; esac; exec /usr/bin/pdftk \"$@\"");
    escritorio.abiertos.clear();
    CapturaDialogos captura;
    EXPECT_FALSE(Pdf(folio));
    ASSERT_EQ(captura.cajas.size(), 1u);
    EXPECT_NE(captura.cajas[0].mensaje.Find(wxString::FromUTF8("pdftk terminó con el estado 3 al escribir recibo-03.pdf")),
              wxNOT_FOUND)
        << captura.cajas[0].mensaje;
    EXPECT_TRUE(escritorio.abiertos.empty());
    // The failed page leaves no file, while the other two pages were waited for and are whole
    // one-page PDFs.
    EXPECT_FALSE(Existe("recibo-03.pdf"));
    EXPECT_EQ(PaginasPdf(Archivo("recibo-00.pdf")), 1);
    EXPECT_EQ(PaginasPdf(Archivo("recibo-04.pdf")), 1);
}

TEST_F(Recibos, UnaCarpetaConComillasYEspaciosNoCambiaLosProgramas)
{
    // pdftk gets the paths as arguments: nothing in them is read as a command.
    const std::string rara = Archivo("Caja 1; touch pwned $(touch pwned2) 'x'");
    std::filesystem::create_directory(rara);
    std::filesystem::copy_file(Archivo("recibo.pdf"), rara + "/recibo.pdf");
    ASSERT_TRUE(wxSetWorkingDirectory(rara));
    const int folio = RegistraDepositos({{2, 0, 5, 33}});
    ASSERT_TRUE(Pdf(folio));
    EXPECT_EQ(lectura::Paginas(rara + "/recibot.pdf"), 1);
    EXPECT_EQ(escritorio.abiertos, std::vector<wxString>{wxString::FromUTF8(rara + "/recibot.pdf")});
    // Relative names check the folder with the odd name, which is now the working folder; Existe
    // checks the test's own folder.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned2"));
    EXPECT_FALSE(Existe("pwned"));
}

} // namespace

namespace {

TEST_F(Recibos, ElImporteConLetraComoLoEscribeUnReciboMexicano)
{
    struct Caso
    {
        const char* importe;
        const char* letra;
    };
    const Caso casos[] = {
        {"0", "CERO PESOS 00/100 M.N."},
        {"0.005", "CERO PESOS 01/100 M.N."},
        {"1", "UN PESO 00/100 M.N."},
        {"1.5", "UN PESO 50/100 M.N."},
        {"16", "DIECISÉIS PESOS 00/100 M.N."},
        {"21", "VEINTIÚN PESOS 00/100 M.N."},
        {"31", "TREINTA Y UN PESOS 00/100 M.N."},
        {"100", "CIEN PESOS 00/100 M.N."},
        {"101", "CIENTO UN PESOS 00/100 M.N."},
        {"1000", "MIL PESOS 00/100 M.N."},
        {"21000", "VEINTIÚN MIL PESOS 00/100 M.N."},
        {"100100", "CIEN MIL CIEN PESOS 00/100 M.N."},
        {"1000000", "UN MILLÓN DE PESOS 00/100 M.N."},
        {"2500000", "DOS MILLONES QUINIENTOS MIL PESOS 00/100 M.N."},
        {"1001001", "UN MILLÓN MIL UN PESOS 00/100 M.N."},
        {"999999.99", "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS 99/100 M.N."},
        {"-45.1", "CUARENTA Y CINCO PESOS 10/100 M.N."},
    };
    // kavro_importe_letra runs on the server; the client only shows what it returns.
    for (const Caso& c : casos)
        EXPECT_EQ(Admin("select kavro_importe_letra($1::numeric)", {c.importe}), c.letra) << c.importe;
}

// The form has ten movement lines: the tenth gathers whatever does not fit,
// so the lines still add up to the total.
TEST_F(Recibos, UnReciboDeMasDeDiezMovimientosNoPierdeNinguno)
{
    std::vector<cDepositoPrueba> depositos;
    for (int i = 1; i <= 12; ++i)
        depositos.push_back({2, 0, 5, static_cast<double>(i)});
    const int folio = RegistraDepositos(depositos);
    ASSERT_TRUE(Pdf(folio));
    const auto campos = CamposPorPagina(Archivo("recibot.pdf"), 1);
    EXPECT_EQ(campos[0].at("importe9"), "9.00");
    EXPECT_EQ(campos[0].at("tipo10"), "Otros 3 movimientos");
    EXPECT_EQ(campos[0].at("importe10"), "33.00");
    EXPECT_EQ(campos[0].at("total"), "78.00");

    // The printer gets every one of them.
    const std::string texto = TextoDelServidor("rfoliot", folio, 2);
    // The text receipt has no ten-line limit: each of the twelve deposits gets its own line.
    EXPECT_EQ(lectura::Cuenta(texto, "Dep\xF3sito\r\n"), 12);
    // The total's line: 19 spaces, "TOTAL:", 10 spaces and the amount, ended by CR LF.
    EXPECT_NE(texto.find("\r\n" + std::string(19, ' ') + "TOTAL:" + std::string(10, ' ') + "78.00\r\n"),
              std::string::npos)
        << texto;
}

} // namespace

namespace {

TEST_F(Recibos, UnFolioSinMovimientosNoImprimeYElPdfAvisaDelError)
{
    const std::string folio =
        Admin("with t as (insert into transaccion(transaccionid, sucursalid, usuario, serie, fecha) "
              "values (nextval('transaccion_seq'), 1, 'cajero1', 'A01', current_date) returning transaccionid) "
              "insert into folio(serie, fecha, tipo, referenciaid) select 'A01', current_date, 2, transaccionid from t "
              "returning folio");
    CapturaDialogos captura;
    testing::internal::CaptureStdout();
    // No chooser is shown when the folio has no receipts.
    ImprimeRecibosTexto(nullptr, cFecha::Hoy(), folio, "A01");
    EXPECT_TRUE(captura.titulos.empty()) << "the printer was asked for with nothing to print";
    EXPECT_FALSE(ImprimeRecibosPdf(nullptr, cFecha::Hoy(), folio, "A01"));
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(captura.cajas.size(), 1u);
    EXPECT_EQ(captura.cajas[0].mensaje,
              wxString::FromUTF8("Error al generar formato, Verifique !!!\n\nEl folio no tiene recibos que imprimir"));
    EXPECT_TRUE(escritorio.abiertos.empty());
    EXPECT_FALSE(Existe("recibot.pdf"));
    // Each print looks up the folio type and its movements, then stops when there are no
    // movements.
    EXPECT_EQ(NombresLlamados(), (std::vector<std::string>{"ftipodefolio", "smovimiento", "ftipodefolio", "smovimiento"}));
}

} // namespace

namespace {

// The bytes of a printed receipt as lines, without the printer's reset at
// the start and the feed and cut at the end.
std::vector<std::string> LineasImpresas(std::string trabajo)
{
    std::vector<std::string> lineas;
    // Strips the printer's reset at the start of the job.
    if (trabajo.rfind("\x1b@", 0) == 0)
        trabajo.erase(0, 2);
    size_t inicio = 0;
    // Splits at each CR LF; bytes after the last CR LF are dropped along with the feed and cut.
    for (size_t fin; (fin = trabajo.find("\r\n", inicio)) != std::string::npos; inicio = fin + 2)
        lineas.push_back(trabajo.substr(inicio, fin - inicio));
    return lineas;
}

// The printer has 40 columns: when a movement's line is too long, the
// product's name gives way and the contract number and the amount come out
// whole, as they do on the total's line.
TEST_F(Recibos, UnaLineaLargaDelReciboAcortaElProductoYNuncaElNumeroNiElImporte)
{
    struct Caso
    {
        long long numero;   // of the investment contract
        double importe;
        const char* texto;  // the amount as printed
    };
    // The sequence keeps contract numbers new on each run, and the modulo leaves room for the
    // fixed prefixes. This gives six-digit numbers for the first two cases and a seven-digit one
    // for the third.
    const long long base = std::stoll(Admin("select nextval('contrato_numero_seq') % 100000"));
    const Caso casos[] = {
        {900000 + base, 25000, "25,000.00"},
        {800000 + base, 1234567.89, "1,234,567.89"},
        {9000000 + base, 1234567.89, "1,234,567.89"},
    };
    // "Inversión a plazo fijo" is the longest name of the demo's savings products.
    ASSERT_EQ(Admin("select max(length(nombre)) from productop"), "22");
    cColaDePrueba cola;
    ASSERT_TRUE(cola.Lista());
    CapturaDialogos captura(wxID_OK, EligeCola(cola.Nombre()));
    size_t trabajos = 0;
    for (const Caso& c : casos) {
        const std::string numero = std::to_string(c.numero);
        SCOPED_TRACE(numero + " " + c.texto);
        // An investment contract of product '03' for client 2, whose deposit the receipt then
        // prints.
        const int contrato = std::stoi(Admin(
            "insert into contrato(clienteid, sucursalid, productopid, estatuscontratoid, numero, monto) "
            "values (2, 1, '03', 4, $1::integer, $2::numeric) returning contratoid",
            {std::to_string(c.numero), std::to_string(c.importe)}));
        const int folio = RegistraDepositos({{2, 0, contrato, c.importe}});
        ASSERT_GT(folio, 0);

        testing::internal::CaptureStdout();
        ImprimeRecibosTexto(nullptr, cFecha::Hoy(), wxString::Format("%d", folio), "A01");
        testing::internal::GetCapturedStdout();
        // Jobs reach the queue one per case in order, so the running count picks this case's job.
        const auto recibido = cola.Recibido(trabajos++);
        ASSERT_TRUE(recibido.has_value());
        const auto lineas = LineasImpresas(*recibido);
        ASSERT_FALSE(lineas.empty());

        for (const auto& l : lineas)
            EXPECT_LE(l.size(), 40u) << "[" << l << "]";
        const std::string importe = std::string(" ") + c.texto;
        auto movimiento = std::find_if(lineas.begin(), lineas.end(), [&](const std::string& l) {
            // The contract number must appear whole, with a blank on each side.
            return l.find(" " + numero + " ") != std::string::npos;
        });
        ASSERT_NE(movimiento, lineas.end()) << "contract " << numero << " not whole in\n" << *recibido;
        // The product name is cut short, but its start still opens the line after two blanks.
        EXPECT_EQ(movimiento->rfind("  Inversi\xF3n a plazo", 0), 0u) << *movimiento;
        // The amount ends the line whole, with nothing after it.
        EXPECT_EQ(movimiento->size() - movimiento->rfind(importe), importe.size()) << *movimiento;
        const auto total = std::find_if(lineas.begin(), lineas.end(),
                                        [](const std::string& l) { return l.find("TOTAL:") != std::string::npos; });
        ASSERT_NE(total, lineas.end());
        EXPECT_EQ(total->substr(total->size() - importe.size()), importe) << *total;
        // The amount appears exactly twice, on the movement's line and on the total's line.
        EXPECT_EQ(lectura::Cuenta(*recibido, importe), 2) << *recibido;

        // The form gets them whole too.
        ASSERT_TRUE(Pdf(folio));
        const auto campos = CamposPorPagina(Archivo("recibot.pdf"), 1);
        EXPECT_EQ(campos[0].at("contrato1"), "Inversión a plazo fijo " + numero);
        EXPECT_EQ(campos[0].at("importe1"), c.texto);
        EXPECT_EQ(campos[0].at("total"), c.texto);
    }
}

// A loan payment prints its parts two to a line, or one when two do not fit.
TEST_F(Recibos, LasPartesDeUnAbonoGrandeSalenEnterasEnLasCuarentaColumnas)
{
    const std::string prestamo =
        Admin("with n as (select nextval('prestamo_prestamoid_seq') as id) "
              "insert into prestamo(prestamoid, sucursalid, productoaid, tipo, plazo, diasperiodo, clienteid, "
              "estatusprestamoid, referencia, monto, saldocapital, fechadispersion, fechaprimerpago, dispersado, "
              "tasaanual, tasamoratoria, cuotacapital) "
              "select n.id, 1, 'I1', 'IND', 10, 14, 2, 2, 'I01-' || lpad(n.id::text, 6, '0'), 2000000, 2000000, "
              "'2025-12-01', '2025-12-15', '1', 48, 72, 200000 from n returning prestamoid");
    // A payment written straight into the tables: 1000000 + 200000.55 + 30000.25 + 36800.13 =
    // 1266800.93, the total.
    const std::string folio =
        Admin("with t as (insert into transaccion(transaccionid, sucursalid, usuario, serie, fecha) "
              "values (nextval('transaccion_seq'), 1, 'cajero1', 'A01', current_date) returning transaccionid), "
              "f as (insert into folio(serie, fecha, tipo, referenciaid) select 'A01', current_date, 2, transaccionid "
              "from t returning folio, referenciaid) "
              "insert into abono(transaccionid, folio, clienteid, prestamoid, serie, fecha, capital, interes, moratorio, "
              "iva, total, totalrecibido, factura) select f.referenciaid, f.folio, 2, $1::integer, 'A01', current_date, "
              "1000000, 200000.55, 30000.25, 36800.13, 1266800.93, 1266800.93, 1 from f returning folio",
              {prestamo});
    cColaDePrueba cola;
    ASSERT_TRUE(cola.Lista());
    CapturaDialogos captura(wxID_OK, EligeCola(cola.Nombre()));
    testing::internal::CaptureStdout();
    ImprimeRecibosTexto(nullptr, cFecha::Hoy(), folio, "A01");
    testing::internal::GetCapturedStdout();
    const auto recibido = cola.Recibido(0);
    ASSERT_TRUE(recibido.has_value());
    const auto lineas = LineasImpresas(*recibido);
    for (const auto& l : lineas)
        EXPECT_LE(l.size(), 40u) << "[" << l << "]";
    // Each part must appear exactly once, whole, followed by a blank or the end of the line, so no
    // part is cut.
    for (const char* parte : {"  Capital 1,000,000.00", "  Inter\xE9s 200,000.55", "  Moratorio 30,000.25", "  IVA 36,800.13"})
        EXPECT_EQ(std::count_if(lineas.begin(), lineas.end(),
                                [&](const std::string& l) {
                                    const size_t en = l.find(parte);
                                    return en != std::string::npos &&
                                           (en + std::strlen(parte) == l.size() || l[en + std::strlen(parte)] == ' ');
                                }),
                  1)
            << parte << " in\n" << *recibido;
    // The total appears twice, each time at the end of a line.
    EXPECT_EQ(lectura::Cuenta(*recibido, " 1,266,800.93\r\n"), 2) << *recibido;
}

} // namespace
