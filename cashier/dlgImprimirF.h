#ifndef KAVRO_CASHIER_DLGIMPRIMIRF_H
#define KAVRO_CASHIER_DLGIMPRIMIRF_H

// The receipts of a folio just registered: its date, number and series are
// shown and cannot be changed; " Texto" and " PDF" print them.

#include "cashier/DialogoFolio.h"
#include "data/Valores.h"

class dlgImprimirF : public DialogoFolio
{
public:
    dlgImprimirF(wxWindow* parent, long folio, cFecha fecha);

private:
    long m_numero;
    cFecha m_fechaFolio;
};

#endif
