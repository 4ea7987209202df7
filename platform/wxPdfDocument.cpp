/*
 * Writes PDF pages through libharu behind a wxPdfDocument-style interface that keeps a cursor
 * (m_x, m_y) in user units measured from the page's top-left; m_k converts them to points, and
 * every drawing call flips y because PDF measures from the bottom. Text uses the twelve standard
 * fonts in the WinAnsi code page, each loaded once with its byte widths cached. The page's font,
 * fill, stroke and width are cached so that repeated calls do not reset them; OlvidaEstadoPagina
 * drops that cache whenever the current page changes. Drawing needs AddPage first (without a page
 * it does nothing). Cierra ends the document and fills in the page-total cells held back until
 * then; SaveAsFile calls it and then writes a temporary file, checks it and moves it into place.
 */
#include "platform/wxPdfDocument.h"

#include "platform/Archivos.h"
#include "platform/MuestrasImagen.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace {

const char* const kNombresFuente[12] = {
    "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
    "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique",
};

// The signs of the Windows code page at 0x80..0x9F; 0 where it has none.
const unsigned short kWinAnsi80[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

} // namespace

char wxPdfDocument::CaracterWinAnsi(wchar_t c)
{
    // Control characters become a blank, so they never reach libharu as bytes.
    if (c < 0x20)
        return ' ';
    // ASCII and the range 0xA0–0xFF occupy the same byte in the code page, so they pass through
    // unchanged.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    // Only code points from 0x100 up are looked up in the table. A code point from 0x80 to 0x9F
    // itself falls through to '?', since those bytes stand for other signs here.
    if (c >= 0x100) {
        for (int i = 0; i < 32; ++i) {
            if (kWinAnsi80[i] == c)
                return static_cast<char>(0x80 + i);
        }
    }
    // Anything the code page cannot write becomes '?'.
    return '?';
}

std::string wxPdfDocument::CodificaWinAnsi(const wxString& texto)
{
    std::string bytes;
    // Each wide character gives exactly one byte, so the text's length is enough room.
    bytes.reserve(texto.length());
    // Stops at the first null character of the text.
    for (const wchar_t* p = texto.wc_str(); *p; ++p)
        bytes += CaracterWinAnsi(*p);
    return bytes;
}

void HPDF_STDCALL wxPdfDocument::ErrorDeLibreria(HPDF_STATUS, HPDF_STATUS, void*)
{
    // Every call that can fail is checked where it is made, and the error
    // state is reset there; nothing to do here.
}

wxPdfDocument::wxPdfDocument(int orientation, const wxString& unit, wxPaperSize format)
{
    // Null only when libharu cannot get memory, which is reported as std::bad_alloc.
    m_pdf = HPDF_New(&wxPdfDocument::ErrorDeLibreria, this);
    if (!m_pdf)
        throw std::bad_alloc();
    HPDF_SetCompressionMode(m_pdf, HPDF_COMP_ALL);

    const wxString u = unit.Lower();
    // m_k is points per user unit; any unit other than pt, cm or in is taken as millimetres. For
    // example, with "cm" m_k = 72 / 2.54 ≈ 28.35.
    m_k = u == "pt" ? 1.0 : u == "cm" ? 72.0 / 2.54 : u == "in" ? 72.0 : 72.0 / 25.4;

    // Every format other than Letter gets A4.
    double ancho = 595.28, alto = 841.89;   // A4 in points
    if (format == wxPAPER_LETTER) {
        ancho = 612;
        alto = 792;
    }
    if (orientation == wxLANDSCAPE)
        std::swap(ancho, alto);
    // Page size is kept in user units: A4 in mm gives 595.28 / 2.835 ≈ 210 by 297.
    m_anchoPagina = ancho / m_k;
    m_altoPagina = alto / m_k;

    // In millimetres this is 10. The bottom margin is twice it, leaving room for the footer before
    // an automatic break.
    const double margen = 28.35 / m_k;   // one centimetre
    m_margenIzq = m_margenSup = m_margenDer = margen;
    m_margenInf = 2 * margen;
    m_saltoAutomatico = true;
    // Horizontal inset of a cell's text, a tenth of the margin (1 mm with mm).
    m_margenCelda = margen / 10;
    m_x = m_margenIzq;
    m_y = m_margenSup;
}

wxPdfDocument::~wxPdfDocument()
{
    HPDF_Free(m_pdf);
}

bool wxPdfDocument::SetFont(const wxString& family, const wxString& style, double size)
{
    // Called for every row of a report: compared in place, without copies.
    const std::wstring_view nombreFamilia(family.wc_str(), family.length()), estilo(style.wc_str(), style.length());
    // Compares the family without regard to case, letter by letter against the lower-case names,
    // so "Arial", "ARIAL" and "arial" all match.
    auto es = [&nombreFamilia](const char* nombre) {
        const size_t n = std::strlen(nombre);
        if (nombreFamilia.size() != n)
            return false;
        for (size_t i = 0; i < n; ++i) {
            wchar_t c = nombreFamilia[i];
            if (c >= L'A' && c <= L'Z')
                c = static_cast<wchar_t>(c - L'A' + L'a');
            if (c != static_cast<wchar_t>(nombre[i]))
                return false;
        }
        return true;
    };
    // A capital letter of the style, given in either case.
    auto tiene = [&estilo](wchar_t letra) {
        return estilo.find(letra) != std::wstring_view::npos ||
               estilo.find(static_cast<wchar_t>(letra - L'A' + L'a')) != std::wstring_view::npos;
    };
    // An empty family keeps the current one. An unknown family returns false before anything
    // changes, so the style and size stay as they were.
    int familia = m_familia;
    if (es("arial") || es("helvetica"))
        familia = 0;
    else if (es("times"))
        familia = 1;
    else if (es("courier"))
        familia = 2;
    else if (!family.empty())
        return false;
    m_familia = familia;
    // The style replaces both flags on each call: "B" clears italic, and "" clears both.
    m_negrita = tiene(L'B');
    m_cursiva = tiene(L'I');
    // A size of zero or less keeps the current size.
    if (size > 0)
        m_tam = size;
    return true;
}

void wxPdfDocument::SetFontSize(double size)
{
    if (size > 0)
        m_tam = size;
}

void wxPdfDocument::SetFillColour(unsigned char r, unsigned char g, unsigned char b)
{
    m_colorRelleno = wxPdfColour{r, g, b};
}

void wxPdfDocument::SetMargins(double left, double top, double right)
{
    m_margenIzq = left;
    m_margenSup = top;
    // A negative right margin means the same as the left.
    m_margenDer = right < 0 ? left : right;
}

void wxPdfDocument::SetLeftMargin(double margin)
{
    m_margenIzq = margin;
    // Before the first page the cursor is left alone; AddPage places it at the margins anyway.
    if (!m_paginas.empty() && m_x < margin)
        m_x = margin;
}

void wxPdfDocument::SetRightMargin(double margin)
{
    m_margenDer = margin;
}

void wxPdfDocument::SetTopMargin(double margin)
{
    m_margenSup = margin;
}

void wxPdfDocument::SetAutoPageBreak(bool autoBreak, double margin)
{
    m_saltoAutomatico = autoBreak;
    m_margenInf = margin;
}

void wxPdfDocument::OlvidaEstadoPagina()
{
    // -1 and false match no real font, size or colour, so the next drawing call sets each one on
    // the page again.
    m_fuentePagina = -1;
    m_tamPagina = -1;
    m_rellenoFijado = m_lineaFijada = false;
    m_grosorPagina = -1;
}

void wxPdfDocument::AddPage()
{
    // After Cierra no page can be added.
    if (m_cerrado)
        return;
    // The font and colours the page's content is written in, kept across the
    // footer of the page that ends and the header of the new one.
    const int familia = m_familia;
    const bool negrita = m_negrita, cursiva = m_cursiva;
    const double tam = m_tam;
    const wxPdfColour relleno = m_colorRelleno;
    // The page that ends gets its footer first. The flag keeps Cell inside Footer from breaking
    // the page again.
    if (!m_paginas.empty()) {
        m_enCabeceraOPie = true;
        Footer();
        m_enCabeceraOPie = false;
    }

    // libharu refuses every call while an earlier refusal stands: that one is
    // forgotten before a second try. Only a lack of memory remains.
    HPDF_Page pagina = HPDF_AddPage(m_pdf);
    if (!pagina) {
        HPDF_ResetError(m_pdf);
        pagina = HPDF_AddPage(m_pdf);
    }
    if (!pagina)
        throw std::bad_alloc();
    // libharu takes the page size in points.
    HPDF_Page_SetWidth(pagina, static_cast<HPDF_REAL>(m_anchoPagina * m_k));
    HPDF_Page_SetHeight(pagina, static_cast<HPDF_REAL>(m_altoPagina * m_k));
    m_paginas.push_back(pagina);
    m_pagina = pagina;
    OlvidaEstadoPagina();
    // The cursor starts at the top-left margin before Header writes, so the header is placed from
    // there.
    m_x = m_margenIzq;
    m_y = m_margenSup;

    m_enCabeceraOPie = true;
    Header();
    m_enCabeceraOPie = false;

    // Whatever font or fill the header chose is undone, so the body goes on as it was before the
    // break.
    m_familia = familia;
    m_negrita = negrita;
    m_cursiva = cursiva;
    m_tam = tam;
    m_colorRelleno = relleno;
    // Records where the body of the page begins, below whatever the header wrote.
    m_inicioContenido = m_y;
}

void wxPdfDocument::SetX(double x)
{
    // A negative x is measured from the right edge: -20 on a 210 mm page gives 190.
    m_x = x >= 0 ? x : m_anchoPagina + x;
}

void wxPdfDocument::SetY(double y)
{
    // SetY also returns x to the left margin, which is why SetXY sets y before x.
    m_x = m_margenIzq;
    m_y = y >= 0 ? y : m_altoPagina + y;
}

void wxPdfDocument::SetXY(double x, double y)
{
    SetY(y);
    SetX(x);
}

wxPdfDocument::cFuenteCargada& wxPdfDocument::Fuente(int indice)
{
    // Indexes m_fuentes by font index 0–11, the same order as kNombresFuente; each font is loaded
    // the first time it is asked for.
    std::unique_ptr<cFuenteCargada>& f = m_fuentes[indice];
    if (!f) {
        f = std::make_unique<cFuenteCargada>();
        f->fuente = HPDF_GetFont(m_pdf, kNombresFuente[indice], "WinAnsiEncoding");
        if (!f->fuente) {
            HPDF_ResetError(m_pdf);
            f->fuente = HPDF_GetFont(m_pdf, kNombresFuente[indice], "WinAnsiEncoding");
        }
        if (!f->fuente) {
            f.reset();
            throw std::bad_alloc();
        }
        // Widths are kept in thousandths of the font size for each byte; byte 0 is never measured.
        for (int b = 1; b < 256; ++b) {
            const HPDF_BYTE byte = static_cast<HPDF_BYTE>(b);
            f->anchos[b] = static_cast<unsigned short>(HPDF_Font_TextWidth(f->fuente, &byte, 1).width);
        }
    }
    return *f;
}

double wxPdfDocument::AnchoTexto(const char* bytes, size_t largo, int fuente, double tam)
{
    const std::array<unsigned short, 256>& anchos = Fuente(fuente).anchos;
    unsigned long total = 0;
    for (size_t i = 0; i < largo; ++i)
        total += anchos[static_cast<unsigned char>(bytes[i])];
    // Converts the width to user units, for example 5000 thousandths at 10 pt is 50 pt, which is
    // 50 / 2.835 ≈ 17.6 mm.
    return total * tam / 1000.0 / m_k;
}

void wxPdfDocument::DibujaTexto(double x, double base, int fuente, double tam, wxPdfColour color, const char* bytes)
{
    if (!m_pagina)
        return;
    // libharu refuses sizes outside its range and then refuses the whole
    // document; the markup's sizes are held inside it.
    tam = std::min(std::max(tam, 0.1), static_cast<double>(HPDF_MAX_FONTSIZE));
    // Font and size are sent to the page only when they differ from the last ones sent.
    if (m_fuentePagina != fuente || m_tamPagina != tam) {
        HPDF_Page_SetFontAndSize(m_pagina, Fuente(fuente).fuente, static_cast<HPDF_REAL>(tam));
        m_fuentePagina = fuente;
        m_tamPagina = tam;
    }
    if (!m_rellenoFijado || m_rellenoPagina != color) {
        HPDF_Page_SetRGBFill(m_pagina, color.r / 255.0f, color.g / 255.0f, color.b / 255.0f);
        m_rellenoPagina = color;
        m_rellenoFijado = true;
    }
    HPDF_Page_BeginText(m_pagina);
    // base is the baseline measured from the top in user units; PDF wants points from the bottom.
    HPDF_Page_TextOut(m_pagina, static_cast<HPDF_REAL>(x * m_k), static_cast<HPDF_REAL>((m_altoPagina - base) * m_k),
                      bytes);
    HPDF_Page_EndText(m_pagina);
}

void wxPdfDocument::DibujaLinea(double x1, double y1, double x2, double y2, double grosor, wxPdfColour color)
{
    if (!m_pagina)
        return;
    FijaTrazo(grosor, color);
    HPDF_Page_MoveTo(m_pagina, static_cast<HPDF_REAL>(x1 * m_k), static_cast<HPDF_REAL>((m_altoPagina - y1) * m_k));
    HPDF_Page_LineTo(m_pagina, static_cast<HPDF_REAL>(x2 * m_k), static_cast<HPDF_REAL>((m_altoPagina - y2) * m_k));
    HPDF_Page_Stroke(m_pagina);
}

void wxPdfDocument::FijaTrazo(double grosor, wxPdfColour color)
{
    // Width is held between zero and libharu's largest line width, converted into user units.
    grosor = std::min(std::max(grosor, 0.0), HPDF_MAX_LINEWIDTH / m_k);
    if (m_grosorPagina != grosor) {
        HPDF_Page_SetLineWidth(m_pagina, static_cast<HPDF_REAL>(grosor * m_k));
        m_grosorPagina = grosor;
    }
    if (!m_lineaFijada || m_lineaPagina != color) {
        HPDF_Page_SetRGBStroke(m_pagina, color.r / 255.0f, color.g / 255.0f, color.b / 255.0f);
        m_lineaPagina = color;
        m_lineaFijada = true;
    }
}

void wxPdfDocument::DibujaMarco(double x, double y, double w, double h, double grosor, wxPdfColour color)
{
    if (!m_pagina)
        return;
    FijaTrazo(grosor, color);
    // PDF rectangles start at their lower-left corner, which lies h below the top y.
    HPDF_Page_Rectangle(m_pagina, static_cast<HPDF_REAL>(x * m_k), static_cast<HPDF_REAL>((m_altoPagina - y - h) * m_k),
                        static_cast<HPDF_REAL>(w * m_k), static_cast<HPDF_REAL>(h * m_k));
    HPDF_Page_Stroke(m_pagina);
}

void wxPdfDocument::DibujaRelleno(double x, double y, double w, double h, wxPdfColour color)
{
    if (!m_pagina)
        return;
    if (!m_rellenoFijado || m_rellenoPagina != color) {
        HPDF_Page_SetRGBFill(m_pagina, color.r / 255.0f, color.g / 255.0f, color.b / 255.0f);
        m_rellenoPagina = color;
        m_rellenoFijado = true;
    }
    HPDF_Page_Rectangle(m_pagina, static_cast<HPDF_REAL>(x * m_k), static_cast<HPDF_REAL>((m_altoPagina - y - h) * m_k),
                        static_cast<HPDF_REAL>(w * m_k), static_cast<HPDF_REAL>(h * m_k));
    HPDF_Page_Fill(m_pagina);
}

void wxPdfDocument::TextoEnCelda(double x, double y, double w, double h, const std::string& bytes, int alineacion,
                                 int fuente, double tam)
{
    // Left-aligned text is inset by m_margenCelda and right-aligned text ends that far from the
    // right edge; centred text ignores the inset.
    double dx = m_margenCelda;
    if (alineacion == wxPDF_ALIGN_RIGHT)
        dx = w - m_margenCelda - AnchoTexto(bytes, fuente, tam);
    else if (alineacion == wxPDF_ALIGN_CENTER)
        dx = (w - AnchoTexto(bytes, fuente, tam)) / 2;
    // The baseline sits 0.3 of the size below the cell's middle. For example, h = 6 mm at 10 pt
    // gives 3 + 0.3 × 10 / 2.835 ≈ 4.06 mm below the top.
    DibujaTexto(x + dx, y + 0.5 * h + 0.3 * tam / m_k, fuente, tam, wxPdfColour(), bytes.c_str());
}

void wxPdfDocument::Cell(double w, double h, const wxString& txt, int border, int ln, int align, int fill)
{
    // Breaks only outside header and footer and once a page exists; the cell keeps its x on the
    // new page.
    if (m_saltoAutomatico && !m_enCabeceraOPie && !m_paginas.empty() && m_y + h > m_altoPagina - m_margenInf) {
        const double x = m_x;
        AddPage();
        m_x = x;
    }
    // A width of 0 reaches the right margin.
    if (w == 0)
        w = m_anchoPagina - m_margenDer - m_x;
    if (fill)
        DibujaRelleno(m_x, m_y, w, h, m_colorRelleno);
    const double grosor = 0.567 / m_k;
    const wxPdfColour negro;
    if (border & wxPDF_BORDER_LEFT)
        DibujaLinea(m_x, m_y, m_x, m_y + h, grosor, negro);
    if (border & wxPDF_BORDER_TOP)
        DibujaLinea(m_x, m_y, m_x + w, m_y, grosor, negro);
    if (border & wxPDF_BORDER_RIGHT)
        DibujaLinea(m_x + w, m_y, m_x + w, m_y + h, grosor, negro);
    if (border & wxPDF_BORDER_BOTTOM)
        DibujaLinea(m_x, m_y + h, m_x + w, m_y + h, grosor, negro);

    if (!txt.empty() && m_pagina) {
        const int fuente = IndiceFuente(m_familia, m_negrita, m_cursiva);
        // Text holding the page-total alias is kept with its page index and written by Cierra once
        // the total is known.
        if (!m_alias.empty() && txt.Find(m_alias) != wxNOT_FOUND)
            m_diferidas.push_back(cCeldaDiferida{m_paginas.size() - 1, m_x, m_y, w, h, align, fuente, m_tam, txt});
        else
            TextoEnCelda(m_x, m_y, w, h, CodificaWinAnsi(txt), align, fuente, m_tam);
    }

    // Remembered so that Ln with a negative height can advance by the last cell's height.
    m_ultimoAlto = h;
    // ln 1 moves to the next line at the left margin, 2 moves down under the cell's left edge, and
    // anything else moves right past the cell.
    if (ln == 1) {
        m_x = m_margenIzq;
        m_y += h;
    } else if (ln == 2) {
        m_y += h;
    } else {
        m_x += w;
    }
}

void wxPdfDocument::Ln(double h)
{
    m_x = m_margenIzq;
    m_y += h < 0 ? m_ultimoAlto : h;
}

namespace {

// The first bytes of a file tell a PNG from a JPEG; anything else is neither.
enum class TipoImagen { Ninguno, Png, Jpeg };

TipoImagen TipoDeArchivo(const wxString& archivo)
{
    if (!wxFileExists(archivo))
        return TipoImagen::Ninguno;
    FILE* f = std::fopen(archivo.fn_str(), "rb");
    if (!f)
        return TipoImagen::Ninguno;
    unsigned char cabeza[8] = {};
    const size_t leidos = std::fread(cabeza, 1, sizeof cabeza, f);
    std::fclose(f);
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // PNG requires all eight signature bytes to be read and equal.
    if (leidos == 8 && std::equal(cabeza, cabeza + 8, png))
        return TipoImagen::Png;
    // JPEG is told by its first three bytes.
    if (leidos >= 3 && cabeza[0] == 0xFF && cabeza[1] == 0xD8 && cabeza[2] == 0xFF)
        return TipoImagen::Jpeg;
    return TipoImagen::Ninguno;
}

// A file as it stands on disk: a picture decoded from it serves again only
// while the file is the same.
struct cSelloArchivo
{
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    off_t tam = 0;
    // The modification time is kept to the nanosecond, so a rewrite within the same second still
    // counts as a change.
    long segundos = 0, nanos = 0;
    bool operator==(const cSelloArchivo& o) const
    {
        return dispositivo == o.dispositivo && nodo == o.nodo && tam == o.tam && segundos == o.segundos &&
               nanos == o.nanos;
    }
};

bool Sello(const wxString& archivo, cSelloArchivo& sello)
{
    struct stat datos;
    if (::stat(archivo.fn_str(), &datos) != 0)
        return false;
    sello.dispositivo = datos.st_dev;
    sello.nodo = datos.st_ino;
    sello.tam = datos.st_size;
    // st_mtim is the POSIX nanosecond modification time.
    sello.segundos = static_cast<long>(datos.st_mtim.tv_sec);
    sello.nanos = static_cast<long>(datos.st_mtim.tv_nsec);
    return true;
}

// The samples of a decoded picture, kept for the whole run of the program:
// the reports draw the same logo in every document.
struct cDecodificada
{
    cSelloArchivo sello;
    cMuestrasImagen muestras;
};

const cMuestrasImagen* Decodificada(const wxString& archivo, TipoImagen tipo)
{
    // Decoded pictures are kept per path for the life of the process, across documents.
    static std::map<wxString, cDecodificada> decodificadas;
    cSelloArchivo sello;
    // A file that can no longer be read loses its entry.
    if (!Sello(archivo, sello)) {
        decodificadas.erase(archivo);
        return nullptr;
    }
    auto it = decodificadas.find(archivo);
    // A changed device, inode, size or time means the file is decoded again.
    if (it != decodificadas.end() && it->second.sello == sello)
        return &it->second.muestras;
    if (it != decodificadas.end())
        decodificadas.erase(it);

    cMuestrasImagen muestras;
    const std::string nombre(archivo.fn_str());
    // A failed decode stores nothing, so the next call tries again.
    if (!(tipo == TipoImagen::Png ? DecodificaPng(nombre, muestras) : DecodificaJpeg(nombre, muestras)))
        return nullptr;
    cDecodificada& decodificada = decodificadas[archivo];
    decodificada.sello = sello;
    decodificada.muestras = std::move(muestras);
    return &decodificada.muestras;
}

// A decoded picture given to libharu as samples, its transparency as a soft
// mask.
HPDF_Image ImagenDecodificada(HPDF_Doc pdf, const wxString& archivo, TipoImagen tipo)
{
    const cMuestrasImagen* muestras = Decodificada(archivo, tipo);
    if (!muestras)
        return nullptr;
    HPDF_Image resultado =
        HPDF_LoadRawImageFromMem(pdf, muestras->rgb.data(), muestras->ancho, muestras->alto, HPDF_CS_DEVICE_RGB, 8);
    if (resultado && !muestras->alfa.empty()) {
        HPDF_Image mascara = HPDF_LoadRawImageFromMem(pdf, muestras->alfa.data(), muestras->ancho, muestras->alto,
                                                      HPDF_CS_DEVICE_GRAY, 8);
        // If the soft mask cannot be attached, the picture is not used at all rather than drawn
        // without its transparency.
        if (!mascara || HPDF_Image_AddSMask(resultado, mascara) != HPDF_OK)
            return nullptr;
    }
    return resultado;
}

} // namespace

bool wxPdfDocument::Image(const wxString& file, double x, double y, double w, double h)
{
    if (!m_pagina)
        return false;
    // m_imagenes belongs to this document and also keeps failures, stored as null, so an
    // unreadable file is tried only once per document.
    auto it = m_imagenes.find(file);
    if (it == m_imagenes.end()) {
        HPDF_Image imagen = nullptr;
        // PNG files are always decoded here: libharu's own PNG reader ends
        // the process on a damaged file. JPEG data is embedded as it is when
        // libharu can read its frame header.
        const TipoImagen tipo = TipoDeArchivo(file);
        if (tipo == TipoImagen::Png) {
            imagen = ImagenDecodificada(m_pdf, file, tipo);
        } else if (tipo == TipoImagen::Jpeg) {
            imagen = HPDF_LoadJpegImageFromFile(m_pdf, file.fn_str());
            if (!imagen) {
                HPDF_ResetError(m_pdf);
                imagen = ImagenDecodificada(m_pdf, file, tipo);
            }
        }
        // A picture of zero width or height counts as a failure, and libharu's error state is
        // cleared so that later calls still work.
        if (!imagen || HPDF_Image_GetWidth(imagen) == 0 || HPDF_Image_GetHeight(imagen) == 0) {
            imagen = nullptr;
            HPDF_ResetError(m_pdf);
        }
        it = m_imagenes.emplace(file, imagen).first;
    }
    HPDF_Image imagen = it->second;
    if (!imagen)
        return false;
    const double iw = HPDF_Image_GetWidth(imagen), ih = HPDF_Image_GetHeight(imagen);
    // With no size given, a pixel is one point: 300 px wide in mm gives 105.8 mm. With one side
    // given, the other keeps the aspect ratio: w = 50 for 300 × 150 px gives h = 25.
    if (w <= 0 && h <= 0) {
        w = iw / m_k;
        h = ih / m_k;
    } else if (w <= 0) {
        w = h * iw / ih;
    } else if (h <= 0) {
        h = w * ih / iw;
    }
    HPDF_Page_DrawImage(m_pagina, imagen, static_cast<HPDF_REAL>(x * m_k),
                        static_cast<HPDF_REAL>((m_altoPagina - y - h) * m_k), static_cast<HPDF_REAL>(w * m_k),
                        static_cast<HPDF_REAL>(h * m_k));
    return true;
}

void wxPdfDocument::Cierra()
{
    // Calling it more than once has no further effect.
    if (m_cerrado)
        return;
    // An empty document still gets one page, which also runs Header and Footer.
    if (m_paginas.empty())
        AddPage();
    m_enCabeceraOPie = true;
    Footer();
    m_enCabeceraOPie = false;
    // Set before the deferred cells are written, so any later AddPage does nothing and the total
    // cannot change.
    m_cerrado = true;

    const wxString total = wxString::Format("%d", PageNo());
    for (const cCeldaDiferida& celda : m_diferidas) {
        // Returns to the cell's page; that page's font and colour state is unknown, so the cache
        // is dropped.
        m_pagina = m_paginas[celda.pagina];
        OlvidaEstadoPagina();
        wxString texto = celda.texto;
        texto.Replace(m_alias, total);
        TextoEnCelda(celda.x, celda.y, celda.w, celda.h, CodificaWinAnsi(texto), celda.alineacion, celda.fuente,
                     celda.tam);
    }
    m_diferidas.clear();
    // Leaves the last page current, as it was before the deferred cells.
    m_pagina = m_paginas.back();
    OlvidaEstadoPagina();

    if (!m_autor.empty())
        HPDF_SetInfoAttr(m_pdf, HPDF_INFO_AUTHOR, CodificaWinAnsi(m_autor).c_str());
}

bool wxPdfDocument::SaveAsFile(const wxString& name)
{
    // The output always holds the final footer and page totals.
    Cierra();
    // A drawing call libharu refused leaves the rest of the document whole.
    HPDF_ResetError(m_pdf);
    m_errorGuardado.clear();
    // Written beside the final file, read back, and only then put in its
    // place. (libharu's memory stream cannot be saved to twice: it reuses
    // freed memory.)
    const wxString temporal = CreaTemporalJunto(name, m_errorGuardado);
    if (temporal.empty())
        return false;
    // Cleared so that a nonzero errno after the call can be read as the reason for the failure.
    errno = 0;
    if (HPDF_SaveToFile(m_pdf, temporal.fn_str()) != HPDF_OK) {
        const int numero = errno != 0 ? errno : EIO;
        HPDF_ResetError(m_pdf);
        std::remove(temporal.fn_str());
        m_errorGuardado = wxString::Format("No se pudo escribir el archivo %s: %s", name, MotivoSistema(numero));
        return false;
    }
    // The written file must be on disk and report exactly PageNo() pages, or it is removed.
    if (!EnDisco(temporal) || PaginasPdf(temporal) != PageNo()) {
        int numero = errno;
        // libharu does not check its last flush: a disk that filled then
        // leaves the file short without a word. The disk says why.
        if (numero == 0)
            numero = MotivoDeArchivoCorto(temporal);
        if (numero == 0)
            numero = EIO;
        std::remove(temporal.fn_str());
        m_errorGuardado = wxString::Format("No se pudo escribir el archivo %s: %s", name, MotivoSistema(numero));
        return false;
    }
    // The temporary file replaces name here; on failure m_errorGuardado holds the reason.
    return InstalaTemporal(temporal, name, m_errorGuardado);
}
