// The error a call throws carries the server's SQLSTATE beside its words,
// so a refused right, a refusal of the business rules and a lost
// connection are told apart without reading the message.

#include "BaseDemo.h"
#include "data/Excepcion.h"
#include "data/Llamada.h"
#include "data/Traza.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Demo cashier 1 (branch 1, series A01) on the program's connection.
using Excepcion = demo::PruebaBD;

TEST_F(Excepcion, ElEstadoDelServidorDistingueUnPermisoDeUnRechazo)
{
    // For the test A01 lacks the savings balance query (module 310).
    struct Devuelve
    {
        std::function<void()> devuelve;
        ~Devuelve() { devuelve(); }
    } devuelve{[this] { Admin("update permiso set permiso = 1 where serie = 'A01' and modulo = 310"); }};
    Admin("update permiso set permiso = 0 where serie = 'A01' and modulo = 310");
    struct
    {
        const char* nombre;
        const char* sentencia;
        cParametros parametros;
        const char* estado;
        const char* palabras;   // part of the server's text, which the box shows as it came
        bool sinPermiso;
    } casos[] = {
        // A function the cashier's role may not execute.
        {"a helper out of the cashier's reach", "select kavro_llamada($1::text, $2::text)",
         cParametros().Texto("fdeposito").Texto("x"), "42501", "kavro_llamada", true},
        // A module right the series lacks, refused by the function itself in its own words.
        {"a module right the series lacks", "select * from sconsultasaldo($1::integer, $2::text)",
         cParametros().Entero(1).Texto("01/01/2026"), "42501", "La serie A01 no tiene acceso a la consulta de haberes",
         true},
        // Functions she may execute, refusing what they were handed.
        {"another branch's transaction number", "select * from utransaccionid($1::integer)", cParametros().Entero(2),
         "P0001", "La sucursal 2 no corresponde al usuario", false},
        {"a number that is none", "select * from ssucursal($1::integer)", cParametros().Texto("x"), "22P02", "integer", false},
    };
    testing::internal::CaptureStdout();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        try {
            LlamaEscritura(c.sentencia, c.parametros, Traza::Simple);
            ADD_FAILURE() << "the server accepted it";
        } catch (const cExcepcion& error) {
            EXPECT_EQ(error.Estado(), c.estado) << error.what();
            EXPECT_EQ(error.SinPermiso(), c.sinPermiso);
            EXPECT_EQ(error.Tipo(), TipoFalla::Rechazo);
            EXPECT_FALSE(error.SinConexion());
            EXPECT_NE(error.Texto().Find(wxString::FromUTF8(c.palabras)), wxNOT_FOUND) << error.what();
        }
        LimpiaResultado();
    }
    testing::internal::GetCapturedStdout();
}

// The kind of failure follows from the SQLSTATE alone: class 08 is a lost
// connection, 08007 one lost with a COMMIT unanswered, anything else (and
// none, a refusal of the program itself) is a refusal.
TEST(EstadoDeLaExcepcion, ElTipoDeFallaSaleDelEstado)
{
    const struct
    {
        cExcepcion excepcion;
        const char* estado;
        TipoFalla tipo;
    } casos[] = {
        {cExcepcion("No ha especificado la cantidad"), "", TipoFalla::Rechazo},
        {cExcepcion("x", TipoFalla::ConexionPerdida), "08006", TipoFalla::ConexionPerdida},
        {cExcepcion("x", TipoFalla::ConfirmacionIncierta), "08007", TipoFalla::ConfirmacionIncierta},
        {cExcepcion("x", "08P01"), "08P01", TipoFalla::ConexionPerdida},
        {cExcepcion("x", "42501"), "42501", TipoFalla::Rechazo},
        {cExcepcion::DelServidor("La sucursal 2 no existe\n", "P0001"), "P0001", TipoFalla::Rechazo},
        {cExcepcion::DelCliente("could not connect\n"), "", TipoFalla::Rechazo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.excepcion.what());
        EXPECT_EQ(c.excepcion.Estado(), c.estado);
        EXPECT_EQ(c.excepcion.Tipo(), c.tipo);
        EXPECT_EQ(c.excepcion.SinConexion(), c.tipo != TipoFalla::Rechazo);
        EXPECT_EQ(c.excepcion.SinPermiso(), std::string(c.estado) == "42501");
    }
}

} // namespace
