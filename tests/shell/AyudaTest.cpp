#include "CapturaDialogos.h"
#include "LibroAyuda.h"
#include "shell/DialogoGuardar.h"
#include "shell/Kavro.h"
#include "shell/dlgCambioPassword.h"
#include "shell/dlgSincronizacion.h"

#include <gtest/gtest.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include <functional>
#include <memory>

namespace {

// F1 in the password change and in both synchronisation dialogs opens the
// general section of the help book, in the one shared help window.
TEST(AyudaGeneral, F1AbreLaSeccion41)
{
    LibroAyuda libro(KAVRO_AYUDA_ZIP);
    ASSERT_TRUE(libro.Cargado());
    const wxString pagina41 = libro.Pagina(41);
    ASSERT_FALSE(pagina41.empty());

    const std::vector<std::function<wxDialog*()>> dialogos = {
        [] { return new dlgCambioPassword(nullptr); },
        [] { return new dlgBajarCartera(nullptr); },
        [] { return new dlgSubirAbonos(nullptr); },
    };
    for (const auto& crea : dialogos) {
        std::unique_ptr<wxDialog> d(crea());
        SCOPED_TRACE(d->GetTitle().utf8_string());
        d->Show();
        wxCommandEvent f1(wxEVT_MENU, ID_AYUDA);
        d->ProcessWindowEvent(f1);
        wxHtmlHelpWindow* ventana = gAyuda->GetHelpWindow();
        ASSERT_NE(ventana, nullptr);
        EXPECT_TRUE(gAyuda->GetFrame() && gAyuda->GetFrame()->IsShown());
        EXPECT_TRUE(ventana->GetHtmlWindow()->GetOpenedPage().EndsWith(pagina41))
            << ventana->GetHtmlWindow()->GetOpenedPage().utf8_string();
        ventana->GetHtmlWindow()->SetPage("");   // so the next dialog must open it again
    }
}

} // namespace
