/*
 * Builds the pieces that the capture dialogs share. cPaginaCaptura puts a notebook with one page
 * into the dialog's main sizer and keeps that page's panel and its two-column grid, which Fila
 * then fills one label and one control at a time. The free functions make the read-only
 * owner-drawn drop-downs, trace a list event's selection index, and split or build the text of a
 * list item.
 */
#include "cashier/ListasCaptura.h"

#include "data/Traza.h"
#include "ui/Dialogos.h"

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {

// Every label this file places shares this one id, including the blank label of the first row, so
// the labels cannot be told apart by id.
const int kIdEtiqueta = 10004;

} // namespace

cPaginaCaptura::cPaginaCaptura(wxDialog* dialogo, wxSizer* principal, const wxString& titulo)
{
    auto* libro = new wxNotebook(dialogo, wxID_ANY);
    m_panel = new wxPanel(libro, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* caja = new wxStaticBoxSizer(wxVERTICAL, m_panel, "");
    // The grid has two columns. Each Fila call adds exactly two items, so a label always lands in
    // the first column and its control in the second; adding a single item anywhere would shift
    // every later row.
    m_rejilla = new wxFlexGridSizer(2, 0, 0);
    m_rejilla->Add(new wxStaticText(m_panel, kIdEtiqueta, "", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 0,
                   wxALIGN_RIGHT | wxALL, 5);
    // Fills the second cell of the blank first row, so the first Fila starts on a fresh row.
    m_rejilla->AddSpacer(0);
    caja->Add(m_rejilla, 1, wxEXPAND);
    auto* pagina = new wxBoxSizer(wxVERTICAL);
    pagina->Add(caja, 1, wxEXPAND | wxALL, 5);
    m_panel->SetSizer(pagina);
    libro->AddPage(m_panel, titulo, true);
    principal->Add(libro, 1, wxEXPAND);
}

void cPaginaCaptura::Fila(const wxString& etiqueta, wxWindow* control)
{
    m_rejilla->Add(new wxStaticText(m_panel, kIdEtiqueta, etiqueta), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
}

wxOwnerDrawnComboBox* CreaListaCaptura(wxWindow* padre, int id)
{
    auto* lista = new wxOwnerDrawnComboBox(padre, id, "", wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                           wxCB_READONLY | wxCB_DROPDOWN);
    FijaBotonesLista(lista);
    return lista;
}

void TrazaSeleccion(const wxCommandEvent& evento)
{
    EscribeTraza(wxString::Format("%d", evento.GetSelection()));
}

wxString AntesDelBlanco(const wxString& texto)
{
    // For "01 000037" this gives "01" and DespuesDelBlanco gives "000037", which undoes
    // ElementoContrato.
    return texto.BeforeFirst(' ');
}

wxString DespuesDelBlanco(const wxString& texto)
{
    return texto.AfterFirst(' ');
}

wxString ElementoContrato(const wxString& producto, long numero)
{
    // A number is padded to six digits but never cut: 37 gives "01 000037", and 1234567 gives "01
    // 1234567".
    return producto + wxString::Format(" %06li", numero);
}
