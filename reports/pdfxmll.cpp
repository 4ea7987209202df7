#include "reports/pdfxmll.h"

pdfxmll::pdfxmll() : wxPdfDocument(wxLANDSCAPE, "mm", wxPAPER_A4)
{
    SetAuthor("Kavro Software, S.A. de C.V.");
    SetFont("Arial", "", 7);
    SetRightMargin(10);
    SetLeftMargin(10);
    SetTopMargin(5);
    // No page is started by a cell; the 15 mm kept at the bottom hold the
    // footer, and the layout writer's tables continue on a new page above it.
    SetAutoPageBreak(false, 15);
    AliasNbPages("{nb}");
}

pdfxmll::~pdfxmll() = default;

void pdfxmll::Header()
{
    SetFont("Arial", "", 8);
    Cell(80, 0);
    Cell(30, 10, wxEmptyString, wxPDF_BORDER_NONE, 0, wxPDF_ALIGN_CENTER);
    Ln(5);
    SetLineHeight(3);
}

void pdfxmll::Footer()
{
    SetY(-15);
    SetFont("Arial", "", 8);
    if (numeroPagina)
        Cell(0, 10, wxString::Format(L"P\u00E1gina %d/{nb}", PageNo()), wxPDF_BORDER_NONE, 0, wxPDF_ALIGN_RIGHT);
    SetLineHeight(3);
}
