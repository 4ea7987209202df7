#ifndef KAVRO_DATA_LECTURA_H
#define KAVRO_DATA_LECTURA_H

// The end every record read shares, once its reader has been called.

#include "data/Conexion.h"

// No row flags the record as not found and leaves it as it was; a row fills
// the record (which clears both flags) and frees the result.
template <class Registro>
void TerminaLectura(Registro& registro)
{
    if (Filas(gResultado) < 1) {
        registro.nuevo = true;
        return;
    }
    registro.Llena(0);
    LimpiaResultado();
}

#endif
