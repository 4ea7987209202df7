#ifndef KAVRO_SHELL_DIALOGOS_H
#define KAVRO_SHELL_DIALOGOS_H

// Pieces shared by the shell's dialogs: their 18-point font, their tool bar,
// their right-aligned labels and their fitting.

#include "resources/Imagenes.h"

#include <wx/font.h>
#include <wx/toolbar.h>

#include <initializer_list>

class wxComboCtrl;
class wxDialog;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxTopLevelWindow;

// 18 points, Swiss family, normal style and weight.
wxFont LetraDialogo();

// A horizontal tool bar named "toolbar", labels shown, no border unless the
// style says otherwise.
wxToolBar* BarraDialogo(wxWindow* padre, long estilo = wxTB_HORIZONTAL | wxTB_TEXT | wxNO_BORDER);

// One tool of a tool bar: its command, label and short help (UTF-8 texts)
// and its built-in picture.
struct cHerramienta
{
    int id;
    const char* etiqueta;
    const char* ayuda;
    Imagen imagen;
};

// Adds the tools in order, each followed by a separator when asked, and
// realises the bar.
void AgregaHerramientas(wxToolBar* barra, std::initializer_list<cHerramienta> herramientas, bool separadas);

// The built-in pictures of a drop-down list's button (normal, pressed,
// hover) on a push-button background.
void FijaBotonesLista(wxComboCtrl* lista);

// A right-aligned label in the dialog's font.
wxStaticText* EtiquetaDialogo(wxWindow* padre, int id, const wxString& texto);

// Esc closes the dialog as its close box does. The toolkit would only press
// a Cancel button, and these dialogs have none.
void CierraConEscape(wxDialog* dialogo);

// Centres a window that was just shown on its screen (made smaller when it
// is larger than the screen's free area) once the window manager has placed
// it: some window managers put a new window where their own rule says (the
// top left corner first), whatever position the program asked for.
void CentraEnPantalla(wxTopLevelWindow* ventana);

// Makes a single-line field wide enough to show this many pixels of text in
// its own font: the toolkit's frame and padding come on top, so that a field
// sized for three characters shows three characters.
void AnchoDeTexto(wxTextCtrl* campo, int pixeles);

// Sets the sizer, fits the dialog to its contents, takes that size as its
// minimum and centres it on its parent.
void AjustaDialogo(wxDialog* dialogo, wxSizer* sizer);

#endif
