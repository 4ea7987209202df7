#ifndef KAVRO_CASHIER_IMPRESION_H
#define KAVRO_CASHIER_IMPRESION_H

// Printing of a receipt or collection-note text on a receipt printer: the
// server composes the whole text and the program sends it untouched as one
// raw job named "Recibo". Nothing is reported to the caller or the user;
// every outcome goes to the trace.

#include <wx/string.h>

#include <string>

class wxWindow;

// Asks for the printer with the printer chooser (modal on parent) and
// returns its name; the empty name when the user cancels.
wxString EligeImpresora(wxWindow* parent);

// Sends texto to the printer named impresora; the empty name prints nothing.
void ImprimeRaw(wxString texto, wxString impresora);

// The bytes of a raw job: the text in ISO-8859-1, one byte per character (a
// character it cannot hold becomes '?'), and a closing zero byte.
std::string DatosRaw(const wxString& texto);

#endif
