#include "BaseDemo.h"
#include "CapturaDialogos.h"
#include "data/BloqueTransaccion.h"
#include "data/Conexion.h"
#include "data/Excepcion.h"
#include "data/Llamada.h"
#include "data/Traza.h"
#include "ui/Dialogos.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The catch of the user actions: what the server still has open is rolled
// back, then its box shows the server's own text. The failing writer is a
// test-only function, which no cashier may call: gConexion is the test
// admin's.
class ConvencionDeError : public demo::PruebaBD
{
protected:
    ConvencionDeError() : PruebaBD(true) {}
};

TEST_F(ConvencionDeError, ElErrorDelServidorConAcentosLlegaIntactoALaCaja)
{
    const wxString texto = wxString::FromUTF8("La contraseña no es válida");
    CapturaDialogos captura;
    IniciaTransaccion();
    IniciaTransaccion();
    try {
        LlamaEscritura("select ffalla($1::text)", cParametros().Texto(texto), Traza::Query);
        FAIL() << "a failing writer did not throw";
    } catch (const cExcepcion& e) {
        EXPECT_EQ(gNivelTransaccion, 2);   // the writer leaves the depth to the catch
        AtrapaError(e);
    }
    ASSERT_EQ(captura.cajas.size(), 1u);
    EXPECT_EQ(captura.cajas[0].titulo, "Error");
    EXPECT_EQ(captura.cajas[0].mensaje, texto);
    EXPECT_TRUE(captura.cajas[0].estilo & wxICON_ERROR);
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
}

// A connection lost in the middle of a transaction: the catch ends what it
// can without a server and the cashier gets one error box, never a second
// one from the rollback that cannot be sent.
TEST_F(ConvencionDeError, UnaConexionPerdidaEnLaTransaccionDaUnaSolaCajaDeError)
{
    IniciaTransaccion();
    std::optional<cExcepcion> error;
    try {
        LlamaEscritura("select pg_terminate_backend(pg_backend_pid())", cParametros(), Traza::Query);
    } catch (const cExcepcion& e) {
        error = e;
    }
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->SinConexion());
    EXPECT_TRUE(ConexionCaida());
    CapturaDialogos captura;
    AtrapaError(*error);
    ASSERT_EQ(captura.cajas.size(), 1u);
    EXPECT_EQ(captura.cajas[0].titulo, "Error");
    EXPECT_FALSE(captura.cajas[0].mensaje.empty());
    EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(ConvencionDeError, LaConvencionSinTransaccionNoEnviaNada)
{
    CapturaDialogos captura;
    gNivelTransaccion = -3;
    AtrapaError(cExcepcion("No ha especificado el movimiento"));
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
    EXPECT_TRUE(Llamadas().empty());
    ASSERT_EQ(captura.cajas.size(), 1u);
    EXPECT_EQ(captura.cajas[0].mensaje, "No ha especificado el movimiento");
}

} // namespace
