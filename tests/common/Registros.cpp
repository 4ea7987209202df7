/*
 * Extends the database fixture with the session of cashier A01 at branch 1, and with helpers that
 * insert fresh rows through the admin connection and return their ids. Every helper here fixes the
 * branch at 1, where the base fixture takes it as a parameter.
 */
#include "Registros.h"

#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/Transaccion.h"

namespace demo {

void PruebaRegistros::SetUp()
{
    PruebaBD::SetUp();
    gSucursalId = 1;
    gSerie = "A01";
    // Cleared after the base set-up, so each test starts with no pending transaction; TearDown
    // clears it again before the connection goes.
    cTransaccion().Limpia();
}

void PruebaRegistros::TearDown()
{
    cTransaccion().Limpia();
    // TearDown undoes SetUp in reverse order: the globals are reset before the base closes the
    // connections.
    gSucursalId = 0;
    gSerie.clear();
    PruebaBD::TearDown();
}

int PruebaRegistros::NuevoContrato(int cliente, const std::string& producto, double saldo, double monto)
{
    // Parameters travel as text and are cast in SQL: std::to_string(150.5) gives "150.500000",
    // which numeric reads as 150.5. Product '03' gets status 4, and any other product gets 1.
    return std::stoi(Admin("insert into contrato(clienteid, sucursalid, productopid, estatuscontratoid, numero, saldo, monto) "
                           "values ($1::integer, 1, $2::text, case when $2::text = '03' then 4 else 1 end, "
                           "nextval('contrato_numero_seq'), $3::numeric, $4::numeric) returning contratoid",
                           {std::to_string(cliente), producto, std::to_string(saldo), std::to_string(monto)}));
}

int PruebaRegistros::NuevoPrestamoPorDispersar(int cliente, double monto)
{
    // The CTE draws the sequence value once, so prestamoid and referencia 'P-' plus that id match.
    // cuotacapital is monto / 10, so a monto of 1000 gives 100.
    const std::string id =
        Admin("with n as (select nextval('prestamo_prestamoid_seq') as id) "
              "insert into prestamo(prestamoid, sucursalid, productoaid, tipo, plazo, diasperiodo, clienteid, "
              "estatusprestamoid, referencia, monto, fechaprimerpago, tasaanual, tasamoratoria, cuotacapital) "
              "select n.id, 1, 'I1', 'IND', 10, 14, $1::integer, 1, 'P-' || n.id, "
              "$2::numeric, '2026-01-15', 48, 72, $2::numeric / 10 from n returning prestamoid",
              {std::to_string(cliente), std::to_string(monto)});
    // One ministracion covers the whole amount, not marked as dispersed.
    Admin("insert into ministracion(prestamoid, noministracion, fecha, monto, sucursalid) "
          "values ($1::integer, 1, '2026-01-01', $2::numeric, 1)",
          {id, std::to_string(monto)});
    return std::stoi(id);
}

int PruebaRegistros::NuevoPrestamoVigente(int cliente, double saldo)
{
    const std::string id =
        Admin("with n as (select nextval('prestamo_prestamoid_seq') as id) "
              "insert into prestamo(prestamoid, sucursalid, productoaid, tipo, plazo, diasperiodo, clienteid, "
              "estatusprestamoid, referencia, monto, saldocapital, fechadispersion, fechaultimoabono, fechaprimerpago, "
              "dispersado, tasaanual, tasamoratoria, cuotacapital) "
              "select n.id, 1, 'I1', 'IND', 10, 14, $1::integer, 2, 'P-' || n.id, "
              "$2::numeric, $2::numeric, '2025-12-01', '2025-12-01', '2025-12-15', '1', 48, 72, $2::numeric / 10 "
              "from n returning prestamoid",
              {std::to_string(cliente), std::to_string(saldo)});
    // Its only ministracion is marked as dispersed, matching dispersado on the loan.
    Admin("insert into ministracion(prestamoid, noministracion, fecha, monto, dispersada, sucursalid) "
          "values ($1::integer, 1, '2025-12-01', $2::numeric, 1, 1)",
          {id, std::to_string(saldo)});
    return std::stoi(id);
}

int PruebaRegistros::NuevoPrestamoQueDebe(int cliente, double saldo, double interes, double moratorio)
{
    const std::string id = std::to_string(NuevoPrestamoVigente(cliente, saldo));
    // Both rates go to 0, and the owed interest and late interest are written directly onto the
    // loan row.
    Admin("update prestamo set tasaanual = 0, tasamoratoria = 0, interesadeudado = $2::numeric, "
          "moratorioadeudado = $3::numeric where prestamoid = $1::integer",
          {id, std::to_string(interes), std::to_string(moratorio)});
    return std::stoi(id);
}

int PruebaRegistros::NuevaAutorizacion(int cliente, int prestamo, double bonint, double bonmor)
{
    // The function's result is the new authorisation's id, parsed with stoi; an empty result from
    // a failed call makes stoi throw.
    return std::stoi(Admin("select kavro_emite_autorizacion(null, $1::integer, $2::integer, $3::numeric, $4::numeric)",
                           {std::to_string(cliente), std::to_string(prestamo), std::to_string(bonint),
                            std::to_string(bonmor)}));
}

std::string PruebaRegistros::Guardado(int transaccion)
{
    // Sums the rows in five tables that point at the transaction. For example, two movimiento rows
    // and one folio row give "3", and "0" means nothing was stored.
    return Admin("select (select count(*) from movimiento where transaccionid = $1::integer) + "
                 "(select count(*) from abono where transaccionid = $1::integer) + "
                 "(select count(*) from tabulacion where transaccionid = $1::integer) + "
                 "(select count(*) from folio where referenciaid = $1::integer) + "
                 "(select count(*) from ministracion where transaccionid = $1::integer)",
                 {std::to_string(transaccion)});
}

} // namespace demo
