#include "PruebaRed.h"
#include "Registros.h"
#include "data/BloqueTransaccion.h"
#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/Espera.h"
#include "data/Excepcion.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "data/Traza.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A cashier of branch 1 whose connection goes through a relay that can fail
// like a network.
class ConexionPerdida : public PruebaRed<demo::PruebaRegistros>
{
protected:
    std::string Transacciones(int id)
    {
        return Admin("select count(*) from transaccion where transaccionid = $1::integer", {std::to_string(id)});
    }
};

bool EmpiezaCon(const wxString& texto, const wxString& inicio) { return texto.StartsWith(inicio); }

TEST_F(ConexionPerdida, UnaSesionCortadaSeNombraComoTalYSeReconectaConSuRuta)
{
    ASSERT_EQ(Admin("select pg_terminate_backend($1::integer)", {std::to_string(pid)}), "t");
    Llama("select * from ssucursal($1::integer)", cParametros().Entero(1));
    EXPECT_TRUE(ConexionCaida());
    const cExcepcion error = ErrorDe(gResultado);
    LimpiaResultado();
    EXPECT_EQ(error.Tipo(), TipoFalla::ConexionPerdida);
    EXPECT_EQ(error.Estado().substr(0, 2), "08") << error.Estado();
    EXPECT_TRUE(EmpiezaCon(error.Texto(), TextoConexionPerdida())) << error.Texto();

    // The next command reconnects, as the same user, with the login's search path.
    ASSERT_NO_THROW(AseguraConexion());
    EXPECT_FALSE(ConexionCaida());
    EXPECT_NE(PQbackendPID(gConexion), pid);
    Llama("select current_setting('search_path'), session_user");
    ASSERT_EQ(Filas(gResultado), 1);
    EXPECT_STREQ(PQgetvalue(gResultado, 0, 0), "public, suc01");
    EXPECT_EQ(PQgetvalue(gResultado, 0, 1), demo::Usuario(1));
    LimpiaResultado();

    // A connection that died while idle is found out and opened again too.
    const int segundo = PQbackendPID(gConexion);
    ASSERT_EQ(Admin("select pg_terminate_backend($1::integer)", {std::to_string(segundo)}), "t");
    ASSERT_NO_THROW(AseguraConexion());
    EXPECT_NE(PQbackendPID(gConexion), segundo);
}

TEST_F(ConexionPerdida, SinServidorNoSeReconectaYSeDiceEnLugarDeUnRechazo)
{
    red.Apaga();
    try {
        LlamaEscritura("select * from utransaccionid($1::integer)", cParametros().Entero(1), Traza::Query);
        ADD_FAILURE() << "a write on a dead connection went through";
    } catch (const cExcepcion& error) {
        EXPECT_EQ(error.Tipo(), TipoFalla::ConexionPerdida);
    }
    try {
        AseguraConexion();
        ADD_FAILURE() << "reconnected to a stopped server";
    } catch (const cExcepcion& error) {
        EXPECT_EQ(error.Tipo(), TipoFalla::ConexionPerdida);
        EXPECT_TRUE(EmpiezaCon(error.Texto(), TextoConexionPerdida() + wxString::FromUTF8(" No se pudo volver a conectar")))
            << error.Texto();
    }
    // A COMMIT that cannot even be sent keeps nothing, and says so plainly.
    IniciaTransaccion();
    try {
        ConfirmaTransaccion();
        ADD_FAILURE() << "a COMMIT on a dead connection passed";
    } catch (const cExcepcion& error) {
        EXPECT_EQ(error.Tipo(), TipoFalla::ConexionPerdida);
    }
    EXPECT_EQ(gNivelTransaccion, 0);

    red.Enciende();
    ASSERT_NO_THROW(AseguraConexion());
    EXPECT_FALSE(ConexionCaida());
}

// A COMMIT that goes unanswered is neither success nor failure: whatever
// happened on the way, the caller learns that only the server knows.
TEST_F(ConexionPerdida, UnCommitSinRespuestaEsIncierto)
{
    const struct
    {
        Intermediario::Modo modo;
        const char* guardada;   // what the server holds afterwards
    } casos[] = {
        {Intermediario::Modo::SoltarRespuesta, "1"},
        {Intermediario::Modo::SoltarPeticion, "0"},
        {Intermediario::Modo::Detener, "1"},
    };
    gEsperaRespuesta = 2;
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.modo));
        ASSERT_NO_THROW(AseguraConexion());
        red.Arma("COMMIT", 1, c.modo);
        IniciaTransaccion();
        LlamaEscritura("select * from utransaccionid($1::integer)", cParametros().Entero(1), Traza::Query);
        const int id = EnteroDe(PQgetvalue(gResultado, 0, 0));
        LimpiaResultado();
        std::optional<cExcepcion> error;
        try {
            ConfirmaTransaccion();
        } catch (const cExcepcion& e) {
            error = e;
        }
        ASSERT_TRUE(red.Disparado());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Tipo(), TipoFalla::ConfirmacionIncierta);
        EXPECT_EQ(error->Estado(), kEstadoConfirmacionIncierta);
        EXPECT_TRUE(EmpiezaCon(error->Texto(), TextoConexionPerdida())) << error->Texto();
        EXPECT_EQ(gNivelTransaccion, 0);
        // The relay closes the stalled server side only once the program has
        // given up; a new session may wait for the old one to end.
        ASSERT_NO_THROW(AseguraConexion());
        EXPECT_EQ(Transacciones(id), c.guardada);
    }
}

TEST_F(ConexionPerdida, UnaRespuestaQueNoLlegaTerminaLaEsperaComoConexionPerdida)
{
    gEsperaRespuesta = 1;
    red.Arma("ssucursal", 1, Intermediario::Modo::Detener);
    Llama("select * from ssucursal($1::integer)", cParametros().Entero(1));
    EXPECT_TRUE(red.Disparado());
    EXPECT_EQ(Filas(gResultado), 0);
    EXPECT_TRUE(ConexionCaida());
    EXPECT_EQ(ErrorDe(gResultado).Tipo(), TipoFalla::ConexionPerdida);
    LimpiaResultado();
}

// A statement that is known to take long (the synchronisation) is not cut.
TEST_F(ConexionPerdida, UnaEsperaSinLimiteDejaTerminarLoQueTardaMucho)
{
    gEsperaRespuesta = 1;
    {
        const cEsperaSinLimite sinLimite;
        Llama("select pg_sleep(2)");
        EXPECT_TRUE(ResultadoCorrecto(gResultado));
        EXPECT_FALSE(ConexionCaida());
        LimpiaResultado();
    }
    EXPECT_EQ(gEsperaRespuesta, 1);
}

// The number a registration needs, refused by the server: its own words,
// without "try again" where trying again cannot help.
TEST_F(ConexionPerdida, UnNumeroRehusadoMuestraLaRazonDelServidor)
{
    gSucursalId = 2;   // the preferences name a branch that is not the cashier's
    cTransaccion transaccion;
    try {
        transaccion.Registra();
        ADD_FAILURE() << "registered under another branch";
    } catch (const cExcepcion& error) {
        EXPECT_EQ(error.Texto(), wxString::FromUTF8("La sucursal 2 no corresponde al usuario " + demo::Usuario(1) +
                                                    "\nNo se registró nada."));
        EXPECT_EQ(error.Tipo(), TipoFalla::Rechazo);
        // Told with more words, it is still the server's refusal.
        EXPECT_EQ(error.Estado(), "P0001");
    }

    gSucursalId = 1;
    red.Apaga();
    try {
        transaccion.Registra();
        ADD_FAILURE() << "registered without a server";
    } catch (const cExcepcion& error) {
        EXPECT_EQ(error.Tipo(), TipoFalla::ConexionPerdida);
        EXPECT_TRUE(EmpiezaCon(error.Texto(), TextoConexionPerdida())) << error.Texto();
    }
}

} // namespace
