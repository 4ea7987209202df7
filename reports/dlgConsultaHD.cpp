/*
 * Shows the movements of one savings balance and fills the block and table its exports use.
 * LlenaGrid rebuilds both from scratch: first the client rows, then the product's name looked up
 * by the type key, then the grid rows, which become tabla.
 */
#include "reports/dlgConsultaHD.h"

#include "data/Catalogos.h"
#include "data/Clientes.h"
#include "data/Consultas.h"
#include "data/Latin1.h"
#include "data/Traza.h"

namespace {

// The same seven fields in the same order as kAnaliticoHaberes, so the grid, the CSV and the PDF
// line up.
const std::vector<cColumna> kColumnas = {
    {"Fecha", 100, Forma::Fecha},   {"Serie", 100, Forma::Texto},  {"Folio", 100, Forma::Texto},
    {"Deposito", 100, Forma::Moneda}, {"Retiro", 100, Forma::Moneda}, {"Saldo", 100, Forma::Moneda},
    {"Concepto", 300, Forma::Texto},
};

} // namespace

dlgConsultaHD::dlgConsultaHD(wxWindow* parent, long clienteid_, wxString tp_, long id_)
    : dlgAnalitico(parent, "Analitico de Haberes", kAnaliticoHaberes, wxSize(930, 300), kColumnas, true),
      clienteid(clienteid_), tp(std::move(tp_)), id(id_)
{
    LlenaGrid();
    Termina();
}

void dlgConsultaHD::LlenaGrid()
{
    EscribeTraza("Llena Grid");
    // Both are reset first so that a second call starts from nothing rather than adding to the
    // last fill.
    tabla = std::make_shared<const cFilasReporte>();
    bloque.clear();

    DatosCliente(static_cast<int>(clienteid));

    cProductoP producto;
    producto.FijaClave(ALatin1(tp).c_str());
    producto.Lee();

    Dato("PRODUCTO:", DeLatin1(producto.nombre));
    Vacio();

    tabla = LlenaRejillaAnalitico(m_grid, LeeAnaliticoHaberes(clienteid, tp, id), columnas);
}
