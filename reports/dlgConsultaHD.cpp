#include "reports/dlgConsultaHD.h"

#include "data/Catalogos.h"
#include "data/Clientes.h"
#include "data/Latin1.h"
#include "data/Llamada.h"
#include "data/Traza.h"

namespace {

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
    tabla = std::make_shared<const cFilasReporte>();
    bloque.clear();

    DatosCliente(static_cast<int>(clienteid));

    cProductoP producto;
    producto.FijaClave(ALatin1(tp).c_str());
    producto.Lee();

    Dato("PRODUCTO:", DeLatin1(producto.nombre));
    Vacio();

    Llama("select * from sconsultasaldod($1::integer, $2::text, $3::integer)",
          cParametros().Entero(clienteid).Texto(tp).Entero(id));
    tabla = LlenaRejillaAnalitico(m_grid, gResultado, columnas);
}
