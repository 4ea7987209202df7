#ifndef KAVRO_REPORTS_DLGCORTECAJA_H
#define KAVRO_REPORTS_DLGCORTECAJA_H

// "Corte de caja": the cash cut of one day for one branch or for all of them
// ("<CONSOLIDADO>") and one series, in three grids filled by the server (the
// summary by movement type, the cash count by instrument and the detail of
// every movement), exported as the server's PDF report and as a CSV file.

#include "data/CorteCaja.h"
#include "reports/CorteCaja.h"

#include <wx/dialog.h>

#include <vector>

class wxDatePickerCtrl;
class wxGrid;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgCorteCaja : public wxDialog
{
public:
    enum
    {
        ID_FILTRO = 10004,
        ID_PDF = 10005,
        ID_CSV = 10006,
        ID_ACTUALIZAR = 10007,
        ID_SUCURSAL = 10008,
        ID_FECHA = 10009,
        ID_AYUDA = 10010
    };

    explicit dlgCorteCaja(wxWindow* parent);

    // The refresh: the three grids and the export rows from the server, for
    // the branch, date and series on screen.
    void LlenaGrid();

    // The branch of the last refresh or PDF export, 0 for all of them.
    int SucursalId() const { return sucursalid; }
    const std::vector<cFilaCorte>& FilasResumen() const { return m_filasResumen; }
    const std::vector<cFilaCorte>& FilasDetalle() const { return m_filasDetalle; }

private:
    void OnActualizar(wxCommandEvent& event);
    void OnGenerarPdf(wxCommandEvent& event);
    void OnGenerarCsv(wxCommandEvent& event);
    void OnSucursal(wxCommandEvent& event);
    void OnTecla(wxKeyEvent& event);
    void OnAyuda(wxCommandEvent& event);

    // The branch of the entry on screen (its own id, kept with it), 0 for
    // "<CONSOLIDADO>" or no entry.
    int SucursalElegida() const;
    // The branch, date and series on screen.
    cFiltroCorte FiltroElegido() const;

    wxOwnerDrawnComboBox* m_sucursal;
    wxDatePickerCtrl* m_fecha;
    wxTextCtrl* m_serie;
    wxGrid* m_resumen;
    wxGrid* m_detalle;
    wxGrid* m_tabulacion;
    int sucursalid = 0;
    std::vector<cFilaCorte> m_filasResumen;
    std::vector<cFilaCorte> m_filasDetalle;

    wxDECLARE_EVENT_TABLE();
};

#endif
