/*
 * Sends the five search filters to the server as text parameters, in the order key, name, paternal
 * surname, maternal surname and group. Each result row then becomes a cClienteEncontrado, its six
 * Latin-1 columns decoded to wxString.
 */
#include "data/Busqueda.h"

#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"

std::vector<cClienteEncontrado> BuscaClientes(const cFiltroBusqueda& filtro)
{
    Llama("select * from sbusquedacliente($1::text, $2::text, $3::text, $4::text, $5::text)",
          cParametros()
              .Texto(filtro.clave)
              .Texto(filtro.nombre)
              .Texto(filtro.paterno)
              .Texto(filtro.materno)
              .Texto(filtro.grupo));
    std::vector<cClienteEncontrado> clientes;
    const int filas = Filas(gResultado);
    clientes.reserve(static_cast<size_t>(filas));
    for (int i = 0; i < filas; ++i) {
        const cLectorFila c(gResultado, i);
        clientes.push_back({DeLatin1(c.Valor(0)), DeLatin1(c.Valor(1)), DeLatin1(c.Valor(2)), DeLatin1(c.Valor(3)),
                            DeLatin1(c.Valor(4)), DeLatin1(c.Valor(5))});
    }
    // The result is freed only once every row has been copied out.
    LimpiaResultado();
    return clientes;
}
