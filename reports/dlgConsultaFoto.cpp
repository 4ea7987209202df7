#include "reports/dlgConsultaFoto.h"

#include "data/Clientes.h"
#include "data/Excepcion.h"
#include "data/Llamada.h"
#include "data/Traza.h"
#include "reports/Consultas.h"
#include "ui/Dialogos.h"

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>

namespace {

const char* const kArchivoFoto = "foto.jpg";

} // namespace

dlgConsultaFoto::dlgConsultaFoto(wxWindow* parent, long clienteid_)
    : wxDialog(parent, wxID_ANY, "Consulta de Foto", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteid(clienteid_)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* caja = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    // The picture sits on a panel of its own size, which takes the keyboard
    // (nothing else in the dialog does), so that Escape reaches the dialog.
    auto* fondo = new wxPanel(caja->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxSize(320, 240));
    m_foto = new wxStaticBitmap(fondo, wxID_STATIC, wxNullBitmap, wxPoint(0, 0), wxSize(320, 240));
    fondo->SetMinSize(wxSize(320, 240));
    caja->Add(fondo, 1, wxEXPAND, 0);
    sizer->Add(caja, 1, 0, 0);

    // Another client's photo from before must never show for this one.
    if (wxFileExists(kArchivoFoto))
        wxRemoveFile(kArchivoFoto);
    if (clienteid > 0)
        MuestraFoto();

    CierraConEscape(this);
    SetSizerAndFit(sizer);
    SetMinSize(GetSize());
    CentreOnScreen();
}

void dlgConsultaFoto::MuestraFoto()
{
    int id = 0;
    try {
        id = cCliente::ExportaFoto(static_cast<int>(clienteid));
    } catch (const cExcepcion& error) {
        LimpiaResultado();
        AtrapaError(error);
        return;
    }
    EscribeTraza(wxString::Format("ID %d", id));
    if (id == 0 || !wxFileExists(kArchivoFoto))
        return;
    // A file that is not a JPEG picture leaves the control empty, without
    // the toolkit's own message.
    wxLogNull sinMensajes;
    wxImage imagen;
    if (!imagen.LoadFile(kArchivoFoto, wxBITMAP_TYPE_JPEG))
        return;
    imagen.Rescale(320, 240, wxIMAGE_QUALITY_NORMAL);
    m_foto->SetBitmap(wxBitmap(imagen));
}
