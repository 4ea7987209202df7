#include "Ayuda.h"

#include "Dialogos.h"
#include "Kavro.h"

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>

void MuestraSeccionAyuda(int seccion)
{
    if (gAyuda == nullptr)
        return;
    const bool nueva = gAyuda->GetFrame() == nullptr;
    gAyuda->DisplaySection(seccion);
    // A new help window is kept on the screen; later the user places it.
    if (nueva && gAyuda->GetFrame() != nullptr)
        CentraEnPantalla(gAyuda->GetFrame());
}

void OnAyuda(wxCommandEvent&)
{
    MuestraSeccionAyuda(kSeccionAyudaGeneral);
}
