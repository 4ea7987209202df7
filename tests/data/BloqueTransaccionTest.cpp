// The transaction block of a scope: what it sends on the way in and out,
// read from libpq's own trace of the protocol, and what the server kept.

#include "BaseDemo.h"
#include "data/BloqueTransaccion.h"
#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/Excepcion.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Traza.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The transaction commands sent on gConexion while it lives, in order.
class ComandosEnviados
{
public:
    ComandosEnviados() : m_archivo(std::tmpfile())
    {
        PQtrace(gConexion, m_archivo);
        PQsetTraceFlags(gConexion, PQTRACE_SUPPRESS_TIMESTAMPS);
    }
    ~ComandosEnviados()
    {
        PQuntrace(gConexion);
        std::fclose(m_archivo);
    }
    ComandosEnviados(const ComandosEnviados&) = delete;
    ComandosEnviados& operator=(const ComandosEnviados&) = delete;

    std::vector<std::string> Lista() const
    {
        std::fflush(m_archivo);
        std::rewind(m_archivo);
        std::string traza;
        char bloque[4096];
        for (size_t n; (n = std::fread(bloque, 1, sizeof bloque, m_archivo)) > 0;)
            traza.append(bloque, n);
        // The statement text of each Parse message the client sent.
        std::vector<std::string> comandos;
        for (size_t p = traza.find("Parse"); p != std::string::npos; p = traza.find("Parse", p + 1)) {
            const std::string linea = traza.substr(p, traza.find('\n', p) - p);
            for (const char* c : {"BEGIN;", "COMMIT;", "ROLLBACK;"})
                if (linea.find(std::string("\"") + c + "\"") != std::string::npos)
                    comandos.push_back(c);
        }
        return comandos;
    }

private:
    std::FILE* m_archivo;
};

// The test-only deferred table is reached through the test admin's own
// connection, which stands in for the cashier's here.
class BloqueTransaccion : public demo::PruebaBD
{
protected:
    BloqueTransaccion() : PruebaBD(true) {}

    void TearDown() override
    {
        Admin("delete from prueba_diferida where pruebaid between 9100 and 9199");
        demo::PruebaBD::TearDown();
    }

    // A row that the server checks only at COMMIT: padre 424242 does not
    // exist, so the COMMIT is refused.
    static void Inserta(int id, bool valida = true)
    {
        cParametros p;
        p.Entero(id);
        if (valida)
            p.Nulo();
        else
            p.Entero(424242);
        LlamaEscritura("select iprueba_diferida($1::integer, $2::integer)", p, Traza::Simple);
        LimpiaResultado();
    }

    std::string Guardada(int id)
    {
        return Admin("select count(*) from prueba_diferida where pruebaid = $1::integer", {std::to_string(id)});
    }
};

TEST_F(BloqueTransaccion, DeshaceAlSalirSinConfirmarYNadaMasDespues)
{
    using Lista = std::vector<std::string>;
    const Lista confirmada = {"BEGIN;", "COMMIT;"}, deshecha = {"BEGIN;", "ROLLBACK;"};
    struct
    {
        const char* nombre;
        int id;
        std::function<void(int)> paso;
        Lista enviados;
        const char* guardada;
        bool lanza;
    } casos[] = {
        {"confirmed", 9101,
         [](int id) {
             cBloqueTransaccion bloque;
             Inserta(id);
             bloque.Confirma();
         },
         confirmada, "1", false},
        {"a throw before Confirma", 9102,
         [](int id) {
             cBloqueTransaccion bloque;
             Inserta(id);
             throw cExcepcion("No ha especificado la cantidad");
         },
         deshecha, "0", true},
        {"a writer the server refuses", 9103,
         [](int id) {
             cBloqueTransaccion bloque;
             Inserta(id);
             LlamaEscritura("select ffalla($1::text)", cParametros().Texto("rechazado"), Traza::Simple);
             bloque.Confirma();
         },
         deshecha, "0", true},
        {"left without Confirma and without a throw", 9104,
         [](int id) {
             cBloqueTransaccion bloque;
             Inserta(id);
         },
         deshecha, "0", false},
        {"a COMMIT the server refuses", 9105,
         [](int id) {
             cBloqueTransaccion bloque;
             Inserta(id, false);
             bloque.Confirma();
         },
         confirmada, "0", true},
        // Nested, as the cash-count lines inside a registration: only the
        // outermost block sends anything.
        {"nested, both confirmed", 9106,
         [](int id) {
             cBloqueTransaccion registro;
             {
                 cBloqueTransaccion linea;
                 Inserta(id);
                 linea.Confirma();
             }
             EXPECT_EQ(gNivelTransaccion, 1);
             EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_INTRANS);
             registro.Confirma();
         },
         confirmada, "1", false},
        {"nested, the inner one throws", 9107,
         [](int id) {
             cBloqueTransaccion registro;
             Inserta(id);
             cBloqueTransaccion linea;
             LlamaEscritura("select ffalla($1::text)", cParametros().Texto("rechazado"), Traza::Simple);
             linea.Confirma();
             registro.Confirma();
         },
         deshecha, "0", true},
        {"nested, the outer one throws after the inner one confirmed", 9108,
         [](int id) {
             cBloqueTransaccion registro;
             {
                 cBloqueTransaccion linea;
                 Inserta(id);
                 linea.Confirma();
             }
             throw cExcepcion("No se pudo obtener el folio");
         },
         deshecha, "0", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Lista enviados;
        bool lanzo = false;
        {
            ComandosEnviados comandos;
            testing::internal::CaptureStdout();
            try {
                c.paso(c.id);
            } catch (const cExcepcion& error) {
                lanzo = true;
                // By the time the catch runs the server has nothing open,
                // and the catch convention sends nothing more.
                EXPECT_EQ(gNivelTransaccion, 0);
                EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
                AbandonaTransaccion();
            }
            testing::internal::GetCapturedStdout();
            enviados = comandos.Lista();
        }
        EXPECT_EQ(lanzo, c.lanza);
        EXPECT_EQ(enviados, c.enviados);
        EXPECT_EQ(gNivelTransaccion, 0);
        EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
        EXPECT_EQ(Guardada(c.id), c.guardada);
    }
}

// The ROLLBACK of a block left on a dead connection cannot be sent; the
// block still ends quietly and the error that unwound it arrives intact.
TEST_F(BloqueTransaccion, ConLaConexionCaidaTerminaSinLanzar)
{
    testing::internal::CaptureStdout();
    try {
        cBloqueTransaccion bloque;
        Inserta(9110);
        ASSERT_EQ(Admin("select pg_terminate_backend($1::integer)", {std::to_string(pid)}), "t");
        Inserta(9111);
        ADD_FAILURE() << "a write on a terminated session went through";
    } catch (const cExcepcion& error) {
        EXPECT_TRUE(error.SinConexion()) << error.what();
        EXPECT_EQ(error.Texto(), TextoConexionPerdida());
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(Guardada(9110), "0");
}

// The cashier's own connection: the transaction numbers come from the
// server's own function, as the registration takes them.
class BloqueAnidado : public demo::PruebaBD
{
protected:
    // A transaction number taken on gConexion; 0 when the server gives none.
    static int TomaNumero()
    {
        Llama("select * from utransaccionid($1::integer)", cParametros().Entero(1), Traza::Query);
        const int numero = Filas(gResultado) >= 1 ? EnteroDe(cLectorFila(gResultado, 0).Valor(0)) : 0;
        LimpiaResultado();
        return numero;
    }

    // Transaction numbers the cashier took since the moment given that the
    // server kept.
    std::string Guardados(const std::string& desde)
    {
        return Admin("select count(*) from transaccion where tomada >= $1::timestamptz and usuario = $2",
                     {desde, demo::Usuario()});
    }
};

// An inner block that fails gives the whole transaction up, even when its
// caller catches the failure and goes on: what the caller sends next still
// runs inside the transaction, no level of it can be confirmed, and the
// outermost block rolls it all back.
TEST_F(BloqueAnidado, UnaFallaInternaDeshaceTodoAunqueElLlamadorSiga)
{
    using Lista = std::vector<std::string>;
    struct
    {
        const char* nombre;
        std::function<void()> falla;
        bool numeroEnMedio;   // the server still hands out numbers in between
    } casos[] = {
        {"the program refuses inside the inner block",
         [] {
             cBloqueTransaccion linea;
             throw cExcepcion("No ha especificado la cantidad");
         },
         true},
        // The server's transaction is aborted from then on: what follows fails.
        {"the server refuses the inner block's writer",
         [] {
             cBloqueTransaccion linea;
             LlamaEscritura("select * from utransaccionid($1::integer)", cParametros().Entero(999), Traza::Query);
             linea.Confirma();
         },
         false},
        {"the inner block is left without Confirma", [] { cBloqueTransaccion linea; }, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string desde = Admin("select clock_timestamp()");
        testing::internal::CaptureStdout();
        int enMedio = 0, siguiente = -1;
        std::optional<cExcepcion> alConfirmar;
        Lista enviados;
        {
            ComandosEnviados comandos;
            {
                cBloqueTransaccion registro;
                try {
                    c.falla();
                } catch (const cExcepcion&) {
                    // The caller goes on.
                }
                EXPECT_EQ(gNivelTransaccion, 1);
                EXPECT_NE(PQtransactionStatus(gConexion), PQTRANS_IDLE);
                enMedio = TomaNumero();
                // A nested block inside the given-up transaction cannot be
                // confirmed either: no number comes out of it.
                cSucursal sucursal;
                sucursal.sucursalid = 1;
                siguiente = sucursal.SiguienteTransaccion();
                EXPECT_NE(PQtransactionStatus(gConexion), PQTRANS_IDLE);
                try {
                    registro.Confirma();
                } catch (const cExcepcion& error) {
                    alConfirmar.emplace(error);
                }
            }
            enviados = comandos.Lista();
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(enMedio > 0, c.numeroEnMedio);
        EXPECT_EQ(siguiente, 0);
        ASSERT_TRUE(alConfirmar.has_value());
        EXPECT_EQ(alConfirmar->Texto(), wxString::FromUTF8("Una parte de la operación falló y la transacción se "
                                                           "deshizo; no se guardó nada"));
        EXPECT_FALSE(alConfirmar->SinConexion());
        EXPECT_EQ(enviados, (Lista{"BEGIN;", "ROLLBACK;"}));
        EXPECT_EQ(gNivelTransaccion, 0);
        EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
        EXPECT_EQ(Guardados(desde), "0");

        // The next block is a transaction of its own and keeps what it took.
        testing::internal::CaptureStdout();
        int numero = 0;
        {
            ComandosEnviados comandos;
            {
                cBloqueTransaccion bloque;
                numero = TomaNumero();
                EXPECT_NO_THROW(bloque.Confirma());
            }
            enviados = comandos.Lista();
        }
        testing::internal::GetCapturedStdout();
        EXPECT_GT(numero, 0);
        EXPECT_EQ(enviados, (Lista{"BEGIN;", "COMMIT;"}));
        EXPECT_EQ(Guardados(desde), "1");
    }
}

} // namespace
