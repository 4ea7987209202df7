#ifndef KAVRO_TESTS_INTERMEDIARIO_H
#define KAVRO_TESTS_INTERMEDIARIO_H

// A TCP relay between the program and the demo database, on a free port of
// 127.0.0.1, that can fail the way a network does: drop the server's reply
// to a given client message and close, drop the message itself and close,
// stall (keep the sockets open and pass nothing back), or hold the message
// itself and deliver it late, once the program has given up. It can also
// close every connection and refuse new ones, as a stopped server, and run
// a step of the test's own at the moment the message goes by.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class Intermediario
{
public:
    enum class Modo
    {
        SoltarRespuesta,   // forward the message, drop the reply, close
        SoltarPeticion,    // drop the message itself, close
        Detener,           // forward the message, then pass nothing back
        Retener,           // pass nothing either way, keep the server's side
                           // open even once the client has gone, and forward
                           // the message when Suelta is called
        Pasar              // relay as usual (only the step of Arma runs)
    };

    // Relays to the test database (KAVRO_DB_HOST, KAVRO_DB_PORT).
    Intermediario();
    ~Intermediario();
    Intermediario(const Intermediario&) = delete;
    Intermediario& operator=(const Intermediario&) = delete;

    int Puerto() const { return m_puerto; }

    // The n-th client message (counted from now, over all connections) that
    // holds marca fails in the given way; with rechazaNuevas, connections
    // made after it are closed at once, as by a server that went away.
    void Arma(const std::string& marca, int ocurrencia, Modo modo, bool rechazaNuevas = false);
    // The same, and antes runs on the relay's thread when the message
    // arrives, before it goes on.
    void Arma(const std::string& marca, int ocurrencia, Modo modo, std::function<void()> antes);
    // Delivers a held message to the server; whatever the server answers is
    // dropped.
    void Suelta();
    // Whether the armed failure has happened.
    bool Disparado() const { return m_disparado; }

    // Closes every connection and refuses new ones; Enciende accepts again.
    void Apaga();
    void Enciende();

private:
    struct Par
    {
        int id = 0;
        int cliente = -1;   // -1 once a client with a held message went
        int servidor = -1;
        enum Estado { Normal, SoltandoRespuesta, Detenido, Retenido } estado = Normal;
        std::string retenido;   // the held bytes
    };

    void Corre();
    void Acepta();
    // False when the pair is to be closed.
    bool DelCliente(Par& par);
    bool DelServidor(Par& par);
    static void Cierra(Par& par);

    int m_escucha = -1;
    int m_puerto = 0;
    int m_aviso[2] = {-1, -1};
    std::string m_host, m_puertoDestino;

    std::mutex m_mutex;
    std::vector<Par> m_pares;
    std::string m_marca;
    int m_faltan = 0;
    Modo m_modo = Modo::SoltarRespuesta;
    bool m_rechazaNuevas = false;
    std::function<void()> m_antes;
    int m_siguiente = 0;
    bool m_apagado = false;
    bool m_cierraTodo = false;
    std::atomic<bool> m_disparado{false};
    std::atomic<bool> m_fin{false};
    std::thread m_hilo;
};

// A process of the server paused by the test (SIGSTOP), as a server that
// stops answering for a while; it runs again (SIGCONT) on Reanuda or when
// the object goes, whatever the test did meanwhile. Only that process.
class Pausa
{
public:
    explicit Pausa(int pid) : m_pid(pid) {}
    ~Pausa() { Reanuda(); }
    Pausa(const Pausa&) = delete;
    Pausa& operator=(const Pausa&) = delete;

    void Detiene();
    void Reanuda();

private:
    int m_pid;
    std::atomic<bool> m_detenido{false};
};

// Puts in gConexion a connection of demo cashier 1 through the relay, as the
// login leaves it (gSucursal "suc01", so it can be opened again), closing
// the one there; returns its backend's pid, 0 when it cannot connect.
int SesionPorIntermediario(const Intermediario& red);

#endif
