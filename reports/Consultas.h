#ifndef KAVRO_REPORTS_CONSULTAS_H
#define KAVRO_REPORTS_CONSULTAS_H

// The pieces the balance queries and the movement analytics share: the
// columns of their grids, how a result column is shown, and the grid they
// are shown in.

#include "reports/pdfReporte.h"

#include <libpq-fe.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class cCliente;
class wxColour;
class wxDialog;
class wxGrid;
class wxWindow;

// How a result column is shown.
enum class Forma
{
    Texto,    // ISO-8859-1 text as it comes
    Fecha,    // day/month/year, a single blank for no date
    Moneda    // two decimals with thousands separators
};

struct cColumna
{
    const char* titulo;   // UTF-8
    int ancho;            // pixels; 0 hides the column
    Forma forma;
    bool derecha = false;   // right-aligned and vertically centred (amounts always are)
};

// The text a result column shows in its form: "2026-12-01" -> "01/12/2026",
// "" or the zero date -> " ", "1234.5" -> "1,234.50".
wxString TextoColumna(const char* valor, Forma forma);

// The decimal integer at the start of a text, 0 when it does not start with one.
long EnteroInicial(const wxString& texto);

// A grid at (0, 0) of the toolkit's default style, with one empty row and
// the columns given (widths may be 0: the minimal acceptable width is 0 so
// such a column stays hidden), no row labels and the column titles
// left-aligned and vertically centred. Whole rows are selected when asked.
wxGrid* CreaRejillaConsulta(wxWindow* padre, const wxSize& tam, const std::vector<cColumna>& columnas,
                            bool filasCompletas);

// A query grid as CreaRejillaConsulta makes it, whose cells are read from
// the rows LlenaRejillaAnalitico last put in it (one empty row until then).
wxGrid* CreaRejillaAnalitico(wxWindow* padre, const wxSize& tam, const std::vector<cColumna>& columnas,
                             bool filasCompletas);

// Replaces every row of a grid made by CreaRejillaAnalitico with the rows of
// the result, each cell in its column's form (amounts right-aligned and
// vertically centred), and returns the same texts row by row: the grid shows
// these very rows. The grid is left read-only.
std::shared_ptr<const cFilasReporte> LlenaRejillaAnalitico(wxGrid* rejilla, const PGresult* resultado,
                                                           const std::vector<cColumna>& columnas);

// Fills the balance grid from the result: a row per result row (the grid
// keeps at least its one empty row), 40 pixels high, every cell in the
// 18-point Swiss font, the amounts in the colours given. The grid is left
// read-only.
void LlenaRejillaSaldos(wxGrid* rejilla, const PGresult* resultado, const std::vector<cColumna>& columnas,
                        const wxColour& fondo, const wxColour& letra);

// The grid as the dialog's only child, filling it; the dialog fitted to it
// (also its minimal size) and centred on the screen.
void AjustaAConsulta(wxDialog* dialogo, wxGrid* rejilla);

// "NOMBRE:" of the analytics' key/value blocks: name and both surnames.
wxString NombreCompleto(const cCliente& cliente);

#endif
