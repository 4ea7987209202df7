// A registration whose COMMIT went unanswered: the outcome is given only
// once the session that sent it can no longer commit, whatever the network
// or the server did with it; a late reply is not a lost connection; and the
// question outlives the screen and the program.

#include "AjustesTemporales.h"
#include "PruebaRed.h"
#include "Registros.h"
#include "data/BloqueTransaccion.h"
#include "data/Conexion.h"
#include "data/CopiaAcotada.h"
#include "data/Desenlace.h"
#include "data/Espera.h"
#include "data/Excepcion.h"
#include "data/Llamada.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Cashier A01 through a relay that can fail like a network, with a client
// and a savings contract of its own and one deposit of 250 pending.
class Desenlaces : public PruebaRed<demo::PruebaRegistros>
{
protected:
    void SetUp() override
    {
        PruebaRed::SetUp();
        if (HasFatalFailure())
            return;
        const std::string clave = "01D" + std::to_string(pid);
        cliente = std::stoi(Admin("insert into cliente(sucursalid, clave, nombre, paterno, materno) "
                                  "values (1, $1, 'Desenlace', 'Demo', 'Uno') returning clienteid",
                                  {clave}));
        contrato = NuevoContrato(cliente, "01", 1000);
        cDeposito d;
        d.clienteid = cliente;
        d.contratoid = contrato;
        CopiaCampo(d.serie, gSerie);
        CopiaCampo(d.producto, "01");
        CopiaCampo(d.clave, clave.c_str());
        d.importe = 250;
        AgregaPendiente(gDepositos, d);
        transaccion.fecha = cFecha::Hoy();
        gEsperaRespuesta = 1;
    }

    // The registration, whose COMMIT the relay fails as armed; the error.
    std::optional<cExcepcion> Registra()
    {
        try {
            transaccion.Registra();
        } catch (const cExcepcion& e) {
            return e;
        }
        return std::nullopt;
    }

    cRegistroDudoso Dudoso() const
    {
        cRegistroDudoso d;
        d.transaccionid = transaccion.transaccionid;
        d.sesion = transaccion.sesion;
        d.fecha = transaccion.fecha;
        return d;
    }

    int Depositos()
    {
        return std::stoi(
            Admin("select count(*) from movimiento where contratoid = $1::integer", {std::to_string(contrato)}));
    }

    cTransaccion transaccion;
    int cliente = 0;
    int contrato = 0;
};

// Whatever became of the COMMIT on the way, the answer matches what the
// server holds, and it holds it even after the network delivers a COMMIT it
// had held back.
TEST_F(Desenlaces, ElDesenlaceSeDaCuandoLaSesionViejaYaNoPuedeConfirmar)
{
    const struct
    {
        const char* nombre;
        Intermediario::Modo modo;
        Desenlace esperado;
    } casos[] = {
        {"COMMIT held, delivered after the answer", Intermediario::Modo::Retener, Desenlace::NoRegistrada},
        {"reply dropped", Intermediario::Modo::SoltarRespuesta, Desenlace::Registrada},
        {"reply stalled", Intermediario::Modo::Detener, Desenlace::Registrada},
        {"COMMIT dropped", Intermediario::Modo::SoltarPeticion, Desenlace::NoRegistrada},
    };
    int registrados = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_THROW(AseguraConexion());
        const int vieja = PQbackendPID(gConexion);
        // The first COMMIT is that of the transaction id, the second the registration's.
        red.Arma("COMMIT", 2, c.modo);
        const std::optional<cExcepcion> error = Registra();
        ASSERT_TRUE(red.Disparado());
        ASSERT_TRUE(error);
        ASSERT_EQ(error->Tipo(), TipoFalla::ConfirmacionIncierta) << error->Texto();
        EXPECT_EQ(transaccion.sesion.pid, vieja);
        EXPECT_FALSE(transaccion.sesion.inicio.empty());

        const cDesenlace d = ResuelveConfirmacion(Dudoso(), EsperaDesenlace());
        EXPECT_EQ(d.estado, c.esperado) << d.causa;
        // Answered: the old session is gone and can commit nothing more.
        EXPECT_EQ(Admin("select count(*) from pg_stat_activity where pid = $1::integer", {std::to_string(vieja)}),
                  "0");
        red.Suelta();
        EsperaSinTransaccion(vieja);
        registrados += c.esperado == Desenlace::Registrada ? 1 : 0;
        EXPECT_EQ(Depositos(), registrados);
        EXPECT_EQ(ResuelveConfirmacion(Dudoso(), EsperaDesenlace()).estado, c.esperado);
    }
}

// What a registration in doubt came to, as the cashier screen tells it:
// registered, with the folio the server holds for the transaction; not
// registered, with nothing of it held; or not known yet, while the server
// waits on the transaction or cannot be reached. Only a known outcome
// answers the question kept for it; one not known yet is answered later as
// the server then holds it.
TEST_F(Desenlaces, UnRegistroDudosoSeDecideConSuFolioYSoloUnDesenlaceSabidoOlvidaLaPregunta)
{
    const struct
    {
        const char* nombre;
        Intermediario::Modo modo;
        bool sinServidor;   // new connections refused after the failure
        bool sinSesion;     // a question kept without the session's identity
        Desenlace esperado;
    } casos[] = {
        {"reply dropped", Intermediario::Modo::SoltarRespuesta, false, false, Desenlace::Registrada},
        {"COMMIT dropped", Intermediario::Modo::SoltarPeticion, false, false, Desenlace::NoRegistrada},
        {"COMMIT held, its row still locked", Intermediario::Modo::Retener, false, true, Desenlace::EnEspera},
        {"reply dropped, server out of reach", Intermediario::Modo::SoltarRespuesta, true, false,
         Desenlace::Desconocido},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NO_THROW(AseguraConexion());
        red.Arma("COMMIT", 2, c.modo, c.sinServidor);
        const std::optional<cExcepcion> error = Registra();
        ASSERT_TRUE(red.Disparado());
        ASSERT_TRUE(error);
        ASSERT_EQ(error->Tipo(), TipoFalla::ConfirmacionIncierta) << error->Texto();
        cRegistroDudoso dudoso = Dudoso();
        if (c.sinSesion)
            dudoso.sesion = cSesionServidor();
        GuardaRegistroDudoso(dudoso);
        const std::string t = std::to_string(dudoso.transaccionid);
        auto movimientos = [&] {
            return Admin("select count(*) from movimiento where transaccionid = $1::integer", {t});
        };
        auto folioDelServidor = [&] {
            return std::stoi(Admin("select coalesce(min(folio), 0) from folio where referenciaid = $1::integer", {t}));
        };

        const cDesenlace d = DecideRegistroDudoso(dudoso, EsperaDesenlace());
        EXPECT_EQ(d.estado, c.esperado) << d.causa;
        if (c.esperado == Desenlace::Registrada) {
            EXPECT_EQ(movimientos(), "1");
            ASSERT_GT(folioDelServidor(), 0);
            EXPECT_EQ(d.folio.inicial, folioDelServidor());
            EXPECT_EQ(d.folio.texto, wxString::Format("Folio A01-%06d", folioDelServidor()));
            EXPECT_FALSE(RegistroDudoso());
            continue;
        }
        EXPECT_FALSE(d.folio.Leido());
        EXPECT_TRUE(d.folio.texto.empty());
        if (c.esperado == Desenlace::NoRegistrada) {
            EXPECT_EQ(movimientos(), "0");
            EXPECT_EQ(folioDelServidor(), 0);
            EXPECT_FALSE(RegistroDudoso());
            continue;
        }
        // Not known yet: the question stays, and the server holds nothing
        // yet (the COMMIT held) or all of it (the reply dropped).
        if (c.esperado == Desenlace::Desconocido) {
            EXPECT_FALSE(d.causa.empty());
        }
        EXPECT_EQ(movimientos(), c.modo == Intermediario::Modo::Retener ? "0" : "1");
        ASSERT_TRUE(RegistroDudoso());
        EXPECT_EQ(RegistroDudoso()->transaccionid, dudoso.transaccionid);

        // Once the server can answer, the question is answered as it holds
        // the transaction: the held COMMIT arrives and commits.
        red.Suelta();
        red.Enciende();
        EsperaSinTransaccion(transaccion.sesion.pid);
        const cDesenlace fin = DecideRegistroDudoso(*RegistroDudoso(), EsperaDesenlace());
        EXPECT_EQ(fin.estado, Desenlace::Registrada) << fin.causa;
        EXPECT_EQ(movimientos(), "1");
        EXPECT_EQ(fin.folio.inicial, folioDelServidor());
        EXPECT_EQ(fin.folio.texto, wxString::Format("Folio A01-%06d", folioDelServidor()));
        EXPECT_FALSE(RegistroDudoso());
    }
}

// The server's process of the session stopped (paused) just as the COMMIT
// arrives: while it may still wake up and commit, the answer is that it
// waits; once it cannot, the answer matches what the server holds.
TEST_F(Desenlaces, UnaSesionDetenidaEnElServidorHaceEsperarLaRespuesta)
{
    const int vieja = pid;
    Pausa pausa(vieja);
    red.Arma("COMMIT", 2, Intermediario::Modo::Pasar, [&pausa] { pausa.Detiene(); });
    const std::optional<cExcepcion> error = Registra();
    ASSERT_TRUE(red.Disparado());
    ASSERT_TRUE(error);
    ASSERT_EQ(error->Tipo(), TipoFalla::ConfirmacionIncierta) << error->Texto();

    for (int i = 0; i < 2; ++i) {
        const cDesenlace d = ResuelveConfirmacion(Dudoso(), EsperaDesenlace());
        EXPECT_EQ(d.estado, Desenlace::EnEspera) << d.causa;
        EXPECT_EQ(Depositos(), 0);
    }

    pausa.Reanuda();
    cDesenlace d;
    for (int i = 0; i < 10 && (d = ResuelveConfirmacion(Dudoso(), EsperaDesenlace())).estado == Desenlace::EnEspera;
         ++i) {
    }
    ASSERT_TRUE(d.estado == Desenlace::Registrada || d.estado == Desenlace::NoRegistrada) << d.causa;
    EXPECT_EQ(Depositos(), d.estado == Desenlace::Registrada ? 1 : 0);
    EXPECT_EQ(Admin("select count(*) from pg_stat_activity where pid = $1::integer", {std::to_string(vieja)}), "0");
}

// Without the session's identity (a question kept by an older run, say) the
// server's answer still waits for the database transaction that holds the
// transaction's row; and the server answers only for the cashier's own
// transactions, with a wait it bounds.
TEST_F(Desenlaces, LaRespuestaDelServidorEsperaALaTransaccionQueTieneLaFila)
{
    red.Arma("COMMIT", 2, Intermediario::Modo::Retener);
    const std::optional<cExcepcion> error = Registra();
    ASSERT_TRUE(error);
    ASSERT_EQ(error->Tipo(), TipoFalla::ConfirmacionIncierta);
    cRegistroDudoso sinSesion = Dudoso();
    sinSesion.sesion = cSesionServidor();
    EXPECT_EQ(ResuelveConfirmacion(sinSesion, EsperaDesenlace()).estado, Desenlace::EnEspera);

    // The held COMMIT arrives: the old session commits, and the answer says so.
    red.Suelta();
    EsperaSinTransaccion(transaccion.sesion.pid);
    EXPECT_EQ(ResuelveConfirmacion(sinSesion, EsperaDesenlace()).estado, Desenlace::Registrada);
    EXPECT_EQ(Depositos(), 1);

    const struct
    {
        const char* nombre;
        std::string transaccion;
        std::string espera;
        const char* mensaje;
    } rechazos[] = {
        {"another cashier's",
         Admin("insert into transaccion(transaccionid, sucursalid, usuario) "
               "values (nextval('transaccion_seq'), 1, $1) returning transaccionid",
               {demo::Usuario(2)}),
         "100", "es de otro usuario"},
        {"none", "0", "100", "no existe"},
        {"no wait", std::to_string(transaccion.transaccionid), "0", "no está entre 1 y 60000"},
        {"a wait too long", std::to_string(transaccion.transaccionid), "60001", "no está entre 1 y 60000"},
    };
    for (const auto& r : rechazos) {
        SCOPED_TRACE(r.nombre);
        ASSERT_FALSE(r.transaccion.empty());
        Llama("select * from fdesenlacetransaccion($1::integer, $2::integer)",
              cParametros().Texto(r.transaccion.c_str()).Texto(r.espera.c_str()));
        EXPECT_FALSE(ResultadoCorrecto(gResultado));
        EXPECT_NE(ErrorDe(gResultado).Texto().Find(wxString::FromUTF8(r.mensaje)), wxNOT_FOUND)
            << ErrorDe(gResultado).Texto();
        LimpiaResultado();
    }
}

// A row another session holds makes the reply late, on a network that is
// fine: the statement is cancelled and told as late, the session stays, and
// nothing was registered; once the row is free the same items go through.
TEST_F(Desenlaces, UnaFilaTomadaPorOtraSesionEsUnaRespuestaTardiaNoUnaConexionPerdida)
{
    demo::FilaTomada otra(contrato);
    ASSERT_TRUE(otra.Tomada());

    const std::optional<cExcepcion> error = Registra();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Tipo(), TipoFalla::Rechazo);
    EXPECT_EQ(error->Estado(), kEstadoCancelada);
    EXPECT_TRUE(error->Texto().StartsWith("El servidor no ha respondido en 1 segundos")) << error->Texto();
    EXPECT_FALSE(ConexionCaida());
    EXPECT_EQ(PQbackendPID(gConexion), pid);
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(Depositos(), 0);

    // A reader that waits as long is late in the same way.
    Llama("select pg_sleep(3)");
    EXPECT_TRUE(RespuestaTardia());
    EXPECT_FALSE(ConexionCaida());
    LimpiaResultado();
    Llama("select 1");
    EXPECT_FALSE(RespuestaTardia());
    LimpiaResultado();

    otra.Suelta();
    EXPECT_FALSE(Registra().has_value()) << "registered once the row is free";
    EXPECT_EQ(Depositos(), 1);
    EXPECT_EQ(PQbackendPID(gConexion), pid);
}

// The question is kept in the settings store, for the login that left it,
// and a new run reads it back whole; without a store it lives in memory.
TEST(RegistroDudoso, SeGuardaParaSuLoginHastaQueSeOlvida)
{
    gUsuario = "cajero1";
    gServidor = "127.0.0.1";
    gPuerto = "5432";
    gBD = "kavro";
    cRegistroDudoso d;
    d.transaccionid = 1234;
    d.sesion = {4321, "1765905601.123456"};
    d.fecha = cFecha(2026, 12, 15);
    d.cliente = wxString::FromUTF8("0100001, Ana Núñez");
    {
        AjustesTemporales ajustes;
        GuardaRegistroDudoso(d);

        ajustes.Reabre();   // the program started again
        const std::optional<cRegistroDudoso> leido = RegistroDudoso();
        ASSERT_TRUE(leido);
        EXPECT_EQ(leido->transaccionid, 1234);
        EXPECT_EQ(leido->sesion.pid, 4321);
        EXPECT_EQ(leido->sesion.inicio, "1765905601.123456");
        EXPECT_STREQ(leido->fecha.textoAmd, "2026-12-15");
        EXPECT_EQ(leido->cliente, d.cliente);

        // Another cashier, or the same one on another database, has none.
        gUsuario = "cajero2";
        EXPECT_FALSE(RegistroDudoso());
        gUsuario = "cajero1";
        gBD = "otra";
        EXPECT_FALSE(RegistroDudoso());
        gBD = "kavro";

        OlvidaRegistroDudoso();
        ajustes.Reabre();
        EXPECT_FALSE(RegistroDudoso());
        EXPECT_FALSE(wxConfigBase::Get(false)->HasGroup("/TransaccionDudosa"));
    }

    // Without a settings store, in memory.
    GuardaRegistroDudoso(d);
    ASSERT_TRUE(RegistroDudoso());
    EXPECT_EQ(RegistroDudoso()->transaccionid, 1234);
    OlvidaRegistroDudoso();
    EXPECT_FALSE(RegistroDudoso());
    gUsuario.clear();
    gServidor.clear();
    gPuerto.clear();
    gBD.clear();
}

} // namespace
