#ifndef KAVRO_TESTS_PLATFORM_MARCADOPDF_H
#define KAVRO_TESTS_PLATFORM_MARCADOPDF_H

// Layout markup written to a PDF and read back, for the tests of the markup
// reader and of its layout.

#include "platform/wxPdfDocument.h"

#include "LeePdf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marcado {

struct Escrito
{
    bool correcto;
    std::string pdf;
};

// Markup written on a fresh A4 portrait page: 10 mm margins, Helvetica
// 10 pt, lines of 5 mm, 15 mm kept at the bottom.
inline Escrito Escribe(const lectura::CarpetaTemporal& carpeta, const wxString& markup, const std::string& nombre = "xml.pdf")
{
    wxPdfDocument doc(wxPORTRAIT, "mm", wxPAPER_A4);
    doc.SetMargins(10, 10);
    doc.SetAutoPageBreak(false, 15);
    doc.SetFont("Arial", "", 10);
    doc.AddPage();
    doc.SetLineHeight(5);
    Escrito e;
    e.correcto = doc.WriteXml(markup);
    e.pdf = carpeta.Archivo(nombre);
    EXPECT_TRUE(doc.SaveAsFile(e.pdf));
    return e;
}

inline std::string TodoElTexto(const std::string& pdf)
{
    std::string texto;
    for (int n = 1; n <= lectura::Paginas(pdf); ++n)
        texto += lectura::TextoPagina(pdf, n);
    return texto;
}

// A markup and the texts its page shows and does not show.
struct TextoEsperado
{
    const wchar_t* markup;
    std::vector<std::string> estan;
    std::vector<std::string> faltan;
};

template <size_t N>
void CompruebaTextos(const TextoEsperado (&casos)[N])
{
    lectura::CarpetaTemporal carpeta;
    for (const TextoEsperado& c : casos) {
        const Escrito e = Escribe(carpeta, c.markup);
        EXPECT_TRUE(e.correcto) << wxString(c.markup).utf8_string();
        const std::string texto = TodoElTexto(e.pdf);
        for (const std::string& t : c.estan)
            EXPECT_NE(texto.find(t), std::string::npos) << t << " in " << texto;
        for (const std::string& t : c.faltan)
            EXPECT_EQ(texto.find(t), std::string::npos) << t << " in " << texto;
    }
}

// A markup and the one font its page uses.
struct FuenteEsperada
{
    const wchar_t* markup;
    const char* fuente;
};

template <size_t N>
void CompruebaFuentes(const FuenteEsperada (&casos)[N])
{
    lectura::CarpetaTemporal carpeta;
    for (const FuenteEsperada& c : casos) {
        const Escrito e = Escribe(carpeta, c.markup);
        EXPECT_TRUE(e.correcto);
        EXPECT_EQ(lectura::Fuentes(e.pdf), std::vector<std::string>{c.fuente}) << wxString(c.markup).utf8_string();
    }
}

} // namespace marcado

#endif
