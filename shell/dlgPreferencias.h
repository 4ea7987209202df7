#ifndef KAVRO_SHELL_DLGPREFERENCIAS_H
#define KAVRO_SHELL_DLGPREFERENCIAS_H

// The connection preferences: branch, local database and central database.
// Saving copies the fields into their globals and writes the eight "/Login"
// keys; the next login attempt uses them.

#include <wx/dialog.h>

class wxTextCtrl;

class dlgPreferencias : public wxDialog
{
public:
    explicit dlgPreferencias(wxWindow* parent);
    ~dlgPreferencias() override;

private:
    void OnGuardar(wxCommandEvent& event);

    wxTextCtrl* m_campos[7];
    wxDECLARE_EVENT_TABLE();
};

#endif
