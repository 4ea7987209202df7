#ifndef KAVRO_BENCH_CORTELIBHARU_H
#define KAVRO_BENCH_CORTELIBHARU_H

// The bare libharu side of the cash cut's PDF: the tables of the server's
// layout text (taken out of it once, before any round) drawn directly with
// libharu on A4 landscape pages in mm, as a careful libharu program would:
// row backgrounds (one rectangle a row), texts placed by their alignment,
// cell borders, the header rows repeated on every page a table continues on,
// and "Página n/total" at the foot of every page.

#include <string>
#include <vector>

namespace banco {

struct cCeldaLibharu
{
    std::string texto;   // WinAnsi bytes
    int alineacion = 0;  // 0 left, 1 centre, 2 right
    bool negrita = false;
    double tam = 6;      // points
    int colspan = 1;
};

struct cFilaLibharu
{
    bool cabecera = false;
    bool fondo = false;
    unsigned char r = 255, g = 255, b = 255;
    std::vector<cCeldaLibharu> celdas;
};

struct cTablaLibharu
{
    std::vector<double> anchos;   // mm
    bool borde = false;
    double relleno = 0;           // mm
    std::vector<cFilaLibharu> filas;
};

// The tables of the layout text, with their rows, cells, texts and colours
// as the text gives them (a paragraph outside a table becomes a one-cell
// table without border). Used once, before the rounds.
std::vector<cTablaLibharu> TablasDelMarcado(const std::wstring& marcado);

// The tables drawn into archivo; the number of text cells drawn comes back,
// so that the caller can check it against what the tables hold. Ends the
// process on a failed write.
size_t LibharuCorte(const std::vector<cTablaLibharu>& tablas, const std::string& archivo);

// The text cells the tables hold.
size_t CeldasConTexto(const std::vector<cTablaLibharu>& tablas);

} // namespace banco

#endif
