#ifndef KAVRO_DATA_PRESTAMOS_H
#define KAVRO_DATA_PRESTAMOS_H

// The loans of a client as the payment dialogs and the collection notes list
// them.

#include <wx/string.h>

#include <vector>

// One of a client's current loans (sprestamosvigentes): its id, its
// reference and its capital balance, rounded to cents.
struct cPrestamoVigente
{
    long prestamoid = 0;
    wxString referencia;
    double saldo = 0;
};

// The client's current loans in the server's order; none when the call fails.
std::vector<cPrestamoVigente> LeePrestamosVigentes(long clienteid);

#endif
