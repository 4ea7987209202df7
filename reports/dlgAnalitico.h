#ifndef KAVRO_REPORTS_DLGANALITICO_H
#define KAVRO_REPORTS_DLGANALITICO_H

// What the two movement analytics share: the tool bar with " PDF" and
// " CSV", the grid of movements, the key/value block and the table the
// exports write, filled once when the dialog is built.

#include "reports/Consultas.h"
#include "reports/ExportaAnalitico.h"

#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;
class wxSizer;
class wxToolBar;

enum
{
    ID_ANALITICO_PDF = 2,
    ID_ANALITICO_CSV = 3
};

class dlgAnalitico : public wxDialog
{
public:
    wxGrid* Rejilla() const { return m_grid; }
    wxToolBar* Barra() const { return m_barra; }
    const cFilasReporte& Bloque() const { return bloque; }
    const cFilasReporte& Tabla() const { return *tabla; }

protected:
    dlgAnalitico(wxWindow* parent, const wxString& titulo, const cDefinicionAnalitico& definicion,
                 const wxSize& tamRejilla, const std::vector<cColumna>& columnas, bool filasCompletas);

    // Fits the dialog to its contents and centres it; the subclass calls it
    // once LlenaGrid has run.
    void Termina();

    void OnGenerarPdf(wxCommandEvent& event);
    void OnGenerarCsv(wxCommandEvent& event);
    void OnDejaPasar(wxGridEvent& event);

    // The block's row of a label and its value, and its empty row.
    void Dato(const wxString& etiqueta, const wxString& valor);
    void Vacio();
    // Reads the client and opens the block with its key and its whole name,
    // each between empty rows.
    void DatosCliente(int clienteid);

    wxGrid* m_grid;
    wxToolBar* m_barra;
    wxSizer* m_sizer;
    bool trazaPdf = false;   // the loan analytic traces its PDF export
    const cDefinicionAnalitico& definicion;
    std::vector<cColumna> columnas;
    cFilasReporte bloque;
    std::shared_ptr<const cFilasReporte> tabla = std::make_shared<const cFilasReporte>();   // what the grid shows

    wxDECLARE_EVENT_TABLE();
};

#endif
