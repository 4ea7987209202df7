#include "data/BloqueTransaccion.h"

#include "data/Conexion.h"
#include "data/Espera.h"
#include "data/Excepcion.h"
#include "data/Llamada.h"
#include "data/Traza.h"

#include <cstring>

int gNivelTransaccion = 0;

namespace {

// The transaction commands have a result of their own and are not traced.
PGresult* Comando(const char* comando)
{
    return Ejecuta(gConexion, comando, 0, nullptr);
}

} // namespace

void IniciaTransaccion()
{
    if (gNivelTransaccion == 0)
        PQclear(Comando("BEGIN;"));
    ++gNivelTransaccion;
}

void ConfirmaTransaccion()
{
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
}

cBloqueTransaccion::~cBloqueTransaccion()
{
    // Below its own depth, the transaction has been ended already (by an
    // inner block's rollback, a refused COMMIT or a new connection).
    if (!m_abierto || gNivelTransaccion < m_nivel)
        return;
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
