#ifndef KAVRO_DATA_CAJA_H
#define KAVRO_DATA_CAJA_H

// What the cashier screen asks the server about its client and about a
// transaction it registered.

#include <wx/string.h>

#include <vector>

// The client's cash deposits of the month and the IDE charged on them
// (fdepositomensualefectivo); both 0 when the server gives no row.
struct cEfectivoDelMes
{
    double depositos = 0;
    double ide = 0;
};
cEfectivoDelMes EfectivoDelMes(long clienteid);

// The texts of the client's notices in force (ftablon), in the server's order.
std::vector<wxString> AvisosVigentes(long clienteid);

// Whether the registered transaction raised an anti-money-laundering alert
// (fbuscaalertapld).
bool TieneAlertaPld(int transaccionid);

// The server process the session's connection is on, 0 when there is no
// connection: it changes when the program connects again.
int ProcesoDeLaSesion();

#endif
