#ifndef KAVRO_LOANS_DLGABONOINDIVIDUAL_H
#define KAVRO_LOANS_DLGABONOINDIVIDUAL_H

// Capture of one payment on one of a client's current loans: what the server
// says is due on the transaction's date, the amount paid, an optional bonus on
// the interests allowed by an authorisation code, or the settlement of the
// whole loan; after every change the server splits the payment, and F10
// queues that split as one loan payment.

#include "data/Movimientos.h"
#include "data/Valores.h"

#include <wx/dialog.h>

class wxButton;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgAbonoIndividual : public wxDialog
{
public:
    // The amount, date and day fields, in the order of the window's rows.
    enum Campo
    {
        SaldoCapital, UltimoAbono, Dias,
        Capital, Interes, Moratorio, Cobranza, Iva,           // due
        CapitalD, InteresD, MoratorioD, CobranzaD, IvaD,      // distributed
        BonoInteres, TotalD, BonoMoratorio, Pago,
        kCampos
    };

    dlgAbonoIndividual(wxWindow* parent, long clienteid, const char* clave, cFecha fecha);

    wxOwnerDrawnComboBox* Lista() const { return m_prestamos; }
    wxTextCtrl* Campo(Campo c) const { return m_campos[c]; }
    wxButton* Bonificar() const { return m_bonificar; }
    wxButton* Liquidar() const { return m_liquidar; }
    long Prestamo() const { return m_prestamoid; }

    void DistribuyeAbono();

private:
    void OnGuardar(wxCommandEvent& event);
    void OnPrestamo(wxCommandEvent& event);
    void OnBonificar(wxCommandEvent& event);
    void OnLiquidar(wxCommandEvent& event);
    void OnDistribuir(wxCommandEvent& event);
    void OnCambioPago(wxCommandEvent& event);

    double Lee(enum Campo c) const;
    void Escribe(enum Campo c, double valor);
    // Empties what a loan filled in, after a loan whose payment could not be calculated.
    void Vacia();
    void QuitaBonificacion();

    long m_clienteid;
    long m_prestamoid = 0;
    char m_clave[24];
    cFecha m_fecha;
    cAbonoPrestamo m_abono;
    int m_cargando = 0;
    bool m_distribuido = false;     // the last distribution came back from the server
    long m_prestamoAutorizado = 0;  // the loan the accepted code was asked for
    wxOwnerDrawnComboBox* m_prestamos;
    wxTextCtrl* m_campos[kCampos];
    wxButton* m_bonificar;
    wxButton* m_liquidar;
    wxDECLARE_EVENT_TABLE();
};

#endif
