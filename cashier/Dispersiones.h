#ifndef KAVRO_CASHIER_DISPERSIONES_H
#define KAVRO_CASHIER_DISPERSIONES_H

// How the two disbursement dialogs show what they read from the server
// (data/Dispersiones.h, data/Contratos.h) and build their disbursement
// records, without a window.

#include "data/Contratos.h"
#include "data/Dispersiones.h"
#include "data/Movimientos.h"

#include <wx/string.h>

#include <vector>

// A loan as the lists show it: its reference, a blank and its amount
// ("I01-000002 5,000.00").
wxString ElementoPrestamo(const cPrestamoPorDispersar& prestamo);

// The amount shown for a loan item: the text after its last blank.
wxString MontoDeElemento(const wxString& elemento);
// The whole reference of a loan item: the text before its last blank,
// without trailing blanks. A group loan's reference holds blanks of its own
// ("G0300 GIRASOLES 3,500.00" is the loan "G0300 GIRASOLES").
wxString ReferenciaDeElemento(const wxString& elemento);

// Completes the disbursement of one of the client's loans from the texts of
// the chosen contract and loan items, looking both up again on the server:
// the contract by its number, the loan by its whole reference, with the amount of
// the part due now. Throws a text for the cashier when either is not found;
// the loan is checked first, and delPrestamo, when given, tells whether the
// refusal is about the loan (otherwise it is about the contract).
void CompletaDispersionIndividual(cDispersion& dispersion, long clienteid, const wxString& contrato,
                                  const wxString& prestamo, bool* delPrestamo = nullptr);

// One disbursement per member loan of the group named by the item's text
// (the group reference is the text before its first blank), in the order of
// the server's rows, each built on the given record. Throws a text for the
// cashier, and builds nothing, when the group has no loan waiting or a
// member has no account to receive the money.
std::vector<cDispersion> DispersionesDelGrupo(cDispersion& dispersion, const wxString& grupo);

#endif
