#include "platform/Idioma.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <clocale>

std::unique_ptr<wxLocale> IniciaIdioma()
{
    // A missing locale is reported by the toolkit in a box of its own.
    wxLogNull sinAvisos;
    auto idioma = std::make_unique<wxLocale>();
    if (!idioma->Init(wxLANGUAGE_SPANISH_MEXICAN, wxLOCALE_LOAD_DEFAULT))
        return nullptr;
    std::setlocale(LC_NUMERIC, "C");
    // gettext, which gives GTK and libpq their texts, puts LANGUAGE before
    // the locale.
    wxSetEnv("LANGUAGE", "es_MX:es");
    return idioma;
}
