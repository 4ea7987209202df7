#ifndef KAVRO_TESTS_TECLADO_H
#define KAVRO_TESTS_TECLADO_H

// Real key presses for the GUI tests (the clicks are in Raton.h): the events
// go through the X server (wxUIActionSimulator), so they reach whichever
// control has the keyboard focus, exactly as a cashier's keyboard would. The
// test script runs a window manager, so activation and focus behave as on a
// desktop.

#include <wx/toplevel.h>
#include <wx/window.h>

namespace teclado {

// Processes pending events for about ms milliseconds.
void Espera(int ms = 50);

// Shows the window, raises it and waits until the window manager has made
// it active; false when it never became active.
bool Activa(wxTopLevelWindow& ventana, int ms = 3000);

// Activates the top-level window of ventana, then presses and releases the
// key (a WXK_* code or a character) with the modifiers (wxMOD_*), and
// processes the events it caused.
void Pulsa(wxWindow& ventana, int tecla, int modificadores = 0);

// True when the control, or a window inside it, has the keyboard focus.
bool TieneFoco(wxWindow& control);

// Types the text as key presses into the control that has the focus.
void Escribe(const wxString& texto);

} // namespace teclado

#endif
