#ifndef KAVRO_DATA_AUTORIZACION_H
#define KAVRO_DATA_AUTORIZACION_H

// The records around the movements: an authorisation code issued for a
// client (and a loan), the permission of a series for a module of the cashier
// screen, and a collection-management note on a loan.

#include "data/Llamada.h"
#include "data/Valores.h"

#include <wx/string.h>

// An authorisation code (sautorizacion, 11 columns).
class cAutorizacion
{
public:
    int autorizacionid = 0;
    int prestamoid = 0;       // 0 for a code that is for no loan
    char serie[4] = {};
    cFecha fecha;
    double bonificacioninteres = 0;
    double bonificacionmoratorio = 0;
    int entero6 = 0;
    char texto7[24] = {};
    int estatus = 0;          // 0 while unused
    char texto9[12] = {};
    int clienteid = 0;
    bool modificado = false, nuevo = true;

    cAutorizacion() = default;
    void Limpia() { *this = cAutorizacion(); }
    void Llena(int fila = 0);
    void Copia(const cAutorizacion& otra) { *this = otra; }
    // By autorizacionid; nothing is sent for an id below 1.
    void Lee();
    // Sets the code to used for clienteid and prestamoid, committed at once
    // unless a transaction is already open. Throws the server's refusal.
    void ActualizaEstatus();
};

// What a typed authorisation code finds (sautorizacion by code).
struct cCodigoAutorizacion
{
    bool encontrado = false;   // the server gave a row
    int autorizacionid = 0;
    int estatus = 0;           // 0 while unused
};

// Looks a code up as the cashier typed it. The trace shows the statement
// without the code, an access code. Not found (or no answer) gives
// encontrado false and the ids 0.
cCodigoAutorizacion BuscaCodigoAutorizacion(const wxString& codigo);

// What the server answers on one module for one series.
class cPermisoModulo
{
public:
    char serie[4] = {};
    int modulo = 0;
    int permiso = 0;

    // The permission, 0 when the server gives none.
    int Consulta(int modulo, const char* serie);
};

// A collection-management note (sgestion, 15 columns).
class cGestion
{
public:
    int gestionid = 0;
    int entero1 = 0;
    int eventoid = 0;
    int entero3 = 0;          // read, never sent
    char serie[4] = {};       // the collector
    int prestamoid = 0;
    cFecha fechagestion;
    char texto7[6] = {};      // read, never sent
    char texto[256] = {};     // what was done
    char resultado[258] = {};
    cFecha fechavigencia;
    int entero11 = 0;
    cFecha fecha12;           // read, never sent
    char texto13[8] = {};     // read, never sent
    int entero14 = 0;
    bool modificado = false, nuevo = true;

    cGestion() = default;
    void Limpia() { *this = cGestion(); }
    void Llena(int fila = 0);
    void Copia(const cGestion& otra) { *this = otra; }
    // By gestionid; nothing is sent for an id below 1.
    void Lee();

    // Each setter changes the note, and sets modificado, only when the value
    // differs. A text longer than its field is cut to the field first.
    void FijaFechaGestion(const cFecha& fecha);
    void FijaFechaVigencia(const cFecha& fecha);
    void FijaTexto(const char* nuevoTexto);
    void FijaResultado(const char* nuevoResultado);

    // True, or throws the fixed text of the first rule the note breaks.
    bool Valida() const;
    // Write only a changed, valid note; a new id comes from the server.
    void Inserta();
    void Actualiza();
};

#endif
