#ifndef KAVRO_DATA_COPIAACOTADA_H
#define KAVRO_DATA_COPIAACOTADA_H

// The one way a text goes into a fixed-width field of a record.

#include "data/Latin1.h"

#include <wx/string.h>

#include <cstddef>

// The bounded copy into a fixed-width field: an over-long text is cut and the
// field always ends in a zero byte.
void CopiaAcotada(char* destino, size_t tam, const char* origen);
template <size_t N>
inline void CopiaCampo(char (&destino)[N], const char* origen)
{
    CopiaAcotada(destino, N, origen);
}
template <size_t N>
inline void CopiaCampo(char (&destino)[N], const wxString& texto)
{
    CopiaAcotada(destino, N, ALatin1(texto).c_str());
}

#endif
