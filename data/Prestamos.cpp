/*
 * Reads a client's current loans through sprestamosvigentes, one record per row of the result, in
 * the server's order.
 */
#include "data/Prestamos.h"

#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Traza.h"

std::vector<cPrestamoVigente> LeePrestamosVigentes(long clienteid)
{
    std::vector<cPrestamoVigente> prestamos;
    Llama("select * from sprestamosvigentes($1::integer)", cParametros().Entero(clienteid), Traza::Simple);
    for (int i = 0; i < Filas(gResultado); ++i) {
        const cLectorFila c(gResultado, i);
        cPrestamoVigente p;
        c(0, p.prestamoid);
        p.referencia = DeLatin1(c.Valor(1));
        // Column 2 is read with Moneda, which gives the balance rounded to cents.
        c.Moneda(2, p.saldo);
        prestamos.push_back(p);
    }
    // The list is built from copies, so the result can be freed here.
    LimpiaResultado();
    return prestamos;
}
