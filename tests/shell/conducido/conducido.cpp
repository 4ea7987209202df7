// The program driven from inside, for the whole-program tests and the
// screenshots: the real application class, with a modal-dialog hook that
// types the login once the dialog is on the screen.
//
//   kavro_conducido entra            logs in with KAVRO_PRUEBA_USUARIO and
//                                    KAVRO_PRUEBA_PASSWORD, reports the status
//                                    bar twice, 1.5 seconds apart, where the
//                                    main window and the help window are on
//                                    the screen, and closes
//   kavro_conducido muestra <folder> also takes screenshots of the login, the
//                                    preferences and the main window into the
//                                    folder (ImageMagick's import)
//
// Reports go to standard output as lines "NAME=value", beside the trace.

#include "shell/Kavro.h"
#include "shell/MyLoginDialog.h"
#include "shell/TopFrame.h"
#include "shell/dlgPreferencias.h"
#include "ui/Ayuda.h"

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

wxString gModo;
wxString gCarpeta;

void Informa(const wxString& nombre, const wxString& valor)
{
    std::printf("%s=%s\n", nombre.utf8_string().c_str(), valor.utf8_string().c_str());
    std::fflush(stdout);
}

// Runs a function once, some milliseconds from now, on the GUI thread.
class Retardo : public wxTimer
{
public:
    Retardo(int ms, std::function<void()> accion) : m_accion(std::move(accion)) { StartOnce(ms); }

    void Notify() override
    {
        // The action may run a modal loop of its own, in which the timer goes.
        std::function<void()> accion = std::move(m_accion);
        accion();
    }

private:
    std::function<void()> m_accion;
};

// Every timer lives until the program ends: the last one ends the main loop,
// so none can delete itself after its action.
std::vector<std::unique_ptr<Retardo>> gRetardos;

void Despues(int ms, std::function<void()> accion)
{
    gRetardos.push_back(std::make_unique<Retardo>(ms, std::move(accion)));
}

wxString Rectangulo(const wxRect& r)
{
    return wxString::Format("%d,%d,%d,%d", r.x, r.y, r.width, r.height);
}

void Captura(const char* nombre)
{
    if (gModo != "muestra")
        return;
    wxString orden = "import -window root " + gCarpeta + "/" + nombre;
    wxExecute(orden, wxEXEC_SYNC);
}

wxString Entorno(const char* nombre)
{
    wxString valor;
    wxGetEnv(nombre, &valor);
    return valor;
}

void Entra(wxDialog* login)
{
    auto* usuario = wxDynamicCast(login->FindWindow(10001), wxTextCtrl);
    auto* password = wxDynamicCast(login->FindWindow(10005), wxTextCtrl);
    if (usuario == nullptr || password == nullptr) {
        Informa("ERROR", "login fields not found");
        std::exit(3);
    }
    usuario->SetValue(Entorno("KAVRO_PRUEBA_USUARIO"));
    password->SetValue(Entorno("KAVRO_PRUEBA_PASSWORD"));
    wxCommandEvent herramienta(wxEVT_TOOL, 10005);
    login->GetEventHandler()->ProcessEvent(herramienta);
}

class Conductor : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialogo) override
    {
        // A message box is answered unseen; at the login it means the
        // attempt failed, and the run ends there.
        if (auto* caja = dynamic_cast<wxMessageDialogBase*>(dialogo)) {
            Informa("CAJA", caja->GetTitle() + ": " + caja->GetMessage());
            std::exit(4);
        }
        if (dynamic_cast<MyLoginDialog*>(dialogo) != nullptr) {
            if (gModo == "muestra") {
                Despues(1200, [dialogo] {
                    Captura("login.png");
                    wxCommandEvent preferencias(wxEVT_TOOL, 10006);
                    dialogo->GetEventHandler()->ProcessEvent(preferencias);
                    Entra(dialogo);
                });
            } else {
                Despues(300, [dialogo] { Entra(dialogo); });
            }
        } else if (dynamic_cast<dlgPreferencias*>(dialogo) != nullptr) {
            Despues(1200, [dialogo] {
                Captura("preferencias.png");
                dialogo->Close(true);
            });
        } else {
            Informa("DIALOGO", dialogo->GetTitle());
            Despues(300, [dialogo] { dialogo->Close(true); });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

class KavroConducido : public Kavro
{
public:
    bool OnInit() override
    {
        if (argc < 2) {
            std::fprintf(stderr, "usage: kavro_conducido entra | muestra <folder>\n");
            return false;
        }
        gModo = argv[1];
        if (gModo == "muestra")
            gCarpeta = argc > 2 ? argv[2] : wxString(".");
        m_conductor.Register();
        if (!Kavro::OnInit())
            return false;

        auto* ventana = dynamic_cast<TopFrame*>(GetTopWindow());
        const int espera = gModo == "muestra" ? 3600 : 2500;
        Despues(800, [] { Captura("splash.png"); });
        Despues(espera, [ventana] {
            Informa("VISIBLE", ventana->IsShown() ? "1" : "0");
            Informa("CAMPO1", ventana->GetStatusBar()->GetStatusText(1));
            Informa("RELOJ", ventana->GetStatusBar()->GetStatusText(2));
            Informa("PANTALLA", Rectangulo(wxDisplay(ventana).GetClientArea()));
            Informa("VENTANA", Rectangulo(ventana->GetScreenRect()));
            Captura("principal.png");
            MuestraSeccionAyuda(41);
            Despues(1000, [] {
                if (gAyuda != nullptr && gAyuda->GetFrame() != nullptr)
                    Informa("AYUDA", Rectangulo(gAyuda->GetFrame()->GetScreenRect()));
                Captura("ayuda.png");
            });
        });
        Despues(espera + 1500, [ventana] {
            Informa("CAMPO1", ventana->GetStatusBar()->GetStatusText(1));
            Informa("RELOJ", ventana->GetStatusBar()->GetStatusText(2));
            ventana->Close(true);
            // The help window, when shown, would keep the program running.
            wxTheApp->ExitMainLoop();
        });
        return true;
    }

    int OnExit() override
    {
        m_conductor.Unregister();
        gRetardos.clear();
        return Kavro::OnExit();
    }

private:
    Conductor m_conductor;
};

} // namespace

wxIMPLEMENT_APP(KavroConducido);
