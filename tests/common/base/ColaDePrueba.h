#ifndef KAVRO_TESTS_COLADEPRUEBA_H
#define KAVRO_TESTS_COLADEPRUEBA_H

// Printing tests against the tests' own CUPS scheduler (scripts/services/cups.sh):
// a raw queue whose device is a listener of this process, and what the
// scheduler itself says about its queues and jobs, asked over IPP.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A raw queue made for one test, deleted with the object. Its device is
// socket://127.0.0.1:<port of a listener here>; every connection the
// scheduler's backend opens is kept as the bytes of one job.
class cColaDePrueba
{
public:
    cColaDePrueba();
    ~cColaDePrueba();
    cColaDePrueba(const cColaDePrueba&) = delete;
    cColaDePrueba& operator=(const cColaDePrueba&) = delete;

    const std::string& Nombre() const { return m_nombre; }
    // True when the listener runs and the scheduler took the queue.
    bool Lista() const { return m_lista; }
    // The bytes of connection n (from 0) once the backend has closed it;
    // nothing when it has not come within the wait.
    std::optional<std::string> Recibido(size_t n, std::chrono::seconds espera = std::chrono::seconds(30));
    // Connections received so far.
    size_t Recibidos() const;
    // Makes the queue refuse new jobs, as cupsreject does.
    bool Rechaza();

private:
    void Escucha();

    std::string m_nombre;
    int m_socket = -1;
    int m_puerto = 0;
    bool m_lista = false;
    std::atomic<bool> m_fin{false};
    std::thread m_hilo;
    mutable std::mutex m_mutex;
    std::condition_variable m_llegada;
    std::vector<std::string> m_recibidos;
};

// One job as the scheduler lists it (every queue, finished jobs included).
struct cTrabajoVisto
{
    int id = 0;
    std::string cola;
    std::string titulo;
    std::string formato;
    int estado = 0;   // ipp_jstate_t
};
std::vector<cTrabajoVisto> TrabajosDelPlanificador();
// The id of the scheduler's newest job; 0 when it has none. Job ids only
// grow, but the scheduler may drop finished jobs from its list (a queue
// taken away takes its jobs with it), so "no job was made since" is
// UltimoTrabajo() <= the id read before, never equality.
int UltimoTrabajo();

// The queue names the scheduler holds, and its default queue.
std::vector<std::string> ColasDelPlanificador();
std::string ColaPredeterminada();

#endif
