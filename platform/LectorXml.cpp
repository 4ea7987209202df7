#include "platform/LectorXml.h"

#include <array>
#include <cwchar>

namespace {

// Deeper nesting than this is refused rather than followed, so a hostile
// text cannot exhaust the stack.
const int kProfundidadMaxima = 100;

bool EsEspacio(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

bool EsInicioNombre(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c == L':' || c >= 0xC0;
}

bool EsCaracterNombre(wchar_t c)
{
    return EsInicioNombre(c) || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.';
}

wchar_t Minuscula(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool CaracterPermitido(unsigned long c)
{
    return (c >= 0x20 && c <= 0xD7FF) || c == 0x9 || c == 0xA || c == 0xD || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Names compared without regard to the case of ASCII letters.
bool MismoNombre(const wchar_t* a, const wchar_t* b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (Minuscula(a[i]) != Minuscula(b[i]))
            return false;
    }
    return true;
}

template <typename Codigo>
struct cNombre
{
    const wchar_t* texto;
    Codigo codigo;
};

// The tags of a table's rows first: they are most of a report.
const cNombre<cEtiqueta> kEtiquetas[] = {
    {L"td", cEtiqueta::Td},       {L"tr", cEtiqueta::Tr},
    {L"b", cEtiqueta::B},         {L"strong", cEtiqueta::Strong}, {L"i", cEtiqueta::I},
    {L"em", cEtiqueta::Em},       {L"u", cEtiqueta::U},           {L"o", cEtiqueta::O},
    {L"s", cEtiqueta::S},         {L"small", cEtiqueta::Small},   {L"sup", cEtiqueta::Sup},
    {L"sub", cEtiqueta::Sub},     {L"a", cEtiqueta::A},           {L"msg", cEtiqueta::Msg},
    {L"font", cEtiqueta::Font},   {L"h1", cEtiqueta::H1},         {L"h2", cEtiqueta::H2},
    {L"h3", cEtiqueta::H3},       {L"h4", cEtiqueta::H4},         {L"h5", cEtiqueta::H5},
    {L"h6", cEtiqueta::H6},       {L"p", cEtiqueta::P},           {L"br", cEtiqueta::Br},
    {L"hr", cEtiqueta::Hr},       {L"ul", cEtiqueta::Ul},         {L"ol", cEtiqueta::Ol},
    {L"li", cEtiqueta::Li},       {L"img", cEtiqueta::Img},       {L"table", cEtiqueta::Table},
    {L"colgroup", cEtiqueta::Colgroup}, {L"col", cEtiqueta::Col}, {L"thead", cEtiqueta::Thead},
    {L"tbody", cEtiqueta::Tbody},
};

const cNombre<cAtributoXml> kAtributos[] = {
    {L"align", cAtributoXml::Align},       {L"valign", cAtributoXml::Valign},
    {L"width", cAtributoXml::Width},       {L"height", cAtributoXml::Height},
    {L"linewidth", cAtributoXml::Linewidth}, {L"face", cAtributoXml::Face},
    {L"size", cAtributoXml::Size},         {L"color", cAtributoXml::Color},
    {L"type", cAtributoXml::Type},         {L"start", cAtributoXml::Start},
    {L"border", cAtributoXml::Border},     {L"cellpadding", cAtributoXml::Cellpadding},
    {L"span", cAtributoXml::Span},         {L"odd", cAtributoXml::Odd},
    {L"even", cAtributoXml::Even},         {L"bgcolor", cAtributoXml::Bgcolor},
    {L"colspan", cAtributoXml::Colspan},   {L"rowspan", cAtributoXml::Rowspan},
};

// A name of up to eight ASCII characters as one number, in small letters;
// 0 for a longer name or one with other letters.
uint64_t Clave(const wchar_t* p, size_t n)
{
    if (n > 8)
        return 0;
    uint64_t clave = 0;
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = Minuscula(p[i]);
        if (c <= 0 || c > 0x7F)
            return 0;
        clave = clave << 8 | static_cast<uint64_t>(c);
    }
    return clave;
}

template <typename Codigo, size_t N>
Codigo CodigoDe(const cNombre<Codigo> (&nombres)[N], const wchar_t* p, size_t n, Codigo desconocido)
{
    // Short names (every tag and most attributes) are found by their number.
    static const std::array<uint64_t, N> claves = [&nombres] {
        std::array<uint64_t, N> c{};
        for (size_t i = 0; i < N; ++i)
            c[i] = Clave(nombres[i].texto, std::wcslen(nombres[i].texto));
        return c;
    }();
    const uint64_t clave = Clave(p, n);
    if (clave != 0) {
        for (size_t i = 0; i < N; ++i) {
            if (claves[i] == clave)
                return nombres[i].codigo;
        }
        return desconocido;
    }
    const wchar_t primera = Minuscula(p[0]);
    for (const cNombre<Codigo>& c : nombres) {
        // A shorter name stops at its ending zero, which no name character equals.
        if (c.texto[0] == primera && MismoNombre(c.texto, p, n) && c.texto[n] == 0)
            return c.codigo;
    }
    return desconocido;
}

} // namespace

class cLectorXml
{
public:
    cLectorXml(std::wstring_view t, cDocumentoXml& doc) : m_t(t), m_n(t.size()), m_doc(doc) {}

    // The content of an element (or of the root) up to its end tag; the end
    // tag itself is read by the caller, which knows its name.
    bool Contenido(int32_t padre, int profundidad, bool esRaiz)
    {
        AbreTexto();
        while (m_i < m_n) {
            const wchar_t c = m_t[m_i];
            if (c == L'<') {
                const wchar_t d = m_i + 1 < m_n ? m_t[m_i + 1] : L'\0';
                if (d == L'/') {
                    CierraTexto(padre);
                    return !esRaiz;
                }
                if (d != L'!' && d != L'?') {
                    CierraTexto(padre);
                    if (profundidad >= kProfundidadMaxima || !Elemento(padre, profundidad + 1))
                        return false;
                    AbreTexto();
                } else if (Empieza(L"<!--")) {
                    if (!Salta(L"-->"))
                        return false;
                } else if (Empieza(L"<![CDATA[")) {
                    const size_t inicio = m_i + 9;
                    const size_t fin = m_t.find(L"]]>", inicio);
                    if (fin == std::wstring_view::npos)
                        return false;
                    m_doc.m_textos.append(m_t.substr(inicio, fin - inicio));
                    m_i = fin + 3;
                } else if (Empieza(L"<?")) {
                    if (!Salta(L"?>"))
                        return false;
                } else {
                    return false;   // document type and other declarations are not taken
                }
            } else if (c == L'&') {
                if (!Referencia())
                    return false;
            } else if (c == L']' && Empieza(L"]]>")) {
                return false;
            } else {
                // A run of plain characters goes into the buffer whole.
                if (!CaracterPermitido(static_cast<unsigned long>(c)))
                    return false;
                const wchar_t* const t = m_t.data();
                const size_t inicio = m_i;
                size_t i = m_i + 1;
                for (; i < m_n; ++i) {
                    const wchar_t d = t[i];
                    if (d == L'<' || d == L'&' || d == L']')
                        break;
                    if (!CaracterPermitido(static_cast<unsigned long>(d)))
                        return false;
                }
                m_i = i;
                m_doc.m_textos.append(t + inicio, i - inicio);
            }
        }
        CierraTexto(padre);
        return esRaiz;   // an element still open at the end is ill-formed
    }

private:
    bool Empieza(const wchar_t* prefijo) const
    {
        size_t i = 0;
        for (; prefijo[i]; ++i) {
            if (m_i + i >= m_n || m_t[m_i + i] != prefijo[i])
                return false;
        }
        return true;
    }

    bool Salta(const wchar_t* fin)
    {
        const size_t p = m_t.find(fin, m_i + 2);
        if (p == std::wstring_view::npos)
            return false;
        m_i = p + std::wcslen(fin);
        return true;
    }

    void SaltaEspacios()
    {
        while (m_i < m_n && EsEspacio(m_t[m_i]))
            ++m_i;
    }

    // A name at the cursor: its start and length in the text.
    bool Nombre(size_t& inicio, size_t& largo)
    {
        if (m_i >= m_n || !EsInicioNombre(m_t[m_i]))
            return false;
        inicio = m_i;
        while (m_i < m_n && EsCaracterNombre(m_t[m_i]))
            ++m_i;
        largo = m_i - inicio;
        return true;
    }

    int32_t NuevoNodo(int32_t padre, cEtiqueta etiqueta)
    {
        const int32_t indice = static_cast<int32_t>(m_doc.m_nodos.size());
        m_doc.m_nodos.emplace_back();
        m_doc.m_nodos.back().etiqueta = etiqueta;
        cNodoXml& p = m_doc.m_nodos[static_cast<size_t>(padre)];
        if (p.ultimoHijo < 0)
            p.primerHijo = indice;
        else
            m_doc.m_nodos[static_cast<size_t>(p.ultimoHijo)].siguiente = indice;
        p.ultimoHijo = indice;
        return indice;
    }

    // Text runs go straight into the document's buffer; a run that holds
    // anything becomes a text node.
    void AbreTexto() { m_inicioTexto = m_doc.m_textos.size(); }
    void CierraTexto(int32_t padre)
    {
        const size_t largo = m_doc.m_textos.size() - m_inicioTexto;
        if (largo == 0)
            return;
        const int32_t nodo = NuevoNodo(padre, cEtiqueta::Texto);
        m_doc.m_nodos[static_cast<size_t>(nodo)].texto = static_cast<uint32_t>(m_inicioTexto);
        m_doc.m_nodos[static_cast<size_t>(nodo)].largo = static_cast<uint32_t>(largo);
    }

    // "&lt;", "&#233;", "&#xE9;"...: appended to the buffer.
    bool Referencia()
    {
        const size_t fin = m_t.find(L';', m_i);
        if (fin == std::wstring_view::npos || fin - m_i > 12)
            return false;
        const wchar_t* ref = m_t.data() + m_i + 1;
        const size_t largo = fin - m_i - 1;
        m_i = fin + 1;
        std::wstring& salida = m_doc.m_textos;
        const std::wstring_view r(ref, largo);
        if (r == L"lt")
            salida += L'<';
        else if (r == L"gt")
            salida += L'>';
        else if (r == L"amp")
            salida += L'&';
        else if (r == L"quot")
            salida += L'"';
        else if (r == L"apos")
            salida += L'\'';
        else if (largo >= 2 && ref[0] == L'#') {
            const bool hexa = ref[1] == L'x';
            const size_t desde = hexa ? 2 : 1;
            if (desde >= largo)
                return false;
            unsigned long valor = 0;
            for (size_t i = desde; i < largo; ++i) {
                const wchar_t c = ref[i];
                int digito;
                if (c >= L'0' && c <= L'9')
                    digito = c - L'0';
                else if (hexa && c >= L'a' && c <= L'f')
                    digito = c - L'a' + 10;
                else if (hexa && c >= L'A' && c <= L'F')
                    digito = c - L'A' + 10;
                else
                    return false;
                valor = valor * (hexa ? 16 : 10) + static_cast<unsigned long>(digito);
                if (valor > 0x10FFFF)
                    return false;
            }
            if (!CaracterPermitido(valor))
                return false;
            salida += static_cast<wchar_t>(valor);
        } else {
            return false;   // no other entity is known, and none is looked up
        }
        return true;
    }

    bool Elemento(int32_t padre, int profundidad)
    {
        ++m_i;   // '<'
        size_t inicioNombre, largoNombre;
        if (!Nombre(inicioNombre, largoNombre))
            return false;
        const int32_t nodo =
            NuevoNodo(padre, CodigoDe(kEtiquetas, m_t.data() + inicioNombre, largoNombre, cEtiqueta::Desconocida));
        m_doc.m_nodos[static_cast<size_t>(nodo)].primerAtributo = static_cast<uint32_t>(m_doc.m_valores.size());
        m_nombresAtributo.clear();
        for (;;) {
            const size_t antes = m_i;
            SaltaEspacios();
            if (m_i >= m_n)
                return false;
            if (m_t[m_i] == L'/') {
                if (!Empieza(L"/>"))
                    return false;
                m_i += 2;
                return true;
            }
            if (m_t[m_i] == L'>') {
                ++m_i;
                return Contenido(nodo, profundidad, false) && Cierre(inicioNombre, largoNombre);
            }
            if (m_i == antes)
                return false;   // attributes are separated by blanks
            size_t inicio, largo;
            if (!Nombre(inicio, largo))
                return false;
            for (const auto& otro : m_nombresAtributo) {
                if (otro.second == largo && MismoNombre(m_t.data() + otro.first, m_t.data() + inicio, largo))
                    return false;   // an attribute given twice
            }
            m_nombresAtributo.emplace_back(inicio, largo);
            SaltaEspacios();
            if (m_i >= m_n || m_t[m_i] != L'=')
                return false;
            ++m_i;
            SaltaEspacios();
            if (m_i >= m_n || (m_t[m_i] != L'"' && m_t[m_i] != L'\''))
                return false;
            const wchar_t comilla = m_t[m_i++];
            const size_t valor = m_doc.m_textos.size();
            // Runs of plain characters go in whole, their blanks as spaces.
            size_t run = m_i;
            auto guardaRun = [&] {
                const size_t desde = m_doc.m_textos.size();
                m_doc.m_textos.append(m_t.data() + run, m_i - run);
                for (size_t j = desde; j < m_doc.m_textos.size(); ++j) {
                    if (EsEspacio(m_doc.m_textos[j]))
                        m_doc.m_textos[j] = L' ';
                }
            };
            for (const wchar_t* const t = m_t.data(); m_i < m_n && t[m_i] != comilla;) {
                size_t i = m_i;   // the plain characters up to the next reference or the quote
                for (; i < m_n; ++i) {
                    const wchar_t c = t[i];
                    if (c == comilla || c == L'&' || c == L'<')
                        break;
                    if (!CaracterPermitido(static_cast<unsigned long>(c)))
                        return false;
                }
                m_i = i;
                if (m_i < m_n && t[m_i] == L'<')
                    return false;
                if (m_i < m_n && t[m_i] == L'&') {
                    guardaRun();
                    if (!Referencia())
                        return false;
                    run = m_i;
                }
            }
            if (m_i >= m_n)
                return false;
            guardaRun();
            ++m_i;
            const cAtributoXml codigo = CodigoDe(kAtributos, m_t.data() + inicio, largo, cAtributoXml::Desconocido);
            if (codigo != cAtributoXml::Desconocido) {
                m_doc.m_valores.push_back(cDocumentoXml::cValor{codigo, static_cast<uint32_t>(valor),
                                                                static_cast<uint32_t>(m_doc.m_textos.size() - valor)});
                ++m_doc.m_nodos[static_cast<size_t>(nodo)].atributos;
            }
        }
    }

    // The end tag of the element whose name stands at inicio.
    bool Cierre(size_t inicio, size_t largo)
    {
        m_i += 2;   // "</"
        size_t i, n;
        if (!Nombre(i, n) || n != largo || !MismoNombre(m_t.data() + i, m_t.data() + inicio, n))
            return false;
        SaltaEspacios();
        if (m_i >= m_n || m_t[m_i] != L'>')
            return false;
        ++m_i;
        return true;
    }

    const std::wstring_view m_t;
    const size_t m_n;
    size_t m_i = 0;
    cDocumentoXml& m_doc;
    size_t m_inicioTexto = 0;
    std::vector<std::pair<size_t, size_t>> m_nombresAtributo;
};

void cDocumentoXml::Vacia()
{
    // The buffers keep their room for the next text.
    m_nodos.assign(1, cNodoXml());
    m_nodos[0].etiqueta = cEtiqueta::Raiz;
    m_valores.clear();
    m_textos.clear();
}

bool cDocumentoXml::Lee(std::wstring_view texto)
{
    Vacia();
    // Room for a typical markup (a node for every eight characters or so);
    // the texts and attribute values are never longer than the text. A
    // document read again has the room of the last one already.
    m_nodos.reserve(texto.size() / 8 + 2);
    m_textos.reserve(texto.size());
    cLectorXml lector(texto, *this);
    if (!lector.Contenido(0, 0, true)) {
        Vacia();
        return false;
    }
    return true;
}

std::wstring_view cDocumentoXml::Atributo(const cNodoXml& nodo, cAtributoXml atributo) const
{
    for (uint32_t i = 0; i < nodo.atributos; ++i) {
        const cValor& v = m_valores[nodo.primerAtributo + i];
        if (v.codigo == atributo)
            return Vista(v.texto, v.largo);
    }
    return std::wstring_view();
}
