// The markup layout's bands placed on the pages: cut where a page ends,
// tables continued on a new page under their repeated header rows.

#include "platform/ComposicionXml.h"

#include <algorithm>
#include <cstring>

namespace {

// The height a line of text takes above and below its baseline.
double Ascenso(const cPrimitiva& p, double k) { return 0.8 * p.a / k; }
double Descenso(const cPrimitiva& p, double k) { return 0.25 * p.a / k; }

} // namespace

void cComposicionXml::Dibuja(const cLienzo& lienzo, const std::string& textos, const cBanda& banda, double y)
{
    DibujaTramo(lienzo, textos, banda, -1e300, 1e300, y);
}

void cComposicionXml::DibujaTramo(const cLienzo& lienzo, const std::string& textos, const cBanda& banda, double desde,
                                  double hasta, double y)
{
    const double k = m_doc.m_k;
    const double dy = y - std::max(desde, 0.0);
    auto linea = [&](double x1, double y1, double x2, double y2, const cPrimitiva& p) {
        if (std::max(y1, y2) < desde || std::min(y1, y2) > hasta)
            return;
        // Clipped to the part: borders are straight, so the ends slide
        // along the line.
        auto recorta = [&](double& xa, double& ya, double xb, double yb, double limite) {
            xa += (xb - xa) * (limite - ya) / (yb - ya);
            ya = limite;
        };
        if (y1 < desde) recorta(x1, y1, x2, y2, desde);
        if (y2 < desde) recorta(x2, y2, x1, y1, desde);
        if (y1 > hasta) recorta(x1, y1, x2, y2, hasta);
        if (y2 > hasta) recorta(x2, y2, x1, y1, hasta);
        m_doc.DibujaLinea(x1, dy + y1, x2, dy + y2, p.grosor, p.color);
    };
    for (uint32_t i = banda.desde; i < banda.hasta; ++i) {
        const cPrimitiva& p = lienzo.prims[i];
        switch (p.tipo) {
        case cPrimitiva::Texto: {
            const double arriba = p.y - Ascenso(p, k);
            if (arriba >= desde && arriba < hasta)
                m_doc.DibujaTexto(p.x, dy + p.y, p.fuente, p.a, p.color, textos.data() + p.texto);
            break;
        }
        case cPrimitiva::Linea:
            linea(p.x, p.y, p.a, p.b, p);
            break;
        case cPrimitiva::Marco:
            if (p.y >= desde && p.y + p.b <= hasta) {
                m_doc.DibujaMarco(p.x, dy + p.y, p.a, p.b, p.grosor, p.color);
            } else {
                // Cut by the page: its four sides, each clipped.
                linea(p.x, p.y, p.x + p.a, p.y, p);
                linea(p.x, p.y, p.x, p.y + p.b, p);
                linea(p.x + p.a, p.y, p.x + p.a, p.y + p.b, p);
                linea(p.x, p.y + p.b, p.x + p.a, p.y + p.b, p);
            }
            break;
        case cPrimitiva::Relleno: {
            const double ya = std::max(p.y, desde), yb = std::min(p.y + p.b, hasta);
            if (yb > ya)
                m_doc.DibujaRelleno(p.x, dy + ya, p.a, yb - ya, p.color);
            break;
        }
        }
    }
}

double cComposicionXml::Corte(const cLienzo& lienzo, const cBanda& banda, double desde, double room) const
{
    const double k = m_doc.m_k;
    const double hasta = desde + room;
    // A cut through no line of text.
    auto libre = [&](double c) {
        for (uint32_t i = banda.desde; i < banda.hasta; ++i) {
            const cPrimitiva& p = lienzo.prims[i];
            if (p.tipo == cPrimitiva::Texto && p.y - Ascenso(p, k) < c - 1e-9 && p.y + Descenso(p, k) > c + 1e-9)
                return false;
        }
        return true;
    };
    for (uint32_t i = banda.cortesHasta; i > banda.cortesDesde; --i) {
        const double c = lienzo.cortes[i - 1];
        if (c <= hasta + 1e-9 && c > desde + 1e-9 && libre(c))
            return c;
    }
    // Inside one tall row: just above the lowest line of text that does not
    // fit, or where the room ends when no text is cut there.
    if (libre(hasta))
        return hasta;
    double mejor = desde;
    for (uint32_t i = banda.desde; i < banda.hasta; ++i) {
        const cPrimitiva& p = lienzo.prims[i];
        const double arriba = p.y - Ascenso(p, k);
        if (p.tipo == cPrimitiva::Texto && arriba > mejor && arriba <= hasta && libre(arriba))
            mejor = arriba;
    }
    return mejor;
}

bool cComposicionXml::Queda(const cLienzo& lienzo, const cBanda& banda, double desde) const
{
    const double k = m_doc.m_k;
    for (uint32_t i = banda.desde; i < banda.hasta; ++i) {
        const cPrimitiva& p = lienzo.prims[i];
        const double fondo = p.tipo == cPrimitiva::Texto    ? p.y - Ascenso(p, k)
                             : p.tipo == cPrimitiva::Linea ? std::max(p.y, p.b)
                                                           : p.y + p.b;
        if (fondo > desde + 1e-6)
            return true;
    }
    return false;
}

double cComposicionXml::AltoCabeceras() const
{
    double alto = 0;
    for (const cBanda& c : m_cabeceras.bandas)
        alto += c.alto;
    return alto;
}

// A new page; a table that goes on there repeats its header rows first,
// unless they would take half the page.
void cComposicionXml::PaginaNueva(int tabla)
{
    m_doc.AddPage();
    m_y = m_doc.m_y;
    const double pagina = m_doc.m_altoPagina - m_doc.m_margenInf - m_y;
    if (tabla >= 0 && tabla == m_tablaCabeceras && AltoCabeceras() < pagina / 2) {
        for (const cBanda& c : m_cabeceras.bandas) {
            Dibuja(m_cabeceras, m_textosCabeceras, c, m_y);
            m_y += c.alto;
        }
    }
}

void cComposicionXml::Coloca(const cLienzo& lienzo, const cBanda& banda)
{
    const double limite = m_doc.m_altoPagina - m_doc.m_margenInf;
    double desde = 0;
    while (desde < banda.alto) {
        const double room = limite - m_y;
        if (banda.alto - desde <= room + 1e-6) {
            DibujaTramo(lienzo, m_textos, banda, desde == 0 ? -1e300 : desde, 1e300, m_y);
            m_y += banda.alto - desde;
            return;
        }
        // A page that holds nothing yet but the table's repeated header rows.
        const int tabla = banda.cabecera ? -1 : banda.tabla;
        const bool paginaVacia =
            m_y <= m_doc.m_inicioContenido + (tabla >= 0 && tabla == m_tablaCabeceras ? AltoCabeceras() : 0) + 1e-6;
        double corte = room > 0 ? Corte(lienzo, banda, desde, room) : desde;
        if (corte <= desde + 1e-6) {
            if (!paginaVacia) {
                PaginaNueva(tabla);
                continue;
            }
            // Not even one line fits on a whole page: it is cut where the
            // room ends (a page with no room at all takes the rest as it is).
            corte = room > 0 ? desde + room : banda.alto;
        }
        DibujaTramo(lienzo, m_textos, banda, desde == 0 ? -1e300 : desde, corte, m_y);
        m_y += corte - desde;
        desde = corte;
        // What is left of a band may be only empty room (the space of one
        // huge letter): it fills this page and no more.
        if (!Queda(lienzo, banda, desde)) {
            m_y = limite;
            return;
        }
        PaginaNueva(tabla);
    }
}

void cComposicionXml::BandaLista(const cLienzo& lienzo)
{
    if (&lienzo == &m_principal)
        Avanza(false);
}

// Places the bands of the page's column that are ready, then lets the
// canvas go. The header rows of a table wait for its first body row, so that
// they never stand alone at the foot of a page.
void cComposicionXml::Avanza(bool final)
{
    std::vector<cBanda>& bandas = m_principal.bandas;
    const double limite = m_doc.m_altoPagina - m_doc.m_margenInf;
    for (; m_siguiente < bandas.size(); ++m_siguiente) {
        const cBanda& b = bandas[m_siguiente];
        const bool paginaVacia = m_y <= m_doc.m_inicioContenido + 1e-6;
        // The room of a new page, for a band that goes on to one.
        auto cabeEnPaginaNueva = [&](double alto) {
            return alto <= limite - m_doc.m_inicioContenido -
                               (b.tabla >= 0 && b.tabla == m_tablaCabeceras ? AltoCabeceras() : 0);
        };
        if (b.cabecera && m_cabeceraDe != b.tabla) {
            size_t j = m_siguiente;
            double alto = 0;
            for (; j < bandas.size() && bandas[j].cabecera && bandas[j].tabla == b.tabla; ++j)
                alto += bandas[j].alto;
            if (j == bandas.size() && !final)
                return;
            if (j < bandas.size() && bandas[j].tabla == b.tabla)
                alto += bandas[j].alto;
            if (m_y + alto > limite && !paginaVacia && alto <= limite - m_doc.m_inicioContenido)
                PaginaNueva(-1);
            // A copy of the header rows, with their texts, for the pages the
            // table continues on.
            m_cabeceras.prims.clear();
            m_cabeceras.bandas.clear();
            m_textosCabeceras.clear();
            m_tablaCabeceras = b.tabla;
            for (size_t k = m_siguiente; k < j; ++k) {
                cBanda copia = bandas[k];
                copia.desde = static_cast<uint32_t>(m_cabeceras.prims.size());
                copia.cortesDesde = copia.cortesHasta = 0;
                for (uint32_t i = bandas[k].desde; i < bandas[k].hasta; ++i) {
                    cPrimitiva p = m_principal.prims[i];
                    if (p.tipo == cPrimitiva::Texto) {
                        const char* texto = m_textos.data() + p.texto;
                        p.texto = static_cast<uint32_t>(m_textosCabeceras.size());
                        m_textosCabeceras.append(texto, std::strlen(texto) + 1);
                    }
                    m_cabeceras.prims.push_back(p);
                }
                copia.hasta = static_cast<uint32_t>(m_cabeceras.prims.size());
                m_cabeceras.bandas.push_back(copia);
            }
        } else if (!b.cabecera && m_y + b.alto > limite && !paginaVacia && cabeEnPaginaNueva(b.alto)) {
            PaginaNueva(b.tabla);
        }
        Coloca(m_principal, b);
        m_cabeceraDe = b.cabecera ? b.tabla : -1;
    }
    // Everything drawn: the texts go too (the header rows keep their own).
    bandas.clear();
    m_principal.prims.clear();
    m_principal.cortes.clear();
    m_textos.clear();
    m_siguiente = 0;
}
