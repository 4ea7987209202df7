/*
 * Copies at most tam-1 bytes, always ending in a zero byte.
 */
#include "data/CopiaAcotada.h"

void CopiaAcotada(char* destino, size_t tam, const char* origen)
{
    // Zero size leaves no room even for the zero.
    if (tam == 0)
        return;
    size_t i = 0;
    if (origen != nullptr)
        for (; i + 1 < tam && origen[i] != '\0'; ++i)
            destino[i] = origen[i];
    destino[i] = '\0';
}
