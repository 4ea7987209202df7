#ifndef KAVRO_TESTS_INTERMEDIARIO_H
#define KAVRO_TESTS_INTERMEDIARIO_H

// A TCP relay between the program and the demo database, on a free port of
// 127.0.0.1, that can fail the way a network does: drop the server's reply
// to a given client message and close, drop the message itself and close,
// or stall (keep the sockets open and pass nothing back). It can also close
// every connection and refuse new ones, as a stopped server.

#include <atomic>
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
        Detener            // forward the message, then pass nothing back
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
    // Whether the armed failure has happened.
    bool Disparado() const { return m_disparado; }

    // Closes every connection and refuses new ones; Enciende accepts again.
    void Apaga();
    void Enciende();

private:
    struct Par
    {
        int cliente = -1;
        int servidor = -1;
        enum Estado { Normal, SoltandoRespuesta, Detenido } estado = Normal;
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
    bool m_apagado = false;
    bool m_cierraTodo = false;
    std::atomic<bool> m_disparado{false};
    std::atomic<bool> m_fin{false};
    std::thread m_hilo;
};

// Puts in gConexion a connection of demo cashier 1 through the relay, as the
// login leaves it (gSucursal "suc01", so it can be opened again), closing
// the one there; returns its backend's pid, 0 when it cannot connect.
int SesionPorIntermediario(const Intermediario& red);

#endif
