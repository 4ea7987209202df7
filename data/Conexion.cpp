/*
 * Holds the session's single libpq connection in gConexion and the flag gConectado, and manages
 * its whole life. AbreConexion closes any earlier connection, connects with fixed keyword arrays,
 * then runs PreparaSesion to set the search path. A failure at either step closes the connection
 * again. AseguraConexion, used only outside a transaction, probes an idle connection and, when it
 * is down, calls Reconecta. Reconecta resets the same PGconn, sets the nesting count
 * gNivelTransaccion back to 0 and prepares the session anew.
 */
#include "data/Conexion.h"

#include "data/BloqueTransaccion.h"
#include "data/Espera.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Llamada.h"
#include "data/Sesion.h"
#include "data/Traza.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

PGconn* gConexion = nullptr;
bool gConectado = false;

bool ConexionCaida()
{
    return gConexion == nullptr || PQstatus(gConexion) == CONNECTION_BAD;
}

namespace {

// Sends one statement with at most one argument, not traced; anything but
// a successful status throws its text.
void ComandoVerificado(const char* sentencia, const char* valor)
{
    // A null valor sends no parameters, for statements without $1.
    const char* valores[] = {valor};
    PGresult* r = Ejecuta(gConexion, sentencia, valor ? 1 : 0, valor ? valores : nullptr);
    if (ResultadoCorrecto(r)) {
        PQclear(r);
        return;
    }
    cExcepcion error = ErrorDe(r);
    PQclear(r);
    throw error;
}

// Keepalives after 10 s of silence, every 5 s, 3 unanswered ones end the
// connection; data unacknowledged for 30 s ends it too.
const char* const kClavesRed[] = {"connect_timeout",    "keepalives",       "keepalives_idle",
                                  "keepalives_interval", "keepalives_count", "tcp_user_timeout"};
const char* const kValoresRed[] = {"10", "1", "10", "5", "3", "30000"};

} // namespace

void PreparaSesion()
{
    // Latin-1 to match the connection's client_encoding; a gSucursal of "s1" gives "public, s1".
    const std::string ruta = ALatin1("public, " + gSucursal);
    cBloqueTransaccion bloque;
    // The false of set_config makes the path last for the session, not just this transaction.
    ComandoVerificado("select set_config('search_path'::varchar, $1::varchar, false)", ruta.c_str());
    bloque.Confirma();
}

void CierraConexion()
{
    if (gConexion != nullptr)
        PQfinish(gConexion);
    gConexion = nullptr;
    gConectado = false;
    // No transaction survives a closed connection, so the nesting count starts over.
    gNivelTransaccion = 0;
}

void AbreConexion(const wxString& servidor, const wxString& puerto, const wxString& bd, const wxString& usuario,
                  const wxString& password)
{
    const std::string host = ALatin1(servidor), port = ALatin1(puerto), dbname = ALatin1(bd),
                      login = ALatin1(usuario);
    // Not const, so the copy can be zeroed once libpq has it.
    std::string clave = ALatin1(password);

    CierraConexion();

    std::vector<const char*> claves = {"host", "port", "dbname", "user", "password", "client_encoding"};
    std::vector<const char*> valores = {host.c_str(), port.c_str(), dbname.c_str(), login.c_str(), clave.c_str(),
                                        "LATIN1"};
    claves.insert(claves.end(), std::begin(kClavesRed), std::end(kClavesRed));
    valores.insert(valores.end(), std::begin(kValoresRed), std::end(kValoresRed));
    // libpq reads both arrays up to a null entry; the final 0 of the call keeps dbname from being
    // parsed as a connection string.
    claves.push_back(nullptr);
    valores.push_back(nullptr);
    // libpq returns a PGconn even when connecting fails, so its status is checked and
    // CierraConexion frees it.
    gConexion = PQconnectdbParams(claves.data(), valores.data(), 0);
    std::fill(clave.begin(), clave.end(), '\0');

    try {
        if (PQstatus(gConexion) == CONNECTION_BAD)
            throw cExcepcion::DelCliente(PQerrorMessage(gConexion));
        PreparaSesion();
    } catch (const cExcepcion&) {
        CierraConexion();
        throw;
    }
}

bool Reconecta()
{
    // PQreset needs the earlier PGconn, which holds the settings to reconnect with.
    if (gConexion == nullptr)
        return false;
    EscribeTraza("Reconectando con el servidor");
    PQreset(gConexion);
    // Reset before the status check: the old transaction is gone whether or not the reset works.
    gNivelTransaccion = 0;
    if (PQstatus(gConexion) != CONNECTION_OK)
        return false;
    try {
        PreparaSesion();
    } catch (const cExcepcion&) {
        return false;
    }
    return true;
}

void AseguraConexion()
{
    // Inside a transaction a reconnect would silently drop its work, so the caller's statement is
    // left to fail instead.
    if (gNivelTransaccion > 0 || gConexion == nullptr)
        return;
    // A connection that looks open may have died while idle (a restarted
    // server, a broken network): an empty statement finds out.
    if (!ConexionCaida())
        PQclear(Ejecuta(gConexion, "", 0, nullptr));
    if (!ConexionCaida())
        return;
    if (!Reconecta()) {
        wxString causa = DeLocal(PQerrorMessage(gConexion)).Trim();
        wxString texto = TextoConexionPerdida() + wxString::FromUTF8(" No se pudo volver a conectar");
        // An empty cause ends the message with "."; otherwise ":" and the cause follow on a new
        // line.
        texto += causa.empty() ? wxString(".") : ":\n" + causa;
        throw cExcepcion(texto, TipoFalla::ConexionPerdida);
    }
}
