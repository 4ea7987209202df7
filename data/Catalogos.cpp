/*
 * Defines the seven catalogue maps and their row counts, and fills each record type from the
 * current result by column position. Each Llena reads one row of gResultado into its fields and
 * clears modificado and nuevo. Lee and LeePorClave fetch one record and fill it from row 0, while
 * the loaders rebuild a whole map through the shared Carga template. Llena must run before
 * LimpiaResultado, since it reads straight from gResultado. CargaCatalogos fixes the order in
 * which the seven maps are loaded.
 */
#include "data/Catalogos.h"

#include "data/CopiaAcotada.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Traza.h"

#include <cstring>

std::map<std::string, cCuenta> gCuentas;
std::map<int, cSucursal> gSucursales;
std::map<std::string, cUsuario> gUsuarios;
std::map<std::string, cProductoP> gProductosP;
std::map<std::string, cProductoA> gProductosA;
std::map<int, cInstrumento> gInstrumentos;
std::map<int, cEvento> gEventos;

// Each count is the number of rows its reader returned, set by Carga; it can be larger than the
// map's size when rows share a key.
int gNumCuentas = 0, gNumSucursales = 0, gNumUsuarios = 0, gNumProductosP = 0, gNumProductosA = 0,
    gNumInstrumentos = 0, gNumEventos = 0;

// ---- cCuenta

cCuenta::cCuenta()
    : cuenta(), descripcion(), texto2(), entero3(-1), entero4(-1), entero5(-1), texto6(), entero7(1),
      caracter8(), entero9(0), entero10(0), modificado(false), nuevo(true)
{
    // A new account reads as this placeholder description until Llena overwrites it from column 1.
    CopiaCampo(descripcion, "<NINGUNA>");
}

void cCuenta::Llena(int fila)
{
    const cLectorFila c(gResultado, fila);
    c(0, cuenta);
    c(1, descripcion);
    c(2, texto2);
    c(3, entero3);
    c(4, entero4);
    c(5, entero5);
    c(6, texto6);
    c(7, entero7);
    c.Caracter(8, caracter8);
    c(9, entero9);
    c(10, entero10);
    // A record just read matches the server, so it is marked neither changed nor new.
    modificado = nuevo = false;
}

// ---- cSucursal

cSucursal::cSucursal()
    : sucursalid(0), entero1(0), entero2(0), entero3(0), entero4(0), nombre(), texto6(), texto7(),
      texto8(), texto9(), texto10(), texto11(), entero12(0), encabezado(), texto14(), texto15(),
      texto16(), claveinicial(), entero18(0), entero19(0), real20(0), iva(0), real22(0), importe23(0),
      importe24(0), importe26(0), texto27(), entero28(0), texto29(), entero30(0), texto31(), texto32(),
      texto33(), texto34(), texto35(), entero36(0), entero37(0), entero38(0), importe39(0),
      modificado(false), nuevo(false), transaccionid(0)
{
}

// Field suffixes match column indexes, so each line can be checked against the reader's column
// order; money columns go through Moneda, other doubles such as real20 through the plain reader.
void cSucursal::Llena(int fila)
{
    const cLectorFila c(gResultado, fila);
    c(0, sucursalid);
    c(1, entero1);
    c(2, entero2);
    c(3, entero3);
    c(4, entero4);
    c(5, nombre);
    c(6, texto6);
    c(7, texto7);
    c(8, texto8);
    c(9, texto9);
    c(10, texto10);
    c(11, texto11);
    c(12, entero12);
    c(13, encabezado);
    c(14, texto14);
    c(15, texto15);
    c(16, texto16);
    c(17, claveinicial);
    c(18, entero18);
    c(19, entero19);
    c(20, real20);
    c(21, iva);
    c(22, real22);
    c.Moneda(23, importe23);
    c.Moneda(24, importe24);
    // column 25 is not read
    c.Moneda(26, importe26);
    c(27, texto27);
    c(28, entero28);
    c(29, texto29);
    c(30, entero30);
    c(31, texto31);
    c(32, texto32);
    c(33, texto33);
    c(34, texto34);
    c(35, texto35);
    c(36, entero36);
    c(37, entero37);
    c(38, entero38);
    c.Moneda(39, importe39);
    modificado = nuevo = false;
}

void cSucursal::Copia(const cSucursal& otra)
{
    // transaccionid is kept apart from the branch data, so it is saved before the whole-object
    // assignment and put back after it; every other field comes from otra.
    const int propio = transaccionid;
    *this = otra;
    transaccionid = propio;
}

void cSucursal::Lee()
{
    // An id below 1 is no branch, so no query is sent and the record stays as it is.
    if (sucursalid < 1)
        return;
    Llama("select * from ssucursal($1::integer)", cParametros().Entero(sucursalid), Traza::Query);
    // No row means the server has no such branch: the record is marked new and keeps its other
    // fields.
    if (Filas(gResultado) < 1) {
        nuevo = true;
        return;
    }
    Llena(0);   // the fill leaves transaccionid alone
    LimpiaResultado();
}

void cSucursal::LeePorClave(const char* clave)
{
    // Unlike Lee, an unknown code does not set nuevo.
    Llama("select * from ssucursal($1::text)", cParametros().Texto(clave), Traza::Query);
    if (Filas(gResultado) < 1)
        return;
    Llena(0);   // the fill leaves transaccionid alone
    LimpiaResultado();
}

// ---- cUsuario

cUsuario::cUsuario()
{
    Limpia();
}

void cUsuario::Limpia()
{
    // Only the first byte of each text array is zeroed, which makes it an empty C string; the
    // remaining bytes are not cleared.
    serie[0] = '\0';
    entero1 = entero2 = entero3 = 0;
    texto4[0] = texto5[0] = nombre[0] = '\0';
    factura = entero8 = 0;
    fecha9 = cFecha();
    indicador10 = false;
    modificado = nuevo = false;
}

void cUsuario::Llena(int fila)
{
    const cLectorFila c(gResultado, fila);
    c(0, serie);
    c(1, entero1);
    c(2, entero2);
    c(3, entero3);
    c(4, texto4);
    c(5, texto5);
    c(6, nombre);
    c(7, factura);
    c(8, entero8);
    c(9, fecha9);
    c(10, indicador10);
    modificado = nuevo = false;
}

char* cUsuario::BuscaSerie(char* destino, size_t tam, const char* usuario)
{
    Llama("select * from fbuscaserie($1::text)", cParametros().Texto(usuario), Traza::Simple);
    // destino is written only when the server returns a row; otherwise the caller gets back its
    // buffer unchanged. CopiaAcotada is given tam, so the copy is bounded by that buffer and not
    // by the column's length.
    if (Filas(gResultado) >= 1)
        CopiaAcotada(destino, tam, cLectorFila(gResultado, 0).Valor(0));
    LimpiaResultado();
    return destino;
}

// ---- cProductoP

cProductoP::cProductoP()
    : productopid(), texto1(), texto2(), texto3(), texto4(), texto5(), texto6(), tipo(0), texto8(),
      nombre(), indicador10(false), indicador11(false), indicador12(false), indicador13(false),
      indicador14(false), indicador15(false), importe16(0), entero17(0), entero18(0), importe19(0),
      importe20(0), entero21(0), indicador22(false), texto23(), texto24(), requiereautorizacion(false),
      indicador26(false), modificado(false), nuevo(true)
{
}

void cProductoP::Llena(int fila)
{
    const cLectorFila c(gResultado, fila);
    c(0, productopid);
    c(1, texto1);
    c(2, texto2);
    c(3, texto3);
    c(4, texto4);
    c(5, texto5);
    c(6, texto6);
    c(7, tipo);
    c(8, texto8);
    c(9, nombre);
    c(10, indicador10);
    c(11, indicador11);
    c(12, indicador12);
    c(13, indicador13);
    c(14, indicador14);
    c(15, indicador15);
    c.Moneda(16, importe16);
    c(17, entero17);
    c(18, entero18);
    c.Moneda(19, importe19);
    c.Moneda(20, importe20);
    c(21, entero21);
    c(22, indicador22);
    c(23, texto23);
    c(24, texto24);
    c(25, requiereautorizacion);
    c(26, indicador26);
    modificado = nuevo = false;
}

void cProductoP::FijaClave(const char* clave)
{
    // A null clave compares as the empty string, so clearing an already empty key does not mark
    // the record modified; any real change copies the key and sets modificado.
    if (std::strcmp(productopid, clave ? clave : "") != 0) {
        CopiaCampo(productopid, clave);
        modificado = true;
    }
}

void cProductoP::Lee()
{
    // An empty key means no product has been chosen, so nothing is sent.
    if (productopid[0] == '\0')
        return;
    Llama("select * from sproductop($1::text)", cParametros().Texto(productopid), Traza::Query);
    // No row means the product is unknown: it is marked new and its fields stay as they were.
    if (Filas(gResultado) < 1) {
        nuevo = true;
        return;
    }
    Llena(0);
    LimpiaResultado();
}

// ---- cProductoA

cProductoA::cProductoA()
    : productoaid(), texto1(), texto2(), texto3(), texto4(), texto5(), texto6(), texto7(), texto8(),
      texto9(), texto10(), texto11(), texto12(), texto13(), texto14(), texto15(), texto16(), texto17(),
      texto18(), texto19(), texto20(), texto21(), texto22(), entero23(0), entero24(0), entero25(0),
      entero26(0), entero27(0), texto28(), entero29(0), nombre(), importe31(0), importe32(0),
      entero33(0), entero34(0), indicador35(false), indicador36(false), indicador37(false),
      importe38(0), entero39(0), importe40(0), importe41(0), entero42(0), indicador43(false),
      entero44(0), indicador45(false), modificado(false), nuevo(true)
{
}

void cProductoA::Llena(int fila)
{
    using Texto40 = char (cProductoA::*)[41];
    // Pointers to members of type char[41] let one table name the 22 text fields, all of that
    // size, so the loop below reads them in order instead of with 22 separate lines.
    static const Texto40 textos[22] = {
        &cProductoA::texto1,  &cProductoA::texto2,  &cProductoA::texto3,  &cProductoA::texto4,
        &cProductoA::texto5,  &cProductoA::texto6,  &cProductoA::texto7,  &cProductoA::texto8,
        &cProductoA::texto9,  &cProductoA::texto10, &cProductoA::texto11, &cProductoA::texto12,
        &cProductoA::texto13, &cProductoA::texto14, &cProductoA::texto15, &cProductoA::texto16,
        &cProductoA::texto17, &cProductoA::texto18, &cProductoA::texto19, &cProductoA::texto20,
        &cProductoA::texto21, &cProductoA::texto22};

    const cLectorFila c(gResultado, fila);
    c(0, productoaid);
    for (int i = 0; i < 22; ++i)
        c(i + 1, this->*textos[i]);   // columns 1 to 22
    c(23, entero23);
    c(24, entero24);
    c(25, entero25);
    c(26, entero26);
    c(27, entero27);
    c(28, texto28);
    c(29, entero29);
    c(30, nombre);
    c.Moneda(31, importe31);
    c.Moneda(32, importe32);
    c(33, entero33);
    c(34, entero34);
    c(35, indicador35);
    c(36, indicador36);
    c(37, indicador37);
    c.Moneda(38, importe38);
    c(39, entero39);
    c.Moneda(40, importe40);
    c.Moneda(41, importe41);
    c(42, entero42);
    c(43, indicador43);
    c(44, entero44);
    c(45, indicador45);
    modificado = nuevo = false;
}

void cProductoA::FijaClave(const char* clave)
{
    if (std::strcmp(productoaid, clave ? clave : "") != 0) {
        CopiaCampo(productoaid, clave);
        modificado = true;
    }
}

void cProductoA::Lee()
{
    // An empty key sends nothing, as in cProductoP::Lee.
    if (productoaid[0] == '\0')
        return;
    Llama("select * from sproductoa($1::text)", cParametros().Texto(productoaid), Traza::Query);
    // No row marks the product new; its fields keep their values.
    if (Filas(gResultado) < 1) {
        nuevo = true;
        return;
    }
    Llena(0);
    LimpiaResultado();
}

// ---- cInstrumento, cEvento

cInstrumento::cInstrumento() : instrumentoid(0), nombre(), valor(0), modificado(false), nuevo(true) {}

void cInstrumento::Llena(int fila)
{
    const cLectorFila c(gResultado, fila);
    c(0, instrumentoid);
    c(1, nombre);
    c.Moneda(2, valor);
    modificado = nuevo = false;
}

cEvento::cEvento()
    : eventoid(0), entero1(0), nombre(), entero4(0), entero3(0), entero5(0), entero6(0), entero7(0),
      modificado(false), nuevo(true)
{
}

void cEvento::Llena(int fila)
{
    const cLectorFila c(gResultado, fila);
    c(0, eventoid);
    c(1, entero1);
    c(2, nombre);
    // entero3 and entero4 are declared in the opposite order to their columns; reading is by
    // field, so columns 3 and 4 still land in the fields bearing their numbers.
    c(3, entero3);
    c(4, entero4);
    c(5, entero5);
    c(6, entero6);
    c(7, entero7);
    modificado = nuevo = false;
}

// ---- loaders

namespace {

// Turns a record's key field into its map's key type: a char array key decays to const char* and
// becomes a std::string, while an int key passes through unchanged. This lets Carga stay one
// template for both kinds of map.
std::string ClaveDe(const char* texto) { return texto; }
int ClaveDe(int entero) { return entero; }

// The seven loaders are one routine: empty the map, read every row of the
// reader called with NULL, keep the first record of each key, trace the end.
template <class Mapa, class Registro, class Clave>
void Carga(Mapa& mapa, int& cuenta, const char* sentencia, Clave Registro::*clave, const char* fin)
{
    mapa.clear();
    Llama(sentencia, cParametros().Nulo(), Traza::Simple);
    // The count is taken from the result, not from the map, so duplicate keys are counted.
    // Example: rows with keys A, B, A give a count of 3 and a map holding A and B, with the first
    // A kept.
    cuenta = Filas(gResultado);
    for (int fila = 0; fila < cuenta; ++fila) {
        // A fresh record per row starts from its type's constructor defaults, so a column Llena
        // skips, such as column 25 of a branch, leaves the default rather than the previous row's
        // value.
        Registro r;
        r.Llena(fila);
        mapa.emplace(ClaveDe(r.*clave), r);   // emplace keeps the record already there
    }
    LimpiaResultado();
    // The trace line is written after the result is freed, and it is written for an empty result
    // too.
    EscribeTraza(fin);
}

} // namespace

void CargaCuentas()
{
    Carga(gCuentas, gNumCuentas, "select * from scatalogo($1::text)", &cCuenta::cuenta,
          "termina de leer catalogo de Cuentas");
}

void CargaSucursales()
{
    Carga(gSucursales, gNumSucursales, "select * from ssucursal($1::integer)", &cSucursal::sucursalid,
          "termina de leer catalogo de Sucursales");
}

void CargaUsuarios()
{
    // The series code, not the login name, keys the users map.
    Carga(gUsuarios, gNumUsuarios, "select * from susuario($1::text)", &cUsuario::serie,
          "termina de leer catalogo de Usuarios");
}

void CargaProductosP()
{
    Carga(gProductosP, gNumProductosP, "select * from sproductop($1::text)", &cProductoP::productopid,
          "termina de leer catalogo de Productops");
}

void CargaProductosA()
{
    Carga(gProductosA, gNumProductosA, "select * from sproductoa($1::text)", &cProductoA::productoaid,
          "termina de leer catalogo de Productosa");
}

void CargaInstrumentos()
{
    Carga(gInstrumentos, gNumInstrumentos, "select * from sinstrumento($1::integer)",
          &cInstrumento::instrumentoid, "termina de leer instrumento");
}

void CargaEventos()
{
    Carga(gEventos, gNumEventos, "select * from sevento($1::integer)", &cEvento::eventoid,
          "termina de leer eventos");
}

// None of these loaders reads another catalogue map, so the order does not feed one load into the
// next.
void CargaCatalogos()
{
    CargaCuentas();
    CargaSucursales();
    CargaUsuarios();
    CargaProductosP();
    CargaProductosA();
    CargaInstrumentos();
    CargaEventos();
}
