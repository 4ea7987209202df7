/*
 * Holds helpers for dialogs whose only action is saving: the save tool bar, the F10/F1/Esc keys,
 * and GuardaYCierra, which runs the dialog's one server call. GuardaYCierra first checks the
 * connection. It then runs the call and clears the result on both outcomes. A cExcepcion is shown
 * while the dialog stays open; success shows the notice and closes the dialog.
 */
#include "ui/DialogoGuardar.h"

#include "ui/Dialogos.h"
#include "ui/EnLinea.h"

#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "resources/Imagenes.h"

#include <wx/accel.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/toolbar.h>

wxToolBar* CreaBarraGuardar(wxDialog* dialogo, long estilo, int id)
{
    wxToolBar* barra = BarraDialogo(dialogo, wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT | estilo);
    barra->SetToolBitmapSize(wxSize(27, 27));
    AgregaHerramientas(barra, {{id, " F10-Guardar", " Guardar", Imagen::Guardar}});
    return barra;
}

void FijaTeclasGuardarAyuda(wxDialog* dialogo)
{
    wxAcceleratorEntry teclas[2];
    // The keys send the fixed ID_GUARDAR and ID_AYUDA, so F10 reaches the bar's tool only when
    // CreaBarraGuardar used the default id.
    teclas[0].Set(wxACCEL_NORMAL, WXK_F10, ID_GUARDAR);
    teclas[1].Set(wxACCEL_NORMAL, WXK_F1, ID_AYUDA);
    dialogo->SetAcceleratorTable(wxAcceleratorTable(2, teclas));
    CierraConEscape(dialogo);
}

void AvisaExito()
{
    MuestraCaja("Registro Exitoso", wxString::FromUTF8("Información"), wxOK | wxICON_NONE);
}

void AgregaCaja(wxDialog* dialogo, wxSizer* principal, wxSizer* contenido)
{
    auto* caja = new wxStaticBoxSizer(wxVERTICAL, dialogo, "");
    caja->Add(contenido, 1, wxEXPAND);
    principal->Add(caja, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void GuardaYCierra(wxDialog* dialogo, const std::function<void()>& llamada)
{
    // A static empty text keeps the reference handed on valid; an empty notice means the plain
    // success box.
    static const wxString sinAviso;
    GuardaYCierra(dialogo, llamada, sinAviso);
}

void GuardaYCierra(wxDialog* dialogo, const std::function<void()>& llamada, const wxString& aviso)
{
    // A connection lost since the dialog opened is opened again first.
    if (!ConexionLista())
        return;
    try {
        llamada();
    } catch (const cExcepcion& error) {
        LimpiaResultado();
        // Lost on the way: F10 again reconnects and sends it again.
        if (error.Tipo() == TipoFalla::ConexionPerdida)
            AtrapaError(cExcepcion(TextoSinConexion(PresioneDeNuevo("F10")), error.Tipo()));
        else
            AtrapaError(error);
        return;
    }
    LimpiaResultado();
    // aviso is read only after the call has returned, so a call that writes its notice into the
    // string passed by reference has it shown here.
    if (aviso.empty())
        AvisaExito();
    else
        MuestraCaja("Registro Exitoso\n\n" + aviso, wxString::FromUTF8("Información"), wxOK | wxICON_NONE);
    dialogo->Close(true);
}

wxString AvisoDelServidor(int columna)
{
    // A missing row or column, and a null, read as the empty text.
    return DeLatin1(cLectorFila(gResultado, 0).Valor(columna));
}
