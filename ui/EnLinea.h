#ifndef KAVRO_UI_ENLINEA_H
#define KAVRO_UI_ENLINEA_H

// How every screen that calls the server meets a lost connection: before a
// command the connection is opened again when it is gone (a restarted
// server, a session ended on the server, a broken network), and a read that
// got no answer is told as a lost connection, never as an unknown key, an
// unused code or an empty list.

#include <wx/string.h>

class wxWindow;

// Before a command that calls the server: reconnects when the connection is
// gone. When it cannot, an error box (modal on padre) says the connection is
// lost and why, and the command sends nothing: false.
bool ConexionLista(wxWindow* padre = nullptr);

// "Presione <tecla> de nuevo".
wxString PresioneDeNuevo(const wxString& tecla);

// "Haga doble clic de nuevo en el renglón", how a query's detail is asked
// for again.
wxString DetalleDeNuevo();

// The lost connection and what to do next: "<reintento>: el programa volverá
// a conectarse."
wxString TextoSinConexion(const wxString& reintento);

// After a read that found nothing (or failed): when the connection went with
// it, an error box says so and how to try again, and true; false when the
// connection is alive (the read's answer stands).
bool AvisaSiSeCayo(const wxString& reintento, wxWindow* padre = nullptr);

#endif
