/*
 * Asks the server what the cashier screen needs. Each function calls one reader with an id, copies
 * what it needs out of gResultado and frees the result before returning; ProcesoDeLaSesion asks
 * libpq instead.
 */
#include "data/Caja.h"

#include "data/Conexion.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Valores.h"

cEfectivoDelMes EfectivoDelMes(long clienteid)
{
    Llama("select * from fdepositomensualefectivo($1::integer)", cParametros().Entero(clienteid));
    const cLectorFila fila(gResultado, 0);
    cEfectivoDelMes efectivo;
    efectivo.depositos = LeeMonedaTexto(fila.Valor(0));
    efectivo.ide = LeeMonedaTexto(fila.Valor(1));
    LimpiaResultado();
    return efectivo;
}

std::vector<wxString> AvisosVigentes(long clienteid)
{
    // The query itself keeps only the notices in force, so expired ones never reach this loop.
    Llama("select texto from ftablon($1::integer) where vigente = 'VIGENTE'", cParametros().Entero(clienteid));
    std::vector<wxString> textos;
    for (int i = 0; i < Filas(gResultado); ++i)
        textos.push_back(DeLatin1(cLectorFila(gResultado, i).Valor(0)));
    LimpiaResultado();
    return textos;
}

bool TieneAlertaPld(int transaccionid)
{
    Llama("select * from fbuscaalertapld($1::integer)", cParametros().Entero(transaccionid));
    // Any row at all counts as an alert; no column is read.
    const bool alerta = Filas(gResultado) >= 1;
    LimpiaResultado();
    return alerta;
}

int ProcesoDeLaSesion()
{
    return gConexion != nullptr ? PQbackendPID(gConexion) : 0;
}
