#ifndef KAVRO_CASHIER_CONTRATOS_H
#define KAVRO_CASHIER_CONTRATOS_H

// The savings contracts of a client as the capture dialogs list them, the
// text of a list item, and the checks a capture passes before it is queued.
// The contracts themselves come from ContratosDelCliente (data/Contratos.h).

#include "data/Contratos.h"
#include "data/CopiaAcotada.h"
#include "data/Sesion.h"
#include "data/Valores.h"

#include <wx/string.h>

#include <vector>

class wxItemContainer;

// The row of the contract with that id, or nullptr when it is not there.
const cFilaContrato* BuscaContrato(const std::vector<cFilaContrato>& filas, int contratoid);

// Product code 01 with contract number 37 is "01 000037"; a number of more
// than six digits is written whole.
wxString TextoItemContrato(const char* producto, long numero);

// What an item gives back: the text before its first blank is the product
// code, the text after it the contract number (0 when there is no blank or
// no number).
struct cItemContrato
{
    wxString producto;
    long numero = 0;
};
cItemContrato LeeItemContrato(const wxString& item);

// True when the savings catalogue knows the product as an investment (tipo 2),
// which the deposit and withdrawal lists leave out.
bool EsProductoInversion(const char* producto);
// The product's name from the savings catalogue, empty when it is not there.
wxString NombreProducto(const wxString& producto);

// Appends one item per row; each item keeps its row's contract id as its own
// data, so two products with the same contract number are never confused.
void LlenaListaContratos(wxItemContainer& lista, const std::vector<cFilaContrato>& filas);
// The contract id of the chosen item, 0 when none is chosen.
int ContratoElegido(const wxItemContainer& lista, int seleccion);

// The typed amount. Throws a clear text when it is empty, not a number, not
// above zero, has more than two decimals or is more than the server keeps.
double ImporteCapturado(const wxString& texto);
// Throws when no contract was chosen.
void ExigeContrato(int contratoid);

// What every capture takes from its dialog when it opens: the client, its
// key, the cashier's series and today's date, number 0.
template <class Movimiento>
void PreparaMovimiento(Movimiento& movimiento, long clienteid, const char* clave)
{
    movimiento.clienteid = static_cast<int>(clienteid);
    movimiento.numero = 0;
    CopiaCampo(movimiento.clave, clave ? clave : "");
    CopiaCampo(movimiento.serie, gSerie);
    movimiento.fecha = cFecha::Hoy();
}

#endif
