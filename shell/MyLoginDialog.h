#ifndef KAVRO_SHELL_MYLOGINDIALOG_H
#define KAVRO_SHELL_MYLOGINDIALOG_H

// The login: user name and password, the connection to the branch's local
// database with the settings of the preferences, and the branch and series
// of the session. Its answer is gConectado.

#include <wx/dialog.h>

class wxStaticBox;
class wxTextCtrl;

// One login attempt: connects with the server, port and database of the
// settings globals, sets the search path "public, <branch>", reads the
// branch by its code in capitals and the user's series code, and fills the
// session globals. A failure closes the connection and throws the server's
// text.
void IniciaSesion(const wxString& usuario, const wxString& password);

// Deletes the report files left in the working folder (not its subfolders),
// hidden ones included, and traces each name; stops at the first file that
// cannot be deleted. A link is removed itself when it leads to a plain file
// and left alone when it leads nowhere.
void LimpiaTemporales();

class MyLoginDialog : public wxDialog
{
public:
    explicit MyLoginDialog(wxWindow* parent);
    ~MyLoginDialog() override;

    bool Show(bool show = true) override;

private:
    // Makes the part of the window that is only needed on the screen.
    void Completa();

    void OnIniciarSesion(wxCommandEvent& event);
    void OnPreferencias(wxCommandEvent& event);
    void OnCerrar(wxCommandEvent& event);

    wxStaticBox* m_caja;
    wxTextCtrl* m_usuario;
    wxTextCtrl* m_password;
    bool m_completo = false;
    wxDECLARE_EVENT_TABLE();
};

#endif
