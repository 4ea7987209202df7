/*
 * Asks the cashier for an authorization code and, on F10, checks it with the server. If it is
 * found and unused, the code is tied to the loan and client the dialog was opened with and its
 * status is updated. The global gAutorizacionId is reset to 0 on opening and is set only after
 * that update succeeds, so a caller reading it after the dialog closes gets 0 for any other way
 * out.
 */
#include "ui/dlgPideAutorizacion.h"

#include "data/Excepcion.h"
#include "data/Llamada.h"
#include "data/Sesion.h"
#include "data/Traza.h"
#include "ui/Ayuda.h"
#include "ui/DialogoGuardar.h"
#include "ui/Dialogos.h"
#include "ui/EnLinea.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(dlgPideAutorizacion, wxDialog)
    EVT_MENU(ID_GUARDAR, dlgPideAutorizacion::OnGuardar)
    EVT_MENU(ID_AYUDA, dlgPideAutorizacion::OnAyuda)
wxEND_EVENT_TABLE()

dlgPideAutorizacion::dlgPideAutorizacion(wxWindow* parent, long clienteid_, long prestamoid_)
    : wxDialog(parent, wxID_ANY, "Autorizacion", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteid(clienteid_), prestamoid(prestamoid_)
{
    auto* principal = new wxBoxSizer(wxVERTICAL);
    principal->Add(CreaBarraGuardar(this, 0), 0, wxEXPAND);

    // Label and field share two columns. The growable first column takes any extra width, and the
    // pairs of empty spacers add a blank first and last row.
    auto* rejilla = new wxFlexGridSizer(2, 0, 0);
    rejilla->AddGrowableCol(0);
    rejilla->AddSpacer(0);
    rejilla->AddSpacer(0);
    rejilla->Add(new wxStaticText(this, ID_ETIQUETA, wxString::FromUTF8("Clave Autorización:"), wxDefaultPosition,
                                  wxDefaultSize, wxALIGN_RIGHT),
                 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_clave = new wxTextCtrl(this, ID_CAMPO, "", wxDefaultPosition, wxSize(120, -1));
    // The cashier checks the whole code she typed: 23 characters of the
    // widest letters fit.
    AnchoDeTexto(m_clave, std::max(120, AnchoConHolgura(m_clave, "WWWWW-WWWWW-WWWWW-WWWWW")));
    rejilla->Add(m_clave, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    rejilla->AddSpacer(0);
    rejilla->AddSpacer(0);
    AgregaCaja(this, principal, rejilla);

    FijaTeclasGuardarAyuda(this);
    AjustaDialogo(this, principal);

    // The record starts cleared for each dialog, so nothing from an earlier authorization is
    // carried into the update below.
    autorizacion.Limpia();
    m_clave->SetFocus();
    gAutorizacionId = 0;
}

void dlgPideAutorizacion::OnGuardar(wxCommandEvent&)
{
    if (!ConexionLista())
        return;
    const cCodigoAutorizacion codigo = BuscaCodigoAutorizacion(m_clave->GetValue());
    // A look-up that got no answer says nothing of the code: the cashier
    // keeps it and presses F10 again.
    if (!codigo.encontrado && AvisaSiSeCayo(PresioneDeNuevo("F10")))
        return;
    // A status other than 0 rejects the code, the same as a code that was not found. The box's
    // button is not read, and the dialog stays open for another try.
    if (!codigo.encontrado || codigo.estatus != 0) {
        CajaError(wxString::FromUTF8("No existe clave de autorización o ya fue utilizada, Verifique !!!"),
                  wxOK | wxCANCEL);
        return;
    }
    autorizacion.autorizacionid = codigo.autorizacionid;
    EscribeTraza(wxString::Format("AutorizacionID%d", autorizacion.autorizacionid));

    // The record is marked modified only for a value that really changes.
    if (autorizacion.prestamoid != prestamoid) {
        autorizacion.prestamoid = static_cast<int>(prestamoid);
        autorizacion.modificado = true;
    }
    if (autorizacion.clienteid != clienteid) {
        autorizacion.clienteid = static_cast<int>(clienteid);
        autorizacion.modificado = true;
    }
    // A failed update clears the call's result, shows the server's text, and keeps the dialog open
    // with gAutorizacionId still 0.
    try {
        autorizacion.ActualizaEstatus();
    } catch (const cExcepcion& error) {
        LimpiaResultado();
        AtrapaError(error);
        return;
    }
    gAutorizacionId = autorizacion.autorizacionid;
    // Close(true) forces the dialog to close, so a close handler cannot veto it.
    Close(true);
}

// The global qualifier is needed because this member's own name hides the shared help handler.
void dlgPideAutorizacion::OnAyuda(wxCommandEvent& event)
{
    ::OnAyuda(event);
}
