#include "shell/Kavro.h"

#include "data/Conexion.h"
#include "data/Traza.h"
#include "platform/Idioma.h"
#include "resources/Imagenes.h"
#include "shell/TopFrame.h"
#include "ui/Ayuda.h"
#include "ui/Dialogos.h"

#include <wx/config.h>
#include <wx/html/helpctrl.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/splash.h>

Kavro::~Kavro() = default;

bool Kavro::OnInit()
{
    // The trace, written in blocks to a file or a pipe, is all out whenever
    // the program waits for the cashier: a reader following it sees each
    // step as it ends, and a long step costs no write per statement.
    Bind(wxEVT_IDLE, [](wxIdleEvent& evento) {
        VuelcaTraza();
        evento.Skip();
    });
    m_idioma = IniciaIdioma();
    wxInitAllImageHandlers();
    SetVendorName("Kavro Software S.A. de C.V.");
    SetAppName("kavro");
    wxConfigBase::Get()->SetRecordDefaults(true);
    gConectado = false;

    wxBitmap splash = ImagenIncorporada(Imagen::Splash);

    // Runs the login; without a connection the process ends in here.
    TopFrame* ventana = new TopFrame();
    SetTopWindow(ventana);

    IniciaAyuda();

    if (wxFileExists("splash.png")) {
        wxLogNull sinAvisos;
        wxBitmap propio;
        if (propio.LoadFile("splash.png", wxBITMAP_TYPE_PNG) && propio.IsOk())
            splash = propio;
    }
    wxSplashScreen* pantalla = new wxSplashScreen(splash, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 3000,
                                                  ventana, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                  wxSIMPLE_BORDER | wxSTAY_ON_TOP);
    ventana->Show(true);
    CentraEnPantalla(ventana);
    // On a desktop without a window manager "on top" means nothing: the
    // splash is raised over the main window that came up with it.
    pantalla->Raise();
    return true;
}

int Kavro::OnExit()
{
    TerminaAyuda();
    return wxApp::OnExit();
}
