/*
 * Wraps two server functions used before a loan payment is queued. The first leaves the group
 * members' dues in gResultado for the caller to free. The second sends the nine payment concepts
 * and reads back six split amounts, freeing the result before it returns.
 */
#include "data/Abonos.h"

#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Traza.h"

const PGresult* LeeCalculoPagoGrupo(long clienteid, const wxString& prestamo, const cFecha& fecha)
{
    return Llama("select * from scalculopagogrupo($1::integer, $2::text, $3::date)",
                 cParametros().Entero(clienteid).Texto(prestamo).Fecha(fecha), Traza::Simple);
}

std::optional<cAbonoDistribuido> DistribuyeAbono(long prestamoid, const cConceptosAbono& c)
{
    Llama("select * from fdistribuirabono($1::integer, $2::numeric, $3::numeric, $4::numeric, $5::numeric, "
          "$6::numeric, $7::numeric, $8::numeric, $9::numeric)",
          cParametros()
              .Entero(prestamoid)
              .Importe(c.capital)
              .Importe(c.interes)
              .Importe(c.moratorio)
              .Importe(c.cobranza)
              .Importe(c.iva)
              .Importe(c.bonoInteres)
              .Importe(c.bonoMoratorio)
              .Importe(c.pago),
          Traza::Simple);
    // No row means no split, and the result is freed on this path too.
    if (Filas(gResultado) < 1) {
        LimpiaResultado();
        return std::nullopt;
    }
    // Only the first row is read; columns 0 to 5 map in order onto the six fields.
    const cLectorFila fila(gResultado, 0);
    cAbonoDistribuido d;
    fila.Moneda(0, d.capital);
    fila.Moneda(1, d.interes);
    fila.Moneda(2, d.moratorio);
    fila.Moneda(3, d.cobranza);
    fila.Moneda(4, d.iva);
    fila.Moneda(5, d.total);
    LimpiaResultado();
    return d;
}
