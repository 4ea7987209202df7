#ifndef KAVRO_UI_DIALOGOGUARDAR_H
#define KAVRO_UI_DIALOGOGUARDAR_H

// Pieces shared by the small dialogs of the shell whose only action is
// " F10-Guardar": the tool bar with the save tool, the F10/F1 keys and the
// answers shown after the server's call.

#include <wx/string.h>

#include <functional>

class wxDialog;
class wxFont;
class wxToolBar;
class wxSizer;

enum
{
    ID_ETIQUETA = 10004,
    ID_GUARDAR = 10005,
    ID_CAMPO = 10006,
    ID_AYUDA = 10007
};

// The tool bar with the one save tool, realised; the tool's command is id.
wxToolBar* CreaBarraGuardar(wxDialog* dialogo, long estilo, int id = ID_GUARDAR);

// F10 saves, F1 opens the help, Esc closes the dialog.
void FijaTeclasGuardarAyuda(wxDialog* dialogo);

// "Registro Exitoso" titled "Información", OK only and no icon.
void AvisaExito();

// Runs the dialog's one call of the server. A server error is shown in the
// "Error" box and the dialog stays open as it is; on success "Registro
// Exitoso" is shown and the dialog closes.
void GuardaYCierra(wxDialog* dialogo, const std::function<void()>& llamada);

// As GuardaYCierra, for a call whose answer may carry a notice for the
// cashier: the call puts it in aviso (AvisoDelServidor), and "Registro
// Exitoso" is followed by it when it is not empty.
void GuardaYCierra(wxDialog* dialogo, const std::function<void()>& llamada, const wxString& aviso);

// The text of column columna of the first row of gResultado, or the empty
// text when the answer has no such row or column.
wxString AvisoDelServidor(int columna);

// The static box with an empty caption that holds a dialog's rows, centred
// with a 5-pixel border, added to the dialog's vertical box.
void AgregaCaja(wxDialog* dialogo, wxSizer* principal, wxSizer* contenido);

#endif
