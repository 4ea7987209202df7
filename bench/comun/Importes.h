#ifndef KAVRO_BENCH_IMPORTES_H
#define KAVRO_BENCH_IMPORTES_H

// Amounts as the program's grids and files show them, written by hand the way
// a careful C program would: into a caller's buffer, without an allocation.

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace banco {

// The server's amount text with two decimals and a comma every three digits
// into destino (64 characters are enough); gives its length.
inline size_t ImporteDirecto(const char* texto, char* destino)
{
    char cifra[48];
    std::snprintf(cifra, sizeof cifra, "%.2f", std::strtod(texto, nullptr));
    const char* punto = std::strchr(cifra, '.');
    const char* inicio = cifra[0] == '-' ? cifra + 1 : cifra;
    const int enteros = static_cast<int>(punto - inicio);
    char* d = destino;
    if (inicio != cifra)
        *d++ = '-';
    for (int i = 0; i < enteros; ++i) {
        if (i > 0 && (enteros - i) % 3 == 0)
            *d++ = ',';
        *d++ = inicio[i];
    }
    for (const char* p = punto; *p != '\0'; ++p)
        *d++ = *p;
    *d = '\0';
    return static_cast<size_t>(d - destino);
}

} // namespace banco

#endif
