/*
 * Runs the client search dialog: five filter fields, a results grid filled on F2 or the tool, and
 * a double click that picks a row's key. The only way a choice leaves the dialog is the global
 * gBusquedaClave. The constructor empties it, and OnSeleccionar sets it just before closing.
 * ClaveDeLaBusqueda opens the dialog modally and reads that global afterwards, so Esc or the close
 * box leaves it empty.
 */
#include "ui/dlgBusqueda.h"

#include "data/Busqueda.h"
#include "data/Clientes.h"
#include "data/Sesion.h"
#include "data/Traza.h"
#include "resources/Imagenes.h"
#include "ui/Dialogos.h"
#include "ui/EnLinea.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <vector>

namespace {

// The number of columns must match the six titles and the six cell pointers filled per row.
constexpr int kColumnas = 6;
// Rows are made 40 pixels tall so that cells in the 18-point font are not clipped.
constexpr int kAltoFila = 40;

} // namespace

std::string ClaveDeLaBusqueda(wxWindow* padre, wxTextCtrl* campoClave)
{
    EscribeTraza("Presentar dialogo y seleccionar ");
    {
        dlgBusqueda busqueda(padre);
        busqueda.ShowModal();
    }
    // ChangeValue sets the text without sending a text-changed event. With nothing chosen the
    // field is briefly empty until the branch prefix is put back below.
    campoClave->ChangeValue(gBusquedaClave);
    const std::string clave = ClaveEnviada(campoClave->GetValue());
    if (clave.empty()) {
        campoClave->ChangeValue(gClaveInicial);
        campoClave->SetInsertionPointEnd();
    }
    return clave;
}

wxBEGIN_EVENT_TABLE(dlgBusqueda, wxDialog)
    EVT_MENU(ID_BUSQUEDA_ACTUALIZAR, dlgBusqueda::OnActualizar)
    EVT_GRID_CELL_LEFT_DCLICK(dlgBusqueda::OnSeleccionar)
    EVT_GRID_LABEL_LEFT_CLICK(dlgBusqueda::OnDejaPasar)
    EVT_GRID_CELL_LEFT_CLICK(dlgBusqueda::OnDejaPasar)
    EVT_GRID_CELL_RIGHT_CLICK(dlgBusqueda::OnDejaPasar)
    EVT_GRID_CELL_CHANGED(dlgBusqueda::OnDejaPasar)
wxEND_EVENT_TABLE()

dlgBusqueda::dlgBusqueda(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Busqueda", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    const wxFont letra = LetraDialogo();
    auto* principal = new wxBoxSizer(wxVERTICAL);

    // Filters.
    auto* caja = new wxStaticBoxSizer(wxVERTICAL, this, "");
    // The flex grid has two columns, so each filter makes one row with its label on the left and
    // its field on the right.
    auto* filtros = new wxFlexGridSizer(2, 0, 0);
    auto filtro = [&](const wxString& etiqueta, int ancho, const wxString& inicial) {
        filtros->Add(EtiquetaDialogo(this, wxID_ANY, etiqueta), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* campo = new wxTextCtrl(this, wxID_ANY, inicial, wxDefaultPosition, wxSize(ancho, -1));
        campo->SetFont(letra);
        filtros->Add(campo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return campo;
    };
    m_clave = filtro("Clave:", 200, gClaveInicial);
    // The rest of a key is typed after the branch's part, never over it.
    SinSeleccionAlEnfocar(m_clave);
    m_clave->SetInsertionPointEnd();
    m_nombre = filtro("Nombre o Razon Social:", 450, "");
    m_paterno = filtro("Paterno:", 450, "");
    m_materno = filtro("Materno:", 450, "");
    m_grupo = filtro("Grupo:", 450, "");
    caja->Add(filtros, 0);
    principal->Add(caja, 0, wxEXPAND | wxALL, 5);

    // Tool bar.
    wxToolBar* barra = BarraDialogo(this);
    barra->SetToolBitmapSize(wxSize(27, 27));
    AgregaHerramientas(barra, {{ID_BUSQUEDA_ACTUALIZAR, " F2 Actualizar", "Actualizar", Imagen::Actualizar}},
                       Separacion::TrasCada);
    principal->Add(barra, 0, wxEXPAND);

    // Results.
    m_resultados = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxSize(900, 300));
    m_resultados->CreateGrid(10, kColumnas);
    m_resultados->SetSelectionMode(wxGrid::wxGridSelectRows);
    m_resultados->SetRowLabelSize(0);
    m_resultados->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE_VERTICAL);
    const char* titulos[kColumnas] = {"Clave", "Nombre", "Paterno", "Materno", "Grupo", "Estatus"};
    for (int c = 0; c < kColumnas; ++c) {
        m_resultados->SetColLabelValue(c, titulos[c]);
        m_resultados->SetColSize(c, 150);
    }
    auto* banda = new wxBoxSizer(wxHORIZONTAL);
    banda->Add(m_resultados, 1, wxEXPAND);
    principal->Add(banda, 1, wxEXPAND);

    AjustaDialogo(this, principal);
    // The global is emptied here, so a dialog closed without a double click reports no choice.
    gBusquedaClave.clear();
    // This centres on the screen, overriding the centring on the parent that AjustaDialogo just
    // did.
    CentreOnScreen(wxBOTH);

    // F2 sends the same command id as the tool, so one EVT_MENU entry serves both.
    wxAcceleratorEntry teclas[] = {{wxACCEL_NORMAL, WXK_F2, ID_BUSQUEDA_ACTUALIZAR}};
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(teclas), teclas));
    // A search opened by mistake is left with Esc, choosing nothing.
    CierraConEscape(this);
}

void dlgBusqueda::OnActualizar(wxCommandEvent&)
{
    EscribeTraza("Actualizar");
    // Clearing first means that a failed reconnect or a lost read leaves an empty grid, never the
    // previous results.
    if (m_resultados->GetNumberRows() > 0)
        m_resultados->DeleteRows(0, m_resultados->GetNumberRows());
    if (!ConexionLista())
        return;
    LlenaGrid();
    // A list that got no answer is not an empty list.
    AvisaSiSeCayo(PresioneDeNuevo("F2"));
}

void dlgBusqueda::LlenaGrid()
{
    EscribeTraza("Llena Grid");
    cFiltroBusqueda filtro;
    filtro.clave = m_clave->GetValue();
    filtro.nombre = m_nombre->GetValue();
    filtro.paterno = m_paterno->GetValue();
    filtro.materno = m_materno->GetValue();
    filtro.grupo = m_grupo->GetValue();
    const std::vector<cClienteEncontrado> clientes = BuscaClientes(filtro);
    const wxFont letra = LetraDialogo();
    for (size_t k = 0; k < clientes.size(); ++k) {
        const int i = static_cast<int>(k);
        // Existing rows are reused, and a row is added only when there are more clients than rows.
        // For example, 0 rows and 3 clients gives three appends.
        if (m_resultados->GetNumberRows() < i + 1)
            m_resultados->AppendRows(1);
        m_resultados->SetRowSize(i, kAltoFila);
        const cClienteEncontrado& cliente = clientes[k];
        const wxString* celdas[kColumnas] = {&cliente.clave,   &cliente.nombre, &cliente.paterno,
                                             &cliente.materno, &cliente.grupo,  &cliente.estatus};
        for (int c = 0; c < kColumnas; ++c) {
            m_resultados->SetCellValue(i, c, *celdas[c]);
            m_resultados->SetCellFont(i, c, letra);
        }
    }
    // The results are read-only, so nothing typed into them changes a key that is chosen later.
    m_resultados->EnableEditing(false);
    // Each name, surname and group is read whole: the columns take the
    // width of their longest text and the window grows to show them.
    AnchoDeColumnas(m_resultados);
    MuestraRejillaEntera(m_resultados, wxHORIZONTAL);
}

void dlgBusqueda::OnSeleccionar(wxGridEvent& event)
{
    const int fila = event.GetRow();
    // A double click outside the rows gives the empty key, which counts as no choice.
    const wxString clave = fila >= 0 && fila < m_resultados->GetNumberRows() ? m_resultados->GetCellValue(fila, 0) : "";
    EscribeTraza(clave);
    gBusquedaClave = clave;
    // Close ends the modal loop; ClaveDeLaBusqueda does not look at ShowModal's return value, only
    // at gBusquedaClave.
    Close();
}

void dlgBusqueda::OnDejaPasar(wxGridEvent& event)
{
    // Skip lets the grid carry on with its own handling of these clicks and changes, as if the
    // dialog had no handler for them.
    event.Skip();
}
