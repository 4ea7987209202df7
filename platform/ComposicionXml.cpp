// The markup walked and laid out: text styles, paragraphs and headlines,
// rules and lists; tables go to TablasXml.cpp. WriteXml is here.

#include "platform/ComposicionXml.h"

#include "platform/AtributosXml.h"
#include "platform/RenglonesXml.h"

#include <algorithm>
#include <climits>
#include <string>

using namespace atributos;

namespace {

// The elements laid out as text runs in the style they set.
bool EsDeTexto(cEtiqueta e)
{
    // This relies on the enumerators from B to Font being contiguous in cEtiqueta.
    return e >= cEtiqueta::B && e <= cEtiqueta::Font;
}

bool EsTitulo(cEtiqueta e)
{
    return e >= cEtiqueta::H1 && e <= cEtiqueta::H6;
}

} // namespace

// Each text is stored with a terminating null in one shared buffer and referred to by its offset.
// The offset stays valid when m_textos reallocates, and Avanza later reads each text back with
// strlen.
uint32_t cComposicionXml::GuardaTexto(const char* bytes, size_t largo)
{
    const uint32_t desde = static_cast<uint32_t>(m_textos.size());
    m_textos.append(bytes, largo);
    m_textos += '\0';
    return desde;
}

void cComposicionXml::Contenido(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones)
{
    // Children are linked through siguiente, and a negative index ends the chain.
    for (int32_t h = nodo.PrimerHijo(); h >= 0; h = m_xml->Nodo(h).siguiente) {
        const cNodoXml& hijo = m_xml->Nodo(h);
        if (hijo.etiqueta == cEtiqueta::Texto)
            renglones.Texto(m_xml->Texto(hijo), estilo);
        else
            Elemento(hijo, estilo, renglones);
    }
}

void cComposicionXml::Elemento(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones)
{
    const cEtiqueta n = nodo.etiqueta;
    // Each inline element works on a copy of the style, so its changes end with its own content.
    if (EsDeTexto(n)) {
        cEstiloXml e = estilo;
        switch (n) {
        case cEtiqueta::B:
        case cEtiqueta::Strong: e.negrita = true; break;
        case cEtiqueta::I:
        case cEtiqueta::Em: e.cursiva = true; break;
        case cEtiqueta::U: e.subrayado = true; break;
        case cEtiqueta::Small: e.tam = estilo.tam * 0.8; break;
        case cEtiqueta::Font: {
            // An unknown face keeps the inherited family. An unreadable size or colour also keeps
            // the inherited value, because TamanoFuente returns the default and LeeColor leaves
            // e.color unchanged.
            const std::wstring_view cara = Atributo(nodo, cAtributoXml::Face);
            if (Igual(cara, L"arial") || Igual(cara, L"helvetica"))
                e.familia = 0;
            else if (Igual(cara, L"times"))
                e.familia = 1;
            else if (Igual(cara, L"courier"))
                e.familia = 2;
            e.tam = TamanoFuente(Atributo(nodo, cAtributoXml::Size), e.tam);
            LeeColor(Atributo(nodo, cAtributoXml::Color), e.color);
            break;
        }
        default: break;   // a, msg, o, s, sup, sub: their text, as plain text
        }
        Contenido(nodo, e, renglones);
    } else if (n == cEtiqueta::Br) {
        renglones.Salto();
    } else if (n == cEtiqueta::P || EsTitulo(n)) {
        Bloque(nodo, estilo, renglones);
    } else if (n == cEtiqueta::Hr) {
        Regla(nodo, renglones);
    } else if (n == cEtiqueta::Ul || n == cEtiqueta::Ol || n == cEtiqueta::Li) {
        Lista(nodo, estilo, renglones);
    } else if (n == cEtiqueta::Table) {
        Tabla(nodo, estilo, renglones);
    }
    // img and unknown tags: skipped with their content
}

// A paragraph or a headline: on lines of its own, followed by an empty line.
void cComposicionXml::Bloque(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones)
{
    // Indexed from H1, which relies on H1 to H6 being contiguous.
    static const double kEscalaTitulo[6] = {2.0, 1.5, 1.17, 1.0, 0.83, 0.67};
    cEstiloXml e = estilo;
    if (EsTitulo(nodo.etiqueta)) {
        e.negrita = true;
        e.tam = estilo.tam * kEscalaTitulo[static_cast<int>(nodo.etiqueta) - static_cast<int>(cEtiqueta::H1)];
    }
    // Termina before and after puts the block on lines of its own. The alignment is restored
    // afterwards so it does not carry over to later siblings.
    renglones.Termina();
    const int antes = renglones.alineacion;
    renglones.alineacion = Alineacion(Atributo(nodo, cAtributoXml::Align), antes);
    Contenido(nodo, e, renglones);
    renglones.Termina();
    renglones.alineacion = antes;
    renglones.LineaVacia();
}

void cComposicionXml::Regla(const cNodoXml& nodo, cRenglones& renglones)
{
    renglones.Termina();
    // The width percentage is clamped to 1–100. The rule is centred: at 50% of an Ancho() of 400,
    // ancho is 200 and x is X0() + 100. Its band is m_base tall with the line at half height, and
    // BandaLista places it at once when it was drawn on the main canvas.
    const int porciento = Entero(Atributo(nodo, cAtributoXml::Width), 100, 1, 100);
    const double grosor = Medida(Atributo(nodo, cAtributoXml::Linewidth), 0.567 / m_doc.m_k);
    const double ancho = renglones.Ancho() * porciento / 100.0;
    const double x = renglones.X0() + (renglones.Ancho() - ancho) / 2;
    cLienzo& salida = renglones.Salida();
    cBanda banda;
    banda.alto = m_base;
    banda.desde = static_cast<uint32_t>(salida.prims.size());
    salida.prims.push_back(Linea(x, m_base / 2, x + ancho, m_base / 2, grosor, wxPdfColour()));
    banda.hasta = banda.desde + 1;
    salida.bandas.push_back(banda);
    BandaLista(salida);
}

// A list, indented, one marker per item; an item outside a list is taken as
// one of a bulleted list.
void cComposicionXml::Lista(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones)
{
    renglones.Termina();
    const double k = m_doc.m_k;
    // The indent and the gap after the marker scale with the font size, converted to document
    // units by k.
    const double sangria = 3 * estilo.tam / k;
    const double separacion = 0.5 * estilo.tam / k;

    enum { Vineta, Guion, Numero } tipo = Vineta;
    int numero = 1;
    if (nodo.etiqueta == cEtiqueta::Ol) {
        tipo = Numero;
        // The start number is clamped to half the int range, so numero++ over the items stays far
        // from overflow.
        numero = Entero(Atributo(nodo, cAtributoXml::Start), 1, INT_MIN / 2, INT_MAX / 2);
    } else {
        const std::wstring_view t = Atributo(nodo, cAtributoXml::Type);
        if (Igual(t, L"dash"))
            tipo = Guion;
        else if (Igual(t, L"number"))
            tipo = Numero;
    }

    // An item's content: the item's children, or one child given loose in
    // the list.
    auto item = [&](const cNodoXml& contenido, bool comoItem) {
        // Each item gets its own line breaker, shifted by the indent but writing to the same
        // output canvas as the list.
        cRenglones sub(*this, renglones.X0() + sangria, renglones.Ancho() - sangria, 0, renglones.Salida());
        sub.alineacion = renglones.alineacion;
        if (comoItem) {
            // Only items that carry a marker advance numero, so loose children do not skip
            // numbers.
            const std::string marcador = tipo == Vineta ? "\x95" : tipo == Guion ? "-" : std::to_string(numero++) + ".";
            sub.Marcador(marcador, estilo, separacion);
            Contenido(contenido, estilo, sub);
        } else if (contenido.etiqueta == cEtiqueta::Texto) {
            sub.Texto(m_xml->Texto(contenido), estilo);
        } else {
            Elemento(contenido, estilo, sub);
        }
        sub.Termina();
    };

    if (nodo.etiqueta == cEtiqueta::Li) {
        item(nodo, true);
        return;
    }
    for (int32_t h = nodo.PrimerHijo(); h >= 0; h = m_xml->Nodo(h).siguiente) {
        const cNodoXml& hijo = m_xml->Nodo(h);
        // Text that is only whitespace between items is skipped rather than made into an empty
        // item.
        if (hijo.etiqueta == cEtiqueta::Texto && SoloBlancos(m_xml->Texto(hijo)))
            continue;
        item(hijo, hijo.etiqueta == cEtiqueta::Li);
    }
}

void cComposicionXml::Escribe(const cDocumentoXml& xml)
{
    m_xml = &xml;
    const double k = m_doc.m_k;
    // The base line height is the document's last line height when it has one; otherwise it is
    // 1.25 times the font size in document units.
    m_base = m_doc.m_ultimoAlto > 0 ? m_doc.m_ultimoAlto : 1.25 * m_doc.m_tam / k;

    cEstiloXml estilo;
    estilo.familia = m_doc.m_familia;
    estilo.negrita = m_doc.m_negrita;
    estilo.cursiva = m_doc.m_cursiva;
    estilo.tam = m_doc.m_tam;

    m_y = m_doc.m_y;
    const double x0 = m_doc.m_margenIzq;
    const double ancho = m_doc.m_anchoPagina - m_doc.m_margenIzq - m_doc.m_margenDer;
    {
        // The first line starts at the current x, so the markup continues a line already begun.
        // The inner scope ends the line breaker before Avanza(true) places everything still
        // waiting, including header rows held back.
        cRenglones renglones(*this, x0, ancho, std::max(0.0, m_doc.m_x - x0), m_principal);
        Contenido(xml.Raiz(), estilo, renglones);
        renglones.Termina();
    }
    Avanza(true);
    // The cursor is left at the left margin, below the laid-out content.
    m_doc.m_x = m_doc.m_margenIzq;
    m_doc.m_y = m_y;
}

bool wxPdfDocument::WriteXml(const wxString& markup)
{
    if (m_cerrado)
        return false;
    // The parse of the last markup lends its buffers to this one.
    static thread_local cDocumentoXml reservado;
    static thread_local bool enUso = false;
    cDocumentoXml propio;
    cDocumentoXml& xml = enUso ? propio : reservado;
    struct cLibera
    {
        bool& uso;
        bool antes;
        ~cLibera() { uso = antes; }
    } libera{enUso, enUso};
    enUso = true;
    if (!xml.Lee(std::wstring_view(markup.wc_str(), markup.length())))
        return false;
    if (m_paginas.empty())
        AddPage();
    cComposicionXml(*this).Escribe(xml);
    // The parse is emptied for the next call.
    xml.Vacia();
    return true;
}
