/*
 * Helpers for cash-cut tests on the demo database. SetUp picks a random day between 2060 and 2199
 * that has no transaction, movement or abono row, and makes it the server's date; TearDown removes
 * that date again. Registra runs one cTransaccion as a chosen demo cashier: it swaps the global
 * connection, branch and serie, then puts them back. Connections for cashiers other than 1 open on
 * first use, stay in m_cajeros and are closed in TearDown. DiaLargo writes many deposits in one
 * SQL statement instead.
 */
#include "DiaDeCorte.h"

#include "data/BloqueTransaccion.h"
#include "data/Conexion.h"
#include "data/Excepcion.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"

#include <wx/filefn.h>

#include <atomic>

namespace demo {

namespace {

// Shared by every client this file makes in the process, and joined with the pid to keep keys
// apart across runs: pid 4120 and the third client give CC4120-3.
std::atomic<int> gNumero{0};

} // namespace

const char* SerieDe(int cajero)
{
    // Any value other than 1 or 2, including 0, maps to B01.
    return cajero == 1 ? "A01" : cajero == 2 ? "A02" : "B01";
}

int SucursalDe(int cajero)
{
    // Only cashier 3 belongs to branch 2; every other value gets 1.
    return cajero == 3 ? 2 : 1;
}

void PruebaCorte::SetUp()
{
    PruebaRegistros::SetUp();
    // A day of the far future that nobody has used, so that runs of the
    // suite side by side, and runs before this one, leave nothing in it.
    fecha = Admin("select d::date::text from generate_series(date '2060-01-01', date '2199-12-31', interval '1 day') d "
                  "where not exists (select 1 from transaccion t where t.fecha = d) "
                  "and not exists (select 1 from movimiento m where m.fecha = d) "
                  "and not exists (select 1 from abono a where a.fecha = d) order by random() limit 1");
    // A year-month-day text is exactly ten characters long. On anything else this fatal assertion
    // stops SetUp before a server date is written.
    ASSERT_EQ(fecha.size(), 10u);
    // The server registers only on its own date: for the test, that day.
    Admin("insert into fecha_servidor(fecha) values ($1::date)", {fecha});
}

void PruebaCorte::TearDown()
{
    // Cashier 1 runs on gConexion and never enters the map, so only the connections that Registra
    // opened are closed here.
    for (auto& c : m_cajeros)
        PQfinish(c.second);
    m_cajeros.clear();
    Admin("delete from fecha_servidor");
    PruebaRegistros::TearDown();
}

int PruebaCorte::NuevoCliente(int sucursal, const std::string& nombre, const std::string& paterno,
                              const std::string& materno)
{
    const std::string clave = "CC" + std::to_string(pid) + "-" + std::to_string(++gNumero);
    return std::stoi(Admin("insert into cliente(sucursalid, clave, nombre, paterno, materno) "
                           "values ($1::integer, $2, $3, $4, $5) returning clienteid",
                           {std::to_string(sucursal), clave, nombre, paterno, materno}));
}

std::string PruebaCorte::Clave(int cliente)
{
    return Admin("select clave from cliente where clienteid = $1::integer", {std::to_string(cliente)});
}

void PruebaCorte::Registra(int cajero, const std::function<void()>& llena, double efectivo)
{
    PGconn* propia = gConexion;
    if (cajero != 1) {
        if (m_cajeros.count(cajero) == 0)
            m_cajeros[cajero] = Conecta(Usuario(cajero), Password(cajero));
        // A failure here returns before any global has been swapped, so there is nothing to
        // restore.
        ASSERT_NE(m_cajeros[cajero], nullptr);
        gConexion = m_cajeros[cajero];
    }
    const int sucursal = gSucursalId;
    const wxString serie = gSerie;
    gSucursalId = SucursalDe(cajero);
    gSerie = SerieDe(cajero);
    cTransaccion transaccion;
    transaccion.Limpia();
    llena();
    // Set after llena runs, so the transaction always carries the test's day and the given cash,
    // whatever llena did.
    transaccion.fecha = cFecha(fecha.c_str());
    transaccion.efectivo = efectivo;
    try {
        transaccion.Registra();
    } catch (const cExcepcion& e) {
        // Rolls back only while a transaction level is still open. The failure is then recorded,
        // and the globals are still restored below.
        if (gNivelTransaccion > 0)
            DeshaceTransaccion();
        ADD_FAILURE() << "registration of cashier " << cajero << ": " << e.what();
    }
    transaccion.Limpia();
    gConexion = propia;
    gSucursalId = sucursal;
    gSerie = serie;
}

// Three chained inserts: n transactions, one folio of type 2 for each transaction, and one deposit
// for each folio. Amounts vary with the folio and run from 100.25 up to 999.25; for example, folio
// 1234 gives 100 + 334 + 0.25 = 434.25.
void PruebaCorte::DiaLargo(int n, int cliente, int contrato)
{
    Admin("with t as (insert into transaccion(transaccionid, sucursalid, usuario, serie, fecha) "
          "           select nextval('transaccion_seq'), 1, 'cajero1', 'A01', $1::date from generate_series(1, $2::integer) "
          "           returning transaccionid), "
          "f as (insert into folio(serie, fecha, tipo, referenciaid) select 'A01', $1::date, 2, transaccionid from t "
          "      returning folio, referenciaid) "
          "insert into movimiento(transaccionid, folio, tipomovimiento, clienteid, contratoid, serie, fecha, producto, "
          "                       importe, efectivo) "
          "select f.referenciaid, f.folio, 'D', $3::integer, $4::integer, 'A01', $1::date, '01', "
          "       100 + (f.folio % 900) + 0.25, 0 from f",
          {fecha, std::to_string(n), std::to_string(cliente), std::to_string(contrato)});
}

} // namespace demo
