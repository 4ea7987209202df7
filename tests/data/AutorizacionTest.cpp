/*
 * Tests authorisation codes, module permissions and collection notes against the demo database.
 * The checks cover reading a code, using it only once and only for its own client and loan,
 * sessions racing for one code, and what each series may do in a module. For notes they cover
 * validation order, change tracking, insert, update and read, and a server refusal. What was sent
 * is checked through the captured standard-output trace and through Llamadas(). After any thrown
 * cExcepcion the transaction level must be 0 and the connection idle before AbandonaTransaccion is
 * called.
 */
#include "Registros.h"
#include "data/Autorizacion.h"
#include "data/BloqueTransaccion.h"
#include "data/Conexion.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Llamada.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class Autorizacion : public demo::PruebaRegistros
{
protected:
    // Sets a code to used after looking it up by its code, as the
    // authorisation dialog does; the refusal, or "" when it was accepted.
    std::string Usa(int autorizacion, int cliente, int prestamo)
    {
        PresentaClave(autorizacion);
        cAutorizacion a;
        a.autorizacionid = autorizacion;
        a.clienteid = cliente;
        a.prestamoid = prestamo;
        // Marked as modified, as the dialog leaves it; a successful ActualizaEstatus must clear
        // both modificado and nuevo.
        a.modificado = true;
        testing::internal::CaptureStdout();
        std::string error;
        try {
            a.ActualizaEstatus();
            EXPECT_FALSE(a.modificado || a.nuevo);
        } catch (const cExcepcion& e) {
            error = e.what();
            // Rolled back on the way out: the catch has nothing left to end.
            EXPECT_EQ(gNivelTransaccion, 0);
            EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
            AbandonaTransaccion();
        }
        // Each call overwrites traza, so after the table of cases it holds the last case's output:
        // a refused repeat that still sent its query.
        traza = testing::internal::GetCapturedStdout();
        EXPECT_EQ(gNivelTransaccion, 0);
        return error;
    }
    std::string Estatus(int autorizacion)
    {
        return Admin("select estatus from autorizacion where autorizacionid = $1::integer",
                     {std::to_string(autorizacion)});
    }

    std::string traza;
};

TEST_F(Autorizacion, LeeElCodigoPorSuId)
{
    testing::internal::CaptureStdout();
    cAutorizacion a;
    a.Limpia();
    EXPECT_TRUE(a.nuevo);
    a.Lee();   // id 0: nothing is sent
    EXPECT_TRUE(a.nuevo);
    a.autorizacionid = 3;
    a.Lee();
    // A single query line proves that the Lee on id 0 sent nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "query select * from sautorizacion('3'::integer)\n");
    EXPECT_EQ(a.prestamoid, 1);
    EXPECT_STREQ(a.serie, "B01");
    EXPECT_DOUBLE_EQ(a.bonificacioninteres, 150);
    EXPECT_DOUBLE_EQ(a.bonificacionmoratorio, 80);
    EXPECT_EQ(a.entero6, 2);
    EXPECT_EQ(DeLatin1(a.texto7), wxString::FromUTF8("Sofía Ibáñez"));
    EXPECT_EQ(a.estatus, 0);
    EXPECT_STREQ(a.texto9, "BONIFICA");
    EXPECT_EQ(a.clienteid, 1);
    EXPECT_FALSE(a.nuevo || a.modificado);
    EXPECT_EQ(NombresLlamados(), std::vector<std::string>{"sautorizacion"});
}

TEST_F(Autorizacion, UnCodigoSeUsaUnaVezYSoloParaSuClienteYSuPrestamo)
{
    const int prestamo = NuevoPrestamoVigente(1, 1000);
    const int retiro = NuevaAutorizacion(1, 0);
    const int bono = NuevaAutorizacion(1, prestamo, 20, 10);

    struct Caso
    {
        const char* nombre;
        int autorizacion, cliente, prestamo;
        const char* error;   // "" when accepted
    };
    // The order matters: each code is refused for the wrong client, the wrong loan or a missing
    // loan while still unused, then used, then refused as already used.
    const Caso casos[] = {
        {"another client", retiro, 2, 0, "no corresponde a este cliente"},
        {"a loan for a withdrawal code", retiro, 1, prestamo, "no corresponde a este préstamo"},
        {"a bonus code without its loan", bono, 1, 0, "no corresponde a este préstamo"},
        {"a code that does not exist", 999999, 1, 0, "no existe"},
        {"its own client", retiro, 1, 0, ""},
        {"used again", retiro, 1, 0, "ya fue utilizada"},
        {"a bonus code with its loan", bono, 1, prestamo, ""},
        {"the bonus code again", bono, 1, prestamo, "ya fue utilizada"},
    };
    for (const auto& caso : casos) {
        const std::string error = Usa(caso.autorizacion, caso.cliente, caso.prestamo);
        if (caso.error[0] == '\0') {
            EXPECT_EQ(error, "") << caso.nombre;
        } else {
            // A substring is searched, because the server's message may carry more than the
            // phrase.
            EXPECT_NE(error.find(caso.error), std::string::npos) << caso.nombre << ": " << error;
        }
    }
    EXPECT_EQ(Estatus(retiro), "1");
    EXPECT_EQ(Estatus(bono), "1");
    EXPECT_EQ(traza, "query select * from uautorizacionestatus('" + std::to_string(bono) + "'::integer, '1'::integer, '" +
                         std::to_string(prestamo) + "'::integer)\n");
}

TEST_F(Autorizacion, DeDosSesionesQueCompitenPorUnCodigoSoloUnaLoUsa)
{
    // One session sets the code inside its open transaction; the other asks
    // for the same code meanwhile and must wait for the first to finish.
    struct Caso
    {
        const char* nombre;
        const char* fin;   // how the first session ends
        bool segundaGana;
    };
    // Commit makes the waiting session fail with "ya fue utilizada"; rollback frees the code, so
    // the waiting session uses it.
    for (const Caso& caso : {Caso{"first commits", "commit", false}, Caso{"first rolls back", "rollback", true}}) {
        const int codigo = NuevaAutorizacion(1, 0);
        const std::string id = std::to_string(codigo);
        PGconn* primera = demo::Conecta(demo::Usuario(1), demo::Password(1));
        PGconn* segunda = demo::Conecta(demo::Usuario(2), demo::Password(2));
        ASSERT_TRUE(primera && segunda);
        const char* v[] = {id.c_str(), "1", "0"};
        const char* sql = "select * from uautorizacionestatus($1::integer, $2::integer, $3::integer)";
        EXPECT_TRUE(PresentaClave(codigo, primera) && PresentaClave(codigo, segunda)) << caso.nombre;
        PQclear(PQexec(primera, "begin"));
        PGresult* r = PQexecParams(primera, sql, 3, nullptr, v, nullptr, nullptr, 0);
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << caso.nombre;
        PQclear(r);
        // PQsendQueryParams does not wait, so the test can watch the second session block on the
        // first one's lock.
        ASSERT_EQ(PQsendQueryParams(segunda, sql, 3, nullptr, v, nullptr, nullptr, 0), 1);
        const std::string otra = std::to_string(PQbackendPID(segunda));
        bool espera = false;
        // Polls pg_stat_activity up to 400 times at 25 ms, about ten seconds, until the second
        // backend is waiting on a lock, which proves it is really blocked and not just slow.
        for (int i = 0; i < 400 && !espera; ++i) {
            espera = Admin("select count(*) from pg_stat_activity where pid = $1::integer and wait_event_type = 'Lock'",
                           {otra}) == "1";
            if (!espera)
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        EXPECT_TRUE(espera) << caso.nombre;
        // Ending the first transaction releases the lock, and PQgetResult then returns the second
        // session's outcome.
        PQclear(PQexec(primera, caso.fin));
        r = PQgetResult(segunda);
        const bool segundaUsa = PQresultStatus(r) == PGRES_TUPLES_OK;
        EXPECT_EQ(segundaUsa, caso.segundaGana) << caso.nombre << ": " << PQresultErrorMessage(r);
        if (!segundaUsa) {
            EXPECT_NE(std::string(PQresultErrorMessage(r)).find("ya fue utilizada"), std::string::npos);
        }
        PQclear(r);
        // libpq hands out results until a null one; draining them leaves nothing pending on the
        // connection.
        while ((r = PQgetResult(segunda)) != nullptr)
            PQclear(r);
        EXPECT_EQ(Estatus(codigo), "1") << caso.nombre;
        // usadopor names the user whose session used the code.
        EXPECT_EQ(Admin("select usadopor from autorizacion where autorizacionid = $1::integer", {id}),
                  caso.segundaGana ? demo::Usuario(2) : demo::Usuario(1));
        PQfinish(primera);
        PQfinish(segunda);
    }

    // And all at once: several sessions, one code, one winner.
    const int codigo = NuevaAutorizacion(1, 0);
    const std::string id = std::to_string(codigo), clave = ClaveDe(codigo);
    std::atomic<int> ganadoras{0};
    std::vector<std::thread> hilos;
    // Six threads across three users (n % 3) race for one code; exactly one of them must get rows
    // back.
    for (int n = 0; n < 6; ++n)
        hilos.emplace_back([&, n] {
            PGconn* c = demo::Conecta(demo::Usuario(1 + n % 3), demo::Password(1 + n % 3));
            if (c == nullptr)
                return;
            demo::BuscaClave(c, clave);
            const char* v[] = {id.c_str(), "1", "0"};
            PGresult* r = PQexecParams(c, "select * from uautorizacionestatus($1::integer, $2::integer, $3::integer)",
                                       3, nullptr, v, nullptr, nullptr, 0);
            if (PQresultStatus(r) == PGRES_TUPLES_OK)
                ++ganadoras;
            PQclear(r);
            PQfinish(c);
        });
    for (auto& h : hilos)
        h.join();
    EXPECT_EQ(ganadoras.load(), 1);
}

TEST_F(Autorizacion, ElPermisoDeUnModuloEsElDelServidorOCero)
{
    struct Caso
    {
        const char* serie;
        int modulo;
        int permiso;
    };
    const Caso casos[] = {
        {"A01", 312, 1}, {"A02", 312, 2}, {"A02", 311, 0}, {"A02", 1111, 0}, {"ZZZ", 312, 0}, {"A01XYZ", 312, 0},
    };
    testing::internal::CaptureStdout();
    for (const auto& caso : casos) {
        cPermisoModulo p;
        EXPECT_EQ(p.Consulta(caso.modulo, caso.serie), caso.permiso) << caso.serie << " " << caso.modulo;
        EXPECT_EQ(p.permiso, caso.permiso);
        EXPECT_EQ(p.modulo, caso.modulo);
        // Only the first three characters fit in p.serie: "A01XYZ" is kept as "A01".
        EXPECT_EQ(std::string(p.serie), std::string(caso.serie).substr(0, 3));
    }
    const std::string salida = testing::internal::GetCapturedStdout();
    // Only the first captured line is checked: the call for A01 on module 312.
    EXPECT_EQ(salida.substr(0, salida.find('\n')), "select * from fpermisomodulo('A01'::text, '312'::integer)");
    // The whole series goes to the server, never a cut one that might be another user's.
    EXPECT_EQ(Llamadas().back().argumentos.at(0), "A01XYZ");
}

// ---- collection notes

TEST(GestionValida, LaPrimeraReglaGana)
{
    struct Caso
    {
        int evento;
        const char* serie;
        int prestamo;
        const char* error;
    };
    // Each case fills one more field, so the error names the first missing one in the order event,
    // series, loan; {0, "", 0} reports only the event.
    const Caso casos[] = {
        {0, "", 0, "No ha especificado el evento"},
        {1, "", 0, "No ha especificado la serie"},
        {1, "A01", 0, "No ha especificado el prestamo"},
        {1, "A01", 1, ""},
    };
    for (const auto& caso : casos) {
        cGestion g;
        g.eventoid = caso.evento;
        CopiaCampo(g.serie, caso.serie);
        g.prestamoid = caso.prestamo;
        std::string error;
        try {
            // A throw skips EXPECT_TRUE, and the message is compared instead; a return must give
            // true, with an error of "".
            EXPECT_TRUE(g.Valida());
        } catch (const cExcepcion& e) {
            error = e.what();
        }
        EXPECT_EQ(error, caso.error);
    }
}

TEST(GestionSetters, SoloUnCambioMarcaModificado)
{
    cGestion g;
    // An empty text on a fresh record is no change.
    g.FijaTexto("");
    EXPECT_FALSE(g.modificado);
    g.FijaTexto("LLAMADA");
    EXPECT_TRUE(g.modificado);
    g.modificado = false;
    g.FijaTexto("LLAMADA");
    EXPECT_FALSE(g.modificado);

    // Over-long text is cut to the field, and the cut text is no change.
    const std::string largo(2000, 'X');
    g.FijaResultado(largo.c_str());
    // The field holds 257 characters, so 2000 X's are cut to 257.
    EXPECT_EQ(std::string(g.resultado), largo.substr(0, 257));
    g.modificado = false;
    g.FijaResultado(largo.c_str());
    EXPECT_FALSE(g.modificado);

    g.FijaFechaGestion(cFecha(2026, 1, 15));
    EXPECT_TRUE(g.modificado);
    g.modificado = false;
    g.FijaFechaGestion(cFecha(2026, 1, 15));
    EXPECT_FALSE(g.modificado);
    // A record without a date takes even the same no-date as a change.
    g.fechavigencia = cFecha("00/00/0000");
    g.FijaFechaVigencia(cFecha("00/00/0000"));
    EXPECT_TRUE(g.modificado);
}

class Gestion : public demo::PruebaRegistros
{
};

TEST_F(Gestion, SeInsertaConSuIdNuevoSeActualizaYSinCambiosNoSeEnviaNada)
{
    testing::internal::CaptureStdout();
    cGestion g;
    g.Limpia();
    g.Inserta();   // unchanged and invalid: nothing sent, nothing thrown
    g.Actualiza();
    EXPECT_TRUE(Llamadas().empty());

    g.eventoid = 3;
    CopiaCampo(g.serie, "A01");
    g.prestamoid = 1;
    g.entero3 = 77;
    CopiaCampo(g.texto7, "12:00");
    g.entero11 = 1;
    g.FijaFechaGestion(cFecha(2026, 1, 15));
    g.FijaFechaVigencia(cFecha(2026, 1, 22));
    // The fields hold Latin-1, while the recorded call arguments read back as UTF-8.
    g.FijaTexto(ALatin1(wxString::FromUTF8("PROMESA DE PAGO EN VISITA AL NEGOCIO")).c_str());
    g.FijaResultado(ALatin1(wxString::FromUTF8("PAGARÁ EL JUEVES")).c_str());
    g.Inserta();
    // The new row is the one with the highest id.
    const std::string id = Admin("select max(gestionid) from gestion");
    EXPECT_EQ(std::to_string(g.gestionid), id);
    EXPECT_FALSE(g.modificado || g.nuevo);
    EXPECT_EQ(gNivelTransaccion, 0);
    auto llamadas = Llamadas();
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].funcion, "igestion");
    // entero3 (77) and texto7 ("12:00") are not among the arguments igestion receives.
    EXPECT_EQ(llamadas[0].argumentos,
              (std::vector<std::string>{"0", "3", "A01", "1", "2026-01-15", "PROMESA DE PAGO EN VISITA AL NEGOCIO",
                                        "PAGARÁ EL JUEVES", "2026-01-22", "1", "0"}));

    cGestion leida;
    leida.gestionid = g.gestionid;
    leida.Lee();
    EXPECT_EQ(DeLatin1(leida.resultado), wxString::FromUTF8("PAGARÁ EL JUEVES"));
    EXPECT_STREQ(leida.fechavigencia.textoAmd, "2026-01-22");
    EXPECT_EQ(leida.entero11, 1);
    EXPECT_EQ(leida.eventoid, 3);

    leida.Actualiza();   // unchanged
    leida.FijaTexto(leida.texto);
    leida.Actualiza();
    // Neither an unchanged record nor setting the same text again sends an update; the one earlier
    // call is the sgestion read.
    EXPECT_EQ(Llamadas().size(), 2u);   // only the read

    leida.FijaResultado("PAGO COMPLETO");
    leida.Actualiza();
    llamadas = Llamadas();
    ASSERT_EQ(llamadas.size(), 3u);
    EXPECT_EQ(llamadas[2].funcion, "ugestion");
    // Argument 0 is the record's id and argument 6 its result.
    EXPECT_EQ(llamadas[2].argumentos.at(0), id);
    EXPECT_EQ(llamadas[2].argumentos.at(6), "PAGO COMPLETO");
    EXPECT_EQ(Admin("select resultado from gestion where gestionid = $1::integer", {id}), "PAGO COMPLETO");
    const std::string salida = testing::internal::GetCapturedStdout();
    EXPECT_NE(salida.find("query select igestion('0'::integer, '3'::integer"), std::string::npos);
    EXPECT_NE(salida.find("query select * from sgestion('" + id + "'::integer)"), std::string::npos);
}

TEST_F(Gestion, UnRechazoDelServidorSeLanzaConLaTransaccionYaDeshecha)
{
    cGestion g;
    g.eventoid = 99;
    CopiaCampo(g.serie, "A01");
    g.prestamoid = 1;
    g.modificado = true;
    testing::internal::CaptureStdout();
    try {
        g.Inserta();
        ADD_FAILURE() << "an unknown event was stored";
    } catch (const cExcepcion& e) {
        EXPECT_EQ(e.Texto(), "El evento 99 no existe");
        // P0001 is the SQLSTATE of an exception raised by a server function.
        EXPECT_EQ(e.Estado(), "P0001");
        EXPECT_EQ(gNivelTransaccion, 0);
        EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
        AbandonaTransaccion();
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gNivelTransaccion, 0);
    // The refused record keeps modificado set and gestionid 0, so nothing on it claims it was
    // stored.
    EXPECT_TRUE(g.modificado);
    EXPECT_EQ(g.gestionid, 0);
}

} // namespace
