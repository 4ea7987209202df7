#ifndef KAVRO_DATA_CONSULTAS_H
#define KAVRO_DATA_CONSULTAS_H

// The reads of the balance queries and of the movement analytics. Each
// leaves its rows in gResultado, where the query's grid reads them from; the
// next call replaces them. A call the server refuses gives no rows.

#include "data/Valores.h"

#include <libpq-fe.h>
#include <wx/string.h>

// The client's savings contracts and their balances on dia (sconsultasaldo).
const PGresult* LeeSaldosHaberes(long clienteid, const cFecha& dia);

// The movements of one savings contract of the client, with the balance after
// each (sconsultasaldod); producto is the contract's product code.
const PGresult* LeeAnaliticoHaberes(long clienteid, const wxString& producto, long contratoid);

// The client's loans and what each owes on dia (sconsultasaldoprestamos).
const PGresult* LeeSaldosPrestamos(long clienteid, const cFecha& dia);

// The payments of one loan, with the balance after each (sconsultasaldoprestamosd).
const PGresult* LeeAnaliticoPrestamo(long prestamoid);

#endif
