/*
 * Thin wrappers that pass a client, contract or loan id, and sometimes a day, to the server's
 * balance functions through Llama. They return its result as it stands.
 */
#include "data/Consultas.h"

#include "data/Llamada.h"

// The day goes as the screens show it, day/month/year.

const PGresult* LeeSaldosHaberes(long clienteid, const cFecha& dia)
{
    // The day is sent as text in the screens' form, from textoDma through FechaVisible, so the
    // server does the parsing.
    return Llama("select * from sconsultasaldo($1::integer, $2::text)",
                 cParametros().Entero(clienteid).Texto(FechaVisible(dia.textoDma)));
}

const PGresult* LeeAnaliticoHaberes(long clienteid, const wxString& producto, long contratoid)
{
    return Llama("select * from sconsultasaldod($1::integer, $2::text, $3::integer)",
                 cParametros().Entero(clienteid).Texto(producto).Entero(contratoid));
}

const PGresult* LeeSaldosPrestamos(long clienteid, const cFecha& dia)
{
    return Llama("select * from sconsultasaldoprestamos($1::integer, $2::text)",
                 cParametros().Entero(clienteid).Texto(FechaVisible(dia.textoDma)));
}

const PGresult* LeeAnaliticoPrestamo(long prestamoid)
{
    return Llama("select * from sconsultasaldoprestamosd($1::integer)", cParametros().Entero(prestamoid));
}
