/*
 * Reads the loans awaiting disbursement, of one client or of a group's members. Each call runs a
 * server function whose rows Llama leaves in gResultado, copies each row into a record by column
 * position with cLectorFila, and frees the result before returning. When the result is not a row
 * set, Filas gives 0 and the list comes back empty.
 */
#include "data/Dispersiones.h"

#include "data/Lectura.h"
#include "data/Llamada.h"

std::vector<cPrestamoPorDispersar> LeePrestamosPorDispersar(long clienteid)
{
    std::vector<cPrestamoPorDispersar> prestamos;
    Llama("select * from sprestamosxdispersar($1::integer)", cParametros().Entero(clienteid));
    for (int fila = 0; fila < Filas(gResultado); ++fila) {
        const cLectorFila l(gResultado, fila);
        cPrestamoPorDispersar p;
        l(0, p.prestamoid);
        // Kept as the raw bytes the server sent, without converting them to a wxString.
        p.referencia = l.Valor(1);
        l.Moneda(2, p.monto);
        prestamos.push_back(p);
    }
    LimpiaResultado();
    return prestamos;
}

std::vector<cPrestamoGrupoPorDispersar> LeePrestamosPorDispersarDelGrupo(const wxString& referencia)
{
    std::vector<cPrestamoGrupoPorDispersar> prestamos;
    Llama("select * from sprestamosxdispersarg($1::text)", cParametros().Texto(referencia));
    for (int fila = 0; fila < Filas(gResultado); ++fila) {
        const cLectorFila l(gResultado, fila);
        cPrestamoGrupoPorDispersar p;
        l(0, p.prestamoid);
        l(1, p.clienteid);
        l(2, p.clave);
        l(3, p.numero);
        // Column 4 is not read; the amount comes from column 5, rounded to cents by Moneda.
        l.Moneda(5, p.monto);
        l(6, p.contratoid);
        prestamos.push_back(p);
    }
    LimpiaResultado();
    return prestamos;
}
