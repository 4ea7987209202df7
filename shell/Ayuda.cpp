#include "Ayuda.h"

#include "Kavro.h"

#include <wx/event.h>
#include <wx/html/helpctrl.h>

void MuestraSeccionAyuda(int seccion)
{
    if (gAyuda != nullptr)
        gAyuda->DisplaySection(seccion);
}

void OnAyuda(wxCommandEvent&)
{
    MuestraSeccionAyuda(kSeccionAyudaGeneral);
}
