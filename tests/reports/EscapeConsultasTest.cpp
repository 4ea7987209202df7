/*
 * Checks that Escape closes each of five query dialogs with wxID_CANCEL. CierraConEscape shows the
 * dialog modally while two timers run: one sends Escape every 500 ms, and the other ends the
 * dialog with wxID_ABORT after 5 s. A dialog that ignores the key therefore fails the comparison
 * instead of hanging the suite.
 */
#include "EntornoConsultas.h"
#include "Teclado.h"
#include "reports/dlgConsultaFoto.h"
#include "reports/dlgConsultaH.h"
#include "reports/dlgConsultaHD.h"
#include "reports/dlgConsultaPR.h"
#include "reports/dlgConsultaPRD.h"

#include <gtest/gtest.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>

namespace {

class PruebaEscape : public PruebaConsultas
{
};

// Shows the dialog modally and presses Escape every half second while it is
// up; a dialog that stays open is ended after a few seconds with wxID_ABORT.
int CierraConEscape(wxDialog& d)
{
    wxTimer tecla, limite;
    tecla.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Sent only while the dialog is active, so the key never lands in another window.
        if (d.IsActive())
            wxUIActionSimulator().Char(WXK_ESCAPE);
    });
    limite.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (d.IsModal())
            d.EndModal(wxID_ABORT);
    });
    tecla.Start(500);
    limite.StartOnce(5000);
    const int respuesta = d.ShowModal();
    // Stopped so that no Escape is sent after the dialog is gone.
    tecla.Stop();
    return respuesta;
}

} // namespace

TEST_F(PruebaEscape, EscapeCierraCadaConsulta)
{
    const std::vector<std::pair<const char*, std::function<wxDialog*()>>> dialogos = {
        {"foto", [] { return new dlgConsultaFoto(nullptr, 700); }},
        {"haberes", [] { return new dlgConsultaH(nullptr, 700); }},
        {"prestamos", [] { return new dlgConsultaPR(nullptr, 700); }},
        {"analitico de haberes", [] { return new dlgConsultaHD(nullptr, 700, "01", 700); }},
        {"analitico de prestamo", [] { return new dlgConsultaPRD(nullptr, 700); }},
    };
    for (const auto& [nombre, crea] : dialogos) {
        SCOPED_TRACE(nombre);
        std::unique_ptr<wxDialog> d(crea());
        EXPECT_EQ(CierraConEscape(*d), wxID_CANCEL);
    }
}
