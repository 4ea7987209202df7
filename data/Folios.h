#ifndef KAVRO_DATA_FOLIOS_H
#define KAVRO_DATA_FOLIOS_H

// The folios a registration leaves: what kind a folio is, the folio of a
// registered transaction as the cashier is told it, and the cancellation of
// a folio.

#include "data/Valores.h"

#include <wx/string.h>

// What the server says about a folio of a series and a date (ftipodefolio).
struct cTipoFolio
{
    int tipo = 0;          // 1 loan disbursement, 2 ordinary receipt, 3 group
                           // loan payment; 0 when there is no such folio
    long referencia = 0;   // what the movement and receipt functions take
};
cTipoFolio TipoDeFolio(long long folio, const wxString& serie, const cFecha& fecha);

// The folio of a registered transaction: its text (sfoliotransaccion) and its
// first folio (ftransaccionfolioinicial), whose receipt is printed.
struct cFolioRegistrado
{
    wxString texto;                 // "Folio A01-000123"; empty when it could not be read
    int inicial = 0;                // 0 when it could not be read
    // Why it could not be read, when the server did not answer.
    bool conexionPerdida = false;
    bool respuestaTardia = false;

    bool Leido() const { return !texto.empty() && inicial >= 1; }
};

// Reads the folio of a registered transaction; the first folio only once
// the text came. When the connection went right after the commit, it is read
// once more on a new connection. Never throws: what could not be read stays
// empty, with the reason.
cFolioRegistrado LeeFolioRegistrado(int transaccionid);

// The cancellation of a folio of the cashier's own series, with the date,
// the series and the number the cashier typed and the concept on one line:
// an ordinary receipt (fcancelafolio), or a loan disbursement or group
// payment (fcanceladispercion). Each runs in a database transaction of its
// own, committed before it returns. Returns what the server says besides
// (the cut of an earlier day that changes), empty when nothing. Throws the
// server's refusal, with nothing changed.
wxString CancelaFolio(const cFecha& fecha, const wxString& serie, long long folio, const wxString& concepto);
wxString CancelaDispersion(const cFecha& fecha, const wxString& serie, long long folio, const wxString& concepto);

#endif
