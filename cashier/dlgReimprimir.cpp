/*
 * Opens the shared folio dialog on today's date with an empty folio number, for the cashier to
 * type.
 */
#include "cashier/dlgReimprimir.h"

#include "data/Valores.h"

#include <wx/toolbar.h>

namespace {

const cDisenoFolio kReimprimir = {"Reimpresión de folios", wxNO_BORDER, true, 21, 10};

} // namespace

dlgReimprimir::dlgReimprimir(wxWindow* parent) : DialogoFolio(parent, kReimprimir, cFecha::Hoy(), wxString()) {}
