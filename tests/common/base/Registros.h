#ifndef KAVRO_TESTS_DATA_REGISTROS_H
#define KAVRO_TESTS_DATA_REGISTROS_H

// A demo-database test that logs in as cashier A01 of branch 1, with the
// session's branch and series set as the login leaves them.

#include "BaseDemo.h"

#include <string>

namespace demo {

class PruebaRegistros : public PruebaBD
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Rows the registration of a transaction stored anywhere.
    std::string Guardado(int transaccion);
};

} // namespace demo

#endif
