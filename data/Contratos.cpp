/*
 * Lists a client's contracts by copying five columns of each result row into cFilaContrato. It
 * also finds the deposit contract for a product. Each call clears gResultado before returning.
 */
#include "data/Contratos.h"

#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Traza.h"

std::vector<cFilaContrato> ContratosDelCliente(long clienteid, FiltroContratos filtro)
{
    // The status filter runs on the server, in the where clause.
    const char* sentencia = filtro == FiltroContratos::Inversiones
                                ? "select * from scontratoxcliente($1::integer) where estatuscontratoid = 4"
                                : "select * from scontratoxcliente($1::integer)";
    Llama(sentencia, cParametros().Entero(clienteid), Traza::Simple);
    std::vector<cFilaContrato> filas;
    const int n = Filas(gResultado);
    filas.reserve(n);
    for (int i = 0; i < n; ++i) {
        const cLectorFila c(gResultado, i);
        cFilaContrato f;
        c(0, f.contratoid);
        c(3, f.producto);
        c(5, f.estatus);
        c(8, f.numero);
        c.Moneda(11, f.monto);
        filas.push_back(f);
    }
    LimpiaResultado();
    return filas;
}

int ContratoParaDeposito(long clienteid, const wxString& producto)
{
    const char* const sentencia = "select * from fcontratocargadep($1::integer, $2::text)";
    const cParametros parametros = cParametros().Entero(clienteid).Texto(producto);
    // Sent untraced and then traced with its parameters, so the trace line appears only after the
    // call.
    Llama(sentencia, parametros, Traza::Ninguna);
    EscribeTraza(sentencia, parametros);
    int contrato = 0;
    // Only the first row's first column counts; no row leaves 0.
    if (Filas(gResultado) >= 1)
        contrato = EnteroDe(cLectorFila(gResultado, 0).Valor(0));
    LimpiaResultado();
    return contrato;
}
