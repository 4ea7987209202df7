#include "data/CorteCaja.h"

#include "data/Excepcion.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Traza.h"

#include <cstring>

namespace {

// The three arguments every part of the cut is asked with; the day goes as
// year-month-day text.
cParametros Parametros(const cFiltroCorte& filtro)
{
    return cParametros().Entero(filtro.sucursalid).Texto(filtro.fecha.textoAmd).Texto(filtro.serie);
}

const PGresult* LeeParte(const char* sentencia, const cFiltroCorte& filtro, std::optional<cExcepcion>& falla)
{
    const PGresult* r = Llama(sentencia, Parametros(filtro));
    if (!ResultadoCorrecto(r) && !falla)
        falla.emplace(ErrorDe(r));
    return r;
}

} // namespace

const PGresult* LeeCorteResumen(const cFiltroCorte& filtro, std::optional<cExcepcion>& falla)
{
    return LeeParte("select * from rcortecajaresumen($1::integer, $2::text, $3::text)", filtro, falla);
}

const PGresult* LeeCorteTabulacion(const cFiltroCorte& filtro, std::optional<cExcepcion>& falla)
{
    return LeeParte("select * from rcortecajatabulacion($1::integer, $2::text, $3::text)", filtro, falla);
}

const PGresult* LeeCorteDetalle(const cFiltroCorte& filtro, std::optional<cExcepcion>& falla)
{
    return LeeParte("select * from rcortecajadetalle($1::integer, $2::text, $3::text)", filtro, falla);
}

wxString LeeCorteXml(const cFiltroCorte& filtro)
{
    LlamaEscritura("select * from fcortecajaxml($1::integer, $2::text, $3::text)", Parametros(filtro),
                   Traza::Simple);
    // The layout of a busy day runs to megabytes: every Latin-1 byte is the
    // character of the same number, written straight into a string of the
    // text's length (no conversion buffer, no second copy).
    wxString xml;
    if (Filas(gResultado) >= 1) {
        const char* latin1 = cLectorFila(gResultado, 0).Valor(3);
        xml.assign(std::strlen(latin1), wxUniChar(' '));
        for (wxString::iterator c = xml.begin(); c != xml.end(); ++c)
            *c = static_cast<wchar_t>(static_cast<unsigned char>(*latin1++));
    }
    LimpiaResultado();
    return xml;
}
