#include "Dialogos.h"

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <memory>

wxFont LetraDialogo()
{
    return wxFont(18, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}

wxToolBar* BarraDialogo(wxWindow* padre, long estilo)
{
    return new wxToolBar(padre, wxID_ANY, wxDefaultPosition, wxDefaultSize, estilo, "toolbar");
}

wxStaticText* EtiquetaDialogo(wxWindow* padre, int id, const wxString& texto)
{
    wxStaticText* etiqueta = new wxStaticText(padre, id, texto, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    etiqueta->SetFont(LetraDialogo());
    return etiqueta;
}

void CierraConEscape(wxDialog* dialogo)
{
    dialogo->Bind(wxEVT_CHAR_HOOK, [dialogo](wxKeyEvent& tecla) {
        if (tecla.GetKeyCode() == WXK_ESCAPE && tecla.GetModifiers() == wxMOD_NONE)
            dialogo->Close();
        else
            tecla.Skip();
    });
}

void CentraEnPantalla(wxTopLevelWindow* ventana)
{
    const wxRect area = wxDisplay(ventana).GetClientArea();
    const wxSize tam = ventana->GetSize();
    const wxSize cabe(std::min(tam.GetWidth(), area.GetWidth()), std::min(tam.GetHeight(), area.GetHeight()));
    const wxPoint centro(area.GetX() + (area.GetWidth() - cabe.GetWidth()) / 2,
                         area.GetY() + (area.GetHeight() - cabe.GetHeight()) / 2);
    // Moving or sizing it now, while the window manager is placing it, can
    // leave it at a size of the window manager's. Once the window manager
    // has placed it, it makes it the active window; it goes to the centre
    // then, at its own size.
    auto colocada = std::make_shared<bool>(false);
    ventana->Bind(wxEVT_ACTIVATE, [ventana, colocada, centro, cabe](wxActivateEvent& evento) {
        evento.Skip();
        if (*colocada || !evento.GetActive())
            return;
        *colocada = true;
        ventana->CallAfter([ventana, centro, cabe] {
            if (ventana->GetScreenRect() != wxRect(centro, cabe))
                ventana->SetSize(wxRect(centro, cabe));
        });
    });
}

void AjustaDialogo(wxDialog* dialogo, wxSizer* sizer)
{
    dialogo->SetSizerAndFit(sizer);
    dialogo->SetMinSize(dialogo->GetSize());
    dialogo->Centre(wxBOTH);
}
