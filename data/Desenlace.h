#ifndef KAVRO_DATA_DESENLACE_H
#define KAVRO_DATA_DESENLACE_H

// A registration whose COMMIT went unanswered, and how its outcome is
// settled: the server is asked only once no session can still commit it,
// and the question is kept, in the user's settings store, until it has been
// answered.

#include "data/Folios.h"
#include "data/Valores.h"

#include <wx/string.h>

#include <optional>
#include <string>

// One session of the server: its backend's process id and when it started
// (seconds since the epoch, as the server writes them). The two together
// name it even when the process id is later given to another session.
struct cSesionServidor
{
    int pid = 0;
    std::string inicio;
};

// The session gConexion is on, asked of the server once per session. Empty
// when it cannot be read (the outcome is then settled by the server's wait
// alone, see ResuelveConfirmacion).
cSesionServidor SesionActual();

// A registration in doubt: what the server must be asked about, and what the
// cashier is told of it once it answers.
struct cRegistroDudoso
{
    int transaccionid = 0;
    cSesionServidor sesion;   // the session that sent the COMMIT
    cFecha fecha;             // the transaction's date, for the receipt
    wxString cliente;         // the client's key and name, as the screen showed them
};

enum class Desenlace
{
    Registrada,     // the server kept it: it has its folios
    NoRegistrada,   // nothing of it was kept, and nothing can be any more
    EnEspera,       // the old session or its transaction outlived the wait
    Desconocido     // the server cannot be asked (causa says why)
};

struct cDesenlace
{
    Desenlace estado = Desenlace::Desconocido;
    wxString causa;
    cFolioRegistrado folio;   // Registrada, from DecideRegistroDudoso: the transaction's folio
};

// How long one step of the resolution may wait on the server, in
// milliseconds: a third of the reply limit (10 s), so that the wait itself
// is never taken for a late reply.
int EsperaDesenlace();

// Settles a registration in doubt, on the session's connection (opened again
// first when it is gone). The session that sent the COMMIT, when it still
// lives, is ended and waited for, so that a COMMIT the server received but
// has not carried out is either done or gone; then the server counts the
// transaction's folios under the transaction's row lock, which waits for
// any database transaction still holding it. Each wait lasts at most espera
// milliseconds; past it the answer is EnEspera and the question stays open.
cDesenlace ResuelveConfirmacion(const cRegistroDudoso& dudoso, int espera);

// What a registration in doubt came to, as the cashier is to be told it. The
// server is asked (ResuelveConfirmacion); registered comes with the
// transaction's folio (LeeFolioRegistrado). Registered or not registered,
// the question is answered and forgotten (OlvidaRegistroDudoso); while the
// server waits, or cannot be asked, it stays, to be asked again.
cDesenlace DecideRegistroDudoso(const cRegistroDudoso& dudoso, int espera);

// The registration in doubt of the session's login (user, server, port and
// database), if any. It is kept in the program's settings store when there
// is one (wxConfigBase::Get), so it outlives the cashier screen and the
// program, and in memory otherwise.
std::optional<cRegistroDudoso> RegistroDudoso();
void GuardaRegistroDudoso(const cRegistroDudoso& dudoso);
void OlvidaRegistroDudoso();

#endif
