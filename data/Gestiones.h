#ifndef KAVRO_DATA_GESTIONES_H
#define KAVRO_DATA_GESTIONES_H

// The reads of the collection notes screen: a client's notes and the
// printable text of one note. The note itself is cGestion (data/Autorizacion.h).

#include <libpq-fe.h>
#include <wx/string.h>

#include <optional>

// The client's notes (sgestioncliente), one row per note, left in gResultado
// for the notes grid, which frees them once it is filled; nullptr when the
// call failed (no answer is not a client without notes).
const PGresult* LeeGestionesCliente(long clienteid);

// The text of a note as it is printed (rgestiontexto); none when the server
// gives no row.
std::optional<wxString> LeeTextoGestion(long gestionid);

#endif
