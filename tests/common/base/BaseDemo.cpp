/*
 * Holds the database side of the tests. Connection settings come from the environment, a cashier
 * connection is installed in the program's globals, and an admin connection seeds rows, inspects
 * results and reads the call log. SetUp opens both connections, then records the cashier's backend
 * pid and the last call id; Llamadas and InyectaFalla are keyed by that pid. FilaTomada holds a
 * row lock in a session of its own until Suelta.
 */
#include "BaseDemo.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "data/BloqueTransaccion.h"
#include "data/Conexion.h"

namespace demo {

std::string Entorno(const char* nombre, const char* otro)
{
    // An unset variable yields otro; a variable set to an empty string is kept as empty.
    const char* v = std::getenv(nombre);
    return v ? v : otro;
}

// Accounts are numbered: Usuario(1) reads KAVRO_DB_USER1.
std::string Usuario(int n) { return Entorno(("KAVRO_DB_USER" + std::to_string(n)).c_str()); }
std::string Password(int n) { return Entorno(("KAVRO_DB_PASSWORD" + std::to_string(n)).c_str()); }
std::string Servidor() { return Entorno("KAVRO_DB_HOST", "127.0.0.1"); }
std::string Puerto() { return Entorno("KAVRO_DB_PORT", "54329"); }
std::string BaseDatos() { return Entorno("KAVRO_DB_NAME", "kavro"); }

namespace {

PGconn* Abre(const std::string& usuario, const std::string& password, const std::string& bd,
             const char* codificacion, const std::string& puerto = "")
{
    // An empty puerto falls back to KAVRO_DB_PORT or its default.
    const std::string host = Servidor(), port = puerto.empty() ? Puerto() : puerto;
    const char* claves[] = {"host", "port", "dbname", "user", "password", "client_encoding", nullptr};
    const char* valores[] = {host.c_str(), port.c_str(), bd.c_str(), usuario.c_str(), password.c_str(),
                             codificacion, nullptr};
    PGconn* c = PQconnectdbParams(claves, valores, 0);
    // On failure the test is marked as failed but keeps running; the handle is freed and the
    // caller gets nullptr.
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
    // With false, the setting lasts for the whole session and not just the current transaction;
    // the result is discarded without being checked.
    PQclear(PQexecParams(c, "select set_config('search_path', $1, false)", 1, nullptr, v, nullptr, nullptr, 0));
}

} // namespace

PGconn* Conecta(const std::string& usuario, const std::string& password, const std::string& rama,
                const std::string& puerto)
{
    // Cashier connections use LATIN1 and look in public before the given schema.
    PGconn* c = Abre(usuario, password, BaseDatos(), "LATIN1", puerto);
    if (c != nullptr)
        FijaRuta(c, "public, " + rama);
    return c;
}

PGconn* ConectaAdmin(bool comoPrograma)
{
    // With comoPrograma, the connection gets the cashier's LATIN1 encoding and suc01 on the path;
    // otherwise it uses UTF8 with only public and kavro_prueba.
    PGconn* c = Abre(Entorno("KAVRO_DB_ADMIN", "kavro_prueba"), Entorno("KAVRO_DB_ADMIN_PASSWORD"), BaseDatos(),
                     comoPrograma ? "LATIN1" : "UTF8");
    if (c != nullptr)
        FijaRuta(c, comoPrograma ? "public, suc01, kavro_prueba" : "public, kavro_prueba");
    return c;
}

FilaTomada::FilaTomada(int contrato) : m_sesion(ConectaAdmin())
{
    if (m_sesion == nullptr)
        return;
    // The lock taken next lasts as long as this transaction, which Suelta's rollback ends.
    PQclear(PQexec(m_sesion, "begin"));
    const std::string id = std::to_string(contrato);
    const char* v[] = {id.c_str()};
    PGresult* r = PQexecParams(m_sesion, "select 1 from contrato where contratoid = $1::integer for update", 1,
                               nullptr, v, nullptr, nullptr, 0);
    // No row means nothing was locked, so the session is dropped at once and m_sesion ends up
    // null.
    const bool tomada = PQntuples(r) == 1;
    PQclear(r);
    if (!tomada)
        Suelta();
}

void FilaTomada::Suelta()
{
    if (m_sesion == nullptr)
        return;
    // The rollback releases the lock before the session closes; a second call does nothing because
    // m_sesion is then null.
    PQclear(PQexec(m_sesion, "rollback"));
    PQfinish(m_sesion);
    m_sesion = nullptr;
}

void PruebaBD::SetUp()
{
    admin = ConectaAdmin();
    // ASSERT leaves SetUp on failure, so nothing below runs without the admin connection.
    ASSERT_NE(admin, nullptr);
    // Empties intento_clave before each test, so rows from earlier tests do not carry over.
    Admin("delete from intento_clave");
    // m_conFuncionesDePrueba makes the cashier an admin session set up like the program, with
    // LATIN1 and suc01 on the path; otherwise the cashier is database user 1.
    PGconn* cajero = m_conFuncionesDePrueba ? ConectaAdmin(true) : Conecta(Usuario(1), Password(1));
    ASSERT_NE(cajero, nullptr);
    {
        gConexion = cajero;
        gNivelTransaccion = 0;
        gConectado = true;
    }
    // The backend pid identifies this test's cashier rows in bitacora_llamadas and
    // fallas_inyectadas.
    pid = PQbackendPID(cajero);
    MarcaInicio();
}

void PruebaBD::MarcaInicio()
{
    // Llamadas counts only calls with a larger llamadaid, so calling MarcaInicio again mid-test
    // starts the log anew.
    desde = std::atoll(Admin("select coalesce(max(llamadaid), 0) from bitacora_llamadas").c_str());
}

void PruebaBD::TearDown()
{
    // The globals are reset too, so the program code sees no connection after the test.
    if (gConexion != nullptr) {
        PQfinish(gConexion);
        gConexion = nullptr;
        gNivelTransaccion = 0;
        gConectado = false;
    }
    if (admin != nullptr) {
        // Removes the failures injected for this test's cashier session; this is skipped when
        // SetUp never got a pid.
        if (pid != 0)
            Admin("delete from fallas_inyectadas where pid = $1::integer", {std::to_string(pid)});
        PQfinish(admin);
    }
    admin = nullptr;
}

void PruebaBD::EsperaSinTransaccion(int sesion) const
{
    // Polls up to 100 times at 20 ms, about two seconds in all, and returns without a report if
    // the session still has an open transaction.
    for (int i = 0; i < 100; ++i) {
        if (Admin("select count(*) from pg_stat_activity where pid = $1::integer and xact_start is not null",
                  {std::to_string(sesion)}) == "0")
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string PruebaBD::Admin(const std::string& sql, const std::vector<std::string>& parametros) const
{
    std::vector<const char*> v;
    for (const auto& p : parametros)
        v.push_back(p.c_str());
    // All parameters are sent as text, and the SQL casts them.
    PGresult* r = PQexecParams(admin, sql.c_str(), static_cast<int>(v.size()), nullptr, v.data(), nullptr,
                               nullptr, 0);
    std::string valor;
    const ExecStatusType s = PQresultStatus(r);
    // An error is recorded as a test failure without stopping the test, and the result is an empty
    // string. Otherwise the result is the first column of the first row, or empty when there is no
    // row.
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK)
        ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
    else if (s == PGRES_TUPLES_OK && PQntuples(r) > 0 && PQnfields(r) > 0)
        valor = PQgetvalue(r, 0, 0);
    PQclear(r);
    return valor;
}

std::string PruebaBD::ClaveDe(int autorizacion) const
{
    // Reads the code's text from clave_demo through the admin connection.
    return Admin("select clave from clave_demo where autorizacionid = $1::integer", {std::to_string(autorizacion)});
}

bool BuscaClave(PGconn* sesion, const std::string& clave)
{
    const char* v[] = {clave.c_str()};
    PGresult* r = PQexecParams(sesion, "select * from sautorizacion($1::text)", 1, nullptr, v, nullptr, nullptr, 0);
    // The code counts as found only when the query succeeds and returns exactly one row; an error
    // or several rows both count as not found.
    const bool hallada = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
    PQclear(r);
    return hallada;
}

bool PruebaBD::PresentaClave(int autorizacion, PGconn* sesion) const
{
    // A null sesion means the cashier's global connection.
    return BuscaClave(sesion ? sesion : gConexion, ClaveDe(autorizacion));
}

int PruebaBD::NuevoContrato(int cliente, const std::string& producto, double saldo, double monto, int sucursal)
{
    // Inserts the same rows as the PruebaRegistros helpers, but the branch comes from the sucursal
    // parameter ($5 here, $3 in the loan helpers).
    return std::stoi(Admin("insert into contrato(clienteid, sucursalid, productopid, estatuscontratoid, numero, saldo, monto) "
                           "values ($1::integer, $5::integer, $2::text, case when $2::text = '03' then 4 else 1 end, "
                           "nextval('contrato_numero_seq'), $3::numeric, $4::numeric) returning contratoid",
                           {std::to_string(cliente), producto, std::to_string(saldo), std::to_string(monto),
                            std::to_string(sucursal)}));
}

int PruebaBD::NuevoPrestamoPorDispersar(int cliente, double monto, int sucursal)
{
    // Because nextval is drawn once in the CTE, an id of 57 gives referencia 'P-57'.
    const std::string id =
        Admin("with n as (select nextval('prestamo_prestamoid_seq') as id) "
              "insert into prestamo(prestamoid, sucursalid, productoaid, tipo, plazo, diasperiodo, clienteid, "
              "estatusprestamoid, referencia, monto, fechaprimerpago, tasaanual, tasamoratoria, cuotacapital) "
              "select n.id, $3::integer, 'I1', 'IND', 10, 14, $1::integer, 1, 'P-' || n.id, "
              "$2::numeric, '2026-01-15', 48, 72, $2::numeric / 10 from n returning prestamoid",
              {std::to_string(cliente), std::to_string(monto), std::to_string(sucursal)});
    Admin("insert into ministracion(prestamoid, noministracion, fecha, monto, sucursalid) "
          "values ($1::integer, 1, '2026-01-01', $2::numeric, $3::integer)",
          {id, std::to_string(monto), std::to_string(sucursal)});
    return std::stoi(id);
}

int PruebaBD::NuevoPrestamoVigente(int cliente, double saldo, int sucursal)
{
    const std::string id =
        Admin("with n as (select nextval('prestamo_prestamoid_seq') as id) "
              "insert into prestamo(prestamoid, sucursalid, productoaid, tipo, plazo, diasperiodo, clienteid, "
              "estatusprestamoid, referencia, monto, saldocapital, fechadispersion, fechaultimoabono, fechaprimerpago, "
              "dispersado, tasaanual, tasamoratoria, cuotacapital) "
              "select n.id, $3::integer, 'I1', 'IND', 10, 14, $1::integer, 2, 'P-' || n.id, "
              "$2::numeric, $2::numeric, '2025-12-01', '2025-12-01', '2025-12-15', '1', 48, 72, $2::numeric / 10 "
              "from n returning prestamoid",
              {std::to_string(cliente), std::to_string(saldo), std::to_string(sucursal)});
    Admin("insert into ministracion(prestamoid, noministracion, fecha, monto, dispersada, sucursalid) "
          "values ($1::integer, 1, '2025-12-01', $2::numeric, 1, $3::integer)",
          {id, std::to_string(saldo), std::to_string(sucursal)});
    return std::stoi(id);
}

int PruebaBD::NuevoPrestamoQueDebe(int cliente, double saldo, double interes, double moratorio)
{
    // Calls NuevoPrestamoVigente with no branch argument, so the header's default branch applies,
    // then overwrites the rates and owed amounts.
    const std::string id = std::to_string(NuevoPrestamoVigente(cliente, saldo));
    Admin("update prestamo set tasaanual = 0, tasamoratoria = 0, interesadeudado = $2::numeric, "
          "moratorioadeudado = $3::numeric where prestamoid = $1::integer",
          {id, std::to_string(interes), std::to_string(moratorio)});
    return std::stoi(id);
}

int PruebaBD::NuevaAutorizacion(int cliente, int prestamo, double bonint, double bonmor)
{
    return std::stoi(Admin("select kavro_emite_autorizacion(null, $1::integer, $2::integer, $3::numeric, $4::numeric)",
                           {std::to_string(cliente), std::to_string(prestamo), std::to_string(bonint),
                            std::to_string(bonmor)}));
}

std::string PruebaBD::Saldo(int contrato) const
{
    return Admin("select saldo from contrato where contratoid = $1::integer", {std::to_string(contrato)});
}

std::string PruebaBD::SaldoCapital(int prestamo) const
{
    return Admin("select saldocapital from prestamo where prestamoid = $1::integer", {std::to_string(prestamo)});
}

std::vector<Llamada> PruebaBD::Llamadas() const
{
    std::vector<Llamada> llamadas;
    const std::string p = std::to_string(pid), d = std::to_string(desde);
    const char* v[] = {p.c_str(), d.c_str()};
    // The arguments are joined with chr(1) and SQL nulls are written as NULL, so one text column
    // carries the whole array.
    PGresult* r = PQexecParams(admin,
                     "select funcion, array_length(argumentos, 1), array_to_string(argumentos, chr(1), 'NULL') "
                     "from bitacora_llamadas where pid = $1::integer and llamadaid > $2::bigint order by llamadaid",
                     2, nullptr, v, nullptr, nullptr, 0);
    for (int i = 0; i < PQntuples(r); ++i) {
        Llamada l;
        l.funcion = PQgetvalue(r, i, 0);
        // array_length is null for an empty array, and atoi reads the resulting empty text as 0,
        // so the call gets no arguments.
        const int n = std::atoi(PQgetvalue(r, i, 1));
        std::string todo = PQgetvalue(r, i, 2);
        size_t inicio = 0;
        // Splits the text into n pieces. For "5\x01abc" with n = 2, the first piece ends at the
        // separator ("5") and the second runs to the end ("abc").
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
    // The row is keyed by the cashier's pid, which TearDown uses to delete it.
    Admin("insert into fallas_inyectadas(funcion, n, pid, mensaje) values ($1, $2::integer, $3::integer, $4)",
          {funcion, std::to_string(n), std::to_string(pid), mensaje});
}

} // namespace demo
