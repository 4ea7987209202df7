#ifndef KAVRO_DATA_CONEXION_H
#define KAVRO_DATA_CONEXION_H

// The one database connection of the session: opening it, closing it and
// opening it again when it is gone.

#include <libpq-fe.h>
#include <wx/string.h>

extern PGconn* gConexion;
extern bool gConectado;

// Whether the connection is gone: none was opened, or libpq has marked it
// bad (the server closed it, the network failed, a reply never came).
bool ConexionCaida();

// Opens the session's connection: any earlier one, good, half-open or
// failed, is closed first. Each setting is passed as itself (the database
// name is not read as a connection string, so no field can bring in other
// options), texts travel as LATIN1, and a server that does not answer ends
// the attempt, as a silent network later ends the session's statements, in
// about half a minute. Then sets the search path "public, <gSucursal>". A
// failure closes the connection and throws its text.
void AbreConexion(const wxString& servidor, const wxString& puerto, const wxString& bd, const wxString& usuario,
                  const wxString& password);

// Closes the connection, whether it is open, half-open or failed, and marks
// the session as not connected.
void CierraConexion();

// On an open connection: sets the search path "public, <gSucursal>" for the
// whole session. Throws the server's text.
void PreparaSesion();

// Opens the session's connection again with the settings it was opened with
// (libpq keeps them, the password included, in memory only) and sets the
// search path again. Any open transaction is gone with the old connection.
// False when the server cannot be reached.
bool Reconecta();

// Reconnects when the connection is gone; throws the lost-connection text
// when it cannot. Does nothing inside an open transaction.
void AseguraConexion();

#endif
