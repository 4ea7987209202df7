#ifndef KAVRO_CASHIER_CARGADEPOSITOS_H
#define KAVRO_CASHIER_CARGADEPOSITOS_H

// The bulk-deposit file and the rows of the import grid, without a window:
// reading the file in whatever encoding it comes, completing each line with
// the client and the contract the server knows, and turning the rows into
// pending deposits.

#include "data/Movimientos.h"
#include "data/Valores.h"

#include <wx/string.h>

#include <string>
#include <vector>

// The columns of the import grid.
enum ColumnaCarga
{
    kCargaClienteId,    // hidden
    kCargaContratoId,   // hidden
    kCargaLinea,
    kCargaClave,
    kCargaNombre,
    kCargaProducto,
    kCargaImporte,
    kCargaFecha,
    kCargaConcepto,
    kCargaColumnas
};

// One row of the import grid: the text of each column, and which columns a
// line of the file filled (those cannot be edited).
struct cFilaCarga
{
    wxString celdas[kCargaColumnas];
    unsigned llenas = 0;

    bool Llena(int columna) const { return (llenas >> columna) & 1u; }
    void Fija(int columna, const wxString& texto)
    {
        celdas[columna] = texto;
        llenas |= 1u << columna;
    }
};

// The text of a file's bytes: a byte-order mark chooses UTF-8, UTF-16 or
// UTF-32; without one the bytes are UTF-8 when they are valid UTF-8 and
// ISO-8859-1 otherwise. False when the bytes do not decode.
bool DecodificaTexto(const std::string& bytes, wxString& texto);

// The lines of a text, ended by CR LF, LF or CR; a line end at the very end
// starts no further line.
std::vector<wxString> LineasDeTexto(const wxString& texto);

// The fields of a line, split at every "|"; a "|" at the very end adds no
// field and an empty line has none.
std::vector<wxString> CamposDeLinea(const wxString& linea);

// A date written day/month/year, read by position: characters 1-2 the day,
// 4-5 the month and 7-10 the year, each its leading digits (0 when none);
// a two-digit year follows the rule of cFecha.
cFecha FechaPorPosicion(const wxString& texto);

// The rows of the grid for the lines of a file: line i in row i, then one
// more empty line processed into the next row and one row more, so n lines
// give n + 2 rows. Looks each client up by key and asks the server for the
// client's contract of the product after every field. cliente and contrato
// are the current client and contract of the import, updated as it goes.
std::vector<cFilaCarga> FilasDeCarga(const std::vector<wxString>& lineas, long& cliente, int& contrato);

// The loader: reads the file at ruta and builds its rows. False, with the
// rows untouched, when the file cannot be read or decoded.
bool CargaArchivoDepositos(const wxString& ruta, std::vector<cFilaCarga>& filas, long& cliente, int& contrato);

// The deposits of the rows, every row but the last one, passing over the
// rows whose amount is not above 0. Throws a text naming the rows whose
// client or contract is unknown, and then gives none: the server would
// refuse them only when the whole transaction is registered.
std::vector<cDeposito> DepositosDeCarga(const std::vector<cFilaCarga>& filas);

#endif
