#ifndef KAVRO_TESTS_PRUEBAPANTALLA_H
#define KAVRO_TESTS_PRUEBAPANTALLA_H

// A screen test as cashier A01 of branch 1 sees it: the session as the login
// leaves it (branch, series and the branch's initial key part "01") and the
// character width measured on the screen in the toolkit's standard font, so
// that the screens lay themselves out in the display's own sizes.

#include "Registros.h"

#include <initializer_list>

namespace demo {

class PruebaPantalla : public PruebaRegistros
{
protected:
    void SetUp() override;

    // Loads catalogues as the main window does when it starts; their trace
    // stays out of the test's output.
    static void Carga(std::initializer_list<void (*)()> catalogos);
};

} // namespace demo

// Makes gAnchoCaracter what the main window measures: the width of a digit
// in the toolkit's standard font on this screen.
void MideAnchoCaracter();

// A screenshot of the whole display for the eye, when KAVRO_CAPTURAS names a
// folder; the file is that folder's nombre.png.
void Captura(const char* nombre);

#endif
