#include "shell/dlgSincronizacion.h"

#include "data/Sesion.h"
#include "ui/Ayuda.h"
#include "ui/DialogoGuardar.h"
#include "ui/Dialogos.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

const Sincronizacion dlgSincronizacion::kBajarCartera = {
    "Bajar Cartera", "Proceso de sincronización de cartera",
    "Recuerde no tener movimientos pendientes de sincronización ...",
    BajaCartera};

const Sincronizacion dlgSincronizacion::kSubirAbonos = {
    "Subir Abonos", "Proceso de sincronización", "Subira los movimientos capturados ...",
    SubeAbonos};

dlgSincronizacion::dlgSincronizacion(wxWindow* parent, const Sincronizacion& sincronizacion)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(sincronizacion.titulo), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_sincronizacion(sincronizacion)
{
    const wxFont fuente = LetraDialogo();
    // The empty rows between the lines keep the 18-point texts apart.
    const int kFilaVacia = fuente.GetPixelSize().GetHeight() / 2;
    auto* principal = new wxBoxSizer(wxVERTICAL);
    principal->Add(CreaBarraGuardar(this, wxTB_NODIVIDER | wxNO_BORDER), 0, wxEXPAND);

    auto* rejilla = new wxFlexGridSizer(1, 0, 0);
    rejilla->AddGrowableCol(0);
    auto texto = [&](const char* utf8) {
        auto* t = new wxStaticText(this, ID_ETIQUETA, wxString::FromUTF8(utf8), wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_LEFT);
        t->SetFont(fuente);
        rejilla->Add(t, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    };
    rejilla->AddSpacer(kFilaVacia);
    rejilla->AddSpacer(kFilaVacia);
    texto(sincronizacion.texto1);
    rejilla->AddSpacer(kFilaVacia);
    texto(sincronizacion.texto2);
    rejilla->AddSpacer(kFilaVacia);
    AgregaCaja(this, principal, rejilla);

    FijaTeclasGuardarAyuda(this);
    AjustaDialogo(this, principal);
    // No control here takes the keyboard focus; the dialog's own client
    // area holds it, so that F10, F1 and Esc reach the dialog.
    SetCanFocus(true);
    SetFocus();
}

void dlgSincronizacion::Procesa()
{
    if (!Pregunta("Procesar  ?"))
        return;
    const cBaseCentral central = {gBDRemoto, gServidorRemoto, gPuertoRemoto};
    // The download names the loans it kept as the branch had them.
    wxString aviso;
    GuardaYCierra(this, [&] {
        // The server may take a while; the wait cursor is the only sign of it.
        wxBusyCursor espera;
        aviso = m_sincronizacion.transfiere(gSucursalId, central, gSucursal, gSerie);
    }, aviso);
}

wxBEGIN_EVENT_TABLE(dlgBajarCartera, wxDialog)
    EVT_MENU(ID_GUARDAR, dlgBajarCartera::OnGuardar)
    EVT_MENU(ID_AYUDA, dlgBajarCartera::OnAyuda)
wxEND_EVENT_TABLE()

dlgBajarCartera::dlgBajarCartera(wxWindow* parent) : dlgSincronizacion(parent, kBajarCartera) {}
void dlgBajarCartera::OnGuardar(wxCommandEvent&) { Procesa(); }
void dlgBajarCartera::OnAyuda(wxCommandEvent& event) { ::OnAyuda(event); }

wxBEGIN_EVENT_TABLE(dlgSubirAbonos, wxDialog)
    EVT_MENU(ID_GUARDAR, dlgSubirAbonos::OnGuardar)
    EVT_MENU(ID_AYUDA, dlgSubirAbonos::OnAyuda)
wxEND_EVENT_TABLE()

dlgSubirAbonos::dlgSubirAbonos(wxWindow* parent) : dlgSincronizacion(parent, kSubirAbonos) {}
void dlgSubirAbonos::OnGuardar(wxCommandEvent&) { Procesa(); }
void dlgSubirAbonos::OnAyuda(wxCommandEvent& event) { ::OnAyuda(event); }
