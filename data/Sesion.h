#ifndef KAVRO_DATA_SESION_H
#define KAVRO_DATA_SESION_H

// The process-wide values of the session: who signed in, on which branch and
// server, and what the login and the preferences left for the screens.

#include <wx/string.h>

extern int gSucursalId;
extern int gAutorizacionId;
extern wxString gUsuario, gSucursal, gBD, gServidor, gPuerto;
extern wxString gBDRemoto, gServidorRemoto, gPuertoRemoto;
extern wxString gSerie, gNombreSucursal, gEncabezadoReporte, gClaveInicial;
extern wxString gBusquedaClave;

#endif
