#ifndef KAVRO_CASHIER_DLGINVERSION_H
#define KAVRO_CASHIER_DLGINVERSION_H

// Capture of an investment: the cashier chooses one of the client's
// contracts waiting for its money (status 4) and the investment takes that
// contract's amount from the server at the moment it is saved.

#include "data/Movimientos.h"

#include <wx/dialog.h>

class cTransaccion;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgInversion : public wxDialog
{
public:
    dlgInversion(wxWindow* parent, long clienteid, cTransaccion* transaccion, const char* clave);

    wxTextCtrl* Importe() const { return m_importe; }
    wxOwnerDrawnComboBox* Contratos() const { return m_contratos; }

private:
    void OnGuardar(wxCommandEvent& event);
    void OnContrato(wxCommandEvent& event);

    cInversion inversion;
    cTransaccion* transaccion;
    long clienteid;
    char clave[24];
    wxTextCtrl* m_importe;
    wxOwnerDrawnComboBox* m_contratos;
    wxDECLARE_EVENT_TABLE();
};

#endif
