/*
 * Queues one individual loan disbursement into a savings contract. The constructor lists the
 * client's loans still to disburse and its contracts of product "AA", and fills the fixed fields
 * of dispersion. Choosing a loan shows its amount in a read-only field. OnGuardar lets
 * CompletaDispersionIndividual fill the rest from the two chosen items, then queues the result in
 * gDispersiones.
 */
#include "cashier/dlgDispercionIndividual.h"

#include "cashier/Dispersiones.h"
#include "cashier/ListasCaptura.h"

#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "ui/Colores.h"
#include "ui/DialogoGuardar.h"
#include "ui/Dialogos.h"

#include <wx/accel.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

enum
{
    ID_CANTIDAD = 10005,
    ID_CONTRATO = 10006,
    ID_PRESTAMO = 10007,
    ID_GUARDAR_DISPERSION = 10008
};

} // namespace

wxBEGIN_EVENT_TABLE(dlgDispercionIndividual, wxDialog)
    EVT_MENU(ID_GUARDAR_DISPERSION, dlgDispercionIndividual::OnGuardar)
    EVT_COMBOBOX(ID_CONTRATO, dlgDispercionIndividual::OnSeleccion)
    EVT_COMBOBOX(ID_PRESTAMO, dlgDispercionIndividual::OnPrestamo)
wxEND_EVENT_TABLE()

dlgDispercionIndividual::dlgDispercionIndividual(wxWindow* parent, long clienteid_, cTransaccion* transaccion_,
                                                 const char* clave_)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Dispersión Individual"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      transaccion(transaccion_), clienteid(clienteid_)
{
    CopiaCampo(clave, clave_);

    auto* principal = new wxBoxSizer(wxVERTICAL);
    principal->Add(CreaBarraGuardar(this, wxNO_BORDER, ID_GUARDAR_DISPERSION), 0, wxEXPAND);
    cPaginaCaptura pagina(this, principal, wxString::FromUTF8("Depósito"));

    m_prestamos = CreaListaCaptura(pagina.Panel(), ID_PRESTAMO);
    pagina.Fila("Prestamo:", m_prestamos);

    // Read-only: its text comes only from the chosen loan, in OnPrestamo.
    m_cantidad = new wxTextCtrl(pagina.Panel(), ID_CANTIDAD, "", wxDefaultPosition, wxDefaultSize,
                                wxTE_RIGHT | wxTE_READONLY);
    m_cantidad->SetBackgroundColour(ColorDe(Color::AmountField));
    m_cantidad->SetForegroundColour(ColorDe(Color::AmountText));
    m_cantidad->SetMaxLength(30);
    // Equal minimum and maximum keep the field at 16 character widths.
    const int ancho = 16 * gAnchoCaracter;
    m_cantidad->SetMinSize(wxSize(ancho, -1));
    m_cantidad->SetMaxSize(wxSize(ancho, -1));
    FueraDelTabulador(m_cantidad);
    pagina.Fila("Cantidad:", m_cantidad);

    m_contratos = CreaListaCaptura(pagina.Panel(), ID_CONTRATO);
    pagina.Fila("Aplicar A:", m_contratos);

    wxAcceleratorEntry tecla(wxACCEL_NORMAL, WXK_F10, ID_GUARDAR_DISPERSION);
    SetAcceleratorTable(wxAcceleratorTable(1, &tecla));

    for (const cPrestamoPorDispersar& p : LeePrestamosPorDispersar(clienteid))
        m_prestamos->Append(ElementoPrestamo(p));
    // Only contracts whose product is "AA" after trimming the right end are offered: "AA  "
    // passes, "AB" does not.
    for (const cFilaContrato& c : ContratosDelCliente(clienteid))
        if (RecortaDerecha(c.producto) == "AA")
            m_contratos->Append(ElementoContrato(DeLatin1(RecortaDerecha(c.producto).c_str()), c.numero));
    // Wide enough for the items they now hold.
    m_prestamos->InvalidateBestSize();
    m_contratos->InvalidateBestSize();
    AjustaDialogo(this, principal);

    // Fixed at construction: the date is the day the dialog opened, and the series is gSerie as it
    // stood then.
    dispersion.clienteid = static_cast<int>(clienteid);
    dispersion.numero = 0;
    CopiaCampo(dispersion.clave, clave);
    CopiaCampo(dispersion.serie, gSerie);
    dispersion.fecha = cFecha::Hoy();
    // The amount only shows the chosen loan's: the first key chooses the loan.
    m_prestamos->SetFocus();
}

void dlgDispercionIndividual::OnSeleccion(wxCommandEvent& event)
{
    TrazaSeleccion(event);
}

void dlgDispercionIndividual::OnPrestamo(wxCommandEvent& event)
{
    TrazaSeleccion(event);
    // MontoDeElemento takes the amount from the chosen item's text.
    m_cantidad->ChangeValue(MontoDeElemento(m_prestamos->GetValue()));
}

void dlgDispercionIndividual::OnGuardar(wxCommandEvent&)
{
    // Starts true, so an error that leaves the flag untouched is shown on the loan list;
    // CompletaDispersionIndividual may set it to false to point at the contract list instead.
    bool delPrestamo = true;
    try {
        CompletaDispersionIndividual(dispersion, clienteid, m_contratos->GetValue(), m_prestamos->GetValue(),
                                     &delPrestamo);
    } catch (const cExcepcion& error) {
        RechazaEn(delPrestamo ? m_prestamos : m_contratos, error);
        return;
    }
    // Reached only after CompletaDispersionIndividual returned without throwing.
    AgregaPendiente(gDispersiones, dispersion);
    Close(true);
}
