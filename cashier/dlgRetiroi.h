#ifndef KAVRO_CASHIER_DLGRETIROI_H
#define KAVRO_CASHIER_DLGRETIROI_H

// Capture of a withdrawal from one of the client's savings contracts:
// amount, contract and concept, with an authorisation code when the
// contract's savings product asks for one; queued in the pending withdrawals.

#include "cashier/DialogoContrato.h"

#include "data/Movimientos.h"

class dlgRetiroi : public DialogoContrato
{
public:
    dlgRetiroi(wxWindow* parent, long clienteid, cTransaccion* transaccion, const char* clave);

private:
    void OnGuardar(wxCommandEvent& event);

    cRetiro retiro;
    wxDECLARE_EVENT_TABLE();
};

#endif
