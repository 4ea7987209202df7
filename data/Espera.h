#ifndef KAVRO_DATA_ESPERA_H
#define KAVRO_DATA_ESPERA_H

// Sending one statement and waiting for its reply: how long the wait may
// last, and what a reply that is late or never comes does to the session.

#include <libpq-fe.h>
#include <wx/string.h>

// Seconds a statement may wait for the first byte of the server's reply.
// Then, on a link that still works, the server is asked to cancel it (it
// ends with the late-reply text, the session stays); on a dead link, or
// when not even the cancel is answered within a few seconds more, the
// connection is taken as lost (the socket is shut, libpq then reports the
// connection bad). 30 unless a test shortens it. 0: no limit.
extern int gEsperaRespuesta;

// Whether the last statement sent was cancelled because its reply was late:
// the server is there but busy, nothing of the statement was done, and the
// session is still good. A failed writer then throws TextoRespuestaTardia.
bool RespuestaTardia();
// The words a late reply is told with ("El servidor no ha respondido…"); the
// caller adds what the cashier should do.
wxString TextoRespuestaTardia();

// While it lives, statements wait for their reply as long as it takes (a
// synchronisation with the central server may run for minutes); the TCP
// keepalives still end a network that went dead.
class cEsperaSinLimite
{
public:
    cEsperaSinLimite() : m_antes(gEsperaRespuesta) { gEsperaRespuesta = 0; }
    ~cEsperaSinLimite() { gEsperaRespuesta = m_antes; }
    cEsperaSinLimite(const cEsperaSinLimite&) = delete;
    cEsperaSinLimite& operator=(const cEsperaSinLimite&) = delete;

private:
    int m_antes;
};


// As PQexecParams with text arguments and results, but a reply that never
// comes ends the connection instead of freezing the program (see
// gEsperaRespuesta). nullptr without a connection or when the statement
// could not be sent.
PGresult* Ejecuta(PGconn* c, const char* sentencia, int n, const char* const* valores);

// Whether a result is the error of a statement the server cancelled.
bool EsCancelada(const PGresult* r);

#endif
