// Authorisation codes as the program uses them: looked up by the code the
// supervisor handed out, set to used by that same session right after, and
// then spent by one movement only.

#include "Servidor.h"
#include "data/Conexion.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

class Codigos : public demo::PruebaServidor
{
protected:
    void SetUp() override
    {
        demo::PruebaServidor::SetUp();
        if (HasFatalFailure())
            return;
        contrato = std::to_string(NuevoContrato(1, "04", 1000));
    }
    void TearDown() override
    {
        Admin("delete from intento_clave");
        demo::PruebaServidor::TearDown();
    }

    std::string Emite() { return std::to_string(NuevaAutorizacion(1, 0)); }

    static demo::Respuesta Busca(PGconn* c, const std::string& clave)
    {
        return demo::Ejecuta(c, "select * from sautorizacion($1::text)", {clave});
    }
    static demo::Respuesta Usa(PGconn* c, const std::string& id)
    {
        return demo::Ejecuta(c, "select * from uautorizacionestatus($1::integer, 1, 0)", {id});
    }
    demo::Respuesta Retira(PGconn* c, const std::string& id)
    {
        const std::string t = demo::Ejecuta(c, "select * from utransaccionid(1)").filas.at(0).at(0);
        return demo::Ejecuta(c, "select * from fretiro($1::integer, 1, 0, $2::integer, (select * from fbuscaserie("
                                "session_user::text)), current_date, '04', 100, 0, '', $3::integer)",
                             {t, contrato, id});
    }

    std::string contrato;
};

TEST_F(Codigos, LasClavesSonLargasAleatoriasYDistintas)
{
    // Four groups of five symbols, dashes between them; the symbols are the
    // capitals and digits less I, O, 0 and 1, which read alike.
    const auto tieneSuForma = [](const std::string& c) {
        const std::string alfabeto = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        if (c.size() != 23)
            return false;
        for (size_t i = 0; i < c.size(); ++i)
            if (i % 6 == 5 ? c[i] != '-' : alfabeto.find(c[i]) == std::string::npos)
                return false;
        return true;
    };
    std::set<std::string> claves;
    // The demo's codes, and as many again drawn now.
    for (const auto& fila : demo::Ejecuta(admin, "select clave from clave_demo", {}, false).filas)
        claves.insert(fila.at(0));
    EXPECT_GE(claves.size(), 4u);
    for (int i = 0; i < 50; ++i)
        claves.insert(Admin("select kavro_clave_aleatoria()"));
    EXPECT_GE(claves.size(), 54u);
    std::set<char> simbolos;
    for (const auto& c : claves) {
        EXPECT_TRUE(tieneSuForma(c)) << c;
        simbolos.insert(c.begin(), c.end());
    }
    EXPECT_EQ(simbolos.size(), 33u);   // every symbol of the alphabet shows up, and the dash
    // Only the digest is kept beside the authorisation.
    EXPECT_EQ(Admin("select count(*) from autorizacion a join clave_demo d using (autorizacionid) "
                    "where position(convert_to(d.clave, 'UTF8') in a.clavedigest) > 0"), "0");
}

TEST_F(Codigos, ElFlujoDelProgramaUsaUnCodigoUnaSolaVezEntreSesiones)
{
    const std::string id = Emite(), clave = ClaveDe(std::stoi(id));
    PGconn* otra = demo::Conecta(demo::Usuario(2), demo::Password(2));
    ASSERT_NE(otra, nullptr);

    // The dialog's look-up: the row, column 0 the id, column 8 the status.
    demo::Respuesta r = Busca(gConexion, clave);
    ASSERT_EQ(r.filas.size(), 1u) << r.mensaje;
    EXPECT_EQ(r.filas[0][0], id);
    EXPECT_EQ(r.filas[0][8], "0");
    r = Usa(gConexion, id);
    EXPECT_TRUE(r.Bien()) << r.mensaje;

    // Another cashier typing the same code sees it used and cannot use it.
    r = Busca(otra, clave);
    ASSERT_EQ(r.filas.size(), 1u);
    EXPECT_EQ(r.filas[0][8], "1");
    EXPECT_NE(Usa(otra, id).mensaje.find("ya fue utilizada"), std::string::npos);
    EXPECT_NE(Usa(gConexion, id).mensaje.find("ya fue utilizada"), std::string::npos);

    // One withdrawal spends it; no other, from either session.
    r = Retira(gConexion, id);
    ASSERT_TRUE(r.Bien()) << r.mensaje;
    const std::string movimiento = r.filas.at(0).at(0);
    EXPECT_NE(Retira(gConexion, id).mensaje.find("requiere una clave"), std::string::npos);
    EXPECT_NE(Retira(otra, id).mensaje.find("requiere una clave"), std::string::npos);
    EXPECT_EQ(Admin("select count(*) from movimiento where autorizacionid = $1::integer", {id}), "1");
    EXPECT_EQ(Admin("select movimientoid || ' ' || usadopor from autorizacion where autorizacionid = $1::integer", {id}),
              movimiento + " " + demo::Usuario(1));
    EXPECT_EQ(Admin("select saldo from contrato where contratoid = $1::integer", {contrato}), "900.00");
    PQfinish(otra);
}

TEST_F(Codigos, SoloLaSesionQueTecleoElCodigoLoUsaYPocoDespues)
{
    struct Caso
    {
        const char* nombre;
        std::function<void(const std::string& id, const std::string& clave)> antes;
        const char* error;   // "" when accepted
    };
    const Caso casos[] = {
        {"never typed", [](const std::string&, const std::string&) {}, "no se ha capturado con su clave"},
        {"typed in another session",
         [](const std::string&, const std::string& clave) {
             PGconn* otra = demo::Conecta(demo::Usuario(1), demo::Password(1));
             EXPECT_EQ(Busca(otra, clave).filas.size(), 1u);
             PQfinish(otra);
         },
         "no se ha capturado con su clave"},
        {"typed three minutes ago",
         [this](const std::string& id, const std::string& clave) {
             EXPECT_EQ(Busca(gConexion, clave).filas.size(), 1u);
             Admin("update autorizacion_presentada set momento = momento - interval '3 minutes' "
                   "where autorizacionid = $1::integer", {id});
         },
         "no se ha capturado con su clave"},
        {"typed in a transaction rolled back",
         [](const std::string&, const std::string& clave) {
             PQclear(PQexec(gConexion, "begin"));
             EXPECT_EQ(Busca(gConexion, clave).filas.size(), 1u);
             PQclear(PQexec(gConexion, "rollback"));
         },
         "no se ha capturado con su clave"},
        {"typed just now",
         [](const std::string&, const std::string& clave) { EXPECT_EQ(Busca(gConexion, clave).filas.size(), 1u); }, ""},
    };
    for (const auto& caso : casos) {
        const std::string id = Emite();
        caso.antes(id, ClaveDe(std::stoi(id)));
        const demo::Respuesta r = Usa(gConexion, id);
        if (*caso.error) {
            EXPECT_NE(r.mensaje.find(caso.error), std::string::npos) << caso.nombre << ": " << r.mensaje;
            EXPECT_EQ(Admin("select estatus from autorizacion where autorizacionid = $1::integer", {id}), "0")
                << caso.nombre;
        } else {
            EXPECT_TRUE(r.Bien()) << caso.nombre << ": " << r.mensaje;
        }
    }
}

TEST_F(Codigos, LasClavesEquivocadasSeRechazanUnRatoYQuedanAnotadas)
{
    const std::string id = Emite(), clave = ClaveDe(std::stoi(id));
    const int limite = std::stoi(Admin("select intentos from kavro_limites_clave()"));
    ASSERT_GE(limite, 3);
    // As many misses as a login may make, two of them in a transaction rolled
    // back afterwards.
    for (int i = 0; i < limite - 2; ++i)
        EXPECT_TRUE(Busca(gConexion, "RET-" + std::to_string(1000 + i)).filas.empty());
    PQclear(PQexec(gConexion, "begin"));
    Busca(gConexion, "RET-0001");
    Busca(gConexion, "RET-0002");
    PQclear(PQexec(gConexion, "rollback"));
    EXPECT_EQ(Admin("select count(*) from intento_clave where usuario = $1 and not rechazado", {demo::Usuario(1)}),
              std::to_string(limite));

    // Now even the right code is refused for this login, and the refusal is noted.
    demo::Respuesta r = Busca(gConexion, clave);
    EXPECT_NE(r.mensaje.find("Demasiadas claves de autorización equivocadas"), std::string::npos) << r.mensaje;
    EXPECT_EQ(Admin("select count(*) from intento_clave where usuario = $1 and rechazado", {demo::Usuario(1)}), "1");
    EXPECT_NE(Usa(gConexion, id).mensaje.find("no se ha capturado"), std::string::npos);

    // Another login is not held back.
    PGconn* otra = demo::Conecta(demo::Usuario(2), demo::Password(2));
    EXPECT_EQ(Busca(otra, clave).filas.size(), 1u);
    PQfinish(otra);

    // Once the misses are a quarter of an hour old, the login may try again.
    Admin("update intento_clave set momento = momento - interval '15 minutes'");
    r = Busca(gConexion, clave);
    EXPECT_EQ(r.filas.size(), 1u) << r.mensaje;
}

TEST_F(Codigos, UnaSesionQueCortaSusConsultasNoApagaLaCuentaDeFallas)
{
    const std::string id = Emite(), clave = ClaveDe(std::stoi(id));
    const int limite = std::stoi(Admin("select intentos from kavro_limites_clave()"));
    // Look-ups stopped by a statement timeout of a few milliseconds, which
    // fires wherever the look-up happens to be, its failure log included.
    for (const char* corte : {"1ms", "2ms", "3ms", "5ms", "8ms"}) {
        ASSERT_TRUE(demo::Ejecuta(gConexion, "select set_config('statement_timeout', $1, false)", {corte}).Bien());
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Busca(gConexion, "RET-" + std::to_string(i)).filas.empty());
        ASSERT_TRUE(demo::Ejecuta(gConexion, "reset statement_timeout").Bien());
    }
    // Every later miss is counted, and the limit then holds even for the right code.
    bool rechazada = false;
    for (int i = 0; i <= limite && !rechazada; ++i) {
        const demo::Respuesta r = Busca(gConexion, "RET-X" + std::to_string(i));
        EXPECT_TRUE(r.filas.empty());
        rechazada = r.mensaje.find("Demasiadas claves") != std::string::npos;
        EXPECT_TRUE(r.Bien() || rechazada) << r.mensaje;
    }
    EXPECT_TRUE(rechazada);
    const demo::Respuesta r = Busca(gConexion, clave);
    EXPECT_TRUE(r.filas.empty());
    EXPECT_NE(r.mensaje.find("Demasiadas claves"), std::string::npos) << r.mensaje;
}

// The limit holds exactly: in a transaction whose snapshot is frozen, and
// with many sessions of one login looking up at the same moment.
TEST_F(Codigos, ElLimiteDeFallasEsExactoEnCualquierAislamientoYEnParalelo)
{
    const int limite = std::stoi(Admin("select intentos from kavro_limites_clave()"));
    const auto cuenta = [](const std::vector<demo::Respuesta>& respuestas) {
        int contestadas = 0;
        for (const auto& r : respuestas) {
            EXPECT_TRUE(r.Bien() || r.mensaje.find("Demasiadas claves") != std::string::npos) << r.mensaje;
            contestadas += r.Bien() ? 1 : 0;
        }
        return contestadas;
    };
    for (const char* aislamiento : {"repeatable read", "serializable"}) {
        Admin("delete from intento_clave");
        ASSERT_TRUE(demo::Ejecuta(gConexion, std::string("begin isolation level ") + aislamiento).Bien());
        std::vector<demo::Respuesta> respuestas;
        for (int i = 0; i < limite + 5; ++i) {
            respuestas.push_back(Busca(gConexion, "RET-" + std::to_string(i)));
            // A refusal ends the transaction; the next look-up goes in a new one.
            if (!respuestas.back().Bien()) {
                PQclear(PQexec(gConexion, "rollback"));
                ASSERT_TRUE(demo::Ejecuta(gConexion, std::string("begin isolation level ") + aislamiento).Bien());
            }
        }
        PQclear(PQexec(gConexion, "rollback"));
        EXPECT_EQ(cuenta(respuestas), limite) << aislamiento;
    }

    // Eight sessions of cajero2 at once, four misses already noted: six answered.
    Admin("delete from intento_clave");
    for (int i = 0; i < 4; ++i)
        Admin("insert into intento_clave(usuario, pid) values ($1, 0)", {demo::Usuario(2)});
    std::vector<PGconn*> sesiones;
    for (int i = 0; i < 8; ++i) {
        PGconn* c = demo::Conecta(demo::Usuario(2), demo::Password(2));
        ASSERT_NE(c, nullptr);
        sesiones.push_back(c);
    }
    for (size_t i = 0; i < sesiones.size(); ++i) {
        const std::string clave = "RET-P" + std::to_string(i);
        const char* v[] = {clave.c_str()};
        ASSERT_EQ(PQsendQueryParams(sesiones[i], "select * from sautorizacion($1::text)", 1, nullptr, v, nullptr,
                                    nullptr, 0), 1);
    }
    std::vector<demo::Respuesta> respuestas;
    for (PGconn* c : sesiones) {
        demo::Respuesta r;
        while (PGresult* resultado = PQgetResult(c)) {
            if (PQresultStatus(resultado) != PGRES_TUPLES_OK) {
                r.estado = "error";
                r.mensaje = PQresultErrorMessage(resultado);
            }
            PQclear(resultado);
        }
        respuestas.push_back(r);
        PQfinish(c);
    }
    EXPECT_EQ(cuenta(respuestas), limite - 4);
}

TEST_F(Codigos, UnCodigoAceptadoYNoGastadoCaducaALaHora)
{
    for (const char* antiguedad : {"59 minutes", "61 minutes"}) {
        const std::string id = Emite();
        ASSERT_TRUE(PresentaClave(std::stoi(id)));
        ASSERT_TRUE(Usa(gConexion, id).Bien());
        Admin("update autorizacion set usadoel = usadoel - $2::interval where autorizacionid = $1::integer",
              {id, antiguedad});
        const demo::Respuesta r = Retira(gConexion, id);
        if (std::string(antiguedad) == "59 minutes")
            EXPECT_TRUE(r.Bien()) << antiguedad << ": " << r.mensaje;
        else
            EXPECT_NE(r.mensaje.find("requiere una clave"), std::string::npos) << antiguedad << ": " << r.mensaje;
    }
}

} // namespace
