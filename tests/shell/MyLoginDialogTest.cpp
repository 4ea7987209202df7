// The login against the demo database: the attempt, its failures, the
// connection it leaves open and the globals it fills.

#include "BaseDemo.h"
#include "CapturaDialogos.h"
#include "EntornoShell.h"
#include "Teclado.h"
#include "data/Conexion.h"
#include "data/Sesion.h"
#include "shell/MyLoginDialog.h"
#include "ui/TextoDeCaja.h"

#include <gtest/gtest.h>

#include <map>
#include <wx/textctrl.h>
#include <wx/arrstr.h>
#include <wx/utils.h>

#include <chrono>
#include <thread>

namespace {

class PruebaLogin : public demo::PruebaBD
{
protected:
    void SetUp() override
    {
        demo::PruebaBD::SetUp();
        AjustesDemo();
    }

    void TearDown() override
    {
        CierraConexion();
        demo::PruebaBD::TearDown();
    }

    // Connections the server holds for a role. A closed connection's server
    // process may take a moment to go, so the count is read until it is the
    // expected one or five seconds have passed.
    int Conexiones(const std::string& rol, int esperadas)
    {
        int n = -1;
        for (int i = 0; i < 50; ++i) {
            n = std::stoi(Admin("select count(*) from pg_stat_activity where usename = $1", {rol}));
            if (n == esperadas)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return n;
    }

    // The call log of the connection the login left in gConexion.
    std::vector<demo::Llamada> LlamadasDelLogin()
    {
        pid = gConexion ? PQbackendPID(gConexion) : 0;
        return Llamadas();
    }

    static std::string Muestra(const char* parametro)
    {
        PGresult* r = PQexec(gConexion, (std::string("show ") + parametro).c_str());
        std::string valor = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return valor;
    }

    static void Intenta(MyLoginDialog& login, const wxString& usuario, const wxString& password, bool conEnter)
    {
        Campo(login, 0)->SetValue(usuario);
        Campo(login, 1)->SetValue(password);
        if (conEnter) {
            // The password field has the focus when the login opens.
            if (!login.IsShown()) {
                ASSERT_TRUE(teclado::Activa(login));
                ASSERT_EQ(wxWindow::FindFocus(), Campo(login, 1));
            }
            teclado::Pulsa(login, WXK_RETURN);
        } else {
            Herramienta(&login, 10005);
        }
    }

    static wxTextCtrl* Campo(MyLoginDialog& login, size_t i) { return CamposDe(&login).at(i); }

    CarpetaTemporal carpeta;
};

// ---- A failed attempt, then a good one

class FallaLuegoEntra : public PruebaLogin, public testing::WithParamInterface<bool>
{
};

TEST_P(FallaLuegoEntra, OneBoxFieldsKeptAndOneConnectionLeft)
{
    const bool conEnter = GetParam();
    CapturaDialogos dialogos;
    MyLoginDialog login(nullptr);

    Intenta(login, demo::Usuario(2), "no-es-la-clave", conEnter);
    ASSERT_EQ(dialogos.cajas.size(), 1u);
    EXPECT_EQ(dialogos.cajas[0].titulo, wxString(L"Conexión"));
    EXPECT_NE(dialogos.cajas[0].mensaje.Find("password authentication failed"), wxNOT_FOUND)
        << dialogos.cajas[0].mensaje;
    EXPECT_FALSE(gConectado);
    EXPECT_EQ(gConexion, nullptr);
    EXPECT_EQ(Campo(login, 0)->GetValue(), demo::Usuario(2));
    EXPECT_EQ(Campo(login, 1)->GetValue(), "no-es-la-clave");
    // The fixture's open connection went before the attempt.
    EXPECT_EQ(Conexiones(demo::Usuario(1), 0), 0);

    Intenta(login, demo::Usuario(2), demo::Password(2), conEnter);
    EXPECT_EQ(dialogos.cajas.size(), 1u);
    EXPECT_TRUE(gConectado);
    EXPECT_EQ(PQstatus(gConexion), CONNECTION_OK);
    EXPECT_EQ(Conexiones(demo::Usuario(2), 1), 1);
}

INSTANTIATE_TEST_SUITE_P(ToolAndEnter, FallaLuegoEntra, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "Enter" : "Tool"; });

// ---- Failures: each one shows the server's text and leaves no connection

struct Falla
{
    const char* nombre;
    void (*prepara)(wxString& password);
    const char* texto;   // part of the message shown (UTF-8)
};

void PrintTo(const Falla& falla, std::ostream* os)
{
    *os << falla.nombre;
}

class Fallas : public PruebaLogin, public testing::WithParamInterface<Falla>
{
};

TEST_P(Fallas, ShowTheServerTextAndCloseTheConnection)
{
    wxString password = demo::Password(2);
    GetParam().prepara(password);
    CapturaDialogos dialogos;
    MyLoginDialog login(nullptr);

    Intenta(login, demo::Usuario(2), password, false);

    ASSERT_EQ(dialogos.cajas.size(), 1u);
    EXPECT_EQ(dialogos.cajas[0].titulo, wxString(L"Conexión"));
    EXPECT_NE(dialogos.cajas[0].mensaje.Find(wxString::FromUTF8(GetParam().texto)), wxNOT_FOUND)
        << dialogos.cajas[0].mensaje;
    EXPECT_TRUE(dialogos.cajas[0].estilo & wxICON_ERROR);
    EXPECT_FALSE(gConectado);
    EXPECT_EQ(gConexion, nullptr);
    EXPECT_EQ(Conexiones(demo::Usuario(2), 0), 0);
    EXPECT_EQ(Campo(login, 1)->GetValue(), password);
}

const Falla kFallas[] = {
    {"WrongPassword", [](wxString& p) { p += "x"; }, "password authentication failed"},
    // libpq's own text, in the locale's language with its accents intact.
    {"WrongPort", [](wxString&) { gPuerto = "1"; }, "falló la conexión al servidor en «127.0.0.1», puerto 1"},
    // A connection string in the database field is taken as a name, so it
    // cannot bring in options of its own.
    {"DatabaseFieldIsOnlyAName", [](wxString&) { gBD = "dbname=" + gBD; }, "does not exist"},
    // The server refuses the search path after the connection opened: the
    // half-open connection is closed too.
    {"SearchPathRefused", [](wxString&) { gSucursal = "suc 01"; }, "search_path"},
};

INSTANTIATE_TEST_SUITE_P(Login, Fallas, testing::ValuesIn(kFallas),
                         [](const testing::TestParamInfo<Falla>& i) { return i.param.nombre; });

// A server name of 100,000 letters in the preferences: the box tells the
// failure with the start of the name, in lines and a length the screen holds.
TEST_F(PruebaLogin, UnNombreDeServidorEnormeDaUnaCajaQueCabeEnLaPantalla)
{
    gServidor = wxString(100000, 'h');
    CapturaDialogos dialogos;
    MyLoginDialog login(nullptr);
    Intenta(login, demo::Usuario(2), demo::Password(2), false);
    ASSERT_EQ(dialogos.cajas.size(), 1u);
    const wxString& mensaje = dialogos.cajas[0].mensaje;
    EXPECT_NE(mensaje.Find(wxString(60, 'h')), wxNOT_FOUND) << mensaje;
    EXPECT_LE(mensaje.length(), 1300u);
    for (const wxString& linea : wxSplit(mensaje, '\n', '\0'))
        for (const wxString& palabra : wxSplit(linea, ' ', '\0'))
            EXPECT_LE(palabra.length(), 61u) << palabra;
    EXPECT_FALSE(gConectado);
}

// The box text itself: blanks and line ends are kept; only over-long runs
// break, and a long text is cut with a sign.
TEST(TextoDeCaja, PartirSoloLoQueNoCabe)
{
    EXPECT_EQ(TextoDeCaja("Se perdió la conexión\ncon el servidor"), "Se perdió la conexión\ncon el servidor");
    EXPECT_EQ(TextoDeCaja(wxString(61, 'a')), wxString(60, 'a') + "\na");
    EXPECT_EQ(TextoDeCaja("x " + wxString(60, 'b')), "x " + wxString(60, 'b'));
    const wxString largo = TextoDeCaja(wxString(5000, 'c'));
    EXPECT_TRUE(largo.EndsWith(wxString::FromUTF8("…")));
    EXPECT_LE(largo.length(), 1201u + 1u);
}

// ---- What a good login leaves

TEST_F(PruebaLogin, BranchCodeGoesAsTypedIntoThePathAndInCapitalsToTheServer)
{
    testing::internal::CaptureStdout();
    IniciaSesion(demo::Usuario(2), demo::Password(2));
    const std::string traza = testing::internal::GetCapturedStdout();

    ASSERT_TRUE(gConectado);
    EXPECT_EQ(Muestra("search_path"), "public, suc01");
    EXPECT_EQ(Muestra("client_encoding"), "LATIN1");
    const auto llamadas = LlamadasDelLogin();
    ASSERT_EQ(llamadas.size(), 2u);
    EXPECT_EQ(llamadas[0].funcion, "ssucursal");
    EXPECT_EQ(llamadas[0].argumentos, std::vector<std::string>{"SUC01"});
    EXPECT_EQ(llamadas[1].funcion, "fbuscaserie");
    EXPECT_EQ(llamadas[1].argumentos, std::vector<std::string>{demo::Usuario(2)});

    EXPECT_EQ(gUsuario, demo::Usuario(2));
    EXPECT_EQ(gSucursalId, 1);
    EXPECT_EQ(gNombreSucursal, "Sucursal Centro");
    EXPECT_EQ(gClaveInicial, "01");
    EXPECT_TRUE(gEncabezadoReporte.StartsWith("Caja Popular Kavro")) << gEncabezadoReporte;
    EXPECT_EQ(gSerie, "A02");

    // The set-up is not traced and the password appears nowhere.
    EXPECT_NE(traza.find("query select * from ssucursal('SUC01'::text)"), std::string::npos) << traza;
    EXPECT_EQ(traza.find("set_config"), std::string::npos) << traza;
    EXPECT_EQ(traza.find("BEGIN"), std::string::npos) << traza;
    EXPECT_EQ(traza.find(demo::Password(2)), std::string::npos);
}

// A server that stops answering ends a connection attempt, and later any
// statement, in about half a minute instead of freezing the window; a
// session whose connection is lost is opened again as the same user, with
// the same search path, without the password being kept anywhere else.
TEST_F(PruebaLogin, TheConnectionEndsASilentNetworkAndReconnectsAsItWasOpened)
{
    IniciaSesion(demo::Usuario(2), demo::Password(2));
    ASSERT_TRUE(gConectado);
    std::map<std::string, std::string> opciones;
    PQconninfoOption* info = PQconninfo(gConexion);
    for (PQconninfoOption* o = info; o != nullptr && o->keyword != nullptr; ++o)
        opciones[o->keyword] = o->val ? o->val : "";
    PQconninfoFree(info);
    const std::pair<const char*, const char*> esperadas[] = {
        {"connect_timeout", "10"}, {"keepalives", "1"},        {"keepalives_idle", "10"},
        {"keepalives_interval", "5"}, {"keepalives_count", "3"}, {"tcp_user_timeout", "30000"},
    };
    for (const auto& e : esperadas)
        EXPECT_EQ(opciones[e.first], e.second) << e.first;

    testing::internal::CaptureStdout();
    const int antes = PQbackendPID(gConexion);
    PGconn* admin = demo::ConectaAdmin();
    ASSERT_NE(admin, nullptr);
    const std::string p = std::to_string(antes);
    const char* v[] = {p.c_str()};
    PQclear(PQexecParams(admin, "select pg_terminate_backend($1::integer)", 1, nullptr, v, nullptr, nullptr, 0));
    PQfinish(admin);
    AseguraConexion();
    const std::string traza = testing::internal::GetCapturedStdout();
    EXPECT_NE(PQbackendPID(gConexion), antes);
    EXPECT_EQ(Muestra("search_path"), "public, suc01");
    EXPECT_EQ(traza.find(demo::Password(2)), std::string::npos);
}

TEST_F(PruebaLogin, UnknownBranchLogsInWithBranchZero)
{
    gSucursal = "suc99";
    IniciaSesion(demo::Usuario(2), demo::Password(2));
    EXPECT_TRUE(gConectado);
    EXPECT_EQ(Muestra("search_path"), "public, suc99");
    EXPECT_EQ(gSucursalId, 0);
    EXPECT_EQ(gNombreSucursal, "");
    EXPECT_EQ(gEncabezadoReporte, "");
    EXPECT_EQ(gClaveInicial, "");
    EXPECT_EQ(gSerie, "A02");
}

TEST_F(PruebaLogin, UserWithoutSeriesLogsInWithAnEmptySeries)
{
    const std::string rol = "kavro_sin_serie_" + std::to_string(wxGetProcessId());
    const std::string clave = "Sin-Serie-" + std::to_string(wxGetProcessId());
    // A cashier login (member of the cashiers' role) that no user row names.
    // With the limits every cashier's login carries, which the server checks at each call.
    PGresult* r = PQexec(admin, ("create role " + rol + " login password '" + clave + "' in role kavro_cajero; "
                                 "alter role " + rol + " set statement_timeout = '2min'; "
                                 "alter role " + rol + " set idle_in_transaction_session_timeout = '5min'").c_str());
    ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
    PQclear(r);
    gSerie = "X";

    IniciaSesion(rol, clave);
    EXPECT_TRUE(gConectado);
    EXPECT_EQ(gSucursalId, 1);
    EXPECT_EQ(gSerie, "");

    CierraConexion();
    Conexiones(rol, 0);
    PQclear(PQexec(admin, ("drop role " + rol).c_str()));
}

TEST_F(PruebaLogin, ASecondLoginReplacesTheOpenConnection)
{
    IniciaSesion(demo::Usuario(2), demo::Password(2));
    PGconn* primera = gConexion;
    const int pidPrimera = PQbackendPID(primera);
    IniciaSesion(demo::Usuario(2), demo::Password(2));
    EXPECT_TRUE(gConectado);
    EXPECT_NE(PQbackendPID(gConexion), pidPrimera);
    EXPECT_EQ(Conexiones(demo::Usuario(2), 1), 1);
}

} // namespace
