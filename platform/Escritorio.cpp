/*
 * Opening a file goes through a replaceable function, and falls back to wxLaunchDefaultApplication
 * while none is set.
 */
#include "Escritorio.h"

#include <wx/utils.h>

namespace {

std::function<bool(const wxString&)>& Accion()
{
    static std::function<bool(const wxString&)> accion;
    return accion;
}

} // namespace

bool AbreEnEscritorio(const wxString& ruta)
{
    // An empty function, as after FijaAbreEnEscritorio(nullptr), means the desktop's own launch.
    if (Accion())
        return Accion()(ruta);
    return wxLaunchDefaultApplication(ruta);
}

void FijaAbreEnEscritorio(std::function<bool(const wxString&)> accion)
{
    Accion() = std::move(accion);
}
