#ifndef KAVRO_PLATFORM_ESCRITORIO_H
#define KAVRO_PLATFORM_ESCRITORIO_H

// The desktop's "open" action: a generated file is handed to the
// application the desktop associates with it. Tests put a recorder in its
// place, so that no viewer is started.

#include <wx/string.h>

#include <functional>

// Opens the file at the absolute path with its associated application;
// false when the desktop could not be asked to.
bool AbreEnEscritorio(const wxString& ruta);

// Puts another action in place of the desktop's (nullptr brings it back).
void FijaAbreEnEscritorio(std::function<bool(const wxString&)> accion);

#endif
