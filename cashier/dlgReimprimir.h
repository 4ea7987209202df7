#ifndef KAVRO_CASHIER_DLGREIMPRIMIR_H
#define KAVRO_CASHIER_DLGREIMPRIMIR_H

// Reprinting any folio: the cashier types its date, number and series, then
// prints its receipts with " Texto" or " PDF".

#include "cashier/DialogoFolio.h"

class dlgReimprimir : public DialogoFolio
{
public:
    explicit dlgReimprimir(wxWindow* parent);
};

#endif
