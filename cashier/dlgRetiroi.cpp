/*
 * Queues a withdrawal captured on the shared contract page into gRetiros. OnGuardar validates the
 * capture first. When the chosen contract's savings product requires it, OnGuardar then opens the
 * authorisation dialog and takes the accepted code's id from gAutorizacionId. Only after that are
 * the captured values read into retiro, the id attached and the withdrawal queued.
 */
#include "cashier/dlgRetiroi.h"
#include "ui/Dialogos.h"

#include "ui/dlgPideAutorizacion.h"

#include "data/Catalogos.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "data/Traza.h"

#include "cashier/wxPenStyleComboBox.h"

wxBEGIN_EVENT_TABLE(dlgRetiroi, DialogoContrato)
    EVT_MENU(ID_GUARDAR_CAPTURA, dlgRetiroi::OnGuardar)
wxEND_EVENT_TABLE()

dlgRetiroi::dlgRetiroi(wxWindow* parent, long clienteid, cTransaccion* transaccion, const char* clave)
    : DialogoContrato(parent, "Retiro", clienteid, transaccion, clave)
{
    PreparaMovimiento(retiro, clienteid, clave);
}

void dlgRetiroi::OnGuardar(wxCommandEvent&)
{
    cEleccion eleccion;
    try {
        // Checked before any code is asked for, so that a code is never spent
        // on a withdrawal that cannot be queued.
        eleccion = RevisaCaptura();
    } catch (const cExcepcion& error) {
        Rechaza(error);
        return;
    }

    cProductoP producto;
    // The product key is taken from the chosen item's text and converted to Latin-1 before the
    // product is read.
    producto.FijaClave(ALatin1(LeeItemContrato(Contratos()->GetValue()).producto).c_str());
    producto.Lee();
    int autorizacionid = 0;
    if (producto.requiereautorizacion) {
        // Cleared first so that an id left over from an earlier request cannot pass as an accepted
        // code.
        gAutorizacionId = 0;
        {
            // Scoped so the dialog is destroyed before the global id is checked.
            dlgPideAutorizacion pide(this, clienteid, 0);
            pide.ShowModal();
        }
        if (gAutorizacionId <= 0) {
            CajaError(wxString::FromUTF8("No existe la clave de autorización o ya ha sido utilizada, Verifique !!!"),
                      wxCANCEL);
            return;
        }
        autorizacionid = gAutorizacionId;
    }

    try {
        LeeCaptura(retiro, eleccion);
    } catch (const cExcepcion& error) {
        Rechaza(error);
        return;
    }
    // Stays 0 when the product needs no code.
    retiro.autorizacionid = autorizacionid;
    EscribeTraza(TextoDecimal(retiro.importe, 2));
    AgregaPendiente(gRetiros, retiro);
    Close(true);
}
