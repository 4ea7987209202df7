#ifndef KAVRO_UI_DIALOGOS_H
#define KAVRO_UI_DIALOGOS_H

// Pieces shared by every screen's dialogs: the character width, their
// 18-point font, their tool bar, their right-aligned labels, their fitting
// and their boxes.

#include "data/Excepcion.h"
#include "data/Valores.h"
#include "resources/Imagenes.h"

#include <wx/font.h>
#include <wx/msgdlg.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <initializer_list>

class wxComboCtrl;
class wxGrid;
class wxDatePickerCtrl;
class wxDialog;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxTopLevelWindow;

// Width in pixels of "0" in the stock Swiss font, measured once at start-up
// by the main window; the dialogs size their fields in whole multiples of it.
extern int gAnchoCaracter;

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

// Where a tool bar's separators go.
enum class Separacion
{
    Ninguna,   // none
    Entre,     // between two tools
    TrasCada   // after every tool, the last one too
};

// Adds the tools in order, with the separators asked for, and realises the
// bar.
void AgregaHerramientas(wxToolBar* barra, std::initializer_list<cHerramienta> herramientas,
                        Separacion separacion = Separacion::Ninguna);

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

// Stops a field at this many characters. GTK ignores the maximum length of
// a multi-line field: what goes beyond it is taken away as it is typed or
// pasted, with a beep, so that nothing is cut in silence when it is saved.
void LimitaLargo(wxTextCtrl* campo, size_t largo);

// Takes a read-only echo field out of the Tab chain: Tab goes from one field
// the cashier fills to the next one, never to a field that only shows what
// was chosen (a text typed there would be lost).
void FueraDelTabulador(wxWindow* campo);

// While it lives, gives a window the keyboard focus back after every modal
// dialog that closes over it, in the control that had it before the dialog
// opened (or the given one). Some window managers (openbox among them) keep
// the focus themselves when a modal child closes, often when a chain of
// dialogs closes at once, and the next function key then reaches nobody
// until a click.
class cFocoTrasModal : public wxModalDialogHook
{
public:
    cFocoTrasModal(wxTopLevelWindow* ventana, wxWindow* porDefecto);
    ~cFocoTrasModal() override;
    cFocoTrasModal(const cFocoTrasModal&) = delete;
    cFocoTrasModal& operator=(const cFocoTrasModal&) = delete;

    // Raises the window and focuses the remembered control, when no other
    // modal dialog is open over it.
    void Recupera();

protected:
    int Enter(wxDialog* dialogo) override;
    void Exit(wxDialog* dialogo) override;

private:
    wxTopLevelWindow* m_ventana;
    wxWeakRef<wxWindow> m_porDefecto;
    wxWeakRef<wxWindow> m_foco;
    // The window manager may still be busy with the closed dialog: the
    // window is raised again a few times until it is the active one.
    wxTimer m_otraVez;
    int m_intentos = 0;
    // Dialogs open over the window: a native message box leaves it enabled.
    int m_abiertos = 0;
};

// Widens a drop-down list, never narrows it, so that the longest of its
// items shows whole in the list's own font, beside the drop button.
void AnchoDeElementos(wxComboCtrl* lista, const wxArrayString& elementos);

// The width of the text in the field's font and two characters' room: a
// field measured before it is first shown does not know all of the padding
// the toolkit gives it then.
int AnchoConHolgura(wxTextCtrl* campo, const wxString& texto);

// A long client name (given names and both surnames), UTF-8: the name
// fields are made wide enough to show it whole.
extern const char* const kMuestraNombre;

// Widens the visible columns of a grid, never narrows them, so that each
// column's title and the texts of its cells show whole.
void AnchoDeColumnas(wxGrid* rejilla);

// How wide a window must be for the window manager to show its whole title
// beside its icon and buttons.
int AnchoDelTitulo(const wxString& titulo);

// The program's message boxes. Each is at least as wide as its title needs
// (the toolkit's own box fits its text only, and a short question
// ("Registrar ?") left the window manager room for "Pr...a" of "Pregunta"),
// and its long lines are wrapped at blanks, so that no text makes it wider
// than the screen. padre: the window it is modal to, none when null.

// A box with this text, title and style (buttons, icon, default button);
// returns the button pressed (wxID_OK, wxID_YES, ...). Its icon is the one
// the style names, none for wxICON_NONE, and where the style names none,
// the question for Yes and No and the information otherwise. Esc and the
// close box press Cancel where there is one, No in a box of Yes and No,
// and OK in a box of OK alone.
int MuestraCaja(const wxString& texto, const wxString& titulo, long estilo, wxWindow* padre = nullptr);

// An "Error" box with the error icon and these buttons.
int CajaError(const wxString& texto, long botones = wxOK, wxWindow* padre = nullptr);

// "Pregunta" with Yes and No, the question icon, Yes the default button
// (Enter); true only for Yes: Esc, the close box and No give false.
bool Pregunta(const wxString& texto);

// Opens the file on the desktop, and when the desktop has nothing to open it
// with, an "Información" box saying that the file stayed in the working
// folder: a click on " PDF" or " CSV" never ends in silence.
bool MuestraEnEscritorio(const wxString& ruta);

// The catch convention: ends any open transaction and shows the server's
// text in an error box with no parent.
void AtrapaError(const cExcepcion& error, const wxString& titulo = "Error");

// The date a date picker shows, as the program keeps dates.
cFecha FechaDelSelector(const wxDatePickerCtrl* selector);

// Shows a date the program keeps in a date picker, when it is one the picker
// can hold (a valid day from 1900 on); any other leaves the picker as it was.
void MuestraEnSelector(wxDatePickerCtrl* selector, const cFecha& fecha);

// Sets the sizer, fits the dialog to its contents, takes that size as its
// minimum and centres it on its parent.
void AjustaDialogo(wxDialog* dialogo, wxSizer* sizer);

// A key field keeps what it holds unselected whenever it gets the keyboard
// focus (from the program, after a dialog or a box closes, or by Tab): GTK
// selects the whole text of a single-line field focused that way, and the
// cashier's next key press, meant to add to the key, would replace it. The
// caret goes to the end; a click still puts it where it falls.
void SinSeleccionAlEnfocar(wxTextCtrl* campo);

// A capture refused before anything was queued: the refusal in the "Error"
// box (the catch convention), then the keyboard on the field refused, so the
// cashier corrects it at once instead of looking for it.
void RechazaEn(wxWindow* campo, const cExcepcion& error);

// Fits the dialog to its contents again once it is shown and active, never
// smaller: the toolkit knows the height of a field in an 18-point font only
// once the field is drawn in it, and a dialog fitted before that cuts its
// last rows and its frame off.
void AjustaAlMostrarse(wxDialog* dialogo);

// Grows a grid, never shrinks it, so that its rows (wxVERTICAL), its columns
// (wxHORIZONTAL) or both show whole without a scroll bar, as far as the
// screen's free area allows, and grows the window that holds it to match.
// Called after each fill.
void MuestraRejillaEntera(wxGrid* rejilla, int direccion);

#endif
