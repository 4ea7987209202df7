#include "cashier/dlgImprimirF.h"

#include <wx/toolbar.h>

namespace {

const cDisenoFolio kImprimirF = {"Impresion de folio", wxTB_HORZ_LAYOUT, false, 11, 6};

wxDateTime Dia(const cFecha& fecha)
{
    if (!fecha.EsValida())
        return wxDateTime::Today();
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(fecha.dia),
                      static_cast<wxDateTime::Month>(fecha.mes - 1), fecha.anio);
}

} // namespace

dlgImprimirF::dlgImprimirF(wxWindow* parent, long folio, cFecha fecha)
    : DialogoFolio(parent, kImprimirF, Dia(fecha), wxString::Format("%ld", folio)),
      m_numero(folio)
{
    m_fechaFolio.Fija(fecha.anio, fecha.mes, fecha.dia);
}
