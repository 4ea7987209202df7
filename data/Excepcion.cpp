/*
 * Builds the program's one exception from a text and a SQLSTATE, and derives its kind back from
 * that code. A TipoFalla given to the constructor is turned into its SQLSTATE, and Tipo maps it
 * back, so both constructors end in the same state. Server and client-library texts lose their
 * trailing line breaks and are decoded from ISO-8859-1 or the locale's encoding.
 */
#include "data/Excepcion.h"

#include "data/Latin1.h"
#include "data/Traza.h"

#include <cstring>

namespace {

const char* EstadoDe(TipoFalla falla)
{
    switch (falla) {
    case TipoFalla::ConexionPerdida:
        return kEstadoConexionPerdida;
    case TipoFalla::ConfirmacionIncierta:
        return kEstadoConfirmacionIncierta;
    case TipoFalla::Rechazo:
        // Rechazo has no code: it becomes "", which Tipo reads back as Rechazo since "" is not of
        // class 08.
        break;
    }
    return "";
}

} // namespace

bool EsDeConexion(const char* estado)
{
    return estado != nullptr && std::strncmp(estado, "08", 2) == 0;
}

cExcepcion::cExcepcion(const wxString& texto, TipoFalla falla) : cExcepcion(texto, EstadoDe(falla)) {}

cExcepcion::cExcepcion(const wxString& texto, const std::string& estado)
    : m_texto(texto), m_utf8(texto.utf8_string()), m_estado(estado)
{
    // The trace up to the failure is written out before the error travels.
    VuelcaTraza();
}

TipoFalla cExcepcion::Tipo() const
{
    // 08007 is checked first: it is also of class 08 and would otherwise read as ConexionPerdida.
    if (m_estado == kEstadoConfirmacionIncierta)
        return TipoFalla::ConfirmacionIncierta;
    return EsDeConexion(m_estado.c_str()) ? TipoFalla::ConexionPerdida : TipoFalla::Rechazo;
}

wxString TextoConexionPerdida()
{
    return wxString::FromUTF8("Se perdió la conexión con el servidor.");
}

cExcepcion cExcepcion::DelServidor(const char* latin1, const char* estado)
{
    // The server ends its messages with a line break; the box does not need it.
    std::string texto = latin1 ? latin1 : "";
    // Both CR and LF are stripped, so "texto\r\n" becomes "texto".
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r'))
        texto.pop_back();
    return cExcepcion(DeLatin1(texto.c_str()), estado ? estado : "");
}

cExcepcion cExcepcion::DelCliente(const char* local)
{
    std::string texto = local ? local : "";
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r'))
        texto.pop_back();
    return cExcepcion(DeLocal(texto.c_str()));
}
