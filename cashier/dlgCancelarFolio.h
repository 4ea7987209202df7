#ifndef KAVRO_CASHIER_DLGCANCELARFOLIO_H
#define KAVRO_CASHIER_DLGCANCELARFOLIO_H

// Cancellation of a registered folio: the server says what kind of folio it
// is and its cancellation function for that kind undoes what it registered.

#include <wx/datetime.h>
#include <wx/dialog.h>

class cFecha;
class wxDatePickerCtrl;
class wxTextCtrl;

// The folio number typed by the user: its leading digits, 0 when it starts
// with none; -1 when they do not fit a folio number.
long long FolioDeTexto(const wxString& texto);

// The cancellation of a folio type (1 and 3: disbursement and group
// payment, 2: ordinary receipt) and its trace line; nullptr for any other
// type.
struct cCancelacion
{
    const char* traza;
    wxString (*cancela)(const cFecha& fecha, const wxString& serie, long long folio, const wxString& concepto);
};
const cCancelacion* CancelacionDelTipo(int tipo);

class dlgCancelarFolio : public wxDialog
{
public:
    explicit dlgCancelarFolio(wxWindow* parent);

    wxDatePickerCtrl* Fecha() const { return m_fecha; }
    wxTextCtrl* Folio() const { return m_folio; }
    wxTextCtrl* Serie() const { return m_serie; }
    wxTextCtrl* Concepto() const { return m_concepto; }

private:
    void OnCancelar(wxCommandEvent& event);
    void OnConcepto(wxCommandEvent& event);

    wxDatePickerCtrl* m_fecha;
    wxTextCtrl* m_folio;
    wxTextCtrl* m_serie;
    wxTextCtrl* m_concepto;
    wxDECLARE_EVENT_TABLE();
};

#endif
