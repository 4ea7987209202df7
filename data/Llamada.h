#ifndef KAVRO_DATA_LLAMADA_H
#define KAVRO_DATA_LLAMADA_H

// The call helper every stored-function call goes through: its typed
// arguments, the send and its trace line, the two process-wide results and
// the error a failed result carries.

#include "data/Excepcion.h"
#include "data/Traza.h"

#include <libpq-fe.h>
#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

class cFecha;

// The result of the last call, and the movements a receipt prints.
extern PGresult* gResultado;
extern PGresult* gResultadoMovimientos;

// The arguments of one call, in order, as the text the server receives.
// Their types are given by casts in the statement text.
class cParametros
{
public:
    cParametros& Entero(long long valor);
    cParametros& Importe(double valor);         // six decimals, a point always
    cParametros& Fecha(const cFecha& fecha);    // year-month-day
    cParametros& Texto(const char* latin1);     // bytes as the record holds them
    cParametros& Texto(const wxString& texto);  // converted to ISO-8859-1
    cParametros& Nulo();

    const std::vector<std::optional<std::string>>& Valores() const { return m_valores; }

private:
    std::vector<std::optional<std::string>> m_valores;
};

// Sends one statement on gConexion and keeps its result in gResultado (the
// previous one is freed). Returns gResultado.
PGresult* Llama(const char* sentencia, const cParametros& parametros = cParametros(),
                Traza traza = Traza::Simple);

// As Llama, for writers: anything but a successful status throws the
// server's text.
PGresult* LlamaEscritura(const char* sentencia, const cParametros& parametros, Traza traza);

// Replaces a process-wide result, freeing the one it held.
void FijaResultado(PGresult*& destino, PGresult* nuevo);
void LimpiaResultado();

bool ResultadoCorrecto(const PGresult* r);
// The server's error text of a result, or of the connection when there is none.
cExcepcion ErrorDe(const PGresult* r);

// Sends a command with a result of its own that is neither traced nor
// examined (the commands around the photo export).
void ComandoSinTraza(const char* comando);

#endif
