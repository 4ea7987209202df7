#include "Ayuda.h"

#include "Dialogos.h"
#include "Kavro.h"

#include <wx/event.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/msgdlg.h>

namespace {

void CajaError(const wxString& texto)
{
    wxMessageDialog caja(nullptr, texto, "Error", wxOK | wxICON_ERROR);
    caja.ShowModal();
}

} // namespace

void MuestraSeccionAyuda(int seccion)
{
    // A book that is missing or could not be read would open an empty
    // window: the cashier is told instead.
    if (gAyuda == nullptr || gAyuda->GetHelpData()->GetBookRecArray().empty()) {
        CajaError(wxString::FromUTF8("No se puede mostrar la ayuda: el archivo ayuda.zip falta en la carpeta del "
                                     "programa o está dañado"));
        return;
    }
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
