#ifndef KAVRO_DATA_USUARIOS_H
#define KAVRO_DATA_USUARIOS_H

// What a cashier changes of her own login.

#include <wx/string.h>

// Changes the password of the session's own login (ucambiopasswordzumel):
// the server checks the current one and that both new ones agree. Nothing of
// it reaches the trace. Throws the server's refusal.
void CambiaPassword(int sucursalid, const wxString& serie, const wxString& actual, const wxString& nueva,
                    const wxString& confirmacion);

#endif
