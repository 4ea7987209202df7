/*
 * Chooses a receipt printer and sends a text to it as one raw job. EligeImpresora returns the
 * empty name on a cancel or an empty choice; ImprimeRaw opens the printer, starts a document and a
 * page, writes the bytes from DatosRaw and closes, tracing each step's outcome.
 */
#include "Impresion.h"

#include "data/Conexion.h"
#include "platform/Impresoras.h"
#include "platform/dlgSeleccionImpresora.h"

wxString EligeImpresora(wxWindow* parent)
{
    dlgSeleccionImpresora dialogo(parent, DestinosDeImpresion());
    if (dialogo.ShowModal() != wxID_OK)
        return wxString();
    const wxString impresora = dialogo.Impresora();
    if (impresora.empty())
        return wxString();

    EscribeTraza("Impresora Seleccionada");
    // The chooser starts from no printer name at all, which is why the
    // second line is always written; the last line is that starting name.
    EscribeTraza("El nombre de la impresora esta vacio");
    EscribeTraza(impresora);
    EscribeTraza(wxString());
    return impresora;
}

std::string DatosRaw(const wxString& texto)
{
    std::string datos = ALatin1(texto);
    // size() counts this zero byte, so it is written with the job.
    datos.push_back('\0');
    return datos;
}

void ImprimeRaw(wxString texto, wxString impresora)
{
    cImpresoraRaw impresoraRaw;
    // Each step runs even when an earlier one failed; only the trace shows it.
    EscribeTraza(impresoraRaw.Abre(impresora.utf8_string()) ? "ok" : "no se pudo abrir impresora");
    EscribeTraza(impresoraRaw.IniciaDocumento("Recibo") ? "StartDocPrinter  OK" : "error ");
    EscribeTraza(impresoraRaw.IniciaPagina() ? "ok StartPagePrinter " : "error");
    const std::string datos = DatosRaw(texto);
    EscribeTraza(impresoraRaw.Escribe(datos.data(), datos.size()) ? "se mando a la impresora correctamente" : "error");
    impresoraRaw.Cierra();
}
