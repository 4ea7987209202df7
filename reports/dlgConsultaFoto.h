#ifndef KAVRO_REPORTS_DLGCONSULTAFOTO_H
#define KAVRO_REPORTS_DLGCONSULTAFOTO_H

// The client's photo, exported from the database into "foto.jpg" and shown
// at 320 x 240.

#include <wx/dialog.h>

class wxStaticBitmap;

class dlgConsultaFoto : public wxDialog
{
public:
    dlgConsultaFoto(wxWindow* parent, long clienteid);

    wxStaticBitmap* Foto() const { return m_foto; }

private:
    void MuestraFoto();

    wxStaticBitmap* m_foto;
    long clienteid;
};

#endif
