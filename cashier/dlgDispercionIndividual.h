#ifndef KAVRO_CASHIER_DLGDISPERCIONINDIVIDUAL_H
#define KAVRO_CASHIER_DLGDISPERCIONINDIVIDUAL_H

// Capture of the disbursement of one of the client's loans into one of the
// client's "AA" contracts; F10 queues it in the pending disbursements.

#include "data/Movimientos.h"

#include <wx/dialog.h>

class cTransaccion;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgDispercionIndividual : public wxDialog
{
public:
    dlgDispercionIndividual(wxWindow* parent, long clienteid, cTransaccion* transaccion, const char* clave);

    wxOwnerDrawnComboBox* Prestamos() const { return m_prestamos; }
    wxOwnerDrawnComboBox* Contratos() const { return m_contratos; }
    wxTextCtrl* Cantidad() const { return m_cantidad; }

private:
    void OnGuardar(wxCommandEvent& event);
    void OnSeleccion(wxCommandEvent& event);
    void OnPrestamo(wxCommandEvent& event);

    cDispersion dispersion;
    cTransaccion* transaccion;
    long clienteid;
    char clave[24] = {};

    wxOwnerDrawnComboBox* m_prestamos;
    wxTextCtrl* m_cantidad;
    wxOwnerDrawnComboBox* m_contratos;
    wxDECLARE_EVENT_TABLE();
};

#endif
