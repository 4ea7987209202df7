#ifndef KAVRO_DATA_EXCEPCION_H
#define KAVRO_DATA_EXCEPCION_H

// The one exception type of the program, the kinds of failure it tells apart
// and the SQLSTATEs they follow from.

#include <wx/string.h>

#include <exception>
#include <string>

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

// Whether a SQLSTATE is of class 08: the connection is gone.
bool EsDeConexion(const char* estado);

// The words a lost connection is told with.
wxString TextoConexionPerdida();

#endif
