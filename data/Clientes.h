#ifndef KAVRO_DATA_CLIENTES_H
#define KAVRO_DATA_CLIENTES_H

// The client and the loan as the server returns them, the loan's guarantors,
// guarantees and disbursement schedule, and the payment calculation. Text
// fields are fixed-width ISO-8859-1 byte arrays filled by column position;
// the columns nobody reads keep the name of their position.

#include "data/Valores.h"

#include <wx/string.h>

#include <map>
#include <string>

// What a client key holds.
constexpr size_t kLargoClaveCliente = 20;

// The key as the server receives it: in capitals, in ISO-8859-1, cut to the
// length of a client key; not trimmed.
std::string ClaveEnviada(const wxString& tecleada);

// The client a key finds (fclientexclave): its id, its name and its key as
// the server holds it.
struct cClienteDeClave
{
    int id = 0;
    wxString nombre;
    std::string clave;
};

// Looks the client of a key up (the key as sent, ClaveEnviada). Not found
// gives false, the id 0 and the empty name. The key found is the server's,
// or the one asked for when the server returns none. conTraza: the call
// goes to the trace.
bool BuscaClientePorClave(const std::string& clave, cClienteDeClave& cliente, bool conTraza = true);

// One client (scliente, 65 columns).
class cCliente
{
public:
    int clienteid = 0;
    int entero1 = 0;
    char texto2[4] = {}, texto3[4] = {};
    int entero4 = 0, entero5 = 0, entero6 = 0, entero7 = 0, entero8 = 0, entero9 = 0, entero10 = 0;
    int entero11 = 0, entero12 = 0, entero13 = 0, entero14 = 0, entero15 = 0, entero16 = 0, entero17 = 0;
    int entero18 = 0, entero19 = 0, entero20 = 0, entero21 = 0, entero22 = 0, entero23 = 0, entero24 = 0;
    cFecha fecha25;
    char clave[21] = {};
    char nombre[81] = {};
    char paterno[21] = {};
    char materno[21] = {};
    char texto30[21] = {}, texto31[21] = {}, texto32[21] = {}, texto33[21] = {};
    cFecha fecha34;
    int entero35 = 0;
    char texto36[21] = {}, texto37[21] = {}, texto38[21] = {};
    char texto39[81] = {}, texto40[81] = {};
    char texto41[11] = {}, texto42[11] = {};
    char texto43[81] = {};
    char texto44[84] = {};
    int entero45 = 0, entero46 = 0;
    char texto47[16] = {};
    double importe48 = 0, importe49 = 0, importe50 = 0;
    int entero51 = 0;
    char texto52[21] = {};
    char texto53[81] = {};
    char texto54[21] = {};
    char texto55[25] = {};
    double importe56 = 0;
    int entero57 = 0, entero58 = 0;
    char texto59[21] = {}, texto60[21] = {};
    char texto61[41] = {}, texto62[41] = {};
    char texto63[255] = {};
    char texto64[101] = {};
    bool modificado = false, nuevo = false;

    cCliente() = default;
    void Limpia();
    void Llena(int fila = 0);
    void Copia(const cCliente& otro) { *this = otro; }
    // By clienteid; nothing is sent for an id below 1.
    void Lee();
    // By client key, as given.
    void LeePorClave(const char* clave);

    // Writes the client's photo into "foto.jpg" in the working folder and
    // returns the photo's large-object id, 0 when the client has none (the
    // old file is gone either way). Throws the server's text on a failed call
    // and libpq's text when the export fails (no file is left then).
    static int ExportaFoto(int clienteid);
};

// Guarantor of a loan (savales, 30 columns).
class cAval
{
public:
    int entero0 = 0, entero1 = 0, entero2 = 0, entero3 = 0, entero4 = 0;
    char texto5[81] = {};
    char texto6[21] = {}, texto7[21] = {};
    char texto8[81] = {};
    char texto9[11] = {}, texto10[11] = {};
    char texto11[81] = {}, texto12[81] = {};
    int entero13 = 0;
    char texto14[21] = {}, texto15[21] = {}, texto16[21] = {}, texto17[21] = {};
    int entero18 = 0, entero19 = 0;
    char texto20[21] = {};
    char texto21[27] = {};
    double importe22 = 0, importe23 = 0, importe24 = 0;
    char texto25[255] = {};
    char texto26[21] = {};
    int entero27 = 0, entero28 = 0, entero29 = 0;
    bool modificado = false, nuevo = false;

    cAval() = default;
    void Llena(int fila);
    void Copia(const cAval& otro) { *this = otro; }
};

// Guarantee of a loan (sgarantias, 20 columns).
class cGarantia
{
public:
    int entero0 = 0, entero1 = 0, entero2 = 0, entero3 = 0, entero4 = 0;
    char texto5[81] = {};
    char texto6[121] = {};
    char texto7[21] = {}, texto8[21] = {};
    double importe9 = 0;
    int entero10 = 0;
    char texto11[24] = {};
    int entero12 = 0, entero13 = 0;
    double importe14 = 0;
    char texto15[26] = {}, texto16[26] = {};
    char texto17[28] = {};
    cFecha fecha18, fecha19;
    bool modificado = false, nuevo = true;

    cGarantia() = default;
    void Limpia() { *this = cGarantia(); }
    void Llena(int fila);
    void Copia(const cGarantia& otra) { *this = otra; }
};

// One disbursement of a loan's schedule (sministraciones, 8 columns).
class cMinistracion
{
public:
    int entero0 = 0, entero1 = 0, entero2 = 0;
    cFecha fecha3;
    double importe4 = 0;
    int entero5 = 0, entero6 = 0, entero7 = 0;
    bool modificado = false, nuevo = false;

    cMinistracion() = default;
    void Limpia() { *this = cMinistracion(); }
    void Llena(int fila);
    void Copia(const cMinistracion& otra) { *this = otra; }
};

// One loan (sprestamo, 57 columns), and what a payment owes (scalculoabono).
class cPrestamo
{
public:
    int prestamoid = 0;
    int entero1 = 0;
    char productoaid[5] = {};
    char texto3[4] = {};
    char texto4[7] = {};
    int entero5 = 0, entero6 = 0;
    int clienteid = 0;
    int entero8 = 0, entero9 = 0, entero10 = 0, entero11 = 0, entero12 = 0, entero13 = 0, entero14 = 0;
    char referencia[24] = {};
    int entero16 = 0, entero17 = 0, entero18 = 0;
    double importe19 = 0, importe20 = 0;
    cFecha fecha21, fecha22, fecha23, fecha24;
    cFecha fechaultimoabono;
    cFecha fecha26;
    bool indicador27 = false;
    int entero28 = 0, entero29 = 0, entero30 = 0;
    bool indicador31 = false;
    double importe32 = 0, importe33 = 0, importe34 = 0, importe35 = 0;
    int entero36 = 0;
    bool indicador37 = false;
    char texto38[23] = {};
    int entero39 = 0;
    bool indicador40 = false;
    char texto41[87] = {};
    double importe42 = 0;
    int entero43 = 0, entero44 = 0;
    char texto45[8] = {};
    double importe46 = 0;
    cFecha fecha47;
    int entero48 = 0, entero49 = 0;
    char texto50[51] = {}, texto51[51] = {}, texto52[51] = {}, texto53[51] = {}, texto54[51] = {};
    char texto55[257] = {};
    int entero56 = 1;
    bool modificado = false, nuevo = false;

    // The payment calculation, written only by CalculaAbono.
    double saldocapital = 0, capital = 0, interes = 0, moratorio = 0, iva = 0, pago = 0;
    int diasultimoabono = 0;

    cPrestamo() = default;
    // Every column field back to its start; the calculation stays.
    void Limpia();
    void Llena(int fila = 0);
    // Every column field and both flags; the destination keeps its calculation.
    void Copia(cPrestamo& destino) const;
    // Reads the loan and refills gAvales, gGarantias and gMinistraciones.
    void Carga();
    // What a payment on fecha owes on the loan prestamoid. Throws the
    // server's text on a failed call; with no row the calculation is zero.
    void CalculaAbono(const cFecha& fecha, int prestamoid);
};

// The lists of the last loan loaded with Carga.
extern std::map<int, cAval> gAvales;               // keys from 0
extern std::map<int, cGarantia> gGarantias;        // keys from 0
extern std::map<int, cMinistracion> gMinistraciones;   // keys from 1

#endif
