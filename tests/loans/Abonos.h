#ifndef KAVRO_TESTS_LOANS_ABONOS_H
#define KAVRO_TESTS_LOANS_ABONOS_H

// A demo-database test of the loan payments: cashier A01 of branch 1, and
// loans, groups, contracts and codes made fresh for each test, so that tests
// running side by side never share a balance.

#include "Registros.h"

#include <string>
#include <vector>

class wxWindow;

namespace demo {

// The date every payment of these tests is calculated on.
extern const char* const kFechaPrueba;   // "2026-06-30"

// A current loan as scalculoabono and scalculopagogrupo compute it on
// kFechaPrueba: fechas are days before that date.
struct cPrestamoPrueba
{
    double monto = 4000, saldo = 4000, cuota = 250;
    int plazo = 16, diasperiodo = 7;
    int primerPagoHace = 0;    // first instalment due that many days before
    int ultimoAbonoHace = 0;   // days since the last payment
    double tasa = 60, tasamoratoria = 90;
    double garantialiquida = 0;   // required guarantee, when not 0
    bool garantiaContrato = true, multaContrato = true;
    double saldoGarantia = 0;
};

// Two instalments behind: balance 1,000.00; due capital 750.00, interest
// 80.00, late interest 50.00, VAT 20.80; the last payment 40 days before.
cPrestamoPrueba DosCuotasAtrasado();

struct cMiembroPrueba
{
    int cliente = 0, prestamo = 0, contratoGarantia = 0, contratoMulta = 0;
    std::string clave;
};

class PruebaAbonos : public PruebaRegistros
{
protected:
    void SetUp() override;

    int NuevoCliente();
    // A group loan of one member per entry (grupo 0: an individual loan);
    // returns the members in order and leaves the loan key in clave.
    std::vector<cMiembroPrueba> NuevoGrupo(const std::vector<cPrestamoPrueba>& miembros, std::string& clave,
                                           bool grupal = true);
    // An unused bonus code for the loan, issued as a supervisor would, whose
    // text AceptaCodigo then presents.
    int NuevaAutorizacion(int cliente, int prestamo, double bonint, double bonmor);

    std::string Valor(const std::string& sql, const std::string& parametro)
    {
        return Admin(sql, {parametro});
    }
};

// Answers the code dialog as it does when a code is accepted: the code is
// set to used on the server and its id left in gAutorizacionId.
void AceptaCodigo(int autorizacionid, int cliente, int prestamo);

} // namespace demo

#endif
