#include "Kavro.h"

#include "Dialogos.h"
#include "Idioma.h"
#include "TopFrame.h"
#include "data/Conexion.h"
#include "resources/Imagenes.h"

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpctrl.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/memconf.h>
#include <wx/splash.h>

wxHtmlHelpController* gAyuda = nullptr;

namespace {

wxConfigBase* gAjustesAyuda = nullptr;

} // namespace

void IniciaAyuda()
{
    static bool conArchivos = false;
    if (!conArchivos) {
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        conArchivos = true;
    }
    gAyuda = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, nullptr);
    // The help window keeps its size and fonts in a store of its own that
    // lives in memory only: the user's configuration store holds the login
    // settings and nothing else.
    if (gAjustesAyuda == nullptr)
        gAjustesAyuda = new wxMemoryConfig;
    gAyuda->UseConfig(gAjustesAyuda);
    // Without the book the help simply has nothing to show.
    wxLogNull sinAvisos;
    if (wxFileExists("ayuda.zip"))
        gAyuda->AddBook(wxFileName("ayuda.zip"), false);
}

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

void TerminaAyuda()
{
    // The controller writes its window settings into its store as it goes.
    delete gAyuda;
    gAyuda = nullptr;
    delete gAjustesAyuda;
    gAjustesAyuda = nullptr;
}

int Kavro::OnExit()
{
    TerminaAyuda();
    return wxApp::OnExit();
}
