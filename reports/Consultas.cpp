#include "Consultas.h"

#include "Clientes.h"
#include "Conexion.h"
#include "Valores.h"
#include "shell/Dialogos.h"

#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/sizer.h>

#include <cstdlib>

wxString TextoColumna(const char* valor, Forma forma)
{
    switch (forma) {
    case Forma::Fecha:
        return FechaVisible(cFecha(valor).textoDma);
    case Forma::Moneda:
        return cMoneda(LeeMonedaTexto(valor)).Formatea();
    case Forma::Texto:
        break;
    }
    return DeLatin1(valor);
}

long EnteroInicial(const wxString& texto)
{
    const std::string bytes = texto.utf8_string();
    return std::strtol(bytes.c_str(), nullptr, 10);
}

wxGrid* CreaRejillaConsulta(wxWindow* padre, const wxSize& tam, const std::vector<cColumna>& columnas,
                            bool filasCompletas)
{
    auto* rejilla = new wxGrid(padre, wxID_ANY, wxPoint(0, 0), tam);
    rejilla->CreateGrid(0, 0);
    rejilla->AppendRows(1);
    rejilla->AppendCols(static_cast<int>(columnas.size()));
    if (filasCompletas)
        rejilla->SetSelectionMode(wxGrid::wxGridSelectRows);
    rejilla->SetColMinimalAcceptableWidth(0);
    for (size_t c = 0; c < columnas.size(); ++c) {
        const int col = static_cast<int>(c);
        rejilla->SetColLabelValue(col, wxString::FromUTF8(columnas[c].titulo));
        rejilla->SetColMinimalWidth(col, 0);
        rejilla->SetColSize(col, columnas[c].ancho);
    }
    rejilla->SetRowLabelSize(0);
    rejilla->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE_VERTICAL);
    return rejilla;
}

cFilasReporte LlenaRejillaAnalitico(wxGrid* rejilla, const PGresult* resultado, const std::vector<cColumna>& columnas)
{
    cFilasReporte tabla;
    if (rejilla->GetNumberRows() > 0)
        rejilla->DeleteRows(0, rejilla->GetNumberRows());
    const int filas = Filas(resultado);
    if (filas > 0)
        rejilla->AppendRows(filas);
    tabla.reserve(static_cast<size_t>(filas));
    rejilla->BeginBatch();
    // The alignment of the amounts is the column's: one attribute for the
    // column, not one for each of its cells (which a long-standing client's
    // hundred thousand movements would not fit in memory with).
    for (size_t c = 0; c < columnas.size(); ++c) {
        if (columnas[c].forma == Forma::Moneda || columnas[c].derecha) {
            auto* atributo = new wxGridCellAttr;
            atributo->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE_VERTICAL);
            rejilla->SetColAttr(static_cast<int>(c), atributo);
        }
    }
    for (int r = 0; r < filas; ++r) {
        const cLectorFila fila(resultado, r);
        wxArrayString textos;
        textos.Alloc(columnas.size());
        for (size_t c = 0; c < columnas.size(); ++c) {
            const int col = static_cast<int>(c);
            const wxString texto = TextoColumna(fila.Valor(col), columnas[c].forma);
            rejilla->SetCellValue(r, col, texto);
            textos.Add(texto);
        }
        tabla.push_back(std::move(textos));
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
        if (rejilla->GetNumberRows() < r + 1)
            rejilla->AppendRows(1);
        rejilla->SetRowSize(r, 40);
        const cLectorFila fila(resultado, r);
        for (size_t c = 0; c < columnas.size(); ++c) {
            const int col = static_cast<int>(c);
            rejilla->SetCellValue(r, col, TextoColumna(fila.Valor(col), columnas[c].forma));
            rejilla->SetCellFont(r, col, letra18);
            if (columnas[c].forma == Forma::Moneda || columnas[c].derecha)
                rejilla->SetCellAlignment(r, col, wxALIGN_RIGHT, wxALIGN_CENTRE_VERTICAL);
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
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(rejilla, 1, wxEXPAND, 0);
    dialogo->SetSizerAndFit(sizer);
    dialogo->SetMinSize(dialogo->GetSize());
    dialogo->CentreOnScreen();
}

wxString NombreCompleto(const cCliente& cliente)
{
    return DeLatin1(cliente.nombre) + " " + DeLatin1(cliente.paterno) + " " + DeLatin1(cliente.materno);
}
