#include "BaseDemo.h"
#include "CapturaDialogos.h"
#include "ContestaCajas.h"
#include "Teclado.h"
#include "data/Sesion.h"
#include "shell/dlgSincronizacion.h"
#include "ui/DialogoGuardar.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <algorithm>
#include <memory>

namespace {

// The two synchronisation dialogs: 0 the download, 1 the upload.
std::unique_ptr<dlgSincronizacion> Dialogo(int i)
{
    if (i == 0)
        return std::make_unique<dlgBajarCartera>(nullptr);
    return std::make_unique<dlgSubirAbonos>(nullptr);
}

// F10 pressed on the keyboard, with the dialog shown and active.
void Guarda(wxDialog& dialogo)
{
    teclado::Pulsa(dialogo, WXK_F10);
}

// The central database as the test admin signs in to it.
PGconn* ConectaCentral()
{
    const std::string host = demo::Servidor(), port = demo::Puerto(), bd = gBDRemoto.ToStdString();
    const std::string usuario = demo::Entorno("KAVRO_DB_ADMIN"), password = demo::Entorno("KAVRO_DB_ADMIN_PASSWORD");
    const char* claves[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* valores[] = {host.c_str(), port.c_str(), bd.c_str(), usuario.c_str(), password.c_str(), nullptr};
    return PQconnectdbParams(claves, valores, 0);
}

// One upload confirmed with Yes: the text of the box that follows ("" when
// no box or more than one followed the question).
wxString SubeAbonos()
{
    dlgSubirAbonos d(nullptr);
    d.Show();
    CapturaDialogos captura(wxID_YES);
    Guarda(d);
    EXPECT_EQ(captura.cajas.size(), 2u);
    return captura.cajas.size() == 2 ? captura.cajas[1].mensaje : wxString();
}

class Sincronizacion : public demo::PruebaBD
{
protected:
    void SetUp() override
    {
        demo::PruebaBD::SetUp();
        gSucursalId = 1;
        gSucursal = "suc01";
        gSerie = "A01";
        gBDRemoto = demo::Entorno("KAVRO_DB_CENTRAL", "kavro_central");
        gServidorRemoto = demo::Servidor();
        gPuertoRemoto = demo::Puerto();
        m_dias3 = Admin("select diasatraso from prestamo where prestamoid = 3");
    }

    void TearDown() override
    {
        Admin("update prestamo set diasatraso = $1::integer where prestamoid = 3", {m_dias3});
        Admin("delete from sincronizacion");
        demo::PruebaBD::TearDown();
    }

    // A payment of today registered at branch 1 by cashier A01 on a loan:
    // its id.
    std::string AbonoRegistrado(const std::string& prestamo, const std::string& importe)
    {
        return Admin(
            "with t as (insert into transaccion(transaccionid, sucursalid, serie, fecha) "
            "           values (nextval('transaccion_seq'), 1, 'A01', current_date) returning transaccionid), "
            "     f as (insert into folio(serie, fecha, tipo, referenciaid) "
            "           select 'A01', current_date, 2, transaccionid from t returning folio, referenciaid) "
            "insert into abono(transaccionid, folio, clienteid, prestamoid, serie, fecha, capital, total, totalrecibido, "
            "                  factura) "
            "select referenciaid, folio, p.clienteid, p.prestamoid, 'A01', current_date, $2::numeric, $2::numeric, "
            "       $2::numeric, 1 from f, prestamo p where p.prestamoid = $1::integer returning abonoid",
            {prestamo, importe});
    }

    std::string m_dias3;
};

// "Procesar  ?" answered on the keyboard or with the mouse: Esc, the close
// box and No send nothing and leave the dialog open; Enter answers the
// default button, Yes, runs the transfer and shows the success box, which
// has no icon.
TEST_F(Sincronizacion, SoloElSiProcesa)
{
    const char* funciones[] = {"fbajarcartera", "fsubirabonos"};
    for (int i = 0; i < 2; ++i) {
        const std::unique_ptr<dlgSincronizacion> d = Dialogo(i);
        SCOPED_TRACE(d->GetTitle().utf8_string());
        ASSERT_TRUE(teclado::Activa(*d));
        for (Respuesta respuesta : kRespuestasNo) {
            SCOPED_TRACE(NombreDe(respuesta));
            ContestaCajas cajas({respuesta});
            Guarda(*d);
            EXPECT_TRUE(SoloLaPreguntaConNo(cajas, "Procesar  ?"));
            EXPECT_TRUE(d->IsShown());
            EXPECT_TRUE(Llamadas().empty());
        }
        ContestaCajas cajas({Respuesta::Enter, Respuesta::Enter});
        testing::internal::CaptureStdout();
        Guarda(*d);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(cajas.cajas.size(), 2u);
        EXPECT_EQ(cajas.cajas[0].resultado, wxID_YES);
        EXPECT_EQ(cajas.cajas[1].mensaje, "Registro Exitoso");
        EXPECT_EQ(cajas.cajas[1].titulo, wxString::FromUTF8("Información"));
        EXPECT_EQ(cajas.cajas[1].icono, "ninguno");
        EXPECT_FALSE(d->IsShown());
        EXPECT_EQ(NombresLlamados(), std::vector<std::string>{funciones[i]});
        MarcaInicio();
    }
}

// Both dialogs have no field: the keys must reach them all the same. F10
// asks, Esc answers the question with No, and a second Esc closes the
// dialog as its close box does (F1 is in AyudaTest).
TEST_F(Sincronizacion, LasTeclasFuncionanDesdeElTeclado)
{
    for (int i = 0; i < 2; ++i) {
        const std::unique_ptr<dlgSincronizacion> d = Dialogo(i);
        SCOPED_TRACE(d->GetTitle().utf8_string());
        ASSERT_TRUE(teclado::Activa(*d));
        {
            ContestaCajas cajas({Respuesta::Escape});
            teclado::Pulsa(*d, WXK_F10);
            ASSERT_EQ(cajas.cajas.size(), 1u);
            EXPECT_EQ(cajas.cajas[0].mensaje, "Procesar  ?");
        }
        EXPECT_TRUE(d->IsShown());
        teclado::Pulsa(*d, WXK_ESCAPE);
        EXPECT_FALSE(d->IsShown());
    }
    EXPECT_TRUE(Llamadas().empty());
}

TEST_F(Sincronizacion, LaDescargaTraeLaCarteraDeLaCentral)
{
    Admin("update prestamo set diasatraso = 0 where prestamoid = 3");
    dlgBajarCartera d(nullptr);
    EXPECT_EQ(d.GetTitle(), "Bajar Cartera");
    d.Show();
    CapturaDialogos captura(wxID_YES);
    testing::internal::CaptureStdout();
    Guarda(d);
    const std::string traza = testing::internal::GetCapturedStdout();

    ASSERT_EQ(captura.cajas.size(), 2u);
    EXPECT_EQ(captura.cajas[1].mensaje, "Registro Exitoso");
    EXPECT_EQ(captura.cajas[1].titulo, wxString::FromUTF8("Información"));
    EXPECT_FALSE(d.IsShown());
    EXPECT_EQ(Admin("select diasatraso from prestamo where prestamoid = 3"), "21");
    EXPECT_EQ(Admin("select filas from sincronizacion where tipo = 'cartera'"), "3");

    // The trace names the branch, the three central settings, the branch
    // code and the series, in that order.
    const std::string esperado = "select * from fbajarcartera('1'::integer, '" + gBDRemoto.ToStdString() + "'::text, '" +
                                 gServidorRemoto.ToStdString() + "'::text, '" + gPuertoRemoto.ToStdString() +
                                 "'::text, 'suc01'::text, 'A01'::text)\n";
    EXPECT_EQ(traza, esperado);
}

TEST_F(Sincronizacion, LaDescargaDiceQuePrestamosConservoYPorQue)
{
    // The central would have the loan owe 5,000.00 of capital instead of
    // the branch's 1,000.00: the download keeps it and says so.
    const std::string prestamo = std::to_string(NuevoPrestamoVigente(1, 1000));
    const std::string fila = Admin("select p::text from prestamo p where prestamoid = $1::integer", {prestamo});
    PGconn* central = ConectaCentral();
    ASSERT_EQ(PQstatus(central), CONNECTION_OK) << PQerrorMessage(central);
    const char* v[] = {prestamo.c_str()};
    PQclear(PQexecParams(central,
                         "insert into cartera(sucursal, prestamoid, estatusprestamoid, saldocapital, fechaultimoabono, "
                         "actualizado) values ('SUC01', $1::integer, 2, 5000, '2025-12-01', 'infinity')",
                         1, nullptr, v, nullptr, nullptr, 0));
    dlgBajarCartera d(nullptr);
    d.Show();
    {
        CapturaDialogos captura(wxID_YES);
        Guarda(d);
        ASSERT_EQ(captura.cajas.size(), 2u);
        EXPECT_EQ(captura.cajas[1].titulo, wxString::FromUTF8("Información"));
        const wxString& texto = captura.cajas[1].mensaje;
        EXPECT_TRUE(texto.StartsWith("Registro Exitoso\n\nSe conservaron los datos de la sucursal de ")) << texto;
        EXPECT_TRUE(texto.Contains(wxString::FromUTF8("P-" + prestamo + " (con la cartera de la central debería ")))
            << texto;
        EXPECT_FALSE(d.IsShown());
    }
    EXPECT_EQ(Admin("select p::text from prestamo p where prestamoid = $1::integer", {prestamo}), fila);
    PQclear(PQexecParams(central, "delete from cartera where prestamoid = $1::integer", 1, nullptr, v, nullptr, nullptr,
                         0));
    PQfinish(central);
}

TEST_F(Sincronizacion, SinCentralSeMuestraElErrorYElDialogoSigue)
{
    // Nothing listens on port 1; the server is told it may go there.
    gPuertoRemoto = "1";
    const std::string destinos = Admin("select valor from parametro where clave = 'central.destinos'");
    Admin("update parametro set valor = valor || ',' || $1 where clave = 'central.destinos'",
          {gServidorRemoto.ToStdString() + ":1/" + gBDRemoto.ToStdString()});
    dlgBajarCartera d(nullptr);
    d.Show();
    testing::internal::CaptureStdout();
    for (int intento = 0; intento < 2; ++intento) {
        CapturaDialogos captura(wxID_YES);
        Guarda(d);
        ASSERT_EQ(captura.cajas.size(), 2u);
        EXPECT_EQ(captura.cajas[1].titulo, "Error");
        EXPECT_NE(captura.cajas[1].mensaje.Find("No se pudo conectar con la base de datos central"), wxNOT_FOUND)
            << captura.cajas[1].mensaje;
        EXPECT_TRUE(captura.cajas[1].estilo & wxICON_ERROR);
        EXPECT_TRUE(d.IsShown());
    }
    // Each F10 asked again and called again.
    const std::string traza = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(traza.begin(), traza.end(), '\n'), 2) << traza;
    EXPECT_EQ(traza.find("select * from fbajarcartera("), 0u) << traza;
    EXPECT_EQ(Admin("select count(*) from sincronizacion"), "0");
    Admin("update parametro set valor = $1 where clave = 'central.destinos'", {destinos});
}

TEST_F(Sincronizacion, ElServidorSoloVaALosServidoresCentralesConocidos)
{
    gServidorRemoto = "host=10.0.0.1 password=x";
    dlgBajarCartera d(nullptr);
    d.Show();
    CapturaDialogos captura(wxID_YES);
    Guarda(d);
    ASSERT_EQ(captura.cajas.size(), 2u);
    EXPECT_EQ(captura.cajas[1].titulo, "Error");
    EXPECT_NE(captura.cajas[1].mensaje.Find(wxString::FromUTF8("no está autorizado")), wxNOT_FOUND) << captura.cajas[1].mensaje;
}

TEST_F(Sincronizacion, LaSubidaLlevaCadaAbonoUnaSolaVez)
{
    const std::string abono = AbonoRegistrado("1", "123.45");
    ASSERT_FALSE(abono.empty());

    PGconn* central = ConectaCentral();
    ASSERT_EQ(PQstatus(central), CONNECTION_OK) << PQerrorMessage(central);
    auto enCentral = [&] {
        const char* v[] = {abono.c_str()};
        PGresult* r = PQexecParams(central,
                                   "select count(*), max(importe) from abono where sucursal = 'SUC01' and abonoid = $1::integer",
                                   1, nullptr, v, nullptr, nullptr, 0);
        const std::string cuenta = std::string(PQgetvalue(r, 0, 0)) + " " + PQgetvalue(r, 0, 1);
        PQclear(r);
        return cuenta;
    };
    EXPECT_EQ(enCentral(), "0 ");

    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_EQ(SubeAbonos(), "Registro Exitoso");
        EXPECT_EQ(enCentral(), "1 123.45");
    }
    // The second upload found nothing new to send.
    EXPECT_EQ(Admin("select filas from sincronizacion where tipo = 'abonos' order by sincronizacionid desc limit 1"), "0");

    // Cancelled after it was sent, the payment leaves the central database
    // with the next upload, and only once.
    Admin("update abono set cancelado = '1' where abonoid = $1::integer", {abono});
    for (const char* filas : {"1", "0"}) {
        EXPECT_EQ(SubeAbonos(), "Registro Exitoso");
        EXPECT_EQ(enCentral(), "0 ");
        EXPECT_EQ(Admin("select filas from sincronizacion where tipo = 'abonos' order by sincronizacionid desc limit 1"),
                  filas);
    }
    PQfinish(central);
}

TEST_F(Sincronizacion, LaSubidaNoLlevaAbonosDePrestamosDeOtraSucursal)
{
    // A payment written at branch 1 on branch 2's loan (the writers refuse
    // it now; a row of before stays at the branch).
    const std::string otra = Admin("select prestamoid from prestamo where sucursalid <> 1 order by prestamoid limit 1");
    ASSERT_FALSE(otra.empty());
    const std::string abono = AbonoRegistrado(otra, "10");
    ASSERT_FALSE(abono.empty());
    EXPECT_EQ(SubeAbonos(), "Registro Exitoso");
    EXPECT_EQ(Admin("select count(*) from abono_subido where abonoid = $1::integer", {abono}), "0");
    Admin("update abono set cancelado = '1' where abonoid = $1::integer", {abono});
}

} // namespace
