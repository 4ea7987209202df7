#ifndef KAVRO_SHELL_AYUDA_H
#define KAVRO_SHELL_AYUDA_H

// The help handler shared by the password change, the synchronisation
// dialogs, the authorisation code and the collection-note editor: it shows
// the general section of the help book.

class wxCommandEvent;

constexpr int kSeccionAyudaGeneral = 41;

// Shows the section in the shared help window. A book that is missing or
// cannot be read is told in an "Error" box instead of an empty help window.
void MuestraSeccionAyuda(int seccion);

void OnAyuda(wxCommandEvent& event);

#endif
