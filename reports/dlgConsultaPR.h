#ifndef KAVRO_REPORTS_DLGCONSULTAPR_H
#define KAVRO_REPORTS_DLGCONSULTAPR_H

// The loan balances of a client today; a double click on a row opens the
// payments of that loan.

#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;

class dlgConsultaPR : public wxDialog
{
public:
    dlgConsultaPR(wxWindow* parent, long clienteid);

    void LlenaGrid();
    wxGrid* Rejilla() const { return m_grid; }

private:
    void OnDetalle(wxGridEvent& event);
    void OnDejaPasar(wxGridEvent& event);

    wxGrid* m_grid;
    long clienteid;
    long prestamoid = 0;

    wxDECLARE_EVENT_TABLE();
};

#endif
