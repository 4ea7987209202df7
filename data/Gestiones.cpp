/*
 * Reads a client's collection notes, leaving the result for its caller, and the printable text of
 * one note, freeing that result before returning.
 */
#include "data/Gestiones.h"

#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"

const PGresult* LeeGestionesCliente(long clienteid)
{
    const PGresult* r = Llama("select * from sgestioncliente($1::integer)", cParametros().Entero(clienteid));
    return ResultadoCorrecto(r) ? r : nullptr;
}

std::optional<wxString> LeeTextoGestion(long gestionid)
{
    Llama("select * from rgestiontexto($1::integer)", cParametros().Entero(gestionid));
    std::optional<wxString> texto;
    if (Filas(gResultado) >= 1)
        texto = DeLatin1(cLectorFila(gResultado, 0).Valor(0));
    LimpiaResultado();
    return texto;
}
