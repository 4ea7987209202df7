#ifndef KAVRO_REPORTS_PDFREPORTE_H
#define KAVRO_REPORTS_PDFREPORTE_H

// The page of the movement-analytic reports: letter, portrait, in mm, with
// the system's page header, a key/value block and a table of at most 80
// lines a page.

#include "platform/wxPdfDocument.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>

#include <vector>

// The rows of a report, each the texts of its columns in order.
typedef std::vector<wxArrayString> cFilasReporte;

class pdfReporte : public wxPdfDocument
{
public:
    explicit pdfReporte(const wxString& titulo);
    ~pdfReporte() override;

    void Header() override;

    // The key/value block: two cells a row, widths and alignments of
    // anchos[0..1] and alineaciones[0..1]; a page every 80 rows.
    void ImprimeDatos(const cFilasReporte& filas, const wxArrayDouble& anchos, const wxArrayInt& alineaciones);

    // The table below the block: a title line (as many cells as titulos
    // holds), then `columnas` cells a row; "SUB-TOTAL" in the second column
    // makes a row bold with right borders; a spacer comes before the last
    // row, which is bold. A page (with its title line) starts whenever a row
    // is about to be written while `lineas` is a multiple of 80.
    void ImprimeTabla(const cFilasReporte& filas, const wxArrayDouble& anchos, const wxArrayString& titulos,
                      const wxArrayInt& alineaciones, int columnas);

    wxString titulo;
    unsigned int lineas = 0;

private:
    void LineaTitulos(const wxArrayDouble& anchos, const wxArrayString& titulos);
};

#endif
