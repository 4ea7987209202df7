#ifndef KAVRO_REPORTS_DLGCONSULTAHD_H
#define KAVRO_REPORTS_DLGCONSULTAHD_H

// The movements of one savings balance of a client, with their PDF and CSV
// exports.

#include "reports/dlgAnalitico.h"

class dlgConsultaHD : public dlgAnalitico
{
public:
    dlgConsultaHD(wxWindow* parent, long clienteid, wxString tp, long id);

    void LlenaGrid();

private:
    long clienteid;
    wxString tp;
    long id;
};

#endif
