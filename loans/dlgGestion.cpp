/*
 * Edits one collection note: a new one when the note passed in is marked nuevo, otherwise the
 * stored note of gestionid. The constructor fills three lists: collectors from the cashier's
 * branch, events from gEventos and the client's current loans. It then shows the note's values.
 * Choosing a collector or event writes it straight into gestion, while a loan choice only sets
 * prestamoid. Dates and texts are read on F10, when OnGuardar applies and validates the capture,
 * asks for confirmation, and then inserts or updates.
 */
#include "loans/dlgGestion.h"

#include "data/Catalogos.h"
#include "data/Clientes.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Sesion.h"
#include "data/Traza.h"
#include "loans/Gestiones.h"
#include "ui/Ayuda.h"
#include "ui/DialogoGuardar.h"
#include "ui/Dialogos.h"

#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>

namespace {

// This is the starting width of the dialog's three lists, so they line up. The loan list gets it
// through CreaListaPrestamos.
constexpr int kAnchoLista = 350;

// A read-only drop-down of the dialog's lists with the entries given, none
// chosen, in the 18-point font and with the built-in drop button.
wxOwnerDrawnComboBox* CreaLista(wxWindow* padre, int id, const wxArrayString& entradas)
{
    auto* lista = new wxOwnerDrawnComboBox(padre, id, "", wxDefaultPosition, wxSize(kAnchoLista, -1), entradas,
                                           wxCB_READONLY);
    FijaBotonesLista(lista);
    lista->SetFont(LetraDialogo());
    AnchoDeElementos(lista, entradas);
    return lista;
}

wxDatePickerCtrl* CreaFecha(wxWindow* padre, int id)
{
    auto* fecha = new wxDatePickerCtrl(padre, id, wxDateTime::Today(), wxDefaultPosition, wxDefaultSize,
                                       wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    // Dates run from 1 January 1900, with no upper bound.
    fecha->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxDefaultDateTime);
    // The width is fixed at 14 characters as both minimum and maximum, so the sizer never
    // stretches it.
    const int ancho = 14 * gAnchoCaracter;
    fecha->SetMinSize(wxSize(ancho, -1));
    fecha->SetMaxSize(wxSize(ancho, -1));
    return fecha;
}

// A multi-line text field that takes no more than the note stores.
wxTextCtrl* CreaTexto(wxWindow* padre, size_t largo)
{
    auto* texto = new wxTextCtrl(padre, ID_GESTION_TEXTO, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    texto->SetFont(LetraDialogo());
    LimitaLargo(texto, largo);
    // The box is fixed at 71 characters wide and three lines high plus 12 pixels.
    const wxSize tam(71 * gAnchoCaracter, 3 * texto->GetCharHeight() + 12);
    texto->SetMinSize(tam);
    texto->SetMaxSize(tam);
    return texto;
}

// A collector the server accepts for a note: a user of the cashier's own
// branch. The others are not offered.
bool GestorDeLaSucursal(const cUsuario& u)
{
    return u.entero1 == gSucursalId;
}

} // namespace

wxBEGIN_EVENT_TABLE(dlgGestion, wxDialog)
    EVT_MENU(ID_GESTION_GUARDAR, dlgGestion::OnGuardar)
    EVT_MENU(ID_GESTION_AYUDA, dlgGestion::OnAyuda)
    EVT_COMBOBOX(ID_GESTION_GESTOR, dlgGestion::OnGestor)
    EVT_COMBOBOX(ID_GESTION_PRESTAMO, dlgGestion::OnPrestamo)
    EVT_COMBOBOX(ID_GESTION_EVENTO, dlgGestion::OnEvento)
    EVT_DATE_CHANGED(ID_GESTION_FECHA, dlgGestion::OnFecha)
wxEND_EVENT_TABLE()

dlgGestion::dlgGestion(wxWindow* parent, long elCliente, long laGestion, cGestion nota)
    : wxDialog(parent, wxID_ANY, "Gestion de cobranza", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteid(elCliente), gestionid(laGestion)
{
    gestion.Limpia();
    gestion.Copia(nota);

    auto* principal = new wxBoxSizer(wxVERTICAL);
    principal->Add(CreaBarraGuardar(this, 0), 0, wxEXPAND);

    wxArrayString gestores;
    for (const auto& u : gUsuarios)
        if (GestorDeLaSucursal(u.second))
            gestores.Add(DeLatin1(u.second.nombre));
    wxArrayString eventos;
    for (const auto& e : gEventos)
        eventos.Add(DeLatin1(e.second.nombre));
    // The loans are read before their list is built. MuestraPrestamo takes entry i to be
    // m_prestamos[i].
    m_prestamos = LeePrestamosVigentes(clienteid);

    m_gestor = CreaLista(this, ID_GESTION_GESTOR, gestores);
    m_fechaGestion = CreaFecha(this, ID_GESTION_FECHA);
    m_prestamo = CreaListaPrestamos(this, ID_GESTION_PRESTAMO, kAnchoLista, m_prestamos, LetraDialogo());
    m_evento = CreaLista(this, ID_GESTION_EVENTO, eventos);
    // The minus one leaves a byte of each stored field for the closing null.
    m_texto = CreaTexto(this, sizeof(gestion.texto) - 1);
    m_resultado = CreaTexto(this, sizeof(gestion.resultado) - 1);
    m_fechaVigencia = CreaFecha(this, ID_GESTION_VIGENCIA);

    const wxFont fuente = LetraDialogo();
    // One empty row, half the font's height, goes above the fields. It needs one spacer for each
    // of the two columns.
    const int kFilaVacia = fuente.GetPixelSize().GetHeight() / 2;
    auto* rejilla = new wxFlexGridSizer(2, 0, 0);
    rejilla->AddGrowableCol(0);
    rejilla->AddSpacer(kFilaVacia);
    rejilla->AddSpacer(kFilaVacia);
    const std::pair<const char*, wxWindow*> filas[] = {
        {"Gestor:", m_gestor},     {"Fecha Gestion:", m_fechaGestion}, {"Prestamo:", m_prestamo},
        {"Evento:", m_evento},     {"Texto:", m_texto},                {"Resultado:", m_resultado},
        {"Fecha Vigencia:", m_fechaVigencia},
    };
    for (const auto& f : filas) {
        auto* etiqueta = new wxStaticText(this, wxID_ANY, f.first);
        rejilla->Add(etiqueta, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        rejilla->Add(f.second, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    }
    AgregaCaja(this, principal, rejilla);

    wxAcceleratorEntry teclas[2];
    teclas[0].Set(wxACCEL_NORMAL, WXK_F10, ID_GESTION_GUARDAR);
    teclas[1].Set(wxACCEL_NORMAL, WXK_F1, ID_GESTION_AYUDA);
    SetAcceleratorTable(wxAcceleratorTable(2, teclas));

    // The note is cleared again, its loan is none, and the collector is preset to the session's
    // user.
    if (gestion.nuevo) {
        gestion.Limpia();
        prestamoid = 0;
        SeleccionaGestor();
    } else {
        // If the note passed in is not the selected one, the selected id wins, the note is marked
        // modified, and Lee loads that note.
        if (gestion.gestionid != gestionid) {
            gestion.gestionid = static_cast<int>(gestionid);
            gestion.modificado = true;
        }
        gestion.Lee();
        // The collector is matched by serie among all users. One outside the branch is not in the
        // list, so nothing gets selected.
        for (const auto& u : gUsuarios)
            if (std::strcmp(u.second.serie, gestion.serie) == 0) {
                m_gestor->SetStringSelection(DeLatin1(u.second.nombre));
                break;
            }
        MuestraEnSelector(m_fechaGestion, gestion.fechagestion);
        const auto evento = gEventos.find(gestion.eventoid);
        if (evento != gEventos.end())
            m_evento->SetStringSelection(DeLatin1(evento->second.nombre));
        m_texto->ChangeValue(DeLatin1(gestion.texto));
        m_resultado->ChangeValue(DeLatin1(gestion.resultado));
        MuestraEnSelector(m_fechaVigencia, gestion.fechavigencia);
        prestamoid = gestion.prestamoid;
        MuestraPrestamo();
    }

    AjustaDialogo(this, principal);
}

void dlgGestion::SeleccionaGestor()
{
    // The first user whose serie equals gSerie is copied into the note only when it differs. With
    // no such user, the note keeps its serie and the list stays unchosen.
    for (const auto& u : gUsuarios) {
        if (DeLatin1(u.second.serie) != gSerie)
            continue;
        EscribeTraza("Gestor" + DeLatin1(u.second.serie));
        if (std::strcmp(gestion.serie, u.second.serie) != 0) {
            CopiaCampo(gestion.serie, u.second.serie);
            gestion.modificado = true;
        }
        m_gestor->SetStringSelection(DeLatin1(u.second.nombre));
        return;
    }
}

void dlgGestion::MuestraPrestamo()
{
    cPrestamo prestamo;
    prestamo.prestamoid = static_cast<int>(prestamoid);
    // The loan is loaded only for its reference, which is needed when the loan is not among the
    // current ones.
    prestamo.Carga();
    for (size_t i = 0; i < m_prestamos.size(); ++i)
        if (m_prestamos[i].prestamoid == prestamoid) {
            m_prestamo->SetSelection(static_cast<int>(i));
            return;
        }
    // A loan that is no longer current is not among the entries: its
    // reference is added at the end to say which loan the note keeps.
    // Choosing it again gives the note its own loan back.
    m_referenciaNota = DeLatin1(prestamo.referencia);
    if (!m_referenciaNota.empty())
        m_prestamo->SetSelection(m_prestamo->Append(m_referenciaNota));
}

void dlgGestion::OnGestor(wxCommandEvent& event)
{
    EscribeTraza(wxString::Format("%d", event.GetSelection()));
    const wxString nombre = m_gestor->GetValue();
    // Matching is by the shown name among branch users. Two users with the same name resolve to
    // the first one in gUsuarios.
    for (const auto& u : gUsuarios) {
        if (!GestorDeLaSucursal(u.second) || DeLatin1(u.second.nombre) != nombre)
            continue;
        EscribeTraza("Serie" + DeLatin1(u.second.serie));
        if (std::strcmp(gestion.serie, u.second.serie) != 0) {
            CopiaCampo(gestion.serie, u.second.serie);
            gestion.modificado = true;
        }
        return;
    }
}

void dlgGestion::OnPrestamo(wxCommandEvent& event)
{
    EscribeTraza(wxString::Format("%d", event.GetSelection()));
    // The current loans are read again, and the chosen entry is compared by its text.
    m_prestamos = LeePrestamosVigentes(clienteid);
    const wxString elegido = m_prestamo->GetValue();
    for (const cPrestamoVigente& p : m_prestamos)
        if (EntradaPrestamo(p) == elegido) {
            prestamoid = p.prestamoid;
            return;
        }
    // A choice that matches no entry and is not the note's own reference leaves prestamoid
    // unchanged.
    if (!m_referenciaNota.empty() && elegido == m_referenciaNota)
        prestamoid = gestion.prestamoid;
}

void dlgGestion::OnEvento(wxCommandEvent& event)
{
    EscribeTraza(wxString::Format("%d", event.GetSelection()));
    const wxString nombre = m_evento->GetValue();
    // The first event with the shown name wins. The note is marked modified only when its event
    // changes.
    for (const auto& e : gEventos) {
        if (DeLatin1(e.second.nombre) != nombre)
            continue;
        EscribeTraza(wxString::Format("EventoID  %d", e.first));
        if (gestion.eventoid != e.first) {
            gestion.eventoid = e.first;
            gestion.modificado = true;
        }
        return;
    }
}

// Nothing happens here; both dates are taken from their pickers in OnGuardar.
void dlgGestion::OnFecha(wxDateEvent&)
{
}

void dlgGestion::OnAyuda(wxCommandEvent& event)
{
    ::OnAyuda(event);
}

void dlgGestion::OnGuardar(wxCommandEvent&)
{
    EscribeTraza(wxString::Format("ClienteID ---> %ld", clienteid));
    // Every check runs before the question. A cExcepcion from the Latin-1 checks, AplicaCaptura or
    // Valida goes to AtrapaError, and nothing is saved.
    try {
        cCapturaGestion captura;
        captura.prestamoid = static_cast<int>(prestamoid);
        captura.fechagestion = FechaDelSelector(m_fechaGestion);
        captura.texto = m_texto->GetValue();
        captura.resultado = m_resultado->GetValue();
        ExigeLatin1(captura.texto, "El texto");
        ExigeLatin1(captura.resultado, "El resultado");
        captura.fechavigencia = FechaDelSelector(m_fechaVigencia);
        AplicaCaptura(gestion, captura);
        gestion.Valida();
    } catch (const cExcepcion& error) {
        AtrapaError(error);
        return;
    }
    // Answering no keeps the dialog open, with the capture already applied to gestion.
    if (!Pregunta("Registrar ?"))
        return;
    // The lambda inserts a new note or updates a note that was read.
    GuardaYCierra(this, [this] {
        if (gestion.nuevo)
            gestion.Inserta();
        else
            gestion.Actualiza();
    });
}
