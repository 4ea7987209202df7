#include "platform/ComposicionXml.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

bool EsBlanco(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

bool SoloBlancos(std::wstring_view t)
{
    return std::all_of(t.begin(), t.end(), EsBlanco);
}

bool Dado(std::wstring_view valor)
{
    return valor.data() != nullptr;
}

wchar_t Minuscula(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Equal without regard to the case of ASCII letters.
bool Igual(std::wstring_view valor, const wchar_t* palabra)
{
    size_t i = 0;
    for (; palabra[i]; ++i) {
        if (i >= valor.size() || Minuscula(valor[i]) != palabra[i])
            return false;
    }
    return i == valor.size();
}

// A number with its unit: "12", "1.5mm", " 8 pt". The decimal point is always
// a point, whatever the locale. The unit comes back in small letters.
bool NumeroConUnidad(std::wstring_view texto, double& valor, std::wstring_view& unidad)
{
    size_t i = 0;
    const size_t n = texto.size();
    while (i < n && EsBlanco(texto[i]))
        ++i;
    bool negativo = false;
    if (i < n && (texto[i] == L'-' || texto[i] == L'+'))
        negativo = texto[i++] == L'-';
    double v = 0;
    bool digitos = false;
    while (i < n && texto[i] >= L'0' && texto[i] <= L'9') {
        v = v * 10 + (texto[i++] - L'0');
        digitos = true;
    }
    if (i < n && texto[i] == L'.') {
        ++i;
        double escala = 0.1;
        while (i < n && texto[i] >= L'0' && texto[i] <= L'9') {
            v += (texto[i++] - L'0') * escala;
            escala /= 10;
            digitos = true;
        }
    }
    if (!digitos)
        return false;
    while (i < n && EsBlanco(texto[i]))
        ++i;
    size_t fin = i;
    while (fin < n && !EsBlanco(texto[fin]))
        ++fin;
    unidad = texto.substr(i, fin - i);
    valor = negativo ? -v : v;
    return true;
}

// Points in one of the measure units; 0 for an unknown unit.
double PuntosPorUnidad(std::wstring_view unidad)
{
    if (Igual(unidad, L"pt") || Igual(unidad, L"px"))
        return 1;
    if (Igual(unidad, L"mm"))
        return 72 / 25.4;
    if (Igual(unidad, L"cm"))
        return 72 / 2.54;
    if (Igual(unidad, L"in"))
        return 72;
    return 0;
}

int Entero(std::wstring_view texto, int porDefecto, int minimo, int maximo)
{
    double v;
    std::wstring_view unidad;
    if (!Dado(texto) || !NumeroConUnidad(texto, v, unidad))
        return porDefecto;
    return static_cast<int>(std::min<double>(maximo, std::max<double>(minimo, v)));
}

int Alineacion(std::wstring_view texto, int porDefecto)
{
    if (Igual(texto, L"center"))
        return wxPDF_ALIGN_CENTER;
    if (Igual(texto, L"right"))
        return wxPDF_ALIGN_RIGHT;
    if (Igual(texto, L"left") || Igual(texto, L"justify"))
        return wxPDF_ALIGN_LEFT;
    return porDefecto;
}

// 0 top, 1 middle, 2 bottom.
int AlineacionVertical(std::wstring_view texto, int porDefecto)
{
    if (Igual(texto, L"top"))
        return 0;
    if (Igual(texto, L"middle") || Igual(texto, L"center"))
        return 1;
    if (Igual(texto, L"bottom"))
        return 2;
    return porDefecto;
}

struct cNombreColor
{
    const wchar_t* nombre;
    unsigned char r, g, b;
};

const cNombreColor kColores[] = {
    {L"black", 0, 0, 0},        {L"white", 255, 255, 255},   {L"red", 255, 0, 0},
    {L"green", 0, 128, 0},      {L"blue", 0, 0, 255},        {L"yellow", 255, 255, 0},
    {L"aqua", 0, 255, 255},     {L"cyan", 0, 255, 255},      {L"fuchsia", 255, 0, 255},
    {L"magenta", 255, 0, 255},  {L"gray", 128, 128, 128},    {L"grey", 128, 128, 128},
    {L"silver", 192, 192, 192}, {L"maroon", 128, 0, 0},      {L"navy", 0, 0, 128},
    {L"olive", 128, 128, 0},    {L"purple", 128, 0, 128},    {L"teal", 0, 128, 128},
    {L"lime", 0, 255, 0},       {L"orange", 255, 165, 0},    {L"lightgray", 211, 211, 211},
    {L"lightgrey", 211, 211, 211}, {L"darkgray", 169, 169, 169}, {L"darkgrey", 169, 169, 169},
};

int Hexa(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

cPrimitiva Linea(double x1, double y1, double x2, double y2, double grosor, wxPdfColour color)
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
cPrimitiva Desplazada(cPrimitiva p, double dy)
{
    p.y += dy;
    if (p.tipo == cPrimitiva::Linea)
        p.b += dy;
    return p;
}

// The elements laid out as text runs in the style they set.
bool EsDeTexto(cEtiqueta e)
{
    return e >= cEtiqueta::B && e <= cEtiqueta::Font;
}

bool EsTitulo(cEtiqueta e)
{
    return e >= cEtiqueta::H1 && e <= cEtiqueta::H6;
}

} // namespace

bool LeeColor(std::wstring_view texto, wxPdfColour& color)
{
    if (texto.size() == 7 && texto[0] == L'#') {
        int v[6];
        for (int i = 0; i < 6; ++i) {
            v[i] = Hexa(texto[i + 1]);
            if (v[i] < 0)
                return false;
        }
        color = wxPdfColour{static_cast<unsigned char>(v[0] * 16 + v[1]), static_cast<unsigned char>(v[2] * 16 + v[3]),
                            static_cast<unsigned char>(v[4] * 16 + v[5])};
        return true;
    }
    for (const cNombreColor& c : kColores) {
        if (Igual(texto, c.nombre)) {
            color = wxPdfColour{c.r, c.g, c.b};
            return true;
        }
    }
    return false;
}

// The pieces of the line being written and of the word being read, kept
// from one box to the next so that a cell costs no new memory.
struct cComposicionXml::cBorrador
{
    struct cPieza
    {
        cEstiloXml estilo;
        uint32_t desde, largo;   // its bytes in the line's or the word's buffer
        double ancho;
    };
    std::vector<cPieza> linea, palabra;
    std::string bytesLinea, bytesPalabra;
};

// The lines of one box (the page's width, a list item, a table cell): text
// runs are gathered into words, words into lines that fit the box, and each
// finished line becomes a band of the box's canvas.
class cRenglones
{
public:
    cRenglones(cComposicionXml& comp, double x0, double ancho, double sangria, cLienzo& salida)
        : m_comp(comp), m_doc(comp.m_doc), m_x0(x0), m_ancho(std::max(0.0, ancho)), m_sangria(sangria),
          m_salida(salida)
    {
        if (comp.m_borradores.size() <= comp.m_nivelRenglones)
            comp.m_borradores.push_back(std::make_unique<cComposicionXml::cBorrador>());
        m_b = comp.m_borradores[comp.m_nivelRenglones++].get();
        m_b->linea.clear();
        m_b->palabra.clear();
        m_b->bytesLinea.clear();
        m_b->bytesPalabra.clear();
    }
    ~cRenglones() { --m_comp.m_nivelRenglones; }
    cRenglones(const cRenglones&) = delete;
    cRenglones& operator=(const cRenglones&) = delete;

    double X0() const { return m_x0; }
    double Ancho() const { return m_ancho; }
    cLienzo& Salida() { return m_salida; }
    int alineacion = wxPDF_ALIGN_LEFT;

    // The marker of a list item, written left of the item's first line.
    void Marcador(const std::string& texto, const cEstiloXml& estilo, double separacion)
    {
        m_marcador = texto;
        m_estiloMarcador = estilo;
        m_separacionMarcador = separacion;
        m_hayMarcador = true;
    }

    void Texto(std::wstring_view texto, const cEstiloXml& estilo)
    {
        const size_t n = texto.size();
        for (size_t i = 0; i < n;) {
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

    // Ends the line being written, when it holds anything.
    void Termina()
    {
        CierraPalabra();
        if (!m_b->linea.empty() || m_hayMarcador)
            EmiteLinea();
        m_espacio = false;
    }

    // A line break: ends the line, also an empty one.
    void Salto()
    {
        CierraPalabra();
        EmiteLinea();
        m_espacio = false;
    }

    void LineaVacia()
    {
        Termina();
        cBanda banda;
        banda.alto = m_comp.m_base;
        banda.desde = banda.hasta = static_cast<uint32_t>(m_salida.prims.size());
        m_salida.bandas.push_back(banda);
        m_comp.BandaLista(m_salida);
        ++m_lineas;
    }

private:
    using cPieza = cComposicionXml::cBorrador::cPieza;

    double Disponible() const { return m_ancho - (m_lineas == 0 ? m_sangria : 0); }

    double AnchoDe(const char* bytes, size_t largo, const cEstiloXml& e) const
    {
        return m_doc.AnchoTexto(bytes, largo, e.Fuente(), e.tam);
    }

    void Agrega(const char* bytes, size_t largo, const cEstiloXml& estilo, double ancho)
    {
        std::vector<cPieza>& linea = m_b->linea;
        if (linea.empty() || !(linea.back().estilo == estilo))
            linea.push_back(cPieza{estilo, static_cast<uint32_t>(m_b->bytesLinea.size()), 0, 0});
        m_b->bytesLinea.append(bytes, largo);
        linea.back().largo += static_cast<uint32_t>(largo);
        linea.back().ancho += ancho;
        m_anchoLinea += ancho;
    }

    void CierraPalabra()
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
        const double holgura = 1e-6;
        if (!m_b->linea.empty() && m_anchoLinea + espacio + anchoPalabra > Disponible() + holgura) {
            EmiteLinea();
            espacio = 0;
        }
        if (m_b->linea.empty() && anchoPalabra > Disponible() + holgura) {
            // A word wider than the whole box is broken where it reaches the edge.
            for (const cPieza& p : palabra) {
                for (uint32_t i = 0; i < p.largo; ++i) {
                    const char* letra = bytes + p.desde + i;
                    const double ancho = AnchoDe(letra, 1, p.estilo);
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

    cPrimitiva TextoEn(double x, double base, const cEstiloXml& e, const char* bytes, size_t largo)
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

    void EmiteLinea()
    {
        const double k = m_doc.m_k;
        std::vector<cPieza>& linea = m_b->linea;
        double tamMaximo = 0;
        for (const cPieza& p : linea)
            tamMaximo = std::max(tamMaximo, p.estilo.tam);
        if (m_hayMarcador)
            tamMaximo = std::max(tamMaximo, m_estiloMarcador.tam);
        cBanda banda;
        banda.alto = std::max(m_comp.m_base, 1.25 * tamMaximo / k);
        banda.desde = static_cast<uint32_t>(m_salida.prims.size());
        const double base = banda.alto / 2 + 0.3 * tamMaximo / k;

        double x = m_x0 + (m_lineas == 0 ? m_sangria : 0);
        const double libre = Disponible() - m_anchoLinea;
        if (alineacion == wxPDF_ALIGN_CENTER)
            x += libre / 2;
        else if (alineacion == wxPDF_ALIGN_RIGHT)
            x += libre;

        if (m_hayMarcador) {
            const double ancho = AnchoDe(m_marcador.data(), m_marcador.size(), m_estiloMarcador);
            m_salida.prims.push_back(TextoEn(m_x0 - m_separacionMarcador - ancho, base, m_estiloMarcador,
                                             m_marcador.data(), m_marcador.size()));
            m_hayMarcador = false;
        }
        for (const cPieza& pieza : linea) {
            const cEstiloXml& e = pieza.estilo;
            if (e.subrayado) {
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
        ++m_lineas;
        m_comp.BandaLista(m_salida);
    }

    cComposicionXml& m_comp;
    wxPdfDocument& m_doc;
    const double m_x0, m_ancho, m_sangria;
    cLienzo& m_salida;
    cComposicionXml::cBorrador* m_b;

    double m_anchoLinea = 0;
    bool m_espacio = false;
    cEstiloXml m_estiloEspacio;
    int m_lineas = 0;

    bool m_hayMarcador = false;
    std::string m_marcador;
    cEstiloXml m_estiloMarcador;
    double m_separacionMarcador = 0;
};

// A table being laid out: its rows by section, its columns, and the group
// of rows being laid out (the rows that row spans bind together, placed as
// one band) with its cells. The cells are placed on the columns group by
// group, so that a long table never holds more than one group's cells.
struct cComposicionXml::cTabla
{
    struct cSeccion
    {
        bool cabecera;
        size_t primera, ultima;   // its rows
        std::wstring_view impar, par;
    };
    struct cFila
    {
        const cNodoXml* tr;
        uint32_t seccion;
    };
    struct cCelda
    {
        const cNodoXml* td;
        int fila, columna, colspan, rowspan;
        double altoContenido;
        uint32_t desde, hasta;   // its content, laid out from the top of its box
    };

    int indice = 0;
    bool borde = false;        // the table's border around every cell
    double relleno = 0;        // between a cell's edge and its content
    int valign = 1;            // the cells' vertical alignment, unless their own
    std::vector<double> anchos;     // by column; < 0: not given
    std::vector<double> xColumna;   // each column's left edge from the table's; the table's width last
    double x0 = 0;                  // the table's left edge
    int columnas = 0;               // the most a row's cells may take
    std::vector<cSeccion> secciones;
    std::vector<cFila> filas;
    std::vector<int> libreDesde;    // by column: the first row a span from above leaves free

    // The group: its rows inicio to fin and their cells.
    size_t inicio = 0, fin = 0;
    std::vector<cCelda> celdas;
    std::vector<cPrimitiva> contenido;   // its cells' content, each from the top of its box
    std::vector<double> yFila;           // the top of each of its rows from its top; its height last

    // The last background read: its text in the document and its colour.
    std::wstring_view fondoLeido;
    bool fondoValido = false;
    wxPdfColour colorLeido;

    // Ready for a new table; the room of the last one is kept.
    void Empieza()
    {
        anchos.clear();
        xColumna.clear();
        secciones.clear();
        filas.clear();
        libreDesde.clear();
        celdas.clear();
        contenido.clear();
        yFila.clear();
        fondoLeido = {};
        fondoValido = false;
    }

    double Arriba(const cCelda& c) const { return yFila[c.fila - inicio]; }
    double Abajo(const cCelda& c) const { return yFila[c.fila - inicio + c.rowspan]; }
    const cSeccion& Seccion(size_t fila) const { return secciones[filas[fila].seccion]; }

    // Makes the rows from primera on one section.
    void CierraSeccion(size_t primera, bool cabecera, std::wstring_view imparSeccion, std::wstring_view parSeccion)
    {
        if (primera >= filas.size())
            return;
        for (size_t i = primera; i < filas.size(); ++i)
            filas[i].seccion = static_cast<uint32_t>(secciones.size());
        secciones.push_back(cSeccion{cabecera, primera, filas.size() - 1, imparSeccion, parSeccion});
    }

    // Places the cells of row f left to right in the first column not taken
    // by a row span from above (libre says which rows each column's spans
    // take); spans are held inside the table and its sections. Each cell
    // goes to salida when there is one. Gives the number of columns the
    // row's cells reach.
    int CeldasDeFila(const cDocumentoXml& xml, size_t f, std::vector<int>& libre, std::vector<cCelda>* salida) const
    {
        const int fila = static_cast<int>(f);
        const int finSeccion = static_cast<int>(Seccion(f).ultima);
        int c = 0, usadas = 0;
        for (int32_t h = filas[f].tr->PrimerHijo(); h >= 0; h = xml.Nodo(h).siguiente) {
            const cNodoXml& td = xml.Nodo(h);
            if (td.etiqueta != cEtiqueta::Td)
                continue;
            while (c < static_cast<int>(libre.size()) && libre[c] > fila)
                ++c;
            if (c >= columnas)
                break;
            const int colspan = std::min(Entero(xml.Atributo(td, cAtributoXml::Colspan), 1, 1, 1000), columnas - c);
            const int rowspan =
                std::min(Entero(xml.Atributo(td, cAtributoXml::Rowspan), 1, 1, 100000), finSeccion - fila + 1);
            if (static_cast<int>(libre.size()) < c + colspan)
                libre.resize(c + colspan, 0);
            for (int i = c; i < c + colspan; ++i)
                libre[i] = fila + rowspan;
            if (salida)
                salida->push_back(cCelda{&td, fila, c, colspan, rowspan, 0, 0, 0});
            c += colspan;
            usadas = std::max(usadas, c);
        }
        return usadas;
    }

    // The number of columns the cells of all rows take.
    int ColumnasUsadas(const cDocumentoXml& xml) const
    {
        std::vector<int> libre;
        int usadas = 0;
        for (size_t f = 0; f < filas.size(); ++f)
            usadas = std::max(usadas, CeldasDeFila(xml, f, libre, nullptr));
        return usadas;
    }

    // The group that starts at row inicio: the rows its row spans reach,
    // and their cells.
    void Agrupa(const cDocumentoXml& xml)
    {
        celdas.clear();
        fin = inicio;
        for (size_t f = inicio; f <= fin; ++f) {
            const size_t antes = celdas.size();
            CeldasDeFila(xml, f, libreDesde, &celdas);
            for (size_t i = antes; i < celdas.size(); ++i)
                fin = std::max(fin, static_cast<size_t>(celdas[i].fila + celdas[i].rowspan - 1));
        }
    }
};

struct cComposicionXml::cReserva
{
    bool enUso = false;
    std::string textos;
    std::vector<std::unique_ptr<cBorrador>> borradores;
    std::vector<std::unique_ptr<cLienzo>> lienzos;
    std::vector<std::unique_ptr<cTabla>> tablas;
    cLienzo principal, cabeceras;
};

cComposicionXml::cReserva& cComposicionXml::Reserva()
{
    static thread_local cReserva reserva;
    return reserva;
}

void cComposicionXml::Intercambia(cReserva& reserva)
{
    m_textos.swap(reserva.textos);
    m_borradores.swap(reserva.borradores);
    m_lienzos.swap(reserva.lienzos);
    m_tablasAbiertas.swap(reserva.tablas);
    std::swap(m_principal, reserva.principal);
    std::swap(m_cabeceras, reserva.cabeceras);
}

cComposicionXml::cComposicionXml(wxPdfDocument& doc) : m_doc(doc)
{
    cReserva& reserva = Reserva();
    if (!reserva.enUso) {
        reserva.enUso = true;
        m_prestada = true;
        Intercambia(reserva);
    }
}

cComposicionXml::~cComposicionXml()
{
    if (!m_prestada)
        return;
    // Emptied, their room kept; the canvases and drafts are emptied by
    // whoever takes them up next.
    m_textos.clear();
    m_principal.prims.clear();
    m_principal.bandas.clear();
    m_principal.cortes.clear();
    m_cabeceras.prims.clear();
    m_cabeceras.bandas.clear();
    m_cabeceras.cortes.clear();
    for (const std::unique_ptr<cTabla>& t : m_tablasAbiertas)
        t->Empieza();
    cReserva& reserva = Reserva();
    Intercambia(reserva);
    reserva.enUso = false;
}

uint32_t cComposicionXml::GuardaTexto(const char* bytes, size_t largo)
{
    const uint32_t desde = static_cast<uint32_t>(m_textos.size());
    m_textos.append(bytes, largo);
    m_textos += '\0';
    return desde;
}

double cComposicionXml::Medida(std::wstring_view texto, double porDefecto) const
{
    double v;
    std::wstring_view unidad;
    if (!Dado(texto) || !NumeroConUnidad(texto, v, unidad))
        return porDefecto;
    if (unidad.empty())
        return v;
    const double puntos = PuntosPorUnidad(unidad);
    return puntos > 0 ? v * puntos / m_doc.m_k : porDefecto;
}

double cComposicionXml::TamanoFuente(std::wstring_view texto, double porDefecto) const
{
    double v;
    std::wstring_view unidad;
    if (!Dado(texto) || !NumeroConUnidad(texto, v, unidad))
        return porDefecto;
    const double puntos = unidad.empty() ? 1 : PuntosPorUnidad(unidad);
    return puntos > 0 && v > 0 ? v * puntos : porDefecto;
}

void cComposicionXml::Contenido(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones)
{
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
    static const double kEscalaTitulo[6] = {2.0, 1.5, 1.17, 1.0, 0.83, 0.67};
    cEstiloXml e = estilo;
    if (EsTitulo(nodo.etiqueta)) {
        e.negrita = true;
        e.tam = estilo.tam * kEscalaTitulo[static_cast<int>(nodo.etiqueta) - static_cast<int>(cEtiqueta::H1)];
    }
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
    const double sangria = 3 * estilo.tam / k;
    const double separacion = 0.5 * estilo.tam / k;

    enum { Vineta, Guion, Numero } tipo = Vineta;
    int numero = 1;
    if (nodo.etiqueta == cEtiqueta::Ol) {
        tipo = Numero;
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
        cRenglones sub(*this, renglones.X0() + sangria, renglones.Ancho() - sangria, 0, renglones.Salida());
        sub.alineacion = renglones.alineacion;
        if (comoItem) {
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
        if (hijo.etiqueta == cEtiqueta::Texto && SoloBlancos(m_xml->Texto(hijo)))
            continue;
        item(hijo, hijo.etiqueta == cEtiqueta::Li);
    }
}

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

void cComposicionXml::Escribe(const cDocumentoXml& xml)
{
    m_xml = &xml;
    const double k = m_doc.m_k;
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
        cRenglones renglones(*this, x0, ancho, std::max(0.0, m_doc.m_x - x0), m_principal);
        Contenido(xml.Raiz(), estilo, renglones);
        renglones.Termina();
    }
    Avanza(true);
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
    xml.Vacia();
    return true;
}
