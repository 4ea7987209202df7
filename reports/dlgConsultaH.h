#ifndef KAVRO_REPORTS_DLGCONSULTAH_H
#define KAVRO_REPORTS_DLGCONSULTAH_H

// The savings balances of a client today; a double click on a row opens the
// movements of that balance.

#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;

class dlgConsultaH : public wxDialog
{
public:
    dlgConsultaH(wxWindow* parent, long clienteid);

    void LlenaGrid();
    wxGrid* Rejilla() const { return m_grid; }

private:
    void OnDetalle(wxGridEvent& event);
    void OnDejaPasar(wxGridEvent& event);

    wxGrid* m_grid;
    long clienteid;

    wxDECLARE_EVENT_TABLE();
};

#endif
