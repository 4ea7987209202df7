#include "ComposicionXml.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <cwctype>

namespace {

bool EsBlanco(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

bool SoloBlancos(const std::wstring& t)
{
    return std::all_of(t.begin(), t.end(), EsBlanco);
}

// A number with its unit: "12", "1.5mm", " 8 pt". The decimal point is always
// a point, whatever the locale.
bool NumeroConUnidad(const std::wstring& texto, double& valor, std::wstring& unidad)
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
    unidad.clear();
    while (i < n && !EsBlanco(texto[i]))
        unidad += static_cast<wchar_t>(std::towlower(texto[i++]));
    valor = negativo ? -v : v;
    return true;
}

// Points in one of the measure units; 0 for an unknown unit.
double PuntosPorUnidad(const std::wstring& unidad)
{
    if (unidad == L"pt" || unidad == L"px")
        return 1;
    if (unidad == L"mm")
        return 72 / 25.4;
    if (unidad == L"cm")
        return 72 / 2.54;
    if (unidad == L"in")
        return 72;
    return 0;
}

int Entero(const std::wstring* texto, int porDefecto, int minimo, int maximo)
{
    if (!texto)
        return porDefecto;
    double v;
    std::wstring unidad;
    if (!NumeroConUnidad(*texto, v, unidad))
        return porDefecto;
    return static_cast<int>(std::min<double>(maximo, std::max<double>(minimo, v)));
}

int Alineacion(const std::wstring* texto, int porDefecto)
{
    if (!texto)
        return porDefecto;
    if (*texto == L"center")
        return wxPDF_ALIGN_CENTER;
    if (*texto == L"right")
        return wxPDF_ALIGN_RIGHT;
    if (*texto == L"left" || *texto == L"justify")
        return wxPDF_ALIGN_LEFT;
    return porDefecto;
}

// 0 top, 1 middle, 2 bottom.
int AlineacionVertical(const std::wstring* texto, int porDefecto)
{
    if (!texto)
        return porDefecto;
    if (*texto == L"top")
        return 0;
    if (*texto == L"middle" || *texto == L"center")
        return 1;
    if (*texto == L"bottom")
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

void Desplaza(cPrimitiva& p, double dy)
{
    p.y += dy;
    if (p.tipo == cPrimitiva::Linea)
        p.b += dy;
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

} // namespace

bool LeeColor(const std::wstring& texto, wxPdfColour& color)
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
    std::wstring nombre;
    for (wchar_t c : texto)
        nombre += static_cast<wchar_t>(std::towlower(c));
    for (const cNombreColor& c : kColores) {
        if (nombre == c.nombre) {
            color = wxPdfColour{c.r, c.g, c.b};
            return true;
        }
    }
    return false;
}

// The lines of one box (the page's width, a list item, a table cell): text
// runs are gathered into words, words into lines that fit the box, and each
// finished line becomes a band of the box's output.
class cRenglones
{
public:
    cRenglones(cComposicionXml& comp, double x0, double ancho, double sangria, std::vector<cBanda>& salida)
        : m_comp(comp), m_doc(comp.m_doc), m_x0(x0), m_ancho(std::max(0.0, ancho)), m_sangria(sangria),
          m_salida(salida)
    {
    }

    double X0() const { return m_x0; }
    double Ancho() const { return m_ancho; }
    std::vector<cBanda>& Salida() { return m_salida; }
    int alineacion = wxPDF_ALIGN_LEFT;

    // The marker of a list item, written left of the item's first line.
    void Marcador(const std::string& texto, const cEstiloXml& estilo, double separacion)
    {
        m_marcador = texto;
        m_estiloMarcador = estilo;
        m_separacionMarcador = separacion;
        m_hayMarcador = true;
    }

    void Texto(const std::wstring& texto, const cEstiloXml& estilo)
    {
        for (wchar_t c : texto) {
            if (EsBlanco(c)) {
                CierraPalabra();
                if (!m_linea.empty()) {
                    m_espacio = true;
                    m_estiloEspacio = estilo;
                }
            } else {
                if (m_palabra.empty() || !(m_palabra.back().estilo == estilo))
                    m_palabra.push_back(cPieza{std::string(), estilo, 0});
                m_palabra.back().bytes += wxPdfDocument::CaracterWinAnsi(c);
            }
        }
    }

    // Ends the line being written, when it holds anything.
    void Termina()
    {
        CierraPalabra();
        if (!m_linea.empty() || m_hayMarcador)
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
        m_salida.push_back(std::move(banda));
        ++m_lineas;
    }

private:
    struct cPieza
    {
        std::string bytes;
        cEstiloXml estilo;
        double ancho;
    };

    double Disponible() const { return m_ancho - (m_lineas == 0 ? m_sangria : 0); }

    double AnchoDe(const std::string& bytes, const cEstiloXml& e) const
    {
        return m_doc.AnchoTexto(bytes, e.Fuente(), e.tam);
    }

    void Agrega(const std::string& bytes, const cEstiloXml& estilo, double ancho)
    {
        if (!m_linea.empty() && m_linea.back().estilo == estilo) {
            m_linea.back().bytes += bytes;
            m_linea.back().ancho += ancho;
        } else {
            m_linea.push_back(cPieza{bytes, estilo, ancho});
        }
        m_anchoLinea += ancho;
    }

    void CierraPalabra()
    {
        if (m_palabra.empty())
            return;
        double anchoPalabra = 0;
        for (cPieza& p : m_palabra) {
            p.ancho = AnchoDe(p.bytes, p.estilo);
            anchoPalabra += p.ancho;
        }
        double espacio = 0;
        if (m_espacio && !m_linea.empty())
            espacio = AnchoDe(" ", m_estiloEspacio);
        const double holgura = 1e-6;
        if (!m_linea.empty() && m_anchoLinea + espacio + anchoPalabra > Disponible() + holgura) {
            EmiteLinea();
            espacio = 0;
        }
        if (m_linea.empty() && anchoPalabra > Disponible() + holgura) {
            // A word wider than the whole box is broken where it reaches the edge.
            for (const cPieza& p : m_palabra) {
                for (char b : p.bytes) {
                    const std::string letra(1, b);
                    const double ancho = AnchoDe(letra, p.estilo);
                    if (!m_linea.empty() && m_anchoLinea + ancho > Disponible() + holgura)
                        EmiteLinea();
                    Agrega(letra, p.estilo, ancho);
                }
            }
        } else {
            if (espacio > 0)
                Agrega(" ", m_estiloEspacio, espacio);
            for (const cPieza& p : m_palabra)
                Agrega(p.bytes, p.estilo, p.ancho);
        }
        m_palabra.clear();
        m_espacio = false;
    }

    void EmiteLinea()
    {
        const double k = m_doc.m_k;
        double tamMaximo = 0;
        for (const cPieza& p : m_linea)
            tamMaximo = std::max(tamMaximo, p.estilo.tam);
        if (m_hayMarcador)
            tamMaximo = std::max(tamMaximo, m_estiloMarcador.tam);
        cBanda banda;
        banda.alto = std::max(m_comp.m_base, 1.25 * tamMaximo / k);
        const double base = banda.alto / 2 + 0.3 * tamMaximo / k;

        double x = m_x0 + (m_lineas == 0 ? m_sangria : 0);
        const double libre = Disponible() - m_anchoLinea;
        if (alineacion == wxPDF_ALIGN_CENTER)
            x += libre / 2;
        else if (alineacion == wxPDF_ALIGN_RIGHT)
            x += libre;

        banda.prims.reserve(m_linea.size() + (m_hayMarcador ? 1 : 0));
        if (m_hayMarcador) {
            const double ancho = AnchoDe(m_marcador, m_estiloMarcador);
            cPrimitiva p;
            p.tipo = cPrimitiva::Texto;
            p.fuente = static_cast<unsigned char>(m_estiloMarcador.Fuente());
            p.color = m_estiloMarcador.color;
            p.x = m_x0 - m_separacionMarcador - ancho;
            p.y = base;
            p.a = m_estiloMarcador.tam;
            p.texto = m_marcador;
            banda.prims.push_back(std::move(p));
            m_hayMarcador = false;
        }
        for (cPieza& pieza : m_linea) {
            const cEstiloXml& e = pieza.estilo;
            if (e.subrayado) {
                const double bajo = base + 0.1 * e.tam / k;
                banda.prims.push_back(Linea(x, bajo, x + pieza.ancho, bajo, 0.05 * e.tam / k, e.color));
            }
            cPrimitiva p;
            p.tipo = cPrimitiva::Texto;
            p.fuente = static_cast<unsigned char>(e.Fuente());
            p.color = e.color;
            p.x = x;
            p.y = base;
            p.a = e.tam;
            p.texto = std::move(pieza.bytes);
            banda.prims.push_back(std::move(p));
            x += pieza.ancho;
        }
        m_salida.push_back(std::move(banda));
        m_linea.clear();
        m_anchoLinea = 0;
        ++m_lineas;
    }

    cComposicionXml& m_comp;
    wxPdfDocument& m_doc;
    const double m_x0, m_ancho, m_sangria;
    std::vector<cBanda>& m_salida;

    std::vector<cPieza> m_linea;
    double m_anchoLinea = 0;
    std::vector<cPieza> m_palabra;
    bool m_espacio = false;
    cEstiloXml m_estiloEspacio;
    int m_lineas = 0;

    bool m_hayMarcador = false;
    std::string m_marcador;
    cEstiloXml m_estiloMarcador;
    double m_separacionMarcador = 0;
};

cComposicionXml::cComposicionXml(wxPdfDocument& doc) : m_doc(doc) {}

double cComposicionXml::Medida(const std::wstring* texto, double porDefecto) const
{
    double v;
    std::wstring unidad;
    if (!texto || !NumeroConUnidad(*texto, v, unidad))
        return porDefecto;
    if (unidad.empty())
        return v;
    const double puntos = PuntosPorUnidad(unidad);
    return puntos > 0 ? v * puntos / m_doc.m_k : porDefecto;
}

double cComposicionXml::TamanoFuente(const std::wstring* texto, double porDefecto) const
{
    double v;
    std::wstring unidad;
    if (!texto || !NumeroConUnidad(*texto, v, unidad))
        return porDefecto;
    const double puntos = unidad.empty() ? 1 : PuntosPorUnidad(unidad);
    return puntos > 0 && v > 0 ? v * puntos : porDefecto;
}

void cComposicionXml::Contenido(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones)
{
    for (const cNodoXml& hijo : nodo.hijos) {
        if (hijo.esTexto)
            renglones.Texto(hijo.texto, estilo);
        else
            Elemento(hijo, estilo, renglones);
    }
}

void cComposicionXml::Elemento(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones)
{
    const std::wstring& n = nodo.nombre;
    cEstiloXml e = estilo;
    if (n == L"b" || n == L"strong") {
        e.negrita = true;
    } else if (n == L"i" || n == L"em") {
        e.cursiva = true;
    } else if (n == L"u") {
        e.subrayado = true;
    } else if (n == L"small") {
        e.tam = estilo.tam * 0.8;
    } else if (n == L"font") {
        if (const std::wstring* cara = nodo.Atributo(L"face")) {
            std::wstring f;
            for (wchar_t c : *cara)
                f += static_cast<wchar_t>(std::towlower(c));
            if (f == L"arial" || f == L"helvetica")
                e.familia = 0;
            else if (f == L"times")
                e.familia = 1;
            else if (f == L"courier")
                e.familia = 2;
        }
        e.tam = TamanoFuente(nodo.Atributo(L"size"), e.tam);
        if (const std::wstring* color = nodo.Atributo(L"color"))
            LeeColor(*color, e.color);
    } else if (n == L"a" || n == L"msg" || n == L"o" || n == L"s" || n == L"sup" || n == L"sub") {
        // their text, as plain text
    } else if (n == L"br") {
        renglones.Salto();
        return;
    } else if (n == L"p" || (n.size() == 2 && n[0] == L'h' && n[1] >= L'1' && n[1] <= L'6')) {
        Bloque(nodo, estilo, renglones);
        return;
    } else if (n == L"hr") {
        Regla(nodo, renglones);
        return;
    } else if (n == L"ul" || n == L"ol" || n == L"li") {
        Lista(nodo, estilo, renglones);
        return;
    } else if (n == L"table") {
        Tabla(nodo, estilo, renglones);
        return;
    } else {
        return;   // img and unknown tags: skipped with their content
    }
    Contenido(nodo, e, renglones);
}

// A paragraph or a headline: on lines of its own, followed by an empty line.
void cComposicionXml::Bloque(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones)
{
    static const double kEscalaTitulo[6] = {2.0, 1.5, 1.17, 1.0, 0.83, 0.67};
    cEstiloXml e = estilo;
    if (nodo.nombre[0] == L'h') {
        e.negrita = true;
        e.tam = estilo.tam * kEscalaTitulo[nodo.nombre[1] - L'1'];
    }
    renglones.Termina();
    const int antes = renglones.alineacion;
    renglones.alineacion = Alineacion(nodo.Atributo(L"align"), antes);
    Contenido(nodo, e, renglones);
    renglones.Termina();
    renglones.alineacion = antes;
    renglones.LineaVacia();
}

void cComposicionXml::Regla(const cNodoXml& nodo, cRenglones& renglones)
{
    renglones.Termina();
    const int porciento = Entero(nodo.Atributo(L"width"), 100, 1, 100);
    const double grosor = Medida(nodo.Atributo(L"linewidth"), 0.567 / m_doc.m_k);
    const double ancho = renglones.Ancho() * porciento / 100.0;
    const double x = renglones.X0() + (renglones.Ancho() - ancho) / 2;
    cBanda banda;
    banda.alto = m_base;
    banda.prims.push_back(Linea(x, m_base / 2, x + ancho, m_base / 2, grosor, wxPdfColour()));
    renglones.Salida().push_back(std::move(banda));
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
    if (nodo.nombre == L"ol") {
        tipo = Numero;
        numero = Entero(nodo.Atributo(L"start"), 1, INT_MIN / 2, INT_MAX / 2);
    } else if (const std::wstring* t = nodo.Atributo(L"type")) {
        if (*t == L"dash")
            tipo = Guion;
        else if (*t == L"number")
            tipo = Numero;
    }

    auto item = [&](const cNodoXml& contenido, bool conMarcador) {
        cRenglones sub(*this, renglones.X0() + sangria, renglones.Ancho() - sangria, 0, renglones.Salida());
        sub.alineacion = renglones.alineacion;
        if (conMarcador) {
            std::string marcador = tipo == Vineta ? "\x95" : tipo == Guion ? "-" : std::to_string(numero++) + ".";
            sub.Marcador(marcador, estilo, separacion);
        }
        Contenido(contenido, estilo, sub);
        sub.Termina();
    };

    if (nodo.nombre == L"li") {
        item(nodo, true);
        return;
    }
    for (const cNodoXml& hijo : nodo.hijos) {
        if (hijo.esTexto && SoloBlancos(hijo.texto))
            continue;
        if (!hijo.esTexto && hijo.nombre == L"li") {
            item(hijo, true);
        } else {
            cNodoXml suelto;
            suelto.hijos.push_back(hijo);
            item(suelto, false);
        }
    }
}

namespace {

struct cFilaTabla
{
    const cNodoXml* tr;
    bool cabecera;
    int finSeccion;            // index of the last row of its thead or tbody
    int enSeccion;             // 1 for the first row of its section
    const std::wstring* impar;
    const std::wstring* par;
};

struct cCeldaTabla
{
    const cNodoXml* td;
    int fila, columna, colspan, rowspan;
    double altoContenido = 0;
    std::vector<cPrimitiva> prims;
};

void Celdas(const std::vector<cFilaTabla>& filas, int columnas, std::vector<cCeldaTabla>& celdas, int& usadas)
{
    // Cells are placed left to right in the first column not taken by a
    // row span from above; spans are held inside the table and its sections.
    std::vector<std::vector<bool>> ocupado(filas.size());
    usadas = 0;
    for (size_t f = 0; f < filas.size(); ++f) {
        int c = 0;
        for (const cNodoXml& td : filas[f].tr->hijos) {
            if (td.esTexto || td.nombre != L"td")
                continue;
            while (c < static_cast<int>(ocupado[f].size()) && ocupado[f][c])
                ++c;
            if (c >= columnas)
                break;
            const int colspan = std::min(Entero(td.Atributo(L"colspan"), 1, 1, 1000), columnas - c);
            const int rowspan = std::min(Entero(td.Atributo(L"rowspan"), 1, 1, 100000), filas[f].finSeccion - static_cast<int>(f) + 1);
            for (int r = 0; r < rowspan; ++r) {
                std::vector<bool>& o = ocupado[f + r];
                if (static_cast<int>(o.size()) < c + colspan)
                    o.resize(c + colspan, false);
                for (int i = c; i < c + colspan; ++i)
                    o[i] = true;
            }
            celdas.push_back(cCeldaTabla{&td, static_cast<int>(f), c, colspan, rowspan, 0, {}});
            c += colspan;
            usadas = std::max(usadas, c);
        }
    }
}

} // namespace

void cComposicionXml::Tabla(const cNodoXml& nodo, const cEstiloXml& estilo, cRenglones& renglones)
{
    renglones.Termina();
    const int tabla = m_tablas++;
    const bool bordeTabla = Entero(nodo.Atributo(L"border"), 0, 0, 1000) > 0;
    const double relleno = std::max(0.0, Medida(nodo.Atributo(L"cellpadding"), 0));
    const int valignTabla = AlineacionVertical(nodo.Atributo(L"valign"), 1);

    // Columns, and rows by section.
    std::vector<double> anchos;   // < 0: not given
    std::vector<cFilaTabla> filas;
    auto agregaCol = [&](const cNodoXml& col) {
        const int span = Entero(col.Atributo(L"span"), 1, 1, 1000);
        const double ancho = Medida(col.Atributo(L"width"), -1);
        anchos.insert(anchos.end(), span, ancho < 0 ? -1 : ancho);
    };
    auto agregaSeccion = [&](const std::vector<const cNodoXml*>& trs, bool cabecera, const cNodoXml* seccion) {
        const int primera = static_cast<int>(filas.size());
        const int ultima = primera + static_cast<int>(trs.size()) - 1;
        for (const cNodoXml* tr : trs)
            filas.push_back(cFilaTabla{tr, cabecera, ultima, static_cast<int>(filas.size()) - primera + 1,
                                       seccion ? seccion->Atributo(L"odd") : nullptr,
                                       seccion ? seccion->Atributo(L"even") : nullptr});
    };
    // Rows given outside thead and tbody form a body of their own.
    std::vector<const cNodoXml*> sueltas;
    auto cierraSueltas = [&]() {
        if (!sueltas.empty())
            agregaSeccion(sueltas, false, nullptr);
        sueltas.clear();
    };
    for (const cNodoXml& hijo : nodo.hijos) {
        if (hijo.esTexto)
            continue;
        if (hijo.nombre == L"tr") {
            sueltas.push_back(&hijo);
            continue;
        }
        cierraSueltas();
        if (hijo.nombre == L"colgroup") {
            for (const cNodoXml& col : hijo.hijos) {
                if (!col.esTexto && col.nombre == L"col")
                    agregaCol(col);
            }
        } else if (hijo.nombre == L"col") {
            agregaCol(hijo);
        } else if (hijo.nombre == L"thead" || hijo.nombre == L"tbody") {
            std::vector<const cNodoXml*> trs;
            for (const cNodoXml& tr : hijo.hijos) {
                if (!tr.esTexto && tr.nombre == L"tr")
                    trs.push_back(&tr);
            }
            agregaSeccion(trs, hijo.nombre == L"thead", &hijo);
        }
    }
    cierraSueltas();

    std::vector<cCeldaTabla> celdas;
    int usadas = 0;
    if (anchos.empty()) {
        Celdas(filas, INT_MAX / 2, celdas, usadas);
        if (usadas == 0)
            return;
        anchos.assign(usadas, renglones.Ancho() / usadas);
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
            const double resto = std::max(0.0, renglones.Ancho() - dado) / sinAncho;
            for (double& a : anchos) {
                if (a < 0)
                    a = resto;
            }
        }
        Celdas(filas, static_cast<int>(anchos.size()), celdas, usadas);
    }

    double anchoTabla = 0;
    std::vector<double> xColumna(anchos.size() + 1);
    for (size_t i = 0; i < anchos.size(); ++i) {
        xColumna[i] = anchoTabla;
        anchoTabla += anchos[i];
    }
    xColumna[anchos.size()] = anchoTabla;
    double x0 = renglones.X0();
    const int alineacionTabla = Alineacion(nodo.Atributo(L"align"), wxPDF_ALIGN_LEFT);
    if (anchoTabla < renglones.Ancho()) {
        if (alineacionTabla == wxPDF_ALIGN_CENTER)
            x0 += (renglones.Ancho() - anchoTabla) / 2;
        else if (alineacionTabla == wxPDF_ALIGN_RIGHT)
            x0 += renglones.Ancho() - anchoTabla;
    }

    // The content of every cell, laid out in its own box.
    std::vector<cBanda> bandasCelda;
    for (cCeldaTabla& celda : celdas) {
        const double ancho = xColumna[celda.columna + celda.colspan] - xColumna[celda.columna];
        bandasCelda.clear();
        cRenglones sub(*this, x0 + xColumna[celda.columna] + relleno, ancho - 2 * relleno, 0, bandasCelda);
        sub.alineacion = Alineacion(celda.td->Atributo(L"align"), wxPDF_ALIGN_LEFT);
        Contenido(*celda.td, estilo, sub);
        sub.Termina();
        double y = 0;
        for (cBanda& b : bandasCelda) {
            for (cPrimitiva& p : b.prims) {
                Desplaza(p, y);
                celda.prims.push_back(std::move(p));
            }
            y += b.alto;
        }
        celda.altoContenido = y > 0 ? y : m_base;
    }

    // Row heights: the tallest cell of the row, or the row's own least height;
    // a spanning cell taller than its rows makes its last row taller.
    std::vector<double> altos(filas.size(), 0);
    for (size_t f = 0; f < filas.size(); ++f)
        altos[f] = std::max(0.0, Medida(filas[f].tr->Atributo(L"height"), 0));
    for (const cCeldaTabla& c : celdas) {
        if (c.rowspan == 1)
            altos[c.fila] = std::max(altos[c.fila], c.altoContenido + 2 * relleno);
    }
    for (const cCeldaTabla& c : celdas) {
        if (c.rowspan > 1) {
            double suma = 0;
            for (int r = 0; r < c.rowspan; ++r)
                suma += altos[c.fila + r];
            const double falta = c.altoContenido + 2 * relleno - suma;
            if (falta > 0)
                altos[c.fila + c.rowspan - 1] += falta;
        }
    }
    std::vector<double> yFila(filas.size() + 1, 0);
    for (size_t f = 0; f < filas.size(); ++f)
        yFila[f + 1] = yFila[f] + altos[f];

    // One band per group of rows bound together by row spans.
    const double grosor = 0.567 / m_doc.m_k;
    size_t siguiente = 0;   // first cell not yet placed (cells are in row order)
    for (size_t inicio = 0; inicio < filas.size();) {
        size_t fin = inicio;
        size_t hasta = siguiente;
        while (hasta < celdas.size() && static_cast<size_t>(celdas[hasta].fila) <= fin) {
            fin = std::max(fin, static_cast<size_t>(celdas[hasta].fila + celdas[hasta].rowspan - 1));
            ++hasta;
        }
        cBanda banda;
        banda.alto = yFila[fin + 1] - yFila[inicio];
        banda.tabla = tabla;
        banda.cabecera = filas[inicio].cabecera;

        for (size_t i = siguiente; i < hasta; ++i) {
            const cCeldaTabla& c = celdas[i];
            const cFilaTabla& fila = filas[c.fila];
            const std::wstring* fondo = c.td->Atributo(L"bgcolor");
            if (!fondo)
                fondo = fila.tr->Atributo(L"bgcolor");
            if (!fondo)
                fondo = fila.enSeccion % 2 == 1 ? fila.impar : fila.par;
            wxPdfColour color;
            if (fondo && LeeColor(*fondo, color)) {
                cPrimitiva p;
                p.tipo = cPrimitiva::Relleno;
                p.color = color;
                p.x = x0 + xColumna[c.columna];
                p.y = yFila[c.fila] - yFila[inicio];
                p.a = xColumna[c.columna + c.colspan] - xColumna[c.columna];
                p.b = yFila[c.fila + c.rowspan] - yFila[c.fila];
                banda.prims.push_back(std::move(p));
            }
        }
        for (size_t i = siguiente; i < hasta; ++i) {
            cCeldaTabla& c = celdas[i];
            const double alto = yFila[c.fila + c.rowspan] - yFila[c.fila];
            const int valign = AlineacionVertical(c.td->Atributo(L"valign"), valignTabla);
            const double dy = yFila[c.fila] - yFila[inicio] + relleno +
                              (alto - 2 * relleno - c.altoContenido) * (valign == 0 ? 0 : valign == 1 ? 0.5 : 1);
            for (cPrimitiva& p : c.prims) {
                Desplaza(p, dy);
                banda.prims.push_back(std::move(p));
            }
        }
        for (size_t i = siguiente; i < hasta; ++i) {
            const cCeldaTabla& c = celdas[i];
            std::wstring lados = bordeTabla ? L"LTRB" : L"";
            if (const std::wstring* b = c.td->Atributo(L"border"))
                lados = *b;
            const double xa = x0 + xColumna[c.columna], xb = x0 + xColumna[c.columna + c.colspan];
            const double ya = yFila[c.fila] - yFila[inicio], yb = yFila[c.fila + c.rowspan] - yFila[inicio];
            for (wchar_t lado : lados) {
                switch (std::towupper(lado)) {
                case L'L': banda.prims.push_back(Linea(xa, ya, xa, yb, grosor, wxPdfColour())); break;
                case L'T': banda.prims.push_back(Linea(xa, ya, xb, ya, grosor, wxPdfColour())); break;
                case L'R': banda.prims.push_back(Linea(xb, ya, xb, yb, grosor, wxPdfColour())); break;
                case L'B': banda.prims.push_back(Linea(xa, yb, xb, yb, grosor, wxPdfColour())); break;
                default: break;
                }
            }
        }
        renglones.Salida().push_back(std::move(banda));
        siguiente = hasta;
        inicio = fin + 1;
    }
}

void cComposicionXml::Dibuja(const cBanda& banda, double y)
{
    for (const cPrimitiva& p : banda.prims) {
        switch (p.tipo) {
        case cPrimitiva::Texto:
            m_doc.DibujaTexto(p.x, y + p.y, p.fuente, p.a, p.color, p.texto.c_str());
            break;
        case cPrimitiva::Linea:
            m_doc.DibujaLinea(p.x, y + p.y, p.a, y + p.b, p.grosor, p.color);
            break;
        case cPrimitiva::Relleno:
            m_doc.DibujaRelleno(p.x, y + p.y, p.a, p.b, p.color);
            break;
        }
    }
}

void cComposicionXml::Coloca(const std::vector<cBanda>& bandas)
{
    const double limite = m_doc.m_altoPagina - m_doc.m_margenInf;
    double y = m_doc.m_y;
    std::vector<const cBanda*> cabeceras;   // the header rows of the table being placed
    int tablaCabeceras = -1;
    auto paginaNueva = [&]() {
        m_doc.AddPage();
        y = m_doc.m_y;
    };

    for (size_t i = 0; i < bandas.size(); ++i) {
        const cBanda& b = bandas[i];
        const bool paginaVacia = y <= m_doc.m_inicioContenido + 1e-6;
        const bool primeraCabecera =
            b.cabecera && !(i > 0 && bandas[i - 1].cabecera && bandas[i - 1].tabla == b.tabla);
        if (primeraCabecera) {
            // The header rows go where the first body row fits beneath them.
            cabeceras.clear();
            tablaCabeceras = b.tabla;
            double alto = 0;
            size_t j = i;
            for (; j < bandas.size() && bandas[j].cabecera && bandas[j].tabla == b.tabla; ++j) {
                cabeceras.push_back(&bandas[j]);
                alto += bandas[j].alto;
            }
            if (j < bandas.size() && bandas[j].tabla == b.tabla)
                alto += bandas[j].alto;
            if (y + alto > limite && !paginaVacia)
                paginaNueva();
        } else if (!b.cabecera && y + b.alto > limite && !paginaVacia) {
            paginaNueva();
            if (b.tabla >= 0 && b.tabla == tablaCabeceras) {
                for (const cBanda* c : cabeceras) {
                    Dibuja(*c, y);
                    y += c->alto;
                }
            }
        }
        Dibuja(b, y);
        y += b.alto;
    }
    m_doc.m_x = m_doc.m_margenIzq;
    m_doc.m_y = y;
}

void cComposicionXml::Escribe(const cNodoXml& raiz)
{
    const double k = m_doc.m_k;
    m_base = m_doc.m_ultimoAlto > 0 ? m_doc.m_ultimoAlto : 1.25 * m_doc.m_tam / k;

    cEstiloXml estilo;
    estilo.familia = m_doc.m_familia;
    estilo.negrita = m_doc.m_negrita;
    estilo.cursiva = m_doc.m_cursiva;
    estilo.tam = m_doc.m_tam;

    std::vector<cBanda> bandas;
    const double x0 = m_doc.m_margenIzq;
    const double ancho = m_doc.m_anchoPagina - m_doc.m_margenIzq - m_doc.m_margenDer;
    cRenglones renglones(*this, x0, ancho, std::max(0.0, m_doc.m_x - x0), bandas);
    Contenido(raiz, estilo, renglones);
    renglones.Termina();
    Coloca(bandas);
}

bool wxPdfDocument::WriteXml(const wxString& markup)
{
    if (m_cerrado)
        return false;
    cNodoXml raiz;
    if (!LeeXml(markup.ToStdWstring(), raiz))
        return false;
    if (m_paginas.empty())
        AddPage();
    cComposicionXml(*this).Escribe(raiz);
    return true;
}
