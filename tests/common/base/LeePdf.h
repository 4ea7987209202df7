#ifndef KAVRO_TESTS_LEEPDF_H
#define KAVRO_TESTS_LEEPDF_H

// Reads PDF files back for the tests with the poppler programs (pdfinfo,
// pdftotext, pdffonts, pdfimages, pdftoppm), run with an argument list,
// never through a shell. Texts come back in UTF-8.

#include <ostream>
#include <string>
#include <vector>

namespace lectura {

struct Salida
{
    int estado = -1;   // exit status, -1 when the program did not run
    std::string texto; // what it wrote on standard output
};

Salida Ejecuta(const std::vector<std::string>& argumentos);

// A field of pdfinfo ("Pages", "Author", "Page size"), trimmed; "" when absent.
std::string Info(const std::string& pdf, const std::string& campo);
int Paginas(const std::string& pdf);
// Page size in points, from pdfinfo.
void TamanoPagina(const std::string& pdf, double& ancho, double& alto);
// The text of one page (from 1), laid out as on the page.
std::string TextoPagina(const std::string& pdf, int pagina);
// Font names used by the pages, as pdffonts lists them, with their encoding
// ("Helvetica WinAnsi").
std::vector<std::string> Fuentes(const std::string& pdf);
// The number of pictures drawn on the pages.
int Imagenes(const std::string& pdf);

// A word with its box in points from the top-left corner of its page.
struct Palabra
{
    std::string texto;
    int pagina;
    double xMin, yMin, xMax, yMax;
};
std::vector<Palabra> Palabras(const std::string& pdf);
// The first word with that text, nullptr when there is none. The pointer is
// into the list, so the list must outlive it: a temporary list is refused.
const Palabra* Busca(const std::vector<Palabra>& palabras, const std::string& texto);
const Palabra* Busca(std::vector<Palabra>&& palabras, const std::string& texto) = delete;

// How often buscado occurs in texto.
int Cuenta(const std::string& texto, const std::string& buscado);

// A fresh empty folder under the system's temporary folder, removed with
// everything in it when the object goes.
class CarpetaTemporal
{
public:
    CarpetaTemporal();
    ~CarpetaTemporal();
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    const std::string& Ruta() const { return m_ruta; }
    std::string Archivo(const std::string& nombre) const { return m_ruta + "/" + nombre; }

private:
    std::string m_ruta;
};

// Points to millimetres.
inline double Mm(double puntos) { return puntos * 25.4 / 72; }

// A colour of a rendered page, 0 to 255 each; -1 each off the page.
struct Color
{
    int rojo, verde, azul;
    bool operator==(const Color& o) const { return rojo == o.rojo && verde == o.verde && azul == o.azul; }
};
inline std::ostream& operator<<(std::ostream& os, const Color& c)
{
    return os << "(" << c.rojo << ", " << c.verde << ", " << c.azul << ")";
}

// One page (from 1) rendered by pdftoppm at 4 pixels a point, read back by
// position in mm from the top-left corner.
class PaginaEnPixeles
{
public:
    PaginaEnPixeles(const CarpetaTemporal& carpeta, const std::string& pdf, int pagina);
    bool Ok() const { return !m_rgb.empty(); }
    Color En(double xMm, double yMm) const;
    // Dark: a line passes there.
    bool Oscuro(double xMm, double yMm) const;

private:
    long m_ancho = 0, m_alto = 0;
    std::vector<unsigned char> m_rgb;
};

} // namespace lectura

#endif
