#include "Escritorio.h"

#include <wx/filename.h>
#include <wx/utils.h>

namespace {

cAperturaEscritorio& Apertura()
{
    static cAperturaEscritorio apertura;
    return apertura;
}

} // namespace

bool AbreEnEscritorio(const wxString& ruta)
{
    wxFileName archivo(ruta);
    archivo.MakeAbsolute();
    const wxString absoluta = archivo.GetFullPath();
    if (Apertura())
        return Apertura()(absoluta);
    return wxLaunchDefaultApplication(absoluta);
}

cAperturaEscritorio FijaAperturaEscritorio(cAperturaEscritorio apertura)
{
    cAperturaEscritorio anterior = std::move(Apertura());
    Apertura() = std::move(apertura);
    return anterior;
}
