/*
 * Calls the server's ucambiopasswordzumel function with the branch, series and three passwords
 * bound as parameters, keeps the statement out of the trace, then drops its result.
 */
#include "data/Usuarios.h"

#include "data/Llamada.h"
#include "data/Traza.h"

void CambiaPassword(int sucursalid, const wxString& serie, const wxString& actual, const wxString& nueva,
                    const wxString& confirmacion)
{
    // The statement carries passwords: it is not traced.
    LlamaEscritura("select * from ucambiopasswordzumel($1::integer, $2::text, $3::text, $4::text, $5::text)",
                   cParametros().Entero(sucursalid).Texto(serie).Texto(actual).Texto(nueva).Texto(confirmacion),
                   Traza::Ninguna);
    LimpiaResultado();
}
