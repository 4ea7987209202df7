/*
 * Runs the two transfers between the branch and the central database, both through Transfiere. It
 * sends the branch id, the central database's location, the branch code and the series, and
 * returns the notice found in column 1 of the first row.
 */
#include "data/Sincronizacion.h"

#include "data/Espera.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Traza.h"

namespace {

// Both transfers take the same six arguments and may carry a notice in the
// second column of their answer.
wxString Transfiere(const char* sentencia, int sucursalid, const cBaseCentral& central, const wxString& sucursal,
                    const wxString& serie)
{
    // Held for the whole call, so the transfer may take as long as it needs.
    const cEsperaSinLimite sinLimite;
    // A refusal throws here, so the notice is read only from a successful result.
    LlamaEscritura(sentencia,
                   cParametros()
                       .Entero(sucursalid)
                       .Texto(central.bd)
                       .Texto(central.servidor)
                       .Texto(central.puerto)
                       .Texto(sucursal)
                       .Texto(serie),
                   Traza::Simple);
    // Column 1 of row 0, converted from ISO-8859-1; empty when the server sends no notice.
    const wxString aviso = DeLatin1(cLectorFila(gResultado, 0).Valor(1));
    // The notice is already copied into a wxString, so freeing the result here is harmless.
    LimpiaResultado();
    return aviso;
}

} // namespace

wxString BajaCartera(int sucursalid, const cBaseCentral& central, const wxString& sucursal, const wxString& serie)
{
    // $2 to $4 carry the central database's name, server and port, in that order.
    return Transfiere("select * from fbajarcartera($1::integer, $2::text, $3::text, $4::text, $5::text, $6::text)",
                      sucursalid, central, sucursal, serie);
}

wxString SubeAbonos(int sucursalid, const cBaseCentral& central, const wxString& sucursal, const wxString& serie)
{
    return Transfiere("select * from fsubirabonos($1::integer, $2::text, $3::text, $4::text, $5::text, $6::text)",
                      sucursalid, central, sucursal, serie);
}
