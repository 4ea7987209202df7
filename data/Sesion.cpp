/*
 * Holds the session's process-wide values, zero or empty at start.
 */
#include "data/Sesion.h"

int gSucursalId = 0;
int gAutorizacionId = 0;
wxString gUsuario, gSucursal, gBD, gServidor, gPuerto;
wxString gBDRemoto, gServidorRemoto, gPuertoRemoto;
wxString gSerie, gNombreSucursal, gEncabezadoReporte, gClaveInicial;
wxString gBusquedaClave;
