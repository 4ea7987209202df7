/*
 * Builds the password-change dialog: three masked fields for the current, new and confirmed
 * password below the save tool bar. On save, after a yes/no question, it passes them with the
 * session's branch id and series to CambiaPassword inside GuardaYCierra.
 */
#include "shell/dlgCambioPassword.h"

#include "data/Sesion.h"
#include "data/Usuarios.h"
#include "ui/Ayuda.h"
#include "ui/DialogoGuardar.h"
#include "ui/Dialogos.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

wxBEGIN_EVENT_TABLE(dlgCambioPassword, wxDialog)
    EVT_MENU(ID_GUARDAR, dlgCambioPassword::OnGuardar)
    EVT_MENU(ID_AYUDA, dlgCambioPassword::OnAyuda)
wxEND_EVENT_TABLE()

dlgCambioPassword::dlgCambioPassword(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Cambio de contraseña"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    const wxFont fuente = LetraDialogo();
    // The empty rows between the lines keep the 18-point texts apart.
    const int kFilaVacia = fuente.GetPixelSize().GetHeight() / 2;
    auto* principal = new wxBoxSizer(wxVERTICAL);
    principal->Add(CreaBarraGuardar(this, 0), 0, wxEXPAND);

    auto* rejilla = new wxFlexGridSizer(2, 0, 0);
    rejilla->AddGrowableCol(0);
    // Each call adds a spacer row, then a label-and-field row, to the two-column grid and returns
    // the field. The order of the calls is the order on the screen and in the tab order.
    auto campo = [&](const wxString& etiqueta) {
        rejilla->AddSpacer(kFilaVacia);
        rejilla->AddSpacer(kFilaVacia);
        auto* texto = new wxStaticText(this, ID_ETIQUETA, etiqueta);
        texto->SetFont(fuente);
        rejilla->Add(texto, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        auto* control = new wxTextCtrl(this, ID_CAMPO, "", wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
        control->SetFont(fuente);
        // At most 36 characters can be typed.
        control->SetMaxLength(36);
        // A fixed width of 16 digit widths; with gAnchoCaracter at 8 pixels the field is 128
        // pixels, and equal minimum and maximum keep the sizer from stretching it.
        const int ancho = 16 * gAnchoCaracter;
        control->SetMinSize(wxSize(ancho, -1));
        control->SetMaxSize(wxSize(ancho, -1));
        rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        return control;
    };
    m_actual = campo(wxString::FromUTF8("Contraseña actual:"));
    m_nueva = campo(wxString::FromUTF8("Contraseña nueva:"));
    m_confirmacion = campo(wxString::FromUTF8("Contraseña nueva confirmación:"));
    // A closing empty row below the last field.
    rejilla->AddSpacer(kFilaVacia);
    rejilla->AddSpacer(kFilaVacia);
    AgregaCaja(this, principal, rejilla);

    FijaTeclasGuardarAyuda(this);
    AjustaDialogo(this, principal);
    m_actual->SetFocus();
}

void dlgCambioPassword::OnGuardar(wxCommandEvent&)
{
    // Answering no leaves the dialog open with the fields as typed.
    if (!Pregunta("Registrar  ?"))
        return;
    GuardaYCierra(this, [this] {
        CambiaPassword(gSucursalId, gSerie, m_actual->GetValue(), m_nueva->GetValue(), m_confirmacion->GetValue());
    });
}

// The :: reaches the shared free handler, which this member of the same name would otherwise hide.
void dlgCambioPassword::OnAyuda(wxCommandEvent& event)
{
    ::OnAyuda(event);
}
