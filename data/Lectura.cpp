/*
 * Turns the text cells of a libpq result into C++ values. cLectorFila fetches a cell by position
 * and returns "" for any row or column out of range. Each overload then parses that text, so a
 * missing cell reads as 0 or false rather than crashing.
 */
#include "data/Lectura.h"

#include "data/Valores.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

int Filas(const PGresult* r)
{
    // A failed or non-query result counts as no rows, so a loop over it does nothing.
    return (r != nullptr && PQresultStatus(r) == PGRES_TUPLES_OK) ? PQntuples(r) : 0;
}

int EnteroDe(const char* texto)
{
    // strtol stops at the first non-digit, so "12abc" reads 12 and "" reads 0.
    return texto ? static_cast<int>(std::strtol(texto, nullptr, 10)) : 0;
}

double DecimalDe(const char* texto)
{
    if (texto == nullptr)
        return 0.0;
    // from_chars accepts neither leading blanks nor '+', so they are skipped first; when parsing
    // fails, valor keeps 0.
    while (*texto == ' ')
        ++texto;
    if (*texto == '+')
        ++texto;
    double valor = 0.0;
    std::from_chars(texto, texto + std::strlen(texto), valor);
    return valor;
}

const char* cLectorFila::Valor(int columna) const
{
    if (m_r == nullptr || m_fila < 0 || m_fila >= PQntuples(m_r) || columna < 0 ||
        columna >= PQnfields(m_r))
        return "";
    return PQgetvalue(m_r, m_fila, columna);
}

void cLectorFila::operator()(int columna, int& destino) const { destino = EnteroDe(Valor(columna)); }
void cLectorFila::operator()(int columna, long& destino) const { destino = std::strtol(Valor(columna), nullptr, 10); }
void cLectorFila::operator()(int columna, double& destino) const { destino = DecimalDe(Valor(columna)); }
void cLectorFila::operator()(int columna, bool& destino) const { destino = std::strcmp(Valor(columna), "1") == 0; }
void cLectorFila::operator()(int columna, cFecha& destino) const { destino = cFecha(Valor(columna)); }
void cLectorFila::Moneda(int columna, double& destino) const { destino = LeeMonedaTexto(Valor(columna)); }

void cLectorFila::Caracter(int columna, char (&destino)[2]) const
{
    // The text is taken as a number, not as a character: "65" is stored as the byte 65.
    destino[0] = static_cast<char>(EnteroDe(Valor(columna)));
    destino[1] = '\0';
}
