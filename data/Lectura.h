#ifndef KAVRO_DATA_LECTURA_H
#define KAVRO_DATA_LECTURA_H

// Reading a result into a record: the row reader its Llena calls, one line
// per column, and the end every record read shares.

#include "data/CopiaAcotada.h"
#include "data/Llamada.h"

#include <libpq-fe.h>

#include <cstddef>

class cFecha;

// Reads the columns of one row of a result, by position. A missing row or
// column reads as the empty text, so a short result never crashes a fill.
class cLectorFila
{
public:
    cLectorFila(const PGresult* resultado, int fila) : m_r(resultado), m_fila(fila) {}

    const char* Valor(int columna) const;

    template <size_t N>
    void operator()(int columna, char (&destino)[N]) const { CopiaAcotada(destino, N, Valor(columna)); }
    void operator()(int columna, int& destino) const;      // decimal integer, 0 when empty
    void operator()(int columna, long& destino) const;
    void operator()(int columna, double& destino) const;   // plain decimal, not rounded
    void operator()(int columna, bool& destino) const;     // true only for "1"
    void operator()(int columna, cFecha& destino) const;
    void Moneda(int columna, double& destino) const;       // rounded to cents
    // The column read as an integer and kept as the character of that code.
    void Caracter(int columna, char (&destino)[2]) const;

private:
    const PGresult* m_r;
    int m_fila;
};

int EnteroDe(const char* texto);
double DecimalDe(const char* texto);

// Rows of a result, 0 for none.
int Filas(const PGresult* r);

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
