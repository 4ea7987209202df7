#ifndef KAVRO_DATA_TRAZA_H
#define KAVRO_DATA_TRAZA_H

// The statement trace: one line per call on standard output, in ISO-8859-1.

#include <wx/string.h>

class cParametros;


// How a statement appears in the trace.
enum class Traza
{
    Ninguna,   // carries a password or an authorisation code: not written
    Simple,    // written bare
    Query      // written after "query "
};

// Writes one line of the trace to standard output, in ISO-8859-1. A line
// break inside the text is written as \n (or \r), so every call stays one
// line. On a terminal each line is shown at once; to a file or a pipe the
// trace goes in blocks, written out by VuelcaTraza, which runs before each
// COMMIT and ROLLBACK, whenever a cExcepcion is made and before an error box,
// whenever the program waits for the cashier (the application's idle time)
// and by the C library at exit.
void EscribeTraza(const wxString& linea);

// The trace line of a statement: its text with the arguments put in place.
void EscribeTraza(const char* sentencia, const cParametros& parametros);

// Writes out what the trace holds.

// The trace line of a statement after a prefix ("" or "query ").
void EscribeSentencia(const char* prefijo, const char* sentencia, const cParametros& parametros);

// Writes out what the trace holds.
void VuelcaTraza();

#endif
