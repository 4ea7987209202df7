#ifndef KAVRO_DATA_BLOQUETRANSACCION_H
#define KAVRO_DATA_BLOQUETRANSACCION_H

// The database transactions of the session: counted levels of one server
// transaction, the block that ends its level when its scope ends, and the
// data side of the catch convention.

// The depth of the open transaction: 0 when none is open.
extern int gNivelTransaccion;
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

#endif
