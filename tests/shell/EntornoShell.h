#ifndef KAVRO_TESTS_SHELL_ENTORNOSHELL_H
#define KAVRO_TESTS_SHELL_ENTORNOSHELL_H

// Support of the shell tests: a throwaway working folder, a throwaway
// configuration store, and the settings of the demo institution database.

#include <wx/string.h>

#include <string>
#include <vector>

class wxConfigBase;
class wxTextCtrl;
class wxWindow;

// A new empty folder, made the working folder while the object lives; it is
// removed with everything in it afterwards.
class CarpetaTemporal
{
public:
    CarpetaTemporal();
    ~CarpetaTemporal();

    const wxString& Ruta() const { return m_ruta; }
    wxString Archivo(const wxString& nombre) const;

private:
    wxString m_ruta;
    wxString m_anterior;
};

// A configuration store on a temporary file, installed as the program's
// store (recording defaults) while the object lives.
class ConfiguracionTemporal
{
public:
    ConfiguracionTemporal();
    ~ConfiguracionTemporal();

    wxConfigBase* Store() const { return m_config; }
    const wxString& Archivo() const { return m_archivo; }
    // The file's lines, as written by the last flush.
    std::vector<std::string> Lineas() const;

private:
    wxString m_archivo;
    wxConfigBase* m_config;
};

// Sets the connection settings globals to the demo database's, branch suc01.
void AjustesDemo();

// The text fields of a window, in the order they were created.
std::vector<wxTextCtrl*> CamposDe(wxWindow* ventana);

// Sends the tool command id to a window, as a click of its tool does.
void Herramienta(wxWindow* ventana, int id);

// The lines of a text, without their line ends.
std::vector<std::string> Lineas(const std::string& texto);

// The whole content of a text file.
std::string LeeArchivo(const wxString& ruta);

#endif
