/*
 * Opens the test database connections and sets up and tears down each database test. Every
 * connection setting comes from an environment variable or a default, and Abre connects with
 * libpq. Conecta gives a cashier connection in LATIN1 whose search path adds a branch schema;
 * ConectaAdmin gives the administrative connection. PruebaBD::SetUp puts the cashier connection
 * into the globals gConexion, gNivelTransaccion and gConectado. It also records the backend pid
 * and the highest call id, so Llamadas and InyectaFalla touch only this test's session. TearDown
 * closes both connections and deletes the faults injected for that pid.
 */
#include "BaseDemo.h"

#include <cstdlib>
#include <cstring>

#include "data/Conexion.h"

namespace demo {

std::string Entorno(const char* nombre, const char* otro)
{
    const char* v = std::getenv(nombre);
    // An unset variable yields the fallback.
    return v ? v : otro;
}

// The variable's name ends in the number: Usuario(2) reads KAVRO_DB_USER2.
std::string Usuario(int n) { return Entorno(("KAVRO_DB_USER" + std::to_string(n)).c_str()); }
std::string Password(int n) { return Entorno(("KAVRO_DB_PASSWORD" + std::to_string(n)).c_str()); }
std::string Servidor() { return Entorno("KAVRO_DB_HOST", "127.0.0.1"); }
std::string Puerto() { return Entorno("KAVRO_DB_PORT", "54329"); }
std::string BaseDatos() { return Entorno("KAVRO_DB_NAME", "kavro"); }

namespace {

PGconn* Abre(const std::string& usuario, const std::string& password, const std::string& bd,
             const char* codificacion, const std::string& puerto = "")
{
    // An empty port falls back to Puerto().
    const std::string host = Servidor(), port = puerto.empty() ? Puerto() : puerto;
    // libpq reads both arrays up to the null entry; expand_dbname 0 takes the database name
    // literally.
    const char* claves[] = {"host", "port", "dbname", "user", "password", "client_encoding", nullptr};
    const char* valores[] = {host.c_str(), port.c_str(), bd.c_str(), usuario.c_str(), password.c_str(),
                             codificacion, nullptr};
    PGconn* c = PQconnectdbParams(claves, valores, 0);
    // A failed connection records a non-fatal failure, frees the libpq object and returns null;
    // the callers assert on it.
    if (PQstatus(c) != CONNECTION_OK) {
        ADD_FAILURE() << "cannot connect as " << usuario << ": " << PQerrorMessage(c);
        PQfinish(c);
        return nullptr;
    }
    return c;
}

void FijaRuta(PGconn* c, const std::string& ruta)
{
    const char* v[] = {ruta.c_str()};
    // false makes the path last for the whole session, not only the current transaction; the
    // result is discarded.
    PQclear(PQexecParams(c, "select set_config('search_path', $1, false)", 1, nullptr, v, nullptr, nullptr, 0));
}

} // namespace

PGconn* Conecta(const std::string& usuario, const std::string& password, const std::string& rama,
                const std::string& puerto)
{
    PGconn* c = Abre(usuario, password, BaseDatos(), "LATIN1", puerto);
    if (c != nullptr)
        FijaRuta(c, "public, " + rama);
    return c;
}

PGconn* ConectaAdmin(bool comoPrograma)
{
    // The admin user defaults to kavro_prueba. Acting as the program, it uses LATIN1 like the
    // cashier and also sees suc01.
    PGconn* c = Abre(Entorno("KAVRO_DB_ADMIN", "kavro_prueba"), Entorno("KAVRO_DB_ADMIN_PASSWORD"), BaseDatos(),
                     comoPrograma ? "LATIN1" : "UTF8");
    if (c != nullptr)
        FijaRuta(c, comoPrograma ? "public, suc01, kavro_prueba" : "public, kavro_prueba");
    return c;
}

void PruebaBD::SetUp()
{
    admin = ConectaAdmin();
    ASSERT_NE(admin, nullptr);
    Admin("delete from intento_clave");
    // With m_conFuncionesDePrueba set, the cashier connection is the admin acting as the program.
    PGconn* cajero = m_conFuncionesDePrueba ? ConectaAdmin(true) : Conecta(Usuario(1), Password(1));
    ASSERT_NE(cajero, nullptr);
    {
        gConexion = cajero;
        gNivelTransaccion = 0;
        gConectado = true;
    }
    // This pid selects the call log rows and the injected faults that belong to this test.
    pid = PQbackendPID(cajero);
    // Only calls logged after this mark count; coalesce makes it 0 on an empty log.
    desde = std::atoll(Admin("select coalesce(max(llamadaid), 0) from bitacora_llamadas").c_str());
}

void PruebaBD::TearDown()
{
    // A test may have closed gConexion itself and set it to null.
    if (gConexion != nullptr) {
        PQfinish(gConexion);
        gConexion = nullptr;
        gNivelTransaccion = 0;
        gConectado = false;
    }
    if (admin != nullptr) {
        // A zero pid means SetUp stopped before the cashier connected, so there are no faults to
        // delete.
        if (pid != 0)
            Admin("delete from fallas_inyectadas where pid = $1::integer", {std::to_string(pid)});
        PQfinish(admin);
    }
    admin = nullptr;
}

std::string PruebaBD::Admin(const std::string& sql, const std::vector<std::string>& parametros) const
{
    std::vector<const char*> v;
    for (const auto& p : parametros)
        v.push_back(p.c_str());
    PGresult* r = PQexecParams(admin, sql.c_str(), static_cast<int>(v.size()), nullptr, v.data(), nullptr,
                               nullptr, 0);
    std::string valor;
    const ExecStatusType s = PQresultStatus(r);
    // An error records a failure and returns an empty string. Otherwise the first column of the
    // first row is returned, and a command without rows returns an empty string.
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK)
        ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
    else if (s == PGRES_TUPLES_OK && PQntuples(r) > 0 && PQnfields(r) > 0)
        valor = PQgetvalue(r, 0, 0);
    PQclear(r);
    return valor;
}

std::string PruebaBD::ClaveDe(int autorizacion) const
{
    return Admin("select clave from clave_demo where autorizacionid = $1::integer", {std::to_string(autorizacion)});
}

bool BuscaClave(PGconn* sesion, const std::string& clave)
{
    const char* v[] = {clave.c_str()};
    PGresult* r = PQexecParams(sesion, "select * from sautorizacion($1::text)", 1, nullptr, v, nullptr, nullptr, 0);
    // Found only when the lookup yields exactly one row.
    const bool hallada = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
    PQclear(r);
    return hallada;
}

bool PruebaBD::PresentaClave(int autorizacion, PGconn* sesion) const
{
    // Without a session, the cashier's gConexion is used.
    return BuscaClave(sesion ? sesion : gConexion, ClaveDe(autorizacion));
}

std::vector<Llamada> PruebaBD::Llamadas() const
{
    std::vector<Llamada> llamadas;
    const std::string p = std::to_string(pid), d = std::to_string(desde);
    const char* v[] = {p.c_str(), d.c_str()};
    // Arguments come back joined by chr(1), with 'NULL' standing for null elements, together with
    // their count.
    PGresult* r = PQexecParams(admin,
                     "select funcion, array_length(argumentos, 1), array_to_string(argumentos, chr(1), 'NULL') "
                     "from bitacora_llamadas where pid = $1::integer and llamadaid > $2::bigint order by llamadaid",
                     2, nullptr, v, nullptr, nullptr, 0);
    for (int i = 0; i < PQntuples(r); ++i) {
        Llamada l;
        l.funcion = PQgetvalue(r, i, 0);
        const int n = std::atoi(PQgetvalue(r, i, 1));
        std::string todo = PQgetvalue(r, i, 2);
        size_t inicio = 0;
        // The joined text is cut into n pieces: "5\x01A01" with n = 2 gives "5" and "A01".
        for (int k = 0; k < n; ++k) {
            const size_t fin = todo.find('\x01', inicio);
            l.argumentos.push_back(todo.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio));
            inicio = fin == std::string::npos ? todo.size() : fin + 1;
        }
        llamadas.push_back(l);
    }
    PQclear(r);
    return llamadas;
}

std::vector<std::string> PruebaBD::NombresLlamados() const
{
    std::vector<std::string> nombres;
    for (const auto& l : Llamadas())
        nombres.push_back(l.funcion);
    return nombres;
}

void PruebaBD::InyectaFalla(const std::string& funcion, int n, const std::string& mensaje)
{
    // The count and the pid travel as text and are cast on the server.
    Admin("insert into fallas_inyectadas(funcion, n, pid, mensaje) values ($1, $2::integer, $3::integer, $4)",
          {funcion, std::to_string(n), std::to_string(pid), mensaje});
}

} // namespace demo
