#ifndef KAVRO_UI_ESCRITORIO_H
#define KAVRO_UI_ESCRITORIO_H

// The desktop's "open" action: a generated file (PDF, CSV) is shown with the
// application the desktop associates with it, without waiting for it. Tests
// put a recorder in place of the desktop so that no viewer starts; a program
// started with KAVRO_APERTURAS=<file> in its environment starts no viewer
// either and appends each absolute path it would open to that file, one a
// line (for the whole-program tests, which have no desktop).

#include <wx/string.h>

#include <functional>

// Opens the file with its associated application; the path is made absolute
// first. False when the desktop could not start one.
bool AbreEnEscritorio(const wxString& ruta);

// What AbreEnEscritorio does with the absolute path: the desktop's launcher
// unless replaced. Returns the one it replaces; an empty function puts the
// desktop's own back.
using cAperturaEscritorio = std::function<bool(const wxString& rutaAbsoluta)>;
cAperturaEscritorio FijaAperturaEscritorio(cAperturaEscritorio apertura);

#endif
