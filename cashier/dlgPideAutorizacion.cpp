#include "dlgPideAutorizacion.h"

#include "data/Conexion.h"

// Stand-in with the dialog's interface: an empty dialog that accepts no code.
dlgPideAutorizacion::dlgPideAutorizacion(wxWindow* parent, long clienteid, long prestamoid)
    : wxDialog(parent, wxID_ANY, "Autorizacion", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_clienteid(clienteid), m_prestamoid(prestamoid)
{
    gAutorizacionId = 0;
}
