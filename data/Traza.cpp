#include "data/Traza.h"

#include "data/Llamada.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// A terminal shows each line as it comes; a file or a pipe gets the trace in
// blocks, written out before each COMMIT, before an error is thrown or shown
// and at exit, so that a line is never lost on the way to a failure.
bool TrazaEnTerminal()
{
    static const bool terminal = isatty(fileno(stdout)) == 1;
    return terminal;
}

// Appends Latin-1 bytes to a trace line, with a line break written as \n
// (or \r) so that the line stays one line.
void AgregaEscapado(std::string& linea, const char* bytes, size_t largo)
{
    for (size_t i = 0; i < largo; ++i) {
        const char c = bytes[i];
        if (c == '\n')
            linea += "\\n";
        else if (c == '\r')
            linea += "\\r";
        else
            linea += c;
    }
}

void EscribeLinea(std::string& linea)
{
    linea += '\n';
    std::fwrite(linea.data(), 1, linea.size(), stdout);
    if (TrazaEnTerminal())
        std::fflush(stdout);
}

} // namespace

// The statement's trace line, built in one pass from the statement and the
// bytes of its arguments.
void EscribeSentencia(const char* prefijo, const char* sentencia, const cParametros& parametros)
{
    const auto& valores = parametros.Valores();
    // One buffer for the whole run: the trace line of every statement is
    // built in it.
    static std::string linea;
    linea.assign(prefijo);
    for (const char* p = sentencia; *p; ++p) {
        if (*p == '$' && p[1] >= '0' && p[1] <= '9') {
            char* fin = nullptr;
            const long n = std::strtol(p + 1, &fin, 10);
            if (n >= 1 && static_cast<size_t>(n) <= valores.size()) {
                const auto& v = valores[n - 1];
                if (!v) {
                    linea += "NULL";
                } else {
                    // As the server reads it: up to the first NUL byte.
                    linea += '\'';
                    AgregaEscapado(linea, v->c_str(), std::strlen(v->c_str()));
                    linea += '\'';
                }
                p = fin - 1;
                continue;
            }
        }
        AgregaEscapado(linea, p, 1);
    }
    EscribeLinea(linea);
}

void EscribeTraza(const wxString& linea)
{
    std::string bytes;
    bytes.reserve(linea.length() + 1);
    for (wxUniChar c : linea) {
        const wxUint32 v = c.GetValue();
        const char b = (v >= 1 && v <= 0xFF) ? static_cast<char>(v) : '?';
        AgregaEscapado(bytes, &b, 1);
    }
    EscribeLinea(bytes);
}

void EscribeTraza(const char* sentencia, const cParametros& parametros)
{
    EscribeSentencia("", sentencia, parametros);
}

void VuelcaTraza()
{
    std::fflush(stdout);
}
