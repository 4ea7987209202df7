/*
 * Builds the printer chooser. It fills a report list with each destination's name, description and
 * location, sizes the columns and the list, and preselects the row that FilaInicial returns. The
 * Imprimir button is enabled only while a row is selected: selection and deselection events both
 * re-run ActualizaBoton. Activating a row closes the dialog with wxID_OK only when Impresora
 * yields a name. With no destinations, a label showing motivo (or a fixed text) sits above the
 * empty list, and Aviso returns that label's text.
 */
#include "ui/dlgSeleccionImpresora.h"

#include "ui/Colores.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

enum { ID_LISTA = wxID_HIGHEST + 1 };

constexpr int kFilasVisibles = 6;
constexpr int kMargenColumna = 16;
constexpr int kAnchoMinimoColumna = 120;

} // namespace

wxBEGIN_EVENT_TABLE(dlgSeleccionImpresora, wxDialog)
    EVT_LIST_ITEM_SELECTED(ID_LISTA, dlgSeleccionImpresora::OnSeleccion)
    EVT_LIST_ITEM_DESELECTED(ID_LISTA, dlgSeleccionImpresora::OnSeleccion)
    EVT_LIST_ITEM_ACTIVATED(ID_LISTA, dlgSeleccionImpresora::OnActivada)
wxEND_EVENT_TABLE()

long dlgSeleccionImpresora::FilaInicial(const std::vector<cDestinoImpresion>& destinos)
{
    for (size_t i = 0; i < destinos.size(); ++i)
        if (destinos[i].predeterminado)
            return static_cast<long>(i);
    // When no destination is marked default, the first row is used; an empty vector gives -1, so
    // the constructor selects nothing.
    return destinos.empty() ? -1 : 0;
}

dlgSeleccionImpresora::dlgSeleccionImpresora(wxWindow* parent, const std::vector<cDestinoImpresion>& destinos,
                                             const wxString& motivo)
    : wxDialog(parent, wxID_ANY, "Imprimir", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_destinos(destinos)
{
    auto* caja = new wxBoxSizer(wxVERTICAL);
    caja->Add(new wxStaticText(this, wxID_ANY, "Impresora:"), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    if (m_destinos.empty()) {
        m_aviso = new wxStaticText(this, wxID_ANY,
                                   motivo.empty() ? wxString::FromUTF8("No hay impresoras") : motivo);
        m_aviso->SetForegroundColour(ColorDe(Color::ErrorText));
        caja->Add(m_aviso, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    }

    m_lista = new wxListView(this, ID_LISTA, wxDefaultPosition, wxDefaultSize,
                             wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    m_lista->AppendColumn("Nombre");
    m_lista->AppendColumn(wxString::FromUTF8("Descripción"));
    m_lista->AppendColumn(wxString::FromUTF8("Ubicación"));
    for (size_t i = 0; i < m_destinos.size(); ++i) {
        const cDestinoImpresion& d = m_destinos[i];
        const long fila = m_lista->InsertItem(static_cast<long>(i), wxString::FromUTF8(d.nombre));
        m_lista->SetItem(fila, 1, wxString::FromUTF8(d.descripcion));
        m_lista->SetItem(fila, 2, wxString::FromUTF8(d.ubicacion));
    }
    int ancho = 0;
    for (int c = 0; c < m_lista->GetColumnCount(); ++c) {
        // An empty list has no rows to measure, so the column widths come from the headers
        // instead.
        m_lista->SetColumnWidth(c, m_destinos.empty() ? wxLIST_AUTOSIZE_USEHEADER : wxLIST_AUTOSIZE);
        // Example: a column measured at 90 px plus the 16 px margin is 106, raised to the 120 px
        // minimum; one measured at 150 becomes 166.
        m_lista->SetColumnWidth(c, std::max(m_lista->GetColumnWidth(c) + kMargenColumna, kAnchoMinimoColumna));
        ancho += m_lista->GetColumnWidth(c);
    }
    // Allows two character heights per row, for six rows plus the header; with a 15 px character
    // height this is 15*2*7 = 210 px.
    const int alto = m_lista->GetCharHeight() * 2 * (kFilasVisibles + 1);
    m_lista->SetMinSize(wxSize(ancho + 8, alto));
    caja->Add(m_lista, 1, wxEXPAND | wxALL, 10);

    auto* botones = new wxStdDialogButtonSizer;
    m_imprimir = new wxButton(this, wxID_OK, "Imprimir");
    botones->AddButton(m_imprimir);
    botones->AddButton(new wxButton(this, wxID_CANCEL, "Cancelar"));
    botones->Realize();
    caja->Add(botones, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    m_imprimir->SetDefault();

    SetSizerAndFit(caja);
    Centre();

    const long inicial = FilaInicial(m_destinos);
    if (inicial >= 0) {
        m_lista->Select(inicial);
        m_lista->Focus(inicial);
    }
    m_lista->SetFocus();
    // Runs after the initial selection, so the button starts enabled only when a row was
    // preselected, and disabled for an empty list.
    ActualizaBoton();
}

wxString dlgSeleccionImpresora::Impresora() const
{
    const long fila = m_lista->GetFirstSelected();
    // No selection gives -1, which this check turns into an empty name instead of indexing the
    // vector.
    if (fila < 0 || fila >= static_cast<long>(m_destinos.size()))
        return wxString();
    return wxString::FromUTF8(m_destinos[fila].nombre);
}

wxString dlgSeleccionImpresora::Aviso() const
{
    return m_aviso == nullptr ? wxString() : m_aviso->GetLabel();
}

void dlgSeleccionImpresora::OnSeleccion(wxListEvent&)
{
    ActualizaBoton();
}

void dlgSeleccionImpresora::OnActivada(wxListEvent&)
{
    // An activation that yields no printer name leaves the dialog open.
    if (!Impresora().empty())
        EndModal(wxID_OK);
}

void dlgSeleccionImpresora::ActualizaBoton()
{
    m_imprimir->Enable(m_lista->GetFirstSelected() >= 0);
}
