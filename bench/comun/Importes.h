#ifndef KAVRO_BENCH_IMPORTES_H
#define KAVRO_BENCH_IMPORTES_H

// Amounts as the program's grids and files show them, written by hand the way
// a careful program would: into a caller's buffer, without an allocation.

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

namespace banco {

// The server's amount text with two decimals and a comma every three digits
// into destino (64 characters are enough), read and written with the
// standard library's fast conversions; gives its length.
inline size_t ImporteDirecto(const char* texto, char* destino)
{
    double valor = 0;
    std::from_chars(texto, texto + std::strlen(texto), valor);
    char cifra[48];
    const std::to_chars_result escrito =
        std::to_chars(cifra, cifra + sizeof cifra, valor, std::chars_format::fixed, 2);
    const char* fin = escrito.ec == std::errc() ? escrito.ptr : cifra;
    const char* inicio = fin > cifra && cifra[0] == '-' ? cifra + 1 : cifra;
    const char* punto = std::find(inicio, fin, '.');
    const int enteros = static_cast<int>(punto - inicio);
    char* d = destino;
    if (inicio != cifra)
        *d++ = '-';
    for (int i = 0; i < enteros; ++i) {
        if (i > 0 && (enteros - i) % 3 == 0)
            *d++ = ',';
        *d++ = inicio[i];
    }
    d = std::copy(punto, fin, d);
    *d = '\0';
    return static_cast<size_t>(d - destino);
}

} // namespace banco

#endif
