#ifndef KAVRO_CASHIER_DLGCARGADEPOSITOS_H
#define KAVRO_CASHIER_DLGCARGADEPOSITOS_H

// Import of many deposits at once from a "|"-separated text file: F5
// chooses and shows the file, completed with each client and contract; F10
// queues every line with an amount above 0 as a pending deposit.

#include <wx/dialog.h>

class cTablaCarga;
class wxGrid;
class wxGridEvent;
class wxTextCtrl;

class dlgCargaDepositos : public wxDialog
{
public:
    dlgCargaDepositos(wxWindow* parent, long clienteid, const char* clave);

    // Shows the file at ruta in the grid, in place of what it held; a file
    // that cannot be read is reported and the grid is left as it was.
    bool Carga(const wxString& ruta);

    wxGrid* Rejilla() const { return m_grid; }

private:
    void OnSeleccionarArchivo(wxCommandEvent& event);
    void OnGuardar(wxCommandEvent& event);
    void OnCeldaCambiada(wxGridEvent& event);

    long m_cliente;       // the client of the last look-up
    int m_contrato = 0;   // the contract of the last look-up
    char clave[24] = {};
    cTablaCarga* m_tabla;
    wxGrid* m_grid;
    wxTextCtrl* m_archivo;
    wxDECLARE_EVENT_TABLE();
};

#endif
