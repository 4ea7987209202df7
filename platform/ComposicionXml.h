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
// The content is first laid out as a column of bands (a line of text, a rule,
// a group of table rows bound together by their row spans), then placed on
// the pages: a band that does not fit below the cursor goes to a new page,
// and a table that continues there repeats its header rows first.

#include "LectorXml.h"
#include "wxPdfDocument.h"

#include <string>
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
    enum Tipo : unsigned char { Texto, Linea, Relleno };
    Tipo tipo;
    unsigned char fuente = 0;
    wxPdfColour color;
    double x, y;
    double a, b;   // Texto: size in points; Linea: end point; Relleno: width, height
    double grosor = 0;
    std::string texto;
};

struct cBanda
{
    double alto = 0;
    std::vector<cPrimitiva> prims;
    int tabla = -1;          // the top-level table the band belongs to
    bool cabecera = false;   // one of that table's header rows
};

class cRenglones;

class cComposicionXml
{
public:
    explicit cComposicionXml(wxPdfDocument& doc);

    // Lays the content of the root out from the document's cursor and leaves
    // the cursor at the left margin below it.
    void Escribe(const cNodoXml& raiz);

private:
    friend class cRenglones;

    void Contenido(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones);
    void Elemento(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones);
    void Bloque(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones);
    void Lista(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones);
    void Regla(const cNodoXml& nodo, cRenglones& renglones);
    void Tabla(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones);

    void Coloca(const std::vector<cBanda>& bandas);
    void Dibuja(const cBanda& banda, double y);

    // A measure in the document's unit: a number with an optional unit (pt,
    // px, mm, cm, in); porDefecto when missing or unreadable.
    double Medida(const std::wstring* texto, double porDefecto) const;
    // A font size in points, with the same units.
    double TamanoFuente(const std::wstring* texto, double porDefecto) const;

    wxPdfDocument& m_doc;
    double m_base = 0;   // the least height of a line
    int m_tablas = 0;
};

// Reads "#rrggbb" or a colour name.
bool LeeColor(const std::wstring& texto, wxPdfColour& color);

#endif
