#ifndef KAVRO_LOANS_DLGABONOGRUPAL_H
#define KAVRO_LOANS_DLGABONOGRUPAL_H

// Capture of the payments of the members of a group loan in one go: the
// server says what each member owes on the transaction's date, the cashier
// types per member the payment, a guarantee deposit and a fine (or spreads
// one amount with F5), and F10 queues one loan payment per paying member and
// one deposit per guarantee and per fine.

#include "data/Movimientos.h"
#include "data/Valores.h"

#include <wx/dialog.h>

#include <vector>

struct cMiembroGrupo;
class wxGrid;
class wxGridEvent;
class wxOwnerDrawnComboBox;
class wxTextCtrl;

class dlgAbonoGrupal : public wxDialog
{
public:
    // Grid columns the computations read.
    enum Columna
    {
        colPrestamo = 0, colNumero = 1, colClave = 2, colNombre = 3, colCapital = 5, colInteres = 6,
        colMoratorio = 7, colIva = 8, colSubTotal = 9, colPago = 10, colGarantia = 11, colMulta = 12, colTotal = 13,
        colCliente = 14, colContrato1 = 15, colContrato2 = 17, colSaldo = 18, colProd1 = 19, colProd2 = 20,
        kColumnas = 21
    };

    dlgAbonoGrupal(wxWindow* parent, long clienteid, const char* clave, cFecha fecha);

    wxOwnerDrawnComboBox* Lista() const { return m_prestamos; }
    wxTextCtrl* Monto() const { return m_monto; }
    wxGrid* Rejilla() const { return m_grid; }
    // 0 "Pago", 1 "Garantia (GL)", 2 "Multa (MS)", 3 "TOTAL".
    wxTextCtrl* Total(int i) const { return m_totales[i]; }
    double TotalDebido() const { return m_totalDebido; }

    void LlenaGrid();

private:
    void OnGuardar(wxCommandEvent& event);
    void OnDistribuir(wxCommandEvent& event);
    void OnCambioCelda(wxGridEvent& event);
    void OnCambiandoCelda(wxGridEvent& event);
    void OnPrestamo(wxCommandEvent& event);

    // Rewrites the row cells and the four totals from the input columns.
    void Recalcula();
    // Commits the cell being edited, if any, so F5 and F10 see what was typed.
    void TerminaEdicion();
    int FilasMiembro() const;
    double Importe(int fila, int columna) const;
    int Entero(int fila, int columna) const;
    // One member row as F10 reads it.
    cMiembroGrupo Miembro(int fila) const;

    long m_clienteid;
    char m_clave[24];
    cFecha m_fecha;
    double m_totalDebido = 0;
    bool m_cargado = false;
    cAbonoPrestamo m_abono;
    wxOwnerDrawnComboBox* m_prestamos;
    wxTextCtrl* m_monto;
    wxGrid* m_grid;
    wxTextCtrl* m_totales[4];
    wxDECLARE_EVENT_TABLE();
};

#endif
