/*
 * Relays TCP from a loopback port to the demo database server on a thread of its own, and can
 * break the traffic of one chosen client message. Corre polls the listener, a self-pipe used to
 * wake it, and both sockets of each pair. Acepta opens a server connection for each client,
 * DelCliente forwards client bytes and spots the armed mark, and DelServidor forwards or swallows
 * replies by the pair's state. The test thread changes the armed failure and the on/off flags
 * under m_mutex, but only the relay thread adds or removes pairs; Apaga waits until that thread
 * has closed them all.
 */
#include "Intermediario.h"

#include "BaseDemo.h"
#include "data/Conexion.h"
#include "data/Sesion.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace {

// send may write only part of the buffer, hence the loop. MSG_NOSIGNAL turns a closed peer into an
// error instead of a SIGPIPE.
bool EnviaTodo(int fd, const char* datos, size_t n)
{
    while (n > 0) {
        const ssize_t e = send(fd, datos, n, MSG_NOSIGNAL);
        if (e <= 0)
            return false;
        datos += e;
        n -= static_cast<size_t>(e);
    }
    return true;
}

} // namespace

Intermediario::Intermediario()
    : m_host(demo::Servidor()), m_puertoDestino(demo::Puerto())
{
    m_escucha = socket(AF_INET, SOCK_STREAM, 0);
    const int si = 1;
    setsockopt(m_escucha, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname reads the choice back into m_puerto.
    dir.sin_port = 0;
    bind(m_escucha, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
    listen(m_escucha, 16);
    socklen_t largo = sizeof dir;
    getsockname(m_escucha, reinterpret_cast<sockaddr*>(&dir), &largo);
    m_puerto = ntohs(dir.sin_port);
    // If the pipe fails, both ends are -1; poll ignores negative descriptors, and the relay then
    // only wakes on its 200 ms timeout.
    if (pipe(m_aviso) != 0)
        m_aviso[0] = m_aviso[1] = -1;
    m_hilo = std::thread([this] { Corre(); });
}

Intermediario::~Intermediario()
{
    // m_fin is set before the pipe byte, so the woken loop sees it on its next check.
    m_fin = true;
    if (m_aviso[1] >= 0 && write(m_aviso[1], "x", 1) < 0) {
    }
    m_hilo.join();
    // Pairs are closed only after the join, when no thread uses them.
    for (Par& p : m_pares)
        Cierra(p);
    close(m_escucha);
    close(m_aviso[0]);
    close(m_aviso[1]);
}

void Intermediario::Arma(const std::string& marca, int ocurrencia, Modo modo, bool rechazaNuevas)
{
    std::lock_guard<std::mutex> l(m_mutex);
    // Re-arming resets the count, the step and m_disparado. For example, ("COMMIT", 2, ...) fires
    // on the second client message holding COMMIT; a count of 0 never fires.
    m_marca = marca;
    m_faltan = ocurrencia;
    m_modo = modo;
    m_rechazaNuevas = rechazaNuevas;
    m_antes = nullptr;
    m_disparado = false;
}

void Intermediario::Arma(const std::string& marca, int ocurrencia, Modo modo, std::function<void()> antes)
{
    // The first overload sets m_antes to nullptr, so the step is stored after it.
    Arma(marca, ocurrencia, modo);
    std::lock_guard<std::mutex> l(m_mutex);
    m_antes = std::move(antes);
}

void Intermediario::Suelta()
{
    std::lock_guard<std::mutex> l(m_mutex);
    // The held bytes go to the server, and the pair becomes Detenido so DelServidor swallows the
    // reply. The client side may already be -1.
    for (Par& p : m_pares)
        if (p.estado == Par::Retenido) {
            EnviaTodo(p.servidor, p.retenido.data(), p.retenido.size());
            p.retenido.clear();
            p.estado = Par::Detenido;
        }
}

void Intermediario::Apaga()
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        // m_apagado makes Acepta refuse clients; m_cierraTodo asks Corre to close the pairs, and
        // Corre clears it once done, which the loop below waits for.
        m_apagado = true;
        m_cierraTodo = true;
    }
    if (write(m_aviso[1], "x", 1) < 0) {
    }
    // Until the relay thread has closed them, the program could still talk.
    for (;;) {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            if (!m_cierraTodo)
                return;
        }
        std::this_thread::yield();
    }
}

// m_disparado is left as it is.
void Intermediario::Enciende()
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_apagado = false;
    m_rechazaNuevas = false;
}

void Intermediario::Cierra(Par& par)
{
    if (par.cliente >= 0)
        close(par.cliente);
    if (par.servidor >= 0)
        close(par.servidor);
    // Setting -1 keeps a second Cierra from closing the descriptors again.
    par.cliente = par.servidor = -1;
}

void Intermediario::Acepta()
{
    const int cliente = accept(m_escucha, nullptr, nullptr);
    if (cliente < 0)
        return;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        // A client is refused while the relay is off, or once the armed failure has fired with
        // rechazaNuevas.
        if (m_apagado || (m_disparado && m_rechazaNuevas)) {
            close(cliente);
            return;
        }
    }
    addrinfo pista{};
    pista.ai_family = AF_INET;
    pista.ai_socktype = SOCK_STREAM;
    addrinfo* destino = nullptr;
    if (getaddrinfo(m_host.c_str(), m_puertoDestino.c_str(), &pista, &destino) != 0) {
        close(cliente);
        return;
    }
    const int servidor = socket(AF_INET, SOCK_STREAM, 0);
    // The blocking connect runs outside the lock.
    const bool unido = connect(servidor, destino->ai_addr, destino->ai_addrlen) == 0;
    freeaddrinfo(destino);
    if (!unido) {
        close(servidor);
        close(cliente);
        return;
    }
    Par par;
    par.cliente = cliente;
    par.servidor = servidor;
    std::lock_guard<std::mutex> l(m_mutex);
    // Ids start at 1 and only grow, so Corre can find a pair again after the vector changes.
    par.id = ++m_siguiente;
    m_pares.push_back(par);
}

bool Intermediario::DelCliente(Par& par)
{
    char datos[65536];
    const ssize_t n = recv(par.cliente, datos, sizeof datos, 0);
    {
        std::lock_guard<std::mutex> l(m_mutex);
        // In a held pair, more client bytes are added to the held message; when the client closes,
        // only its side goes and the pair stays.
        if (par.estado == Par::Retenido) {
            if (n > 0) {
                par.retenido.append(datos, static_cast<size_t>(n));
            } else {
                // The client gave up; the server's side stays, as on a
                // network that still holds the message.
                close(par.cliente);
                par.cliente = -1;
            }
            return true;
        }
    }
    if (n <= 0)
        return false;
    Modo modo;
    bool dispara = false;
    std::function<void()> antes;
    {
        std::lock_guard<std::mutex> l(m_mutex);
        // A mark counts only when it lies within one recv chunk. The count runs over all pairs and
        // goes down only for messages that hold the mark.
        if (m_faltan > 0 && !m_marca.empty() &&
            std::string(datos, static_cast<size_t>(n)).find(m_marca) != std::string::npos && --m_faltan == 0) {
            dispara = true;
            antes = m_antes;
        }
        modo = m_modo;
    }
    // The step runs outside the lock on the relay thread, before the message is forwarded or
    // dropped, and nothing is relayed while it runs.
    if (dispara && antes)
        antes();
    if (dispara)
        m_disparado = true;
    // Returning false closes both sides without sending the message.
    if (dispara && modo == Modo::SoltarPeticion)
        return false;
    if (dispara && modo == Modo::Retener) {
        std::lock_guard<std::mutex> l(m_mutex);
        par.estado = Par::Retenido;
        par.retenido.assign(datos, static_cast<size_t>(n));
        return true;
    }
    // The state is set before the message is sent, so the reply reaches DelServidor already under
    // it.
    if (dispara && modo != Modo::Pasar)
        par.estado = modo == Modo::Detener ? Par::Detenido : Par::SoltandoRespuesta;
    return EnviaTodo(par.servidor, datos, static_cast<size_t>(n));
}

bool Intermediario::DelServidor(Par& par)
{
    char datos[65536];
    const ssize_t n = recv(par.servidor, datos, sizeof datos, 0);
    if (n <= 0)
        return false;
    // Normal forwards. SoltandoRespuesta closes the pair when the reply arrives. Detenido and
    // Retenido read the reply and discard it.
    switch (par.estado) {
    case Par::Normal: return EnviaTodo(par.cliente, datos, static_cast<size_t>(n));
    case Par::SoltandoRespuesta: return false;   // the reply is lost with the connection
    case Par::Detenido: return true;             // swallowed; the program hears nothing
    case Par::Retenido: return true;
    }
    return false;
}

void Intermediario::Corre()
{
    while (!m_fin) {
        std::vector<pollfd> fds;
        fds.push_back({m_escucha, POLLIN, 0});
        fds.push_back({m_aviso[0], POLLIN, 0});
        std::vector<Par> pares;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            if (m_cierraTodo) {
                for (Par& p : m_pares)
                    Cierra(p);
                m_pares.clear();
                m_cierraTodo = false;
            }
            // Poll runs without the lock on a copy. fds[2 + 2i] and fds[3 + 2i] are the client and
            // server of pares[i].
            pares = m_pares;
        }
        for (const Par& p : pares) {
            fds.push_back({p.cliente, POLLIN, 0});
            fds.push_back({p.servidor, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), 200) <= 0)
            continue;
        // A wake-up skips the round so the loop checks m_fin and m_cierraTodo again.
        if (fds[1].revents != 0) {
            char x[16];
            if (read(m_aviso[0], x, sizeof x) < 0) {
            }
            continue;
        }
        // New pairs from Acepta are polled from the next round on.
        if (fds[0].revents & POLLIN)
            Acepta();
        std::lock_guard<std::mutex> l(m_mutex);
        for (size_t i = 0; i < pares.size(); ++i) {
            // The pair as it is now (states change while data flows).
            Par* par = nullptr;
            for (Par& p : m_pares)
                if (p.id == pares[i].id)
                    par = &p;
            if (par == nullptr)
                continue;
            bool sigue = true;
            // The lock is released during I/O so the test thread can call Suelta or Arma. par
            // stays valid because only this thread adds or removes pairs.
            m_mutex.unlock();
            if (fds[2 + 2 * i].revents != 0)
                sigue = DelCliente(*par);
            // The server side is read only if the client side kept the pair.
            if (sigue && fds[3 + 2 * i].revents != 0)
                sigue = DelServidor(*par);
            m_mutex.lock();
            if (!sigue) {
                for (auto it = m_pares.begin(); it != m_pares.end(); ++it)
                    if (it->id == pares[i].id) {
                        Cierra(*it);
                        m_pares.erase(it);
                        break;
                    }
            }
        }
    }
}

void Pausa::Detiene()
{
    // m_detenido is set only when SIGSTOP was delivered; a pid of 0 or less is never signalled.
    if (m_pid > 0 && kill(m_pid, SIGSTOP) == 0)
        m_detenido = true;
}

void Pausa::Reanuda()
{
    // The exchange sends SIGCONT once, even if the destructor calls this again.
    if (m_detenido.exchange(false))
        kill(m_pid, SIGCONT);
}

int SesionPorIntermediario(const Intermediario& red)
{
    if (gConexion != nullptr)
        PQfinish(gConexion);
    // The relay's port replaces the server's, so all of the session's traffic passes through the
    // relay.
    gConexion = demo::Conecta(demo::Usuario(1), demo::Password(1), "suc01", std::to_string(red.Puerto()));
    gSucursal = "suc01";
    // The backend pid is the server process, which a Pausa can stop.
    return gConexion != nullptr ? PQbackendPID(gConexion) : 0;
}
