#ifndef KAVRO_SHELL_AYUDA_H
#define KAVRO_SHELL_AYUDA_H

// The help handler shared by the password change, the synchronisation
// dialogs, the authorisation code and the collection-note editor: it shows
// the general section of the help book.

class wxCommandEvent;

constexpr int kSeccionAyudaGeneral = 41;

// Shows the section in the shared help window; a missing book or section
// shows nothing more.
void MuestraSeccionAyuda(int seccion);

void OnAyuda(wxCommandEvent& event);

#endif
