#ifndef KAVRO_UI_TEXTODECAJA_H
#define KAVRO_UI_TEXTODECAJA_H

// The text of a box, fitted to the screen.

#include <wx/string.h>

// A text as an error box shows it: a run of more than 60 characters without
// a blank is broken into lines and the whole is cut after 1200 characters,
// so that no text makes the box wider or taller than the screen.
wxString TextoDeCaja(const wxString& texto);

#endif
