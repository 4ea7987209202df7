#ifndef KAVRO_TESTS_DIALOGOSREALES_H
#define KAVRO_TESTS_DIALOGOSREALES_H

// Lets every modal dialog shown while it lives appear for real, under the
// window manager, and answers each once it is the active window with what
// accion does there (real key presses, as a rule). So the focus moves as on
// a cashier's desk when the dialogs open and close, which an answer through
// the modal hook alone never shows. A dialog still open after a few seconds
// is ended with wxID_ABORT, so that a test never hangs.

#include "Teclado.h"

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

class DialogosReales : public wxModalDialogHook
{
public:
    // accion runs once per dialog, when it is active; none presses Enter.
    // sinMostrar, when given, may answer a dialog without showing it (it
    // returns the answer, or wxID_NONE to show the dialog).
    explicit DialogosReales(std::function<void(wxDialog*)> accion = nullptr,
                            std::function<int(wxDialog*)> sinMostrar = nullptr)
        : m_accion(std::move(accion)), m_sinMostrar(std::move(sinMostrar))
    {
        m_reloj.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Revisa(); });
        Register();
    }
    ~DialogosReales() override
    {
        m_reloj.Stop();
        Unregister();
    }

    std::vector<wxString> titulos;   // of every dialog shown, in order

    // Presses a key as the cashier would.
    static void Tecla(int tecla, int modificadores = 0) { wxUIActionSimulator().Char(tecla, modificadores); }

protected:
    int Enter(wxDialog* dialogo) override
    {
        // A message box's own ShowModal and the dialog's both tell it.
        for (const Abierto& a : m_abiertos)
            if (a.dialogo == dialogo)
                return wxID_NONE;
        if (m_sinMostrar) {
            const int respuesta = m_sinMostrar(dialogo);
            if (respuesta != wxID_NONE) {
                titulos.push_back(dialogo->GetTitle());
                return respuesta;
            }
        }
        titulos.push_back(dialogo->GetTitle());
        m_abiertos.push_back({dialogo, false, std::chrono::steady_clock::now()});
        if (!m_reloj.IsRunning())
            m_reloj.Start(50);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialogo) override
    {
        m_abiertos.erase(std::remove_if(m_abiertos.begin(), m_abiertos.end(),
                                        [dialogo](const Abierto& a) { return a.dialogo == dialogo; }),
                         m_abiertos.end());
        if (m_abiertos.empty())
            m_reloj.Stop();
    }

private:
    struct Abierto
    {
        wxDialog* dialogo;
        bool atendido;
        std::chrono::steady_clock::time_point desde;
    };

    void Revisa()
    {
        if (m_abiertos.empty())
            return;
        // Only the topmost dialog takes the keys.
        Abierto& a = m_abiertos.back();
        if (std::chrono::steady_clock::now() - a.desde > std::chrono::seconds(8)) {
            if (a.dialogo->IsModal())
                a.dialogo->EndModal(wxID_ABORT);
            return;
        }
        if (a.atendido || !a.dialogo->IsShown() || !a.dialogo->IsActive())
            return;
        a.atendido = true;
        wxDialog* dialogo = a.dialogo;
        if (m_accion)
            m_accion(dialogo);
        else
            Tecla(WXK_RETURN);
    }

    std::function<void(wxDialog*)> m_accion;
    std::function<int(wxDialog*)> m_sinMostrar;
    std::vector<Abierto> m_abiertos;
    wxTimer m_reloj;
};

// Presses the key for real in the active window, lets every dialog it opens
// appear and be answered with Enter, and gives their titles in order.
inline std::vector<wxString> PulsaConDialogosReales(int tecla)
{
    DialogosReales reales;
    DialogosReales::Tecla(tecla);
    teclado::Espera(800);
    return reales.titulos;
}

#endif
