#ifndef KAVRO_TESTS_AJUSTESTEMPORALES_H
#define KAVRO_TESTS_AJUSTESTEMPORALES_H

// The program's settings store, in a file of its own that goes with the
// object. Reabre reads it again from the file, as the next run of the
// program does.

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>

class AjustesTemporales
{
public:
    AjustesTemporales() : m_archivo(wxFileName::CreateTempFileName("kavro-ajustes"))
    {
        wxRemoveFile(m_archivo);
        Reabre();
    }
    ~AjustesTemporales()
    {
        delete wxConfigBase::Set(nullptr);
        if (wxFileExists(m_archivo))
            wxRemoveFile(m_archivo);
    }
    AjustesTemporales(const AjustesTemporales&) = delete;
    AjustesTemporales& operator=(const AjustesTemporales&) = delete;

    void Reabre()
    {
        delete wxConfigBase::Set(new wxFileConfig("kavro", "", m_archivo, "", wxCONFIG_USE_LOCAL_FILE));
    }

    const wxString& Archivo() const { return m_archivo; }

private:
    wxString m_archivo;
};

#endif
