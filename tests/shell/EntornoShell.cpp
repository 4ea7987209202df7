/*
 * Shared helpers for the shell tests. CarpetaTemporal and ConfiguracionTemporal each change global
 * state (the working directory, or the global wxConfig) for their lifetime and restore it in their
 * destructors. AjustesDemo points the session globals at the demo database. The free functions
 * collect text fields, fire toolbar commands, and read files as lines.
 */
#include "EntornoShell.h"

#include "BaseDemo.h"
#include "data/Sesion.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <fstream>
#include <sstream>

CarpetaTemporal::CarpetaTemporal()
{
    // CreateTempFileName makes a uniquely named file. Removing it and creating a directory under
    // the same name reuses that unique name.
    const wxString archivo = wxFileName::CreateTempFileName("kavro-shell");
    wxRemoveFile(archivo);
    wxMkdir(archivo);
    m_ruta = archivo;
    m_anterior = wxGetCwd();
    wxSetWorkingDirectory(m_ruta);
}

CarpetaTemporal::~CarpetaTemporal()
{
    // The previous directory is restored first, so the folder is no longer the current directory
    // when it is removed.
    wxSetWorkingDirectory(m_anterior);
    wxFileName::Rmdir(m_ruta, wxPATH_RMDIR_RECURSIVE);
}

wxString CarpetaTemporal::Archivo(const wxString& nombre) const
{
    return m_ruta + wxFileName::GetPathSeparator() + nombre;
}

ConfiguracionTemporal::ConfiguracionTemporal()
{
    m_archivo = wxFileName::CreateTempFileName("kavro-config");
    wxRemoveFile(m_archivo);
    m_config = new wxFileConfig("kavro", "Kavro Software S.A. de C.V.", m_archivo, wxString(),
                                wxCONFIG_USE_LOCAL_FILE);
    // With defaults recorded, any Read that falls back to a default also writes that default. This
    // means even default reads show up in Lineas.
    m_config->SetRecordDefaults(true);
    // Set returns the previous global config, which is deleted here. The destructor deletes this
    // one and leaves no global config.
    delete wxConfigBase::Set(m_config);
}

ConfiguracionTemporal::~ConfiguracionTemporal()
{
    delete wxConfigBase::Set(nullptr);
    if (wxFileExists(m_archivo))
        wxRemoveFile(m_archivo);
}

std::vector<std::string> ConfiguracionTemporal::Lineas() const
{
    std::vector<std::string> lineas = ::Lineas(LeeArchivo(m_archivo));
    // Blank lines are dropped, so an untouched store compares equal to an empty vector.
    lineas.erase(std::remove(lineas.begin(), lineas.end(), std::string()), lineas.end());
    return lineas;
}

void AjustesDemo()
{
    gServidor = demo::Servidor();
    gPuerto = demo::Puerto();
    gBD = demo::BaseDatos();
    gSucursal = "suc01";
    // Cleared, so no user is taken as logged in.
    gUsuario.clear();
    gBDRemoto = demo::Entorno("KAVRO_DB_CENTRAL", "kavro_central");
    gServidorRemoto = demo::Servidor();
    gPuertoRemoto = demo::Puerto();
}

namespace {

// Depth-first search, so fields inside nested panels are found too, in child order.
void Junta(wxWindow* ventana, std::vector<wxTextCtrl*>& campos)
{
    for (wxWindow* hijo : ventana->GetChildren()) {
        if (auto* campo = dynamic_cast<wxTextCtrl*>(hijo))
            campos.push_back(campo);
        Junta(hijo, campos);
    }
}

} // namespace

std::vector<wxTextCtrl*> CamposDe(wxWindow* ventana)
{
    std::vector<wxTextCtrl*> campos;
    Junta(ventana, campos);
    return campos;
}

void Herramienta(wxWindow* ventana, int id)
{
    wxCommandEvent evento(wxEVT_TOOL, id);
    evento.SetEventObject(ventana);
    // Handled as if the toolbar tool with this id had been clicked on that window.
    ventana->GetEventHandler()->ProcessEvent(evento);
}

std::vector<std::string> Lineas(const std::string& texto)
{
    std::vector<std::string> lineas;
    std::istringstream flujo(texto);
    // getline strips the '\n', and a trailing newline yields no extra empty line.
    for (std::string linea; std::getline(flujo, linea);)
        lineas.push_back(linea);
    return lineas;
}

std::string LeeArchivo(const wxString& ruta)
{
    std::ifstream archivo(ruta.utf8_string(), std::ios::binary);
    std::ostringstream texto;
    texto << archivo.rdbuf();
    return texto.str();
}
