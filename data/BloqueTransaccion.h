#ifndef KAVRO_DATA_BLOQUETRANSACCION_H
#define KAVRO_DATA_BLOQUETRANSACCION_H

// The database transactions of the session: counted levels of one server
// transaction, the block that ends its level when its scope ends, and the
// data side of the catch convention.

// The depth of the open transaction: 0 when none is open.
extern int gNivelTransaccion;

// Nested transactions: BEGIN on the step from 0 to 1, COMMIT on the step
// back to 0; the steps between only count. A COMMIT the server refuses
// throws its text (the depth is 0 afterwards: the server has ended the
// transaction). A transaction an inner block has given up (see
// cBloqueTransaccion) is never committed: confirming any level of it throws,
// and on the step back to 0 its ROLLBACK is sent instead.
void IniciaTransaccion();
void ConfirmaTransaccion();
// Rolls the whole transaction back, whatever the depth; the depth is 0
// afterwards.
void DeshaceTransaccion();

// One nested transaction for the scope it lives in: it begins on
// construction (IniciaTransaccion) and Confirma ends it
// (ConfirmaTransaccion). Left without Confirma, by an exception or
// otherwise, the outermost block rolls the whole transaction back
// (DeshaceTransaccion), so that no catcher has to remember it. An inner
// block left so gives the whole transaction up and sends nothing: the
// transaction stays open until the outermost block ends, so that nothing its
// caller sends meanwhile runs outside it, and then it is rolled back, the
// outermost Confirma throwing. A block whose transaction has been ended
// already (DeshaceTransaccion, AbandonaTransaccion, a refused COMMIT, a new
// connection) sends nothing more, and its Confirma throws.
class cBloqueTransaccion
{
public:
    cBloqueTransaccion();
    ~cBloqueTransaccion();
    cBloqueTransaccion(const cBloqueTransaccion&) = delete;
    cBloqueTransaccion& operator=(const cBloqueTransaccion&) = delete;

    // Throws as ConfirmaTransaccion, or when the block's transaction is
    // over; the block is over either way.
    void Confirma();

private:
    // The block's transaction is still the one open on the server.
    bool Vigente() const;

    int m_nivel;
    unsigned m_transaccion;
    bool m_abierto = true;
};

// The data side of the catch convention: ends any open transaction (ROLLBACK
// when the depth is 1 or more) and flushes the trace.
void AbandonaTransaccion();

#endif
