#include "DiaDeCorte.h"

#include "data/Conexion.h"
#include "data/Transaccion.h"

#include <wx/filefn.h>

#include <atomic>

namespace demo {

namespace {

std::atomic<int> gNumero{0};

} // namespace

const char* SerieDe(int cajero)
{
    return cajero == 1 ? "A01" : cajero == 2 ? "A02" : "B01";
}

int SucursalDe(int cajero)
{
    return cajero == 3 ? 2 : 1;
}

void PruebaCorte::SetUp()
{
    PruebaBD::SetUp();
    // A day of the far future that nobody has used, so that runs of the
    // suite side by side, and runs before this one, leave nothing in it.
    fecha = Admin("select d::date::text from generate_series(date '2060-01-01', date '2199-12-31', interval '1 day') d "
                  "where not exists (select 1 from transaccion t where t.fecha = d) "
                  "and not exists (select 1 from movimiento m where m.fecha = d) "
                  "and not exists (select 1 from abono a where a.fecha = d) order by random() limit 1");
    ASSERT_EQ(fecha.size(), 10u);
    // The server registers only on its own date: for the test, that day.
    Admin("insert into fecha_servidor(fecha) values ($1::date)", {fecha});
    gSucursalId = 1;
    gSerie = "A01";
    cTransaccion().Limpia();
}

void PruebaCorte::TearDown()
{
    cTransaccion().Limpia();
    for (auto& c : m_cajeros)
        PQfinish(c.second);
    m_cajeros.clear();
    gSucursalId = 0;
    gSerie.clear();
    Admin("delete from fecha_servidor");
    PruebaBD::TearDown();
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

int PruebaCorte::NuevoContrato(int cliente, int sucursal, const std::string& producto, double saldo, double monto)
{
    return std::stoi(Admin("insert into contrato(clienteid, sucursalid, productopid, estatuscontratoid, numero, saldo, monto) "
                           "values ($1::integer, $2::integer, $3::text, case when $3::text = '03' then 4 else 1 end, "
                           "nextval('contrato_numero_seq'), $4::numeric, $5::numeric) returning contratoid",
                           {std::to_string(cliente), std::to_string(sucursal), producto, std::to_string(saldo),
                            std::to_string(monto)}));
}

int PruebaCorte::NuevoPrestamoVigente(int cliente, int sucursal, double saldo)
{
    const std::string id =
        Admin("with n as (select nextval('prestamo_prestamoid_seq') as id) "
              "insert into prestamo(prestamoid, sucursalid, productoaid, tipo, plazo, diasperiodo, clienteid, "
              "estatusprestamoid, referencia, monto, saldocapital, fechadispersion, fechaprimerpago, dispersado, "
              "tasaanual, tasamoratoria, cuotacapital) "
              "select n.id, $2::integer, 'I1', 'IND', 10, 14, $1::integer, 2, 'CC-' || n.id, $3::numeric, $3::numeric, "
              "'2025-12-01', '2025-12-15', '1', 48, 72, $3::numeric / 10 from n returning prestamoid",
              {std::to_string(cliente), std::to_string(sucursal), std::to_string(saldo)});
    return std::stoi(id);
}

int PruebaCorte::NuevoPrestamoPorDispersar(int cliente, int sucursal, double monto)
{
    const std::string id =
        Admin("with n as (select nextval('prestamo_prestamoid_seq') as id) "
              "insert into prestamo(prestamoid, sucursalid, productoaid, tipo, plazo, diasperiodo, clienteid, "
              "estatusprestamoid, referencia, monto, fechaprimerpago, tasaanual, tasamoratoria, cuotacapital) "
              "select n.id, $2::integer, 'I1', 'IND', 10, 14, $1::integer, 1, 'CC-' || n.id, $3::numeric, "
              "'2026-01-15', 48, 72, $3::numeric / 10 from n returning prestamoid",
              {std::to_string(cliente), std::to_string(sucursal), std::to_string(monto)});
    Admin("insert into ministracion(prestamoid, noministracion, fecha, monto, sucursalid) "
          "values ($1::integer, 1, '2026-01-01', $2::numeric, $3::integer)",
          {id, std::to_string(monto), std::to_string(sucursal)});
    return std::stoi(id);
}

void PruebaCorte::Registra(int cajero, const std::function<void()>& llena, double efectivo)
{
    PGconn* propia = gConexion;
    if (cajero != 1) {
        if (m_cajeros.count(cajero) == 0)
            m_cajeros[cajero] = Conecta(Usuario(cajero), Password(cajero));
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
    transaccion.fecha = cFecha(fecha.c_str());
    transaccion.efectivo = efectivo;
    try {
        transaccion.Registra();
    } catch (const cExcepcion& e) {
        if (gNivelTransaccion > 0)
            DeshaceTransaccion();
        ADD_FAILURE() << "registration of cashier " << cajero << ": " << e.what();
    }
    transaccion.Limpia();
    gConexion = propia;
    gSucursalId = sucursal;
    gSerie = serie;
}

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
