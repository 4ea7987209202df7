#ifndef KAVRO_LOANS_LISTAPRESTAMOS_H
#define KAVRO_LOANS_LISTAPRESTAMOS_H

// The list of a client's current loans that the payment dialogs offer: each
// loan as a "<reference> <balance>" entry, and the owner-drawn drop-down that
// shows them.

#include "data/Prestamos.h"

#include <wx/font.h>
#include <wx/string.h>

#include <vector>

class wxOwnerDrawnComboBox;
class wxWindow;

// The entry of a loan: its reference, a blank, its balance as money.
wxString EntradaPrestamo(const cPrestamoVigente& prestamo);

// The loan key of an entry: its text up to the first blank.
wxString ClavePrestamo(const wxString& entrada);

// A read-only drop-down of the given width, no selection, holding the
// entries; its button shows the built-in normal, pressed and hover pictures.
// letra, when given, is the font of the field and of its opened list alike.
wxOwnerDrawnComboBox* CreaListaPrestamos(wxWindow* padre, int id, int ancho,
                                         const std::vector<cPrestamoVigente>& prestamos,
                                         const wxFont& letra = wxNullFont);

#endif
