/*
 * Queues the disbursement of a group loan chosen from a list. The constructor fills the list with
 * the reference of each loan that LeePrestamosPorDispersar returns for the client. OnGuardar
 * requires a choice and a confirmation. It then lets DispersionesDelGrupo expand the chosen
 * reference into disbursements and queues them in gDispersiones.
 */
#include "cashier/dlgDispercionGrupal.h"

#include "cashier/Dispersiones.h"
#include "cashier/ListasCaptura.h"

#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Transaccion.h"
#include "ui/DialogoGuardar.h"
#include "ui/Dialogos.h"

#include <wx/accel.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

namespace {

enum
{
    ID_GRUPO = 10006,
    ID_GUARDAR_GRUPO = 10007
};

} // namespace

wxBEGIN_EVENT_TABLE(dlgDispercionGrupal, wxDialog)
    EVT_MENU(ID_GUARDAR_GRUPO, dlgDispercionGrupal::OnGuardar)
    EVT_COMBOBOX(ID_GRUPO, dlgDispercionGrupal::OnSeleccion)
wxEND_EVENT_TABLE()

dlgDispercionGrupal::dlgDispercionGrupal(wxWindow* parent, long clienteid_, cTransaccion* transaccion_,
                                         const char* clave_)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Dispersión Grupal"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      transaccion(transaccion_), clienteid(clienteid_)
{
    CopiaCampo(clave, clave_);

    auto* principal = new wxBoxSizer(wxVERTICAL);
    principal->Add(CreaBarraGuardar(this, wxNO_BORDER, ID_GUARDAR_GRUPO), 0, wxEXPAND);
    // pagina builds the panel that holds the list; each row goes through its Fila.
    cPaginaCaptura pagina(this, principal, "Deposito");
    m_grupos = CreaListaCaptura(pagina.Panel(), ID_GRUPO);
    pagina.Fila(wxString::FromUTF8("Préstamo:"), m_grupos);

    wxAcceleratorEntry tecla(wxACCEL_NORMAL, WXK_F10, ID_GUARDAR_GRUPO);
    SetAcceleratorTable(wxAcceleratorTable(1, &tecla));

    // Items are the bare reference strings; the chosen text is what DispersionesDelGrupo receives.
    for (const cPrestamoPorDispersar& p : LeePrestamosPorDispersar(clienteid))
        m_grupos->Append(DeLatin1(p.referencia.c_str()));
    // Wide enough for the items it now holds.
    m_grupos->InvalidateBestSize();
    AjustaDialogo(this, principal);
    // The first key chooses the group.
    m_grupos->SetFocus();
}

void dlgDispercionGrupal::OnSeleccion(wxCommandEvent& event)
{
    TrazaSeleccion(event);
}

void dlgDispercionGrupal::OnGuardar(wxCommandEvent&)
{
    // Checked before the question, so the user is never asked to confirm an empty choice.
    if (m_grupos->GetValue().empty()) {
        RechazaEn(m_grupos, cExcepcion(wxString::FromUTF8("Seleccione el préstamo del grupo que se va a dispersar")));
        return;
    }
    if (!Pregunta("Dispersar Prestamos ?"))
        return;
    std::vector<cDispersion> dispersiones;
    try {
        // If DispersionesDelGrupo throws, the loop below never runs, so a group is queued whole or
        // not at all.
        dispersiones = DispersionesDelGrupo(dispersion, m_grupos->GetValue());
    } catch (const cExcepcion& error) {
        AtrapaError(error);
        return;
    }
    for (const cDispersion& d : dispersiones)
        AgregaPendiente(gDispersiones, d);
    Close(true);
}
