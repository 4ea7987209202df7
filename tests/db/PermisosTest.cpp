// What the demo cashiers may do on the server at all: execute the program's
// functions and nothing else; no table, sequence, schema or temporary object
// of their own; and every function that runs with its owner's rights is
// safe to run so.

#include "Servidor.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

class Permisos : public demo::PruebaServidor
{
};

std::set<std::string> FuncionesDelPrograma()
{
    std::ifstream lista(KAVRO_SOURCE_DIR "/tests/db/funciones_del_cajero.txt");
    EXPECT_TRUE(lista.good());
    std::set<std::string> funciones;
    for (std::string linea; std::getline(lista, linea);)
        if (!linea.empty() && linea[0] != '#')
            funciones.insert(linea);
    return funciones;
}

std::string Diferencia(const std::set<std::string>& a, const std::set<std::string>& b)
{
    std::string d;
    for (const auto& x : a)
        if (!b.count(x))
            d += "  " + x + "\n";
    return d;
}

TEST_F(Permisos, CadaCajeroEjecutaExactamenteLasFuncionesDelPrograma)
{
    const std::set<std::string> programa = FuncionesDelPrograma();
    ASSERT_FALSE(programa.empty());
    // Every function outside the system's own schemas that the login may run:
    // EXECUTE on it (its own, its roles' or PUBLIC's) and USAGE on its schema.
    for (int n = 1; n <= 3; ++n) {
        const demo::Respuesta r = demo::Ejecuta(admin,
            "select p.proname || '(' || oidvectortypes(p.proargtypes) || ')', n.nspname "
            "from pg_proc p join pg_namespace n on n.oid = p.pronamespace "
            "where n.nspname not in ('pg_catalog', 'information_schema') "
            "and has_schema_privilege($1, n.oid, 'USAGE') and has_function_privilege($1, p.oid, 'EXECUTE')",
            {demo::Usuario(n)}, false);
        ASSERT_TRUE(r.Bien()) << r.mensaje;
        std::set<std::string> servidor;
        for (const auto& fila : r.filas) {
            EXPECT_EQ(fila[1], "public") << fila[0];
            servidor.insert(fila[0]);
        }
        EXPECT_EQ(servidor, programa) << demo::Usuario(n) << " may run, beyond the program's list:\n"
                                      << Diferencia(servidor, programa) << "and may not run, from the list:\n"
                                      << Diferencia(programa, servidor);
    }
}

TEST_F(Permisos, CadaFuncionConLosDerechosDeSuDuenoFijaSuRutaYNoEsDeUnSuperusuario)
{
    const demo::Respuesta r = demo::Ejecuta(admin,
        "select p.oid::regprocedure::text, coalesce(array_to_string(p.proconfig, ';'), ''), o.rolsuper, o.rolname "
        "from pg_proc p join pg_namespace n on n.oid = p.pronamespace join pg_roles o on o.oid = p.proowner "
        "where p.prosecdef and n.nspname not in ('pg_catalog', 'information_schema')", {}, false);
    ASSERT_TRUE(r.Bien()) << r.mensaje;
    EXPECT_GE(r.filas.size(), 36u);   // the program's functions at least
    for (const auto& fila : r.filas) {
        EXPECT_NE(fila[1].find("search_path=pg_catalog, public, pg_temp"), std::string::npos) << fila[0] << ": " << fila[1];
        EXPECT_EQ(fila[2], "f") << fila[0] << " belongs to the superuser " << fila[3];
    }
    // The owner role itself can neither sign in nor bypass a right.
    EXPECT_EQ(demo::Ejecuta(admin, "select rolsuper, rolcanlogin, rolcreaterole, rolcreatedb, rolbypassrls "
                                   "from pg_roles where rolname = 'kavro_duenio'", {}, false).Texto(),
              "f|f|f|f|f\n");
}

TEST_F(Permisos, NingunaTablaNiSecuenciaSeLeeNiSeEscribeDirectamente)
{
    const auto antes = Huellas();
    const demo::Respuesta tablas = demo::Ejecuta(admin,
        "select format('%I.%I', n.nspname, c.relname), c.relkind, "
        "(select format('%I', a.attname) from pg_attribute a where a.attrelid = c.oid and a.attnum = 1) "
        "from pg_class c join pg_namespace n on n.oid = c.relnamespace "
        "where n.nspname in ('public', 'kavro_prueba', 'suc01', 'suc02', 'suc03', 'dblink') "
        "and c.relkind in ('r', 'v', 'S', 'p') order by 1", {}, false);
    ASSERT_TRUE(tablas.Bien()) << tablas.mensaje;
    ASSERT_GT(tablas.filas.size(), 20u);
    bool parametro = false;
    for (const auto& fila : tablas.filas) {
        const std::string& t = fila[0];
        parametro |= t == "public.parametro";
        std::vector<std::string> sentencias;
        if (fila[1] == "S") {
            sentencias = {"select nextval('" + t + "')", "select * from " + t, "select setval('" + t + "', 1)"};
        } else {
            sentencias = {"select * from " + t + " limit 1", "insert into " + t + " default values",
                          "update " + t + " set " + fila[2] + " = " + fila[2], "delete from " + t};
        }
        for (const auto& sql : sentencias) {
            const demo::Respuesta r = Cajero(sql);
            EXPECT_EQ(r.estado, "42501") << sql << ": " << (r.Bien() ? "allowed" : r.mensaje);
        }
    }
    EXPECT_TRUE(parametro);
    EXPECT_EQ(Cambiadas(antes, Huellas()), std::vector<std::string>{});
}

TEST_F(Permisos, UnCajeroNoCreaNadaNiTomaOtroPapel)
{
    const char* sentencias[] = {
        "create temporary table bitacora_llamadas (llamadaid bigint)",
        "create temporary view usuario as select 'B01'::varchar as serie, 'cajero1'::text as usuario",
        "create function pg_temp.f() returns int language sql as 'select 1'",
        "create table public.sombra (a int)",
        "create function public.sombra() returns int language sql as 'select 1'",
        "create schema sombra",
        "set role kavro_duenio",
        "set role kavro_prueba",
        "set session authorization kavro_duenio",
    };
    for (const char* sql : sentencias) {
        const demo::Respuesta r = Cajero(sql);
        EXPECT_EQ(r.estado, "42501") << sql << ": " << (r.Bien() ? "allowed" : r.mensaje);
    }
}

} // namespace

namespace {

// Several statements in one go, as psql sends a file; the error, or "".
std::string Guion(PGconn* c, const std::string& sql)
{
    PGresult* r = PQexec(c, sql.c_str());
    const ExecStatusType s = PQresultStatus(r);
    const std::string error = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK ? "" : PQresultErrorMessage(r);
    PQclear(r);
    return error;
}

// The check the loader runs after every file refuses what would not fit,
// naming it, so a file added later cannot open a hole unnoticed.
TEST_F(Permisos, LaCargaRechazaLoQueNoEncaja)
{
    std::ifstream archivo(KAVRO_SOURCE_DIR "/db/admin/despues.sql");
    ASSERT_TRUE(archivo.good());
    const std::string revision((std::istreambuf_iterator<char>(archivo)), std::istreambuf_iterator<char>());
    ASSERT_EQ(Guion(admin, revision), "") << "the back end as loaded fits";

    struct Caso
    {
        const char* nombre;
        const char* sql;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"a definer that searches public first",
         "create function public.fsuelta() returns int language sql security definer set search_path = public "
         "as 'select 1'; alter function public.fsuelta() owner to kavro_duenio; "
         "revoke execute on function public.fsuelta() from public",
         "sin search_path = pg_catalog, public, pg_temp: fsuelta()"},
        {"a function left open to PUBLIC",
         "create function public.fabierta() returns int language sql as 'select 1'; "
         "alter function public.fabierta() owner to kavro_duenio",
         "cualquier usuario puede ejecutar: fabierta()"},
        {"a function of the superuser",
         "create function public.fdelsuper() returns int language sql as 'select 1'; "
         "revoke execute on function public.fdelsuper() from public",
         "fdelsuper"},
        {"a table granted to the cashiers",
         "create table public.tabierta (a int); alter table public.tabierta owner to kavro_duenio; "
         "grant select on public.tabierta to kavro_cajero",
         "Tablas con derechos directos: public.tabierta a kavro_cajero"},
        {"temporary objects for the cashiers",
         "do $$ begin execute format('grant temporary on database %I to kavro_cajero', current_database()); end $$",
         "Los cajeros pueden crear objetos"},
    };
    for (const auto& caso : casos) {
        ASSERT_EQ(Guion(admin, "begin"), "");
        EXPECT_EQ(Guion(admin, caso.sql), "") << caso.nombre;
        const std::string error = Guion(admin, revision);
        EXPECT_NE(error.find(caso.mensaje), std::string::npos) << caso.nombre << ": " << error;
        Guion(admin, "rollback");
    }
    EXPECT_EQ(Guion(admin, revision), "") << "each misfit was rolled back";
}

TEST_F(Permisos, CadaCajeroTieneSusLimitesDeConexionYDeTiempo)
{
    // The limits the demo gives every cashier's login (db/README.md).
    for (int n = 1; n <= 3; ++n) {
        const demo::Respuesta r = demo::Ejecuta(admin,
            "select r.rolconnlimit, "
            "       (select string_agg(c, ',' order by c) from pg_db_role_setting s, unnest(s.setconfig) c "
            "         where s.setrole = r.oid and s.setdatabase = 0) "
            "from pg_roles r where r.rolname = $1", {demo::Usuario(n)}, false);
        ASSERT_EQ(r.filas.size(), 1u) << r.mensaje;
        EXPECT_EQ(r.filas[0][0], "15") << demo::Usuario(n);
        EXPECT_EQ(r.filas[0][1], "idle_in_transaction_session_timeout=5min,statement_timeout=2min") << demo::Usuario(n);
    }
    // One cashier holding every session it may open locks out nobody else.
    const std::string host = demo::Servidor(), port = demo::Puerto(), bd = demo::BaseDatos();
    const std::string usuario = demo::Usuario(2), password = demo::Password(2);
    const char* claves[] = {"host", "port", "dbname", "user", "password", nullptr};
    const char* valores[] = {host.c_str(), port.c_str(), bd.c_str(), usuario.c_str(), password.c_str(), nullptr};
    std::vector<PGconn*> abiertas;
    for (int i = 0; i < 20; ++i) {
        PGconn* c = PQconnectdbParams(claves, valores, 0);
        if (PQstatus(c) != CONNECTION_OK) {
            PQfinish(c);
            break;
        }
        abiertas.push_back(c);
    }
    // A session of an earlier test may still be closing: up to the limit.
    EXPECT_LE(abiertas.size(), 15u);
    EXPECT_GE(abiertas.size(), 10u);
    PGconn* otro = demo::Conecta(demo::Usuario(3), demo::Password(3));
    EXPECT_NE(otro, nullptr);
    PQfinish(otro);
    for (PGconn* a : abiertas)
        PQfinish(a);
}

} // namespace

namespace {

TEST_F(Permisos, LasConexionesDeTodosLosUsuariosCabenEnElServidor)
{
    // Every login that is not a superuser has a bound, the server's own
    // (synchronisation, failed look-ups) too, and all of them at their bound
    // still leave the superuser's reserved slots free: no cashier's sessions,
    // nor the connections they make the server open, leave another cashier
    // without one.
    const demo::Respuesta r = demo::Ejecuta(admin,
        "select string_agg(rolname, ',' order by rolname) filter (where rolconnlimit < 0), sum(rolconnlimit), "
        "current_setting('max_connections')::integer - current_setting('superuser_reserved_connections')::integer "
        "from pg_roles where rolcanlogin and not rolsuper", {}, false);
    ASSERT_TRUE(r.Bien()) << r.mensaje;
    ASSERT_EQ(r.filas.size(), 1u);
    EXPECT_EQ(r.filas[0][0], "NULL") << "logins without a connection limit";
    EXPECT_LE(std::stoi(r.filas[0][1]), std::stoi(r.filas[0][2]));
}

} // namespace
