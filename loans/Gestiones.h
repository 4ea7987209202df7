#ifndef KAVRO_LOANS_GESTIONES_H
#define KAVRO_LOANS_GESTIONES_H

// The pieces of the collection notes that need no window: the cells of a
// row of a client's notes, and what the note editor's save puts into the
// note.

#include "data/Autorizacion.h"
#include "data/Clientes.h"
#include "data/Valores.h"

#include <libpq-fe.h>
#include <wx/string.h>

#include <array>
#include <string>

// Columns of the notes grid.
enum ColumnaGestion
{
    kColGestionId = 0,   // hidden
    kColSerie,
    kColFecha,
    kColPrestamo,
    kColVigencia,
    kColEvento,
    kColumnasGestion
};

// The six cells of row fila of a sgestioncliente result: the id, the
// series, the date, the loan, the validity date and the event; a date the
// row does not hold shows as a blank.
std::array<wxString, kColumnasGestion> CeldasGestion(const PGresult* resultado, int fila);

// What the editor's fields hold when the note is saved.
struct cCapturaGestion
{
    int prestamoid = 0;
    cFecha fechagestion;
    wxString texto;
    wxString resultado;
    cFecha fechavigencia;
};

// Puts the captured fields into the note the way every save does: the
// fixed numbers, the loan, both dates and both texts in capitals (cut to
// the note's widths). The note's modified flag is raised only by a value
// that changes.
void AplicaCaptura(cGestion& nota, const cCapturaGestion& captura);

#endif
