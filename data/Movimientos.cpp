/*
 * Writes each kind of cashier movement through its own stored function. Each Registra builds the
 * arguments in the order the function's placeholders cast them, sends them with LlamaEscritura
 * (which throws on any unsuccessful status) and then frees the shared gResultado with
 * LimpiaResultado. Deposits, withdrawals, investments and disbursements share their first seven
 * arguments through ParametrosContrato, while a loan payment builds its own list. Only
 * cTabulacion::Registra opens a transaction block of its own and reads back the id the server
 * assigns.
 */
#include "data/Movimientos.h"

#include "data/BloqueTransaccion.h"
#include "data/Excepcion.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Traza.h"

cDeposito::cDeposito() { EscribeTraza("deposito"); }
// cInversion writes the same trace word as cDispersion, so the trace alone does not tell the two
// apart.
cInversion::cInversion() { EscribeTraza("dispersaprestamo"); }
cDispersion::cDispersion() { EscribeTraza("dispersaprestamo"); }
cAbonoPrestamo::cAbonoPrestamo() { EscribeTraza("AbonoPrestamo"); }

namespace {

// The first seven arguments every movement on a contract sends.
cParametros ParametrosContrato(const cMovimientoContrato& m)
{
    cParametros p;
    // Order fixes the placeholders: $1 to $4 are the integers transaccionid, clienteid, numero and
    // contratoid, then $5 serie, $6 the date and $7 producto.
    p.Entero(m.transaccionid).Entero(m.clienteid).Entero(m.numero).Entero(m.contratoid);
    p.Texto(m.serie).Fecha(m.fecha).Texto(m.producto);
    return p;
}

// Shared by deposits and investments; $10 is the concept.
const char* const kDeposito =
    "select * from fdeposito($1::integer, $2::integer, $3::integer, $4::integer, $5::text, $6::date, $7::text, "
    "$8::numeric, $9::numeric, $10::text)";

} // namespace

void cDeposito::Registra()
{
    cParametros p = ParametrosContrato(*this);
    p.Importe(importe).Importe(efectivo).Texto(concepto);
    // When the call fails the throw skips LimpiaResultado, and the failed result stays in
    // gResultado until the next Llama frees it.
    LlamaEscritura(kDeposito, p, Traza::Query);
    LimpiaResultado();
}

void cInversion::Registra()
{
    cParametros p = ParametrosContrato(*this);
    // An investment has no concept, so $10 goes as empty text rather than as a null.
    p.Importe(importe).Importe(efectivo).Texto("");
    LlamaEscritura(kDeposito, p, Traza::Query);
    LimpiaResultado();
}

void cRetiro::Registra()
{
    cParametros p = ParametrosContrato(*this);
    // The authorisation goes as $11 even when it is 0; it is never sent as a null.
    p.Importe(importe).Importe(efectivo).Texto(concepto).Entero(autorizacionid);
    LlamaEscritura("select * from fretiro($1::integer, $2::integer, $3::integer, $4::integer, $5::text, $6::date, "
                   "$7::text, $8::numeric, $9::numeric, $10::text, $11::integer)",
                   p, Traza::Query);
    LimpiaResultado();
}

void cDispersion::Registra()
{
    // The record's own importe and efectivo are zeroed too, so the work record matches what was
    // sent; the disbursed amount travels in $11 as monto.
    importe = 0;
    efectivo = 0;
    cParametros p = ParametrosContrato(*this);
    p.Importe(0).Importe(0).Entero(prestamoid).Importe(monto);
    LlamaEscritura("select * from fdispersacredito($1::integer, $2::integer, $3::integer, $4::integer, $5::text, "
                   "$6::date, $7::text, $8::numeric, $9::numeric, $10::integer, $11::numeric)",
                   p, Traza::Query);
    LimpiaResultado();
}

void cAbonoPrestamo::Registra()
{
    cParametros p;
    // No contract id here: $4 is campo4 and $5 the loan.
    p.Entero(transaccionid).Entero(clienteid).Entero(numero).Entero(campo4).Entero(prestamoid);
    p.Texto(serie).Fecha(fecha);
    // total is sent twice, as $12 and as $13.
    p.Importe(capital).Importe(interes).Importe(moratorio).Importe(iva).Importe(total).Importe(total);
    p.Entero(factura).Importe(bonificacioninteres).Importe(bonificacionmoratorio).Entero(autorizacionid);
    LlamaEscritura("select * from fabonoprestamo($1::integer, $2::integer, $3::integer, $4::integer, $5::integer, "
                   "$6::text, $7::date, $8::numeric, $9::numeric, $10::numeric, $11::numeric, $12::numeric, "
                   "$13::numeric, $14::integer, $15::numeric, $16::numeric, $17::integer)",
                   p, Traza::Query);
    LimpiaResultado();
}

bool cTabulacion::Valida() const
{
    // Rules are checked in this order, and only the first one broken is reported.
    if (sucursalid < 1)
        throw cExcepcion("No ha especificado el movimiento");
    if (instrumentoid < 1)
        throw cExcepcion("No ha especificado el instrumento");
    // Compared after rounding to cents, so a quantity such as 0.001 is refused; negative
    // quantities (pieces handed out) pass.
    if (RedondeaCentavos(cantidad) == 0) {
        EscribeTraza(TextoDecimal(valor, 6));
        EscribeTraza(TextoDecimal(cantidad, 6));
        throw cExcepcion("No ha especificado la cantidad");
    }
    // Never returns false: a broken rule leaves through the throw.
    return true;
}

void cTabulacion::Registra()
{
    // An unmodified line is skipped; a line that breaks a rule throws before the block opens.
    if (!modificado || !Valida())
        return;
    cBloqueTransaccion bloque;
    cParametros p;
    p.Entero(sucursalid).Entero(instrumentoid).Importe(cantidad).Importe(valor).Importe(importe);
    p.Texto(texto6).Texto(texto7).Texto(texto8).Entero(transaccionid);
    LlamaEscritura("select itabulacion($1::integer, $2::integer, $3::numeric, $4::numeric, $5::numeric, $6::text, "
                   "$7::text, $8::text, $9::integer)",
                   p, Traza::Query);
    // Row 0, column 0 holds the new id; with no row, tabulacionid keeps its previous value.
    if (Filas(gResultado) >= 1)
        tabulacionid = EnteroDe(cLectorFila(gResultado, 0).Valor(0));
    LimpiaResultado();
    bloque.Confirma();
    // With both flags cleared, a second Registra on the same line does nothing until modificado is
    // set again.
    modificado = nuevo = false;
}
