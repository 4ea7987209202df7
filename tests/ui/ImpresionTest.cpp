/*
 * Checks raw printing and the printer chooser against a test print queue and the live print
 * scheduler. DatosRaw turns text into Latin-1 bytes ending in a zero, which ImprimeRaw sends as a
 * job titled "Recibo" while writing a trace to stdout. EligeImpresora opens a dialog that
 * CapturaDialogos intercepts; each hook finds the dialog's wxListView to read or select rows.
 * Stdout is captured before each call and read after it, so the whole trace can be compared.
 */
#include "CapturaDialogos.h"
#include "ColaDePrueba.h"
#include "ui/Impresion.h"
#include "ui/dlgSeleccionImpresora.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <wx/listctrl.h>

#include <algorithm>

namespace {

// Writes each byte as two uppercase hex digits separated by spaces, so "Dep" becomes "44 65 70".
// The trailing zero and any odd byte then show up plainly when a comparison fails. b holds a
// space, two digits and the terminator.
std::string Hex(const std::string& bytes)
{
    std::string texto;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%s%02X", texto.empty() ? "" : " ", c);
        texto += b;
    }
    return texto;
}

// Only direct children are searched, and the first list view found is returned; nullptr means the
// dialog has none.
wxListView* Lista(wxDialog* dialogo)
{
    for (wxWindow* hijo : dialogo->GetChildren())
        if (auto* lista = dynamic_cast<wxListView*>(hijo))
            return lista;
    return nullptr;
}

// Returns the first row whose text equals the name decoded from UTF-8, or -1, which callers test
// before selecting.
long FilaDe(wxListView* lista, const std::string& nombre)
{
    for (long i = 0; i < lista->GetItemCount(); ++i)
        if (lista->GetItemText(i) == wxString::FromUTF8(nombre))
            return i;
    return -1;
}

// Each trace is compared whole: one for a job sent, one for a printer that could not be opened.
const char* const kTrazaImpreso =
    "ok\nStartDocPrinter  OK\nok StartPagePrinter \nse mando a la impresora correctamente\n";
const char* const kTrazaSinImpresora = "no se pudo abrir impresora\nerror \nerror\nerror\n";

TEST(DatosRaw, UnBytePorCaracterEnLatin1YUnCeroAlFinal)
{
    struct Caso
    {
        const char* texto;   // UTF-8
        std::string bytes;
    };
    // The expected bytes carry explicit lengths so the embedded zero counts: "Depósito" is 8
    // characters, 9 bytes with the zero.
    const Caso casos[] = {
        {"Depósito", std::string("Dep\xF3sito\0", 9)},
        {"", std::string(1, '\0')},
        {"ÑAÑO ñ ü ¿¡ °", std::string("\xD1" "A\xD1O \xF1 \xFC \xBF\xA1 \xB0\0", 14)},
        {"\x1b@\r\nTotal:\t$1,000.00\r\n", std::string("\x1b@\r\nTotal:\t$1,000.00\r\n\0", 23)},
        // Characters ISO-8859-1 does not hold keep their place as one byte each.
        {"€5 ✓ 😀", std::string("?5 ? ?\0", 7)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(Hex(DatosRaw(wxString::FromUTF8(c.texto))), Hex(c.bytes));
    }
}

TEST(ImprimeRaw, ElTextoLlegaEnLatin1ConSuCeroComoTrabajoRecibo)
{
    cColaDePrueba cola;
    ASSERT_TRUE(cola.Lista());
    struct Caso
    {
        const char* texto;
        const char* hex;
    };
    const Caso casos[] = {
        {"Depósito", "44 65 70 F3 73 69 74 6F 00"},
        {"", "00"},
    };
    // Case i must be the i-th job the queue received, so the cases are printed and checked in this
    // order.
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].texto);
        testing::internal::CaptureStdout();
        ImprimeRaw(wxString::FromUTF8(casos[i].texto), cola.Nombre());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), kTrazaImpreso);
        const auto recibido = cola.Recibido(i);
        ASSERT_TRUE(recibido.has_value()) << "nothing reached the printer";
        EXPECT_EQ(Hex(*recibido), casos[i].hex);
    }

    // Every job sent to the test queue counts, so exactly the two receipts above must be there.
    std::vector<std::string> titulos;
    for (const auto& t : TrabajosDelPlanificador())
        if (t.cola == cola.Nombre())
            titulos.push_back(t.titulo);
    EXPECT_EQ(titulos, (std::vector<std::string>{"Recibo", "Recibo"}));
}

TEST(ImprimeRaw, SinImpresoraNoSeImprimeNadaYLaTrazaDiceCadaFalla)
{
    // An empty name and an unknown queue must both give the failure trace and leave the last job
    // number where it was.
    for (const char* nombre : {"", "no-existe"}) {
        SCOPED_TRACE(std::string("name \"") + nombre + "\"");
        const int antes = UltimoTrabajo();
        testing::internal::CaptureStdout();
        ImprimeRaw(wxString::FromUTF8("Depósito"), nombre);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), kTrazaSinImpresora);
        EXPECT_LE(UltimoTrabajo(), antes) << "a job was made";
    }
}

TEST(EligeImpresora, ListaLasColasConLaPredeterminadaElegidaYDevuelveLaConfirmada)
{
    // A default queue is required; both lists are sorted because only their contents, not the
    // dialog's order, are compared.
    const std::string predeterminada = ColaPredeterminada();
    ASSERT_FALSE(predeterminada.empty());
    auto colas = ColasDelPlanificador();
    std::sort(colas.begin(), colas.end());

    std::vector<std::string> vistas;
    wxString seleccionada;
    // The hook records every row and the preselected one. Returning wxID_NONE leaves the answer at
    // the wxID_OK given to the capture.
    CapturaDialogos captura(wxID_OK, [&](wxDialog* dialogo) {
        wxListView* lista = Lista(dialogo);
        if (lista == nullptr)
            return wxID_CANCEL;
        for (long i = 0; i < lista->GetItemCount(); ++i)
            vistas.push_back(lista->GetItemText(i).utf8_string());
        if (lista->GetFirstSelected() >= 0)
            seleccionada = lista->GetItemText(lista->GetFirstSelected());
        return wxID_NONE;
    });
    testing::internal::CaptureStdout();
    const wxString elegida = EligeImpresora(nullptr);
    const std::string traza = testing::internal::GetCapturedStdout();

    ASSERT_EQ(captura.titulos.size(), 1u);
    EXPECT_EQ(captura.titulos[0], "Imprimir");
    std::sort(vistas.begin(), vistas.end());
    EXPECT_EQ(vistas, colas);
    EXPECT_EQ(seleccionada, predeterminada);
    EXPECT_EQ(elegida, predeterminada);
    // The trace ends with the confirmed name, here the default queue.
    EXPECT_EQ(traza, "Impresora Seleccionada\nEl nombre de la impresora esta vacio\n" + predeterminada + "\n\n");
}

TEST(EligeImpresora, OtraColaElegidaEsLaQueSeDevuelve)
{
    CapturaDialogos captura(wxID_OK, [](wxDialog* dialogo) {
        wxListView* lista = Lista(dialogo);
        const long fila = lista ? FilaDe(lista, "Mostrador") : -1;
        if (fila < 0)
            return wxID_CANCEL;
        lista->Select(fila);
        return wxID_NONE;
    });
    testing::internal::CaptureStdout();
    const wxString elegida = EligeImpresora(nullptr);
    const std::string traza = testing::internal::GetCapturedStdout();
    EXPECT_EQ(elegida, "Mostrador");
    EXPECT_EQ(traza, "Impresora Seleccionada\nEl nombre de la impresora esta vacio\nMostrador\n\n");
}

TEST(EligeImpresora, CancelarDevuelveElNombreVacioSinTraza)
{
    CapturaDialogos captura(wxID_CANCEL);
    testing::internal::CaptureStdout();
    const wxString elegida = EligeImpresora(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(captura.titulos.size(), 1u);
    EXPECT_EQ(elegida, "");
}

// The way the receipts and the collection notes print: choose, then print.
TEST(EligeImpresora, LaColaElegidaRecibeElTexto)
{
    cColaDePrueba cola;
    ASSERT_TRUE(cola.Lista());
    // After a cancel, ImprimeRaw gets the empty name, so the job counter must not move.
    for (const bool confirma : {true, false}) {
        SCOPED_TRACE(confirma ? "confirmed" : "cancelled");
        const int antes = UltimoTrabajo();
        CapturaDialogos captura(confirma ? wxID_OK : wxID_CANCEL, [&](wxDialog* dialogo) {
            wxListView* lista = Lista(dialogo);
            if (lista != nullptr && FilaDe(lista, cola.Nombre()) >= 0)
                lista->Select(FilaDe(lista, cola.Nombre()));
            return wxID_NONE;
        });
        testing::internal::CaptureStdout();
        ImprimeRaw(wxString::FromUTF8("Folio 12\r\n"), EligeImpresora(nullptr));
        // Reading the capture here only ends it; this test does not check the trace.
        testing::internal::GetCapturedStdout();
        if (confirma) {
            const auto recibido = cola.Recibido(0);
            ASSERT_TRUE(recibido.has_value());
            // Ten characters plus the zero make 11 bytes.
            EXPECT_EQ(*recibido, std::string("Folio 12\r\n\0", 11));
        } else {
            EXPECT_LE(UltimoTrabajo(), antes) << "a cancelled choice printed";
        }
    }
}

// With no print server the chooser's empty list says why.
TEST(EligeImpresora, SinServidorDeImpresionLaListaVaciaDiceLaCausa)
{
    // The real server is saved before pointing CUPS at a socket that does not exist. It is
    // restored right after the inner scope, before the checks and the second dialog, which need
    // real printers.
    const std::string servidor = cupsServer();
    cupsSetServer("/no-existe/cups.sock");
    wxString aviso;
    long filas = -1;
    {
        // The inner scope ends this capture before the second one below is made.
        CapturaDialogos captura(wxID_CANCEL, [&](wxDialog* dialogo) {
            if (auto* eleccion = dynamic_cast<dlgSeleccionImpresora*>(dialogo)) {
                aviso = eleccion->Aviso();
                filas = Lista(dialogo)->GetItemCount();
            }
            return wxID_NONE;
        });
        EXPECT_EQ(EligeImpresora(nullptr), "");
    }
    cupsSetServer(servidor.c_str());
    EXPECT_EQ(filas, 0);
    EXPECT_EQ(aviso, wxString::FromUTF8("No hay conexión con el servidor de impresión (CUPS)"));

    // With printers there is nothing to explain.
    CapturaDialogos captura(wxID_CANCEL, [&](wxDialog* dialogo) {
        if (auto* eleccion = dynamic_cast<dlgSeleccionImpresora*>(dialogo))
            aviso = eleccion->Aviso();
        return wxID_NONE;
    });
    EligeImpresora(nullptr);
    EXPECT_EQ(aviso, "");
}

} // namespace
