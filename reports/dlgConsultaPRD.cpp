/*
 * Shows the payment analytic of one loan. The constructor builds the report frame with the columns
 * below, turns on trazaPdf, fills it once and then calls Termina. LlenaGrid rebuilds the header
 * block from the loan, its client and its product, and then rebuilds the table from the loan's
 * analytic read.
 */
#include "reports/dlgConsultaPRD.h"

#include "data/Catalogos.h"
#include "data/Clientes.h"
#include "data/Consultas.h"
#include "data/Latin1.h"
#include "data/Traza.h"

namespace {

const std::vector<cColumna> kColumnas = {
    {"Fecha", 100, Forma::Fecha},     {"Serie", 50, Forma::Texto},      {"Folio", 70, Forma::Texto},
    {"Capital", 100, Forma::Moneda},  {"Interes", 100, Forma::Moneda},  {"Moratorio", 100, Forma::Moneda},
    {"IVA", 100, Forma::Moneda},      {"Total", 100, Forma::Moneda},    {"Saldo", 100, Forma::Moneda},
};

} // namespace

dlgConsultaPRD::dlgConsultaPRD(wxWindow* parent, long prestamoid_)
    : dlgAnalitico(parent, "Analitico de Prestamo", kAnaliticoPrestamos, wxSize(850, 300), kColumnas, false),
      prestamoid(prestamoid_)
{
    trazaPdf = true;
    LlenaGrid();
    Termina();
}

void dlgConsultaPRD::LlenaGrid()
{
    EscribeTraza("Llena Grid");
    // Both the table and the key/value block are reset, so that each fill starts from nothing
    // rather than adding to the last one.
    tabla = std::make_shared<const cFilasReporte>();
    bloque.clear();

    cPrestamo prestamo;
    // The id is set, and the loan marked as modified, only when it differs from the value a new
    // cPrestamo holds.
    if (prestamo.prestamoid != static_cast<int>(prestamoid)) {
        prestamo.prestamoid = static_cast<int>(prestamoid);
        prestamo.modificado = true;
    }
    prestamo.Carga();

    DatosCliente(prestamo.clienteid);

    cProductoA producto;
    producto.FijaClave(prestamo.productoaid);
    producto.Lee();

    // Each key/value line is followed by a blank line.
    Dato("PRESTAMO:", DeLatin1(prestamo.referencia));
    Vacio();
    Dato("PRODUCTO:", DeLatin1(producto.nombre));
    Vacio();

    tabla = LlenaRejillaAnalitico(m_grid, LeeAnaliticoPrestamo(prestamoid), columnas);
}
