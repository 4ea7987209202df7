#include "ui/dlgPideAutorizacion.h"

#include "data/Excepcion.h"
#include "data/Lectura.h"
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

    autorizacion.Limpia();
    m_clave->SetFocus();
    gAutorizacionId = 0;
}

void dlgPideAutorizacion::OnGuardar(wxCommandEvent&)
{
    if (!ConexionLista())
        return;
    // The code is an access code: the statement goes to the trace without it.
    const char* sentencia = "select * from sautorizacion($1::text)";
    EscribeTraza(sentencia);
    Llama(sentencia, cParametros().Texto(m_clave->GetValue()), Traza::Ninguna);
    // A look-up that got no answer says nothing of the code: the cashier
    // keeps it and presses F10 again.
    if (Filas(gResultado) < 1 && AvisaSiSeCayo(PresioneDeNuevo("F10")))
        return;
    if (Filas(gResultado) < 1 || EnteroDe(cLectorFila(gResultado, 0).Valor(8)) != 0) {
        LimpiaResultado();
        CajaError(wxString::FromUTF8("No existe clave de autorización o ya fue utilizada, Verifique !!!"),
                  wxOK | wxCANCEL);
        return;
    }
    autorizacion.autorizacionid = EnteroDe(cLectorFila(gResultado, 0).Valor(0));
    LimpiaResultado();
    EscribeTraza(wxString::Format("AutorizacionID%d", autorizacion.autorizacionid));

    if (autorizacion.prestamoid != prestamoid) {
        autorizacion.prestamoid = static_cast<int>(prestamoid);
        autorizacion.modificado = true;
    }
    if (autorizacion.clienteid != clienteid) {
        autorizacion.clienteid = static_cast<int>(clienteid);
        autorizacion.modificado = true;
    }
    try {
        autorizacion.ActualizaEstatus();
    } catch (const cExcepcion& error) {
        LimpiaResultado();
        AtrapaError(error);
        return;
    }
    gAutorizacionId = autorizacion.autorizacionid;
    Close(true);
}

void dlgPideAutorizacion::OnAyuda(wxCommandEvent& event)
{
    ::OnAyuda(event);
}
