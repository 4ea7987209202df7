#ifndef KAVRO_PLATFORM_LECTORXML_H
#define KAVRO_PLATFORM_LECTORXML_H

// A small reader for the XML layout markup. It knows elements, attributes,
// text, comments, CDATA sections and processing instructions (skipped), the
// five predefined entities and character references, and nothing else: a
// document type declaration or any other entity makes the text ill-formed,
// so nothing from outside the text is ever read or expanded.
//
// The tree is kept flat: nodes in one array linked by index, texts and
// attribute values in one buffer, tags and attributes by code. Tags and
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
    uint32_t texto = 0, largo = 0;                 // a text node's text in the buffer
    uint32_t primerAtributo = 0, atributos = 0;
    int32_t primerHijo = -1, ultimoHijo = -1, siguiente = -1;
};

class cDocumentoXml
{
public:
    // Reads the markup as the content of one root element (so the text may
    // hold several elements side by side). False, with the document left
    // empty, when the text is ill-formed or nests deeper than the reader
    // follows. A document read again keeps the room of its buffers.
    bool Lee(std::wstring_view texto);

    const cNodoXml& Raiz() const { return m_nodos[0]; }
    const cNodoXml& Nodo(int32_t indice) const { return m_nodos[static_cast<size_t>(indice)]; }
    std::wstring_view Texto(const cNodoXml& nodo) const { return Vista(nodo.texto, nodo.largo); }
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

    std::wstring_view Vista(uint32_t desde, uint32_t largo) const { return std::wstring_view(m_textos.data() + desde, largo); }

    std::vector<cNodoXml> m_nodos = std::vector<cNodoXml>(1);
    std::vector<cValor> m_valores;
    std::wstring m_textos;
};

#endif
