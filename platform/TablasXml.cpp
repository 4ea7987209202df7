// The markup layout's tables: rows, columns and cells read, then group by
// group of rows the cells measured, the rows' heights set and the band drawn.

#include "platform/AtributosXml.h"
#include "platform/ComposicionXml.h"
#include "platform/RenglonesXml.h"
#include "platform/TablaXml.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

using namespace atributos;

bool cComposicionXml::CeldaDeUnaLinea(const cNodoXml& td, const cEstiloXml& estilo, double x, double ancho,
                                      std::vector<cPrimitiva>& contenido, double& alto)
{
    if (estilo.subrayado)
        return false;
    alto = 0;
    if (td.PrimerHijo() < 0)
        return true;   // an empty box: no line
    const cNodoXml& hijo = m_xml->Nodo(td.PrimerHijo());
    if (hijo.etiqueta != cEtiqueta::Texto || hijo.siguiente >= 0)
        return false;
    // The words one blank apart, as the box's lines join them, written
    // straight into the layout's text buffer and measured on the way; taken
    // back out when they do not fit.
    const std::wstring_view texto = m_xml->Texto(hijo);
    const size_t desde = m_textos.size();
    m_textos.resize(desde + texto.size() + 1);
    char* const inicio = &m_textos[desde];
    char* fin = inicio;
    const std::array<unsigned short, 256>* anchos = nullptr;   // the font's, once there is a letter
    unsigned long milesimas = 0;
    bool blanco = false;
    for (wchar_t c : texto) {
        if (EsBlanco(c)) {
            blanco = fin != inicio;
            continue;
        }
        if (!anchos)
            anchos = &m_doc.Fuente(estilo.Fuente()).anchos;
        if (blanco) {
            *fin++ = ' ';
            milesimas += (*anchos)[' '];
        }
        blanco = false;
        const char letra = c >= 0x20 && c < 0x80 ? static_cast<char>(c) : wxPdfDocument::CaracterWinAnsi(c);
        *fin++ = letra;
        milesimas += (*anchos)[static_cast<unsigned char>(letra)];
    }
    const size_t largo = static_cast<size_t>(fin - inicio);
    const double k = m_doc.m_k;
    const double disponible = std::max(0.0, ancho);
    const double anchoTexto = milesimas * estilo.tam / 1000.0 / k;
    if (largo == 0 || anchoTexto > disponible + 1e-6) {
        m_textos.resize(desde);
        return largo == 0;   // blanks only: an empty box
    }
    *fin = '\0';
    m_textos.resize(desde + largo + 1);
    alto = std::max(m_base, 1.25 * estilo.tam / k);
    const int alineacion = Alineacion(Atributo(td, cAtributoXml::Align), wxPDF_ALIGN_LEFT);
    if (alineacion == wxPDF_ALIGN_CENTER)
        x += (disponible - anchoTexto) / 2;
    else if (alineacion == wxPDF_ALIGN_RIGHT)
        x += disponible - anchoTexto;
    cPrimitiva p;
    p.tipo = cPrimitiva::Texto;
    p.fuente = static_cast<unsigned char>(estilo.Fuente());
    p.color = estilo.color;
    p.x = x;
    p.y = alto / 2 + 0.3 * estilo.tam / k;
    p.a = estilo.tam;
    p.b = 0;
    p.texto = static_cast<uint32_t>(desde);
    contenido.push_back(p);
    return true;
}

// A table, in steps: its rows and columns read, its cells placed on the
// columns; then, for each group of rows that row spans bind together, its
// cells laid out each in its own box (measure), the rows' heights, and the
// band that holds the cells' backgrounds, content and borders (draw).
void cComposicionXml::Tabla(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones)
{
    renglones.Termina();
    if (m_tablasAbiertas.size() <= m_nivelTablas)
        m_tablasAbiertas.push_back(std::make_unique<cTabla>());
    cTabla& t = *m_tablasAbiertas[m_nivelTablas];
    t.Empieza();
    ++m_nivelTablas;
    struct cSale
    {
        size_t& nivel;
        ~cSale() { --nivel; }
    } sale{m_nivelTablas};
    t.indice = m_tablas++;
    t.borde = Entero(Atributo(nodo, cAtributoXml::Border), 0, 0, 1000) > 0;
    t.relleno = std::max(0.0, Medida(Atributo(nodo, cAtributoXml::Cellpadding), 0));
    t.valign = AlineacionVertical(Atributo(nodo, cAtributoXml::Valign), 1);
    FilasDeTabla(nodo, t);
    if (!Columnas(nodo, renglones.X0(), renglones.Ancho(), t))
        return;
    cLienzo& salida = renglones.Salida();
    for (t.inicio = 0; t.inicio < t.filas.size(); t.inicio = t.fin + 1) {
        t.Agrupa(*m_xml);
        MideCeldas(t, estilo);
        AltosDeFilas(t);
        DibujaGrupo(t, salida);
    }
}

// The columns colgroup and col give, and the rows by section; rows given
// outside thead and tbody form a body of their own.
void cComposicionXml::FilasDeTabla(const cNodoXml& nodo, cTabla& t) const
{
    auto agregaCol = [&](const cNodoXml& col) {
        const int span = Entero(Atributo(col, cAtributoXml::Span), 1, 1, 1000);
        const double ancho = Medida(Atributo(col, cAtributoXml::Width), -1);
        t.anchos.insert(t.anchos.end(), span, ancho < 0 ? -1 : ancho);
    };
    auto agregaFila = [&](const cNodoXml& tr) { t.filas.push_back(cTabla::cFila{&tr, 0}); };
    size_t primeraSuelta = 0;
    for (int32_t h = nodo.PrimerHijo(); h >= 0; h = m_xml->Nodo(h).siguiente) {
        const cNodoXml& hijo = m_xml->Nodo(h);
        if (hijo.etiqueta == cEtiqueta::Tr) {
            agregaFila(hijo);
            continue;
        }
        if (hijo.etiqueta == cEtiqueta::Texto)
            continue;
        t.CierraSeccion(primeraSuelta, false, {}, {});
        if (hijo.etiqueta == cEtiqueta::Colgroup) {
            for (int32_t c = hijo.PrimerHijo(); c >= 0; c = m_xml->Nodo(c).siguiente) {
                if (m_xml->Nodo(c).etiqueta == cEtiqueta::Col)
                    agregaCol(m_xml->Nodo(c));
            }
        } else if (hijo.etiqueta == cEtiqueta::Col) {
            agregaCol(hijo);
        } else if (hijo.etiqueta == cEtiqueta::Thead || hijo.etiqueta == cEtiqueta::Tbody) {
            const size_t primera = t.filas.size();
            for (int32_t r = hijo.PrimerHijo(); r >= 0; r = m_xml->Nodo(r).siguiente) {
                if (m_xml->Nodo(r).etiqueta == cEtiqueta::Tr)
                    agregaFila(m_xml->Nodo(r));
            }
            t.CierraSeccion(primera, hijo.etiqueta == cEtiqueta::Thead, Atributo(hijo, cAtributoXml::Odd),
                            Atributo(hijo, cAtributoXml::Even));
        }
        primeraSuelta = t.filas.size();
    }
    t.CierraSeccion(primeraSuelta, false, {}, {});
}

// The cells placed on the columns, the columns' widths (those not given
// share what the given ones leave of the box; with none given, the cells'
// columns share the box) and where the table stands in the box x0, ancho.
// False when the table has no cell to place.
bool cComposicionXml::Columnas(const cNodoXml& nodo, double x0, double ancho, cTabla& t) const
{
    std::vector<double>& anchos = t.anchos;
    if (anchos.empty()) {
        t.columnas = INT_MAX / 2;
        const int usadas = t.ColumnasUsadas(*m_xml);
        if (usadas == 0)
            return false;
        anchos.assign(usadas, ancho / usadas);
    } else {
        double dado = 0;
        int sinAncho = 0;
        for (double a : anchos) {
            if (a < 0)
                ++sinAncho;
            else
                dado += a;
        }
        if (sinAncho > 0) {
            const double resto = std::max(0.0, ancho - dado) / sinAncho;
            for (double& a : anchos) {
                if (a < 0)
                    a = resto;
            }
        }
    }
    t.columnas = static_cast<int>(anchos.size());

    t.xColumna.assign(anchos.size() + 1, 0);
    for (size_t i = 0; i < anchos.size(); ++i)
        t.xColumna[i + 1] = t.xColumna[i] + anchos[i];
    const double anchoTabla = t.xColumna.back();
    t.x0 = x0;
    const int alineacion = Alineacion(Atributo(nodo, cAtributoXml::Align), wxPDF_ALIGN_LEFT);
    if (anchoTabla < ancho) {
        if (alineacion == wxPDF_ALIGN_CENTER)
            t.x0 += (ancho - anchoTabla) / 2;
        else if (alineacion == wxPDF_ALIGN_RIGHT)
            t.x0 += ancho - anchoTabla;
    }
    return true;
}

// Measure: each cell of the group laid out in its own box, on a canvas of
// this level of cells, and its lines kept one under the other in the
// group's content until the row heights are known.
void cComposicionXml::MideCeldas(cTabla& t, const cEstiloXml& estilo)
{
    if (m_lienzos.size() <= m_nivelCeldas)
        m_lienzos.push_back(std::make_unique<cLienzo>());
    cLienzo& lienzo = *m_lienzos[m_nivelCeldas];
    std::vector<cPrimitiva>& contenido = t.contenido;
    contenido.clear();
    ++m_nivelCeldas;
    for (size_t i = 0; i < t.celdas.size(); ++i) {
        cTabla::cCelda& celda = t.celdas[i];
        const double x = t.x0 + t.xColumna[celda.columna] + t.relleno;
        const double ancho = t.xColumna[celda.columna + celda.colspan] - t.xColumna[celda.columna];
        celda.desde = static_cast<uint32_t>(contenido.size());
        double alto = 0;
        if (CeldaDeUnaLinea(*celda.td, estilo, x, ancho - 2 * t.relleno, contenido, alto)) {
            celda.hasta = static_cast<uint32_t>(contenido.size());
            celda.altoContenido = alto > 0 ? alto : m_base;
            continue;
        }
        lienzo.prims.clear();
        lienzo.bandas.clear();
        lienzo.cortes.clear();
        {
            cRenglones sub(*this, x, ancho - 2 * t.relleno, 0, lienzo);
            sub.alineacion = Alineacion(Atributo(*celda.td, cAtributoXml::Align), wxPDF_ALIGN_LEFT);
            Contenido(*celda.td, estilo, sub);
            sub.Termina();
        }
        celda.desde = static_cast<uint32_t>(contenido.size());
        double y = 0;
        for (const cBanda& b : lienzo.bandas) {
            for (uint32_t j = b.desde; j < b.hasta; ++j)
                contenido.push_back(Desplazada(lienzo.prims[j], y));
            y += b.alto;
        }
        celda.hasta = static_cast<uint32_t>(contenido.size());
        celda.altoContenido = y > 0 ? y : m_base;
    }
    --m_nivelCeldas;
}

// The group's row heights: the tallest cell of the row, or the row's own
// least height (a page at most); a spanning cell taller than its rows makes
// its last row taller. They end up as the rows' tops in yFila.
void cComposicionXml::AltosDeFilas(cTabla& t) const
{
    const double altoUtil = std::max(0.0, m_doc.m_altoPagina - m_doc.m_margenSup - m_doc.m_margenInf);
    const size_t n = t.fin - t.inicio + 1;
    std::vector<double>& yFila = t.yFila;
    yFila.assign(n + 1, 0);
    for (size_t f = 0; f < n; ++f)
        yFila[f + 1] = std::clamp(Medida(Atributo(*t.filas[t.inicio + f].tr, cAtributoXml::Height), 0), 0.0, altoUtil);
    for (size_t i = 0; i < t.celdas.size(); ++i) {
        const cTabla::cCelda& c = t.celdas[i];
        if (c.rowspan == 1)
            yFila[c.fila - t.inicio + 1] = std::max(yFila[c.fila - t.inicio + 1], c.altoContenido + 2 * t.relleno);
    }
    for (size_t i = 0; i < t.celdas.size(); ++i) {
        const cTabla::cCelda& c = t.celdas[i];
        if (c.rowspan > 1) {
            double suma = 0;
            for (int r = 1; r <= c.rowspan; ++r)
                suma += yFila[c.fila - t.inicio + r];
            const double falta = c.altoContenido + 2 * t.relleno - suma;
            if (falta > 0)
                yFila[c.fila - t.inicio + c.rowspan] += falta;
        }
    }
    for (size_t f = 0; f < n; ++f)
        yFila[f + 1] += yFila[f];
}

// Draw: the group's band on the box's canvas, with the row boundaries it
// may be cut at, the cells' backgrounds, then their content where their
// vertical alignment puts it, then their borders.
void cComposicionXml::DibujaGrupo(cTabla& t, cLienzo& salida)
{
    const size_t n = t.fin - t.inicio + 1;
    cBanda banda;
    banda.alto = t.yFila[n];
    banda.tabla = t.indice;
    banda.cabecera = t.Seccion(t.inicio).cabecera;
    banda.desde = static_cast<uint32_t>(salida.prims.size());
    banda.cortesDesde = static_cast<uint32_t>(salida.cortes.size());
    salida.cortes.insert(salida.cortes.end(), t.yFila.begin() + 1, t.yFila.begin() + n);
    banda.cortesHasta = static_cast<uint32_t>(salida.cortes.size());
    for (size_t i = 0; i < t.celdas.size(); ++i)
        FondoDeCelda(t, i, banda.desde, salida.prims);
    for (size_t i = 0; i < t.celdas.size(); ++i) {
        const cTabla::cCelda& c = t.celdas[i];
        const int valign = AlineacionVertical(Atributo(*c.td, cAtributoXml::Valign), t.valign);
        const double libre = t.Abajo(c) - t.Arriba(c) - 2 * t.relleno - c.altoContenido;
        const double dy = t.Arriba(c) + t.relleno + libre * (valign == 0 ? 0 : valign == 1 ? 0.5 : 1);
        for (uint32_t j = c.desde; j < c.hasta; ++j)
            salida.prims.push_back(Desplazada(t.contenido[j], dy));
    }
    for (size_t i = 0; i < t.celdas.size(); ++i)
        BordesDeCelda(t, i, salida.prims);
    banda.hasta = static_cast<uint32_t>(salida.prims.size());
    salida.bandas.push_back(banda);
    BandaLista(salida);
}

// A cell's background: its own colour, else its row's, else its section's
// colour for odd or even rows. The backgrounds of a band are added from
// desde on; one that goes on from the last one added, in the same colour
// and as high, widens it, so that a row of one colour is one rectangle.
void cComposicionXml::FondoDeCelda(cTabla& t, size_t celda, size_t desde, std::vector<cPrimitiva>& prims) const
{
    const cTabla::cCelda& c = t.celdas[celda];
    const cTabla::cSeccion& seccion = t.Seccion(static_cast<size_t>(c.fila));
    std::wstring_view fondo = Atributo(*c.td, cAtributoXml::Bgcolor);
    if (!Dado(fondo))
        fondo = Atributo(*t.filas[c.fila].tr, cAtributoXml::Bgcolor);
    if (!Dado(fondo))
        fondo = (c.fila - seccion.primera) % 2 == 0 ? seccion.impar : seccion.par;   // the section's first row is odd
    if (!Dado(fondo))
        return;
    // The rows of a section share one text for their colour: it is read
    // once, while it stays the same.
    if (fondo.data() != t.fondoLeido.data() || fondo.size() != t.fondoLeido.size()) {
        t.fondoLeido = fondo;
        t.fondoValido = LeeColor(fondo, t.colorLeido);
    }
    if (!t.fondoValido)
        return;
    const wxPdfColour color = t.colorLeido;
    const double x = t.x0 + t.xColumna[c.columna], y = t.Arriba(c), alto = t.Abajo(c) - t.Arriba(c);
    if (prims.size() > desde) {
        cPrimitiva& anterior = prims.back();
        if (anterior.color == color && anterior.y == y && anterior.b == alto &&
            std::abs(anterior.x + anterior.a - x) < 1e-9) {
            anterior.a = t.x0 + t.xColumna[c.columna + c.colspan] - anterior.x;
            return;
        }
    }
    cPrimitiva p;
    p.tipo = cPrimitiva::Relleno;
    p.color = color;
    p.x = x;
    p.y = y;
    p.a = t.xColumna[c.columna + c.colspan] - t.xColumna[c.columna];
    p.b = alto;
    prims.push_back(p);
}

// A cell's borders: the sides its own border names (L, T, R, B), else the
// table's border on all four sides, drawn as one frame.
void cComposicionXml::BordesDeCelda(const cTabla& t, size_t celda, std::vector<cPrimitiva>& prims) const
{
    const cTabla::cCelda& c = t.celdas[celda];
    const double grosor = 0.567 / m_doc.m_k;
    const double xa = t.x0 + t.xColumna[c.columna], xb = t.x0 + t.xColumna[c.columna + c.colspan];
    const double ya = t.Arriba(c), yb = t.Abajo(c);
    const std::wstring_view propios = Atributo(*c.td, cAtributoXml::Border);
    if (!Dado(propios) && t.borde) {
        cPrimitiva p = Linea(xa, ya, xb, ya, grosor, wxPdfColour());
        p.tipo = cPrimitiva::Marco;
        p.a = xb - xa;
        p.b = yb - ya;
        prims.push_back(p);
        return;
    }
    for (wchar_t lado : Dado(propios) ? propios : std::wstring_view()) {
        switch (lado) {
        case L'L': case L'l': prims.push_back(Linea(xa, ya, xa, yb, grosor, wxPdfColour())); break;
        case L'T': case L't': prims.push_back(Linea(xa, ya, xb, ya, grosor, wxPdfColour())); break;
        case L'R': case L'r': prims.push_back(Linea(xb, ya, xb, yb, grosor, wxPdfColour())); break;
        case L'B': case L'b': prims.push_back(Linea(xa, yb, xb, yb, grosor, wxPdfColour())); break;
        default: break;
        }
    }
}
