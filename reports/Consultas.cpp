/*
 * Turns query results into grid text and sets up the grids that show them. Query grids keep their
 * own cells: CreaRejillaConsulta makes one and LlenaRejillaSaldos writes values, fonts and colours
 * cell by cell. Analytic grids read through cTablaAnalitico from a shared set of rows:
 * CreaRejillaAnalitico must make the grid before LlenaRejillaAnalitico fills it, which builds the
 * texts once and returns the rows so the caller can keep using them. Both fills pass every value
 * through TextoColumna by its column's form, and AjustaAConsulta fits a dialog around either grid.
 */
#include "reports/Consultas.h"

#include "data/Clientes.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Valores.h"
#include "ui/Dialogos.h"

#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <memory>

// Dates show the day-month-year text of cFecha through FechaVisible, amounts go through cMoneda,
// and every other value is decoded from Latin-1.
wxString TextoColumna(const char* valor, Forma forma)
{
    switch (forma) {
    case Forma::Fecha:
        return FechaVisible(cFecha(valor).textoDma);
    case Forma::Moneda:
        return cMoneda(LeeMonedaTexto(valor)).Texto();
    case Forma::Texto:
        break;
    }
    return DeLatin1(valor);
}

// The leading decimal integer of the text, read by strtol from its UTF-8 bytes: "42 abc" gives 42,
// and a text that does not start with digits gives 0.
long EnteroInicial(const wxString& texto)
{
    const std::string bytes = texto.utf8_string();
    return std::strtol(bytes.c_str(), nullptr, 10);
}

namespace {

// The rows an analytic shows, read by the grid straight from the table the
// exports keep: the grid stores nothing per cell (a long-standing client's
// hundred thousand movements would otherwise be held twice).
class cTablaAnalitico : public wxGridTableBase
{
public:
    // Titles are copied here once, so a later SetColLabelValue changes only this copy and never
    // the caller's columns.
    cTablaAnalitico(const std::vector<cColumna>& columnas, std::shared_ptr<const cFilasReporte> filas_)
        : filas(std::move(filas_))
    {
        for (const cColumna& c : columnas)
            titulos.push_back(wxString::FromUTF8(c.titulo));
    }

    int GetNumberRows() override { return static_cast<int>(filas->size()); }
    int GetNumberCols() override { return static_cast<int>(titulos.size()); }

    // Indices outside the rows give an empty text, and a row with fewer texts than there are
    // columns shows blanks in the columns it lacks.
    wxString GetValue(int fila, int col) override
    {
        if (fila < 0 || col < 0 || static_cast<size_t>(fila) >= filas->size())
            return wxString();
        const wxArrayString& textos = (*filas)[static_cast<size_t>(fila)];
        return static_cast<size_t>(col) < textos.GetCount() ? textos[static_cast<size_t>(col)] : wxString();
    }

    bool IsEmptyCell(int fila, int col) override { return GetValue(fila, col).empty(); }

    // The grid is read-only: the rows change only as a whole.
    void SetValue(int, int, const wxString&) override {}

    wxString GetColLabelValue(int col) override
    {
        return col >= 0 && static_cast<size_t>(col) < titulos.size() ? titulos[static_cast<size_t>(col)] : wxString();
    }

    void SetColLabelValue(int col, const wxString& titulo) override
    {
        if (col >= 0 && static_cast<size_t>(col) < titulos.size())
            titulos[static_cast<size_t>(col)] = titulo;
    }

    // Puts other rows in place of the ones shown and tells the grid.
    void Cambia(std::shared_ptr<const cFilasReporte> nuevas)
    {
        // The old count is taken before the swap because GetNumberRows reports the new rows
        // afterwards; with 3 rows replaced by 5, the grid is told 3 rows were deleted from row 0,
        // then 5 were appended. A table not yet attached to a grid only swaps its rows.
        const int antes = GetNumberRows();
        filas = std::move(nuevas);
        if (GetView() == nullptr)
            return;
        if (antes > 0) {
            wxGridTableMessage quitadas(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, antes);
            GetView()->ProcessTableMessage(quitadas);
        }
        if (GetNumberRows() > 0) {
            wxGridTableMessage puestas(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, GetNumberRows());
            GetView()->ProcessTableMessage(puestas);
        }
    }

private:
    std::shared_ptr<const cFilasReporte> filas;
    std::vector<wxString> titulos;
};

// The look every query grid shares, once its table is in place.
void DaFormaRejilla(wxGrid* rejilla, const std::vector<cColumna>& columnas)
{
    // Minimum widths are lowered to 0 so the width each column asks for is not raised to the
    // grid's default minimum.
    rejilla->SetColMinimalAcceptableWidth(0);
    for (size_t c = 0; c < columnas.size(); ++c) {
        const int col = static_cast<int>(c);
        rejilla->SetColLabelValue(col, wxString::FromUTF8(columnas[c].titulo));
        rejilla->SetColMinimalWidth(col, 0);
        rejilla->SetColSize(col, columnas[c].ancho);
    }
    rejilla->SetRowLabelSize(0);
    rejilla->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE_VERTICAL);
}

} // namespace

wxGrid* CreaRejillaConsulta(wxWindow* padre, const wxSize& tam, const std::vector<cColumna>& columnas,
                            bool filasCompletas)
{
    auto* rejilla = new wxGrid(padre, wxID_ANY, wxPoint(0, 0), tam);
    // The grid keeps its own cells and starts with one blank row, which LlenaRejillaSaldos
    // overwrites as its first row.
    rejilla->CreateGrid(0, 0);
    rejilla->AppendRows(1);
    rejilla->AppendCols(static_cast<int>(columnas.size()));
    if (filasCompletas)
        rejilla->SetSelectionMode(wxGrid::wxGridSelectRows);
    DaFormaRejilla(rejilla, columnas);
    return rejilla;
}

wxGrid* CreaRejillaAnalitico(wxWindow* padre, const wxSize& tam, const std::vector<cColumna>& columnas,
                             bool filasCompletas)
{
    auto* rejilla = new wxGrid(padre, wxID_ANY, wxPoint(0, 0), tam);
    wxArrayString vacia;
    vacia.Add(wxEmptyString, columnas.size());
    // One row of empty texts, one per column, stands until the first fill; with true, the grid
    // takes ownership of the table.
    auto* tabla = new cTablaAnalitico(columnas, std::make_shared<const cFilasReporte>(1, vacia));
    rejilla->SetTable(tabla, true, filasCompletas ? wxGrid::wxGridSelectRows : wxGrid::wxGridSelectCells);
    DaFormaRejilla(rejilla, columnas);
    return rejilla;
}

std::shared_ptr<const cFilasReporte> LlenaRejillaAnalitico(wxGrid* rejilla, const PGresult* resultado,
                                                           const std::vector<cColumna>& columnas)
{
    // A grid that was not made by CreaRejillaAnalitico fails the check and gets an empty set of
    // rows back, and the grid is left unchanged.
    auto* vista = dynamic_cast<cTablaAnalitico*>(rejilla->GetTable());
    wxCHECK_MSG(vista != nullptr, std::make_shared<const cFilasReporte>(),
                "the grid was not made by CreaRejillaAnalitico");
    auto tabla = std::make_shared<cFilasReporte>();
    const int filas = Filas(resultado);
    tabla->reserve(static_cast<size_t>(filas));
    for (int r = 0; r < filas; ++r) {
        const cLectorFila fila(resultado, r);
        wxArrayString textos;
        textos.Alloc(columnas.size());
        for (size_t c = 0; c < columnas.size(); ++c)
            textos.Add(TextoColumna(fila.Valor(static_cast<int>(c)), columnas[c].forma));
        tabla->push_back(std::move(textos));
    }
    // Batching holds repaints until the new rows and the column attributes are all in place.
    rejilla->BeginBatch();
    vista->Cambia(tabla);
    // The alignment of the amounts is the column's: one attribute for the
    // column, not one for each of its cells.
    for (size_t c = 0; c < columnas.size(); ++c) {
        if (columnas[c].forma == Forma::Moneda || columnas[c].derecha) {
            // The grid owns the attribute, and each fill gives the column a new one in place of
            // the last.
            auto* atributo = new wxGridCellAttr;
            atributo->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE_VERTICAL);
            rejilla->SetColAttr(static_cast<int>(c), atributo);
        }
    }
    rejilla->EndBatch();
    rejilla->EnableEditing(false);
    rejilla->ForceRefresh();
    return tabla;
}

void LlenaRejillaSaldos(wxGrid* rejilla, const PGresult* resultado, const std::vector<cColumna>& columnas,
                        const wxColour& fondo, const wxColour& letra)
{
    const wxFont letra18 = LetraDialogo();
    const int filas = Filas(resultado);
    rejilla->BeginBatch();
    for (int r = 0; r < filas; ++r) {
        // Rows that are already there are reused and overwritten, and new rows are appended only
        // as the result needs them.
        if (rejilla->GetNumberRows() < r + 1)
            rejilla->AppendRows(1);
        // A height of 40 leaves room for the dialog font set on every cell below.
        rejilla->SetRowSize(r, 40);
        const cLectorFila fila(resultado, r);
        for (size_t c = 0; c < columnas.size(); ++c) {
            const int col = static_cast<int>(c);
            rejilla->SetCellValue(r, col, TextoColumna(fila.Valor(col), columnas[c].forma));
            rejilla->SetCellFont(r, col, letra18);
            if (columnas[c].forma == Forma::Moneda || columnas[c].derecha)
                rejilla->SetCellAlignment(r, col, wxALIGN_RIGHT, wxALIGN_CENTRE_VERTICAL);
            // Only amount cells take the given background and text colours.
            if (columnas[c].forma == Forma::Moneda) {
                rejilla->SetCellBackgroundColour(r, col, fondo);
                rejilla->SetCellTextColour(r, col, letra);
            }
        }
    }
    rejilla->EndBatch();
    rejilla->EnableEditing(false);
}

void AjustaAConsulta(wxDialog* dialogo, wxGrid* rejilla)
{
    // The grid stretches with the sizer, and the fitted size becomes the minimum, so the dialog
    // can grow but never shrink below its grid.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(rejilla, 1, wxEXPAND, 0);
    dialogo->SetSizerAndFit(sizer);
    dialogo->SetMinSize(dialogo->GetSize());
    dialogo->CentreOnScreen();
}

wxString NombreCompleto(const cCliente& cliente)
{
    // The fields nombre, paterno and materno in that order, joined by single spaces; an empty
    // field still leaves its space.
    return DeLatin1(cliente.nombre) + " " + DeLatin1(cliente.paterno) + " " + DeLatin1(cliente.materno);
}
