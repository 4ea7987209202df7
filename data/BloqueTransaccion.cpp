#include "data/BloqueTransaccion.h"

#include "data/Conexion.h"
#include "data/Espera.h"
#include "data/Excepcion.h"
#include "data/Llamada.h"
#include "data/Traza.h"

#include <cstring>

int gNivelTransaccion = 0;

namespace {

// The number of the transaction open on the server, one more at each BEGIN:
// a block knows by it whether its own transaction is the one still open.
unsigned gTransaccion = 0;
// An inner block has given the open transaction up.
bool gAbandonada = false;

bool Abandonada()
{
    return gAbandonada && gNivelTransaccion > 0;
}

// The transaction commands have a result of their own and are not traced.
PGresult* Comando(const char* comando)
{
    return Ejecuta(gConexion, comando, 0, nullptr);
}

// A transaction that ended without being committed, told as a lost
// connection when that is why.
[[noreturn]] void LanzaNoGuardada()
{
    if (ConexionCaida())
        throw cExcepcion(TextoConexionPerdida(), TipoFalla::ConexionPerdida);
    throw cExcepcion(wxString::FromUTF8("Una parte de la operación falló y la transacción se deshizo; no se "
                                        "guardó nada"));
}

} // namespace

void IniciaTransaccion()
{
    if (gNivelTransaccion == 0) {
        PQclear(Comando("BEGIN;"));
        ++gTransaccion;
        gAbandonada = false;
    }
    ++gNivelTransaccion;
}

void ConfirmaTransaccion()
{
    if (Abandonada()) {
        // Only the step back to 0 ends it, and with a ROLLBACK: whatever was
        // sent after the inner failure goes with it.
        if (gNivelTransaccion > 1)
            --gNivelTransaccion;
        else
            DeshaceTransaccion();
        LanzaNoGuardada();
    }
    if (gNivelTransaccion > 1) {
        --gNivelTransaccion;
        return;
    }
    // With the connection already gone the COMMIT never leaves: nothing was kept.
    if (ConexionCaida()) {
        gNivelTransaccion = 0;
        throw cExcepcion(TextoConexionPerdida(), TipoFalla::ConexionPerdida);
    }
    VuelcaTraza();
    PGresult* r = Comando("COMMIT;");
    gNivelTransaccion = 0;
    // Sent, but the reply was lost with the connection: only the server knows
    // whether it kept the transaction.
    if (ConexionCaida()) {
        PQclear(r);
        throw cExcepcion(TextoConexionPerdida() +
                             wxString::FromUTF8(" No se sabe si el servidor alcanzó a guardar la operación."),
                         TipoFalla::ConfirmacionIncierta);
    }
    // A transaction that failed on the server answers COMMIT with the tag
    // ROLLBACK: nothing was stored, and the caller must know it.
    const bool confirmado = r != nullptr && PQresultStatus(r) == PGRES_COMMAND_OK &&
                            std::strcmp(PQcmdStatus(r), "COMMIT") == 0;
    if (confirmado) {
        PQclear(r);
        return;
    }
    cExcepcion error = (r != nullptr && PQresultStatus(r) == PGRES_COMMAND_OK)
                           ? cExcepcion(wxString::FromUTF8("El servidor deshizo la transacción; no se guardó nada"))
                           : ErrorDe(r);
    PQclear(r);
    throw error;
}

void DeshaceTransaccion()
{
    VuelcaTraza();
    PQclear(Comando("ROLLBACK;"));
    gNivelTransaccion = 0;
}

cBloqueTransaccion::cBloqueTransaccion()
{
    IniciaTransaccion();
    m_nivel = gNivelTransaccion;
    m_transaccion = gTransaccion;
}

bool cBloqueTransaccion::Vigente() const
{
    return gNivelTransaccion >= m_nivel && gTransaccion == m_transaccion;
}

cBloqueTransaccion::~cBloqueTransaccion()
{
    if (!m_abierto || !Vigente())
        return;
    if (m_nivel > 1) {
        // The caller of an inner block may catch its failure and go on: the
        // transaction stays open for the outermost block to roll back, so
        // nothing sent until then is kept.
        gAbandonada = true;
        gNivelTransaccion = m_nivel - 1;
        return;
    }
    try {
        DeshaceTransaccion();
    } catch (...) {
        // Nothing may leave a destructor; the server ends the transaction
        // with the connection anyway.
        gNivelTransaccion = 0;
    }
}

void cBloqueTransaccion::Confirma()
{
    m_abierto = false;
    if (!Vigente())
        LanzaNoGuardada();
    ConfirmaTransaccion();
}

void AbandonaTransaccion()
{
    if (gNivelTransaccion >= 1)
        DeshaceTransaccion();
    else
        gNivelTransaccion = 0;
    VuelcaTraza();
}
