// The markup attributes' values read (see AtributosXml.h).

#include "platform/AtributosXml.h"

#include "platform/ComposicionXml.h"

namespace {

wchar_t Minuscula(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

struct cNombreColor
{
    const wchar_t* nombre;
    unsigned char r, g, b;
};

// Igual lowers only the value it is given, so every name here must be written in small letters to
// match.
const cNombreColor kColores[] = {
    {L"black", 0, 0, 0},        {L"white", 255, 255, 255},   {L"red", 255, 0, 0},
    {L"green", 0, 128, 0},      {L"blue", 0, 0, 255},        {L"yellow", 255, 255, 0},
    {L"aqua", 0, 255, 255},     {L"cyan", 0, 255, 255},      {L"fuchsia", 255, 0, 255},
    {L"magenta", 255, 0, 255},  {L"gray", 128, 128, 128},    {L"grey", 128, 128, 128},
    {L"silver", 192, 192, 192}, {L"maroon", 128, 0, 0},      {L"navy", 0, 0, 128},
    {L"olive", 128, 128, 0},    {L"purple", 128, 0, 128},    {L"teal", 0, 128, 128},
    {L"lime", 0, 255, 0},       {L"orange", 255, 165, 0},    {L"lightgray", 211, 211, 211},
    {L"lightgrey", 211, 211, 211}, {L"darkgray", 169, 169, 169}, {L"darkgrey", 169, 169, 169},
};

// Returns -1 for a character that is not a hex digit, so LeeColor can reject the whole value.
int Hexa(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

} // namespace

namespace atributos {

// Equal without regard to the case of ASCII letters.
bool Igual(std::wstring_view valor, const wchar_t* palabra)
{
    // Walks the lowercase word. A shorter value fails the bounds test and a longer one fails the
    // final size test, so "RED" matches "red" but "reds" does not.
    size_t i = 0;
    for (; palabra[i]; ++i) {
        if (i >= valor.size() || Minuscula(valor[i]) != palabra[i])
            return false;
    }
    return i == valor.size();
}

// A number with its unit: "12", "1.5mm", " 8 pt". The decimal point is always
// a point, whatever the locale. The unit comes back in small letters.
bool NumeroConUnidad(std::wstring_view texto, double& valor, std::wstring_view& unidad)
{
    // For example, "1.5mm" gives v = 1, then adds 5 × 0.1 to reach 1.5, with the unit "mm". A lone
    // sign or a lone point has no digits and fails. The unit is the first run of non-blanks after
    // the number; anything after that run is ignored.
    size_t i = 0;
    const size_t n = texto.size();
    while (i < n && EsBlanco(texto[i]))
        ++i;
    bool negativo = false;
    if (i < n && (texto[i] == L'-' || texto[i] == L'+'))
        negativo = texto[i++] == L'-';
    double v = 0;
    bool digitos = false;
    while (i < n && texto[i] >= L'0' && texto[i] <= L'9') {
        v = v * 10 + (texto[i++] - L'0');
        digitos = true;
    }
    if (i < n && texto[i] == L'.') {
        ++i;
        double escala = 0.1;
        while (i < n && texto[i] >= L'0' && texto[i] <= L'9') {
            v += (texto[i++] - L'0') * escala;
            escala /= 10;
            digitos = true;
        }
    }
    if (!digitos)
        return false;
    while (i < n && EsBlanco(texto[i]))
        ++i;
    size_t fin = i;
    while (fin < n && !EsBlanco(texto[fin]))
        ++fin;
    unidad = texto.substr(i, fin - i);
    valor = negativo ? -v : v;
    return true;
}

// Points in one of the measure units; 0 for an unknown unit.
double PuntosPorUnidad(std::wstring_view unidad)
{
    // There are 72 points to an inch. A millimetre is 72 / 25.4 ≈ 2.835 points and a centimetre is
    // 72 / 2.54 ≈ 28.35 points.
    if (Igual(unidad, L"pt") || Igual(unidad, L"px"))
        return 1;
    if (Igual(unidad, L"mm"))
        return 72 / 25.4;
    if (Igual(unidad, L"cm"))
        return 72 / 2.54;
    if (Igual(unidad, L"in"))
        return 72;
    return 0;
}

// Any unit is ignored. The value is clamped to [minimo, maximo] and then truncated, so with 1 to
// 100, "150" gives 100 and "2.9" gives 2. A value that is absent or unreadable gives porDefecto.
int Entero(std::wstring_view texto, int porDefecto, int minimo, int maximo)
{
    double v;
    std::wstring_view unidad;
    if (!Dado(texto) || !NumeroConUnidad(texto, v, unidad))
        return porDefecto;
    return static_cast<int>(std::min<double>(maximo, std::max<double>(minimo, v)));
}

int Alineacion(std::wstring_view texto, int porDefecto)
{
    if (Igual(texto, L"center"))
        return wxPDF_ALIGN_CENTER;
    if (Igual(texto, L"right"))
        return wxPDF_ALIGN_RIGHT;
    // "justify" is laid out as left-aligned.
    if (Igual(texto, L"left") || Igual(texto, L"justify"))
        return wxPDF_ALIGN_LEFT;
    return porDefecto;
}

// 0 top, 1 middle, 2 bottom.
int AlineacionVertical(std::wstring_view texto, int porDefecto)
{
    if (Igual(texto, L"top"))
        return 0;
    if (Igual(texto, L"middle") || Igual(texto, L"center"))
        return 1;
    if (Igual(texto, L"bottom"))
        return 2;
    return porDefecto;
}

} // namespace atributos

using namespace atributos;

// Only exactly seven characters are read as hex: "#1a2B3c" gives (26, 43, 60). Any other text goes
// to the name table. color is left untouched when the function returns false.
bool LeeColor(std::wstring_view texto, wxPdfColour& color)
{
    if (texto.size() == 7 && texto[0] == L'#') {
        int v[6];
        for (int i = 0; i < 6; ++i) {
            v[i] = Hexa(texto[i + 1]);
            if (v[i] < 0)
                return false;
        }
        color = wxPdfColour{static_cast<unsigned char>(v[0] * 16 + v[1]), static_cast<unsigned char>(v[2] * 16 + v[3]),
                            static_cast<unsigned char>(v[4] * 16 + v[5])};
        return true;
    }
    for (const cNombreColor& c : kColores) {
        if (Igual(texto, c.nombre)) {
            color = wxPdfColour{c.r, c.g, c.b};
            return true;
        }
    }
    return false;
}

// A number without a unit is taken as already in document units. With a unit it becomes points and
// is then divided by m_doc.m_k, so "10mm" is 28.35 / m_k. An unknown unit gives porDefecto.
double cComposicionXml::Medida(std::wstring_view texto, double porDefecto) const
{
    double v;
    std::wstring_view unidad;
    if (!Dado(texto) || !NumeroConUnidad(texto, v, unidad))
        return porDefecto;
    if (unidad.empty())
        return v;
    const double puntos = PuntosPorUnidad(unidad);
    return puntos > 0 ? v * puntos / m_doc.m_k : porDefecto;
}

// Font sizes stay in points: there is no division by m_k, and a number without a unit counts as
// points. Zero or negative sizes give porDefecto.
double cComposicionXml::TamanoFuente(std::wstring_view texto, double porDefecto) const
{
    double v;
    std::wstring_view unidad;
    if (!Dado(texto) || !NumeroConUnidad(texto, v, unidad))
        return porDefecto;
    const double puntos = unidad.empty() ? 1 : PuntosPorUnidad(unidad);
    return puntos > 0 && v > 0 ? v * puntos : porDefecto;
}
