/*
 * Turns the server's layout markup into plain tables once, then draws them straight into a libharu
 * PDF in each round. cExtractor walks the parsed XML tree, keeping tables and paragraphs and
 * folding each cell's text into WinAnsi bytes with its size and weight. LibharuCorte lays rows
 * down pages through cPagina, which tracks the vertical position in mm and caches the last font
 * and fill colour; it breaks the page before a body row would pass the limit and repeats the
 * header rows gathered so far. Footers are written last, once the page count is known, and the
 * count of text cells drawn is returned for comparison with CeldasConTexto.
 */
#include "CorteLibharu.h"
#include "TablaLibharu.h"

#include "platform/LectorXml.h"
#include "platform/wxPdfDocument.h"

#include <hpdf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

namespace banco {

namespace {

// ---- taking the tables out of the layout text (before the rounds)

bool Igual(std::wstring_view a, const wchar_t* b)
{
    // A missing attribute arrives as a view with null data and never matches.
    return a.data() != nullptr && a == std::wstring_view(b);
}

// Only a missing attribute gets porDefecto; one that is present but not numeric parses to 0, which
// is why the colspan caller clamps to at least 1.
double Numero(std::wstring_view v, double porDefecto)
{
    if (v.data() == nullptr)
        return porDefecto;
    const std::wstring t(v);
    return std::wcstod(t.c_str(), nullptr);
}

// Accepts only "#RRGGBB": "#ff8000" gives c = 0xff8000, so r = 255, g = 128, b = 0. wcstoul stops
// at the first non-hex character, so only the digits before it set the colour. On false, r, g and
// b are left untouched and the row gets no background.
bool Color(std::wstring_view v, unsigned char& r, unsigned char& g, unsigned char& b)
{
    if (v.size() != 7 || v[0] != L'#')
        return false;
    const std::wstring t(v.substr(1));
    const unsigned long c = std::wcstoul(t.c_str(), nullptr, 16);
    r = static_cast<unsigned char>(c >> 16);
    g = static_cast<unsigned char>(c >> 8);
    b = static_cast<unsigned char>(c);
    return true;
}

// Holds the parsed document by reference, so the document must outlive the extractor; tables are
// collected in document order.
struct cExtractor
{
    const cDocumentoXml& xml;
    std::vector<cTablaLibharu> tablas;

    // The text of a cell with its blanks folded, and its style.
    void Texto(const cNodoXml& nodo, cCeldaLibharu& celda, bool negrita, double tam)
    {
        // Recurses through inline children that all share one celda. Leading blanks are dropped
        // and any run of blanks becomes one space ("  a \n b" gives "a b"). Each appended
        // character sets the cell's weight and size, so the last text's style holds for the whole
        // cell. Img and unrecognised tags are skipped together with everything inside them.
        for (int32_t h = nodo.PrimerHijo(); h >= 0; h = xml.Nodo(h).siguiente) {
            const cNodoXml& n = xml.Nodo(h);
            if (n.etiqueta == cEtiqueta::Texto) {
                for (wchar_t c : xml.Texto(n)) {
                    const bool blanco = c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
                    if (blanco && (celda.texto.empty() || celda.texto.back() == ' '))
                        continue;
                    celda.texto += blanco ? ' ' : wxPdfDocument::CaracterWinAnsi(c);
                    celda.negrita = negrita;
                    celda.tam = tam;
                }
            } else if (n.etiqueta == cEtiqueta::B || n.etiqueta == cEtiqueta::Strong) {
                Texto(n, celda, true, tam);
            } else if (n.etiqueta == cEtiqueta::Font) {
                // A font size attribute replaces the inherited size for its subtree; without one,
                // tam carries through.
                Texto(n, celda, negrita, Numero(xml.Atributo(n, cAtributoXml::Size), tam));
            } else if (n.etiqueta != cEtiqueta::Img && n.etiqueta != cEtiqueta::Desconocida) {
                Texto(n, celda, negrita, tam);
            }
        }
        while (!celda.texto.empty() && celda.texto.back() == ' ')
            celda.texto.pop_back();
    }

    // enSeccion counts rows across one thead or tbody, so the first row is odd and takes impar,
    // the second par; a row's own bgcolor wins over both. Rows found directly under the table get
    // empty views, so without bgcolor they have no background. Only td children become cells, each
    // starting at 6 pt and not bold.
    void Fila(const cNodoXml& tr, cTablaLibharu& tabla, bool cabecera, std::wstring_view impar,
              std::wstring_view par, int& enSeccion)
    {
        cFilaLibharu fila;
        fila.cabecera = cabecera;
        ++enSeccion;
        std::wstring_view fondo = xml.Atributo(tr, cAtributoXml::Bgcolor);
        if (fondo.data() == nullptr)
            fondo = enSeccion % 2 == 1 ? impar : par;
        fila.fondo = Color(fondo, fila.r, fila.g, fila.b);
        for (int32_t h = tr.PrimerHijo(); h >= 0; h = xml.Nodo(h).siguiente) {
            const cNodoXml& td = xml.Nodo(h);
            if (td.etiqueta != cEtiqueta::Td)
                continue;
            cCeldaLibharu celda;
            const std::wstring_view a = xml.Atributo(td, cAtributoXml::Align);
            // Any align value other than right or center, or none at all, leaves the cell
            // left-aligned.
            celda.alineacion = Igual(a, L"right") ? 2 : Igual(a, L"center") ? 1 : 0;
            celda.colspan = std::max(1, static_cast<int>(Numero(xml.Atributo(td, cAtributoXml::Colspan), 1)));
            Texto(td, celda, false, 6);
            fila.celdas.push_back(celda);
        }
        tabla.filas.push_back(fila);
    }

    void Tabla(const cNodoXml& nodo)
    {
        cTablaLibharu tabla;
        // Any positive border outlines every cell. cellpadding is used as mm, both as the
        // horizontal text inset and above and below in the row height.
        tabla.borde = Numero(xml.Atributo(nodo, cAtributoXml::Border), 0) > 0;
        tabla.relleno = Numero(xml.Atributo(nodo, cAtributoXml::Cellpadding), 0);
        for (int32_t h = nodo.PrimerHijo(); h >= 0; h = xml.Nodo(h).siguiente) {
            const cNodoXml& n = xml.Nodo(h);
            // Reset for each child, so the odd/even alternation restarts in every section.
            int enSeccion = 0;
            if (n.etiqueta == cEtiqueta::Colgroup) {
                for (int32_t c = n.PrimerHijo(); c >= 0; c = xml.Nodo(c).siguiente) {
                    // Each col adds one column width in mm; a col without a width attribute gets
                    // 10.
                    if (xml.Nodo(c).etiqueta == cEtiqueta::Col)
                        tabla.anchos.push_back(Numero(xml.Atributo(xml.Nodo(c), cAtributoXml::Width), 10));
                }
            } else if (n.etiqueta == cEtiqueta::Thead || n.etiqueta == cEtiqueta::Tbody) {
                for (int32_t t = n.PrimerHijo(); t >= 0; t = xml.Nodo(t).siguiente) {
                    if (xml.Nodo(t).etiqueta == cEtiqueta::Tr)
                        Fila(xml.Nodo(t), tabla, n.etiqueta == cEtiqueta::Thead, xml.Atributo(n, cAtributoXml::Odd),
                             xml.Atributo(n, cAtributoXml::Even), enSeccion);
                }
            } else if (n.etiqueta == cEtiqueta::Tr) {
                Fila(n, tabla, false, {}, {}, enSeccion);
            }
        }
        tablas.push_back(tabla);
    }

    // Only the root's direct children are examined. A table is taken whole; a paragraph becomes a
    // borderless one-cell table 277 mm wide, right-aligned only when its align is right; anything
    // else is ignored.
    void Contenido(const cNodoXml& nodo)
    {
        for (int32_t h = nodo.PrimerHijo(); h >= 0; h = xml.Nodo(h).siguiente) {
            const cNodoXml& n = xml.Nodo(h);
            if (n.etiqueta == cEtiqueta::Table) {
                Tabla(n);
            } else if (n.etiqueta == cEtiqueta::P) {
                cTablaLibharu tabla;
                tabla.anchos.push_back(277);
                cFilaLibharu fila;
                cCeldaLibharu celda;
                celda.alineacion = Igual(xml.Atributo(n, cAtributoXml::Align), L"right") ? 2 : 0;
                Texto(n, celda, false, 6);
                fila.celdas.push_back(celda);
                tabla.filas.push_back(fila);
                tablas.push_back(tabla);
            }
        }
    }
};

// ---- the drawing (the rounds)

struct cPagina
{
    // paginas keeps every page, so footers can be added once the last page exists.
    HPDF_Doc pdf;
    HPDF_Font normal, negrita;
    std::vector<HPDF_Page> paginas;
    HPDF_Page actual = nullptr;
    // y is the distance in mm from the top edge to the next row. alto is the page height, and a
    // body row that would end below limite goes to a new page.
    double y = 0;
    const double alto = 210, limite = 195;
    // What the page has been given, set again only when it changes.
    HPDF_Font fuente = nullptr;
    double tam = 0;
    // -1 never equals a packed colour, so the first fill after a reset is always sent.
    int relleno = -1;   // 0xRRGGBB

    void Fuente(HPDF_Font f, double t)
    {
        if (f != fuente || t != tam)
            HPDF_Page_SetFontAndSize(actual, f, static_cast<HPDF_REAL>(t));
        fuente = f;
        tam = t;
    }
    void Relleno(unsigned char r, unsigned char g, unsigned char b)
    {
        const int c = r << 16 | g << 8 | b;
        if (c != relleno)
            HPDF_Page_SetRGBFill(actual, r / 255.0f, g / 255.0f, b / 255.0f);
        relleno = c;
    }

    // A new page has libharu's default graphics state, so the cached font and fill are forgotten.
    // Rows start 10 mm down on the first page and 15 mm down on later ones.
    void Nueva()
    {
        fuente = nullptr;
        relleno = -1;
        actual = HPDF_AddPage(pdf);
        HPDF_Page_SetSize(actual, HPDF_PAGE_SIZE_A4, HPDF_PAGE_LANDSCAPE);
        HPDF_Page_SetLineWidth(actual, 0.567f);
        paginas.push_back(actual);
        y = paginas.size() == 1 ? 10 : 15;
    }
};

// The largest cell size sets the row height: 1.25 times it, converted from points to mm, with a 3
// mm floor, plus padding above and below (relleno 1 adds 2 mm).
double AltoFila(const cFilaLibharu& fila, double relleno)
{
    double tam = 6;
    for (const cCeldaLibharu& c : fila.celdas)
        tam = std::max(tam, c.tam);
    return std::max(3.0, 1.25 * tam / kPuntos) + 2 * relleno;
}

// Draws one row at p.y, moves p.y below it and returns how many cells had text. Positions are kept
// in mm from the top-left and turned into libharu points from the bottom-left, so ya, the row's
// lower edge, is alto - y - h.
size_t DibujaFila(cPagina& p, const cTablaLibharu& t, const cFilaLibharu& fila)
{
    const double h = AltoFila(fila, t.relleno);
    const HPDF_REAL ya = static_cast<HPDF_REAL>((p.alto - p.y - h) * kPuntos), ha = static_cast<HPDF_REAL>(h * kPuntos);
    // The width of the columns a row's cells take.
    auto anchoDe = [&t](const cCeldaLibharu& c, size_t& columna) {
        double w = 0;
        // Advances the shared column index by colspan. Columns past the end of anchos add nothing,
        // so surplus cells get zero width.
        for (int i = 0; i < c.colspan && columna < t.anchos.size(); ++i)
            w += t.anchos[columna++];
        return w;
    };
    if (fila.fondo) {
        // The row's background, under all its cells at once.
        double w = 0;
        size_t columna = 0;
        for (const cCeldaLibharu& c : fila.celdas)
            w += anchoDe(c, columna);
        p.Relleno(fila.r, fila.g, fila.b);
        HPDF_Page_Rectangle(p.actual, static_cast<HPDF_REAL>(10 * kPuntos), ya, static_cast<HPDF_REAL>(w * kPuntos), ha);
        HPDF_Page_Fill(p.actual);
    }
    size_t textos = 0;
    double x = 10;
    size_t columna = 0;
    for (const cCeldaLibharu& c : fila.celdas) {
        const double w = anchoDe(c, columna);
        const HPDF_REAL xa = static_cast<HPDF_REAL>(x * kPuntos), wa = static_cast<HPDF_REAL>(w * kPuntos);
        if (t.borde) {
            HPDF_Page_Rectangle(p.actual, xa, ya, wa, ha);
            HPDF_Page_Stroke(p.actual);
        }
        if (!c.texto.empty()) {
            p.Relleno(0, 0, 0);
            p.Fuente(c.negrita ? p.negrita : p.normal, c.tam);
            double dx = t.relleno;
            if (c.alineacion != 0) {
                const double ancho = HPDF_Page_TextWidth(p.actual, c.texto.c_str()) / kPuntos;
                // Example: with w = 40, relleno = 1 and a text 10 mm wide, dx is 29 for right
                // alignment and 15 for centre; left alignment keeps dx = relleno.
                dx = c.alineacion == 2 ? w - t.relleno - ancho : (w - ancho) / 2;
            }
            HPDF_Page_BeginText(p.actual);
            // The baseline sits at the row's middle, lowered by 0.3 of the font size (converted to
            // mm).
            HPDF_Page_TextOut(p.actual, static_cast<HPDF_REAL>((x + dx) * kPuntos),
                              static_cast<HPDF_REAL>((p.alto - (p.y + h / 2 + 0.3 * c.tam / kPuntos)) * kPuntos),
                              c.texto.c_str());
            HPDF_Page_EndText(p.actual);
            ++textos;
        }
        // x advances by the columns taken even for an empty cell, so later cells stay in their
        // columns.
        x += w;
    }
    p.y += h;
    return textos;
}

} // namespace

// An unreadable layout text ends the process with status 2, before any round runs.
std::vector<cTablaLibharu> TablasDelMarcado(const std::wstring& marcado)
{
    cDocumentoXml xml;
    if (!xml.Lee(marcado)) {
        std::fprintf(stderr, "the cut's layout text could not be read\n");
        std::exit(2);
    }
    cExtractor e{xml, {}};
    e.Contenido(xml.Raiz());
    return e.tablas;
}

// Counts cells with text by the same test DibujaFila uses, so the two totals can be compared.
size_t CeldasConTexto(const std::vector<cTablaLibharu>& tablas)
{
    size_t n = 0;
    for (const cTablaLibharu& t : tablas)
        for (const cFilaLibharu& f : t.filas)
            for (const cCeldaLibharu& c : f.celdas)
                n += !c.texto.empty();
    return n;
}

// Both fonts use WinAnsi encoding, matching the bytes the extractor produced.
size_t LibharuCorte(const std::vector<cTablaLibharu>& tablas, const std::string& archivo)
{
    cPagina p{HPDF_New(nullptr, nullptr), nullptr, nullptr, {}};
    HPDF_SetCompressionMode(p.pdf, HPDF_COMP_ALL);
    p.normal = HPDF_GetFont(p.pdf, "Helvetica", "WinAnsiEncoding");
    p.negrita = HPDF_GetFont(p.pdf, "Helvetica-Bold", "WinAnsiEncoding");
    p.Nueva();
    size_t textos = 0;
    for (const cTablaLibharu& t : tablas) {
        // The table's header rows, repeated on every page it goes on to.
        std::vector<const cFilaLibharu*> cabeceras;
        // Header rows are collected as they come and drawn in place, and they never trigger a
        // break themselves. A body row that would pass limite opens a page, and the headers
        // gathered so far are drawn again above it.
        for (const cFilaLibharu& f : t.filas) {
            if (f.cabecera) {
                cabeceras.push_back(&f);
            } else if (p.y + AltoFila(f, t.relleno) > p.limite) {
                p.Nueva();
                for (const cFilaLibharu* c : cabeceras)
                    DibujaFila(p, t, *c);
            }
            textos += DibujaFila(p, t, f);
        }
        p.y += 3;   // the line break after the table
    }
    // The footers, once the number of pages is known.
    const int total = static_cast<int>(p.paginas.size());
    // Each footer sets its font and size directly, because cPagina's cache describes only the
    // current page. The text is right-aligned to end at 286 mm and sits 5 mm below limite.
    for (int n = 1; n <= total; ++n) {
        HPDF_Page pagina = p.paginas[static_cast<size_t>(n - 1)];
        char texto[32];
        std::snprintf(texto, sizeof texto, "P\xE1gina %d/%d", n, total);
        HPDF_Page_SetFontAndSize(pagina, p.normal, 8);
        HPDF_Page_BeginText(pagina);
        HPDF_Page_TextOut(pagina, static_cast<HPDF_REAL>((287 - 1 - HPDF_Page_TextWidth(pagina, texto) / kPuntos) * kPuntos),
                          static_cast<HPDF_REAL>((210 - (195 + 5 + 0.3 * 8 / kPuntos)) * kPuntos), texto);
        HPDF_Page_EndText(pagina);
    }
    if (!GuardaPdfSeguro(p.pdf, archivo)) {
        std::fprintf(stderr, "%s could not be written\n", archivo.c_str());
        std::exit(2);
    }
    HPDF_Free(p.pdf);
    return textos;
}

} // namespace banco
