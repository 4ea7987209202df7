#include "shell/TopFrame.h"

#include "cashier/dlgCaja.h"
#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/Sesion.h"
#include "data/Traza.h"
#include "loans/dlgGGestion.h"
#include "reports/dlgCorteCaja.h"
#include "resources/Imagenes.h"
#include "shell/Configuracion.h"
#include "shell/MyLoginDialog.h"
#include "shell/dlgCambioPassword.h"
#include "shell/dlgSincronizacion.h"
#include "shell/wxImagePanel.h"
#include "ui/Colores.h"
#include "ui/Dialogos.h"
#include "ui/EnLinea.h"

#include <wx/config.h>
#include <wx/datetime.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cstdlib>

namespace {

enum
{
    ID_RELOJ = 0,
    ID_DESCARGAR_CARTERA = 1,
    ID_REGISTRO_ABONOS = 2,
    ID_CORTE_CAJA = 3,
    ID_SUBIR_ABONOS = 4,
    ID_GESTION_COBRANZA = 5,
    ID_CAMBIAR_PASSWORD = 6
};

// The connection text goes into the status bar once per run.
bool gConexionEscrita = false;

} // namespace

wxBEGIN_EVENT_TABLE(TopFrame, wxFrame)
    EVT_TIMER(ID_RELOJ, TopFrame::OnTimer)
    EVT_MENU(ID_DESCARGAR_CARTERA, TopFrame::OnDescargarCartera)
    EVT_MENU(ID_REGISTRO_ABONOS, TopFrame::OnRegistroAbonos)
    EVT_MENU(ID_CORTE_CAJA, TopFrame::OnCorteCaja)
    EVT_MENU(ID_SUBIR_ABONOS, TopFrame::OnSubirAbonos)
    EVT_MENU(ID_GESTION_COBRANZA, TopFrame::OnGestionCobranza)
    EVT_MENU(ID_CAMBIAR_PASSWORD, TopFrame::OnCambiarPassword)
    EVT_MENU(wxID_EXIT, TopFrame::OnSalir)
wxEND_EVENT_TABLE()

TopFrame::TopFrame()
    : wxFrame(nullptr, wxID_ANY, "KAVRO - ZUMEL", wxDefaultPosition, wxSize(800, 600),
              wxDEFAULT_FRAME_STYLE, "frame"),
      m_reloj(this, ID_RELOJ)
{
    Centre(wxBOTH);

    CreateStatusBar(3, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    // The clock's field is 80 pixels, or as wide as the time takes in the
    // desktop's font, so the time is never cut.
    const wxString muestra = wxDateTime(23, 59, 59).Format("%X");
    const int reloj = std::max(80, GetStatusBar()->GetTextExtent(muestra).GetWidth() + 48);
    const int anchos[] = {-2, 500, reloj};
    SetStatusWidths(3, anchos);

    // The clock runs from here on, also while the login is open.
    m_reloj.Start(1000, wxTIMER_CONTINUOUS);

    // No window icon is compiled in: the toolkit's default one shows.
    SetBackgroundColour(ColorDe(Color::Background));

    ActualizaBarraEstado();

    {
        wxClientDC dc(this);
        dc.SetFont(*wxSWISS_FONT);
        gAnchoCaracter = dc.GetTextExtent("0").GetWidth();
    }

    LeeLogin();

    {
        MyLoginDialog login(this);
        login.ShowModal();
    }
    if (!gConectado) {
        wxConfigBase::Get()->Flush();
        std::exit(1);
    }

    CargaCatalogos();

    CreaHerramientas();

    wxBoxSizer* caja = new wxBoxSizer(wxHORIZONTAL);
    caja->Add(new wxImagePanel(this, "fondo.png", wxBITMAP_TYPE_PNG), 1, wxEXPAND, 0);
    SetSizer(caja);
}

void TopFrame::CreaHerramientas()
{
    wxToolBar* barra = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxTB_HORIZONTAL | wxTB_TEXT | wxNO_BORDER, "toolbar");
    AgregaHerramientas(barra,
                       {
                           {ID_DESCARGAR_CARTERA, " Descargar Cartera", " Descargar Cartera", Imagen::DescargarCartera},
                           {ID_REGISTRO_ABONOS, " Registro de abonos", " Registro de abonos", Imagen::RegistroAbonos},
                           {ID_CORTE_CAJA, " Corte de caja", " Corte de caja ", Imagen::CorteCaja},
                           {ID_SUBIR_ABONOS, " Subir abonos", " Subir abonos", Imagen::SubirAbonos},
                           {ID_GESTION_COBRANZA, " Gestion", " Gestion de cobranza", Imagen::Gestion},
                           {ID_CAMBIAR_PASSWORD, " Cambiar Password", " Cambiar Password", Imagen::CambiarPassword},
                       },
                       Separacion::TrasCada);
    SetToolBar(barra);

    // The labels of the six tools can be wider than the window with the
    // desktop's fonts; the window grows so that no tool hides behind the
    // tool bar's overflow arrow.
    const int falta = barra->GetBestSize().GetWidth() - GetClientSize().GetWidth();
    if (falta > 0) {
        SetSize(GetSize().GetWidth() + falta, GetSize().GetHeight());
        Centre(wxBOTH);
    }
}

wxString TopFrame::TextoConexion()
{
    return wxString::Format("Servidor: %s\\\\%s  Usuario: %s  Sucursal: %s", gServidor, gBD, gUsuario,
                            gSucursal);
}

void TopFrame::ActualizaBarraEstado()
{
    SetStatusText(wxDateTime::Now().Format("%X"), 2);
    if (!gConexionEscrita && gConectado) {
        EscribeTraza("Fijando status bar conexion");
        SetStatusText(TextoConexion(), 1);
        gConexionEscrita = true;
    }
}

void TopFrame::OnTimer(wxTimerEvent&)
{
    ActualizaBarraEstado();
}

void TopFrame::OnSalir(wxCommandEvent&)
{
    m_reloj.Stop();
    GuardaLogin();
    Close(true);
}

// Before a screen opens, a connection lost while the main window was idle
// is opened again (ConexionLista); when it cannot be, the cashier is told so
// and the screen stays closed, since every figure it would show comes from
// the server.

void TopFrame::OnDescargarCartera(wxCommandEvent&)
{
    if (!ConexionLista())
        return;
    dlgBajarCartera dialogo(this);
    dialogo.ShowModal();
}

void TopFrame::OnRegistroAbonos(wxCommandEvent&)
{
    dlgCaja dialogo(this);
    dialogo.ShowModal();
}

void TopFrame::OnCorteCaja(wxCommandEvent&)
{
    if (!ConexionLista())
        return;
    dlgCorteCaja dialogo(this);
    dialogo.ShowModal();
}

void TopFrame::OnSubirAbonos(wxCommandEvent&)
{
    if (!ConexionLista())
        return;
    dlgSubirAbonos dialogo(this);
    dialogo.ShowModal();
}

void TopFrame::OnGestionCobranza(wxCommandEvent&)
{
    if (!ConexionLista())
        return;
    dlgGGestion dialogo(this);
    dialogo.ShowModal();
}

void TopFrame::OnCambiarPassword(wxCommandEvent&)
{
    if (!ConexionLista())
        return;
    dlgCambioPassword dialogo(this);
    dialogo.ShowModal();
}
