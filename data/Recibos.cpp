/*
 * Fetches what a folio's receipts need. LeeMovimientosDeFolio must run first: it parks the folio's
 * movements in gResultadoMovimientos, where the receipt calls, which each go through gResultado
 * and free it, cannot clear them. ClavesDeMovimientos then reads one receipt key per movement row.
 * Each receipt function passes one key, with the folio's reference and series, to Recibo.
 */
#include "data/Recibos.h"

#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Traza.h"

void LeeMovimientosDeFolio(long referencia, const wxString& serie)
{
    Llama("select * from smovimiento($1::integer, $2::text)", cParametros().Entero(referencia).Texto(serie),
          Traza::Simple);
    // The movements stay in their own result while the receipts go through
    // gResultado.
    FijaResultado(gResultadoMovimientos, gResultado);
    // Ownership moves to gResultadoMovimientos; without the null, the next Llama's FijaResultado
    // would free the same result the movements now point to.
    gResultado = nullptr;
}

std::vector<int> ClavesDeMovimientos()
{
    std::vector<int> claves;
    const int n = Filas(gResultadoMovimientos);
    claves.reserve(n);
    // One key per row, in row order, duplicates included.
    for (int i = 0; i < n; ++i)
        claves.push_back(EnteroDe(cLectorFila(gResultadoMovimientos, i).Valor(4)));
    return claves;
}

namespace {

// Runs a receipt function for one receipt key of the folio and takes the
// text of column 0 of row 0, freeing the result.
bool Recibo(const char* sentencia, long referencia, const wxString& serie, int clave, wxString& texto)
{
    // Only row 0, column 0 is read; any further rows or columns are ignored.
    Llama(sentencia, cParametros().Entero(referencia).Texto(serie).Entero(clave), Traza::Simple);
    const bool hay = Filas(gResultado) >= 1;
    texto = hay ? DeLatin1(cLectorFila(gResultado, 0).Valor(0)) : wxString();
    // After this gResultado is null again, and gResultadoMovimientos is untouched.
    LimpiaResultado();
    return hay;
}

} // namespace

// The function whose name ends in t gives the plain text for the receipt printer, and its twin
// without the t gives the FDF text.
bool TextoReciboDispersion(long referencia, const wxString& serie, int clave, wxString& texto)
{
    return Recibo("select * from rfichadisperciont($1::integer, $2::text, $3::integer)", referencia, serie, clave,
                  texto);
}

bool FdfReciboDispersion(long referencia, const wxString& serie, int clave, wxString& texto)
{
    return Recibo("select * from rfichadispercion($1::integer, $2::text, $3::integer)", referencia, serie, clave,
                  texto);
}

bool TextoReciboNormal(long referencia, const wxString& serie, int clave, wxString& texto)
{
    return Recibo("select * from rfoliot($1::integer, $2::text, $3::integer)", referencia, serie, clave, texto);
}

bool FdfReciboNormal(long referencia, const wxString& serie, int clave, wxString& texto)
{
    return Recibo("select * from rfolio($1::integer, $2::text, $3::integer)", referencia, serie, clave, texto);
}

bool TextoReciboAbono(long referencia, const wxString& serie, int clave, wxString& texto)
{
    return Recibo("select * from rfichaprestamot($1::integer, $2::text, $3::integer)", referencia, serie, clave,
                  texto);
}

bool FdfReciboAbono(long referencia, const wxString& serie, int clave, wxString& texto)
{
    return Recibo("select * from rfichaprestamo($1::integer, $2::text, $3::integer)", referencia, serie, clave,
                  texto);
}
