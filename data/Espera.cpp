#include "data/Espera.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include "data/Excepcion.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

int gEsperaRespuesta = 30;

namespace {

// The last statement was cancelled because its reply was late.
bool gTardia = false;

} // namespace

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

} // namespace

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
