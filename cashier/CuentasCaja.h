#ifndef KAVRO_CASHIER_CUENTASCAJA_H
#define KAVRO_CASHIER_CUENTASCAJA_H

// The arithmetic of the cashier screen, apart from its window: the rows of
// the two cash-count grids, their amounts and totals with the change, the
// cash-tabulation lines and the cash of a registration, and the rows and
// totals of the movement grid.

#include "data/Catalogos.h"
#include "data/Movimientos.h"

#include <wx/string.h>

#include <array>
#include <map>
#include <vector>

constexpr int kFilasConteo = 16;
constexpr int kFilaCheque = 0;
constexpr int kFilaTransferencia = 1;
constexpr int kPrimeraFilaInstrumento = 2;
constexpr int kInstrumentoCheque = 16;
constexpr int kInstrumentoTransferencia = 15;

// Columns of a count grid.
enum ColumnaConteo
{
    kColPiezas = 0,       // "#"
    kColValor = 1,        // "Valor"
    kColCantidad = 2,     // "Cantidad"
    kColInstrumento = 3   // the instrument id, not seen
};

enum class TipoFilaConteo
{
    Vacia,          // no instrument in the catalogue for this row
    Cheque,         // an amount, no pieces
    Transferencia,  // an amount, no pieces
    Instrumento     // pieces of one bill or coin
};

// One row of a count grid, as the cells hold it.
struct cFilaConteo
{
    TipoFilaConteo tipo = TipoFilaConteo::Vacia;
    wxString piezas;
    wxString valor;
    wxString cantidad;
    wxString instrumento;
};

using cConteo = std::array<cFilaConteo, kFilasConteo>;

// The rows of an empty count grid from the catalogue, walked in ascending
// instrument id: the first entry gives the cheque row, the second the
// transfer row and each later one the instrument row at its position; an
// entry beyond the last row is not shown, and rows with no entry stay empty.
cConteo ConteoInicial(const std::map<int, cInstrumento>& instrumentos);

// The pieces of a "#" cell: its leading whole number, 0 when it has none.
long PiezasDe(const wxString& texto);

// Why a text typed into a cell of a count grid is refused, or the empty
// text when it is accepted: pieces are whole numbers of 0 or more, and the
// cheque and transfer amounts are amounts of 0 or more with at most two
// decimals. Only those cells are ever edited.
wxString RevisaCeldaConteo(TipoFilaConteo tipo, int columna, const wxString& texto);

// The amounts and totals of the two counts against the movements' net total.
struct cTotalesConteo
{
    std::array<wxString, kFilasConteo> cantidadRecibido;   // "Cantidad" of the instrument rows; other rows unchanged
    std::array<wxString, kFilasConteo> cantidadEntregado;
    double recibido = 0;
    double entregado = 0;
    double diferencia = 0;   // received - handed out
    double cambio = 0;       // received - net total
};

cTotalesConteo CalculaConteo(const cConteo& recibido, const cConteo& entregado, double neto);

// The cash-tabulation lines of a registration and the cash to spread.
struct cLineasConteo
{
    std::vector<cTabulacion> lineas;
    double efectivo = 0;   // bills and coins received minus handed out, in whole units
};

// Row by row the received pieces and then the handed-out pieces (negative),
// then the cheque and transfer amounts received and handed out. Only counts
// and amounts above 0 give a line; cheques and transfers are not cash.
cLineasConteo ArmaLineasConteo(const cConteo& recibido, const cConteo& entregado, int sucursalid);

// One row of the movement grid.
struct cFilaMovimiento
{
    wxString clave, tm, movimiento, deposito, retiro;
};

struct cMovimientosCaja
{
    std::vector<cFilaMovimiento> filas;
    double depositos = 0;
    double retiros = 0;
    double neto = 0;   // deposits - withdrawals
};

// The pending items in the order the screen lists them: deposits,
// withdrawals, disbursements, loan payments, investments, each in capture
// order. Disbursements are listed but count in no total.
cMovimientosCaja ArmaMovimientos();

#endif
