#ifndef KAVRO_DATA_CONEXION_H
#define KAVRO_DATA_CONEXION_H

// The one database connection, the process-wide values of the session, the
// call helper every stored-function call goes through, the nested database
// transactions and the catch convention of the user actions.

#include <libpq-fe.h>
#include <wx/string.h>

#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

class cFecha;

extern PGconn* gConexion;
extern PGresult* gResultado;
extern PGresult* gResultadoMovimientos;
extern bool gConectado;
extern int gNivelTransaccion;
extern int gSucursalId;
extern int gAutorizacionId;
extern wxString gUsuario, gSucursal, gBD, gServidor, gPuerto;
extern wxString gBDRemoto, gServidorRemoto, gPuertoRemoto;
extern wxString gSerie, gNombreSucursal, gEncabezadoReporte, gClaveInicial;
extern wxString gBusquedaClave;

// What a failure means for the one who called.
enum class TipoFalla
{
    Rechazo,              // the server (or a validation) refused: nothing changed
    ConexionPerdida,      // the connection dropped before any COMMIT was sent
    ConfirmacionIncierta  // the connection dropped after COMMIT was sent: the
                          // server may or may not have kept the transaction
};

// The SQLSTATEs the program tells apart. A lost connection is class 08:
// the server's own code when it sent one, 08006 when the client found the
// connection gone, and 08007 (transaction resolution unknown) when it went
// with a COMMIT unanswered.
constexpr const char* kEstadoSinPermiso = "42501";
constexpr const char* kEstadoConexionPerdida = "08006";
constexpr const char* kEstadoConfirmacionIncierta = "08007";
// A statement the server cancelled on request (query_canceled): the program
// asks for it when a reply is late.
constexpr const char* kEstadoCancelada = "57014";

// The one exception type of the program: the server's message or a fixed
// validation text, copied, and the SQLSTATE of the failure ("" for a
// refusal of the program itself). What kind of failure it was follows from
// the SQLSTATE.
class cExcepcion : public std::exception
{
public:
    explicit cExcepcion(const wxString& texto, TipoFalla falla = TipoFalla::Rechazo);
    cExcepcion(const wxString& texto, const std::string& estado);
    // A server text, in ISO-8859-1 bytes, with its SQLSTATE.
    static cExcepcion DelServidor(const char* latin1, const char* estado = nullptr);
    // A text of the client library itself, in the locale's encoding.
    static cExcepcion DelCliente(const char* local);

    const wxString& Texto() const { return m_texto; }
    const char* what() const noexcept override { return m_utf8.c_str(); }
    // The five characters of the SQLSTATE, or "".
    const std::string& Estado() const { return m_estado; }
    TipoFalla Tipo() const;
    // The connection is gone (before or after a COMMIT).
    bool SinConexion() const { return Tipo() != TipoFalla::Rechazo; }
    // The session's role lacks a right on what it called (not a refusal of
    // the business rules, which the server words itself).
    bool SinPermiso() const { return m_estado == kEstadoSinPermiso; }

private:
    wxString m_texto;
    std::string m_utf8;
    std::string m_estado;
};

// The words a lost connection is told with.
wxString TextoConexionPerdida();

// Whether the connection is gone: none was opened, or libpq has marked it
// bad (the server closed it, the network failed, a reply never came).
bool ConexionCaida();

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

// Opens the session's connection: any earlier one, good, half-open or
// failed, is closed first. Each setting is passed as itself (the database
// name is not read as a connection string, so no field can bring in other
// options), texts travel as LATIN1, and a server that does not answer ends
// the attempt, as a silent network later ends the session's statements, in
// about half a minute. Then sets the search path "public, <gSucursal>". A
// failure closes the connection and throws its text.
void AbreConexion(const wxString& servidor, const wxString& puerto, const wxString& bd, const wxString& usuario,
                  const wxString& password);

// Closes the connection, whether it is open, half-open or failed, and marks
// the session as not connected.
void CierraConexion();

// On an open connection: sets the search path "public, <gSucursal>" for the
// whole session. Throws the server's text.
void PreparaSesion();

// Opens the session's connection again with the settings it was opened with
// (libpq keeps them, the password included, in memory only) and sets the
// search path again. Any open transaction is gone with the old connection.
// False when the server cannot be reached.
bool Reconecta();

// Reconnects when the connection is gone; throws the lost-connection text
// when it cannot. Does nothing inside an open transaction.
void AseguraConexion();

// The arguments of one call, in order, as the text the server receives.
// Their types are given by casts in the statement text.
class cParametros
{
public:
    cParametros& Entero(long long valor);
    cParametros& Importe(double valor);         // six decimals, a point always
    cParametros& Fecha(const cFecha& fecha);    // year-month-day
    cParametros& Texto(const char* latin1);     // bytes as the record holds them
    cParametros& Texto(const wxString& texto);  // converted to ISO-8859-1
    cParametros& Nulo();

    const std::vector<std::optional<std::string>>& Valores() const { return m_valores; }

private:
    std::vector<std::optional<std::string>> m_valores;
};

// How a statement appears in the trace.
enum class Traza
{
    Ninguna,   // carries a password or an authorisation code: not written
    Simple,    // written bare
    Query      // written after "query "
};

// Writes one line of the trace to standard output, in ISO-8859-1. A line
// break inside the text is written as \n (or \r), so every call stays one
// line. On a terminal each line is shown at once; to a file or a pipe the
// trace goes in blocks, written out by VuelcaTraza, which runs before each
// COMMIT and ROLLBACK, whenever a cExcepcion is made and before an error box,
// whenever the program waits for the cashier (the application's idle time)
// and by the C library at exit.
void EscribeTraza(const wxString& linea);

// The trace line of a statement: its text with the arguments put in place.
void EscribeTraza(const char* sentencia, const cParametros& parametros);

// Writes out what the trace holds.
void VuelcaTraza();

// Sends one statement on gConexion and keeps its result in gResultado (the
// previous one is freed). Returns gResultado.
PGresult* Llama(const char* sentencia, const cParametros& parametros = cParametros(),
                Traza traza = Traza::Simple);

// As Llama, for writers: anything but a successful status throws the
// server's text.
PGresult* LlamaEscritura(const char* sentencia, const cParametros& parametros, Traza traza);

// Replaces a process-wide result, freeing the one it held.
void FijaResultado(PGresult*& destino, PGresult* nuevo);
void LimpiaResultado();

bool ResultadoCorrecto(const PGresult* r);
// The server's error text of a result, or of the connection when there is none.
cExcepcion ErrorDe(const PGresult* r);

// Sends a command with a result of its own that is neither traced nor
// examined (the commands around the photo export).
void ComandoSinTraza(const char* comando);

// Nested transactions: BEGIN on the step from 0 to 1, COMMIT on the step
// back to 0. A COMMIT the server refuses throws its text (the depth is 0
// afterwards: the server has ended the transaction).
void IniciaTransaccion();
void ConfirmaTransaccion();
void DeshaceTransaccion();

// One nested transaction for the scope it lives in: it begins on
// construction (IniciaTransaccion) and Confirma ends it
// (ConfirmaTransaccion). Left without Confirma, by an exception or
// otherwise, the whole transaction is rolled back (DeshaceTransaccion), so
// that no catcher has to remember it; when an inner one has done so already,
// the outer ones send nothing more.
class cBloqueTransaccion
{
public:
    cBloqueTransaccion();
    ~cBloqueTransaccion();
    cBloqueTransaccion(const cBloqueTransaccion&) = delete;
    cBloqueTransaccion& operator=(const cBloqueTransaccion&) = delete;

    // Throws as ConfirmaTransaccion; the block is over either way.
    void Confirma();

private:
    int m_nivel;
    bool m_abierto = true;
};

// The data side of the catch convention: ends any open transaction (ROLLBACK
// when the depth is 1 or more) and flushes the trace.
void AbandonaTransaccion();
// A text as an error box shows it: a run of more than 60 characters without
// a blank is broken into lines and the whole is cut after 1200 characters,
// so that no text makes the box wider or taller than the screen.
wxString TextoDeCaja(const wxString& texto);

// ISO-8859-1 bytes of a text, one per character; a character outside it
// becomes '?'.
std::string ALatin1(const wxString& texto);
// Throws, naming it, at the first character of a typed text that
// ISO-8859-1 cannot hold (the server would keep a '?' for it); campo starts
// the message ("El concepto").
void ExigeLatin1(const wxString& texto, const wxString& campo);
// A typed text on one line: each line break (CR LF, CR or LF) becomes a blank.
wxString EnUnaLinea(const wxString& texto);
// A text from ISO-8859-1 bytes.
wxString DeLatin1(const char* latin1);
// The text in capitals: the Latin letters, accented ones included, whatever
// the locale of the process (the toolkit sets none, and the C locale knows
// only the unaccented letters).
wxString Mayusculas(const wxString& texto);
// A text from bytes in the locale's multibyte encoding (the messages libpq
// writes itself); bytes that are not valid there are read as ISO-8859-1.
wxString DeLocal(const char* bytes);
// The bytes without their trailing white space; the first byte always stays.
std::string RecortaDerecha(const char* texto);

// The bounded copy into a fixed-width field: an over-long text is cut and the
// field always ends in a zero byte.
void CopiaAcotada(char* destino, size_t tam, const char* origen);
template <size_t N>
inline void CopiaCampo(char (&destino)[N], const char* origen)
{
    CopiaAcotada(destino, N, origen);
}
template <size_t N>
inline void CopiaCampo(char (&destino)[N], const wxString& texto)
{
    CopiaAcotada(destino, N, ALatin1(texto).c_str());
}

// Reads the columns of one row of a result, by position. A missing row or
// column reads as the empty text, so a short result never crashes a fill.
class cLectorFila
{
public:
    cLectorFila(const PGresult* resultado, int fila) : m_r(resultado), m_fila(fila) {}

    const char* Valor(int columna) const;

    template <size_t N>
    void operator()(int columna, char (&destino)[N]) const { CopiaAcotada(destino, N, Valor(columna)); }
    void operator()(int columna, int& destino) const;      // decimal integer, 0 when empty
    void operator()(int columna, long& destino) const;
    void operator()(int columna, double& destino) const;   // plain decimal, not rounded
    void operator()(int columna, bool& destino) const;     // true only for "1"
    void operator()(int columna, cFecha& destino) const;
    void Moneda(int columna, double& destino) const;       // rounded to cents
    // The column read as an integer and kept as the character of that code.
    void Caracter(int columna, char (&destino)[2]) const;

private:
    const PGresult* m_r;
    int m_fila;
};

int EnteroDe(const char* texto);
double DecimalDe(const char* texto);

// Rows of a result, 0 for none.
int Filas(const PGresult* r);

#endif
