#ifndef KAVRO_DATA_CATALOGOS_H
#define KAVRO_DATA_CATALOGOS_H

// The reference catalogues loaded once after login, and the records they hold.
// Text fields are fixed-width ISO-8859-1 byte arrays, filled by column
// position from the reader's result.

#include "data/Excepcion.h"
#include "data/Valores.h"

#include <map>
#include <optional>
#include <string>

class cExcepcion;

// Account of the accounts catalogue (scatalogo).
class cCuenta
{
public:
    char cuenta[41];
    char descripcion[41];
    char texto2[122];
    int entero3, entero4, entero5;
    char texto6[12];
    int entero7;
    char caracter8[2];
    int entero9, entero10;
    bool modificado, nuevo;

    cCuenta();
    void Llena(int fila);
    void Copia(const cCuenta& otra) { *this = otra; }
};

// Branch (ssucursal).
class cSucursal
{
public:
    int sucursalid;
    int entero1, entero2, entero3, entero4;
    char nombre[51];
    char texto6[51], texto7[51], texto8[51], texto9[51];
    char texto10[11];
    char texto11[12];
    int entero12;
    char encabezado[81];
    char texto14[21];
    char texto15[81], texto16[81];
    char claveinicial[8];
    int entero18, entero19;
    double real20, iva, real22;
    double importe23, importe24, importe26;
    char texto27[204];
    int entero28;
    char texto29[24];
    int entero30;
    char texto31[81], texto32[81], texto33[81], texto34[81];
    char texto35[24];
    int entero36, entero37, entero38;
    double importe39;
    bool modificado, nuevo;
    int transaccionid;   // the last id taken by SiguienteTransaccion

    cSucursal();
    void Llena(int fila);
    void Copia(const cSucursal& otra);
    // By sucursalid; nothing is sent for an id below 1.
    void Lee();
    // By branch code; a code the server does not know leaves the record as it was.
    void LeePorClave(const char* clave);
    // Takes a new transaction id for the branch, in a database transaction
    // of its own; 0 when the branch id is below 1 or the server gives none.
    // With falla given, a refusal or a lost connection is kept there.
    int SiguienteTransaccion(std::optional<cExcepcion>* falla = nullptr);
};

// User and series code (susuario).
class cUsuario
{
public:
    char serie[4];
    int entero1, entero2, entero3;
    char texto4[41];
    char texto5[21];
    char nombre[82];
    int factura;
    int entero8;
    cFecha fecha9;
    bool indicador10;
    bool modificado, nuevo;

    cUsuario();
    void Limpia();
    void Llena(int fila);
    void Copia(const cUsuario& otra) { *this = otra; }
    // Copies the series code of a login user into destino (of tam bytes) when
    // the server knows the user; returns destino.
    char* BuscaSerie(char* destino, size_t tam, const char* usuario);
    template <size_t N>
    char* BuscaSerie(char (&destino)[N], const char* usuario) { return BuscaSerie(destino, N, usuario); }
    // Takes the next invoice number of a series into factura; 0 when the
    // server gives none. With falla given, a refusal or a lost connection is
    // kept there.
    int FacturaSiguiente(const char* serie, std::optional<cExcepcion>* falla = nullptr);
};

// Savings product (sproductop).
class cProductoP
{
public:
    char productopid[5];
    char texto1[41], texto2[41], texto3[41], texto4[41], texto5[41], texto6[41];
    int tipo;
    char texto8[5];
    char nombre[41];
    bool indicador10, indicador11, indicador12, indicador13, indicador14, indicador15;
    double importe16;
    int entero17, entero18;
    double importe19, importe20;
    int entero21;
    bool indicador22;
    char texto23[41], texto24[41];
    bool requiereautorizacion;
    bool indicador26;
    bool modificado, nuevo;

    cProductoP();
    void Llena(int fila);
    void Copia(const cProductoP& otra) { *this = otra; }
    void FijaClave(const char* clave);
    void Lee();
};

// Loan product (sproductoa).
class cProductoA
{
public:
    char productoaid[5];
    char texto1[41], texto2[41], texto3[41], texto4[41], texto5[41], texto6[41], texto7[41], texto8[41], texto9[41], texto10[41], texto11[41];
    char texto12[41], texto13[41], texto14[41], texto15[41], texto16[41], texto17[41], texto18[41], texto19[41], texto20[41], texto21[41], texto22[41];
    int entero23, entero24, entero25, entero26, entero27;
    char texto28[8];
    int entero29;
    char nombre[44];
    double importe31, importe32;
    int entero33, entero34;
    bool indicador35, indicador36, indicador37;
    double importe38;
    int entero39;
    double importe40, importe41;
    int entero42;
    bool indicador43;
    int entero44;
    bool indicador45;
    bool modificado, nuevo;

    cProductoA();
    void Llena(int fila);
    void Copia(const cProductoA& otra) { *this = otra; }
    void FijaClave(const char* clave);
    void Lee();
};

// Payment instrument: a bill, a coin or another means of payment (sinstrumento).
class cInstrumento
{
public:
    int instrumentoid;
    char nombre[52];
    double valor;
    bool modificado, nuevo;

    cInstrumento();
    void Llena(int fila);
    void Copia(const cInstrumento& otra) { *this = otra; }
};

// Collection event (sevento).
class cEvento
{
public:
    int eventoid;
    int entero1;
    char nombre[44];
    int entero4;
    int entero3;
    int entero5, entero6, entero7;
    bool modificado, nuevo;

    cEvento();
    void Llena(int fila);
    void Copia(const cEvento& otra) { *this = otra; }
};

extern std::map<std::string, cCuenta> gCuentas;
extern std::map<int, cSucursal> gSucursales;
extern std::map<std::string, cUsuario> gUsuarios;
extern std::map<std::string, cProductoP> gProductosP;
extern std::map<std::string, cProductoA> gProductosA;
extern std::map<int, cInstrumento> gInstrumentos;
extern std::map<int, cEvento> gEventos;

extern int gNumCuentas, gNumSucursales, gNumUsuarios, gNumProductosP, gNumProductosA,
    gNumInstrumentos, gNumEventos;

// Loaders, called once after login in this order. A reader that fails gives
// an empty catalogue.
void CargaCuentas();
void CargaSucursales();
void CargaUsuarios();
void CargaProductosP();
void CargaProductosA();
void CargaInstrumentos();
void CargaEventos();
void CargaCatalogos();   // the seven, in order

#endif
