#ifndef KAVRO_UI_AYUDA_H
#define KAVRO_UI_AYUDA_H

// The help book of every screen: the one help controller, and the handler
// that shows the general section (the password change, the synchronisation
// dialogs, the authorisation code and the collection-note editor use it).

class wxCommandEvent;
class wxHtmlHelpController;

// The help controller on the book "ayuda.zip" of the working folder; the
// dialogs show their sections through it.
extern wxHtmlHelpController* gAyuda;

// Creates gAyuda and adds the book; a missing book shows nothing. The help
// window's settings live in memory only, never in the configuration store.
void IniciaAyuda();
// Deletes gAyuda, with its help window, at the end of the program.
void TerminaAyuda();

constexpr int kSeccionAyudaGeneral = 41;

// Shows the section in the shared help window. A book that is missing or
// cannot be read is told in an "Error" box instead of an empty help window.
void MuestraSeccionAyuda(int seccion);

void OnAyuda(wxCommandEvent& event);

#endif
