#ifndef KAVRO_UI_DLGBUSQUEDA_H
#define KAVRO_UI_DLGBUSQUEDA_H

// The client search: five filters, F2 to search, a double click on a row to
// choose the client. The chosen key is left in gBusquedaClave; the empty key
// means that nothing was chosen.

#include <wx/dialog.h>

#include <string>

class wxGrid;
class wxGridEvent;
class wxTextCtrl;

enum
{
    ID_BUSQUEDA_ACTUALIZAR = 0
};

class dlgBusqueda : public wxDialog
{
public:
    explicit dlgBusqueda(wxWindow* parent);

    // Fills the grid with the clients the five filters find.
    void LlenaGrid();

    wxGrid* Resultados() const { return m_resultados; }
    wxTextCtrl* FiltroClave() const { return m_clave; }
    wxTextCtrl* FiltroNombre() const { return m_nombre; }
    wxTextCtrl* FiltroPaterno() const { return m_paterno; }
    wxTextCtrl* FiltroMaterno() const { return m_materno; }
    wxTextCtrl* FiltroGrupo() const { return m_grupo; }

private:
    void OnActualizar(wxCommandEvent& event);
    void OnSeleccionar(wxGridEvent& event);
    void OnDejaPasar(wxGridEvent& event);

    wxGrid* m_resultados;
    wxTextCtrl* m_clave;
    wxTextCtrl* m_nombre;
    wxTextCtrl* m_paterno;
    wxTextCtrl* m_materno;
    wxTextCtrl* m_grupo;

    wxDECLARE_EVENT_TABLE();
};

// F3 on a client key the server does not know: opens the client search over
// padre and writes the key chosen into the key field. Returns that key as
// sent (ClaveEnviada); when nothing was chosen the field gets the branch's
// key prefix back, the caret at its end, and the key returned is empty.
std::string ClaveDeLaBusqueda(wxWindow* padre, wxTextCtrl* campoClave);

#endif
