/*
 * Puts each demo-database test in a cashier session for branch 1, series A01, with an empty
 * current transaction, and resets these afterwards. Guardado counts what a registration left
 * behind.
 */
#include "Registros.h"

#include "data/Catalogos.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"

namespace demo {

void PruebaRegistros::SetUp()
{
    PruebaBD::SetUp();
    gSucursalId = 1;
    gSerie = "A01";
    // The current transaction is cleared on both sides, so no test starts from another's
    // leftovers.
    cTransaccion().Limpia();
}

void PruebaRegistros::TearDown()
{
    cTransaccion().Limpia();
    gSucursalId = 0;
    gSerie.clear();
    PruebaBD::TearDown();
}

std::string PruebaRegistros::Guardado(int transaccion)
{
    // Adds up the rows tied to one transaction id across five tables; "0" means the registration
    // stored nothing anywhere.
    return Admin("select (select count(*) from movimiento where transaccionid = $1::integer) + "
                 "(select count(*) from abono where transaccionid = $1::integer) + "
                 "(select count(*) from tabulacion where transaccionid = $1::integer) + "
                 "(select count(*) from folio where referenciaid = $1::integer) + "
                 "(select count(*) from ministracion where transaccionid = $1::integer)",
                 {std::to_string(transaccion)});
}

} // namespace demo
