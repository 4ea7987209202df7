#ifndef KAVRO_PLATFORM_ESCRITORIO_H
#define KAVRO_PLATFORM_ESCRITORIO_H

// The desktop's "open" action: hands a file to the application the desktop
// associates with it (the PDF viewer, the spreadsheet), which runs as a
// program of its own. Tests put a recorder in its place.

#include <wx/string.h>

#include <functional>

// Opens the file at its absolute path (a relative path is taken from the
// working folder). False when the desktop could not open it.
bool AbreEnEscritorio(const wxString& ruta);

// Replaces the desktop's action with abre (the tests record the paths);
// an empty function puts the desktop's action back.
void FijaAbreEnEscritorio(std::function<bool(const wxString&)> abre);

#endif
