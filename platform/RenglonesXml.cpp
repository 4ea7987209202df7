// The markup layout's line breaking: words gathered from text runs, lines
// that fit their box, each finished line a band of the box's canvas.

#include "platform/RenglonesXml.h"

#include "platform/AtributosXml.h"

#include <algorithm>
#include <memory>

using atributos::EsBlanco;

// Each nested line breaker takes its own draft buffers from the composition, at the index
// m_nivelRenglones, and raises that count by one. A buffer is created the first time its level is
// reached and reused after that, and it is cleared here so that text left by an earlier use never
// reaches this box.
cRenglones::cRenglones(cComposicionXml& comp, double x0, double ancho, double sangria, cLienzo& salida)
    : m_comp(comp), m_doc(comp.m_doc), m_x0(x0), m_ancho(std::max(0.0, ancho)), m_sangria(sangria), m_salida(salida)
{
    if (comp.m_borradores.size() <= comp.m_nivelRenglones)
        comp.m_borradores.push_back(std::make_unique<cComposicionXml::cBorrador>());
    m_b = comp.m_borradores[comp.m_nivelRenglones++].get();
    m_b->linea.clear();
    m_b->palabra.clear();
    m_b->bytesLinea.clear();
    m_b->bytesPalabra.clear();
}

void cRenglones::Marcador(const std::string& texto, const cEstiloXml& estilo, double separacion)
{
    m_marcador = texto;
    m_estiloMarcador = estilo;
    m_separacionMarcador = separacion;
    m_hayMarcador = true;
}

void cRenglones::Texto(std::wstring_view texto, const cEstiloXml& estilo)
{
    const size_t n = texto.size();
    for (size_t i = 0; i < n;) {
        // A blank closes the pending word. A space is recorded only once the line holds something,
        // so leading blanks vanish and a run of blanks becomes one space in the style of the last
        // blank.
        if (EsBlanco(texto[i])) {
            CierraPalabra();
            if (!m_b->linea.empty()) {
                m_espacio = true;
                m_estiloEspacio = estilo;
            }
            ++i;
            continue;
        }
        // The letters up to the next blank, all in the run's style.
        if (m_b->palabra.empty() || !(m_b->palabra.back().estilo == estilo))
            m_b->palabra.push_back(cPieza{estilo, static_cast<uint32_t>(m_b->bytesPalabra.size()), 0, 0});
        const size_t desde = i;
        for (; i < n && !EsBlanco(texto[i]); ++i)
            m_b->bytesPalabra += wxPdfDocument::CaracterWinAnsi(texto[i]);
        m_b->palabra.back().largo += static_cast<uint32_t>(i - desde);
    }
}

void cRenglones::Termina()
{
    CierraPalabra();
    // The pending line is emitted only when it holds words or a marker is waiting, so an empty
    // paragraph makes no band. Salto always emits a line, even an empty one.
    if (!m_b->linea.empty() || m_hayMarcador)
        EmiteLinea();
    m_espacio = false;
}

void cRenglones::Salto()
{
    CierraPalabra();
    EmiteLinea();
    m_espacio = false;
}

void cRenglones::LineaVacia()
{
    Termina();
    // An empty band (desde == hasta) of the base height stands for a blank line.
    cBanda banda;
    banda.alto = m_comp.m_base;
    banda.desde = banda.hasta = static_cast<uint32_t>(m_salida.prims.size());
    m_salida.bandas.push_back(banda);
    m_comp.BandaLista(m_salida);
    ++m_lineas;
}

double cRenglones::AnchoDe(const char* bytes, size_t largo, const cEstiloXml& e) const
{
    return m_doc.AnchoTexto(bytes, largo, e.Fuente(), e.tam);
}

void cRenglones::Agrega(const char* bytes, size_t largo, const cEstiloXml& estilo, double ancho)
{
    std::vector<cPieza>& linea = m_b->linea;
    if (linea.empty() || !(linea.back().estilo == estilo))
        linea.push_back(cPieza{estilo, static_cast<uint32_t>(m_b->bytesLinea.size()), 0, 0});
    m_b->bytesLinea.append(bytes, largo);
    linea.back().largo += static_cast<uint32_t>(largo);
    linea.back().ancho += ancho;
    m_anchoLinea += ancho;
}

void cRenglones::CierraPalabra()
{
    std::vector<cPieza>& palabra = m_b->palabra;
    if (palabra.empty())
        return;
    const char* bytes = m_b->bytesPalabra.data();
    double anchoPalabra = 0;
    for (cPieza& p : palabra) {
        p.ancho = AnchoDe(bytes + p.desde, p.largo, p.estilo);
        anchoPalabra += p.ancho;
    }
    double espacio = 0;
    if (m_espacio && !m_b->linea.empty())
        espacio = AnchoDe(" ", 1, m_estiloEspacio);
    // The tolerance keeps rounding in summed widths from pushing a word that exactly fits onto the
    // next line.
    const double holgura = 1e-6;
    // When the space and the word overflow, the line is emitted first, and the space is dropped
    // because it would open the new line.
    if (!m_b->linea.empty() && m_anchoLinea + espacio + anchoPalabra > Disponible() + holgura) {
        EmiteLinea();
        espacio = 0;
    }
    // A word is split only when it does not fit even on an empty line. For example, in a box 50
    // wide with letters 12 wide, four letters fit (48) and the fifth starts a new line.
    if (m_b->linea.empty() && anchoPalabra > Disponible() + holgura) {
        // A word wider than the whole box is broken where it reaches the edge.
        for (const cPieza& p : palabra) {
            for (uint32_t i = 0; i < p.largo; ++i) {
                const char* letra = bytes + p.desde + i;
                const double ancho = AnchoDe(letra, 1, p.estilo);
                // Because the line must hold something before it is emitted, every line gets at
                // least one letter, even when a single letter is wider than the box.
                if (!m_b->linea.empty() && m_anchoLinea + ancho > Disponible() + holgura)
                    EmiteLinea();
                Agrega(letra, 1, p.estilo, ancho);
            }
        }
    } else {
        if (espacio > 0)
            Agrega(" ", 1, m_estiloEspacio, espacio);
        for (const cPieza& p : palabra)
            Agrega(bytes + p.desde, p.largo, p.estilo, p.ancho);
    }
    palabra.clear();
    m_b->bytesPalabra.clear();
    m_espacio = false;
}

cPrimitiva cRenglones::TextoEn(double x, double base, const cEstiloXml& e, const char* bytes, size_t largo)
{
    cPrimitiva p;
    p.tipo = cPrimitiva::Texto;
    p.fuente = static_cast<unsigned char>(e.Fuente());
    p.color = e.color;
    p.x = x;
    p.y = base;
    p.a = e.tam;
    p.b = 0;
    p.texto = m_comp.GuardaTexto(bytes, largo);
    return p;
}

void cRenglones::EmiteLinea()
{
    const double k = m_doc.m_k;
    std::vector<cPieza>& linea = m_b->linea;
    double tamMaximo = 0;
    for (const cPieza& p : linea)
        tamMaximo = std::max(tamMaximo, p.estilo.tam);
    if (m_hayMarcador)
        tamMaximo = std::max(tamMaximo, m_estiloMarcador.tam);
    cBanda banda;
    // The band is 1.25 times the largest size on the line, and never lower than m_base. For
    // example, size 12 with k 1 gives 15, and the baseline sits at 7.5 + 3.6 = 11.1.
    banda.alto = std::max(m_comp.m_base, 1.25 * tamMaximo / k);
    banda.desde = static_cast<uint32_t>(m_salida.prims.size());
    const double base = banda.alto / 2 + 0.3 * tamMaximo / k;

    // Only the first line gets the indent. Centring adds half of the free width and right
    // alignment adds all of it, so 20 units free moves centred text 10 units.
    double x = m_x0 + (m_lineas == 0 ? m_sangria : 0);
    const double libre = Disponible() - m_anchoLinea;
    if (alineacion == wxPDF_ALIGN_CENTER)
        x += libre / 2;
    else if (alineacion == wxPDF_ALIGN_RIGHT)
        x += libre;

    if (m_hayMarcador) {
        const double ancho = AnchoDe(m_marcador.data(), m_marcador.size(), m_estiloMarcador);
        // The marker ends its separation to the left of m_x0 and is drawn only once, on the first
        // line emitted after it is set.
        m_salida.prims.push_back(TextoEn(m_x0 - m_separacionMarcador - ancho, base, m_estiloMarcador,
                                         m_marcador.data(), m_marcador.size()));
        m_hayMarcador = false;
    }
    for (const cPieza& pieza : linea) {
        const cEstiloXml& e = pieza.estilo;
        if (e.subrayado) {
            // The underline runs under the piece's width, 0.1 of the size below the baseline, with
            // a thickness of 0.05 of the size.
            const double bajo = base + 0.1 * e.tam / k;
            m_salida.prims.push_back(Linea(x, bajo, x + pieza.ancho, bajo, 0.05 * e.tam / k, e.color));
        }
        m_salida.prims.push_back(TextoEn(x, base, e, m_b->bytesLinea.data() + pieza.desde, pieza.largo));
        x += pieza.ancho;
    }
    banda.hasta = static_cast<uint32_t>(m_salida.prims.size());
    m_salida.bandas.push_back(banda);
    linea.clear();
    m_b->bytesLinea.clear();
    m_anchoLinea = 0;
    // Counting the line makes the next line start without the indent. BandaLista runs only after
    // the band and its primitives are in place.
    ++m_lineas;
    m_comp.BandaLista(m_salida);
}
