// The start-up after the login's OK: the program's own path (the login
// attempt, the main window built with its catalogues loaded, shown, up to
// the end of its first paint) beside the same work done the plain way (the
// same connection and statements as bare libpq calls, each answer checked,
// and a plain frame with the same bars and background, up to the end of its
// first paint). The splash screen and its fixed time are not part of
// either side. Reads the demo database from the KAVRO_DB_* settings
// (scripts/demo-db env) and needs a display.

#include "BancoBD.h"
#include "data/Conexion.h"
#include "resources/Imagenes.h"
#include "shell/MyLoginDialog.h"
#include "shell/TopFrame.h"
#include "shell/wxImagePanel.h"

#include "Comparacion.h"
#include "Estado.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/datetime.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kUsuario = Entorno("KAVRO_DB_USER1", "cajero1");
const std::string kPassword = Entorno("KAVRO_DB_PASSWORD1");

// What the cashier does at the login, done at once: the two fields filled
// and the OK tool pressed; the dialog itself is never shown, so no time is
// spent waiting for a window manager.
class LoginInmediato : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialogo) override
    {
        if (dynamic_cast<MyLoginDialog*>(dialogo) == nullptr)
            return wxID_NONE;
        wxDynamicCast(dialogo->FindWindow(10001), wxTextCtrl)->SetValue(kUsuario);
        wxDynamicCast(dialogo->FindWindow(10005), wxTextCtrl)->SetValue(kPassword);
        wxCommandEvent herramienta(wxEVT_TOOL, 10005);
        dialogo->GetEventHandler()->ProcessEvent(herramienta);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// The same work done the plain way: the same connection and statements as
// bare libpq calls, each answer checked and every value read, then a plain
// frame of the same size with a three-field status bar, a tool bar of the
// same six pictures and labels, and a panel that decodes the same
// background file and draws it scaled to its size, up to the end of its
// first paint. The connection and the frame are closed before the next
// start, untimed, as the program's are.
PGconn* gConexionBucle = nullptr;
wxFrame* gVentanaBucle = nullptr;

void CierraBucle()
{
    if (gVentanaBucle != nullptr) {
        gVentanaBucle->Destroy();
        gVentanaBucle = nullptr;
        wxTheApp->ProcessIdle();
    }
    if (gConexionBucle != nullptr) {
        PQfinish(gConexionBucle);
        gConexionBucle = nullptr;
    }
}

// Dispatches the toolkit's events until the flag is set (the main window's
// clock wakes the loop every second at the latest).
void EsperaPintura(const bool& pintada)
{
    wxEventLoop bucle;
    wxEventLoopActivator activo(&bucle);
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!pintada) {
        if (std::chrono::steady_clock::now() > limite) {
            std::fprintf(stderr, "the main window was never painted\n");
            std::exit(2);
        }
        bucle.Dispatch();
    }
}

struct Bucle
{
    std::string host, port, bd;
    // The tool pictures, decoded once per process as the program's are.
    std::vector<wxBitmap> herramientas;

    void operator()() const
    {
        const char* claves[] = {"host", "port", "dbname", "user", "password", "client_encoding", nullptr};
        const char* valores[] = {host.c_str(),     port.c_str(),      bd.c_str(), kUsuario.c_str(),
                                 kPassword.c_str(), "LATIN1", nullptr};
        PGconn* c = PQconnectdbParams(claves, valores, 0);
        gConexionBucle = c;
        if (PQstatus(c) != CONNECTION_OK) {
            std::fprintf(stderr, "cannot connect: %s", PQerrorMessage(c));
            std::exit(2);
        }
        // A NULL parameter is sent as one, as the catalogue readers send it.
        auto envia = [&](const char* sql, const char* parametro, int parametros = 1) {
            PGresult* r = PQexecParams(c, sql, parametros, nullptr, &parametro, nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
                std::fprintf(stderr, "%s: %s", sql, PQresultErrorMessage(r));
                std::exit(2);
            }
            volatile std::size_t bytes = 0;
            for (int f = 0; f < PQntuples(r); ++f)
                for (int k = 0; k < PQnfields(r); ++k)
                    bytes = bytes + std::string(PQgetvalue(r, f, k)).size();
            PQclear(r);
        };
        envia("BEGIN;", nullptr, 0);
        envia("select set_config('search_path'::varchar, $1::varchar, false)", "public, suc01");
        envia("COMMIT;", nullptr, 0);
        envia("select * from ssucursal($1::text)", "SUC01");
        envia("select * from fbuscaserie($1::text)", kUsuario.c_str());
        const char* catalogos[] = {"select * from scatalogo($1::text)",      "select * from ssucursal($1::integer)",
                                   "select * from susuario($1::text)",       "select * from sproductop($1::text)",
                                   "select * from sproductoa($1::text)",     "select * from sinstrumento($1::integer)",
                                   "select * from sevento($1::integer)"};
        for (const char* sql : catalogos)
            envia(sql, nullptr);

        auto* ventana = new wxFrame(nullptr, wxID_ANY, "KAVRO - ZUMEL", wxDefaultPosition, wxSize(800, 600));
        gVentanaBucle = ventana;
        ventana->CreateStatusBar(3);
        const int anchos[] = {-2, 500, 80};
        ventana->SetStatusWidths(3, anchos);
        ventana->SetStatusText(wxDateTime::Now().Format("%X"), 2);
        ventana->SetStatusText("Servidor: " + wxString(host) + "\\\\" + wxString(bd) + "  Usuario: " +
                                   wxString(kUsuario) + "  Sucursal: suc01",
                               1);
        wxToolBar* barra = ventana->CreateToolBar(wxTB_HORIZONTAL | wxTB_TEXT | wxNO_BORDER);
        const char* etiquetas[] = {" Descargar Cartera", " Registro de abonos", " Corte de caja",
                                   " Subir abonos",      " Gestion",            " Cambiar Password"};
        for (std::size_t i = 0; i < herramientas.size(); ++i) {
            barra->AddTool(static_cast<int>(i) + 1, etiquetas[i], herramientas[i], etiquetas[i]);
            barra->AddSeparator();
        }
        barra->Realize();

        auto* panel = new wxPanel(ventana);
        auto imagen = std::make_shared<wxImage>();
        imagen->LoadFile("fondo.png", wxBITMAP_TYPE_PNG);
        if (!imagen->IsOk()) {
            std::fprintf(stderr, "fondo.png could not be read\n");
            std::exit(2);
        }
        static bool pintada;
        pintada = false;
        panel->Bind(wxEVT_PAINT, [panel, imagen](wxPaintEvent&) {
            wxPaintDC dc(panel);
            const wxSize tam = dc.GetSize();
            dc.DrawBitmap(wxBitmap(imagen->Scale(tam.GetWidth(), tam.GetHeight())), 0, 0, false);
            pintada = true;
        });
        auto* caja = new wxBoxSizer(wxHORIZONTAL);
        caja->Add(panel, 1, wxEXPAND, 0);
        ventana->SetSizer(caja);
        ventana->Centre(wxBOTH);
        ventana->Show(true);
        EsperaPintura(pintada);
    }
};

// One start: the main window up, until its picture has been painted once;
// then it is closed with its connection (untimed, before the next start).
TopFrame* gVentana = nullptr;

void Cierra()
{
    if (gVentana == nullptr)
        return;
    gVentana->Destroy();
    gVentana = nullptr;
    wxTheApp->ProcessIdle();
    CierraConexion();
}

void ArrancaPrograma()
{
    gVentana = new TopFrame();
    wxWindow* fondo = nullptr;
    for (wxWindow* hijo : gVentana->GetChildren())
        if (dynamic_cast<wxImagePanel*>(hijo) != nullptr)
            fondo = hijo;
    if (fondo == nullptr) {
        std::fprintf(stderr, "the main window has no picture to paint\n");
        std::exit(2);
    }
    static bool pintada;
    pintada = false;
    fondo->Bind(wxEVT_PAINT, [](wxPaintEvent& evento) {
        pintada = true;
        evento.Skip();
    });
    gVentana->Show(true);
    EsperaPintura(pintada);
}

class Aplicacion : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new Aplicacion);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "the toolkit did not start (is DISPLAY set?)\n");
        return 2;
    }
    delete wxLog::SetActiveTarget(new wxLogStderr);

    // A working folder of its own, with the main window's picture, as the
    // program's own folder holds it (the login clears report files from it).
    // It goes with the settings' store at the end, also when a failure ends
    // the run early.
    if (!banco::EntraEnCarpetaDeTrabajo("kavro-bench-arranque", "fondo.png")) {
        std::fprintf(stderr, "the working folder could not be prepared\n");
        std::exit(2);
    }

    // The connection settings the login reads, in a store of the bench's own.
    const wxString store = wxFileName::CreateTempFileName("kavro-arranque");
    banco::AlTerminar([ruta = std::string(store.fn_str())] {
        std::error_code error;
        std::filesystem::remove(ruta, error);
    });
    auto* config = new wxFileConfig("kavro", "", store, "", wxCONFIG_USE_LOCAL_FILE);
    config->SetPath("/Login");
    config->Write("Usuario", wxString(kUsuario));
    config->Write("Sucursal", "suc01");
    config->Write("BD", wxString(Entorno("KAVRO_DB_NAME", "kavro")));
    config->Write("Servidor", wxString(Entorno("KAVRO_DB_HOST", "127.0.0.1")));
    config->Write("Puerto", wxString(Entorno("KAVRO_DB_PORT", "54329")));
    config->SetPath("/");
    delete wxConfigBase::Set(config);

    LoginInmediato login;
    login.Register();

    Bucle bucle{Entorno("KAVRO_DB_HOST", "127.0.0.1"), Entorno("KAVRO_DB_PORT", "54329"),
                Entorno("KAVRO_DB_NAME", "kavro"),
                {ImagenIncorporada(Imagen::DescargarCartera), ImagenIncorporada(Imagen::RegistroAbonos),
                 ImagenIncorporada(Imagen::CorteCaja), ImagenIncorporada(Imagen::SubirAbonos),
                 ImagenIncorporada(Imagen::Gestion), ImagenIncorporada(Imagen::CambiarPassword)}};

    // Every start-up logs its catalogue calls in the demo's call log; the log
    // goes back to its mark before each side, so no round meets a longer one.
    PGconn* admin = AdminDemo();
    banco::AlTerminar([admin] { PQfinish(admin); });
    banco::Estado estado(admin);
    estado.Registros();
    estado.Marca();
    banco::AlTerminar([&estado] { estado.Restaura(); });

    banco::Comparacion arranque;
    arranque.nombre = "Login_a_ventana_principal";
    arranque.restaura = [&estado] { estado.Restaura(); };
    arranque.unidad = "arranque";
    arranque.vueltas = 20;
    arranque.preparaProyecto = Cierra;
    arranque.proyecto = ArrancaPrograma;
    arranque.preparaBucle = CierraBucle;
    arranque.bucle = bucle;
    banco::Registra(arranque);

    // The statement trace is part of the measured path; it goes to nowhere,
    // and the report to the terminal's standard error.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::exit(2);
    const int resultado = banco::Ejecuta(argc, argv);
    Cierra();
    CierraBucle();

    login.Unregister();
    // The settings are written out before their store goes.
    delete wxConfigBase::Set(nullptr);
    banco::Termina();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return resultado;
}
