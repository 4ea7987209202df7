#ifndef KAVRO_PLATFORM_ATRIBUTOSXML_H
#define KAVRO_PLATFORM_ATRIBUTOSXML_H

// The values of the layout markup's attributes, read: numbers with their
// units, whole numbers, alignments and colours. A value not given or not
// readable gives the default the caller names.

#include "platform/wxPdfDocument.h"

#include <algorithm>
#include <string_view>

namespace atributos {

inline bool EsBlanco(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

inline bool SoloBlancos(std::wstring_view t)
{
    return std::all_of(t.begin(), t.end(), EsBlanco);
}

// Whether an attribute is given: one that is not has no data.
inline bool Dado(std::wstring_view valor)
{
    return valor.data() != nullptr;
}

// Equal without regard to the case of ASCII letters.
bool Igual(std::wstring_view valor, const wchar_t* palabra);

// A number with its unit: "12", "1.5mm", " 8 pt". The decimal point is always
// a point, whatever the locale. The unit comes back in small letters.
bool NumeroConUnidad(std::wstring_view texto, double& valor, std::wstring_view& unidad);

// Points in one of the measure units; 0 for an unknown unit.
double PuntosPorUnidad(std::wstring_view unidad);

int Entero(std::wstring_view texto, int porDefecto, int minimo, int maximo);

int Alineacion(std::wstring_view texto, int porDefecto);

// 0 top, 1 middle, 2 bottom.
int AlineacionVertical(std::wstring_view texto, int porDefecto);

} // namespace atributos

// Reads "#rrggbb" or a colour name.
bool LeeColor(std::wstring_view texto, wxPdfColour& color);

#endif
