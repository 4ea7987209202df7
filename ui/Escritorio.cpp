#include "ui/Escritorio.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace {

cAperturaEscritorio& Apertura()
{
    static cAperturaEscritorio apertura;
    return apertura;
}

// With KAVRO_APERTURAS naming a file, the program runs without a desktop:
// each path it would have opened is appended to that file, one a line.
bool AnotaApertura(const wxString& archivo, const wxString& ruta)
{
    wxFFile registro(archivo, "a");
    return registro.IsOpened() && registro.Write(ruta + "\n", wxConvUTF8) && registro.Flush();
}

} // namespace

bool AbreEnEscritorio(const wxString& ruta)
{
    wxFileName archivo(ruta);
    archivo.MakeAbsolute();
    const wxString absoluta = archivo.GetFullPath();
    if (Apertura())
        return Apertura()(absoluta);
    wxString registro;
    if (wxGetEnv("KAVRO_APERTURAS", &registro) && !registro.empty())
        return AnotaApertura(registro, absoluta);
    return wxLaunchDefaultApplication(absoluta);
}

cAperturaEscritorio FijaAperturaEscritorio(cAperturaEscritorio apertura)
{
    cAperturaEscritorio anterior = std::move(Apertura());
    Apertura() = std::move(apertura);
    return anterior;
}
