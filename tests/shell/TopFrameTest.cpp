// The main window built in the test process: the start-up reads of the
// configuration store, the login it runs, the catalogues, the tool bar, the
// status bar and the exit command.

#include "BaseDemo.h"
#include "CapturaDialogos.h"
#include "EntornoShell.h"
#include "Raton.h"
#include "Teclado.h"
#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/Sesion.h"
#include "shell/MyLoginDialog.h"
#include "shell/TopFrame.h"
#include "shell/wxImagePanel.h"
#include "ui/Dialogos.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/dcclient.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <memory>

namespace {

class PruebaVentana : public testing::Test
{
protected:
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so tests that never built a window are covered;
        // the exit test takes the window off the toolkit's pending-delete list first, so this is
        // its only deletion.
        delete ventana;
        CierraConexion();
    }

    // Builds the main window; the login types the demo cashier 2 with the
    // demo settings. antes runs in the login, before the attempt.
    void Construye(std::function<void(wxDialog*)> antes = nullptr)
    {
        // The callback fills in only the login dialog. Any other dialog gets wxID_NONE from the
        // callback and is left to the capture as it stands.
        CapturaDialogos dialogos(wxID_OK, [&](wxDialog* d) {
            if (dynamic_cast<MyLoginDialog*>(d) == nullptr)
                return wxID_NONE;
            // Runs before the fields are filled, so a test can read what the login showed or load
            // the settings (AjustesDemo) the attempt will use.
            if (antes)
                antes(d);
            const auto campos = CamposDe(d);
            campos[0]->SetValue(demo::Usuario(2));
            campos[1]->SetValue(demo::Password(2));
            // Tool 10005 submits the login, the same command the whole-program driver posts.
            Herramienta(d, 10005);
            return wxID_OK;
        });
        // The constructor runs the login modally, so the capture must still be alive here. Its
        // boxes and titles are copied out before it goes out of scope at the end of Construye.
        ventana = new TopFrame();
        cajas = dialogos.cajas;
        titulos = dialogos.titulos;
    }

    ConfiguracionTemporal config;
    CarpetaTemporal carpeta;
    TopFrame* ventana = nullptr;
    // Only what appeared while the window was built. Tests that press tools afterwards read a
    // fresh CapturaDialogos instead.
    std::vector<CajaVista> cajas;
    std::vector<wxString> titulos;
};

// With an empty store, the window writes the [Login] group with all eight keys empty before the
// login opens, and the user field starts blank. AjustesDemo inside the hook still lets the attempt
// succeed.
TEST_F(PruebaVentana, FirstRunCreatesTheEightKeysEmptyOnDiskBeforeTheLogin)
{
    std::vector<std::string> enLogin;
    wxString usuarioMostrado = "?";
    Construye([&](wxDialog* login) {
        // Read inside the hook, so these are the lines as they stand while the login is open.
        enLogin = config.Lineas();
        usuarioMostrado = CamposDe(login)[0]->GetValue();
        AjustesDemo();
    });
    const std::vector<std::string> vacias = {"[Login]", "Usuario=", "Sucursal=", "BD=", "Servidor=",
                                             "Puerto=", "BDRemoto=", "ServidorRemoto=", "PuertoRemoto="};
    EXPECT_EQ(enLogin, vacias);
    EXPECT_EQ(usuarioMostrado, "");
    // The store is left set to the /Login group.
    EXPECT_EQ(config.Store()->GetPath(), "/Login");
    // The login, titled KAVRO, was the only dialog.
    EXPECT_EQ(titulos, std::vector<wxString>{"KAVRO"});
}

TEST_F(PruebaVentana, ReadsTheSettingsLogsInAndLoadsTheCatalogues)
{
    AjustesDemo();
    const wxString ajustes[] = {"cajero2", gSucursal, gBD, gServidor, gPuerto, gBDRemoto, gServidorRemoto, gPuertoRemoto};
    const char* claves[] = {"Usuario", "Sucursal", "BD", "Servidor", "Puerto", "BDRemoto", "ServidorRemoto", "PuertoRemoto"};
    for (int i = 0; i < 8; ++i)
        config.Store()->Write(wxString("/Login/") + claves[i], ajustes[i]);
    // Cleared so that every value checked afterwards can only have come from the store.
    gServidor = gBD = gPuerto = gSucursal = gUsuario = "";
    gSucursales.clear();
    gInstrumentos.clear();

    wxString usuarioMostrado;
    Construye([&](wxDialog* login) { usuarioMostrado = CamposDe(login)[0]->GetValue(); });

    // No message box means the first attempt logged in.
    EXPECT_TRUE(cajas.empty());
    EXPECT_EQ(usuarioMostrado, "cajero2");
    EXPECT_TRUE(gConectado);
    EXPECT_EQ(gServidor, ajustes[3]);
    EXPECT_EQ(gPuertoRemoto, ajustes[7]);
    EXPECT_EQ(gSucursales.size(), 3u);
    EXPECT_FALSE(gInstrumentos.empty());
    // Building the window does not show it.
    EXPECT_FALSE(ventana->IsShown());
}

TEST_F(PruebaVentana, WindowToolsAndStatusBar)
{
    Construye([](wxDialog*) { AjustesDemo(); });

    EXPECT_EQ(ventana->GetTitle(), "KAVRO - ZUMEL");
    EXPECT_EQ(ventana->GetName(), "frame");
    EXPECT_GE(ventana->GetSize().GetWidth(), 800);
    EXPECT_EQ(ventana->GetSize().GetHeight(), 600);

    {
        wxClientDC dc(ventana);
        dc.SetFont(*wxSWISS_FONT);
        // gAnchoCaracter is the width of "0" in the Swiss font on the window's DC. Fields
        // elsewhere size from it; the preferences test fixes it to 8.
        EXPECT_EQ(gAnchoCaracter, dc.GetTextExtent("0").GetWidth());
        EXPECT_GT(gAnchoCaracter, 0);
    }

    wxStatusBar* estado = ventana->GetStatusBar();
    ASSERT_NE(estado, nullptr);
    EXPECT_EQ(estado->GetName(), "status_line");
    ASSERT_EQ(estado->GetFieldsCount(), 3);
    // A negative width makes field 0 variable: it takes whatever remains after field 1's 500
    // pixels and field 2's width.
    EXPECT_EQ(estado->GetStatusWidth(0), -2);
    EXPECT_EQ(estado->GetStatusWidth(1), 500);
    EXPECT_GE(estado->GetStatusWidth(2), 80);
    EXPECT_EQ(estado->GetStatusText(0), "");
    EXPECT_FALSE(estado->GetStatusText(2).empty());

    struct Herramienta
    {
        int id;
        const char* etiqueta;
        const char* ayuda;
    };
    const Herramienta esperadas[] = {
        {1, " Descargar Cartera", " Descargar Cartera"}, {2, " Registro de abonos", " Registro de abonos"},
        {3, " Corte de caja", " Corte de caja "},        {4, " Subir abonos", " Subir abonos"},
        {5, " Gestion", " Gestion de cobranza"},         {6, " Cambiar Password", " Cambiar Password"},
    };
    wxToolBar* barra = ventana->GetToolBar();
    ASSERT_NE(barra, nullptr);
    EXPECT_EQ(barra->GetName(), "toolbar");
    // Twelve positions: each of the six tools is followed by a separator, so tools sit at 2i and
    // separators at 2i+1.
    ASSERT_EQ(barra->GetToolsCount(), 12u);
    for (size_t i = 0; i < 6; ++i) {
        const wxToolBarToolBase* tool = barra->GetToolByPos(static_cast<int>(2 * i));
        EXPECT_EQ(tool->GetId(), esperadas[i].id);
        EXPECT_EQ(tool->GetLabel(), esperadas[i].etiqueta);
        EXPECT_EQ(tool->GetShortHelp(), esperadas[i].ayuda);
        EXPECT_EQ(tool->GetNormalBitmap().GetSize(), wxSize(27, 27));
        EXPECT_TRUE(barra->GetToolByPos(static_cast<int>(2 * i + 1))->IsSeparator());
    }

    wxWindow* panel = ventana->FindWindow("panel");
    EXPECT_NE(dynamic_cast<wxImagePanel*>(panel), nullptr);
}

TEST_F(PruebaVentana, ToolThreeOpensTheCashCut)
{
    Construye([](wxDialog*) { AjustesDemo(); });
    CapturaDialogos dialogos(wxID_CANCEL);
    Herramienta(ventana, 3);
    EXPECT_EQ(dialogos.titulos, std::vector<wxString>{"Corte de caja"});
    EXPECT_TRUE(dialogos.cajas.empty());
}

// A connection lost while the main window waited is opened again when a
// screen opens, so the cashier goes on without restarting the program.
TEST_F(PruebaVentana, AToolOpensTheConnectionAgainWhenTheServerDroppedIt)
{
    Construye([](wxDialog*) { AjustesDemo(); });
    ASSERT_TRUE(gConectado);
    // The server process id is recorded, then that backend is killed from a separate admin
    // connection. The client only notices when it next uses gConexion.
    const int antes = PQbackendPID(gConexion);
    PGconn* admin = demo::ConectaAdmin();
    ASSERT_NE(admin, nullptr);
    const std::string pid = std::to_string(antes);
    const char* v[] = {pid.c_str()};
    PQclear(PQexecParams(admin, "select pg_terminate_backend($1::integer)", 1, nullptr, v, nullptr, nullptr, 0));
    PQfinish(admin);

    // Standard output is captured and thrown away, so whatever the tool prints stays out of the
    // test output.
    testing::internal::CaptureStdout();
    CapturaDialogos dialogos(wxID_CANCEL);
    Herramienta(ventana, 3);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(dialogos.titulos, std::vector<wxString>{"Corte de caja"});
    // A different process id proves a new server session, not the old one recovered.
    EXPECT_NE(PQbackendPID(gConexion), antes);
    EXPECT_EQ(PQstatus(gConexion), CONNECTION_OK);
}

// With the server out of reach the screen does not open on a dead
// connection: the cashier reads that the connection was lost.
TEST_F(PruebaVentana, AToolSaysTheConnectionIsLostWhenItCannotReconnect)
{
    Construye([](wxDialog*) { AjustesDemo(); });
    ASSERT_TRUE(gConectado);
    // The connection's own settings now lead nowhere: a closed port.
    PQfinish(gConexion);
    gConexion = PQconnectdb("host=127.0.0.1 port=1 connect_timeout=2");
    // connect_timeout=2 bounds the wait, and any reconnection built from this connection's
    // settings fails the same way.
    ASSERT_EQ(PQstatus(gConexion), CONNECTION_BAD);

    testing::internal::CaptureStdout();
    // wxID_OK answers the error box.
    CapturaDialogos dialogos(wxID_OK);
    Herramienta(ventana, 3);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(dialogos.cajas.size(), 1u);
    EXPECT_EQ(dialogos.cajas[0].titulo, "Error");
    EXPECT_TRUE(dialogos.cajas[0].mensaje.StartsWith(wxString::FromUTF8("Se perdió la conexión con el servidor.")))
        << dialogos.cajas[0].mensaje;
    // The cash cut dialog never opened on the dead connection.
    EXPECT_EQ(std::count(dialogos.titulos.begin(), dialogos.titulos.end(), wxString("Corte de caja")), 0);
}

TEST_F(PruebaVentana, ExitCommandWritesTheEightKeysAndCloses)
{
    Construye([](wxDialog*) { AjustesDemo(); });
    gServidor = "otro.servidor";
    gPuertoRemoto = "7000";

    // The wxID_EXIT command is sent straight to the frame's handler, with no menu needed.
    wxCommandEvent salir(wxEVT_MENU, wxID_EXIT);
    ventana->GetEventHandler()->ProcessEvent(salir);

    const auto lineas = config.Lineas();
    // Nine lines: the group header plus the eight keys, now holding the values changed above.
    EXPECT_EQ(lineas.size(), 9u);
    EXPECT_NE(std::find(lineas.begin(), lineas.end(), "Servidor=otro.servidor"), lineas.end());
    EXPECT_NE(std::find(lineas.begin(), lineas.end(), "PuertoRemoto=7000"), lineas.end());
    EXPECT_NE(std::find(lineas.begin(), lineas.end(), "Usuario=" + demo::Usuario(2)), lineas.end());
    // The forced close hands the window to the toolkit for deletion.
    EXPECT_TRUE(wxPendingDelete.Member(ventana));
    // Takes the window off the list without deleting it, leaving the deletion to TearDown.
    wxPendingDelete.DeleteObject(ventana);
}

TEST_F(PruebaVentana, ToolFiveOpensTheCollectionNotes)
{
    Construye([](wxDialog*) { AjustesDemo(); });
    // The window must be active for the simulated click to reach the tool bar. The ASSERT stops
    // the test if the click could not be made.
    ASSERT_TRUE(teclado::Activa(*ventana));
    CapturaDialogos dialogos(wxID_CANCEL);
    ASSERT_TRUE(ClicHerramienta(*ventana->GetToolBar(), 5));
    EXPECT_EQ(dialogos.titulos, std::vector<wxString>{"Gestion de cobranza"});
    EXPECT_TRUE(dialogos.cajas.empty());
}

} // namespace
