#ifndef KAVRO_DATA_MOVIMIENTOS_H
#define KAVRO_DATA_MOVIMIENTOS_H

// The movements of a cashier transaction and the lines of its cash count,
// each written through one stored function. The movement records are plain
// values copied into and out of the pending maps; a record made without
// arguments writes its trace word.

#include "data/Valores.h"

// What every movement on a savings contract carries, in this order.
class cMovimientoContrato
{
public:
    int transaccionid = 0;   // set by the registration
    int clienteid = 0;
    int numero = 0;          // member number within a group operation, 0 otherwise
    int contratoid = 0;
    char serie[4] = {};
    cFecha fecha;            // set by the registration
    char producto[8] = {};
    double importe = 0;
    double efectivo = 0;     // the part paid in cash

protected:
    cMovimientoContrato() = default;
};

// A deposit to a savings contract.
class cDeposito : public cMovimientoContrato
{
public:
    char clave[21] = {};     // shown, not sent
    char concepto[259] = {};

    cDeposito();   // writes "deposito"
    cDeposito(const cDeposito&) = default;
    cDeposito& operator=(const cDeposito&) = default;
    void Copia(const cDeposito& otro) { *this = otro; }
    void Registra();
};

// A withdrawal from a savings contract: the fields of a deposit, then the
// authorisation code that allowed it.
class cRetiro : public cDeposito
{
public:
    int autorizacionid = 0;  // 0 when the product asks for none

    cRetiro() = default;     // writes "deposito"
    void Copia(const cRetiro& otro) { *this = otro; }
    void Registra();
};

// An investment; it has no concept.
class cInversion : public cMovimientoContrato
{
public:
    char clave[24] = {};

    cInversion();   // writes "dispersaprestamo"
    cInversion(const cInversion&) = default;
    cInversion& operator=(const cInversion&) = default;
    void Copia(const cInversion& otra) { *this = otra; }
    void Registra();
};

// A loan disbursement paid into a savings contract; importe and efectivo are
// not used and go as 0.
class cDispersion : public cMovimientoContrato
{
public:
    char clave[24] = {};
    int prestamoid = 0;
    double monto = 0;        // the amount disbursed

    cDispersion();   // writes "dispersaprestamo"
    cDispersion(const cDispersion&) = default;
    cDispersion& operator=(const cDispersion&) = default;
    void Copia(const cDispersion& otra) { *this = otra; }
    void Registra();
};

// A loan payment.
class cAbonoPrestamo
{
public:
    int transaccionid = 0;
    int clienteid = 0;
    int numero = 0;          // member number within a group payment, 0 otherwise
    int campo4 = 0;
    int prestamoid = 0;
    char serie[4] = {};
    cFecha fecha;
    double capital = 0, interes = 0, moratorio = 0, iva = 0, total = 0;
    double bonificacioninteres = 0, bonificacionmoratorio = 0;
    char clave[24] = {};
    int factura = 0;
    int autorizacionid = 0;  // the code that allowed the bonuses, 0 when none

    cAbonoPrestamo();   // writes "AbonoPrestamo"
    cAbonoPrestamo(const cAbonoPrestamo&) = default;
    cAbonoPrestamo& operator=(const cAbonoPrestamo&) = default;
    void Copia(const cAbonoPrestamo& otro) { *this = otro; }
    void Registra();
};

// One line of the cash count: pieces of one instrument received (positive)
// or handed out (negative).
class cTabulacion
{
public:
    int tabulacionid = 0;
    int sucursalid = 0;
    int instrumentoid = 0;
    double cantidad = 0;
    double valor = 0;
    double importe = 0;
    char texto6[11] = {}, texto7[21] = {}, texto8[24] = {};
    int transaccionid = 0;
    bool modificado = false, nuevo = false;

    void Copia(const cTabulacion& otra) { *this = otra; }
    // True, or throws the fixed text of the first rule the line breaks.
    bool Valida() const;
    // Writes the line only when modificado is set, after Valida.
    void Registra();
};

#endif
