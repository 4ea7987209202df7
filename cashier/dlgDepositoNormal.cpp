/*
 * Captures one deposit through DialogoContrato's fields and, when saved, queues it in gDepositos.
 */
#include "cashier/dlgDepositoNormal.h"
#include "ui/Dialogos.h"

#include "data/Excepcion.h"
#include "data/Transaccion.h"
#include "data/Traza.h"

wxBEGIN_EVENT_TABLE(dlgDepositoNormal, DialogoContrato)
    EVT_MENU(ID_GUARDAR_CAPTURA, dlgDepositoNormal::OnGuardar)
wxEND_EVENT_TABLE()

dlgDepositoNormal::dlgDepositoNormal(wxWindow* parent, long clienteid, cTransaccion* transaccion, const char* clave)
    : DialogoContrato(parent, "Deposito", clienteid, transaccion, clave)
{
    PreparaMovimiento(deposito, clienteid, clave);
}

void dlgDepositoNormal::OnGuardar(wxCommandEvent&)
{
    try {
        // If RevisaCaptura or LeeCaptura throws, Rechaza reports the error and the dialog stays
        // open with nothing queued.
        LeeCaptura(deposito, RevisaCaptura());
    } catch (const cExcepcion& error) {
        Rechaza(error);
        return;
    }
    EscribeTraza(TextoDecimal(deposito.importe, 2));
    AgregaPendiente(gDepositos, deposito);
    Close(true);
}
