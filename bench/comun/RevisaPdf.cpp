/*
 * Checks a written PDF: it reads the file whole and compares its page count from PaginasPdfEn,
 * then joins every stream's bytes, inflated where zlib accepts them, and searches that text for
 * each expected string in turn. Any mismatch prints the file and the reason and ends the process
 * with status 2.
 */
#include "RevisaPdf.h"

#include "platform/Archivos.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace banco {

namespace {

[[noreturn]] void Falla(const std::string& archivo, const std::string& que)
{
    std::fprintf(stderr, "%s: %s\n", archivo.c_str(), que.c_str());
    std::exit(2);
}

// The stream's bytes inflated; as they are when they do not inflate.
std::string Inflado(const std::string& datos)
{
    std::string salida;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return datos;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.data()));
    z.avail_in = static_cast<uInt>(datos.size());
    char bloque[65536];
    int estado = Z_OK;
    while (estado == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(bloque);
        z.avail_out = sizeof bloque;
        estado = inflate(&z, Z_NO_FLUSH);
        salida.append(bloque, sizeof bloque - z.avail_out);
    }
    inflateEnd(&z);
    // Only a stream that inflates to its end is replaced; raw or unfinished data is searched as
    // stored.
    return estado == Z_STREAM_END ? salida : datos;
}

} // namespace

void RevisaPdf(const std::string& archivo, int paginas, const std::vector<std::string>& textos)
{
    std::ifstream entrada(archivo, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    const int contadas = PaginasPdfEn(pdf);
    if (contadas != paginas)
        Falla(archivo, std::to_string(contadas) + " pages instead of " + std::to_string(paginas));
    std::string contenido;
    for (size_t i = pdf.find("stream"); i != std::string::npos; i = pdf.find("stream", i)) {
        size_t inicio = i + 6;
        // A find of "stream" also lands inside "endstream", so those hits are stepped over.
        if (i >= 3 && pdf.compare(i - 3, 3, "end") == 0) {
            i = inicio;
            continue;
        }
        // The keyword's end of line, CRLF or LF, is not part of the data.
        if (pdf.compare(inicio, 2, "\r\n") == 0)
            inicio += 2;
        else if (inicio < pdf.size() && pdf[inicio] == '\n')
            ++inicio;
        const size_t fin = pdf.find("endstream", inicio);
        if (fin == std::string::npos)
            break;
        contenido += Inflado(pdf.substr(inicio, fin - inicio));
        i = fin + 9;
    }
    size_t desde = 0;
    for (const std::string& t : textos) {
        if (t.empty())
            continue;
        const size_t en = contenido.find("(" + t + ")", desde);
        if (en == std::string::npos)
            Falla(archivo, "the text \"" + t + "\" is not drawn where expected");
        // The next text must start after this one's closing parenthesis, so a repeated text needs
        // a later occurrence of its own.
        desde = en + t.size() + 2;
    }
}

} // namespace banco
