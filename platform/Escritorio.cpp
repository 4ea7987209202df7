#include "Escritorio.h"

#include <wx/filename.h>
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
    wxFileName archivo(ruta);
    archivo.MakeAbsolute();
    const wxString absoluta = archivo.GetFullPath();
    if (Accion())
        return Accion()(absoluta);
    return wxLaunchDefaultApplication(absoluta);
}

void FijaAbreEnEscritorio(std::function<bool(const wxString&)> abre)
{
    Accion() = std::move(abre);
}
