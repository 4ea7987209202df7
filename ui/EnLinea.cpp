/*
 * Checks the connection before a server command and, after an empty or failed read, tells a lost
 * connection apart from a real empty answer. Both checks end any open transaction before their
 * error box, and the retry texts built here fill that box.
 */
#include "ui/EnLinea.h"

#include "data/BloqueTransaccion.h"
#include "data/Conexion.h"
#include "data/Excepcion.h"
#include "data/Llamada.h"
#include "ui/Dialogos.h"
#include "ui/TextoDeCaja.h"

bool ConexionLista(wxWindow* padre)
{
    try {
        AseguraConexion();
    } catch (const cExcepcion& error) {
        // A failed reconnect ends any open transaction before the box, as the catch convention
        // does.
        AbandonaTransaccion();
        CajaError(TextoDeCaja(error.Texto()), wxOK, padre);
        return false;
    }
    return true;
}

wxString PresioneDeNuevo(const wxString& tecla)
{
    return "Presione " + tecla + " de nuevo";
}

wxString DetalleDeNuevo()
{
    return wxString::FromUTF8("Haga doble clic de nuevo en el renglón");
}

wxString TextoSinConexion(const wxString& reintento)
{
    return TextoConexionPerdida() + "\n" + reintento + wxString::FromUTF8(": el programa volverá a conectarse.");
}

bool AvisaSiSeCayo(const wxString& reintento, wxWindow* padre)
{
    if (!ConexionCaida())
        return false;
    LimpiaResultado();
    AbandonaTransaccion();
    CajaError(TextoSinConexion(reintento), wxOK, padre);
    return true;
}
