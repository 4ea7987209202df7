#ifndef KAVRO_CASHIER_DLGDEPOSITONORMAL_H
#define KAVRO_CASHIER_DLGDEPOSITONORMAL_H

// Capture of a normal deposit to one of the client's savings contracts:
// amount, contract and concept, queued in the pending deposits.

#include "cashier/DialogoContrato.h"

#include "data/Movimientos.h"

class dlgDepositoNormal : public DialogoContrato
{
public:
    dlgDepositoNormal(wxWindow* parent, long clienteid, cTransaccion* transaccion, const char* clave);

private:
    void OnGuardar(wxCommandEvent& event);

    cDeposito deposito;
    wxDECLARE_EVENT_TABLE();
};

#endif
