#ifndef KAVRO_CASHIER_DIALOGOFOLIO_H
#define KAVRO_CASHIER_DIALOGOFOLIO_H

// What the two receipt dialogs share: the tool bar with " Texto" and " PDF",
// the date, folio and series of the folio to print, and the two handlers.
// Each dialog gives its own look and whether the fields can be changed; both
// stay open after printing and close with the window's close box.

#include <wx/dialog.h>

class cFecha;
class wxDatePickerCtrl;
class wxTextCtrl;

enum
{
    ID_IMPRIMIR_TEXTO = 1,
    ID_IMPRIMIR_PDF = 2
};

struct cDisenoFolio
{
    const char* titulo;       // UTF-8
    long estiloBarra;         // the tool bar's own style
    bool editable;            // date, folio and series typed by the cashier
    int anchoFolio;           // widths in units of gAnchoCaracter
    int anchoSerie;
};

class DialogoFolio : public wxDialog
{
public:
    wxDatePickerCtrl* Fecha() const { return m_fecha; }
    wxTextCtrl* Folio() const { return m_folio; }
    wxTextCtrl* Serie() const { return m_serie; }

    void OnImprimirTexto(wxCommandEvent& event);
    void OnImprimirPdf(wxCommandEvent& event);

protected:
    // The date shown first: the given one, today when it is none.
    DialogoFolio(wxWindow* parent, const cDisenoFolio& diseno, const cFecha& fecha, const wxString& folio);

private:
    wxDatePickerCtrl* m_fecha;
    wxTextCtrl* m_folio;
    wxTextCtrl* m_serie;
    wxDECLARE_EVENT_TABLE();
};

#endif
