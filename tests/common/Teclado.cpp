/*
 * Drives the GUI event loop from test code. Espera pumps events for a while, and Activa, Pulsa and
 * Escribe build on it, so every simulated key press is followed by time for its events to be
 * handled.
 */
#include "Teclado.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <thread>

namespace teclado {

void Espera(int ms)
{
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // This is a do-while loop, so even Espera(0) pumps the queue once.
    do {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < fin);
}

bool Activa(wxTopLevelWindow& ventana, int ms)
{
    if (!ventana.IsShown())
        ventana.Show();
    ventana.Raise();
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Polls about every 20 ms; with the default 3000 ms that is roughly 150 checks before giving
    // up.
    while (std::chrono::steady_clock::now() < fin) {
        Espera(20);
        if (ventana.IsActive())
            break;
    }
    if (!ventana.IsActive())
        return false;
    // Let the focus settle on the window's first control.
    Espera(50);
    return true;
}

void Pulsa(wxWindow& ventana, int tecla, int modificadores)
{
    if (auto* tope = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&ventana)))
        if (!tope->IsActive())
            Activa(*tope);
    wxUIActionSimulator sim;
    sim.Char(tecla, modificadores);
    Espera(100);
}

bool TieneFoco(wxWindow& control)
{
    // Walks up from the focused window to its top-level window, so focus on a child of the control
    // counts as the control's.
    for (wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->IsTopLevel() ? nullptr : w->GetParent())
        if (w == &control)
            return true;
    return false;
}

void Escribe(const wxString& texto)
{
    wxUIActionSimulator sim;
    sim.Text(texto.utf8_str());
    Espera(100);
}

} // namespace teclado
