/*
 * Shows a client's loan balances as of today and opens one loan's movements on a double click. The
 * grid is filled once while the dialog is built, in the owed-balance colours. OnDetalle takes the
 * hidden loan id from column 0, keeps it in prestamoid and builds dlgConsultaPRD from that id
 * alone, without the client.
 */
#include "reports/dlgConsultaPR.h"

#include "data/Consultas.h"
#include "data/Traza.h"
#include "data/Valores.h"
#include "reports/Consultas.h"
#include "reports/dlgConsultaPRD.h"
#include "ui/Colores.h"
#include "ui/Dialogos.h"
#include "ui/EnLinea.h"

#include <wx/grid.h>

namespace {

// Column 0 holds the loan id the analytic receives; it and the dates and
// product columns stay hidden.
const std::vector<cColumna> kColumnas = {
    {"ID", 0, Forma::Texto},
    {"Referencia", 150, Forma::Texto},
    {"Entrega", 0, Forma::Fecha},
    {"Vencimiento", 0, Forma::Fecha, true},
    {"TP", 0, Forma::Texto},
    {"Descripción", 0, Forma::Texto},
    {"Capital", 150, Forma::Moneda},
    {"Interes", 150, Forma::Moneda},
    {"Moratorio", 150, Forma::Moneda},
    {"Iva", 150, Forma::Moneda},
    {"Total", 150, Forma::Moneda},
};

} // namespace

wxBEGIN_EVENT_TABLE(dlgConsultaPR, wxDialog)
    EVT_GRID_CELL_LEFT_DCLICK(dlgConsultaPR::OnDetalle)
    EVT_GRID_LABEL_LEFT_CLICK(dlgConsultaPR::OnDejaPasar)
    EVT_GRID_CELL_LEFT_CLICK(dlgConsultaPR::OnDejaPasar)
    EVT_GRID_CELL_RIGHT_CLICK(dlgConsultaPR::OnDejaPasar)
    EVT_GRID_CELL_CHANGED(dlgConsultaPR::OnDejaPasar)
wxEND_EVENT_TABLE()

dlgConsultaPR::dlgConsultaPR(wxWindow* parent, long clienteid_)
    : wxDialog(parent, wxID_ANY, "Consulta de Saldos de Prestamos", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteid(clienteid_)
{
    // The six visible columns take 900 pixels (six of 150) of the 930-pixel grid; the five hidden
    // ones take none.
    m_grid = CreaRejillaConsulta(this, wxSize(930, 200), kColumnas, true);
    CierraConEscape(this);
    LlenaGrid();
    AjustaAConsulta(this, m_grid);
}

void dlgConsultaPR::LlenaGrid()
{
    EscribeTraza("Llena Grid");
    LlenaRejillaSaldos(m_grid, LeeSaldosPrestamos(clienteid, cFecha::Hoy()), kColumnas, ColorDe(Color::OwedBalance),
                       ColorDe(Color::OwedBalanceText));
}

void dlgConsultaPR::OnDetalle(wxGridEvent& event)
{
    const int r = event.GetRow();
    // A row whose first cell starts with no number, such as the empty row of a client without
    // loans, gives id 0.
    prestamoid = EnteroInicial(m_grid->GetCellValue(r, 0));
    EscribeTraza("tipo de movimiento " + m_grid->GetCellValue(r, 0));
    EscribeTraza(wxString::Format("prestamoid %ld", prestamoid));
    if (!ConexionLista())
        return;
    // The detail runs its reads while it is being built, so the check on them follows construction
    // and precedes showing it.
    dlgConsultaPRD detalle(this, prestamoid);
    // A detail whose reads got no answer is not a loan without movements.
    if (AvisaSiSeCayo(DetalleDeNuevo()))
        return;
    detalle.ShowModal();
}

void dlgConsultaPR::OnDejaPasar(wxGridEvent& event)
{
    event.Skip();
}
