#ifndef KAVRO_CASHIER_DLGDISPERCIONGRUPAL_H
#define KAVRO_CASHIER_DLGDISPERCIONGRUPAL_H

// Capture of the disbursement of a group loan: F10, once confirmed, queues
// one disbursement per member loan of the chosen group, in the members'
// order.

#include "data/Movimientos.h"

#include <wx/dialog.h>

class cTransaccion;
class wxOwnerDrawnComboBox;

class dlgDispercionGrupal : public wxDialog
{
public:
    dlgDispercionGrupal(wxWindow* parent, long clienteid, cTransaccion* transaccion, const char* clave);

    wxOwnerDrawnComboBox* Grupos() const { return m_grupos; }

private:
    void OnGuardar(wxCommandEvent& event);
    void OnSeleccion(wxCommandEvent& event);

    cDispersion dispersion;
    cTransaccion* transaccion;
    long clienteid;
    char clave[24] = {};

    wxOwnerDrawnComboBox* m_grupos;
    wxDECLARE_EVENT_TABLE();
};

#endif
