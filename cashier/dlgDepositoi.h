#ifndef KAVRO_CASHIER_DLGDEPOSITOI_H
#define KAVRO_CASHIER_DLGDEPOSITOI_H

// The movement chooser of the cashier screen: each tool or key opens the
// capture dialog of one kind of incoming movement and, once it returns,
// closes the chooser.

#include "data/Valores.h"

#include <wx/dialog.h>

class cTransaccion;

class dlgDepositoi : public wxDialog
{
public:
    // The commands of the chooser.
    enum
    {
        ID_DEPOSITO_NORMAL = 0,
        ID_INVERSION = 1,
        ID_DISPERCION_INDIVIDUAL = 2,
        ID_DISPERCION_GRUPAL = 3,
        ID_ABONO_INDIVIDUAL = 4,
        ID_ABONO_GRUPAL = 5,
        ID_CARGA_DEPOSITOS = 6   // no tool nor key issues it
    };

    dlgDepositoi(wxWindow* parent, long clienteid, cTransaccion* transaccion, const char* clave, cFecha fecha);

private:
    void OnDepositoNormal(wxCommandEvent& event);
    void OnInversion(wxCommandEvent& event);
    void OnDispercionIndividual(wxCommandEvent& event);
    void OnDispercionGrupal(wxCommandEvent& event);
    void OnAbonoIndividual(wxCommandEvent& event);
    void OnAbonoGrupal(wxCommandEvent& event);
    void OnCargaDepositos(wxCommandEvent& event);

    // The capture dialogs of the disbursements, the loan payments and the
    // bulk import, each shown modally with the chooser as parent.
    void AbreDispersionIndividual();
    void AbreDispersionGrupal();
    void AbreAbonoIndividual();
    void AbreAbonoGrupal();
    void AbreCargaDepositos();

    long clienteid;
    cTransaccion* transaccion;
    char clave[24];
    cFecha fecha;
    wxDECLARE_EVENT_TABLE();
};

#endif
