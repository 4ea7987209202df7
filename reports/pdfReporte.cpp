/*
 * Lays out the movement-analytic reports. Header draws each page's logo, page number, today's
 * date, the report heading and the title. ImprimeDatos writes the key/value block and leaves
 * `lineas` at its row count. ImprimeTabla then keeps counting from there, so the rows of the block
 * decide where the table's pages break.
 */
#include "reports/pdfReporte.h"

#include "data/Sesion.h"
#include "data/Valores.h"

namespace {

const wxString& TextoDe(const wxArrayString& fila, size_t i)
{
    // A static empty string, so that the reference returned for a missing column stays valid after
    // the call.
    static const wxString vacio;
    return i < fila.GetCount() ? fila[i] : vacio;
}

int AlineacionDe(const wxArrayInt& alineaciones, size_t i)
{
    // Columns with no alignment given are left-aligned.
    return i < alineaciones.GetCount() ? alineaciones[i] : wxPDF_ALIGN_LEFT;
}

// Cells are written only for the columns that have a width: a missing width
// must not become a cell that runs to the right margin.
size_t Celdas(const wxArrayDouble& anchos, size_t pedidas)
{
    // For example, three widths with five cells asked for gives three cells.
    return std::min(anchos.GetCount(), pedidas);
}

} // namespace

pdfReporte::pdfReporte(const wxString& titulo_) : wxPdfDocument(wxPORTRAIT, "mm", wxPAPER_LETTER)
{
    SetAuthor("Kavro Software, S.A. de C.V.");
    SetFont("Arial", "", 7);
    titulo = titulo_;
    // A right margin of -1 takes the left one, 8 mm. With automatic breaks off, a page starts only
    // when AddPage is called.
    SetMargins(8, 5, -1);
    SetAutoPageBreak(false, 0);
}

pdfReporte::~pdfReporte() = default;

void pdfReporte::Header()
{
    // A missing or unreadable logo leaves the header without it.
    Image("kavro.png", 10, 6, 14, 0);

    SetFont("Arial", "N", 7);
    SetY(5);
    Cell(0, 10, wxString::Format(L"P\u00C1GINA: %d/{nb}", PageNo()), wxPDF_BORDER_NONE, 0, wxPDF_ALIGN_RIGHT);
    SetY(10);
    Cell(0, 10, "FECHA: " + FechaVisible(cFecha::Hoy().textoDma), wxPDF_BORDER_NONE, 0, wxPDF_ALIGN_RIGHT);

    SetFont("Arial", "B", 8);
    SetY(5);
    // An empty 80 mm cell moves the position right, so the 30 mm centred cell sits at 80 to 110 mm
    // past the left margin.
    Cell(80, 0);
    Cell(30, 10, gEncabezadoReporte, wxPDF_BORDER_NONE, 0, wxPDF_ALIGN_CENTER);

    SetFont("Arial", "B", 8);
    SetY(10);
    Cell(80, 0);
    Cell(30, 10, titulo, wxPDF_BORDER_NONE, 0, wxPDF_ALIGN_CENTER);

    Ln(12);
}

void pdfReporte::ImprimeDatos(const cFilasReporte& filas, const wxArrayDouble& anchos,
                              const wxArrayInt& alineaciones)
{
    lineas = 0;
    for (size_t i = 0; i < filas.size(); ++i) {
        // Rows 0, 80, 160 and so on each start a page, so 170 rows take three pages.
        if (i % 80 == 0)
            AddPage();
        // Only the first two widths are used, one for the key and one for the value.
        for (size_t k = 0; k < Celdas(anchos, 2); ++k)
            Cell(anchos[k], 3, TextoDe(filas[i], k), wxPDF_BORDER_NONE, 0, AlineacionDe(alineaciones, k));
        Ln(-1);
    }
    // The table's page count carries on from here. For example, a 5-row block leaves room for rows
    // 5 to 79 on the first page.
    lineas = static_cast<unsigned int>(filas.size());
}

void pdfReporte::LineaTitulos(const wxArrayDouble& anchos, const wxArrayString& titulos)
{
    for (size_t i = 0; i < Celdas(anchos, titulos.GetCount()); ++i)
        Cell(anchos[i], 5, titulos[i], wxPDF_BORDER_RIGHT | wxPDF_BORDER_BOTTOM, 0, wxPDF_ALIGN_CENTER);
    Ln(-1);
}

void pdfReporte::ImprimeTabla(const cFilasReporte& filas, const wxArrayDouble& anchos, const wxArrayString& titulos,
                              const wxArrayInt& alineaciones, int columnas)
{
    // A `columnas` of zero or less writes no cells in any row.
    const size_t celdas = Celdas(anchos, columnas > 0 ? static_cast<size_t>(columnas) : 0);
    // Made once for the table, not for every row.
    const wxString arial(L"Arial"), normal(L"N"), negrita(L"B"), subtotal(L"SUB-TOTAL");
    SetFont(arial, normal, 8);
    // With an empty block, `lineas` is 0 and the first row's new page writes the titles instead.
    if (lineas > 0)
        LineaTitulos(anchos, titulos);

    for (size_t j = 0; j < filas.size(); ++j) {
        if (lineas % 80 == 0) {
            AddPage();
            LineaTitulos(anchos, titulos);
        }
        ++lineas;

        const wxArrayString& fila = filas[j];
        // Only the second column is checked; a row with fewer than two cells is never a subtotal.
        const bool esSubtotal = TextoDe(fila, 1) == subtotal;
        if (esSubtotal)
            SetFont(arial, negrita, 9);
        for (size_t i = 0; i < celdas; ++i)
            Cell(anchos[i], 3, TextoDe(fila, i), esSubtotal ? wxPDF_BORDER_RIGHT : wxPDF_BORDER_NONE, 0,
                 AlineacionDe(alineaciones, i));
        Ln(-1);
        // Normal type is restored after every row. The bold type set below for the last row
        // therefore lasts through that row.
        SetFont(arial, normal, 8);

        // Before the last row (the totals): a spacer line, and bold type.
        if (filas.size() >= 2 && j == filas.size() - 2) {
            for (size_t i = 0; i < celdas; ++i)
                Cell(anchos[i], 2, wxEmptyString, wxPDF_BORDER_RIGHT, 0, wxPDF_ALIGN_LEFT);
            Ln(-1);
            SetFont(arial, negrita, 9);
        }
    }
}
