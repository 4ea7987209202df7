/*
 * Lets the user choose a printer in a modal chooser filled with the print destinations, then sends
 * a text to it as one raw job in ISO-8859-1 with a closing zero byte. EligeEImprime runs the two
 * in that order. ImprimeRaw opens the printer, a document and a page, writes the bytes and closes,
 * tracing each step; only the write decides its result.
 */
#include "ui/Impresion.h"

#include "ui/Dialogos.h"

#include "data/Latin1.h"
#include "data/Traza.h"
#include "platform/Impresoras.h"
#include "ui/dlgSeleccionImpresora.h"

wxString EligeImpresora(wxWindow* parent)
{
    std::string motivo;
    const std::vector<cDestinoImpresion> destinos = DestinosDeImpresion(&motivo);
    dlgSeleccionImpresora dialogo(parent, destinos, wxString::FromUTF8(motivo));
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
    // The closing zero is part of the bytes sent, because the write below counts it in
    // datos.size(): a 10-character text sends 11 bytes.
    datos.push_back('\0');
    return datos;
}

bool ImprimeRaw(wxString texto, wxString impresora, wxString* motivo)
{
    cImpresoraRaw impresoraRaw;
    EscribeTraza(impresoraRaw.Abre(impresora.utf8_string()) ? "ok" : "no se pudo abrir impresora");
    EscribeTraza(impresoraRaw.IniciaDocumento("Recibo") ? "StartDocPrinter  OK" : "error ");
    EscribeTraza(impresoraRaw.IniciaPagina() ? "ok StartPagePrinter " : "error");
    const std::string datos = DatosRaw(texto);
    const bool impreso = impresoraRaw.Escribe(datos.data(), datos.size());
    EscribeTraza(impreso ? "se mando a la impresora correctamente" : "error");
    // The reason is taken before Cierra is called.
    if (!impreso && motivo != nullptr)
        *motivo = wxString::FromUTF8(impresoraRaw.Motivo());
    impresoraRaw.Cierra();
    return impreso;
}

bool EligeEImprime(wxWindow* parent, const wxString& texto)
{
    const wxString impresora = EligeImpresora(parent);
    wxString motivo;
    if (ImprimeRaw(texto, impresora, &motivo))
        return true;
    // An empty name means the chooser was cancelled or had nothing to offer, so ImprimeRaw printed
    // nothing and no box is shown.
    if (!impresora.empty()) {
        EscribeTraza(motivo);
        CajaError(wxString::FromUTF8("No se imprimió el texto en ") + impresora + "\n\n" + motivo, wxOK, parent);
    }
    return false;
}
