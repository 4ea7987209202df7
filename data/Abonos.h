#ifndef KAVRO_DATA_ABONOS_H
#define KAVRO_DATA_ABONOS_H

// What the server computes for a loan payment before it is queued: the
// dues of every member of a group loan, and the split of an individual
// payment among its concepts.

#include "data/Valores.h"

#include <libpq-fe.h>
#include <wx/string.h>

#include <optional>

// What each member of the client's group loan owes on fecha
// (scalculopagogrupo), one row per member in the columns of the group
// payment's grid. The rows stay in gResultado, which the caller frees once
// they are shown; a call the server refuses gives no rows.
const PGresult* LeeCalculoPagoGrupo(long clienteid, const wxString& prestamo, const cFecha& fecha);

// What an individual payment covers: the loan's dues, the bonuses an
// accepted code allows and the amount paid.
struct cConceptosAbono
{
    double capital = 0, interes = 0, moratorio = 0, cobranza = 0, iva = 0;
    double bonoInteres = 0, bonoMoratorio = 0;
    double pago = 0;
};

// The amount paid spread over the concepts, each rounded to cents.
struct cAbonoDistribuido
{
    double capital = 0, interes = 0, moratorio = 0, cobranza = 0, iva = 0, total = 0;
};

// The server's split of a payment on the loan prestamoid (fdistribuirabono);
// none when the server gives no row (it refused the split, or did not answer).
std::optional<cAbonoDistribuido> DistribuyeAbono(long prestamoid, const cConceptosAbono& conceptos);

#endif
