#ifndef KAVRO_CASHIER_LISTASCAPTURA_H
#define KAVRO_CASHIER_LISTASCAPTURA_H

// Pieces the capture dialogs share: the tool bar with their save tool, the
// read-only drop-down lists with the built-in drop button, the trace of a
// list's selection, and how an item's text is taken apart.

#include <wx/string.h>

class wxCommandEvent;
class wxDialog;
class wxFlexGridSizer;
class wxOwnerDrawnComboBox;
class wxPanel;
class wxSizer;
class wxWindow;

// The body of a capture dialog under its tool bar: a notebook with one
// page, selected, holding a static box without a caption and in it a grid
// of two columns whose first row is blank. Fila adds a label (id 10004)
// and its control.
class cPaginaCaptura
{
public:
    cPaginaCaptura(wxDialog* dialogo, wxSizer* principal, const wxString& titulo);

    wxPanel* Panel() const { return m_panel; }
    wxFlexGridSizer* Rejilla() const { return m_rejilla; }
    void Fila(const wxString& etiqueta, wxWindow* control);

private:
    wxPanel* m_panel;
    wxFlexGridSizer* m_rejilla;
};

// An owner-drawn, read-only drop-down of the default size and the toolkit's
// own drawing (the chosen item shows in the closed list), unsorted and
// empty, whose drop button shows the three built-in button pictures.
wxOwnerDrawnComboBox* CreaListaCaptura(wxWindow* padre, int id);

// Writes the selection index of a list event to the trace.
void TrazaSeleccion(const wxCommandEvent& evento);

// The text before the first blank (all of it when it has none) and the text
// after the first blank (empty when it has none).
wxString AntesDelBlanco(const wxString& texto);
wxString DespuesDelBlanco(const wxString& texto);

// A contract as the lists show it: the product code, a blank and the
// contract number as six digits with leading zeros ("01 000037").
wxString ElementoContrato(const wxString& producto, long numero);

#endif
