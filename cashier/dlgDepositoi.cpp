/*
 * Opens one capture dialog for each kind of incoming movement from a small chooser. Each handler
 * traces its choice, then shows the matching dialog modally with the chooser as parent. It passes
 * on the stored client id, transaction, key and date, as each dialog needs them. The chooser
 * closes afterwards, whatever the capture did. Only the normal deposit and the two loan payments
 * appear as tools; F3, F6 and F7 reach the investment and disbursement handlers by key alone.
 */
#include "cashier/dlgDepositoi.h"

#include "cashier/dlgCargaDepositos.h"
#include "cashier/dlgDepositoNormal.h"
#include "cashier/dlgDispercionGrupal.h"
#include "cashier/dlgDispercionIndividual.h"
#include "cashier/dlgInversion.h"

#include "data/CopiaAcotada.h"
#include "data/Latin1.h"
#include "data/Traza.h"
#include "loans/dlgAbonoGrupal.h"
#include "loans/dlgAbonoIndividual.h"
#include "resources/Imagenes.h"
#include "ui/Dialogos.h"

#include <wx/accel.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

wxBEGIN_EVENT_TABLE(dlgDepositoi, wxDialog)
    EVT_MENU(ID_DEPOSITO_NORMAL, dlgDepositoi::OnDepositoNormal)
    EVT_MENU(ID_INVERSION, dlgDepositoi::OnInversion)
    EVT_MENU(ID_DISPERCION_INDIVIDUAL, dlgDepositoi::OnDispercionIndividual)
    EVT_MENU(ID_DISPERCION_GRUPAL, dlgDepositoi::OnDispercionGrupal)
    EVT_MENU(ID_ABONO_INDIVIDUAL, dlgDepositoi::OnAbonoIndividual)
    EVT_MENU(ID_ABONO_GRUPAL, dlgDepositoi::OnAbonoGrupal)
    EVT_MENU(ID_CARGA_DEPOSITOS, dlgDepositoi::OnCargaDepositos)
wxEND_EVENT_TABLE()

namespace {

// Builds one horizontal row of tools with text labels; AgregaHerramientas puts a separator after
// each tool.
wxToolBar* BarraElecciones(wxDialog* dialogo, std::initializer_list<cHerramienta> herramientas)
{
    wxToolBar* barra = BarraDialogo(dialogo, wxTB_HORIZONTAL | wxTB_TEXT | wxNO_BORDER);
    barra->SetToolBitmapSize(wxSize(27, 27));
    AgregaHerramientas(barra, herramientas, Separacion::TrasCada);
    return barra;
}

} // namespace

dlgDepositoi::dlgDepositoi(wxWindow* parent, long clienteid_, cTransaccion* transaccion_, const char* clave_,
                           cFecha fecha_)
    : wxDialog(parent, wxID_ANY, "Deposito", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      clienteid(clienteid_), transaccion(transaccion_), fecha(fecha_)
{
    EscribeTraza("deposito");
    // A null key is stored as an empty string.
    CopiaCampo(clave, clave_ ? clave_ : "");

    auto* principal = new wxBoxSizer(wxVERTICAL);
    principal->AddSpacer(20);
    principal->Add(BarraElecciones(this, {{ID_DEPOSITO_NORMAL, " F2-Normal                      ",
                                           " Realizar Depósito Normal", Imagen::RegistroAbonos}}),
                   0, wxEXPAND);
    principal->AddSpacer(20);
    principal->Add(BarraElecciones(this, {{ID_ABONO_INDIVIDUAL, " F11-Abono Individual      ",
                                           " Realizar Abono a Crédito Individual", Imagen::RegistroAbonos},
                                          {ID_ABONO_GRUPAL, " F12-Abono Grupal          ",
                                           " Realizar Abono a Crédito Grupal", Imagen::RegistroAbonos}}),
                   0, wxEXPAND);
    principal->AddSpacer(20);

    wxAcceleratorEntry teclas[6];
    teclas[0].Set(wxACCEL_NORMAL, WXK_F2, ID_DEPOSITO_NORMAL);
    teclas[1].Set(wxACCEL_NORMAL, WXK_F3, ID_INVERSION);
    teclas[2].Set(wxACCEL_NORMAL, WXK_F6, ID_DISPERCION_INDIVIDUAL);
    teclas[3].Set(wxACCEL_NORMAL, WXK_F7, ID_DISPERCION_GRUPAL);
    teclas[4].Set(wxACCEL_NORMAL, WXK_F11, ID_ABONO_INDIVIDUAL);
    teclas[5].Set(wxACCEL_NORMAL, WXK_F12, ID_ABONO_GRUPAL);
    SetAcceleratorTable(wxAcceleratorTable(6, teclas));

    AjustaDialogo(this, principal);
}

void dlgDepositoi::OnDepositoNormal(wxCommandEvent&)
{
    EscribeTraza("Dep. Normal");
    {
        // The inner block destroys the capture dialog before Close runs on the chooser.
        dlgDepositoNormal d(this, clienteid, transaccion, clave);
        d.ShowModal();
    }
    // Closes the chooser whether the capture was saved or cancelled.
    Close(true);
}

void dlgDepositoi::OnInversion(wxCommandEvent&)
{
    EscribeTraza("Dep. Inversion");
    {
        dlgInversion d(this, clienteid, transaccion, clave);
        d.ShowModal();
    }
    Close(true);
}

void dlgDepositoi::OnDispercionIndividual(wxCommandEvent&)
{
    EscribeTraza("Dispercion individual");
    // Each Abre method builds its dialog on the stack, so the dialog is already gone when Close
    // runs, as with the inner blocks above.
    AbreDispersionIndividual();
    Close(true);
}

void dlgDepositoi::OnDispercionGrupal(wxCommandEvent&)
{
    EscribeTraza("Dispercion Grupal");
    AbreDispersionGrupal();
    Close(true);
}

void dlgDepositoi::OnAbonoIndividual(wxCommandEvent&)
{
    EscribeTraza("Abono Individual");
    // The key is traced as well, after conversion by DeLatin1.
    EscribeTraza(DeLatin1(clave));
    AbreAbonoIndividual();
    Close(true);
}

void dlgDepositoi::OnAbonoGrupal(wxCommandEvent&)
{
    EscribeTraza("Abono Grupal");
    AbreAbonoGrupal();
    Close(true);
}

void dlgDepositoi::OnCargaDepositos(wxCommandEvent&)
{
    EscribeTraza("Carga de depositos masivos");
    AbreCargaDepositos();
    Close(true);
}

void dlgDepositoi::AbreDispersionIndividual()
{
    dlgDispercionIndividual dialogo(this, clienteid, transaccion, clave);
    dialogo.ShowModal();
}

void dlgDepositoi::AbreDispersionGrupal()
{
    dlgDispercionGrupal dialogo(this, clienteid, transaccion, clave);
    dialogo.ShowModal();
}

void dlgDepositoi::AbreAbonoIndividual()
{
    // The loan payments are the only captures given the chooser's date, and they take no
    // transaction.
    dlgAbonoIndividual dialogo(this, clienteid, clave, fecha);
    dialogo.ShowModal();
}

void dlgDepositoi::AbreAbonoGrupal()
{
    dlgAbonoGrupal dialogo(this, clienteid, clave, fecha);
    dialogo.ShowModal();
}

void dlgDepositoi::AbreCargaDepositos()
{
    // The bulk import receives just the client id and the key.
    dlgCargaDepositos dialogo(this, clienteid, clave);
    dialogo.ShowModal();
}
