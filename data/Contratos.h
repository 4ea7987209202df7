#ifndef KAVRO_DATA_CONTRATOS_H
#define KAVRO_DATA_CONTRATOS_H

// A client's savings contracts as the server lists them, for the capture and
// disbursement dialogs, and the contract a line of the bulk-deposit file goes
// to.

#include <wx/string.h>

#include <vector>

// One row of scontratoxcliente, at the columns the dialogs read.
struct cFilaContrato
{
    int contratoid = 0;       // column 0
    char producto[8] = {};    // column 3, the savings product's code
    int estatus = 0;          // column 5, 4 for an investment waiting for its money
    long numero = 0;          // column 8, what the cashier sees and chooses
    double monto = 0;         // column 11, the amount an investment takes
};

enum class FiltroContratos
{
    Todos,        // every contract of the client
    Inversiones   // only those with status 4
};

// The client's contracts in the order the server gives them
// (scontratoxcliente); none when the call fails.
std::vector<cFilaContrato> ContratosDelCliente(long clienteid, FiltroContratos filtro = FiltroContratos::Todos);

// The contract of the client for a product code, as the bulk-deposit import
// looks it up (fcontratocargadep); 0 when the server gives none. The
// statement goes to the trace once it has been sent.
int ContratoParaDeposito(long clienteid, const wxString& producto);

#endif
