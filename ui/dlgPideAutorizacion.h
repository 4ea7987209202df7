#ifndef KAVRO_UI_DLGPIDEAUTORIZACION_H
#define KAVRO_UI_DLGPIDEAUTORIZACION_H

// Asks for the authorisation code a supervisor issued for a client (and a
// loan), sets it to used on the server at once and hands its id to the
// opener in gAutorizacionId, which stays 0 when no code was accepted.

#include "data/Autorizacion.h"

#include <wx/dialog.h>

class wxTextCtrl;

class dlgPideAutorizacion : public wxDialog
{
public:
    dlgPideAutorizacion(wxWindow* parent, long clienteid, long prestamoid);

    wxTextCtrl* Clave() const { return m_clave; }

private:
    void OnGuardar(wxCommandEvent& event);
    void OnAyuda(wxCommandEvent& event);

    long clienteid;
    long prestamoid;
    cAutorizacion autorizacion;
    wxTextCtrl* m_clave;
    wxDECLARE_EVENT_TABLE();
};

#endif
