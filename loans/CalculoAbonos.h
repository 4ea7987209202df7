#ifndef KAVRO_LOANS_CALCULOABONOS_H
#define KAVRO_LOANS_CALCULOABONOS_H

// The arithmetic of the loan payments, kept apart from the windows: the
// spread of one amount over the members of a group, the totals of the member
// grid, and the application of a partial payment to late interest, interest,
// their VAT and capital. Every comparison of amounts is made in whole cents,
// so a sum of doubles that falls a hair short of a cent still counts as it.

#include <wx/string.h>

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
// A part paid in full carries its VAT rounded to cents; a part paid only in
// part has the base round(P / (1 + rate)) and its VAT is what is left of P,
// so no part is ever negative and the parts add up to what was applied.
// traza, when given, receives the progress lines of the application.
cAplicacionPago AplicaPagoParcial(double pago, double moratorio, double interes, double saldo, double ivaFila,
                                  double tasa, std::vector<wxString>* traza = nullptr);

#endif
