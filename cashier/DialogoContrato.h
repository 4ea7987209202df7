#ifndef KAVRO_CASHIER_DIALOGOCONTRATO_H
#define KAVRO_CASHIER_DIALOGOCONTRATO_H

// What the capture dialogs on a savings contract share: the window of the
// deposit and the withdrawal (amount, contract list, product echo, concept)
// with its handlers, and the pieces the investment dialog builds its own
// window from (the save tool bar over a one-page notebook, the drop button).

#include "cashier/Contratos.h"
#include "data/Excepcion.h"
#include "data/Movimientos.h"

#include <wx/dialog.h>

class cTransaccion;
class wxFlexGridSizer;
class wxPanel;
class wxTextCtrl;
class wxPenStyleComboBox;

enum
{
    ID_ETIQUETA_CAPTURA = 10004,
    ID_CAMPO_CAPTURA = 10005,
    ID_CONTRATOS_CAPTURA = 10006,
    ID_SELECCION_CAPTURA = 10007,   // bound to the shared selection handler; no control carries it
    ID_BOTON_CAPTURA = 10008,   // bound to a handler that does nothing; no control carries it
    ID_GUARDAR_CAPTURA = 10009
};

// The longest concept a deposit or a withdrawal takes.
constexpr size_t kLargoConcepto = 120;

// Builds the save tool bar (command id, F10) over a notebook with the one
// page named pagina, adds both to principal and returns the page's grid of
// two columns, inside a static box without a caption.
wxFlexGridSizer* CreaPaginaCaptura(wxDialog* dialogo, wxSizer* principal, int id, const wxString& pagina,
                                   wxPanel*& panel);

class DialogoContrato : public wxDialog
{
public:
    wxTextCtrl* Importe() const { return m_importe; }
    wxPenStyleComboBox* Contratos() const { return m_contratos; }
    wxTextCtrl* Producto() const { return m_producto; }
    wxTextCtrl* Nombre() const { return m_nombre; }
    wxTextCtrl* Concepto() const { return m_concepto; }

protected:
    DialogoContrato(wxWindow* parent, const wxString& titulo, long clienteid, cTransaccion* transaccion,
                    const char* clave);

    // The chosen contract and the typed amount, checked before anything is
    // asked or queued; throws the refusal.
    struct cEleccion
    {
        int contratoid;
        double importe;
    };
    cEleccion RevisaCaptura() const;
    // Fills the contract, amount and concept of the movement from the
    // window: the product from the chosen item, the contract id from the
    // client's contracts read again now. Throws when the contract is no longer
    // one of them.
    void LeeCaptura(cDeposito& movimiento, const cEleccion& eleccion) const;
    // A refusal of RevisaCaptura or LeeCaptura in the "Error" box, then the
    // keyboard on the field it refused.
    void Rechaza(const cExcepcion& error);

    void OnContrato(wxCommandEvent& event);
    void OnSeleccion(wxCommandEvent& event);
    void OnNada(wxCommandEvent& event);

    cTransaccion* transaccion;
    long clienteid;
    char clave[24];

private:
    wxTextCtrl* m_importe;
    wxPenStyleComboBox* m_contratos;
    wxTextCtrl* m_producto;
    wxTextCtrl* m_nombre;
    wxTextCtrl* m_concepto;
    // The field the last check was on: the one a refusal is about.
    mutable wxWindow* m_revisado = nullptr;
    wxDECLARE_EVENT_TABLE();
};

#endif
