/*
 * Prepares screen tests on top of the database fixture, and offers helpers that measure the
 * standard font and save screenshots of the display.
 */
#include "PruebaPantalla.h"

#include "Teclado.h"

#include "data/Sesion.h"
#include "ui/Dialogos.h"

#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/utils.h>

namespace demo {

void PruebaPantalla::SetUp()
{
    PruebaRegistros::SetUp();
    // A fatal failure in the base set-up leaves the session as it is.
    if (HasFatalFailure())
        return;
    gClaveInicial = "01";
    // The width is measured only while it is still 0, so later tests reuse the first measurement.
    if (gAnchoCaracter == 0)
        MideAnchoCaracter();
}

void PruebaPantalla::Carga(std::initializer_list<void (*)()> catalogos)
{
    testing::internal::CaptureStdout();
    for (auto carga : catalogos)
        carga();
    // The captured trace is discarded.
    testing::internal::GetCapturedStdout();
}

} // namespace demo

void MideAnchoCaracter()
{
    wxScreenDC dc;
    dc.SetFont(*wxSWISS_FONT);
    gAnchoCaracter = dc.GetTextExtent("0").GetWidth();
}

void Captura(const char* nombre)
{
    const wxString carpeta = wxGetenv("KAVRO_CAPTURAS");
    if (carpeta.empty())
        return;
    teclado::Espera(300);
    wxExecute("import -window root " + carpeta + "/" + nombre + ".png", wxEXEC_SYNC | wxEXEC_NODISABLE);
    teclado::Espera(100);
}
