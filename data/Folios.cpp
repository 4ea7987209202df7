/*
 * Reads what the server says about folios and cancels them. TipoDeFolio and the cancellations call
 * server functions and free gResultado themselves. LeeFolioRegistrado reads through cTransaccion
 * and retries once on a new connection when the link dropped. Both cancellations share Cancela,
 * which wraps the call in a cBloqueTransaccion and commits before returning the server's notice.
 */
#include "data/Folios.h"

#include "data/BloqueTransaccion.h"
#include "data/Conexion.h"
#include "data/Espera.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "data/Traza.h"

cTipoFolio TipoDeFolio(long long folio, const wxString& serie, const cFecha& fecha)
{
    Llama("select * from ftipodefolio($1::integer, $2::text, $3::date)",
          cParametros().Entero(folio).Texto(serie).Fecha(fecha), Traza::Simple);
    cTipoFolio leido;
    // No row leaves the defaults, tipo 0, which stands for no such folio.
    if (Filas(gResultado) >= 1) {
        const cLectorFila fila(gResultado, 0);
        fila(0, leido.tipo);
        fila(1, leido.referencia);
    }
    LimpiaResultado();
    return leido;
}

cFolioRegistrado LeeFolioRegistrado(int transaccionid)
{
    cTransaccion transaccion;
    cFolioRegistrado folio;
    auto lee = [&] {
        folio.texto = DeLatin1(transaccion.LeeFolio(transaccionid));
        // The first folio is asked for only when the text came; an empty text leaves inicial 0, so
        // Leido is false.
        folio.inicial = folio.texto.empty() ? 0 : transaccion.LeeFolioInicial(transaccionid);
    };
    lee();
    if (!folio.Leido() && ConexionCaida()) {
        // Lost right after the commit: once more on a new connection.
        try {
            AseguraConexion();
            lee();
        } catch (const cExcepcion&) {
        }
    }
    if (!folio.Leido()) {
        folio.conexionPerdida = ConexionCaida();
        // The two reasons exclude each other: a lost connection takes precedence over a late
        // reply.
        folio.respuestaTardia = !folio.conexionPerdida && RespuestaTardia();
    }
    return folio;
}

namespace {

wxString Cancela(const char* sentencia, const cFecha& fecha, const wxString& serie, long long folio,
                 const wxString& concepto)
{
    cBloqueTransaccion bloque;
    LlamaEscritura(sentencia, cParametros().Fecha(fecha).Texto(serie).Entero(folio).Texto(concepto).Texto(gSerie),
                   Traza::Simple);
    // The server says when the cut of an earlier day changes (column 2).
    const wxString aviso = DeLatin1(cLectorFila(gResultado, 0).Valor(2));
    LimpiaResultado();
    // A COMMIT the server refuses throws, so it is never taken for success.
    bloque.Confirma();
    return aviso;
}

} // namespace

wxString CancelaFolio(const cFecha& fecha, const wxString& serie, long long folio, const wxString& concepto)
{
    return Cancela("select * from fcancelafolio($1::date, $2::text, $3::integer, $4::text, $5::text)", fecha, serie,
                   folio, concepto);
}

wxString CancelaDispersion(const cFecha& fecha, const wxString& serie, long long folio, const wxString& concepto)
{
    return Cancela("select * from fcanceladispercion($1::date, $2::text, $3::integer, $4::text, $5::text)", fecha,
                   serie, folio, concepto);
}
