/*
 * Opens the shared folio dialog on one folio, with its number and date filled in, and keeps its
 * own copy of that number and date.
 */
#include "cashier/dlgImprimirF.h"

#include <wx/toolbar.h>

namespace {

const cDisenoFolio kImprimirF = {"Impresion de folio", wxTB_HORZ_LAYOUT, false, 11, 6};

} // namespace

dlgImprimirF::dlgImprimirF(wxWindow* parent, long folio, cFecha fecha)
    : DialogoFolio(parent, kImprimirF, fecha, wxString::Format("%ld", folio)),
      m_numero(folio)
{
    m_fechaFolio.Fija(fecha.anio, fecha.mes, fecha.dia);
}
