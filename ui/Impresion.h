#ifndef KAVRO_UI_IMPRESION_H
#define KAVRO_UI_IMPRESION_H

// Printing of a receipt or collection-note text on a receipt printer: the
// server composes the whole text and the program sends it untouched as one
// raw job named "Recibo". Every step goes to the trace; a printer that was
// chosen and did not take the text is told to the cashier with the print
// system's reason.

#include <wx/string.h>

#include <string>

class wxWindow;

// Asks for the printer with the printer chooser (modal on parent) and
// returns its name; the empty name when the user cancels. With no printer
// to offer, the chooser says why (no print server, or one without printers).
wxString EligeImpresora(wxWindow* parent);

// Sends texto to the printer named impresora; the empty name prints nothing.
// False when the text was not printed, with the print system's reason in
// motivo when it is given.
bool ImprimeRaw(wxString texto, wxString impresora, wxString* motivo = nullptr);

// The one way the program prints a text: asks for the printer, prints, and
// when a chosen printer did not take the text shows one "Error" box with the
// reason (the chooser's Cancel shows none). True when it was printed.
bool EligeEImprime(wxWindow* parent, const wxString& texto);

// The bytes of a raw job: the text in ISO-8859-1, one byte per character (a
// character it cannot hold becomes '?'), and a closing zero byte.
std::string DatosRaw(const wxString& texto);

#endif
