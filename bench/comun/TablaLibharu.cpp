/*
 * Draws the savings-analytic report with libharu alone and saves it. Every drawing helper takes
 * millimetres from the page's top-left and turns them into points from the bottom with kPuntos and
 * altoPagina. LibharuImprimeTabla lays out the header, the key block on page one, the column
 * titles and the rows page by page, carrying the next row index across pages, then saves through
 * GuardaPdfSeguro. PaginasTabla and Columna give a check the page count and the texts to expect.
 */
#include "TablaLibharu.h"

#include <hpdf.h>
#include <wx/image.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace banco {

// Widths add to 200 mm, so the table runs from x 8 to 208 mm; alignments 0, 1 and 2 are left,
// centred and right as CeldaDirecta treats them.
const char* const kTitulos[7] = {"FECHA", "SERIE", "FOLIO", "DEPOSITO", "RETIRO", "SALDO", "CONCEPTO"};
const double kAnchos[7] = {20, 20, 20, 20, 20, 20, 80};
const int kAlineaciones[7] = {0, 0, 0, 2, 2, 2, 0};

namespace {

// One text cell drawn directly, as a careful libharu program would: the
// text placed by its alignment inside the cell, 1 mm from its edge.
void CeldaDirecta(HPDF_Page pagina, double altoPagina, double x, double y, double w, double h, const char* texto,
                  int alineacion, double tam)
{
    double dx = 1;
    // TextWidth answers in points for the current font and size, so it is divided by kPuntos;
    // right-aligned text ends 1 mm before the cell's right edge.
    if (alineacion == 2)
        dx = w - 1 - HPDF_Page_TextWidth(pagina, texto) / kPuntos;
    else if (alineacion == 1)
        dx = (w - HPDF_Page_TextWidth(pagina, texto) / kPuntos) / 2;
    HPDF_Page_BeginText(pagina);
    // The baseline sits 0.3 of the font size below the cell's middle: for y 5, h 10 and size 7
    // that is 10.74 mm from the top, about 761.5 pt from the bottom of a 279.4 mm page.
    HPDF_Page_TextOut(pagina, static_cast<HPDF_REAL>((x + dx) * kPuntos),
                      static_cast<HPDF_REAL>((altoPagina - (y + h / 2 + 0.3 * tam / kPuntos)) * kPuntos), texto);
    HPDF_Page_EndText(pagina);
}

// The logo as a careful libharu program would embed it: decoded once per
// document (libharu's own reader does not take this 16-bit picture) and
// drawn on every page at the report's place and size.
HPDF_Image Logo(HPDF_Doc pdf)
{
    // Static, so the PNG is read from disk once per process; each call still copies its pixels
    // into the given document.
    static wxImage imagen;
    if (!imagen.IsOk() && !imagen.LoadFile("kavro.png", wxBITMAP_TYPE_PNG))
        {
        std::fprintf(stderr, "kavro.png could not be read\n");
        std::exit(2);
    }
    const HPDF_UINT ancho = static_cast<HPDF_UINT>(imagen.GetWidth()), alto = static_cast<HPDF_UINT>(imagen.GetHeight());
    HPDF_Image logo = HPDF_LoadRawImageFromMem(pdf, imagen.GetData(), ancho, alto, HPDF_CS_DEVICE_RGB, 8);
    // The alpha channel goes in as a separate 8-bit gray image used as the picture's soft mask.
    if (imagen.HasAlpha())
        HPDF_Image_AddSMask(logo, HPDF_LoadRawImageFromMem(pdf, imagen.GetAlpha(), ancho, alto, HPDF_CS_DEVICE_GRAY, 8));
    return logo;
}

void DibujaLogo(HPDF_Page pagina, HPDF_Image logo, double altoPagina)
{
    // The logo is 14 mm wide and keeps the picture's height-to-width ratio, so a 200 by 100 pixel
    // logo is 7 mm tall, with its top 6 mm from the page top.
    const double w = 14, h = w * HPDF_Image_GetHeight(logo) / HPDF_Image_GetWidth(logo);
    HPDF_Page_DrawImage(pagina, logo, static_cast<HPDF_REAL>(10 * kPuntos),
                        static_cast<HPDF_REAL>((altoPagina - 6 - h) * kPuntos), static_cast<HPDF_REAL>(w * kPuntos),
                        static_cast<HPDF_REAL>(h * kPuntos));
}

void Linea(HPDF_Page pagina, double altoPagina, double x1, double y1, double x2, double y2)
{
    HPDF_Page_MoveTo(pagina, static_cast<HPDF_REAL>(x1 * kPuntos), static_cast<HPDF_REAL>((altoPagina - y1) * kPuntos));
    HPDF_Page_LineTo(pagina, static_cast<HPDF_REAL>(x2 * kPuntos), static_cast<HPDF_REAL>((altoPagina - y2) * kPuntos));
    HPDF_Page_Stroke(pagina);
}

} // namespace

bool GuardaPdfSeguro(HPDF_Doc pdf, const std::string& archivo)
{
    std::string temporal = archivo + ".XXXXXX";
    const int creado = mkstemp(temporal.data());
    if (creado < 0)
        return false;
    // Only the unique name is needed: libharu writes by path, and the file is reopened afterwards
    // to flush it.
    close(creado);
    bool bien = HPDF_SaveToFile(pdf, temporal.c_str()) == HPDF_OK;
    const int fd = bien ? open(temporal.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    bien = bien && fd >= 0 && fsync(fd) == 0;
    if (fd >= 0)
        close(fd);
    // umask can only be read by setting it, so it is set and put back; the final file gets 0666
    // less the mask instead of mkstemp's owner-only mode.
    const mode_t mascara = umask(0);
    umask(mascara);
    bien = bien && chmod(temporal.c_str(), 0666 & ~mascara) == 0 && std::rename(temporal.c_str(), archivo.c_str()) == 0;
    if (!bien)
        std::remove(temporal.c_str());
    return bien;
}

int PaginasTabla(size_t filas)
{
    // Page one loses 7 of its 80 row lines to the key block, so 10,000 rows give ceil(10007 / 80)
    // = 126 pages, and no rows still give one.
    return static_cast<int>(std::ceil((7.0 + static_cast<double>(filas)) / 80));
}

std::vector<std::string> Columna(const std::vector<std::vector<std::string>>& filas, size_t columna)
{
    std::vector<std::string> textos;
    textos.reserve(filas.size());
    for (const auto& fila : filas)
        textos.push_back(fila.at(columna));
    return textos;
}

void LibharuImprimeTabla(const std::vector<std::vector<std::string>>& filas, const std::string& archivo)
{
    const int paginas = PaginasTabla(filas.size());
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    // Every stream is deflated, which is why RevisaPdf inflates before searching.
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_Font normal = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
    HPDF_Font negrita = HPDF_GetFont(pdf, "Helvetica-Bold", "WinAnsiEncoding");
    HPDF_Image logo = Logo(pdf);
    const double altoPagina = 279.4;
    size_t siguiente = 0;
    for (int p = 1; p <= paginas; ++p) {
        HPDF_Page pagina = HPDF_AddPage(pdf);
        HPDF_Page_SetSize(pagina, HPDF_PAGE_SIZE_LETTER, HPDF_PAGE_PORTRAIT);
        // 0.567 pt is 0.2 mm.
        HPDF_Page_SetLineWidth(pagina, 0.567f);
        DibujaLogo(pagina, logo, altoPagina);
        char numero[32];
        std::snprintf(numero, sizeof numero, "P\xC1GINA: %d/%d", p, paginas);
        HPDF_Page_SetFontAndSize(pagina, normal, 7);
        CeldaDirecta(pagina, altoPagina, 8, 5, 199.9, 10, numero, 2, 7);
        CeldaDirecta(pagina, altoPagina, 8, 10, 199.9, 10, "FECHA: 15/12/2025", 2, 7);
        HPDF_Page_SetFontAndSize(pagina, negrita, 8);
        CeldaDirecta(pagina, altoPagina, 88, 5, 30, 10, "SUCURSAL CENTRO", 1, 8);
        CeldaDirecta(pagina, altoPagina, 88, 10, 30, 10, "ANALITICO DE MOVIMIENTOS DE HABERES", 1, 8);
        double y = 22;
        int lineas = 0;
        // The key block takes 21 mm and counts as 7 of the page's 80 lines.
        if (p == 1) {
            HPDF_Page_SetFontAndSize(pagina, normal, 7);
            CeldaDirecta(pagina, altoPagina, 8, y + 3, 30, 3, "CLAVE:", 0, 7);
            CeldaDirecta(pagina, altoPagina, 38, y + 3, 50, 3, "01000037", 0, 7);
            y += 21;
            lineas = 7;
        }
        HPDF_Page_SetFontAndSize(pagina, normal, 8);
        double x = 8;
        for (int i = 0; i < 7; ++i) {
            Linea(pagina, altoPagina, x + kAnchos[i], y, x + kAnchos[i], y + 5);
            Linea(pagina, altoPagina, x, y + 5, x + kAnchos[i], y + 5);
            CeldaDirecta(pagina, altoPagina, x, y, kAnchos[i], 5, kTitulos[i], 1, 8);
            x += kAnchos[i];
        }
        y += 5;
        // Stops at 80 lines a page or when every row is drawn; siguiente keeps its place for the
        // next page.
        for (; lineas < 80 && siguiente < filas.size(); ++lineas, ++siguiente) {
            // Before the last row (the totals): a spacer line with the
            // column rules.
            if (siguiente == filas.size() - 1) {
                x = 8;
                for (int i = 0; i < 7; ++i) {
                    x += kAnchos[i];
                    Linea(pagina, altoPagina, x, y, x, y + 2);
                }
                y += 2;
                HPDF_Page_SetFontAndSize(pagina, negrita, 9);
            }
            // A subtotal row: bold, with the column rules.
            const bool ultima = siguiente == filas.size() - 1;
            const bool subtotal = filas[siguiente][1] == "SUB-TOTAL";
            // The last row already switched to bold above and keeps it, so the font is changed,
            // and then restored, only for earlier subtotals.
            if (subtotal && !ultima)
                HPDF_Page_SetFontAndSize(pagina, negrita, 9);
            x = 8;
            for (int i = 0; i < 7; ++i) {
                CeldaDirecta(pagina, altoPagina, x, y, kAnchos[i], 3, filas[siguiente][i].c_str(), kAlineaciones[i],
                             8);
                x += kAnchos[i];
                if (subtotal)
                    Linea(pagina, altoPagina, x, y, x, y + 3);
            }
            if (subtotal && !ultima)
                HPDF_Page_SetFontAndSize(pagina, normal, 8);
            y += 3;
        }
    }
    if (!GuardaPdfSeguro(pdf, archivo)) {
        std::fprintf(stderr, "the file could not be written\n");
        std::exit(2);
    }
    HPDF_Free(pdf);
}

} // namespace banco
