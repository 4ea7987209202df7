#ifndef KAVRO_SHELL_DLGSINCRONIZACION_H
#define KAVRO_SHELL_DLGSINCRONIZACION_H

// The two transfers with the central database, run by the server: the
// portfolio download and the upload of the captured payments. One dialog
// design; each transfer gives its texts and its call.

#include "data/Sincronizacion.h"

#include <wx/dialog.h>

struct Sincronizacion
{
    const char* titulo;
    const char* texto1;
    const char* texto2;
    // The transfer (data/Sincronizacion.h): it returns the server's notice.
    wxString (*transfiere)(int sucursalid, const cBaseCentral& central, const wxString& sucursal,
                           const wxString& serie);
};

class dlgSincronizacion : public wxDialog
{
public:
    static const Sincronizacion kBajarCartera;
    static const Sincronizacion kSubirAbonos;

protected:
    dlgSincronizacion(wxWindow* parent, const Sincronizacion& sincronizacion);

    // Asks "Procesar  ?", calls the function with the wait cursor on and
    // closes on success; a server error is shown and the dialog stays open.
    void Procesa();

private:
    const Sincronizacion& m_sincronizacion;
};

class dlgBajarCartera : public dlgSincronizacion
{
public:
    explicit dlgBajarCartera(wxWindow* parent);

private:
    void OnGuardar(wxCommandEvent& event);
    void OnAyuda(wxCommandEvent& event);
    wxDECLARE_EVENT_TABLE();
};

class dlgSubirAbonos : public dlgSincronizacion
{
public:
    explicit dlgSubirAbonos(wxWindow* parent);

private:
    void OnGuardar(wxCommandEvent& event);
    void OnAyuda(wxCommandEvent& event);
    wxDECLARE_EVENT_TABLE();
};

#endif
