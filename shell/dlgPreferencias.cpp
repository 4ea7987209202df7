/*
 * Lets the user edit the seven connection settings (every login key but the user name) in a grid
 * built from one table. Saving copies each field into its global, traces four of them, writes all
 * eight login keys to the configuration store and closes. Closing with Esc or the close box leaves
 * the globals as they were.
 */
#include "shell/dlgPreferencias.h"

#include "data/Sesion.h"
#include "data/Traza.h"
#include "resources/Imagenes.h"
#include "shell/Configuracion.h"
#include "ui/Dialogos.h"

#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

enum
{
    ID_GUARDAR = 1
};

struct Preferencia
{
    const char* etiqueta;
    wxString* global;
    int largo;   // characters that can be typed
    int ancho;   // width in units of gAnchoCaracter
};

// The width is one unit more than the length, except for the ports: 5 characters in 16 units, that
// is 128 pixels when gAnchoCaracter is 8.
const Preferencia kPreferencias[7] = {
    {"Sucursal:", &gSucursal, 30, 31},
    {"Base de Datos:", &gBD, 30, 31},
    {"Servidor:", &gServidor, 50, 51},
    {"Puerto:", &gPuerto, 5, 16},
    {"Base de Datos Remota:", &gBDRemoto, 30, 31},
    {"Servidor Remoto:", &gServidorRemoto, 50, 51},
    {"Puerto Remoto:", &gPuertoRemoto, 5, 16},
};

} // namespace

wxBEGIN_EVENT_TABLE(dlgPreferencias, wxDialog)
    EVT_MENU(ID_GUARDAR, dlgPreferencias::OnGuardar)
wxEND_EVENT_TABLE()

dlgPreferencias::dlgPreferencias(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Preferencias", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    const wxFont letra = LetraDialogo();

    wxBoxSizer* vertical = new wxBoxSizer(wxVERTICAL);

    wxToolBar* barra = BarraDialogo(this);
    AgregaHerramientas(barra, {{ID_GUARDAR, " Guardar", " Guardar Preferencias", Imagen::Guardar}});
    vertical->Add(barra, 0, wxEXPAND, 0);

    wxStaticBoxSizer* marco = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    wxWindow* caja = marco->GetStaticBox();
    wxFlexGridSizer* rejilla = new wxFlexGridSizer(2);
    rejilla->AddGrowableCol(0);
    // m_campos[i] belongs to kPreferencias[i]; OnGuardar relies on that same index.
    for (int i = 0; i < 7; ++i) {
        const Preferencia& p = kPreferencias[i];
        rejilla->Add(EtiquetaDialogo(caja, 0, p.etiqueta), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);

        // Each field starts with its global's current value, so saving without edits writes the
        // same settings back.
        wxTextCtrl* campo = new wxTextCtrl(caja, 0, *p.global);
        campo->SetFont(letra);
        campo->SetMaxLength(p.largo);
        const int ancho = p.ancho * gAnchoCaracter;
        campo->SetMinSize(wxSize(ancho, -1));
        campo->SetMaxSize(wxSize(ancho, -1));
        rejilla->Add(campo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        m_campos[i] = campo;
    }
    marco->Add(rejilla, 0, wxEXPAND, 0);
    vertical->Add(marco, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    AjustaDialogo(this, vertical);
    CierraConEscape(this);
}

dlgPreferencias::~dlgPreferencias() = default;

void dlgPreferencias::OnGuardar(wxCommandEvent&)
{
    // Every field is copied as typed, with no checks; an empty field stores an empty setting.
    for (int i = 0; i < 7; ++i)
        *kPreferencias[i].global = m_campos[i]->GetValue();

    EscribeTraza("Guardando Paametros");
    EscribeTraza(" Suc = " + gSucursal);
    EscribeTraza(" gBD = " + gBD);
    EscribeTraza(" Serv= " + gServidor);
    EscribeTraza(" Port= " + gPuerto);

    // The user name is written too, from gUsuario as it stands.
    GuardaLogin();
    Close(true);
}
