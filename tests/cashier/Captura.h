#ifndef KAVRO_TESTS_CASHIER_CAPTURA_H
#define KAVRO_TESTS_CASHIER_CAPTURA_H

// The capture dialogs against the demo database: cashier A01 of branch 1,
// the savings catalogue loaded, and a fresh client of its own for each test
// so that its contract list holds exactly what the test made.

#include "Registros.h"

#include "data/Transaccion.h"

#include <wx/dialog.h>

#include <functional>
#include <string>

class PruebaCaptura : public demo::PruebaRegistros
{
protected:
    void SetUp() override;
    void TearDown() override;

    int NuevoCliente();
    // Issues an unused code for the client (and loan) as a supervisor would
    // and returns the code itself, a random text.
    std::string NuevaClave(int cliente, int prestamo = 0);
    std::string Estatus(const std::string& clave);
    std::string IdDeClave(const std::string& clave);
    std::string Numero(int contrato);
    // The list item of a contract, "01 000037".
    std::string Item(int contrato);

    int cliente = 0;
    std::string claveCliente;
    cTransaccion transaccion;
};

// Shows the dialog as the cashier would see it and waits until the window
// manager has made it active.
void Muestra(wxDialog& dialogo);

// Chooses the list item with the keyboard: the list gets the focus and the
// Down key moves through the items until the wanted one is chosen.
void EligeConTeclas(wxWindow& lista, int indice);

#endif
