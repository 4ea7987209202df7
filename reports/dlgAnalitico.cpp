/*
 * Builds the frame the two analytic dialogs share and exports what they hold. The constructor
 * makes the tool bar and the grid and prepares a vertical sizer without applying it. The subclass
 * then fills the grid, the block (through Dato, Vacio and DatosCliente) and tabla, and calls
 * Termina, which only then applies the sizer. The tool handlers pass the block and the table to
 * the PDF and CSV exports.
 */
#include "reports/dlgAnalitico.h"

#include "data/Clientes.h"
#include "data/Latin1.h"
#include "data/Traza.h"
#include "resources/Imagenes.h"
#include "ui/Dialogos.h"

#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

// Grid clicks and edits are routed to OnDejaPasar, which skips them so the grid's own handling
// still runs.
wxBEGIN_EVENT_TABLE(dlgAnalitico, wxDialog)
    EVT_TOOL(ID_ANALITICO_PDF, dlgAnalitico::OnGenerarPdf)
    EVT_TOOL(ID_ANALITICO_CSV, dlgAnalitico::OnGenerarCsv)
    EVT_GRID_LABEL_LEFT_CLICK(dlgAnalitico::OnDejaPasar)
    EVT_GRID_CELL_LEFT_CLICK(dlgAnalitico::OnDejaPasar)
    EVT_GRID_CELL_RIGHT_CLICK(dlgAnalitico::OnDejaPasar)
    EVT_GRID_CELL_CHANGED(dlgAnalitico::OnDejaPasar)
wxEND_EVENT_TABLE()

dlgAnalitico::dlgAnalitico(wxWindow* parent, const wxString& titulo, const cDefinicionAnalitico& definicion_,
                           const wxSize& tamRejilla, const std::vector<cColumna>& columnas_, bool filasCompletas)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      definicion(definicion_), columnas(columnas_)
{
    m_barra = BarraDialogo(this, wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT | wxNO_BORDER);
    AgregaHerramientas(m_barra,
                       {
                           {ID_ANALITICO_PDF, " PDF", "PDF", Imagen::Pdf},
                           {ID_ANALITICO_CSV, " CSV", "CSV", Imagen::Csv},
                       },
                       Separacion::Entre);

    m_grid = CreaRejillaAnalitico(this, tamRejilla, columnas, filasCompletas);
    CierraConEscape(this);

    m_sizer = new wxBoxSizer(wxVERTICAL);
    m_sizer->Add(m_barra, 0, wxEXPAND, 0);
    m_sizer->Add(m_grid, 1, 0, 0);
}

void dlgAnalitico::Termina()
{
    SetSizerAndFit(m_sizer);
    // The fitted size becomes the minimum, so the dialog can grow but never shrink below its
    // contents.
    SetMinSize(GetSize());
    CentreOnScreen();
}

void dlgAnalitico::Dato(const wxString& etiqueta, const wxString& valor)
{
    wxArrayString fila;
    fila.Add(etiqueta);
    fila.Add(valor);
    bloque.push_back(fila);
}

void dlgAnalitico::Vacio()
{
    Dato(wxEmptyString, wxEmptyString);
}

void dlgAnalitico::DatosCliente(int clienteid)
{
    cCliente cliente;
    cliente.Limpia();
    cliente.clienteid = clienteid;
    cliente.Lee();
    // Adds five rows to the block: empty, CLAVE, empty, NOMBRE, empty.
    Vacio();
    Dato("CLAVE:", DeLatin1(cliente.clave));
    Vacio();
    Dato("NOMBRE:", NombreCompleto(cliente));
    Vacio();
}

void dlgAnalitico::OnGenerarPdf(wxCommandEvent&)
{
    if (trazaPdf)
        EscribeTraza("Generar Archivo PDF");
    // tabla starts as an empty table, so the dereference holds even before LlenaRejillaAnalitico
    // has run; the exports then get no rows.
    ExportaPdf(definicion, bloque, *tabla);
}

void dlgAnalitico::OnGenerarCsv(wxCommandEvent&)
{
    ExportaCsv(definicion, *tabla);
}

void dlgAnalitico::OnDejaPasar(wxGridEvent& event)
{
    event.Skip();
}
