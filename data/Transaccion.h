#ifndef KAVRO_DATA_TRANSACCION_H
#define KAVRO_DATA_TRANSACCION_H

// The cashier's open transaction: the movements captured so far wait in six
// process-wide maps and are registered all at once, in one database
// transaction, by cTransaccion::Registra.

#include "data/Desenlace.h"
#include "data/Movimientos.h"
#include "data/Valores.h"

#include <map>
#include <vector>

extern std::map<int, cDeposito> gDepositos;
extern std::map<int, cRetiro> gRetiros;
extern std::map<int, cTabulacion> gTabulaciones;
extern std::map<int, cDispersion> gDispersiones;
extern std::map<int, cAbonoPrestamo> gAbonos;
extern std::map<int, cInversion> gInversiones;

// Adds a copy of an item under the key that follows the last one (the number
// of items plus 1), so the map keeps the order of capture.
template <class Registro>
void AgregaPendiente(std::map<int, Registro>& mapa, const Registro& registro)
{
    mapa.emplace(static_cast<int>(mapa.size()) + 1, registro);
}

// The cash each deposit and each investment carries, in key order.
struct cRepartoEfectivo
{
    std::vector<double> depositos;
    std::vector<double> inversiones;
    double sobrante = 0;   // what no item carries
};

// Cash goes to the deposits first and the investments get what is left: an
// item carries all of its amount while the cash lasts and the rest of the
// cash after that. With no cash to spread (0 or less) every item keeps the
// cash it was captured with.
cRepartoEfectivo ReparteEfectivo(double efectivo, const std::map<int, cDeposito>& depositos,
                                 const std::map<int, cInversion>& inversiones);

class cTransaccion
{
public:
    int transaccionid = 0;
    double efectivo = 0;     // cash received minus cash handed out
    int factura = 0;
    cFecha fecha;
    char folio[28] = {};
    int folioinicial = 0;
    // The server session the last registration ran on: the one to end when
    // its COMMIT goes unanswered.
    cSesionServidor sesion;

    // Empties the six maps and forgets the transaction and invoice numbers.
    void Limpia();
    // Takes a transaction id (and an invoice number when loan payments are
    // pending), then writes every pending item in one database transaction.
    // Throws the first failure once that transaction is over: rolled back on
    // the way out by its block, or refused at COMMIT, so that nothing of it
    // is kept; only a COMMIT whose reply was lost leaves the outcome to the
    // server (TipoFalla::ConfirmacionIncierta). The pending maps are never
    // changed.
    void Registra();
    // The folio text of a registered transaction; empty when it has none.
    const char* LeeFolio(int transaccion);
    // The first folio of a registered transaction; 0 when it has none.
    int LeeFolioInicial(int transaccion);

private:
    template <class Registro, class Completa>
    void RegistraCada(const std::map<int, Registro>& pendientes, Registro& trabajo, Completa completa);
};

#endif
