#include "data/Conexion.h"

#include "data/Valores.h"


#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

PGconn* gConexion = nullptr;
PGresult* gResultado = nullptr;
PGresult* gResultadoMovimientos = nullptr;
bool gConectado = false;
int gNivelTransaccion = 0;
int gSucursalId = 0;
int gAutorizacionId = 0;
wxString gUsuario, gSucursal, gBD, gServidor, gPuerto;
wxString gBDRemoto, gServidorRemoto, gPuertoRemoto;
wxString gSerie, gNombreSucursal, gEncabezadoReporte, gClaveInicial;
wxString gBusquedaClave;
int gEsperaRespuesta = 30;

namespace {

// The last statement was cancelled because its reply was late.
bool gTardia = false;

const char* EstadoDe(TipoFalla falla)
{
    switch (falla) {
    case TipoFalla::ConexionPerdida:
        return kEstadoConexionPerdida;
    case TipoFalla::ConfirmacionIncierta:
        return kEstadoConfirmacionIncierta;
    case TipoFalla::Rechazo:
        break;
    }
    return "";
}

bool EsDeConexion(const char* estado)
{
    return estado != nullptr && std::strncmp(estado, "08", 2) == 0;
}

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

cExcepcion::cExcepcion(const wxString& texto, TipoFalla falla) : cExcepcion(texto, EstadoDe(falla)) {}

cExcepcion::cExcepcion(const wxString& texto, const std::string& estado)
    : m_texto(texto), m_utf8(texto.utf8_string()), m_estado(estado)
{
    // The trace up to the failure is written out before the error travels.
    VuelcaTraza();
}

TipoFalla cExcepcion::Tipo() const
{
    if (m_estado == kEstadoConfirmacionIncierta)
        return TipoFalla::ConfirmacionIncierta;
    return EsDeConexion(m_estado.c_str()) ? TipoFalla::ConexionPerdida : TipoFalla::Rechazo;
}

wxString TextoConexionPerdida()
{
    return wxString::FromUTF8("Se perdió la conexión con el servidor.");
}

wxString TextoRespuestaTardia()
{
    return wxString::Format(wxString::FromUTF8("El servidor no ha respondido en %d segundos: la conexión sigue bien, "
                                               "pero el servidor está ocupado (quizá otra operación tiene tomada la "
                                               "misma cuenta). Se canceló la operación."),
                            gEsperaRespuesta);
}

bool RespuestaTardia()
{
    return gTardia;
}

bool ConexionCaida()
{
    return gConexion == nullptr || PQstatus(gConexion) == CONNECTION_BAD;
}

cExcepcion cExcepcion::DelServidor(const char* latin1, const char* estado)
{
    // The server ends its messages with a line break; the box does not need it.
    std::string texto = latin1 ? latin1 : "";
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

namespace {

// A terminal shows each line as it comes; a file or a pipe gets the trace in
// blocks, written out before each COMMIT, before an error is thrown or shown
// and at exit, so that a line is never lost on the way to a failure.
bool TrazaEnTerminal()
{
    static const bool terminal = isatty(fileno(stdout)) == 1;
    return terminal;
}

// Appends Latin-1 bytes to a trace line, with a line break written as \n
// (or \r) so that the line stays one line.
void AgregaEscapado(std::string& linea, const char* bytes, size_t largo)
{
    for (size_t i = 0; i < largo; ++i) {
        const char c = bytes[i];
        if (c == '\n')
            linea += "\\n";
        else if (c == '\r')
            linea += "\\r";
        else
            linea += c;
    }
}

void EscribeLinea(std::string& linea)
{
    linea += '\n';
    std::fwrite(linea.data(), 1, linea.size(), stdout);
    if (TrazaEnTerminal())
        std::fflush(stdout);
}

// The statement's trace line, built in one pass from the statement and the
// bytes of its arguments.
void EscribeSentencia(const char* prefijo, const char* sentencia, const cParametros& parametros)
{
    const auto& valores = parametros.Valores();
    // One buffer for the whole run: the trace line of every statement is
    // built in it.
    static std::string linea;
    linea.assign(prefijo);
    for (const char* p = sentencia; *p; ++p) {
        if (*p == '$' && p[1] >= '0' && p[1] <= '9') {
            char* fin = nullptr;
            const long n = std::strtol(p + 1, &fin, 10);
            if (n >= 1 && static_cast<size_t>(n) <= valores.size()) {
                const auto& v = valores[n - 1];
                if (!v) {
                    linea += "NULL";
                } else {
                    // As the server reads it: up to the first NUL byte.
                    linea += '\'';
                    AgregaEscapado(linea, v->c_str(), std::strlen(v->c_str()));
                    linea += '\'';
                }
                p = fin - 1;
                continue;
            }
        }
        AgregaEscapado(linea, p, 1);
    }
    EscribeLinea(linea);
}

} // namespace

void EscribeTraza(const wxString& linea)
{
    std::string bytes;
    bytes.reserve(linea.length() + 1);
    for (wxUniChar c : linea) {
        const wxUint32 v = c.GetValue();
        const char b = (v >= 1 && v <= 0xFF) ? static_cast<char>(v) : '?';
        AgregaEscapado(bytes, &b, 1);
    }
    EscribeLinea(bytes);
}

void EscribeTraza(const char* sentencia, const cParametros& parametros)
{
    EscribeSentencia("", sentencia, parametros);
}

void VuelcaTraza()
{
    std::fflush(stdout);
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

namespace {

using Reloj = std::chrono::steady_clock;

// Waits for the server's reply until the moment given (none: for ever);
// false when it passes without a byte.
bool EsperaRespuesta(PGconn* c, const std::optional<Reloj::time_point>& hasta)
{
    pollfd espera{PQsocket(c), POLLIN, 0};
    if (espera.fd < 0)
        return true;
    for (;;) {
        int ms = -1;
        if (hasta) {
            const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(*hasta - Reloj::now()).count();
            ms = falta > 0 ? static_cast<int>(falta) : 0;
        }
        const int listo = poll(&espera, 1, ms);
        if (listo > 0)
            return true;
        if (listo == 0)
            return false;
        if (errno != EINTR)
            return true;   // libpq reports what went wrong
    }
}

// Whether the link under the socket still carries data: a TCP connection
// still established, with everything sent acknowledged by the other end.
// The keepalives and the user timeout end a connection whose other end went
// silent within about half a minute, so one that is still up has an other
// end that answers. A local socket has no link to lose.
bool EnlaceVivo(int socket)
{
    tcp_info info{};
    socklen_t largo = sizeof info;
    if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &largo) != 0)
        return true;
    return info.tcpi_state == TCP_ESTABLISHED && info.tcpi_unacked == 0;
}

// A request that the server cancel the statement a session runs. It is sent
// from a connection of its own on a thread of its own, since connecting may
// take long on a bad network while the wait for the reply goes on.
class cCancelacion
{
public:
    explicit cCancelacion(PGconn* c) : m_estado(std::make_shared<Estado>())
    {
        PGcancel* cancelacion = PQgetCancel(c);
        if (cancelacion == nullptr) {
            m_estado->terminada = true;
            return;
        }
        try {
            std::thread([estado = m_estado, cancelacion] {
                char error[256];
                PQcancel(cancelacion, error, sizeof error);
                PQfreeCancel(cancelacion);
                const std::lock_guard<std::mutex> l(estado->mutex);
                estado->terminada = true;
                estado->cambio.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            PQfreeCancel(cancelacion);
            m_estado->terminada = true;
        }
    }

    // Whether the request has been dealt with (delivered to the server, or
    // refused) by the moment given, waiting for it until then.
    bool Terminada(Reloj::time_point hasta)
    {
        std::unique_lock<std::mutex> l(m_estado->mutex);
        return m_estado->cambio.wait_until(l, hasta, [this] { return m_estado->terminada; });
    }

private:
    struct Estado
    {
        std::mutex mutex;
        std::condition_variable cambio;
        bool terminada = false;
    };
    std::shared_ptr<Estado> m_estado;
};

// How long, after the cancel request, the reply may still take.
Reloj::duration Gracia()
{
    return std::chrono::seconds(std::min(gEsperaRespuesta, 5));
}

bool EsCancelada(const PGresult* r)
{
    const char* estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return estado != nullptr && std::strcmp(estado, kEstadoCancelada) == 0;
}

// As PQexecParams, but a reply that never comes ends the connection instead
// of freezing the program. When gEsperaRespuesta seconds pass without a byte
// on a link that still works, the server is busy (a row another session
// holds, say): it is asked to cancel the statement, which then ends with
// its error, or with its result had it just finished, and the session stays.
// When the link is gone, or the reply does not come after the cancel
// either, the socket is shut, and libpq reports the statement failed and
// the connection bad.
PGresult* Ejecuta(PGconn* c, const char* sentencia, int n, const char* const* valores)
{
    gTardia = false;
    if (c == nullptr)
        return nullptr;
    if (!PQsendQueryParams(c, sentencia, n, nullptr, valores, nullptr, nullptr, 0))
        return nullptr;
    std::optional<cCancelacion> cancelacion;
    std::optional<Reloj::time_point> hasta;
    if (gEsperaRespuesta > 0)
        hasta = Reloj::now() + std::chrono::seconds(gEsperaRespuesta);
    PGresult* ultimo = nullptr;
    for (;;) {
        while (PQisBusy(c)) {
            if (!EsperaRespuesta(c, hasta)) {
                if (!cancelacion && EnlaceVivo(PQsocket(c))) {
                    cancelacion.emplace(c);
                    hasta = Reloj::now() + Gracia();
                    continue;
                }
                shutdown(PQsocket(c), SHUT_RDWR);
            }
            if (!PQconsumeInput(c))
                break;
        }
        PGresult* r = PQgetResult(c);
        if (r == nullptr)
            break;
        // One statement gives one result; an error is the one to keep.
        if (ultimo != nullptr && PQresultStatus(ultimo) == PGRES_FATAL_ERROR) {
            PQclear(r);
            continue;
        }
        if (ultimo != nullptr)
            PQclear(ultimo);
        ultimo = r;
    }
    if (cancelacion) {
        // A request still on its way could cancel the next statement
        // instead: the session is then given up (the next statement finds it
        // gone), though the reply already in hand stands.
        if (!cancelacion->Terminada(*hasta) && PQstatus(c) == CONNECTION_OK)
            shutdown(PQsocket(c), SHUT_RDWR);
        gTardia = EsCancelada(ultimo);
    }
    return ultimo;
}

} // namespace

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
    if (gTardia && EsCancelada(r))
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

namespace {

// The transaction commands have a result of their own and are not traced.
PGresult* Comando(const char* comando)
{
    return Ejecuta(gConexion, comando, 0, nullptr);
}

// Sends one statement with at most one argument, not traced; anything but
// a successful status throws its text.
void ComandoVerificado(const char* sentencia, const char* valor)
{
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
    const std::string ruta = ALatin1("public, " + gSucursal);
    cBloqueTransaccion bloque;
    ComandoVerificado("select set_config('search_path'::varchar, $1::varchar, false)", ruta.c_str());
    bloque.Confirma();
}

void CierraConexion()
{
    if (gConexion != nullptr)
        PQfinish(gConexion);
    gConexion = nullptr;
    gConectado = false;
    gNivelTransaccion = 0;
}

void AbreConexion(const wxString& servidor, const wxString& puerto, const wxString& bd, const wxString& usuario,
                  const wxString& password)
{
    const std::string host = ALatin1(servidor), port = ALatin1(puerto), dbname = ALatin1(bd),
                      login = ALatin1(usuario);
    std::string clave = ALatin1(password);

    CierraConexion();

    std::vector<const char*> claves = {"host", "port", "dbname", "user", "password", "client_encoding"};
    std::vector<const char*> valores = {host.c_str(), port.c_str(), dbname.c_str(), login.c_str(), clave.c_str(),
                                        "LATIN1"};
    claves.insert(claves.end(), std::begin(kClavesRed), std::end(kClavesRed));
    valores.insert(valores.end(), std::begin(kValoresRed), std::end(kValoresRed));
    claves.push_back(nullptr);
    valores.push_back(nullptr);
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
    if (gConexion == nullptr)
        return false;
    EscribeTraza("Reconectando con el servidor");
    PQreset(gConexion);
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
        texto += causa.empty() ? wxString(".") : ":\n" + causa;
        throw cExcepcion(texto, TipoFalla::ConexionPerdida);
    }
}

void ComandoSinTraza(const char* comando)
{
    PQclear(Comando(comando));
}

void IniciaTransaccion()
{
    if (gNivelTransaccion == 0)
        PQclear(Comando("BEGIN;"));
    ++gNivelTransaccion;
}

void ConfirmaTransaccion()
{
    if (gNivelTransaccion > 1) {
        --gNivelTransaccion;
        return;
    }
    // With the connection already gone the COMMIT never leaves: nothing was kept.
    if (ConexionCaida()) {
        gNivelTransaccion = 0;
        throw cExcepcion(TextoConexionPerdida(), TipoFalla::ConexionPerdida);
    }
    VuelcaTraza();
    PGresult* r = Comando("COMMIT;");
    gNivelTransaccion = 0;
    // Sent, but the reply was lost with the connection: only the server knows
    // whether it kept the transaction.
    if (ConexionCaida()) {
        PQclear(r);
        throw cExcepcion(TextoConexionPerdida() +
                             wxString::FromUTF8(" No se sabe si el servidor alcanzó a guardar la operación."),
                         TipoFalla::ConfirmacionIncierta);
    }
    // A transaction that failed on the server answers COMMIT with the tag
    // ROLLBACK: nothing was stored, and the caller must know it.
    const bool confirmado = r != nullptr && PQresultStatus(r) == PGRES_COMMAND_OK &&
                            std::strcmp(PQcmdStatus(r), "COMMIT") == 0;
    if (confirmado) {
        PQclear(r);
        return;
    }
    cExcepcion error = (r != nullptr && PQresultStatus(r) == PGRES_COMMAND_OK)
                           ? cExcepcion(wxString::FromUTF8("El servidor deshizo la transacción; no se guardó nada"))
                           : ErrorDe(r);
    PQclear(r);
    throw error;
}

void DeshaceTransaccion()
{
    VuelcaTraza();
    PQclear(Comando("ROLLBACK;"));
    gNivelTransaccion = 0;
}

cBloqueTransaccion::cBloqueTransaccion()
{
    IniciaTransaccion();
    m_nivel = gNivelTransaccion;
}

cBloqueTransaccion::~cBloqueTransaccion()
{
    // Below its own depth, the transaction has been ended already (by an
    // inner block's rollback, a refused COMMIT or a new connection).
    if (!m_abierto || gNivelTransaccion < m_nivel)
        return;
    try {
        DeshaceTransaccion();
    } catch (...) {
        // Nothing may leave a destructor; the server ends the transaction
        // with the connection anyway.
        gNivelTransaccion = 0;
    }
}

void cBloqueTransaccion::Confirma()
{
    m_abierto = false;
    ConfirmaTransaccion();
}

void AbandonaTransaccion()
{
    if (gNivelTransaccion >= 1)
        DeshaceTransaccion();
    else
        gNivelTransaccion = 0;
    VuelcaTraza();
}

wxString TextoDeCaja(const wxString& texto)
{
    // The box wraps at blanks only: a long run without one (a server name,
    // a path) is broken into lines, and a text of many such lines is cut.
    constexpr size_t kLargoLinea = 60;
    constexpr size_t kLargoTotal = 1200;
    wxString caja;
    size_t corrido = 0;
    for (const wxUniChar c : texto) {
        if (caja.length() >= kLargoTotal) {
            caja += wxString::FromUTF8("…");
            break;
        }
        if (c == ' ' || c == '\n' || c == '\t') {
            corrido = 0;
        } else if (++corrido > kLargoLinea) {
            caja += '\n';
            corrido = 1;
        }
        caja += c;
    }
    return caja;
}

wxString Mayusculas(const wxString& texto)
{
    wxString mayusculas;
    mayusculas.reserve(texto.length());
    for (const wxUniChar c : texto) {
        const wxUint32 v = c.GetValue();
        // a-z, and the ISO-8859-1 small letters with a capital beside them
        // (0xF7 is the division sign).
        if ((v >= 'a' && v <= 'z') || (v >= 0xE0 && v <= 0xFE && v != 0xF7))
            mayusculas += wxUniChar(v - 0x20);
        else
            mayusculas += c;
    }
    return mayusculas;
}

std::string ALatin1(const wxString& texto)
{
    std::string bytes;
    bytes.reserve(texto.length());
    for (wxUniChar c : texto) {
        const wxUint32 v = c.GetValue();
        bytes += (v >= 1 && v <= 0xFF) ? static_cast<char>(v) : '?';
    }
    return bytes;
}

void ExigeLatin1(const wxString& texto, const wxString& campo)
{
    for (wxUniChar c : texto) {
        const wxUint32 v = c.GetValue();
        if (v >= 1 && v <= 0xFF)
            continue;
        // Named by itself and by its code, since the box's font may not
        // draw it (an emoji, a letter of another script).
        throw cExcepcion(wxString::Format(wxString::FromUTF8("%s tiene el carácter \"%s\" (U+%04X), que el servidor "
                                                             "no puede guardar; quítelo o cámbielo por otro"),
                                          campo, wxString(c), static_cast<unsigned>(v)));
    }
}

wxString EnUnaLinea(const wxString& texto)
{
    wxString linea = texto;
    linea.Replace("\r\n", " ");
    linea.Replace("\r", " ");
    linea.Replace("\n", " ");
    return linea;
}

wxString DeLatin1(const char* latin1)
{
    wxString texto;
    if (latin1 == nullptr)
        return texto;
    const size_t largo = std::strlen(latin1);
    texto.reserve(largo);
    for (size_t i = 0; i < largo; ++i)
        texto += wxUniChar(static_cast<wxUint32>(static_cast<unsigned char>(latin1[i])));
    return texto;
}

wxString DeLocal(const char* bytes)
{
    if (bytes == nullptr)
        return wxString();
    const wxString texto(bytes, wxConvLibc);
    if (texto.empty() && bytes[0] != '\0')
        return DeLatin1(bytes);
    return texto;
}

std::string RecortaDerecha(const char* texto)
{
    std::string copia = texto ? texto : "";
    while (copia.size() > 1 && std::strchr(" \t\n\v\f\r", copia.back()) != nullptr)
        copia.pop_back();
    return copia;
}

void CopiaAcotada(char* destino, size_t tam, const char* origen)
{
    if (tam == 0)
        return;
    size_t i = 0;
    if (origen != nullptr)
        for (; i + 1 < tam && origen[i] != '\0'; ++i)
            destino[i] = origen[i];
    destino[i] = '\0';
}

int Filas(const PGresult* r)
{
    return (r != nullptr && PQresultStatus(r) == PGRES_TUPLES_OK) ? PQntuples(r) : 0;
}

int EnteroDe(const char* texto)
{
    return texto ? static_cast<int>(std::strtol(texto, nullptr, 10)) : 0;
}

double DecimalDe(const char* texto)
{
    if (texto == nullptr)
        return 0.0;
    while (*texto == ' ')
        ++texto;
    if (*texto == '+')
        ++texto;
    double valor = 0.0;
    std::from_chars(texto, texto + std::strlen(texto), valor);
    return valor;
}

const char* cLectorFila::Valor(int columna) const
{
    if (m_r == nullptr || m_fila < 0 || m_fila >= PQntuples(m_r) || columna < 0 ||
        columna >= PQnfields(m_r))
        return "";
    return PQgetvalue(m_r, m_fila, columna);
}

void cLectorFila::operator()(int columna, int& destino) const { destino = EnteroDe(Valor(columna)); }
void cLectorFila::operator()(int columna, long& destino) const { destino = std::strtol(Valor(columna), nullptr, 10); }
void cLectorFila::operator()(int columna, double& destino) const { destino = DecimalDe(Valor(columna)); }
void cLectorFila::operator()(int columna, bool& destino) const { destino = std::strcmp(Valor(columna), "1") == 0; }
void cLectorFila::operator()(int columna, cFecha& destino) const { destino = cFecha(Valor(columna)); }
void cLectorFila::Moneda(int columna, double& destino) const { destino = LeeMonedaTexto(Valor(columna)); }

void cLectorFila::Caracter(int columna, char (&destino)[2]) const
{
    destino[0] = static_cast<char>(EnteroDe(Valor(columna)));
    destino[1] = '\0';
}
