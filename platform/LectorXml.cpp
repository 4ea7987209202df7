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

// The ASCII characters a name may hold: 1 those it may start with too, 2
// those only inside it. Every character from U+00C0 on is a name character.
constexpr std::array<unsigned char, 128> kClaseNombre = [] {
    std::array<unsigned char, 128> c{};
    for (int i = 'a'; i <= 'z'; ++i)
        c[static_cast<size_t>(i)] = c[static_cast<size_t>(i - 'a' + 'A')] = 1;
    c['_'] = c[':'] = 1;
    for (int i = '0'; i <= '9'; ++i)
        c[static_cast<size_t>(i)] = 2;
    c['-'] = c['.'] = 2;
    return c;
}();

bool EsInicioNombre(wchar_t c)
{
    return c >= 0xC0 || (c >= 0 && c < 128 && kClaseNombre[static_cast<size_t>(c)] == 1);
}

bool EsCaracterNombre(wchar_t c)
{
    return c >= 0xC0 || (c >= 0 && c < 128 && kClaseNombre[static_cast<size_t>(c)] != 0);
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

static_assert(sizeof(cNodoXml) == 16, "a node is kept small: a report has hundreds of thousands");

class cLectorXml
{
public:
    cLectorXml(std::wstring_view t, cDocumentoXml& doc) : m_t(t), m_n(t.size()), m_doc(doc) {}

    // The content of an element (or of the root) up to its end tag; the end
    // tag itself is read by the caller, which knows its name.
    bool Contenido(int32_t padre, int profundidad, bool esRaiz)
    {
        int32_t ultimo = -1;   // the last child so far
        cTrozos texto;
        while (m_i < m_n) {
            const wchar_t c = m_t[m_i];
            if (c == L'<') {
                const wchar_t d = m_i + 1 < m_n ? m_t[m_i + 1] : L'\0';
                if (d == L'/') {
                    CierraTexto(padre, ultimo, texto);
                    return !esRaiz;
                }
                if (d != L'!' && d != L'?') {
                    CierraTexto(padre, ultimo, texto);
                    if (profundidad >= kProfundidadMaxima || !Elemento(padre, ultimo, profundidad + 1))
                        return false;
                } else if (Empieza(L"<!--")) {
                    if (!Salta(L"-->"))
                        return false;
                } else if (Empieza(L"<![CDATA[")) {
                    const size_t inicio = m_i + 9;
                    const size_t fin = m_t.find(L"]]>", inicio);
                    if (fin == std::wstring_view::npos)
                        return false;
                    DeLaFuente(texto, inicio, fin);
                    m_i = fin + 3;
                } else if (Empieza(L"<?")) {
                    if (!Salta(L"?>"))
                        return false;
                } else {
                    return false;   // document type and other declarations are not taken
                }
            } else if (c == L'&') {
                wchar_t letra;
                if (!Referencia(letra))
                    return false;
                Letra(texto, letra);
            } else if (c == L']' && Empieza(L"]]>")) {
                return false;
            } else {
                // A run of plain characters, taken as it stands.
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
                DeLaFuente(texto, inicio, i);
            }
        }
        CierraTexto(padre, ultimo, texto);
        return esRaiz;   // an element still open at the end is ill-formed
    }

private:
    // A text being read, made of pieces: while they follow one another in
    // the text read it stays a view of it; once a piece is changed or apart
    // from the last, the text goes on in the document's buffer.
    struct cTrozos
    {
        size_t desde = 0, hasta = 0;   // in the text read, or in the buffer when enBuffer
        bool hay = false, enBuffer = false;
    };

    void DeLaFuente(cTrozos& t, size_t desde, size_t hasta)
    {
        if (desde == hasta)
            return;
        if (!t.hay) {
            t = cTrozos{desde, hasta, true, false};
        } else if (!t.enBuffer && desde == t.hasta) {
            t.hasta = hasta;
        } else {
            AlBuffer(t);
            m_doc.m_textos.append(m_t.data() + desde, hasta - desde);
        }
    }

    void Letra(cTrozos& t, wchar_t letra)
    {
        AlBuffer(t);
        m_doc.m_textos += letra;
    }

    void AlBuffer(cTrozos& t)
    {
        if (t.enBuffer)
            return;
        std::wstring& buffer = m_doc.m_textos;
        const size_t inicio = buffer.size();
        if (t.hay)
            buffer.append(m_t.data() + t.desde, t.hasta - t.desde);
        t = cTrozos{inicio, 0, true, true};
    }

    // Where the text starts, as the document keeps it, and its length.
    void Lugar(const cTrozos& t, uint32_t& desde, uint32_t& largo) const
    {
        if (t.enBuffer) {
            desde = static_cast<uint32_t>(t.desde) | cDocumentoXml::kEnBuffer;
            largo = static_cast<uint32_t>(m_doc.m_textos.size() - t.desde);
        } else {
            desde = static_cast<uint32_t>(t.desde);
            largo = static_cast<uint32_t>(t.hay ? t.hasta - t.desde : 0);
        }
    }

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

    // A new last child of padre, after ultimo.
    int32_t NuevoNodo(int32_t padre, int32_t& ultimo, cEtiqueta etiqueta)
    {
        const int32_t indice = static_cast<int32_t>(m_doc.m_nodos.size());
        m_doc.m_nodos.emplace_back();
        m_doc.m_nodos.back().etiqueta = etiqueta;
        if (ultimo < 0)
            m_doc.m_nodos[static_cast<size_t>(padre)].m_segundo = indice;
        else
            m_doc.m_nodos[static_cast<size_t>(ultimo)].siguiente = indice;
        ultimo = indice;
        return indice;
    }

    // A text that holds anything becomes a text node; the next text starts
    // afresh.
    void CierraTexto(int32_t padre, int32_t& ultimo, cTrozos& texto)
    {
        if (!texto.hay)
            return;
        cNodoXml& nodo = m_doc.m_nodos[static_cast<size_t>(NuevoNodo(padre, ultimo, cEtiqueta::Texto))];
        uint32_t desde, largo;
        Lugar(texto, desde, largo);
        nodo.m_primero = desde;
        nodo.m_segundo = static_cast<int32_t>(largo);
        texto = cTrozos();
    }

    // "&lt;", "&#233;", "&#xE9;"...: the character it stands for.
    bool Referencia(wchar_t& letra)
    {
        const size_t fin = m_t.find(L';', m_i);
        if (fin == std::wstring_view::npos || fin - m_i > 12)
            return false;
        const wchar_t* ref = m_t.data() + m_i + 1;
        const size_t largo = fin - m_i - 1;
        m_i = fin + 1;
        const std::wstring_view r(ref, largo);
        if (r == L"lt")
            letra = L'<';
        else if (r == L"gt")
            letra = L'>';
        else if (r == L"amp")
            letra = L'&';
        else if (r == L"quot")
            letra = L'"';
        else if (r == L"apos")
            letra = L'\'';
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
            letra = static_cast<wchar_t>(valor);
        } else {
            return false;   // no other entity is known, and none is looked up
        }
        return true;
    }

    bool Elemento(int32_t padre, int32_t& ultimo, int profundidad)
    {
        ++m_i;   // '<'
        size_t inicioNombre, largoNombre;
        if (!Nombre(inicioNombre, largoNombre))
            return false;
        const int32_t nodo = NuevoNodo(padre, ultimo,
                                       CodigoDe(kEtiquetas, m_t.data() + inicioNombre, largoNombre, cEtiqueta::Desconocida));
        m_doc.m_nodos[static_cast<size_t>(nodo)].m_primero = static_cast<uint32_t>(m_doc.m_valores.size());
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
            // Runs of plain characters as they stand, unless they hold blanks
            // other than spaces, which the value keeps as spaces.
            cTrozos valor;
            valor.desde = m_i;   // an empty value still is a value
            for (const wchar_t* const t = m_t.data(); m_i < m_n && t[m_i] != comilla;) {
                const size_t run = m_i;
                bool otrosBlancos = false;
                size_t i = m_i;   // the plain characters up to the next reference or the quote
                for (; i < m_n; ++i) {
                    const wchar_t c = t[i];
                    if (c == comilla || c == L'&' || c == L'<')
                        break;
                    if (!CaracterPermitido(static_cast<unsigned long>(c)))
                        return false;
                    otrosBlancos = otrosBlancos || c == L'\t' || c == L'\r' || c == L'\n';
                }
                m_i = i;
                if (!otrosBlancos) {
                    DeLaFuente(valor, run, i);
                } else {
                    for (size_t j = run; j < i; ++j)
                        Letra(valor, EsEspacio(t[j]) ? L' ' : t[j]);
                }
                if (m_i < m_n && t[m_i] == L'<')
                    return false;
                if (m_i < m_n && t[m_i] == L'&') {
                    wchar_t letra;
                    if (!Referencia(letra))
                        return false;
                    Letra(valor, letra);
                }
            }
            if (m_i >= m_n)
                return false;
            ++m_i;
            const cAtributoXml codigo = CodigoDe(kAtributos, m_t.data() + inicio, largo, cAtributoXml::Desconocido);
            if (codigo != cAtributoXml::Desconocido) {
                uint32_t desde, cuantos;
                Lugar(valor, desde, cuantos);
                m_doc.m_valores.push_back(cDocumentoXml::cValor{codigo, desde, cuantos});
                ++m_doc.m_nodos[static_cast<size_t>(nodo)].m_atributos;
            }
        }
    }

    // The end tag of the element whose name stands at inicio.
    bool Cierre(size_t inicio, size_t largo)
    {
        m_i += 2;   // "</"
        if (m_i + largo < m_n && std::wmemcmp(m_t.data() + m_i, m_t.data() + inicio, largo) == 0 &&
            !EsCaracterNombre(m_t[m_i + largo])) {
            m_i += largo;   // the name as the start tag wrote it, as almost every end tag does
        } else {
            size_t i, n;
            if (!Nombre(i, n) || n != largo || !MismoNombre(m_t.data() + i, m_t.data() + inicio, n))
                return false;
        }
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
    if (texto.size() >= kEnBuffer)
        return false;
    m_fuente = texto.data();
    // Room for a typical markup (a node for every eight characters or so,
    // an attribute for every 32); what is not used is never touched. The
    // buffer grows only for texts that had to be changed. A document read
    // again has the room of the last one already.
    m_nodos.reserve(texto.size() / 8 + 2);
    m_valores.reserve(texto.size() / 32 + 1);
    cLectorXml lector(texto, *this);
    if (!lector.Contenido(0, 0, true)) {
        Vacia();
        return false;
    }
    return true;
}

std::wstring_view cDocumentoXml::Atributo(const cNodoXml& nodo, cAtributoXml atributo) const
{
    for (uint32_t i = 0; i < nodo.m_atributos; ++i) {
        const cValor& v = m_valores[nodo.m_primero + i];
        if (v.codigo == atributo)
            return Vista(v.texto, v.largo);
    }
    return std::wstring_view();
}
