/*
 * Shows a client's savings balances as of today and opens the movements of one balance on a double
 * click. The grid is filled once while the dialog is built. OnDetalle reads the row's product type
 * from column 1 and the hidden contract id from column 0, and passes both, with the client, to
 * dlgConsultaHD.
 */
#include "reports/dlgConsultaH.h"

#include "data/Consultas.h"
#include "data/Traza.h"
#include "data/Valores.h"
#include "reports/Consultas.h"
#include "reports/dlgConsultaHD.h"
#include "ui/Colores.h"
#include "ui/Dialogos.h"
#include "ui/EnLinea.h"

#include <wx/grid.h>

namespace {

// Column 0 holds the contract id the analytic receives; it stays hidden.
const std::vector<cColumna> kColumnas = {
    {"ID", 0, Forma::Texto},
    {"TP", 100, Forma::Texto},
    {"Descripción", 400, Forma::Texto},
    {"Saldo", 200, Forma::Moneda},
};

} // namespace

wxBEGIN_EVENT_TABLE(dlgConsultaH, wxDialog)
    EVT_GRID_CELL_LEFT_DCLICK(dlgConsultaH::OnDetalle)
    EVT_GRID_LABEL_LEFT_CLICK(dlgConsultaH::OnDejaPasar)
    EVT_GRID_CELL_LEFT_CLICK(dlgConsultaH::OnDejaPasar)
    EVT_GRID_CELL_RIGHT_CLICK(dlgConsultaH::OnDejaPasar)
    EVT_GRID_CELL_CHANGED(dlgConsultaH::OnDejaPasar)
wxEND_EVENT_TABLE()

dlgConsultaH::dlgConsultaH(wxWindow* parent, long clienteid_)
    : wxDialog(parent, wxID_ANY, "Consulta de Haberes", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteid(clienteid_)
{
    m_grid = CreaRejillaConsulta(this, wxSize(730, 400), kColumnas, true);
    CierraConEscape(this);
    LlenaGrid();
    AjustaAConsulta(this, m_grid);
}

void dlgConsultaH::LlenaGrid()
{
    EscribeTraza("Llena Grid");
    LlenaRejillaSaldos(m_grid, LeeSaldosHaberes(clienteid, cFecha::Hoy()), kColumnas, ColorDe(Color::SavingsBalance),
                       ColorDe(Color::SavingsBalanceText));
}

void dlgConsultaH::OnDetalle(wxGridEvent& event)
{
    const int r = event.GetRow();
    const wxString tp = m_grid->GetCellValue(r, 1);
    EscribeTraza("tipo de movimiento " + tp);
    EscribeTraza(wxString::Format("clienteid %ld", clienteid));
    // For the empty row a grid with no balances keeps, this gives 0, since that row's text starts
    // with no number.
    const long id = EnteroInicial(m_grid->GetCellValue(r, 0));
    if (!ConexionLista())
        return;
    // Building the detail already runs its reads, so the check on them can only come after
    // construction and before the dialog is shown.
    dlgConsultaHD detalle(this, clienteid, tp, id);
    // A detail whose reads got no answer is not an empty account.
    if (AvisaSiSeCayo(DetalleDeNuevo()))
        return;
    detalle.ShowModal();
}

void dlgConsultaH::OnDejaPasar(wxGridEvent& event)
{
    event.Skip();
}
