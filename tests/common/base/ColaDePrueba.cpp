/*
 * Makes a raw CUPS queue for one test, with its device pointed at a loopback listener in this
 * process, and asks the scheduler over IPP about its queues and jobs. The constructor binds the
 * listener to a free port and starts Escucha on its own thread before it registers the queue, so
 * the backend finds someone listening. The destructor deletes the queue, stops the thread and
 * closes the socket. Escucha stores the bytes of each accepted connection in m_recibidos under
 * m_mutex and wakes Recibido, which waits on the same condition variable.
 */
#include "ColaDePrueba.h"

#include <cups/cups.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Sends one administrative request about a queue; true when it succeeded.
bool PideSobreCola(ipp_op_t operacion, const std::string& cola, const std::string& dispositivo = "")
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     cola.c_str());
    ipp_t* pedido = ippNewRequest(operacion);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // Only the add/modify request carries a device, and it also marks the queue as accepting jobs
    // and idle, so it can print at once.
    if (!dispositivo.empty()) {
        ippAddString(pedido, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, dispositivo.c_str());
        ippAddBoolean(pedido, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
        ippAddInteger(pedido, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    }
    // The answer itself is thrown away; success is read from cupsLastError, where any status above
    // the successful range counts as a refusal.
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/admin/"));
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ADD_FAILURE() << "the scheduler refused " << ippOpString(operacion) << " on " << cola << ": "
                      << cupsLastErrorString();
        return false;
    }
    return true;
}

// The printer-name values of the answer to one request without arguments.
std::vector<std::string> NombresDe(ipp_op_t operacion)
{
    ipp_t* pedido = ippNewRequest(operacion);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    ipp_t* respuesta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
    std::vector<std::string> nombres;
    // Walks every printer-name attribute of the answer, one per queue.
    for (ipp_attribute_t* a = ippFindAttribute(respuesta, "printer-name", IPP_TAG_NAME); a != nullptr;
         a = ippFindNextAttribute(respuesta, "printer-name", IPP_TAG_NAME))
        nombres.emplace_back(ippGetString(a, 0, nullptr));
    ippDelete(respuesta);
    return nombres;
}

} // namespace

// The pid in the name keeps the queues of test programs that run at the same time apart.
cColaDePrueba::cColaDePrueba() : m_nombre("prueba-" + std::to_string(getpid()))
{
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0 so the kernel picks a free one, which getsockname reads back.
    sockaddr_in direccion{};
    direccion.sin_family = AF_INET;
    direccion.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof direccion;
    // On any failure m_lista stays false and neither the thread nor the queue is made, so the
    // destructor only closes the socket.
    if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&direccion), sizeof direccion) != 0 ||
        listen(m_socket, 4) != 0 || getsockname(m_socket, reinterpret_cast<sockaddr*>(&direccion), &largo) != 0) {
        ADD_FAILURE() << "the listener of the test queue did not start";
        return;
    }
    m_puerto = ntohs(direccion.sin_port);
    m_hilo = std::thread(&cColaDePrueba::Escucha, this);
    m_lista = PideSobreCola(IPP_OP_CUPS_ADD_MODIFY_PRINTER, m_nombre,
                            "socket://127.0.0.1:" + std::to_string(m_puerto));
}

cColaDePrueba::~cColaDePrueba()
{
    if (m_lista)
        PideSobreCola(IPP_OP_CUPS_DELETE_PRINTER, m_nombre);
    // Each poll in Escucha times out within 100 ms, so the loops see m_fin and the join returns
    // soon.
    m_fin = true;
    if (m_hilo.joinable())
        m_hilo.join();
    if (m_socket >= 0)
        close(m_socket);
}

bool cColaDePrueba::Rechaza()
{
    return m_lista && PideSobreCola(IPP_OP_CUPS_REJECT_JOBS, m_nombre);
}

void cColaDePrueba::Escucha()
{
    while (!m_fin) {
        pollfd espera{m_socket, POLLIN, 0};
        if (poll(&espera, 1, 100) <= 0)
            continue;
        const int conexion = accept(m_socket, nullptr, nullptr);
        if (conexion < 0)
            continue;
        std::string bytes;
        char bloque[4096];
        // Reads until the backend closes (recv gives 0) or fails. If m_fin comes first, the bytes
        // read so far are still stored.
        while (!m_fin) {
            pollfd datos{conexion, POLLIN, 0};
            if (poll(&datos, 1, 100) <= 0)
                continue;
            const ssize_t n = recv(conexion, bloque, sizeof bloque, 0);
            if (n <= 0)
                break;
            bytes.append(bloque, static_cast<size_t>(n));
        }
        close(conexion);
        std::lock_guard<std::mutex> cerrojo(m_mutex);
        // Every connection adds exactly one entry, even an empty one, so indices count
        // connections.
        m_recibidos.push_back(bytes);
        m_llegada.notify_all();
    }
}

std::optional<std::string> cColaDePrueba::Recibido(size_t n, std::chrono::seconds espera)
{
    std::unique_lock<std::mutex> cerrojo(m_mutex);
    // The predicate asks for an entry at index n; for example, n = 0 waits for the first
    // connection. A timeout gives nullopt.
    if (!m_llegada.wait_for(cerrojo, espera, [&] { return m_recibidos.size() > n; }))
        return std::nullopt;
    return m_recibidos[n];
}

size_t cColaDePrueba::Recibidos() const
{
    std::lock_guard<std::mutex> cerrojo(m_mutex);
    return m_recibidos.size();
}

std::vector<cTrabajoVisto> TrabajosDelPlanificador()
{
    // A failed query is not "no jobs": the scheduler may have closed the
    // connection the library keeps open while the test was busy, and the
    // first request on it then fails. It is asked again a few times, and a
    // query that keeps failing fails the test instead of reading as empty.
    cups_job_t* trabajos = nullptr;
    // The value -1 marks a failed query; there are up to 20 tries 100 ms apart, about two seconds
    // in all.
    int n = -1;
    for (int intento = 0; intento < 20 && n < 0; ++intento) {
        if (intento > 0)
            usleep(100 * 1000);
        n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &trabajos, nullptr, 0, CUPS_WHICHJOBS_ALL);
    }
    std::vector<cTrabajoVisto> vistos;
    if (n < 0) {
        ADD_FAILURE() << "the print scheduler did not list its jobs: " << cupsLastErrorString();
        return vistos;
    }
    // Null strings in the library's job records become "".
    for (int i = 0; i < n; ++i)
        vistos.push_back({trabajos[i].id, trabajos[i].dest ? trabajos[i].dest : "",
                          trabajos[i].title ? trabajos[i].title : "", trabajos[i].format ? trabajos[i].format : "",
                          static_cast<int>(trabajos[i].state)});
    cupsFreeJobs(n, trabajos);
    return vistos;
}

int UltimoTrabajo()
{
    int id = 0;
    // Gives 0 when there are no jobs, and also when the query failed (which has already failed the
    // test).
    for (const auto& t : TrabajosDelPlanificador())
        id = std::max(id, t.id);
    return id;
}

std::vector<std::string> ColasDelPlanificador()
{
    return NombresDe(IPP_OP_CUPS_GET_PRINTERS);
}

std::string ColaPredeterminada()
{
    const auto nombres = NombresDe(IPP_OP_CUPS_GET_DEFAULT);
    // Gives "" when the scheduler names no default queue.
    return nombres.empty() ? "" : nombres.front();
}
