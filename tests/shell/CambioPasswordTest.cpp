#include "BaseDemo.h"
#include "CapturaDialogos.h"
#include "ContestaCajas.h"
#include "Teclado.h"
#include "data/Conexion.h"
#include "data/Latin1.h"
#include "data/Sesion.h"
#include "shell/dlgCambioPassword.h"
#include "ui/DialogoGuardar.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace {

// F10 pressed on the keyboard, with the dialog shown and active.
void Guarda(wxDialog& dialogo)
{
    teclado::Pulsa(dialogo, WXK_F10);
}

bool PuedeEntrar(const std::string& usuario, const std::string& password)
{
    const std::string host = demo::Servidor(), port = demo::Puerto(), bd = demo::BaseDatos();
    const char* claves[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* valores[] = {host.c_str(), port.c_str(), bd.c_str(), usuario.c_str(), password.c_str(), nullptr};
    PGconn* c = PQconnectdbParams(claves, valores, 0);
    const bool entra = PQstatus(c) == CONNECTION_OK;
    PQfinish(c);
    return entra;
}

// The second demo cashier changes their own password; the test gives the
// original back.
class CambioPassword : public demo::PruebaBD
{
protected:
    void SetUp() override
    {
        demo::PruebaBD::SetUp();
        PQfinish(gConexion);
        gConexion = demo::Conecta(demo::Usuario(2), demo::Password(2));
        ASSERT_NE(gConexion, nullptr);
        pid = PQbackendPID(gConexion);
        gSucursalId = 1;
        gSerie = "A02";
    }

    void TearDown() override
    {
        Admin("select set_config('kavro.pw', $1, false)", {demo::Password(2)});
        Admin("do $$ begin execute format('alter role %I password %L', 'cajero2', current_setting('kavro.pw')); end $$");
        demo::PruebaBD::TearDown();
    }

    void Llena(dlgCambioPassword& d, const wxString& actual, const wxString& nueva, const wxString& confirmacion)
    {
        d.Actual()->ChangeValue(actual);
        d.Nueva()->ChangeValue(nueva);
        d.Confirmacion()->ChangeValue(confirmacion);
    }
};

// "Registrar  ?" answered on the keyboard or with the mouse: Esc, the close
// box and No send nothing and keep the fields as typed; Enter answers the
// default button, Yes, changes the password and shows the success box,
// which has no icon.
TEST_F(CambioPassword, SoloElSiCambiaLaContrasena)
{
    dlgCambioPassword d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    Llena(d, demo::Password(2), "Nueva-2027", "Nueva-2027");
    for (Respuesta respuesta : kRespuestasNo) {
        SCOPED_TRACE(NombreDe(respuesta));
        ContestaCajas cajas({respuesta});
        Guarda(d);
        EXPECT_TRUE(SoloLaPreguntaConNo(cajas, "Registrar  ?"));
        EXPECT_TRUE(Llamadas().empty());
        EXPECT_EQ(d.Actual()->GetValue(), demo::Password(2));
        EXPECT_EQ(d.Confirmacion()->GetValue(), "Nueva-2027");
        EXPECT_TRUE(d.IsShown());
    }
    EXPECT_TRUE(PuedeEntrar(demo::Usuario(2), demo::Password(2)));

    ContestaCajas cajas({Respuesta::Enter, Respuesta::Enter});
    Guarda(d);
    ASSERT_EQ(cajas.cajas.size(), 2u);
    EXPECT_EQ(cajas.cajas[0].resultado, wxID_YES);
    EXPECT_EQ(cajas.cajas[1].mensaje, "Registro Exitoso");
    EXPECT_EQ(cajas.cajas[1].titulo, wxString::FromUTF8("Información"));
    EXPECT_EQ(cajas.cajas[1].icono, "ninguno");
    EXPECT_FALSE(d.IsShown());
    EXPECT_EQ(NombresLlamados(), std::vector<std::string>{"ucambiopasswordzumel"});
    EXPECT_TRUE(PuedeEntrar(demo::Usuario(2), "Nueva-2027"));
}

TEST_F(CambioPassword, LosRechazosDelServidorDejanElDialogoAbierto)
{
    struct
    {
        const char* actual;
        const char* nueva;
        const char* confirmacion;
        const char* mensaje;
    } casos[] = {
        {"equivocada", "Nueva-2027", "Nueva-2027", "La contraseña actual no es correcta"},
        {nullptr, "Nueva-2027", "Otra-2027", "La confirmación no coincide con la contraseña nueva"},
        {nullptr, "", "", "La contraseña nueva no puede quedar vacía"},
    };
    dlgCambioPassword d(nullptr);
    d.Show();
    for (const auto& c : casos) {
        const wxString actual = c.actual ? wxString(c.actual) : wxString(demo::Password(2));
        Llena(d, actual, c.nueva, c.confirmacion);
        CapturaDialogos captura(wxID_YES);
        Guarda(d);
        ASSERT_EQ(captura.cajas.size(), 2u);
        EXPECT_EQ(captura.cajas[1].titulo, "Error");
        EXPECT_EQ(captura.cajas[1].mensaje, wxString::FromUTF8(c.mensaje));
        EXPECT_TRUE(d.IsShown());
        EXPECT_EQ(d.Actual()->GetValue(), actual);
        EXPECT_EQ(d.Confirmacion()->GetValue(), c.confirmacion);
    }
    EXPECT_TRUE(PuedeEntrar(demo::Usuario(2), demo::Password(2)));

    // A second F10 with the fields corrected goes through and closes.
    Llena(d, demo::Password(2), wxString::FromUTF8("Año-Nuevo-2027"), wxString::FromUTF8("Año-Nuevo-2027"));
    CapturaDialogos captura(wxID_YES);
    testing::internal::CaptureStdout();
    Guarda(d);
    const std::string traza = testing::internal::GetCapturedStdout();
    ASSERT_EQ(captura.cajas.size(), 2u);
    EXPECT_EQ(captura.cajas[1].mensaje, "Registro Exitoso");
    EXPECT_EQ(captura.cajas[1].titulo, wxString::FromUTF8("Información"));
    EXPECT_FALSE(d.IsShown());

    // No password in the trace nor in the call log; the login now takes the
    // new one and not the old one.
    EXPECT_EQ(traza, "");
    for (const auto& l : Llamadas())
        for (size_t i = 2; i < l.argumentos.size(); ++i)
            EXPECT_EQ(l.argumentos[i], "***");
    EXPECT_FALSE(PuedeEntrar(demo::Usuario(2), demo::Password(2)));
    EXPECT_TRUE(PuedeEntrar(demo::Usuario(2), ALatin1(wxString::FromUTF8("Año-Nuevo-2027"))));
}

TEST_F(CambioPassword, LaSerieDeOtroUsuarioNoCambiaNada)
{
    gSerie = "A01";   // cajero1's series, from cajero2's session
    dlgCambioPassword d(nullptr);
    d.Show();
    Llena(d, demo::Password(2), "Robada-1", "Robada-1");
    CapturaDialogos captura(wxID_YES);
    Guarda(d);
    ASSERT_EQ(captura.cajas.size(), 2u);
    EXPECT_EQ(captura.cajas[1].titulo, "Error");
    EXPECT_TRUE(PuedeEntrar(demo::Usuario(1), demo::Password(1)));
    EXPECT_TRUE(PuedeEntrar(demo::Usuario(2), demo::Password(2)));
}

// The keyboard as the cashier uses it: the focus starts in the current
// password, a 37th character is refused, Tab goes to the next field, Esc
// answers the question with No, and a second Esc leaves without a change.
TEST_F(CambioPassword, ConElTeclado)
{
    dlgCambioPassword d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    EXPECT_EQ(wxWindow::FindFocus(), d.Actual());
    teclado::Escribe(wxString('x', 37));
    EXPECT_EQ(d.Actual()->GetValue(), wxString('x', 36));
    teclado::Pulsa(d, WXK_TAB);
    teclado::Escribe("nueva");
    EXPECT_EQ(d.Nueva()->GetValue(), "nueva");
    {
        ContestaCajas cajas({Respuesta::Escape});
        Guarda(d);
        ASSERT_EQ(cajas.cajas.size(), 1u);
        EXPECT_EQ(cajas.cajas[0].mensaje, "Registrar  ?");
    }
    EXPECT_TRUE(d.IsShown());
    teclado::Pulsa(d, WXK_ESCAPE);
    EXPECT_FALSE(d.IsShown());
    EXPECT_TRUE(Llamadas().empty());
}

} // namespace
