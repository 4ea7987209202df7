#ifndef KAVRO_TESTS_REGISTROESCRITORIO_H
#define KAVRO_TESTS_REGISTROESCRITORIO_H

// While it lives, the desktop's "open" action only records the paths it is
// handed (absolute), so a test sees what would have been opened and no
// viewer starts.

#include "ui/Escritorio.h"

#include <vector>

class RegistroEscritorio
{
public:
    RegistroEscritorio()
    {
        m_anterior = FijaAperturaEscritorio([this](const wxString& ruta) {
            abiertos.push_back(ruta);
            return true;
        });
    }
    ~RegistroEscritorio() { FijaAperturaEscritorio(m_anterior); }
    RegistroEscritorio(const RegistroEscritorio&) = delete;
    RegistroEscritorio& operator=(const RegistroEscritorio&) = delete;

    std::vector<wxString> abiertos;

private:
    cAperturaEscritorio m_anterior;
};

#endif
