#ifndef KAVRO_DATA_VALORES_H
#define KAVRO_DATA_VALORES_H

#include <wx/string.h>

#include <string>

// A date held as numbers and as the two texts the program shows
// (day/month/year) and sends (year-month-day). Both texts are rewritten
// whenever the numbers change.
class cFecha
{
public:
    char textoDma[12];
    int anio;
    int mes;
    int dia;
    char textoAmd[20];

    cFecha();
    // A year below 100 is a two-digit year: 25..99 are 19yy, 0..24 are 20yy.
    cFecha(int anio, int mes, int dia);
    // "dd/mm/yyyy" or "yyyy-mm-dd", anything after the tenth character ignored;
    // the empty text is the all-zero date, which stands for no date.
    explicit cFecha(const char* texto);
    cFecha(const cFecha& otra);
    cFecha& operator=(const cFecha& otra);

    bool EsValida() const;
    static cFecha Hoy();

    // Sets the numbers as given (no two-digit rule) and rewrites the texts.
    void Fija(int anio, int mes, int dia);

private:
    void EscribeTextos();
};

// " " for the no-date text "00/00/0000", the text itself otherwise.
wxString FechaVisible(const wxString& textoDma);

// Rounds to cents, halves upwards: floor(x * 100 + 0.5) / 100.
double RedondeaCentavos(double x);

// A money amount, always rounded to cents.
class cMoneda
{
public:
    double valor;

    cMoneda() : valor(0.0) {}
    cMoneda(double importe);

    // The amount as every screen shows it, whatever the locale: two decimals
    // with a point and a comma before every group of three digits left of
    // it: 1234567.891 -> "1,234,567.89".
    wxString Texto() const;
};

// Reads an amount from a text after dropping its commas; the leading number
// is taken and whatever follows it is ignored. A text with no number in it
// (the empty text of a NULL column above all), or with one that is not a
// finite amount in cents, gives 0.
void LeeMoneda(double& destino, const wxString& texto);

// The same reading from bytes (a result column).
double LeeMonedaTexto(const char* texto);

// The largest amount the server's money columns (numeric(14,2)) hold.
constexpr double kImporteMaximo = 999999999999.99;

// The rule every typed amount follows, in the capture fields and the cash
// cells alike, once it is known to be digits with at most one point (no
// sign, commas and blanks dropped): at most two decimals, and no more than
// the server keeps. The refusal for the cashier, empty when it passes.
wxString RevisaCifraImporte(const std::string& cifra);

// Fixed-point text of an amount with the given decimals, a point always,
// whatever the locale.
std::string TextoDecimal(double valor, int decimales);

#endif
