#include "loans/ListaPrestamos.h"

#include "data/Valores.h"
#include "ui/Dialogos.h"

#include <wx/odcombo.h>

wxString EntradaPrestamo(const cPrestamoVigente& prestamo)
{
    return prestamo.referencia + " " + cMoneda(prestamo.saldo).Texto();
}

wxString ClavePrestamo(const wxString& entrada)
{
    return entrada.BeforeFirst(' ');
}

wxOwnerDrawnComboBox* CreaListaPrestamos(wxWindow* padre, int id, int ancho,
                                         const std::vector<cPrestamoVigente>& prestamos, const wxFont& letra)
{
    wxArrayString entradas;
    for (const cPrestamoVigente& p : prestamos)
        entradas.Add(EntradaPrestamo(p));
    auto* lista = new wxOwnerDrawnComboBox(padre, id, "", wxDefaultPosition, wxSize(ancho, -1), entradas,
                                           wxCB_READONLY);
    FijaBotonesLista(lista);
    // Before anything is chosen: the opened list takes the font the field
    // has when it is first chosen from, and keeps it.
    if (letra.IsOk())
        lista->SetFont(letra);
    lista->SetSelection(wxNOT_FOUND);
    // A loan's key and figures are read whole.
    AnchoDeElementos(lista, entradas);
    return lista;
}
