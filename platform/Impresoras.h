#ifndef KAVRO_PLATFORM_IMPRESORAS_H
#define KAVRO_PLATFORM_IMPRESORAS_H

// The printers of the print system (CUPS): the list of its destinations, and
// a raw job that hands uninterpreted bytes to one of them.

#include <cups/cups.h>

#include <cstddef>
#include <string>
#include <vector>

// One destination as the printer chooser shows it. Texts are UTF-8.
struct cDestinoImpresion
{
    std::string nombre;        // "queue" or "queue/instance", what cImpresoraRaw::Abre takes
    std::string descripcion;
    std::string ubicacion;
    bool predeterminado = false;
};

// The destinations of the print system in its own order (by name), the
// default one marked; empty when there are none or the scheduler is not
// reachable. With no destination, motivo (when given) says which of the two
// it is.
std::vector<cDestinoImpresion> DestinosDeImpresion(std::string* motivo = nullptr);

// One raw job of uninterpreted bytes on one queue, built in steps so the
// caller can report each one: open the queue, start the job, start its one
// document, write the bytes. A step fails when the step before it failed.
// A job that was started and not completed is cancelled on closing, so no
// half-sent job stays in the queue.
class cImpresoraRaw
{
public:
    cImpresoraRaw() = default;
    ~cImpresoraRaw() { Cierra(); }
    cImpresoraRaw(const cImpresoraRaw&) = delete;
    cImpresoraRaw& operator=(const cImpresoraRaw&) = delete;

    // Opens the queue by name ("queue" or "queue/instance"). The empty name
    // and a name the print system does not know open nothing: the empty name
    // never stands for the default printer.
    bool Abre(const std::string& nombre);
    // Creates the job with this title on the open queue.
    bool IniciaDocumento(const char* titulo);
    // Starts the job's one document in raw format, named as the job.
    bool IniciaPagina();
    // Sends the bytes in one piece and ends the document; true once the
    // scheduler has taken the whole document.
    bool Escribe(const void* datos, size_t tam);
    // Cancels a job that was not completed and lets go of the queue.
    void Cierra();
    // The print system's reason for the first step that failed (UTF-8),
    // empty while every step succeeded.
    const std::string& Motivo() const { return m_motivo; }

private:
    cups_dest_t* m_destino = nullptr;
    http_t* m_http = nullptr;
    std::string m_titulo;
    int m_trabajo = 0;
    bool m_documentoAbierto = false;
    bool m_completo = false;
    std::string m_motivo;

    bool Falla(const char* paso);
};

#endif
