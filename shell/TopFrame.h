#ifndef KAVRO_SHELL_TOPFRAME_H
#define KAVRO_SHELL_TOPFRAME_H

// The main window: status bar with the connection text and a clock, the tool
// bar that opens every screen of the system, and the background picture.
// Its constructor runs the login and loads the catalogues.

#include <wx/frame.h>
#include <wx/timer.h>

class TopFrame : public wxFrame
{
public:
    // Ends the process with exit code 1 when the login makes no connection.
    TopFrame();

    // The clock, and the connection text once per run after the login.
    void ActualizaBarraEstado();

    // The connection text of the status bar for the current globals.
    static wxString TextoConexion();

private:
    void OnTimer(wxTimerEvent& event);
    void OnSalir(wxCommandEvent& event);
    void OnDescargarCartera(wxCommandEvent& event);
    void OnRegistroAbonos(wxCommandEvent& event);
    void OnCorteCaja(wxCommandEvent& event);
    void OnSubirAbonos(wxCommandEvent& event);
    void OnGestionCobranza(wxCommandEvent& event);
    void OnCambiarPassword(wxCommandEvent& event);

    void CreaHerramientas();

    wxTimer m_reloj;
    wxDECLARE_EVENT_TABLE();
};

#endif
