#ifndef KAVRO_CASHIER_DLGPIDEAUTORIZACION_H
#define KAVRO_CASHIER_DLGPIDEAUTORIZACION_H

// Asks for an authorisation code issued on the server for a client (and a
// loan); on acceptance gAutorizacionId holds the accepted code's id, else 0.

#include <wx/dialog.h>

class dlgPideAutorizacion : public wxDialog
{
public:
    dlgPideAutorizacion(wxWindow* parent, long clienteid, long prestamoid);

private:
    long m_clienteid;
    long m_prestamoid;
};

#endif
