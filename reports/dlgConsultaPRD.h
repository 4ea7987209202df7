#ifndef KAVRO_REPORTS_DLGCONSULTAPRD_H
#define KAVRO_REPORTS_DLGCONSULTAPRD_H

// The payments of one loan and its balance, with their PDF and CSV exports.

#include "reports/dlgAnalitico.h"

class dlgConsultaPRD : public dlgAnalitico
{
public:
    dlgConsultaPRD(wxWindow* parent, long prestamoid);

    void LlenaGrid();

private:
    long prestamoid;
};

#endif
