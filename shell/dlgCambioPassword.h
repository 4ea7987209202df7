#ifndef KAVRO_SHELL_DLGCAMBIOPASSWORD_H
#define KAVRO_SHELL_DLGCAMBIOPASSWORD_H

// Change of the logged-in user's password: the server checks the current
// password and the confirmation and does the change.

#include <wx/dialog.h>

class wxTextCtrl;

class dlgCambioPassword : public wxDialog
{
public:
    explicit dlgCambioPassword(wxWindow* parent);

    wxTextCtrl* Actual() const { return m_actual; }
    wxTextCtrl* Nueva() const { return m_nueva; }
    wxTextCtrl* Confirmacion() const { return m_confirmacion; }

private:
    void OnGuardar(wxCommandEvent& event);
    void OnAyuda(wxCommandEvent& event);

    wxTextCtrl* m_actual;
    wxTextCtrl* m_nueva;
    wxTextCtrl* m_confirmacion;
    wxDECLARE_EVENT_TABLE();
};

#endif
