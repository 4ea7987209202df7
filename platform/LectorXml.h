#ifndef KAVRO_PLATFORM_LECTORXML_H
#define KAVRO_PLATFORM_LECTORXML_H

// A small reader for the XML layout markup. It knows elements, attributes,
// text, comments, CDATA sections and processing instructions (skipped), the
// five predefined entities and character references, and nothing else: a
// document type declaration, any other entity or a file reference makes the
// text ill-formed, so nothing from outside the text is ever read or
// expanded.

#include <string>
#include <utility>
#include <vector>

struct cNodoXml
{
    bool esTexto = false;
    std::wstring nombre;   // element name in small letters; empty for text
    std::wstring texto;    // the text of a text node, references resolved
    std::vector<std::pair<std::wstring, std::wstring>> atributos;   // names in small letters
    std::vector<cNodoXml> hijos;

    // The value of an attribute, nullptr when it is not given.
    const std::wstring* Atributo(const wchar_t* nombre) const;
};

// Reads the markup as the content of one root element (so the text may hold
// several elements side by side). False, with the root left empty, when the
// text is ill-formed or nests deeper than the reader follows.
bool LeeXml(const std::wstring& texto, cNodoXml& raiz);

#endif
