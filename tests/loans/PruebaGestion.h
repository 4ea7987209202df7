#ifndef KAVRO_TESTS_LOANS_PRUEBAGESTION_H
#define KAVRO_TESTS_LOANS_PRUEBAGESTION_H

// The collection-note dialogs as cashier A01 of branch 1 sees them, with a
// client of the test's own: two current loans, a paid-off one, and a note
// on each current loan.

#include "CapturaDialogos.h"
#include "PruebaPantalla.h"

#include <wx/string.h>

#include <string>
#include <utility>
#include <vector>

class PruebaGestion : public demo::PruebaPantalla
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> Nombres() const;

    int NuevoPrestamo(const std::string& referencia, const char* saldo, int estatus = 2);
    int NuevaNota(int prestamo, int evento, const char* serie, const char* fecha, const char* texto,
                  const char* resultado, const char* vigencia);
    // One column of a stored note, read by the administrative connection.
    std::string Columna(int nota, const char* columna) const;

    std::string clave;
    int cliente = 0;
    std::string referencia1, referencia2, referencia3;
    int prestamo1 = 0, prestamo2 = 0, pagado = 0;
    int nota1 = 0, nota2 = 0;
};

#endif
