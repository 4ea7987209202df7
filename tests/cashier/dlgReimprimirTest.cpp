/*
 * Tests the folio reprint dialog. It starts on today's date with the cashier's series and
 * editable, length-limited fields. A typed folio prints to PDF with one page per receipt. A folio
 * without digits is queried as folio 0. Both print tools recover after a lost connection.
 * Reimprimir::Teclea empties a field with Ctrl+A and Delete and then types into it key by key. An
 * Intermediario standing between the session and the server drops a chosen request, or shuts the
 * link off, to simulate network loss.
 */
#include "CapturaDialogos.h"
#include "Intermediario.h"
#include "Marcos.h"
#include "PruebaPantalla.h"
#include "PruebaRecibos.h"
#include "Raton.h"
#include "Teclado.h"
#include "cashier/dlgReimprimir.h"
#include "data/Conexion.h"
#include "data/Sesion.h"
#include "ui/Dialogos.h"

#include <gtest/gtest.h>
#include <wx/datectrl.h>
#include <wx/textctrl.h>

namespace {

class Reimprimir : public PruebaRecibos
{
protected:
    // Empties a field and types the text into it, key by key.
    void Teclea(dlgReimprimir& d, wxTextCtrl* campo, const wxString& texto)
    {
        // The dialog is activated first so the simulated keys reach it; Ctrl+A then Delete clear
        // the old text.
        ASSERT_TRUE(teclado::Activa(d));
        Clic(*campo);
        teclado::Pulsa(*campo, 'A', wxMOD_CONTROL);
        teclado::Pulsa(*campo, WXK_DELETE);
        teclado::Escribe(texto);
    }
};

TEST_F(Reimprimir, EmpiezaHoyConLaSerieDelCajeroYCamposEditables)
{
    dlgReimprimir d(nullptr);
    EXPECT_EQ(d.GetTitle(), wxString::FromUTF8("Reimpresión de folios"));
    EXPECT_TRUE(d.Fecha()->IsEnabled());
    EXPECT_EQ(d.Fecha()->GetValue().Format("%Y-%m-%d"), wxDateTime::Today().Format("%Y-%m-%d"));
    EXPECT_EQ(d.Folio()->GetValue(), "");
    EXPECT_EQ(d.Serie()->GetValue(), "A01");
    EXPECT_EQ(d.Folio()->GetFont().GetPointSize(), 18);
    EXPECT_EQ(d.Folio()->GetMinSize().x, 21 * gAnchoCaracter);
    EXPECT_EQ(d.Serie()->GetMaxSize().x, 10 * gAnchoCaracter);
    ASSERT_TRUE(teclado::Activa(d));
    // The dialog is given time before its frame is checked and the screenshot is taken.
    teclado::Espera(300);
    EXPECT_TRUE(EnmarcadoEntero(d));
    Captura("reimprimir");

    // At most ten digits of folio and five characters of series.
    Teclea(d, d.Folio(), "12345678901");
    EXPECT_EQ(d.Folio()->GetValue(), "1234567890");
    Teclea(d, d.Serie(), "ABCDEF");
    EXPECT_EQ(d.Serie()->GetValue(), "ABCDE");
}

TEST_F(Reimprimir, ElFolioTecleadoSeImprimeConElClicEnPdf)
{
    // Two deposits give two receipts: each is written to its own numbered file, and they are
    // joined into the two-page file handed to the desktop.
    const int folio = RegistraDepositos({{7, 1, 17, 410}, {8, 2, 18, 390}});
    ASSERT_GT(folio, 0);
    dlgReimprimir d(nullptr);
    Teclea(d, d.Folio(), wxString::Format("%d", folio));

    CapturaDialogos captura;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ClicHerramienta(*BarraDe(&d), ID_IMPRIMIR_PDF));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(captura.titulos.empty());
    ASSERT_EQ(escritorio.abiertos, std::vector<wxString>{Archivo("recibot.pdf")});
    ASSERT_EQ(lectura::Paginas(Archivo("recibot.pdf")), 2);
    const auto campos = CamposPorPagina(Archivo("recibot.pdf"), 2);
    EXPECT_EQ(campos[0].at("nombre"), "Ángel Ibáñez Peña");
    EXPECT_EQ(campos[1].at("nombre"), "Lucía Cortés Mendoza");
    EXPECT_EQ(campos[1].at("folio"), NumeroFolio(folio));
    EXPECT_TRUE(Existe("recibo-00.pdf"));
    EXPECT_TRUE(Existe("recibo-01.pdf"));

    // Printed again the next day's date: no such folio, nothing happens.
    d.Fecha()->SetValue(wxDateTime::Today() + wxDateSpan::Day());
    escritorio.abiertos.clear();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ClicHerramienta(*BarraDe(&d), ID_IMPRIMIR_PDF));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(escritorio.abiertos.empty());
    EXPECT_TRUE(captura.titulos.empty());
    EXPECT_EQ(Llamadas().back().argumentos[2],
              (wxDateTime::Today() + wxDateSpan::Day()).Format("%Y-%m-%d").utf8_string());
}

TEST_F(Reimprimir, UnFolioSinCifrasPreguntaPorElFolioCero)
{
    dlgReimprimir d(nullptr);
    // "abc" has no digits, so each tool asks ftipodefolio about folio "0" with series "A01". That
    // makes two calls in all, and nothing is opened.
    Teclea(d, d.Folio(), "abc");
    testing::internal::CaptureStdout();
    for (int herramienta : {ID_IMPRIMIR_TEXTO, ID_IMPRIMIR_PDF})
        ASSERT_TRUE(ClicHerramienta(*BarraDe(&d), herramienta));
    testing::internal::GetCapturedStdout();
    const auto llamadas = Llamadas();
    ASSERT_EQ(llamadas.size(), 2u);
    for (const auto& l : llamadas) {
        EXPECT_EQ(l.funcion, "ftipodefolio");
        EXPECT_EQ(l.argumentos[0], "0");
        EXPECT_EQ(l.argumentos[1], "A01");
    }
    EXPECT_TRUE(escritorio.abiertos.empty());
}

// The receipts' " Texto" and " PDF" with the server's session ended under
// them, with the connection dropped while the folio is asked for and with
// the server out of reach: the first reconnects and prints; the others say
// the connection was lost (never nothing at all), and the next click prints.
TEST_F(Reimprimir, TextoYPdfSeReconectanYNombranLaConexionPerdida)
{
    const int folio = RegistraDepositos({{7, 1, 17, 410}});
    ASSERT_GT(folio, 0);
    Intermediario red;
    // The session is switched to run through the intermediary; zero would mean the switch failed.
    ASSERT_NE(SesionPorIntermediario(red), 0);
    dlgReimprimir d(nullptr);
    Teclea(d, d.Folio(), wxString::Format("%d", folio));

    for (const int herramienta : {ID_IMPRIMIR_TEXTO, ID_IMPRIMIR_PDF}) {
        SCOPED_TRACE(herramienta == ID_IMPRIMIR_TEXTO ? "Texto" : "PDF");
        // What a click shows: the printer chooser for the text (left with
        // Cancel), the joined receipts handed to the desktop for the PDF.
        struct Visto
        {
            std::vector<CajaVista> cajas;
            std::vector<wxString> titulos;
        };
        // The capture answers Cancel, so the text tool's printer chooser closes without printing.
        const auto clic = [&] {
            CapturaDialogos captura(wxID_CANCEL);
            escritorio.abiertos.clear();
            testing::internal::CaptureStdout();
            EXPECT_TRUE(ClicHerramienta(*BarraDe(&d), herramienta));
            testing::internal::GetCapturedStdout();
            return Visto{captura.cajas, captura.titulos};
        };
        const auto imprime = [&](const Visto& c) {
            if (herramienta == ID_IMPRIMIR_TEXTO) {
                EXPECT_EQ(c.titulos, std::vector<wxString>{"Imprimir"});
            } else {
                EXPECT_TRUE(c.titulos.empty());
                EXPECT_EQ(escritorio.abiertos, std::vector<wxString>{Archivo("recibot.pdf")});
            }
        };
        // A lost connection shows as exactly one error box, which is also the only title seen, and
        // nothing reaches the desktop.
        const auto perdida = [&](const Visto& c) {
            ASSERT_EQ(c.cajas.size(), 1u);
            EXPECT_EQ(c.titulos.size(), 1u);
            EXPECT_EQ(c.cajas[0].titulo, "Error");
            EXPECT_TRUE(c.cajas[0].mensaje.StartsWith(wxString::FromUTF8("Se perdió la conexión con el servidor")))
                << c.cajas[0].mensaje;
            EXPECT_TRUE(escritorio.abiertos.empty());
        };

        // Ending the cashier's backend from the admin side: the next click must reconnect and
        // print.
        ASSERT_EQ(Admin("select pg_terminate_backend($1::integer)", {std::to_string(PQbackendPID(gConexion))}), "t");
        teclado::Espera(200);
        imprime(clic());

        // The first ftipodefolio request is dropped. The box must add the "de nuevo" hint, and the
        // click after it prints.
        red.Arma("ftipodefolio", 1, Intermediario::Modo::SoltarPeticion);
        const Visto cortada = clic();
        EXPECT_TRUE(red.Disparado());
        perdida(cortada);
        if (!cortada.cajas.empty()) {
            EXPECT_NE(cortada.cajas[0].mensaje.Find("de nuevo"), wxNOT_FOUND) << cortada.cajas[0].mensaje;
        }
        imprime(clic());

        // With the link shut off the click reports the loss; once the link is restored the next
        // click prints.
        red.Apaga();
        perdida(clic());
        red.Enciende();
        imprime(clic());
    }
    gSucursal.clear();
}

} // namespace
