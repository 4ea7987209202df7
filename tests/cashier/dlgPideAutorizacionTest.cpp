/*
 * Tests the authorisation-code dialog. An accepted code is marked used on the server at once,
 * through sautorizacion and then uautorizacionestatus, and the code never appears in the trace or
 * in logged arguments. Unusable codes get their rejection messages. A failed status update leaves
 * the code unused. When two cashiers race for one code, only the first succeeds. F1 shows a help
 * page. The tests read gAutorizacionId and gNivelTransaccion after each F10, and they check server
 * state from the admin connection through Estatus and Admin.
 */
#include "Anchos.h"
#include "Captura.h"
#include "CapturaDialogos.h"
#include "Teclado.h"

#include "LibroAyuda.h"
#include "data/BloqueTransaccion.h"
#include "data/Conexion.h"
#include "data/Sesion.h"
#include "ui/dlgPideAutorizacion.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

using PideAutorizacion = PruebaCaptura;

// Types the code into the dialog's field and presses F10, as the cashier does.
void TecleaYGuarda(dlgPideAutorizacion& d, const std::string& clave)
{
    // Selecting everything and pressing Back empties the field first, so a second call on the same
    // dialog replaces the text instead of appending to it.
    d.Clave()->SetFocus();
    d.Clave()->SelectAll();
    teclado::Pulsa(d, WXK_BACK);
    teclado::Escribe(clave);
    teclado::Pulsa(d, WXK_F10);
}

TEST_F(PideAutorizacion, UnaClaveAceptadaQuedaUsadaEnElServidorAlMomentoYNoApareceEnLaTraza)
{
    const std::string clave = NuevaClave(cliente);
    // A leftover value is planted before construction; the check that follows shows the
    // constructor resets it to 0.
    gAutorizacionId = 55;   // whatever the opener left there
    // Held by unique_ptr so the test can destroy the dialog midway and then look at the code's
    // status.
    auto d = std::make_unique<dlgPideAutorizacion>(nullptr, cliente, 0);
    EXPECT_EQ(gAutorizacionId, 0);
    EXPECT_EQ(d->GetTitle(), "Autorizacion");
    Muestra(*d);
    EXPECT_EQ(d->FindFocus(), d->Clave());

    // The trace is kept this time, because it is searched for the code below.
    testing::internal::CaptureStdout();
    CapturaDialogos captura(wxID_OK);
    TecleaYGuarda(*d, clave);
    const std::string traza = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(captura.cajas.empty());   // accepted silently
    EXPECT_FALSE(d->IsShown());
    EXPECT_EQ(std::to_string(gAutorizacionId), IdDeClave(clave));
    // After acceptance no transaction block is left open.
    EXPECT_EQ(gNivelTransaccion, 0);
    // Read through the admin connection, "1" shows the change was committed, not merely visible in
    // the cashier's session.
    EXPECT_EQ(Estatus(clave), "1");   // seen from a second connection
    EXPECT_EQ(Admin("select usadopor from autorizacion where autorizacionid = $1::integer",
                    {std::to_string(gAutorizacionId)}),
              demo::Usuario(1));

    // The plain code must be absent from the trace, while the lookup's query text and the
    // resulting id are present.
    EXPECT_EQ(traza.find(clave), std::string::npos) << traza;
    EXPECT_NE(traza.find("select * from sautorizacion($1::text)\n"), std::string::npos) << traza;
    EXPECT_NE(traza.find("AutorizacionID" + std::to_string(gAutorizacionId) + "\n"), std::string::npos) << traza;
    const auto llamadas = Llamadas();
    // Exactly two server calls: the lookup, then the status update with the id, the client and
    // "0".
    ASSERT_EQ(llamadas.size(), 2u);
    EXPECT_EQ(llamadas[0].funcion, "sautorizacion");
    EXPECT_EQ(llamadas[1].funcion, "uautorizacionestatus");
    EXPECT_EQ(llamadas[1].argumentos,
              (std::vector<std::string>{std::to_string(gAutorizacionId), std::to_string(cliente), "0"}));
    // No logged argument contains the typed text, not even the lookup's.
    for (const auto& l : llamadas)
        for (const auto& a : l.argumentos)
            EXPECT_EQ(a.find(clave), std::string::npos);

    // Closing the dialog, a rollback of the screen and the end of the
    // cashier's session leave it used.
    d.reset();
    DeshaceTransaccion();
    PQfinish(gConexion);
    gConexion = nullptr;
    EXPECT_EQ(Estatus(clave), "1");
}

// The cashier reads back the whole code she typed: 23 characters of the
// widest letters the codes use.
TEST_F(PideAutorizacion, LaClaveTecleadaSeLeeEntera)
{
    auto d = std::make_unique<dlgPideAutorizacion>(nullptr, cliente, 0);
    Muestra(*d);
    // Both 23-character strings are measured in the field's own font.
    EXPECT_TRUE(CabeEntero(d->Clave(), "WWWWW-WWWWW-WWWWW-WWWWW"));
    EXPECT_TRUE(CabeEntero(d->Clave(), "MMMMM-MMMMM-MMMMM-MMMMM"));
}

TEST_F(PideAutorizacion, LasClavesQueNoSirvenSeRechazanYElDialogoSigueAbierto)
{
    const std::string usada = NuevaClave(cliente);
    // The code is marked used directly, found by its digest.
    Admin("update autorizacion set estatus = 1 where clavedigest = kavro_digest_clave($1)", {usada});
    const std::string otroCliente = NuevaClave(NuevoCliente());
    // One code belongs to another client, and another is tied to a loan of this client, so each
    // fails a different ownership check.
    const std::string deUnPrestamo = NuevaClave(cliente, NuevoPrestamoVigente(cliente, 1000));
    const std::string buena = NuevaClave(cliente);
    const std::string noExiste = "NO EXISTE";
    const std::string parteNoExiste = "No existe clave de autorización o ya fue utilizada, Verifique !!!";

    const struct
    {
        std::string clave;
        std::string mensaje;
    } casos[] = {
        {"", parteNoExiste},
        {"ZZZZ-0000", parteNoExiste},
        {usada, parteNoExiste},
        {" " + buena, parteNoExiste},   // looked up with its blank
        {otroCliente, "La autorización " + IdDeClave(otroCliente) + " no corresponde a este cliente"},
        {deUnPrestamo, "La autorización " + IdDeClave(deUnPrestamo) + " no corresponde a este préstamo"},
    };
    dlgPideAutorizacion d(nullptr, cliente, 0);
    Muestra(d);
    for (const auto& c : casos) {
        CapturaDialogos captura(wxID_OK);
        // ChangeValue puts the text in as is, leading blank included, without typing it.
        d.Clave()->ChangeValue(c.clave);
        teclado::Pulsa(d, WXK_F10);
        ASSERT_EQ(captura.cajas.size(), 1u) << c.clave;
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_EQ(captura.cajas[0].mensaje.utf8_string(), c.mensaje) << c.clave;
        EXPECT_TRUE(captura.cajas[0].estilo & wxICON_ERROR);
        EXPECT_TRUE(d.IsShown());
        EXPECT_EQ(d.Clave()->GetValue(), c.clave);
        EXPECT_EQ(gAutorizacionId, 0);
        EXPECT_EQ(gNivelTransaccion, 0);
    }
    // Rejected codes, and the good one not yet presented, all stay unused.
    EXPECT_EQ(Estatus(otroCliente), "0");
    EXPECT_EQ(Estatus(deUnPrestamo), "0");
    EXPECT_EQ(Estatus(buena), "0");

    // A failed status update leaves the code unused: closing the dialog then
    // gives the opener no authorisation, and the code serves later.
    InyectaFalla("uautorizacionestatus", 1, "se cayó la red");
    {
        CapturaDialogos captura(wxID_OK);
        TecleaYGuarda(d, buena);
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].mensaje.utf8_string(), "se cayó la red");
    }
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(Estatus(buena), "0");
    // The fault is removed now, not left to TearDown, so that the later dialog's update succeeds.
    Admin("delete from fallas_inyectadas where pid = $1::integer", {std::to_string(pid)});
    d.Close();
    EXPECT_EQ(gAutorizacionId, 0);

    // A fresh dialog accepts the same code, which proves the failed attempt did not use it up.
    dlgPideAutorizacion otra(nullptr, cliente, 0);
    Muestra(otra);
    CapturaDialogos captura(wxID_OK);
    TecleaYGuarda(otra, buena);
    EXPECT_TRUE(captura.cajas.empty());
    EXPECT_FALSE(otra.IsShown());
    EXPECT_EQ(std::to_string(gAutorizacionId), IdDeClave(buena));
}

// Two cashiers with one code: whoever sets it to used first keeps it; the
// other is refused, in either order.
TEST_F(PideAutorizacion, DosCajerosConLaMismaClaveSoloUnoLaUsa)
{
    // A second connection as cashier user 2 plays the other cash desk.
    PGconn* otroCajero = demo::Conecta(demo::Usuario(2), demo::Password(2));
    ASSERT_NE(otroCajero, nullptr);
    // Runs the dialog's two calls directly. The code counts as taken only if the status update
    // returns rows; a refusal comes back as an error result.
    auto usaDesdeOtraCaja = [&](const std::string& clave) {
        const std::string id = IdDeClave(clave), cli = std::to_string(cliente);
        const char* busca[] = {clave.c_str()};
        PQclear(PQexecParams(otroCajero, "select * from sautorizacion($1::text)", 1, nullptr, busca, nullptr, nullptr, 0));
        const char* args[] = {id.c_str(), cli.c_str(), "0"};
        PGresult* r = PQexecParams(otroCajero, "select * from uautorizacionestatus($1::integer, $2::integer, $3::integer)",
                                   3, nullptr, args, nullptr, nullptr, 0);
        const bool usa = PQresultStatus(r) == PGRES_TUPLES_OK;
        PQclear(r);
        return usa;
    };

    // The other cashier is first: this one is refused.
    const std::string primera = NuevaClave(cliente);
    ASSERT_TRUE(usaDesdeOtraCaja(primera));
    {
        dlgPideAutorizacion d(nullptr, cliente, 0);
        Muestra(d);
        CapturaDialogos captura(wxID_OK);
        TecleaYGuarda(d, primera);
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_TRUE(d.IsShown());
        EXPECT_EQ(gAutorizacionId, 0);
    }
    // The other desk was first, so the row records its user.
    EXPECT_EQ(Admin("select usadopor from autorizacion where clavedigest = kavro_digest_clave($1)", {primera}),
              demo::Usuario(2));

    // This cashier is first: the other one is refused.
    const std::string segunda = NuevaClave(cliente);
    {
        dlgPideAutorizacion d(nullptr, cliente, 0);
        Muestra(d);
        CapturaDialogos captura(wxID_OK);
        TecleaYGuarda(d, segunda);
        EXPECT_TRUE(captura.cajas.empty());
        EXPECT_FALSE(d.IsShown());
        EXPECT_EQ(std::to_string(gAutorizacionId), IdDeClave(segunda));
    }
    // Once this desk has used the code, the other desk's update is refused, and the row keeps user
    // 1.
    EXPECT_FALSE(usaDesdeOtraCaja(segunda));
    EXPECT_EQ(Admin("select usadopor from autorizacion where clavedigest = kavro_digest_clave($1)", {segunda}),
              demo::Usuario(1));
    PQfinish(otroCajero);
}

TEST_F(PideAutorizacion, F1MuestraLaSeccion41YElDialogoSigueIgual)
{
    // The page text must be non-empty, because every string ends with an empty string and the
    // EndsWith check would pass trivially.
    LibroAyuda libro(KAVRO_AYUDA_ZIP);
    ASSERT_TRUE(libro.Cargado());
    const wxString pagina41 = libro.Pagina(41);
    ASSERT_FALSE(pagina41.empty());

    dlgPideAutorizacion d(nullptr, cliente, 0);
    Muestra(d);
    d.Clave()->ChangeValue("a medias");
    // F1 opens page 41 and changes nothing else: the half-typed code stays, the id stays 0 and no
    // server call is made.
    teclado::Pulsa(d, WXK_F1);
    EXPECT_TRUE(libro.PaginaAbierta().EndsWith(pagina41)) << libro.PaginaAbierta().utf8_string();
    EXPECT_TRUE(d.IsShown());
    EXPECT_EQ(d.Clave()->GetValue(), "a medias");
    EXPECT_EQ(gAutorizacionId, 0);
    EXPECT_TRUE(Llamadas().empty());
}

} // namespace
