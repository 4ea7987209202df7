#ifndef KAVRO_PLATFORM_COMPOSICIONXML_H
#define KAVRO_PLATFORM_COMPOSICIONXML_H

// The layout of the XML layout markup on a wxPdfDocument (the dialect the
// server writes its cash-cut report in).
//
// Tags laid out: b, strong, i, em, u, small, font (face, size, color), h1 to
// h6, p (align), br, hr (width, linewidth), ul (type bullet, dash, number),
// ol (start), li, table (border, align, valign, cellpadding) with colgroup
// and col (width, span), thead and tbody (odd, even), tr (bgcolor, height)
// and td (border, align, valign, bgcolor, colspan, rowspan). The text of a,
// msg, o, s, sup and sub is kept as plain text. img and every other tag is
// skipped with its content, so the markup never pulls a file in.
//
// The content is laid out as a column of bands (a line of text, a rule, a
// group of table rows bound together by their row spans), each placed on the
// pages as soon as it is finished: a band that does not fit below the cursor
// goes to a new page, and a table that continues there repeats its header
// rows first.
//
// The layout's pieces, each in a file of its own, all of them included only
// inside platform/: ComposicionXml.cpp walks the markup (text styles,
// paragraphs, rules, lists) and holds WriteXml; AtributosXml reads the
// attributes' values; RenglonesXml breaks text into lines; TablaXml and
// TablasXml lay tables out; ColocacionXml places the bands on the pages;
// ReservaXml keeps the working buffers from one document to the next.

#include "platform/LectorXml.h"
#include "platform/wxPdfDocument.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct cEstiloXml
{
    int familia = 0;   // 0 Helvetica, 1 Times, 2 Courier
    bool negrita = false, cursiva = false, subrayado = false;
    double tam = 10;   // points
    wxPdfColour color;

    int Fuente() const { return familia * 4 + negrita + 2 * cursiva; }
    bool operator==(const cEstiloXml& o) const
    {
        return familia == o.familia && negrita == o.negrita && cursiva == o.cursiva && subrayado == o.subrayado &&
               tam == o.tam && color == o.color;
    }
};

// One drawing operation, y measured from the top of its band.
struct cPrimitiva
{
    enum Tipo : unsigned char { Texto, Linea, Relleno, Marco };
    Tipo tipo;
    unsigned char fuente = 0;
    wxPdfColour color;
    double x, y;
    double a, b;   // Texto: size in points; Linea: end point; Relleno, Marco: width, height
    double grosor = 0;
    uint32_t texto = 0;   // Texto: where its bytes start in the layout's text buffer
};

inline cPrimitiva Linea(double x1, double y1, double x2, double y2, double grosor, wxPdfColour color)
{
    cPrimitiva p;
    p.tipo = cPrimitiva::Linea;
    p.x = x1;
    p.y = y1;
    p.a = x2;
    p.b = y2;
    p.grosor = grosor;
    p.color = color;
    return p;
}

// A primitive moved down by dy.
inline cPrimitiva Desplazada(cPrimitiva p, double dy)
{
    p.y += dy;
    if (p.tipo == cPrimitiva::Linea)
        p.b += dy;
    return p;
}

// A band: a piece of the column that is placed whole on one page when it
// fits there; a band taller than a page is cut where a page ends, at a row
// boundary when it can, and continued on the next.
struct cBanda
{
    double alto = 0;
    uint32_t desde = 0, hasta = 0;               // its primitives in the canvas
    uint32_t cortesDesde = 0, cortesHasta = 0;   // its row boundaries in the canvas
    int tabla = -1;                              // the table the band belongs to
    bool cabecera = false;                       // one of that table's header rows
};

struct cLienzo
{
    std::vector<cPrimitiva> prims;
    std::vector<cBanda> bandas;
    std::vector<double> cortes;   // row boundaries, from the top of their band
};

class cRenglones;

class cComposicionXml
{
public:
    explicit cComposicionXml(wxPdfDocument& doc);
    ~cComposicionXml();

    // Lays the content of the root out from the document's cursor and leaves
    // the cursor at the left margin below it.
    void Escribe(const cDocumentoXml& xml);

private:
    friend class cRenglones;
    struct cBorrador;
    // The buffers of the last layout, lent to the next one so that a
    // document does not build its room up again.
    struct cReserva;
    static cReserva& Reserva();
    void Intercambia(cReserva& reserva);
    bool m_prestada = false;

    void Contenido(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones);
    void Elemento(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones);
    void Bloque(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones);
    void Lista(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones);
    void Regla(const cNodoXml& nodo, cRenglones& renglones);
    // A table, in steps: its rows, columns and cells read, then, for each
    // group of rows that row spans bind together, its cells measured, its
    // rows' heights set and its band drawn.
    struct cTabla;
    void Tabla(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones);
    void FilasDeTabla(const cNodoXml& nodo, cTabla& t) const;
    bool Columnas(const cNodoXml& nodo, double x0, double ancho, cTabla& t) const;
    void MideCeldas(cTabla& t, const cEstiloXml& estilo);
    void AltosDeFilas(cTabla& t) const;
    void DibujaGrupo(cTabla& t, cLienzo& salida);
    void FondoDeCelda(cTabla& t, size_t celda, size_t desde, std::vector<cPrimitiva>& prims) const;
    void BordesDeCelda(const cTabla& t, size_t celda, std::vector<cPrimitiva>& prims) const;
    // A cell whose content is plain text that fits on one line of its box
    // (most cells of a report): its line laid out straight onto contenido,
    // as the box's lines would lay it; alto is its height. False, with
    // nothing added, for any other content.
    bool CeldaDeUnaLinea(const cNodoXml& td, const cEstiloXml& estilo, double x, double ancho,
                         std::vector<cPrimitiva>& contenido, double& alto);

    // Called whenever a band is finished on a canvas; the bands of the
    // page's own column are placed as soon as they can be.
    void BandaLista(const cLienzo& lienzo);
    void Avanza(bool final);
    // textos: the buffer the canvas's texts are kept in.
    void Dibuja(const cLienzo& lienzo, const std::string& textos, const cBanda& banda, double y);
    // Draws the part of the band between the heights desde and hasta (from
    // its top) at y: what crosses the cut is clipped there, and a line of
    // text goes with the part its top is in.
    void DibujaTramo(const cLienzo& lienzo, const std::string& textos, const cBanda& banda, double desde, double hasta,
                     double y);
    // Places a band from the cursor on, cutting it across pages when it does
    // not fit in the room left.
    void Coloca(const cLienzo& lienzo, const cBanda& banda);
    // Where to cut the band so that its part from desde fits in the room: a
    // row boundary, else a line between texts; desde when nothing fits.
    double Corte(const cLienzo& lienzo, const cBanda& banda, double desde, double room) const;
    // Whether anything of the band is drawn below the height desde.
    bool Queda(const cLienzo& lienzo, const cBanda& banda, double desde) const;
    void PaginaNueva(int tabla);
    double AltoCabeceras() const;

    std::wstring_view Atributo(const cNodoXml& nodo, cAtributoXml atributo) const
    {
        return m_xml->Atributo(nodo, atributo);
    }
    // A measure in the document's unit: a number with an optional unit (pt,
    // px, mm, cm, in); porDefecto when missing or unreadable.
    double Medida(std::wstring_view texto, double porDefecto) const;
    // A font size in points, with the same units.
    double TamanoFuente(std::wstring_view texto, double porDefecto) const;
    // Keeps the bytes of a text, ended by a zero byte; gives where they start.
    uint32_t GuardaTexto(const char* bytes, size_t largo);

    wxPdfDocument& m_doc;
    const cDocumentoXml* m_xml = nullptr;
    double m_base = 0;   // the least height of a line
    int m_tablas = 0;
    std::string m_textos;
    // Working buffers, one set for each box being filled, one canvas for
    // each level of table cells and one table for each level of tables,
    // kept from one use to the next.
    std::vector<std::unique_ptr<cBorrador>> m_borradores;
    size_t m_nivelRenglones = 0;
    std::vector<std::unique_ptr<cLienzo>> m_lienzos;
    size_t m_nivelCeldas = 0;
    std::vector<std::unique_ptr<cTabla>> m_tablasAbiertas;   // one for each level of tables inside cells
    size_t m_nivelTablas = 0;

    // The page's own column and its placing.
    cLienzo m_principal;
    size_t m_siguiente = 0;    // the first band not yet placed
    double m_y = 0;            // where it goes
    int m_cabeceraDe = -1;     // the table whose header row was placed last
    cLienzo m_cabeceras;       // the header rows of the table being placed
    std::string m_textosCabeceras;   // their texts
    int m_tablaCabeceras = -1;
};

#endif
