#ifndef KAVRO_DATA_SINCRONIZACION_H
#define KAVRO_DATA_SINCRONIZACION_H

// The two transfers between the branch and the central database. The server
// runs them; the branch's connection waits as long as they take.

#include <wx/string.h>

// Where the central database is.
struct cBaseCentral
{
    wxString bd, servidor, puerto;
};

// Brings the branch's loan portfolio down from the central database
// (fbajarcartera), for the branch sucursalid (code sucursal) and the series
// serie. Returns the server's notice (the loans it kept as the branch had
// them), empty when there is none. Throws the server's refusal.
wxString BajaCartera(int sucursalid, const cBaseCentral& central, const wxString& sucursal, const wxString& serie);

// Sends the payments captured at the branch up to the central database
// (fsubirabonos); the same arguments and answer.
wxString SubeAbonos(int sucursalid, const cBaseCentral& central, const wxString& sucursal, const wxString& serie);

#endif
