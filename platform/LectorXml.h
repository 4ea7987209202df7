#ifndef KAVRO_PLATFORM_LECTORXML_H
#define KAVRO_PLATFORM_LECTORXML_H

// A small reader for the XML layout markup. It knows elements, attributes,
// text, comments, CDATA sections and processing instructions (skipped), the
// five predefined entities and character references, and nothing else: a
// document type declaration or any other entity makes the text ill-formed,
// so nothing from outside the text is ever read or expanded.
//
// The tree is kept flat and small: nodes of 16 bytes in one array linked by
// index, tags and attributes by code, and texts and attribute values as
// views into the text read, except those whose characters had to be changed
// (references, CDATA sections joined to their text, blanks in attribute
// values), which are kept in one buffer of the document. Tags and
// attributes the layout does not know are kept as "unknown" (their content
// is still read, to check the text is well-formed).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class cEtiqueta : unsigned char
{
    Texto, Raiz, Desconocida,
    B, Strong, I, Em, U, O, S, Small, Sup, Sub, A, Msg, Font,
    H1, H2, H3, H4, H5, H6, P, Br, Hr, Ul, Ol, Li, Img,
    Table, Colgroup, Col, Thead, Tbody, Tr, Td
};

enum class cAtributoXml : unsigned char
{
    Desconocido,
    Align, Valign, Width, Height, Linewidth, Face, Size, Color, Type, Start, Border, Cellpadding, Span, Odd, Even,
    Bgcolor, Colspan, Rowspan
};

struct cNodoXml
{
    cEtiqueta etiqueta = cEtiqueta::Texto;

private:
    friend class cLectorXml;
    friend class cDocumentoXml;
    unsigned char m_atributos = 0;   // an element's known attributes (each is given once at most)

public:
    int32_t siguiente = -1;   // the next node of the same parent; -1 for the last

    // The first child of an element; -1 for an element without children and
    // for a text node.
    int32_t PrimerHijo() const { return etiqueta == cEtiqueta::Texto ? -1 : m_segundo; }

private:
    // A text node: where its text starts and its length. An element: its
    // first attribute and its first child.
    uint32_t m_primero = 0;
    int32_t m_segundo = -1;
};

class cDocumentoXml
{
public:
    // Reads the markup as the content of one root element (so the text may
    // hold several elements side by side). False, with the document left
    // empty, when the text is ill-formed or nests deeper than the reader
    // follows. The document's texts view the text read, which must outlive
    // their use. A document read again keeps the room of its buffers.
    bool Lee(std::wstring_view texto);

    const cNodoXml& Raiz() const { return m_nodos[0]; }
    const cNodoXml& Nodo(int32_t indice) const { return m_nodos[static_cast<size_t>(indice)]; }
    std::wstring_view Texto(const cNodoXml& nodo) const
    {
        return nodo.etiqueta == cEtiqueta::Texto ? Vista(nodo.m_primero, static_cast<uint32_t>(nodo.m_segundo))
                                                 : std::wstring_view();
    }
    // The value of an attribute; a view with no data (data() == nullptr) when
    // the attribute is not given.
    std::wstring_view Atributo(const cNodoXml& nodo, cAtributoXml atributo) const;

    // Empties the document; its buffers keep their room.
    void Vacia();

private:
    friend class cLectorXml;

    struct cValor
    {
        cAtributoXml codigo;
        uint32_t texto, largo;
    };

    // Where a text starts: in the text read, or with kEnBuffer added, in the
    // document's buffer.
    static constexpr uint32_t kEnBuffer = 0x80000000u;
    std::wstring_view Vista(uint32_t desde, uint32_t largo) const
    {
        return std::wstring_view((desde & kEnBuffer) ? m_textos.data() + (desde & ~kEnBuffer) : m_fuente + desde, largo);
    }

    const wchar_t* m_fuente = nullptr;   // the text read
    std::vector<cNodoXml> m_nodos = std::vector<cNodoXml>(1);
    std::vector<cValor> m_valores;
    std::wstring m_textos;
};

#endif
