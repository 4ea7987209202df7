#ifndef KAVRO_REPORTS_PDFXMLL_H
#define KAVRO_REPORTS_PDFXMLL_H

// The page of the cash-cut report: A4, landscape, in mm, with a blank band at
// the top; the content is the server's XML layout text (WriteXml). The
// footer carries "Página n/total".

#include "platform/wxPdfDocument.h"

class pdfxmll : public wxPdfDocument
{
public:
    pdfxmll();
    ~pdfxmll() override;

    void Header() override;
    void Footer() override;

    // Whether the footer writes the page number (on from the start).
    bool numeroPagina = true;
};

#endif
