#ifndef KAVRO_TESTS_REPORTS_DIADECORTE_H
#define KAVRO_TESTS_REPORTS_DIADECORTE_H

// A demo-database test for the cash cut: it picks a day on which nothing is
// registered, makes clients and contracts of its own and registers days of
// the demo cashiers through the real registration path.

#include "Registros.h"

#include <functional>
#include <map>
#include <string>

namespace demo {

class PruebaCorte : public PruebaRegistros
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A client of the branch with its name as given (UTF-8).
    int NuevoCliente(int sucursal, const std::string& nombre, const std::string& paterno = "",
                     const std::string& materno = "");
    std::string Clave(int cliente);

    // Registers one transaction of the demo cashier n (1: A01 and 2: A02 of
    // branch 1, 3: B01 of branch 2) on the test's day: llena puts the items
    // into the pending maps. Fails the test when the server refuses it.
    void Registra(int cajero, const std::function<void()>& llena, double efectivo = 0);

    // n deposits of the client on the test's day, one transaction and folio
    // each, written straight into the tables for days too long to register
    // one by one.
    void DiaLargo(int n, int cliente, int contrato);

    std::string fecha;      // the test's day, year-month-day

private:
    std::map<int, PGconn*> m_cajeros;
};

// The serie and branch of the demo cashier n.
const char* SerieDe(int cajero);
int SucursalDe(int cajero);

} // namespace demo

#endif
