#ifndef KAVRO_PLATFORM_ARCHIVOS_H
#define KAVRO_PLATFORM_ARCHIVOS_H

// Files the program hands to the cashier (exports, reports, receipts) are
// never left empty or cut short where a whole one is expected: they are
// written under a temporary name beside the final one, checked, and only
// then renamed over it. The reasons of a failure are the system's own
// (a full disk, a folder that cannot be written), in Spanish words.

#include <wx/string.h>

#include <string>

// The system's reason for an errno value ("No queda espacio en el
// dispositivo" under the Spanish locale).
wxString MotivoSistema(int numero);

// A new, empty, unique file beside ruta, named after it and hidden (".name.XXXXXX").
// Empty, with the reason in error, when the folder does not take it.
wxString CreaTemporalJunto(const wxString& ruta, wxString& error);

// Flushes a written file to the disk, where a full disk may show only then.
// False, with errno set, when it fails.
bool EnDisco(const wxString& ruta);

// Why a file came out shorter than what was written to it, when the writer
// could not say (a library whose last flush failed in silence): one more
// byte is appended, and the system's refusal of it (a full disk, a file-size
// limit) is the reason. 0 when the disk takes it. For a temporary file only.
int MotivoDeArchivoCorto(const wxString& ruta);

// Renames a finished temporary file over ruta; removes the temporary file
// when that fails. False, with the reason in error.
bool InstalaTemporal(const wxString& temporal, const wxString& ruta, wxString& error);

// Writes the bytes as the whole content of ruta: to a temporary file beside
// it, flushed to the disk, then renamed over ruta. When anything fails ruta
// is left as it was and error says why.
bool EscribeArchivoEntero(const wxString& ruta, const std::string& bytes, wxString& error);

// The pages of a PDF file that is whole: it starts with the PDF header, ends
// with the end-of-file marker, and its last cross-reference offset points
// inside the file at a cross-reference table or stream. -1 for a missing,
// empty, cut-short or foreign file.
int PaginasPdf(const wxString& ruta);
// The same check on the bytes of a PDF.
int PaginasPdfEn(const std::string& pdf);

#endif
