#include "loans/ListaPrestamos.h"

#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Traza.h"
#include "data/Valores.h"
#include "ui/Dialogos.h"

#include <wx/odcombo.h>

std::vector<cPrestamoVigente> LeePrestamosVigentes(long clienteid)
{
    std::vector<cPrestamoVigente> prestamos;
    Llama("select * from sprestamosvigentes($1::integer)", cParametros().Entero(clienteid), Traza::Simple);
    for (int i = 0; i < Filas(gResultado); ++i) {
        const cLectorFila c(gResultado, i);
        cPrestamoVigente p;
        c(0, p.prestamoid);
        double saldo = 0;
        c.Moneda(2, saldo);
        p.entrada = DeLatin1(c.Valor(1)) + " " + cMoneda(saldo).Texto();
        prestamos.push_back(p);
    }
    LimpiaResultado();
    return prestamos;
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
        entradas.Add(p.entrada);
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
