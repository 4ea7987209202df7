/*
 * Builds the display cells of one row of a client's notes and copies the editor's captured fields
 * into a note. Numeric fields go through FijaEntero, while texts and dates go through the note's
 * own setters.
 */
#include "loans/Gestiones.h"

#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"

std::array<wxString, kColumnasGestion> CeldasGestion(const PGresult* resultado, int fila)
{
    const cLectorFila c(resultado, fila);
    auto fecha = [&c](int columna) { return FechaVisible(cFecha(c.Valor(columna)).textoDma); };
    return {DeLatin1(c.Valor(0)), DeLatin1(c.Valor(1)), fecha(2), DeLatin1(c.Valor(3)), fecha(4), DeLatin1(c.Valor(5))};
}

namespace {

// Leaves modificado as it was when the field already holds the value, so a save that changes
// nothing raises no flag.
void FijaEntero(int& campo, int valor, bool& modificado)
{
    if (campo == valor)
        return;
    campo = valor;
    modificado = true;
}

} // namespace

void AplicaCaptura(cGestion& nota, const cCapturaGestion& captura)
{
    FijaEntero(nota.entero1, 0, nota.modificado);
    FijaEntero(nota.entero3, 0, nota.modificado);
    FijaEntero(nota.prestamoid, captura.prestamoid, nota.modificado);
    nota.FijaFechaGestion(captura.fechagestion);
    nota.FijaTexto(ALatin1(Mayusculas(captura.texto)).c_str());
    nota.FijaResultado(ALatin1(Mayusculas(captura.resultado)).c_str());
    nota.FijaFechaVigencia(captura.fechavigencia);
    FijaEntero(nota.entero11, 1, nota.modificado);
    FijaEntero(nota.entero14, 0, nota.modificado);
}
