#ifndef KAVRO_DATA_DISPERSIONES_H
#define KAVRO_DATA_DISPERSIONES_H

// The loans waiting for their disbursement, of one client or of the members
// of a group, as the two disbursement dialogs read them.

#include <wx/string.h>

#include <string>
#include <vector>

// One row of sprestamosxdispersar: a loan of the client with a part still
// to be paid out.
struct cPrestamoPorDispersar
{
    int prestamoid = 0;
    std::string referencia;   // ISO-8859-1, as the server sends it
    double monto = 0;
};

// The client's loans waiting for their disbursement, in the server's order
// (sprestamosxdispersar).
std::vector<cPrestamoPorDispersar> LeePrestamosPorDispersar(long clienteid);

// One row of sprestamosxdispersarg: a member's loan within a group loan
// waiting for its disbursement, and the member's account that receives it.
struct cPrestamoGrupoPorDispersar
{
    int prestamoid = 0;     // column 0
    int clienteid = 0;      // column 1
    char clave[24] = {};    // column 2, the member's key
    int numero = 0;         // column 3, the member's number within the group
    double monto = 0;       // column 5, rounded to cents
    int contratoid = 0;     // column 6, 0 when the member has no account for it
};

// The member loans of the group with that reference, in the server's order
// (sprestamosxdispersarg).
std::vector<cPrestamoGrupoPorDispersar> LeePrestamosPorDispersarDelGrupo(const wxString& referencia);

#endif
