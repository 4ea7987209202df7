#ifndef KAVRO_DATA_RECIBOS_H
#define KAVRO_DATA_RECIBOS_H

// What the server gives to print a folio's receipts: the folio's movements,
// and the text of each receipt, as plain text for the receipt printer or as
// the FDF text that fills the receipt form.

#include <wx/string.h>

#include <vector>

// Reads the movements of a folio (smovimiento, by the reference its kind
// gives) into gResultadoMovimientos, where they stay while the receipts are
// fetched.
void LeeMovimientosDeFolio(long referencia, const wxString& serie);

// The receipt key (column 4) of every row of gResultadoMovimientos.
std::vector<int> ClavesDeMovimientos();

// The text of the receipt with that key of a folio, for each kind of folio
// and each form. False, with the empty text, when the server returned no row.
using LeeRecibo = bool (*)(long referencia, const wxString& serie, int clave, wxString& texto);
// A loan disbursement: rfichadisperciont, rfichadispercion.
bool TextoReciboDispersion(long referencia, const wxString& serie, int clave, wxString& texto);
bool FdfReciboDispersion(long referencia, const wxString& serie, int clave, wxString& texto);
// An ordinary receipt: rfoliot, rfolio.
bool TextoReciboNormal(long referencia, const wxString& serie, int clave, wxString& texto);
bool FdfReciboNormal(long referencia, const wxString& serie, int clave, wxString& texto);
// A group loan payment: rfichaprestamot, rfichaprestamo.
bool TextoReciboAbono(long referencia, const wxString& serie, int clave, wxString& texto);
bool FdfReciboAbono(long referencia, const wxString& serie, int clave, wxString& texto);

#endif
