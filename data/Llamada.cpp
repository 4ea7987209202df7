#include "data/Llamada.h"

#include "data/Conexion.h"
#include "data/Espera.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Traza.h"
#include "data/Valores.h"

#include <cstring>

PGresult* gResultado = nullptr;
PGresult* gResultadoMovimientos = nullptr;

namespace {

// A failure of the server itself (its disk, its memory, its system, a fault
// of its own), not a refusal of what it was asked: the server words these in
// its own language, with its internal paths, which tell the cashier nothing.
// Empty for any other SQLSTATE.
wxString FallaDelServidor(const char* estado)
{
    if (estado == nullptr)
        return wxString();
    const std::string e = estado;
    const char* causa = nullptr;
    if (e == "53100")
        causa = "no tiene espacio en disco";
    else if (e == "53200")
        causa = "se quedó sin memoria";
    else if (e == "53300")
        causa = "no acepta más conexiones";
    else if (e.compare(0, 2, "53") == 0)
        causa = "le faltan recursos";
    else if (e.compare(0, 2, "58") == 0)
        causa = "tuvo un error de su sistema o de su disco";
    else if (e.compare(0, 2, "XX") == 0)
        causa = "tuvo un error interno";
    if (causa == nullptr)
        return wxString();
    return wxString::FromUTF8("El servidor no pudo hacer la operación: ") + wxString::FromUTF8(causa) +
           wxString::Format(wxString::FromUTF8(" (código %s). Avise al administrador del servidor."), e);
}

} // namespace

cParametros& cParametros::Entero(long long valor)
{
    m_valores.emplace_back(std::to_string(valor));
    return *this;
}

cParametros& cParametros::Importe(double valor)
{
    m_valores.emplace_back(TextoDecimal(valor, 6));
    return *this;
}

cParametros& cParametros::Fecha(const cFecha& fecha)
{
    m_valores.emplace_back(std::string(fecha.textoAmd));
    return *this;
}

cParametros& cParametros::Texto(const char* latin1)
{
    m_valores.emplace_back(std::string(latin1 ? latin1 : ""));
    return *this;
}

cParametros& cParametros::Texto(const wxString& texto)
{
    m_valores.emplace_back(ALatin1(texto));
    return *this;
}

cParametros& cParametros::Nulo()
{
    m_valores.emplace_back(std::nullopt);
    return *this;
}

void FijaResultado(PGresult*& destino, PGresult* nuevo)
{
    if (destino != nullptr && destino != nuevo)
        PQclear(destino);
    destino = nuevo;
}

void LimpiaResultado()
{
    FijaResultado(gResultado, nullptr);
}


PGresult* Llama(const char* sentencia, const cParametros& parametros, Traza traza)
{
    if (traza == Traza::Simple)
        EscribeSentencia("", sentencia, parametros);
    else if (traza == Traza::Query)
        EscribeSentencia("query ", sentencia, parametros);

    const auto& valores = parametros.Valores();
    std::vector<const char*> punteros;
    punteros.reserve(valores.size());
    for (const auto& v : valores)
        punteros.push_back(v ? v->c_str() : nullptr);

    PGresult* r = nullptr;
    if (gConexion != nullptr)
        r = Ejecuta(gConexion, sentencia, static_cast<int>(punteros.size()), punteros.data());
    FijaResultado(gResultado, r);
    return gResultado;
}

bool ResultadoCorrecto(const PGresult* r)
{
    if (r == nullptr)
        return false;
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK;
}

cExcepcion ErrorDe(const PGresult* r)
{
    // A dead connection is told as such, whatever words libpq found for it.
    const char* estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    if (EsDeConexion(estado))
        return cExcepcion(TextoConexionPerdida(), estado);
    if (ConexionCaida())
        return cExcepcion(TextoConexionPerdida(), TipoFalla::ConexionPerdida);
    // Cancelled by the program itself, for a reply that did not come in time.
    if (RespuestaTardia() && EsCancelada(r))
        return cExcepcion(TextoRespuestaTardia(), kEstadoCancelada);
    const char* primario = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const wxString falla = FallaDelServidor(estado);
    if (!falla.empty()) {
        // The server's own words stay in the trace, for its administrator.
        EscribeTraza(DeLatin1(primario ? primario : ""));
        return cExcepcion(falla, estado);
    }
    // The server's own message, word for word, with its detail when it sends
    // one; the severity prefix and the PL/pgSQL context are not for the cashier.
    if (primario != nullptr && primario[0] != '\0') {
        std::string texto = primario;
        const char* detalle = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL);
        if (detalle != nullptr && detalle[0] != '\0')
            texto += std::string("\n") + detalle;
        return cExcepcion::DelServidor(texto.c_str(), estado);
    }
    // Without the server's fields the text is libpq's own, written in the
    // locale's language and encoding.
    const char* texto = r ? PQresultErrorMessage(r) : "";
    if ((texto == nullptr || texto[0] == '\0') && gConexion != nullptr)
        texto = PQerrorMessage(gConexion);
    if (texto == nullptr || texto[0] == '\0')
        return cExcepcion(TextoConexionPerdida(), TipoFalla::ConexionPerdida);
    return cExcepcion::DelCliente(texto);
}

PGresult* LlamaEscritura(const char* sentencia, const cParametros& parametros, Traza traza)
{
    PGresult* r = Llama(sentencia, parametros, traza);
    if (!ResultadoCorrecto(r))
        throw ErrorDe(r);
    return r;
}

void ComandoSinTraza(const char* comando)
{
    PQclear(Ejecuta(gConexion, comando, 0, nullptr));
}
