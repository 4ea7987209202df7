/*
 * Reads clients and loans from the server into fixed records and three loan lists. A typed key is
 * first normalised by ClaveEnviada, and BuscaClientePorClave then fetches the client's id, name
 * and key. cCliente and cPrestamo fill themselves from row 0 of a reader, and cPrestamo::Carga
 * goes on to rebuild gAvales, gGarantias and gMinistraciones for that loan. CalculaAbono writes
 * the server's payment figures into the loan, and Limpia and Copia keep seven of those fields
 * apart from the rest. ExportaFoto writes the client's photo to foto.jpg in the working directory.
 */
#include "data/Clientes.h"

#include "data/Conexion.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Traza.h"

#include <cstdio>
#include <string>

std::string ClaveEnviada(const wxString& tecleada)
{
    // The key is uppercased before encoding and cut after it, so the limit counts Latin-1 bytes: a
    // key of kLargoClaveCliente + 2 characters loses its last two.
    std::string clave = ALatin1(Mayusculas(tecleada));
    if (clave.size() > kLargoClaveCliente)
        clave.resize(kLargoClaveCliente);
    return clave;
}

bool BuscaClientePorClave(const std::string& clave, cClienteDeClave& cliente, bool conTraza)
{
    Llama("select * from fclientexclave($1::text)", cParametros().Texto(clave.c_str()),
          conTraza ? Traza::Simple : Traza::Ninguna);
    // Whether the client was found comes from the row count alone; the fields below are read from
    // row 0 and written into cliente in both cases.
    const bool encontrado = Filas(gResultado) >= 1;
    const cLectorFila fila(gResultado, 0);
    cliente.id = EnteroDe(fila.Valor(0));
    cliente.nombre = DeLatin1(fila.Valor(1));
    cliente.clave = fila.Valor(2);
    // When the server returns the client with an empty key column, the searched key stands in for
    // it; with no row, the key stays empty.
    if (cliente.clave.empty() && encontrado)
        cliente.clave = clave;
    LimpiaResultado();
    return encontrado;
}

std::map<int, cAval> gAvales;
std::map<int, cGarantia> gGarantias;
std::map<int, cMinistracion> gMinistraciones;

// ---- cCliente

void cCliente::Limpia()
{
    *this = cCliente();
}

void cCliente::Llena(int fila)
{
    const cLectorFila c(gResultado, fila);
    c(0, clienteid);
    c(1, entero1);
    c(2, texto2);
    c(3, texto3);
    c(4, entero4);
    c(5, entero5);
    c(6, entero6);
    c(7, entero7);
    c(8, entero8);
    c(9, entero9);
    c(10, entero10);
    c(11, entero11);
    c(12, entero12);
    c(13, entero13);
    c(14, entero14);
    c(15, entero15);
    c(16, entero16);
    c(17, entero17);
    c(18, entero18);
    c(19, entero19);
    c(20, entero20);
    c(21, entero21);
    c(22, entero22);
    c(23, entero23);
    c(24, entero24);
    c(25, fecha25);
    c(26, clave);
    c(27, nombre);
    c(28, paterno);
    c(29, materno);
    c(30, texto30);
    c(31, texto31);
    c(32, texto32);
    c(33, texto33);
    c(34, fecha34);
    c(35, entero35);
    c(36, texto36);
    c(37, texto37);
    c(38, texto38);
    c(39, texto39);
    c(40, texto40);
    c(41, texto41);
    c(42, texto42);
    c(43, texto43);
    c(44, texto44);
    c(45, entero45);
    c(46, entero46);
    c(47, texto47);
    c.Moneda(48, importe48);
    c.Moneda(49, importe49);
    c.Moneda(50, importe50);
    c(51, entero51);
    c(52, texto52);
    c(53, texto53);
    c(54, texto54);
    c(55, texto55);
    c.Moneda(56, importe56);
    c(57, entero57);
    c(58, entero58);
    c(59, texto59);
    c(60, texto60);
    c(61, texto61);
    c(62, texto62);
    c(63, texto63);
    c(64, texto64);
    modificado = nuevo = false;
}

void cCliente::Lee()
{
    // An id below 1 sends nothing and leaves the record untouched.
    if (clienteid < 1)
        return;
    Llama("select * from scliente($1::integer)", cParametros().Entero(clienteid), Traza::Query);
    TerminaLectura(*this);
}

void cCliente::LeePorClave(const char* texto)
{
    Llama("select * from scliente($1::text)", cParametros().Texto(texto), Traza::Query);
    TerminaLectura(*this);
}

int cCliente::ExportaFoto(int clienteid)
{
    LlamaEscritura("select * from sfoto($1::integer)", cParametros().Entero(clienteid), Traza::Query);
    // The first column of the first row is used as the photo's large-object id; no row, or an id
    // of 0, means the client has no photo.
    const int foto = Filas(gResultado) >= 1 ? EnteroDe(cLectorFila(gResultado, 0).Valor(0)) : 0;
    LimpiaResultado();

    // The old photo goes first, so a client without one never shows another's.
    std::remove("foto.jpg");
    // With no photo, or no connection to export through, the old file is already gone and the id
    // is returned as it is.
    if (foto == 0 || gConexion == nullptr)
        return foto;

    // The export needs a transaction block; one already open (never the case
    // at the photo query) is not ended here.
    const bool propia = PQtransactionStatus(gConexion) == PQTRANS_IDLE;
    if (propia)
        ComandoSinTraza("begin");
    // lo_export returns 1 on success; it writes the large object to foto.jpg, relative to the
    // working directory.
    const bool exportada = lo_export(gConexion, static_cast<Oid>(foto), "foto.jpg") == 1;
    // Taken before "end", which replaces the connection's message.
    const cExcepcion error = exportada ? cExcepcion(wxString()) : ErrorDe(nullptr);
    EscribeTraza("Resultado i ");
    // The block is closed before any throw, so a failed export does not leave the connection
    // inside the block this method began.
    if (propia)
        ComandoSinTraza("end");
    if (!exportada) {
        // A half-written file is no photo.
        std::remove("foto.jpg");
        throw error;
    }
    return foto;
}

// ---- cAval, cGarantia, cMinistracion

void cAval::Llena(int fila)
{
    const cLectorFila c(gResultado, fila);
    c(0, entero0);
    c(1, entero1);
    c(2, entero2);
    c(3, entero3);
    c(4, entero4);
    c(5, texto5);
    c(6, texto6);
    c(7, texto7);
    c(8, texto8);
    c(9, texto9);
    c(10, texto10);
    c(11, texto11);
    c(12, texto12);
    c(13, entero13);
    c(14, texto14);
    c(15, texto15);
    c(16, texto16);
    c(17, texto17);
    c(18, entero18);
    c(19, entero19);
    c(20, texto20);
    c(21, texto21);
    c.Moneda(22, importe22);
    c.Moneda(23, importe23);
    c.Moneda(24, importe24);
    c(25, texto25);
    c(26, texto26);
    c(27, entero27);
    c(28, entero28);
    c(29, entero29);
    modificado = nuevo = false;
}

void cGarantia::Llena(int fila)
{
    const cLectorFila c(gResultado, fila);
    c(0, entero0);
    c(1, entero1);
    c(2, entero2);
    c(3, entero3);
    c(4, entero4);
    c(5, texto5);
    c(6, texto6);
    c(7, texto7);
    c(8, texto8);
    c.Moneda(9, importe9);
    c(10, entero10);
    c(11, texto11);
    c(12, entero12);
    c(13, entero13);
    c.Moneda(14, importe14);
    c(15, texto15);
    c(16, texto16);
    c(17, texto17);
    c(18, fecha18);
    c(19, fecha19);
    modificado = nuevo = false;
}

void cMinistracion::Llena(int fila)
{
    const cLectorFila c(gResultado, fila);
    c(0, entero0);
    c(1, entero1);
    c(2, entero2);
    c(3, fecha3);
    c.Moneda(4, importe4);
    c(5, entero5);
    c(6, entero6);
    c(7, entero7);
    modificado = nuevo = false;
}

// ---- cPrestamo

void cPrestamo::Limpia()
{
    // Starts from a default loan and carries over six amounts and diasultimoabono, the figures of
    // the last CalculaAbono; fechaultimoabono, which CalculaAbono also sets, is reset with the
    // rest.
    cPrestamo limpio;
    limpio.saldocapital = saldocapital;
    limpio.capital = capital;
    limpio.interes = interes;
    limpio.moratorio = moratorio;
    limpio.iva = iva;
    limpio.pago = pago;
    limpio.diasultimoabono = diasultimoabono;
    *this = limpio;
}

void cPrestamo::Copia(cPrestamo& destino) const
{
    // The mirror of Limpia: destino receives every field of this loan except those seven, which it
    // keeps. Example: copying a loan whose pago is 0 into one whose pago is 150 leaves destino's
    // pago at 150.
    cPrestamo copia = *this;
    copia.saldocapital = destino.saldocapital;
    copia.capital = destino.capital;
    copia.interes = destino.interes;
    copia.moratorio = destino.moratorio;
    copia.iva = destino.iva;
    copia.pago = destino.pago;
    copia.diasultimoabono = destino.diasultimoabono;
    destino = copia;
}

void cPrestamo::Llena(int fila)
{
    const cLectorFila c(gResultado, fila);
    c(0, prestamoid);
    c(1, entero1);
    c(2, productoaid);
    c(3, texto3);
    c(4, texto4);
    c(5, entero5);
    c(6, entero6);
    c(7, clienteid);
    c(8, entero8);
    c(9, entero9);
    c(10, entero10);
    c(11, entero11);
    c(12, entero12);
    c(13, entero13);
    c(14, entero14);
    c(15, referencia);
    c(16, entero16);
    c(17, entero17);
    c(18, entero18);
    c.Moneda(19, importe19);
    c.Moneda(20, importe20);
    c(21, fecha21);
    c(22, fecha22);
    c(23, fecha23);
    c(24, fecha24);
    // Column 25 fills fechaultimoabono, the same field CalculaAbono later overwrites from its own
    // result.
    c(25, fechaultimoabono);
    c(26, fecha26);
    c(27, indicador27);
    c(28, entero28);
    c(29, entero29);
    c(30, entero30);
    c(31, indicador31);
    c.Moneda(32, importe32);
    c.Moneda(33, importe33);
    c.Moneda(34, importe34);
    c.Moneda(35, importe35);
    c(36, entero36);
    c(37, indicador37);
    c(38, texto38);
    c(39, entero39);
    c(40, indicador40);
    c(41, texto41);
    c.Moneda(42, importe42);
    c(43, entero43);
    c(44, entero44);
    c(45, texto45);
    c.Moneda(46, importe46);
    c(47, fecha47);
    c(48, entero48);
    c(49, entero49);
    c(50, texto50);
    c(51, texto51);
    c(52, texto52);
    c(53, texto53);
    c(54, texto54);
    c(55, texto55);
    c(56, entero56);
    modificado = nuevo = false;
}

namespace {

// Empties a list and fills it with one record per row of the reader, keyed
// by row number plus primera.
template <class Registro>
void CargaLista(std::map<int, Registro>& lista, const char* sentencia, int prestamoid, int primera)
{
    // The list is emptied first, so a loan with fewer rows keeps no entries from the previous
    // loan.
    lista.clear();
    Llama(sentencia, cParametros().Entero(prestamoid), Traza::Simple);
    const int filas = Filas(gResultado);
    for (int fila = 0; fila < filas; ++fila) {
        Registro r;
        r.Llena(fila);
        // Keys are row positions offset by primera: three ministraciones read with primera 1 get
        // keys 1, 2 and 3, in the noministracion order the query asks for.
        lista.emplace(fila + primera, r);
    }
    LimpiaResultado();
}

} // namespace

void cPrestamo::Carga()
{
    if (prestamoid < 1)
        return;
    Llama("select * from sprestamo($1::integer)", cParametros().Entero(prestamoid), Traza::Simple);
    // An unknown loan is only marked new; the three lists are reloaded only when the loan row
    // exists.
    if (Filas(gResultado) < 1) {
        nuevo = true;
        return;
    }
    Llena(0);
    // The loan row is copied out and its result freed before the lists are read, since each list
    // query fills gResultado again.
    LimpiaResultado();
    CargaLista(gAvales, "select * from savales($1::integer)", prestamoid, 0);
    CargaLista(gGarantias, "select * from sgarantias($1::integer)", prestamoid, 0);
    CargaLista(gMinistraciones, "select * from sministraciones($1::integer) order by noministracion", prestamoid, 1);
}

void cPrestamo::CalculaAbono(const cFecha& fecha, int id)
{
    LlamaEscritura("select * from scalculoabono($1::integer, $2::date)", cParametros().Entero(id).Fecha(fecha),
                   Traza::Simple);
    // No row means the loan id is unknown; the result is freed before throwing, so gResultado is
    // not left holding it.
    if (Filas(gResultado) < 1) {
        LimpiaResultado();
        throw cExcepcion(wxString::Format(wxString::FromUTF8("No se pudo calcular el abono: el préstamo %d no existe"), id));
    }
    const cLectorFila c(gResultado, 0);
    // Column 0 is not read; the figures start at column 1 and go into the fields that Limpia and
    // Copia keep.
    c.Moneda(1, saldocapital);
    c.Moneda(2, capital);
    c.Moneda(3, interes);
    c.Moneda(4, moratorio);
    c.Moneda(5, iva);
    c.Moneda(6, pago);
    c(7, fechaultimoabono);
    c(8, diasultimoabono);
    LimpiaResultado();
    // The interest just computed is traced with two decimals.
    EscribeTraza("Interes -> " + TextoDecimal(interes, 2));
}
