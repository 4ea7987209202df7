/*
 * Tests the folio print dialog that opens after a registration. Its folio, series and date fields
 * are read-only, with fixed colours and widths, and its toolbar has two print tools. Each test
 * builds the dialog from a folio and a date, activates it so simulated keys and clicks reach it,
 * and clicks a tool. It then checks three things: the dialogs that popped up (recorded by
 * CapturaDialogos), the file handed to the desktop or the bytes a test print queue received, and
 * the server calls logged since the test began. Trace output printed during a click is captured
 * and dropped.
 */
#include "CapturaDialogos.h"
#include "ColaDePrueba.h"
#include "PruebaRecibos.h"
#include "Raton.h"
#include "Teclado.h"
#include "cashier/dlgImprimirF.h"
#include "ui/Dialogos.h"

#include <gtest/gtest.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

namespace {

class ImprimirF : public PruebaRecibos
{
};

TEST_F(ImprimirF, MuestraElFolioRegistradoSinDejarCambiarlo)
{
    // The series "A01" is not a constructor argument, so the dialog fills it in itself; the folio
    // and date come straight from the arguments.
    dlgImprimirF d(nullptr, 1234, cFecha(2026, 3, 9));
    EXPECT_EQ(d.GetTitle(), "Impresion de folio");
    EXPECT_EQ(d.Folio()->GetValue(), "1234");
    EXPECT_EQ(d.Serie()->GetValue(), "A01");
    EXPECT_EQ(d.Fecha()->GetValue().Format("%Y-%m-%d"), "2026-03-09");
    EXPECT_FALSE(d.Fecha()->IsEnabled());
    EXPECT_FALSE(d.Folio()->IsEditable());
    EXPECT_FALSE(d.Serie()->IsEditable());
    EXPECT_EQ(d.Folio()->GetForegroundColour(), wxColour(0, 0, 255));
    EXPECT_EQ(d.Serie()->GetBackgroundColour(), wxColour(237, 236, 235));
    // Widths are counted in characters of gAnchoCaracter: the folio is at least 11 wide and the
    // series at most 6.
    EXPECT_EQ(d.Folio()->GetMinSize().x, 11 * gAnchoCaracter);
    EXPECT_EQ(d.Serie()->GetMaxSize().x, 6 * gAnchoCaracter);
    // The assertion stops the test before any tool lookup on a null toolbar.
    wxToolBar* barra = BarraDe(&d);
    ASSERT_NE(barra, nullptr);
    // The help texts and the tool label begin with a blank, and they are compared exactly.
    EXPECT_EQ(barra->GetToolShortHelp(ID_IMPRIMIR_TEXTO), " Imprimir en texto");
    EXPECT_EQ(barra->GetToolShortHelp(ID_IMPRIMIR_PDF), " Imprimir en pdf");
    EXPECT_EQ(barra->FindById(ID_IMPRIMIR_PDF)->GetLabel(), " PDF");

    // Typing into the folio does nothing.
    ASSERT_TRUE(teclado::Activa(d));
    // The folio is clicked first so the typed "99" goes to it; the value stays "1234" because the
    // field is not editable.
    Clic(*d.Folio());
    teclado::Escribe("99");
    EXPECT_EQ(d.Folio()->GetValue(), "1234");
}

// The cashier screen's road after a registration: the dialog opens with the
// transaction's first folio and date, and " PDF" gives that registration's
// receipt.
TEST_F(ImprimirF, ElClicEnPdfDaElReciboDeLaRegistracion)
{
    const cFecha fecha = cFecha::Hoy();
    // The two deposits, 1500 and 75.25, add up to the 1,575.25 total checked on the receipt. The
    // returned folio must be positive before the dialog is built from it.
    const int folio = RegistraDepositos({{2, 0, 5, 1500}, {2, 0, 6, 75.25}}, fecha);
    ASSERT_GT(folio, 0);
    // The registration's own date is used, because the folio is looked up by that date.
    dlgImprimirF d(nullptr, folio, fecha);
    ASSERT_TRUE(teclado::Activa(d));
    // No key does anything in this dialog.
    for (int tecla : {WXK_F10, WXK_F5, WXK_F1, WXK_RETURN})
        teclado::Pulsa(d, tecla);
    EXPECT_TRUE(Llamadas().empty());

    // Built without a result, the capture only records what is shown; an empty title list means no
    // message box or chooser appeared.
    CapturaDialogos captura;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ClicHerramienta(*BarraDe(&d), ID_IMPRIMIR_PDF));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(captura.titulos.empty());
    // Exactly one file reaches the desktop, and it is the joined receipt.
    ASSERT_EQ(escritorio.abiertos, std::vector<wxString>{Archivo("recibot.pdf")});
    // The reader is asked for one page; at() fails the test if a field name is absent.
    const auto campos = CamposPorPagina(Archivo("recibot.pdf"), 1);
    EXPECT_EQ(campos[0].at("folio"), NumeroFolio(folio));
    EXPECT_EQ(campos[0].at("titulo"), "RECIBO DE CAJA");
    EXPECT_EQ(campos[0].at("contrato1"), "Ahorro a la vista 000041");
    EXPECT_EQ(campos[0].at("contrato2"), "Ahorro infantil 000042");
    EXPECT_EQ(campos[0].at("total"), "1,575.25");
    // The amount in words repeats the total: 1,575 in words, then 25/100 for the cents.
    EXPECT_EQ(campos[0].at("letra"), "(MIL QUINIENTOS SETENTA Y CINCO PESOS 25/100 M.N.)");
    EXPECT_TRUE(d.IsShown()) << "the dialog stays open after printing";
}

TEST_F(ImprimirF, ElClicEnTextoPideLaImpresoraEImprimeElRecibo)
{
    const int folio = RegistraDepositos({{1, 0, 1, 640}});
    // The test queue must be ready before the chooser lists printers, or its row could not be
    // selected.
    cColaDePrueba cola;
    ASSERT_TRUE(cola.Lista());
    dlgImprimirF d(nullptr, folio, cFecha::Hoy());
    ASSERT_TRUE(teclado::Activa(d));

    wxWindow* padre = nullptr;
    // The callback runs on the printer chooser: it records the chooser's parent and selects the
    // test queue's row in each list view among the chooser's children.
    CapturaDialogos captura(wxID_OK, [&](wxDialog* chooser) {
        padre = chooser->GetParent();
        for (wxWindow* hijo : chooser->GetChildren())
            if (auto* lista = dynamic_cast<wxListView*>(hijo))
                for (long i = 0; i < lista->GetItemCount(); ++i)
                    if (lista->GetItemText(i) == wxString(cola.Nombre()))
                        lista->Select(i);
        return wxID_NONE;
    });
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ClicHerramienta(*BarraDe(&d), ID_IMPRIMIR_TEXTO));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(captura.titulos, std::vector<wxString>{"Imprimir"});
    // The chooser must be parented to this dialog.
    EXPECT_EQ(padre, &d);
    const auto recibido = cola.Recibido(0);
    ASSERT_TRUE(recibido.has_value());
    // The job is the server's text for this folio followed by exactly one NUL byte.
    EXPECT_EQ(*recibido, TextoDelServidor("rfoliot", folio, 1) + std::string(1, '\0'));
    // The name is matched byte for byte, with each accented letter written as a single-byte
    // escape.
    EXPECT_NE(recibido->find("Mar\xED" "a Guadalupe Hern\xE1ndez L\xF3pez"), std::string::npos);
}

} // namespace
