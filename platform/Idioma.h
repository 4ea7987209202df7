#ifndef KAVRO_PLATFORM_IDIOMA_H
#define KAVRO_PLATFORM_IDIOMA_H

// The program speaks Spanish (Mexico): the toolkit's own texts (the stock
// buttons "Sí", "No", "Aceptar") from its catalogue and libpq's messages from
// the C library's locale. Numbers keep the C conventions, so no amount or
// measure ever depends on the locale.

#include <memory>

class wxLocale;

// The locale es_MX with the toolkit's catalogue loaded; nullptr when the
// system does not have that locale (the program then runs as it is). It must
// live as long as the application object.
std::unique_ptr<wxLocale> IniciaIdioma();

#endif
