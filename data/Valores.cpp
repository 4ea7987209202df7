/*
 * Implements the date and money values. Every cFecha constructor, copy and assignment goes through
 * Fija, which rewrites both date texts, so the texts always match the numbers. Amounts are rounded
 * to cents by RedondeaCentavos. cMoneda stores the rounded value and Texto formats it with comma
 * groups over TextoDecimal. LeeMonedaTexto and LeeMoneda turn text back into cents, and
 * RevisaCifraImporte checks a typed figure against the column limits.
 */
#include "data/Valores.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// Decimal integer from the leading digits of a piece of text; 0 when the
// piece starts with no digit.
int LeeDigitos(const char* texto, size_t desde, size_t cuantos)
{
    const size_t largo = std::strlen(texto);
    int valor = 0;
    // The loop also stops at the end of the text, so a short text is never read past its end: "12"
    // with desde 0 and cuantos 4 gives 12.
    for (size_t i = desde; i < desde + cuantos && i < largo; ++i) {
        const char c = texto[i];
        if (c < '0' || c > '9')
            break;
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

bool EsBisiesto(int anio)
{
    return (anio % 4 == 0 && anio % 100 != 0) || anio % 400 == 0;
}

} // namespace

cFecha::cFecha()
{
    Fija(1900, 1, 1);
}

cFecha::cFecha(int a, int m, int d)
{
    // 24 becomes 2024 and 25 becomes 1925; a negative year, or one of 100 or more, stays as given.
    if (a >= 0 && a < 100)
        a += (a > 24) ? 1900 : 2000;
    Fija(a, m, d);
}

cFecha::cFecha(const char* texto)
{
    if (texto == nullptr || texto[0] == '\0') {
        Fija(0, 0, 0);
        return;
    }
    const size_t largo = std::strlen(texto);
    // A digit in the fifth character means "dd/mm/yyyy": "05/03/2024" gives 2024, 3, 5. A text
    // shorter than five characters is read year-first.
    if (largo >= 5 && texto[4] >= '0' && texto[4] <= '9')
        Fija(LeeDigitos(texto, 6, 4), LeeDigitos(texto, 3, 2), LeeDigitos(texto, 0, 2));
    else
        Fija(LeeDigitos(texto, 0, 4), LeeDigitos(texto, 5, 2), LeeDigitos(texto, 8, 2));
}

cFecha::cFecha(const cFecha& otra)
{
    Fija(otra.anio, otra.mes, otra.dia);
}

cFecha& cFecha::operator=(const cFecha& otra)
{
    Fija(otra.anio, otra.mes, otra.dia);
    return *this;
}

void cFecha::Fija(int a, int m, int d)
{
    anio = a;
    mes = m;
    dia = d;
    EscribeTextos();
}

namespace {

// Writes v as exactly `cifras` digits, with leading zeros.
char* Cifras(char* p, int v, int cifras)
{
    // Digits are written from the right, so 7 with two digits gives "07".
    for (int i = cifras - 1; i >= 0; --i, v /= 10)
        p[i] = static_cast<char>('0' + v % 10);
    return p + cifras;
}

} // namespace

void cFecha::EscribeTextos()
{
    // Every record copy sets its dates again, so the usual case is written
    // digit by digit; a day, month or year out of the usual widths goes
    // through printf, which widens the field as needed.
    if (dia >= 0 && dia <= 99 && mes >= 0 && mes <= 99 && anio >= 0 && anio <= 9999) {
        char* p = Cifras(textoDma, dia, 2);
        *p++ = '/';
        p = Cifras(p, mes, 2);
        *p++ = '/';
        *Cifras(p, anio, 4) = '\0';
        p = Cifras(textoAmd, anio, 4);
        *p++ = '-';
        p = Cifras(p, mes, 2);
        *p++ = '-';
        *Cifras(p, dia, 2) = '\0';
        return;
    }
    // Negative values also come here; snprintf cuts a text that would not fit its buffer instead
    // of overrunning it.
    std::snprintf(textoDma, sizeof textoDma, "%02d/%02d/%04d", dia, mes, anio);
    std::snprintf(textoAmd, sizeof textoAmd, "%04d-%02d-%02d", anio, mes, dia);
}

bool cFecha::EsValida() const
{
    static const int dias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Year 0 passes and counts as a leap year. February 29 is valid in 2000 but not in 2100.
    if (anio < 0 || mes < 1 || mes > 12 || dia < 1)
        return false;
    int maximo = dias[mes - 1];
    if (mes == 2 && EsBisiesto(anio))
        maximo = 29;
    return dia <= maximo;
}

cFecha cFecha::Hoy()
{
    const std::time_t ahora = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, hence the corrections below.
    localtime_r(&ahora, &local);
    cFecha hoy;
    hoy.Fija(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return hoy;
}

wxString FechaVisible(const wxString& textoDma)
{
    // Only the exact all-zero text is blanked.
    return textoDma == L"00/00/0000" ? wxString(L" ") : textoDma;
}

double RedondeaCentavos(double x)
{
    // Halves go toward plus infinity: 0.125 gives 0.13, while -0.125 gives -0.12.
    return std::floor(x * 100.0 + 0.5) / 100.0;
}

cMoneda::cMoneda(double importe) : valor(RedondeaCentavos(importe)) {}

std::string TextoDecimal(double valor, int decimales)
{
    char buffer[400];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, valor, std::chars_format::fixed, decimales);
    // A result that does not fit the buffer gives "0".
    if (r.ec != std::errc())
        return "0";
    return std::string(buffer, r.ptr);
}

wxString cMoneda::Texto() const
{
    const std::string plano = TextoDecimal(valor, 2);
    const size_t inicio = (!plano.empty() && plano[0] == '-') ? 1 : 0;
    size_t punto = plano.find('.');
    if (punto == std::string::npos)
        punto = plano.size();
    const size_t digitos = punto - inicio;

    std::string salida = plano.substr(0, inicio);
    // For "-1234567.89", inicio is 1 and digitos is 7, so commas go before i = 1 and i = 4, giving
    // "-1,234,567.89".
    for (size_t i = 0; i < digitos; ++i) {
        if (i > 0 && (digitos - i) % 3 == 0)
            salida += ',';
        salida += plano[inicio + i];
    }
    salida += plano.substr(punto);
    return wxString::FromAscii(salida.c_str());
}

double LeeMonedaTexto(const char* texto)
{
    std::string copia;
    for (const char* p = texto ? texto : ""; *p; ++p)
        if (*p != ',')
            copia += *p;

    size_t i = 0;
    while (i < copia.size() && std::strchr(" \t\n\v\f\r", copia[i]) != nullptr)
        ++i;
    const char* primero = copia.c_str() + i;
    const char* ultimo = copia.c_str() + copia.size();
    // from_chars skips no blanks, so they are dropped above. " +1,234.5x" reads 1234.5 and ignores
    // the x.
    if (primero < ultimo && *primero == '+')
        ++primero;    // from_chars takes a minus sign but not a plus
    double valor = 0.0;
    auto r = std::from_chars(primero, ultimo, valor, std::chars_format::general);
    if (r.ec != std::errc() || !std::isfinite(valor))
        return 0.0;
    // An amount so large that its cents overflow is no amount either.
    const double centavos = RedondeaCentavos(valor);
    return std::isfinite(centavos) ? centavos : 0.0;
}

wxString RevisaCifraImporte(const std::string& cifra)
{
    const size_t punto = cifra.find('.');
    // "12.345" has three decimals and is refused.
    if (punto != std::string::npos && cifra.size() - punto - 1 > 2)
        return wxString::FromUTF8("El importe admite a lo más dos decimales");
    // Integer digits past twelve, leading zeros aside, overflow the columns.
    const std::string entero = cifra.substr(0, punto);
    const size_t primero = entero.find_first_not_of('0');
    // Leading zeros are not counted: "000123" has three digits. "1000000000000" has thirteen and
    // is refused.
    if (primero != std::string::npos && entero.size() - primero > 12)
        return wxString::FromUTF8("El importe no puede pasar de 999,999,999,999.99, lo más que guarda el servidor");
    return wxString();
}

void LeeMoneda(double& destino, const wxString& texto)
{
    destino = LeeMonedaTexto(texto.ToStdString(wxConvISO8859_1).c_str());
}
