#include "LectorXml.h"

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
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

class cLector
{
public:
    explicit cLector(const std::wstring& t) : m_t(t), m_n(t.size()) {}

    bool Contenido(cNodoXml& padre, int profundidad, bool esRaiz)
    {
        std::wstring texto;
        while (m_i < m_n) {
            const wchar_t c = m_t[m_i];
            if (c == L'<') {
                if (Empieza(L"</")) {
                    if (esRaiz)
                        return false;
                    AgregaTexto(padre, texto);
                    return Cierre(padre);
                }
                if (Empieza(L"<!--")) {
                    if (!Salta(L"-->"))
                        return false;
                } else if (Empieza(L"<![CDATA[")) {
                    const size_t inicio = m_i + 9;
                    const size_t fin = m_t.find(L"]]>", inicio);
                    if (fin == std::wstring::npos)
                        return false;
                    texto.append(m_t, inicio, fin - inicio);
                    m_i = fin + 3;
                } else if (Empieza(L"<?")) {
                    if (!Salta(L"?>"))
                        return false;
                } else if (Empieza(L"<!")) {
                    return false;   // document type and other declarations are not taken
                } else {
                    AgregaTexto(padre, texto);
                    if (profundidad >= kProfundidadMaxima)
                        return false;
                    padre.hijos.emplace_back();
                    if (!Elemento(padre.hijos.back(), profundidad + 1))
                        return false;
                }
            } else if (c == L'&') {
                if (!Referencia(texto))
                    return false;
            } else if (c == L']' && Empieza(L"]]>")) {
                return false;
            } else {
                if (!CaracterPermitido(static_cast<unsigned long>(c)))
                    return false;
                texto += c;
                ++m_i;
            }
        }
        AgregaTexto(padre, texto);
        return esRaiz;   // an element still open at the end is ill-formed
    }

private:
    bool Empieza(const wchar_t* prefijo) const
    {
        return m_t.compare(m_i, std::wcslen(prefijo), prefijo) == 0;
    }

    bool Salta(const wchar_t* fin)
    {
        const size_t p = m_t.find(fin, m_i + 2);
        if (p == std::wstring::npos)
            return false;
        m_i = p + std::wcslen(fin);
        return true;
    }

    void SaltaEspacios()
    {
        while (m_i < m_n && EsEspacio(m_t[m_i]))
            ++m_i;
    }

    bool Nombre(std::wstring& nombre)
    {
        if (m_i >= m_n || !EsInicioNombre(m_t[m_i]))
            return false;
        while (m_i < m_n && EsCaracterNombre(m_t[m_i]))
            nombre += Minuscula(m_t[m_i++]);
        return true;
    }

    static void AgregaTexto(cNodoXml& padre, std::wstring& texto)
    {
        if (texto.empty())
            return;
        padre.hijos.emplace_back();
        padre.hijos.back().esTexto = true;
        padre.hijos.back().texto.swap(texto);
        texto.clear();
    }

    // "&lt;", "&#233;", "&#xE9;"...: appended to texto.
    bool Referencia(std::wstring& texto)
    {
        const size_t fin = m_t.find(L';', m_i);
        if (fin == std::wstring::npos || fin - m_i > 12)
            return false;
        const std::wstring ref = m_t.substr(m_i + 1, fin - m_i - 1);
        m_i = fin + 1;
        if (ref == L"lt")
            texto += L'<';
        else if (ref == L"gt")
            texto += L'>';
        else if (ref == L"amp")
            texto += L'&';
        else if (ref == L"quot")
            texto += L'"';
        else if (ref == L"apos")
            texto += L'\'';
        else if (ref.size() >= 2 && ref[0] == L'#') {
            const bool hexa = ref[1] == L'x';
            const size_t desde = hexa ? 2 : 1;
            if (desde >= ref.size())
                return false;
            unsigned long valor = 0;
            for (size_t i = desde; i < ref.size(); ++i) {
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
                valor = valor * (hexa ? 16 : 10) + digito;
                if (valor > 0x10FFFF)
                    return false;
            }
            if (!CaracterPermitido(valor))
                return false;
            texto += static_cast<wchar_t>(valor);
        } else {
            return false;   // no other entity is known, and none is looked up
        }
        return true;
    }

    bool Elemento(cNodoXml& nodo, int profundidad)
    {
        ++m_i;   // '<'
        if (!Nombre(nodo.nombre))
            return false;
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
                return Contenido(nodo, profundidad, false);
            }
            if (m_i == antes)
                return false;   // attributes are separated by blanks
            std::wstring nombre, valor;
            if (!Nombre(nombre))
                return false;
            SaltaEspacios();
            if (m_i >= m_n || m_t[m_i] != L'=')
                return false;
            ++m_i;
            SaltaEspacios();
            if (m_i >= m_n || (m_t[m_i] != L'"' && m_t[m_i] != L'\''))
                return false;
            const wchar_t comilla = m_t[m_i++];
            while (m_i < m_n && m_t[m_i] != comilla) {
                const wchar_t c = m_t[m_i];
                if (c == L'<')
                    return false;
                if (c == L'&') {
                    if (!Referencia(valor))
                        return false;
                } else {
                    if (!CaracterPermitido(static_cast<unsigned long>(c)))
                        return false;
                    valor += EsEspacio(c) ? L' ' : c;
                    ++m_i;
                }
            }
            if (m_i >= m_n)
                return false;
            ++m_i;
            for (const auto& a : nodo.atributos) {
                if (a.first == nombre)
                    return false;   // an attribute given twice
            }
            nodo.atributos.emplace_back(std::move(nombre), std::move(valor));
        }
    }

    bool Cierre(const cNodoXml& nodo)
    {
        m_i += 2;   // "</"
        std::wstring nombre;
        if (!Nombre(nombre) || nombre != nodo.nombre)
            return false;
        SaltaEspacios();
        if (m_i >= m_n || m_t[m_i] != L'>')
            return false;
        ++m_i;
        return true;
    }

    const std::wstring& m_t;
    const size_t m_n;
    size_t m_i = 0;
};

} // namespace

const std::wstring* cNodoXml::Atributo(const wchar_t* nombre) const
{
    for (const auto& a : atributos) {
        if (a.first == nombre)
            return &a.second;
    }
    return nullptr;
}

bool LeeXml(const std::wstring& texto, cNodoXml& raiz)
{
    raiz = cNodoXml();
    cLector lector(texto);
    if (!lector.Contenido(raiz, 0, true)) {
        raiz = cNodoXml();
        return false;
    }
    return true;
}
