#ifndef KAVRO_LOANS_DLGGGESTION_H
#define KAVRO_LOANS_DLGGGESTION_H

// The collection notes of one client: the client found by key (or in the
// client search), its notes in a grid, the editor for a new note or the
// clicked one, and the printing of a note on a receipt printer.

#include <wx/dialog.h>

#include <memory>
#include <string>

class cFocoTrasModal;
class wxGrid;
class wxGridEvent;
class wxTextCtrl;
class wxToolBar;

enum
{
    ID_GGESTION_BUSCAR = 10005,
    ID_GGESTION_NUEVO = 10006,
    ID_GGESTION_EDITAR = 10007,
    ID_GGESTION_AYUDA = 10009,
    ID_GGESTION_IMPRIMIR = 10010
};

constexpr int kSeccionAyudaGestion = 25;

class dlgGGestion : public wxDialog
{
public:
    explicit dlgGGestion(wxWindow* parent);
    ~dlgGGestion() override;

    // The client and notes again from the key field, after the editor.
    void Actualiza();

    wxTextCtrl* Clave() const { return m_clave; }
    wxTextCtrl* Nombre() const { return m_nombre; }
    wxGrid* Notas() const { return m_notas; }
    wxToolBar* Barra() const { return m_barra; }
    long ClienteId() const { return clienteid; }
    long GestionId() const { return gestionid; }

private:
    void OnBuscar(wxCommandEvent& event);
    void OnNuevo(wxCommandEvent& event);
    void OnEditar(wxCommandEvent& event);
    void OnSeleccionar(wxGridEvent& event);
    void OnDobleClic(wxGridEvent& event);
    void OnImprimir(wxCommandEvent& event);
    void OnAyuda(wxCommandEvent& event);
    void OnDejaPasar(wxGridEvent& event);

    // The client of the key as sent: its id and name; false when none.
    bool BuscaCliente(const std::string& clave, bool traza);
    // The grid refilled with the notes of clienteid.
    void LlenaNotas();
    // Takes the note of a row as the selected one.
    void Selecciona(int fila);

    wxTextCtrl* m_clave;
    wxTextCtrl* m_nombre;
    wxGrid* m_notas;
    wxToolBar* m_barra;
    long clienteid = 0;
    long gestionid = 0;
    // The list keeps the keyboard after the editor and its boxes close.
    std::unique_ptr<cFocoTrasModal> m_focoTrasModal;

    wxDECLARE_EVENT_TABLE();
};

#endif
