#include "CapturaDialogos.h"
#include "EntornoShell.h"
#include "LeePdf.h"
#include "LibroAyuda.h"
#include "Teclado.h"
#include "shell/dlgCambioPassword.h"
#include "shell/dlgSincronizacion.h"
#include "ui/Ayuda.h"
#include "ui/DialogoGuardar.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

#include <fstream>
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
        ASSERT_TRUE(teclado::Activa(*d));
        teclado::Pulsa(*d, WXK_F1);
        wxHtmlHelpWindow* ventana = gAyuda->GetHelpWindow();
        ASSERT_NE(ventana, nullptr);
        ASSERT_TRUE(gAyuda->GetFrame() && gAyuda->GetFrame()->IsShown());
        // The whole help window is on the screen.
        teclado::Espera(200);
        const wxRect pantalla = wxDisplay(gAyuda->GetFrame()).GetClientArea();
        EXPECT_TRUE(pantalla.Contains(gAyuda->GetFrame()->GetScreenRect()))
            << gAyuda->GetFrame()->GetScreenRect().x << "," << gAyuda->GetFrame()->GetScreenRect().y << " "
            << gAyuda->GetFrame()->GetScreenRect().width << "x" << gAyuda->GetFrame()->GetScreenRect().height;
        EXPECT_TRUE(ventana->GetHtmlWindow()->GetOpenedPage().EndsWith(pagina41))
            << ventana->GetHtmlWindow()->GetOpenedPage().utf8_string();
        ventana->GetHtmlWindow()->SetPage("");   // so the next dialog must open it again
    }
}

// A help book that is missing or cannot be read opens no empty help window:
// F1 says what is wrong, once.
TEST(AyudaGeneral, SinLibroOConLibroDanadoF1LoDiceEnVezDeAbrirUnaVentanaVacia)
{
    lectura::CarpetaTemporal carpeta;
    std::ofstream(carpeta.Archivo("danado.zip"), std::ios::binary) << "PK\x03\x04 esto no es un zip";
    for (const std::string& zip : {carpeta.Archivo("ayuda.zip"), carpeta.Archivo("danado.zip")}) {
        SCOPED_TRACE(zip);
        LibroAyuda libro(zip);
        ASSERT_FALSE(libro.Cargado());
        dlgCambioPassword d(nullptr);
        ASSERT_TRUE(teclado::Activa(d));
        CapturaDialogos captura(wxID_OK);
        teclado::Pulsa(d, WXK_F1);
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_EQ(captura.cajas[0].mensaje,
                  wxString::FromUTF8("No se puede mostrar la ayuda: el archivo ayuda.zip falta en la carpeta del "
                                     "programa o está dañado"));
        EXPECT_EQ(gAyuda->GetFrame(), nullptr) << "an empty help window was opened";
    }
}

// A book that was whole at the start and removed or damaged since still
// lists its sections: F1 checks the book when it opens the help and says
// what is wrong in the program's box, never the toolkit's box over an empty
// help window.
TEST(AyudaGeneral, UnLibroQuitadoODanadoDespuesDelArranqueSeDiceAlAbrirLaAyuda)
{
    for (const bool danado : {false, true}) {
        SCOPED_TRACE(danado ? "damaged" : "removed");
        lectura::CarpetaTemporal carpeta;
        const std::string zip = carpeta.Archivo("ayuda.zip");
        ASSERT_TRUE(wxCopyFile(KAVRO_AYUDA_ZIP, zip));
        LibroAyuda libro(zip);
        ASSERT_TRUE(libro.Cargado());
        ASSERT_TRUE(wxRemoveFile(zip));
        if (danado)
            std::ofstream(zip, std::ios::binary) << "PK\x03\x04 esto ya no es un zip";
        dlgCambioPassword d(nullptr);
        ASSERT_TRUE(teclado::Activa(d));
        CapturaDialogos captura(wxID_OK);
        teclado::Pulsa(d, WXK_F1);
        ASSERT_EQ(captura.cajas.size(), 1u) << "titles: " << captura.titulos.size();
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_EQ(captura.cajas[0].mensaje,
                  wxString::FromUTF8("No se puede mostrar la ayuda: el archivo ayuda.zip falta en la carpeta del "
                                     "programa o está dañado"));
        EXPECT_EQ(captura.titulos.size(), 1u) << "another window opened";
        EXPECT_EQ(gAyuda->GetFrame(), nullptr) << "an empty help window was opened";
    }
}

// The help window's size and fonts stay out of the configuration store: only
// the preferences and the exit command write there.
TEST(AyudaGeneral, LaVentanaDeAyudaNoEscribeEnElAlmacen)
{
    ConfiguracionTemporal config;
    CarpetaTemporal carpeta;
    ASSERT_TRUE(wxCopyFile(KAVRO_AYUDA_ZIP, carpeta.Archivo("ayuda.zip")));
    wxHtmlHelpController* anterior = gAyuda;
    IniciaAyuda();
    MuestraSeccionAyuda(kSeccionAyudaGeneral);
    ASSERT_TRUE(gAyuda->GetFrame() && gAyuda->GetFrame()->IsShown());
    teclado::Espera(200);
    gAyuda->GetFrame()->Close(true);
    teclado::Espera(100);
    TerminaAyuda();
    gAyuda = anterior;
    config.Store()->Flush();
    EXPECT_EQ(config.Lineas(), std::vector<std::string>{});
}

} // namespace
