#ifndef KAVRO_LOANS_CALCULOABONOS_H
#define KAVRO_LOANS_CALCULOABONOS_H

// The arithmetic of the loan payments, kept apart from the windows: the
// spread of one amount over the members of a group, the totals of the member
// grid, the application of a partial payment to late interest, interest,
// their VAT and capital, and the items the group and the individual payment
// queue. Every comparison of amounts is made in whole cents, so a sum of
// doubles that falls a hair short of a cent still counts as it.

#include "data/Movimientos.h"

#include <wx/string.h>

#include <string>
#include <vector>

// The amount in whole cents, rounded as cMoneda rounds.
long long Centavos(double importe);

// A money text typed by the cashier: empty is 0; otherwise, commas and
// surrounding blanks aside, the whole text must be a number of 0 or more,
// with at most two decimals and no more than the server keeps. False for
// anything else (letters, a sign, two points, "1.005"...); for a number the
// rule refuses, motivo (when given) says why.
bool LeeImporteCapturado(const wxString& texto, double& valor, wxString* motivo = nullptr);

// The spread of F5: each member in order gets its SubTotal while the amount
// lasts, the first one it cannot cover gets what is left, the rest nothing
// (0, an empty cell). A SubTotal of 0 or less gets nothing and the amount goes
// on. False, and pagos untouched, when the amount is above the total due.
bool DistribuyeMonto(double monto, double totalDebido, const std::vector<double>& subtotales,
                     std::vector<double>& pagos);

// One member row as the totals read it.
struct cFilaGrupo
{
    double pago = 0, garantia = 0, multa = 0;
};

struct cTotalesGrupo
{
    double pago = 0, garantia = 0, multa = 0, total = 0;
    std::vector<double> totales;   // per row: Pago + Garantia + Multa
};

cTotalesGrupo SumaGrupo(const std::vector<cFilaGrupo>& filas);

// The VAT rate of a transaction from the branch's percentage: 16 -> 0.16.
double TasaIva(double porcentaje);

// A payment that takes the server's split as shown: above 0 and equal to
// the member's SubTotal to the cent.
bool PagoCompleto(double pago, double subtotal);

// How a partial payment was applied; total is what was applied and
// sobrante what was left of the payment (beyond the capital balance).
struct cAplicacionPago
{
    double moratorio = 0, interes = 0, capital = 0, iva = 0, total = 0, sobrante = 0;
};

// Applies pago, in this order, to the late interest with its VAT, to the
// ordinary interest with its VAT, and to capital up to the balance. rate is
// the transaction's VAT rate; a row whose VAT due is 0 is applied without VAT.
// Every part carries its VAT, round(part * rate) to the cent; a part paid
// only in part takes the largest base from round(P / (1 + rate)) down that
// fits with its VAT and lowers the VAT owed on the part by no more than it
// pays, and what it cannot take goes on to the next part. No part is ever
// negative and the parts add up to what was applied (the server's split).
// traza, when given, receives the progress lines of the application.
cAplicacionPago AplicaPagoParcial(double pago, double moratorio, double interes, double saldo, double ivaFila,
                                  double tasa, std::vector<wxString>* traza = nullptr);

// One member row of the group payment as F10 reads it: the amounts as
// money, the ids as integers and the texts as the cells show them.
struct cMiembroGrupo
{
    int prestamoid = 0, numero = 0, clienteid = 0;
    wxString clave, nombre;
    double capital = 0, interes = 0, moratorio = 0, iva = 0, subtotal = 0, saldo = 0;
    double pago = 0, garantia = 0, multa = 0;
    int contratoGarantia = 0, contratoMulta = 0;
    wxString productoGarantia, productoMulta;
};

// What the group payment's items take besides the rows.
struct cDatosGrupo
{
    double tasa = 0;     // the transaction's VAT rate, as TasaIva gives it
    wxString serie;      // the cashier's series
    cFecha fecha;        // the payments' date: the transaction's
    cFecha hoy;          // the deposits' date
};

// The items F10 of the group payment queues, in grid order: per member its
// loan payment, then its guarantee deposit and its fine deposit. When
// rechazo is not empty nothing may be queued and it says why. traza holds
// the lines the building writes to the statement trace, in order.
// The cell a refusal is about: the member's row (-1 when it is about no
// row in particular) and its column.
enum class CeldaGrupo { Pago, Garantia, Multa };

struct cAbonosGrupo
{
    std::vector<cAbonoPrestamo> abonos;
    std::vector<cDeposito> depositos;
    std::vector<wxString> traza;
    wxString rechazo;
    int fila = -1;
    CeldaGrupo celda = CeldaGrupo::Pago;
};

// Builds the group payment's items from the member rows. A payment equal to
// the SubTotal takes the server's split as shown; any other positive payment
// is applied by AplicaPagoParcial. A guarantee or a fine is a deposit to the
// member's contract for it. Every row is checked before any item is built:
// a guarantee or a fine without its contract, or a payment above what the
// member's loan takes, refuses the whole capture, as does a grid with
// nothing to queue. Each item starts as a copy of abono or deposito (the
// dialog's work records, whose making writes their trace word) and has every
// field the group payment sets rewritten.
cAbonosGrupo ArmaAbonosGrupo(const std::vector<cMiembroGrupo>& miembros, const cDatosGrupo& datos,
                             const cAbonoPrestamo& abono, const cDeposito& deposito);

// What F10 of the individual payment reads: the chosen loan, the payment as
// typed, the server's last split of it and the bonus with its code.
struct cCapturaIndividual
{
    long clienteid = 0;
    long prestamoid = 0;          // 0 when no loan is chosen
    wxString prestamo;            // the chosen loan's key
    wxString pago;                // the payment as typed
    bool distribuido = false;     // the last split came back from the server
    double capital = 0, interes = 0, moratorio = 0, iva = 0, total = 0;   // that split
    double bonoInteres = 0, bonoMoratorio = 0;
    int autorizacionid = 0;       // the last accepted code, 0 when none
    long prestamoAutorizado = 0;  // the loan that code was asked for
    std::string clave;            // the client's key, ISO-8859-1
    wxString serie;
    cFecha fecha;                 // the transaction's date
};

// The payment F10 queues, or in rechazo why it queues none.
// The field a refusal of the individual payment is about.
enum class CampoIndividual { Prestamo, Pago };

struct cAbonoIndividual
{
    cAbonoPrestamo abono;
    wxString rechazo;
    CampoIndividual campo = CampoIndividual::Pago;
};

// The individual payment's item: refused without a loan, without a payment
// above 0, without a split from the server, or with a payment above what
// the split applies (what settles the loan). Otherwise the split as the
// server gave it; the code goes only with the loan it was accepted for, and
// the bonuses only with the code. The item starts as a copy of abono, the
// dialog's work record.
cAbonoIndividual ArmaAbonoIndividual(const cCapturaIndividual& captura, const cAbonoPrestamo& abono);

#endif
