#include "Dialogos.h"

#include <wx/combo.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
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
    // Moving or sizing a window while the window manager places it can leave
    // it at a size of the window manager's, and until then the toolkit may
    // not know the window's size either: it is taken now, and the window
    // goes to the centre once the window manager has placed it and made it
    // the active window.
    const wxSize tam = ventana->GetSize();
    auto centra = [ventana, tam] {
        const wxRect area = wxDisplay(ventana).GetClientArea();
        const wxSize cabe(std::min(tam.GetWidth(), area.GetWidth()), std::min(tam.GetHeight(), area.GetHeight()));
        const wxRect centrada(area.GetX() + (area.GetWidth() - cabe.GetWidth()) / 2,
                              area.GetY() + (area.GetHeight() - cabe.GetHeight()) / 2, cabe.GetWidth(),
                              cabe.GetHeight());
        if (ventana->GetScreenRect() != centrada)
            ventana->SetSize(centrada);
    };
    // Made active already (the toolkit may have let the window manager do it
    // while it filled the window): it goes now.
    if (ventana->IsActive()) {
        ventana->CallAfter(centra);
        return;
    }
    auto colocada = std::make_shared<bool>(false);
    ventana->Bind(wxEVT_ACTIVATE, [ventana, colocada, centra](wxActivateEvent& evento) {
        evento.Skip();
        if (*colocada || !evento.GetActive())
            return;
        *colocada = true;
        ventana->CallAfter(centra);
    });
}

void AjustaDialogo(wxDialog* dialogo, wxSizer* sizer)
{
    dialogo->SetSizerAndFit(sizer);
    dialogo->SetMinSize(dialogo->GetSize());
    dialogo->Centre(wxBOTH);
}

void AnchoDeTexto(wxTextCtrl* campo, int pixeles)
{
    const wxSize tamano(campo->GetSizeFromTextSize(pixeles).GetWidth(), -1);
    campo->SetMinSize(tamano);
    campo->SetMaxSize(tamano);
    campo->SetSize(wxSize(tamano.GetWidth(), campo->GetSize().GetHeight()));
}

void AgregaHerramientas(wxToolBar* barra, std::initializer_list<cHerramienta> herramientas, bool separadas)
{
    for (const cHerramienta& h : herramientas) {
        barra->AddTool(h.id, wxString::FromUTF8(h.etiqueta), ImagenIncorporada(h.imagen),
                       wxString::FromUTF8(h.ayuda));
        if (separadas)
            barra->AddSeparator();
    }
    barra->Realize();
}

void FijaBotonesLista(wxComboCtrl* lista)
{
    lista->SetButtonBitmaps(ImagenIncorporada(Imagen::BotonNormal), true, ImagenIncorporada(Imagen::BotonPresionado),
                            ImagenIncorporada(Imagen::BotonEncima));
}
