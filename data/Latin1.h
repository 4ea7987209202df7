#ifndef KAVRO_DATA_LATIN1_H
#define KAVRO_DATA_LATIN1_H

// Texts on their way to and from the server, which keeps them in
// ISO-8859-1: the conversions both ways, the check of what a typed text may
// hold, and the plain clean-ups the records apply to them.

#include <wx/string.h>

#include <string>

// ISO-8859-1 bytes of a text, one per character; a character outside it
// becomes '?'.
std::string ALatin1(const wxString& texto);
// Throws, naming it, at the first character of a typed text that
// ISO-8859-1 cannot hold (the server would keep a '?' for it); campo starts
// the message ("El concepto").
void ExigeLatin1(const wxString& texto, const wxString& campo);
// A typed text on one line: each line break (CR LF, CR or LF) becomes a blank.
wxString EnUnaLinea(const wxString& texto);
// A text from ISO-8859-1 bytes.
wxString DeLatin1(const char* latin1);
// The text in capitals: the Latin letters, accented ones included, whatever
// the locale of the process (the toolkit sets none, and the C locale knows
// only the unaccented letters).
wxString Mayusculas(const wxString& texto);
// A text from bytes in the locale's multibyte encoding (the messages libpq
// writes itself); bytes that are not valid there are read as ISO-8859-1.
wxString DeLocal(const char* bytes);
// The bytes without their trailing white space; the first byte always stays.
std::string RecortaDerecha(const char* texto);

#endif
