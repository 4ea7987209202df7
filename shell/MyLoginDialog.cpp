/*
 * Runs the login. The dialog holds the user and password fields, and its start-session command
 * (the tool, or Enter in the password field) calls IniciaSesion, which opens the connection and
 * fills the session globals; the dialog closes only when that succeeds. Building the dialog also
 * deletes old report files from the working folder. The fields exist from construction, while the
 * tool bar, labels and layout are added by Completa the first time the dialog is shown.
 */
#include "shell/MyLoginDialog.h"

#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Sesion.h"
#include "data/Traza.h"
#include "resources/Imagenes.h"
#include "shell/dlgPreferencias.h"
#include "ui/Dialogos.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/font.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <system_error>

namespace {

enum
{
    ID_ETIQUETA = 10004,
    ID_INICIAR_SESION = 10005,
    ID_PREFERENCIAS = 10006,
    ID_CERRAR = 10007,
    ID_USUARIO = 10001,
    ID_PASSWORD = 10005
};

} // namespace

// gUsuario takes the typed name before the connection is tried, so it keeps that name even when
// the attempt fails. gConectado is set only after every lookup has succeeded, so an exception from
// any of them leaves it false. Texts go to the database through ALatin1 and come back through
// DeLatin1.
void IniciaSesion(const wxString& usuario, const wxString& password)
{
    gUsuario = usuario;
    AbreConexion(gServidor, gPuerto, gBD, gUsuario, password);

    cSucursal sucursal;
    // The branch code is looked up in capitals: "norte" in the settings is searched as "NORTE".
    sucursal.LeePorClave(ALatin1(gSucursal.Upper()).c_str());
    gEncabezadoReporte = DeLatin1(sucursal.encabezado);
    gNombreSucursal = DeLatin1(sucursal.nombre);
    gSucursalId = sucursal.sucursalid;
    gClaveInicial = DeLatin1(sucursal.claveinicial);

    cUsuario usuarioSerie;
    // Looked up by the name as typed; the series found is then read back from the same object's
    // serie field.
    usuarioSerie.BuscaSerie(usuarioSerie.serie, ALatin1(usuario).c_str());
    gSerie = DeLatin1(usuarioSerie.serie);

    gConectado = true;
}

void LimpiaTemporales()
{
    // The csv files and the report PDFs whose names start with these prefixes; for example,
    // cc0123.pdf matches "cc0*.pdf".
    const char* const patrones[] = {"*.csv", "cc0*.pdf", "ci0*.pdf", "pi0*.pdf", "si0*.pdf", "ta0*.pdf", "ver0*.pdf"};
    const wxString carpeta = wxGetCwd();
    // The clean-up is silent: a file that cannot be deleted only stops it.
    wxLogNull sinAvisos;
    for (const char* patron : patrones) {
        // Hidden files are files too.
        wxArrayString archivos;
        wxDir::GetAllFiles(carpeta, &archivos, patron, wxDIR_FILES | wxDIR_HIDDEN);
        for (const wxString& archivo : archivos) {
            // Only plain files, or links to them (the link goes, never what
            // it points to); a link that points nowhere is no file.
            namespace fs = std::filesystem;
            std::error_code error;
            const fs::path ruta(archivo.fn_str().data());
            // symlink_status looks at the link itself, so a link that points nowhere still counts
            // as existing here, while is_regular_file below follows it and skips it.
            auto existe = [&] { return fs::symlink_status(ruta, error).type() != fs::file_type::not_found; };
            if (existe()) {
                if (!fs::is_regular_file(ruta, error))
                    continue;
                fs::remove(ruta, error);
                // A file still present after remove could not be deleted, and the whole clean-up
                // ends there.
                if (existe())
                    return;
            }
            // A name that had already vanished before the check is traced as well.
            EscribeTraza(archivo);
        }
    }
}

// The tools arrive as menu events. Enter in the password field (it has wxTE_PROCESS_ENTER) starts
// the session too.
wxBEGIN_EVENT_TABLE(MyLoginDialog, wxDialog)
    EVT_MENU(ID_INICIAR_SESION, MyLoginDialog::OnIniciarSesion)
    EVT_MENU(ID_PREFERENCIAS, MyLoginDialog::OnPreferencias)
    EVT_BUTTON(ID_CERRAR, MyLoginDialog::OnCerrar)
    EVT_TEXT_ENTER(ID_PASSWORD, MyLoginDialog::OnIniciarSesion)
wxEND_EVENT_TABLE()

MyLoginDialog::MyLoginDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "KAVRO", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // The two fields are made now, so their values can be read and set
    // at once; the rest of the window (tools, labels, fonts, layout) is
    // made when it is first shown, so a login answered without showing it
    // costs only this.
    m_caja = new wxStaticBox(this, wxID_ANY, wxString());
    // Pre-filled with the user name LeeLogin read from the store, so usually only the password is
    // typed.
    m_usuario = new wxTextCtrl(m_caja, ID_USUARIO, gUsuario, wxDefaultPosition, wxSize(250, -1));
    m_password = new wxTextCtrl(m_caja, ID_PASSWORD, wxString(), wxDefaultPosition, wxSize(250, -1),
                                wxTE_PASSWORD | wxTE_PROCESS_ENTER);
    m_password->SetFocus();

    // Runs on every construction of the dialog, before it is shown.
    LimpiaTemporales();
}

bool MyLoginDialog::Show(bool show)
{
    // m_completo makes Completa run once, however often the dialog is shown.
    if (show && !m_completo)
        Completa();
    return wxDialog::Show(show);
}

void MyLoginDialog::Completa()
{
    m_completo = true;
    const wxFont letra = LetraDialogo();

    wxBoxSizer* vertical = new wxBoxSizer(wxVERTICAL);

    wxToolBar* barra = BarraDialogo(this);
    AgregaHerramientas(barra,
                       {
                           {ID_INICIAR_SESION, " Iniciar Sesión", " Iniciar Sesión", Imagen::IniciarSesion},
                           {ID_PREFERENCIAS, " Preferencias", " Preferencias", Imagen::Preferencias},
                       },
                       Separacion::Entre);
    // Made after the fields, it still comes before them, as on the screen.
    barra->MoveBeforeInTabOrder(m_caja);
    vertical->Add(barra, 0, wxEXPAND, 0);

    wxStaticBoxSizer* marco = new wxStaticBoxSizer(m_caja, wxVERTICAL);
    wxFlexGridSizer* rejilla = new wxFlexGridSizer(2);
    // Column 0 takes the extra width, and the right-aligned labels stay against their fields.
    rejilla->AddGrowableCol(0);

    rejilla->Add(EtiquetaDialogo(m_caja, ID_ETIQUETA, "Usuario:"), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL,
                 5);
    m_usuario->SetFont(letra);
    rejilla->Add(m_usuario, 0, wxALIGN_CENTER | wxALL, 5);

    rejilla->Add(EtiquetaDialogo(m_caja, ID_ETIQUETA, "Password:"), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL,
                 5);
    m_password->SetFont(letra);
    rejilla->Add(m_password, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    marco->Add(rejilla, 0, wxEXPAND, 0);
    vertical->Add(marco, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 2);

    AjustaDialogo(this, vertical);
    // Set again once the window is built, so typing goes to the password field when the dialog
    // appears.
    m_password->SetFocus();
}

MyLoginDialog::~MyLoginDialog() = default;

void MyLoginDialog::OnIniciarSesion(wxCommandEvent&)
{
    try {
        // On failure AtrapaError reports the error and the dialog stays open for another try, with
        // gConectado still false.
        IniciaSesion(m_usuario->GetValue(), m_password->GetValue());
    } catch (const cExcepcion& error) {
        AtrapaError(error, L"Conexión");
        return;
    }
    Close(true);
}

void MyLoginDialog::OnPreferencias(wxCommandEvent&)
{
    dlgPreferencias preferencias(this);
    preferencias.ShowModal();
}

void MyLoginDialog::OnCerrar(wxCommandEvent&)
{
    // Closing without a session leaves gConectado false, and the main window's constructor then
    // ends the process.
    Close(true);
}
