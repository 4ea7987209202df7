/*
 * Reads and writes the authorisation, module-permission and collection-note records through server
 * functions. Each read lands in gResultado. Each write runs inside a cBloqueTransaccion. Llena
 * maps a result row onto a record by column position and marks it unchanged, while Lee runs the
 * select and passes the rows to TerminaLectura. The cGestion setters flag modificado only on a
 * real change. Inserta and Actualiza write only a flagged note that passes Valida, and clear the
 * flags after the commit.
 */
#include "data/Autorizacion.h"

#include "data/BloqueTransaccion.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Traza.h"

#include <cstring>

// ---- cAutorizacion

void cAutorizacion::Llena(int fila)
{
    const cLectorFila c(gResultado, fila);
    c(0, autorizacionid);
    c(1, prestamoid);
    c(2, serie);
    c(3, fecha);
    c.Moneda(4, bonificacioninteres);
    c.Moneda(5, bonificacionmoratorio);
    c(6, entero6);
    c(7, texto7);
    c(8, estatus);
    c(9, texto9);
    c(10, clienteid);
    // The record now matches the server row, so it is neither changed nor new.
    modificado = nuevo = false;
}

void cAutorizacion::Lee()
{
    if (autorizacionid < 1)
        return;
    Llama("select * from sautorizacion($1::integer)", cParametros().Entero(autorizacionid), Traza::Query);
    TerminaLectura(*this);
}

void cAutorizacion::ActualizaEstatus()
{
    // If the write throws before Confirma, the block's destructor ends it. Inside an already open
    // transaction, Confirma only steps the level back instead of committing.
    cBloqueTransaccion bloque;
    LlamaEscritura("select * from uautorizacionestatus($1::integer, $2::integer, $3::integer)",
                   cParametros().Entero(autorizacionid).Entero(clienteid).Entero(prestamoid), Traza::Query);
    LimpiaResultado();
    bloque.Confirma();
    modificado = nuevo = false;
}

cCodigoAutorizacion BuscaCodigoAutorizacion(const wxString& codigo)
{
    const char* sentencia = "select * from sautorizacion($1::text)";
    // The statement is traced by hand and the call itself runs with Traza::Ninguna, so the typed
    // code never enters the trace.
    EscribeTraza(sentencia);
    Llama(sentencia, cParametros().Texto(codigo), Traza::Ninguna);
    cCodigoAutorizacion encontrado;
    if (Filas(gResultado) >= 1) {
        const cLectorFila c(gResultado, 0);
        encontrado.encontrado = true;
        c(0, encontrado.autorizacionid);
        // Only the id and status (column 8) are read; with no row both stay 0.
        c(8, encontrado.estatus);
    }
    LimpiaResultado();
    return encontrado;
}

// ---- cPermisoModulo

int cPermisoModulo::Consulta(int numero, const char* codigo)
{
    // serie and modulo are recorded even when no row comes back. permiso is reset first so that an
    // earlier answer cannot survive.
    CopiaCampo(serie, codigo);
    modulo = numero;
    permiso = 0;
    Llama("select * from fpermisomodulo($1::text, $2::integer)", cParametros().Texto(codigo).Entero(numero),
          Traza::Simple);
    if (Filas(gResultado) >= 1)
        permiso = EnteroDe(cLectorFila(gResultado, 0).Valor(0));
    LimpiaResultado();
    return permiso;
}

// ---- cGestion

void cGestion::Llena(int fila)
{
    const cLectorFila c(gResultado, fila);
    c(0, gestionid);
    c(1, entero1);
    c(2, eventoid);
    c(3, entero3);
    c(4, serie);
    c(5, prestamoid);
    c(6, fechagestion);
    c(7, texto7);
    c(8, texto);
    c(9, resultado);
    c(10, fechavigencia);
    c(11, entero11);
    c(12, fecha12);
    c(13, texto13);
    c(14, entero14);
    modificado = nuevo = false;
}

void cGestion::Lee()
{
    if (gestionid < 1)
        return;
    Llama("select * from sgestion($1::integer)", cParametros().Entero(gestionid), Traza::Query);
    TerminaLectura(*this);
}

namespace {

void FijaFecha(cFecha& destino, const cFecha& fecha, bool& modificado)
{
    // Dates count as equal only when both are valid; an invalid date on either side is always
    // rewritten and flagged.
    if (destino.EsValida() && fecha.EsValida() && destino.anio == fecha.anio && destino.mes == fecha.mes &&
        destino.dia == fecha.dia)
        return;
    destino.Fija(fecha.anio, fecha.mes, fecha.dia);
    modificado = true;
}

// Compares with what the field would hold, so an over-long text that was cut
// before does not count as a change every time.
template <size_t N>
void FijaCampo(char (&destino)[N], const char* nuevo, bool& modificado)
{
    // The new text is cut into a local buffer first, so the comparison is against what the field
    // would actually hold.
    char acotado[N];
    CopiaCampo(acotado, nuevo);
    if (std::strcmp(destino, acotado) == 0)
        return;
    std::memcpy(destino, acotado, N);
    modificado = true;
}

} // namespace

void cGestion::FijaFechaGestion(const cFecha& fecha) { FijaFecha(fechagestion, fecha, modificado); }
void cGestion::FijaFechaVigencia(const cFecha& fecha) { FijaFecha(fechavigencia, fecha, modificado); }
void cGestion::FijaTexto(const char* nuevoTexto) { FijaCampo(texto, nuevoTexto, modificado); }
void cGestion::FijaResultado(const char* nuevoResultado) { FijaCampo(resultado, nuevoResultado, modificado); }

bool cGestion::Valida() const
{
    // Rules are checked in this order, so a note missing both event and serie reports the event.
    if (eventoid < 1)
        throw cExcepcion("No ha especificado el evento");
    if (serie[0] == '\0')
        throw cExcepcion("No ha especificado la serie");
    if (prestamoid < 1)
        throw cExcepcion("No ha especificado el prestamo");
    return true;
}

namespace {

// Arguments 2 to 10 of igestion and ugestion.
cParametros ParametrosGestion(int primero, const cGestion& g)
{
    cParametros p;
    // primero is entero1 for igestion and gestionid for ugestion; the remaining nine arguments are
    // the same for both.
    p.Entero(primero).Entero(g.eventoid).Texto(g.serie).Entero(g.prestamoid).Fecha(g.fechagestion);
    p.Texto(g.texto).Texto(g.resultado).Fecha(g.fechavigencia).Entero(g.entero11).Entero(g.entero14);
    return p;
}

} // namespace

void cGestion::Inserta()
{
    // Valida throws rather than returning false, so a changed but invalid note raises its message.
    // An unchanged note is never checked.
    if (!modificado || !Valida())
        return;
    cBloqueTransaccion bloque;
    LlamaEscritura("select igestion($1::integer, $2::integer, $3::text, $4::integer, $5::date, $6::text, $7::text, "
                   "$8::date, $9::integer, $10::integer)",
                   ParametrosGestion(entero1, *this), Traza::Query);
    // The new id comes back in the first column; with no row, gestionid keeps its old value.
    if (Filas(gResultado) >= 1)
        gestionid = EnteroDe(cLectorFila(gResultado, 0).Valor(0));
    LimpiaResultado();
    bloque.Confirma();
    // Cleared only after Confirma returns, so a failed commit throws first and the note stays
    // flagged as changed.
    modificado = nuevo = false;
}

void cGestion::Actualiza()
{
    if (!modificado || !Valida())
        return;
    cBloqueTransaccion bloque;
    LlamaEscritura("select ugestion($1::integer, $2::integer, $3::text, $4::integer, $5::date, $6::text, $7::text, "
                   "$8::date, $9::integer, $10::integer)",
                   ParametrosGestion(gestionid, *this), Traza::Query);
    // ugestion's result is not read; only a thrown refusal reports a failure.
    LimpiaResultado();
    bloque.Confirma();
    modificado = nuevo = false;
}
