#include "Dialogos.h"

#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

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

void AjustaDialogo(wxDialog* dialogo, wxSizer* sizer)
{
    dialogo->SetSizerAndFit(sizer);
    dialogo->SetMinSize(dialogo->GetSize());
    dialogo->Centre(wxBOTH);
}
