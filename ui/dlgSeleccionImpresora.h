#ifndef KAVRO_UI_DLGSELECCIONIMPRESORA_H
#define KAVRO_UI_DLGSELECCIONIMPRESORA_H

// The printer chooser shown before every print: the destinations of the
// print system in a list, the default one selected. "Imprimir" (or Enter, or
// a double click) confirms the selected printer; "Cancelar" or Escape gives
// no printer.

#include "platform/Impresoras.h"

#include <wx/dialog.h>
#include <wx/listctrl.h>

#include <vector>

class wxButton;
class wxStaticText;

class dlgSeleccionImpresora : public wxDialog
{
public:
    // The row selected at the start: the default destination, else the
    // first one; -1 when the list is empty.
    static long FilaInicial(const std::vector<cDestinoImpresion>& destinos);

    // motivo is shown above an empty list, so that the cashier knows why
    // there is no printer to choose.
    dlgSeleccionImpresora(wxWindow* parent, const std::vector<cDestinoImpresion>& destinos,
                          const wxString& motivo = wxString());

    // The text shown above an empty list; empty when the list has printers.
    wxString Aviso() const;

    // The name of the selected printer; empty when none is selected.
    wxString Impresora() const;

private:
    void OnSeleccion(wxListEvent& event);
    void OnActivada(wxListEvent& event);
    void ActualizaBoton();

    std::vector<cDestinoImpresion> m_destinos;
    wxListView* m_lista;
    wxButton* m_imprimir;
    wxStaticText* m_aviso = nullptr;
    wxDECLARE_EVENT_TABLE();
};

#endif
