#ifndef KAVRO_TESTS_DATA_REGISTROS_H
#define KAVRO_TESTS_DATA_REGISTROS_H

// A demo-database test that logs in as cashier A01 of branch 1 and makes
// fresh contracts, loans and authorisation codes of its own, so that every
// run starts from rows nobody else has touched.

#include "BaseDemo.h"

#include <string>

namespace demo {

class PruebaRegistros : public PruebaBD
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A contract of the client in the product, with its balance; an
    // investment contract (03) waits for monto with status 4.
    int NuevoContrato(int cliente, const std::string& producto, double saldo, double monto = 0);
    // A loan of the client waiting for the disbursement of monto (one part),
    // or, already disbursed, with its capital balance.
    int NuevoPrestamoPorDispersar(int cliente, double monto);
    int NuevoPrestamoVigente(int cliente, double saldo);
    // A disbursed loan that bears no more interest and owes, on any day,
    // exactly this interest and late interest left unpaid.
    int NuevoPrestamoQueDebe(int cliente, double saldo, double interes, double moratorio);
    // An unused code for the client (and loan), issued as a supervisor would;
    // ClaveDe gives its text and PresentaClave looks it up as the cashier's
    // dialog does.
    int NuevaAutorizacion(int cliente, int prestamo, double bonint = 0, double bonmor = 0);

    std::string Saldo(int contrato) { return Admin("select saldo from contrato where contratoid = $1::integer", {std::to_string(contrato)}); }
    std::string SaldoCapital(int prestamo) { return Admin("select saldocapital from prestamo where prestamoid = $1::integer", {std::to_string(prestamo)}); }
    // Rows the registration of a transaction stored anywhere.
    std::string Guardado(int transaccion);
};

} // namespace demo

#endif
