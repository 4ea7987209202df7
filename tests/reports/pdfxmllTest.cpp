/*
 * Tests how pdfxmll lays out the cash cut export from the server's XML. TextoDelServidor reads a
 * fixture's raw bytes and converts them from Latin-1. Corte builds a document with fixed page
 * settings, writes the XML into it and saves the PDF into a temporary folder. Each test then reads
 * the saved PDF back through the lectura helpers (words with their page and vertical extent, page
 * text, page size) and checks paging, header repetition and the footer.
 */
#include "reports/pdfxmll.h"

#include "LeePdf.h"
#include "data/Latin1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

using lectura::Mm;

namespace {

// The fixture folder is the path given by the KAVRO_FIXTURES definition.
const std::string kFixtures = KAVRO_FIXTURES;

// The bytes of a fixture, read as the server's ISO-8859-1 text.
wxString TextoDelServidor(const std::string& nombre)
{
    std::ifstream archivo(kFixtures + "/" + nombre, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(archivo)), std::istreambuf_iterator<char>());
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in void functions; an
    // empty read means the fixture was missing or unreadable.
    EXPECT_FALSE(bytes.empty()) << nombre;
    return DeLatin1(bytes.c_str());
}

// "F00001"...: the folio of a detail row.
bool EsFolio(const std::string& t)
{
    return t.size() == 6 && t[0] == 'F' && std::all_of(t.begin() + 1, t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The cash cut's export: a page, 6-point type, a 10 mm top margin for the
// pages after the first, the server's layout from the cursor.
std::string Corte(const lectura::CarpetaTemporal& carpeta, const wxString& xml, bool* correcto = nullptr)
{
    pdfxmll doc;
    doc.AddPage();
    doc.SetFont("Arial", "", 6);
    doc.SetTopMargin(10);
    // The result is only reported. The PDF is saved even when WriteXml fails, so the malformed
    // case can still check the blank page.
    const bool ok = doc.WriteXml(xml);
    if (correcto)
        *correcto = ok;
    const std::string pdf = carpeta.Archivo("cortecaja.pdf");
    EXPECT_TRUE(doc.SaveAsFile(pdf));
    return pdf;
}

TEST(pdfxmll, CorteDeCajaConTrescientasFilasDeDetalle)
{
    lectura::CarpetaTemporal carpeta;
    bool correcto = false;
    const std::string pdf = Corte(carpeta, TextoDelServidor("cortecaja.xml"), &correcto);
    ASSERT_TRUE(correcto);

    double ancho, alto;
    lectura::TamanoPagina(pdf, ancho, alto);
    // 841.89 × 595.28 points is A4 landscape, with half a point of tolerance.
    EXPECT_NEAR(ancho, 841.89, 0.5);
    EXPECT_NEAR(alto, 595.28, 0.5);
    EXPECT_EQ(lectura::Info(pdf, "Author"), "Kavro Software, S.A. de C.V.");
    const int paginas = lectura::Paginas(pdf);
    // At least three pages, so the repeated header is checked on more than one continuation page.
    ASSERT_GE(paginas, 3);

    const auto palabras = lectura::Palabras(pdf);
    std::map<std::string, int> vistas;
    std::map<int, int> titulos, moratorios, filas;
    std::map<int, double> bajoCabecera;
    for (const lectura::Palabra& p : palabras) {
        ++vistas[p.texto];
        if (p.texto == "MOVIMIENTOS")
            ++titulos[p.pagina];
        if (p.texto == "MORATORIO") {
            ++moratorios[p.pagina];
            bajoCabecera[p.pagina] = p.yMax;
        }
        if (EsFolio(p.texto))
            ++filas[p.pagina];
    }
    // Each folio appears exactly once, so no row is lost or duplicated at a page break.
    for (int i = 1; i <= 300; ++i)
        EXPECT_EQ(vistas[wxString::Format("F%05d", i).ToStdString()], 1) << i;
    // Every page with detail rows starts them under the repeated header rows.
    for (const auto& [pagina, n] : filas) {
        EXPECT_GT(n, 0);
        EXPECT_EQ(titulos[pagina], 1) << pagina;
        EXPECT_EQ(moratorios[pagina], 1) << pagina;
    }
    for (const lectura::Palabra& p : palabras) {
        if (EsFolio(p.texto)) {
            EXPECT_GT(p.yMin, bajoCabecera[p.pagina]) << p.texto;
        }
        // The content keeps clear of the footer band.
        if (p.texto.rfind("Página", 0) != 0 && p.texto.find('/') == std::string::npos) {
            EXPECT_LT(Mm(p.yMax), 210 - 15 + 0.01) << p.texto;
        }
    }

    const std::string primera = lectura::TextoPagina(pdf, 1);
    for (const char* t : {"CORTE DE CAJA", "ÁLVAREZ NÚÑEZ & auxiliar", "DESCRIPCIÓN", "DEPÓSITO A LA VISTA",
                          "INVERSIÓN A PLAZO FIJO", "TRANSFERENCIA ELECTRÓNICA", "TOTAL EN CAJA", "PÓLIZA", "INTERÉS"})
        EXPECT_NE(primera.find(t), std::string::npos) << t;
    EXPECT_NE(lectura::TextoPagina(pdf, paginas).find("Elaboró"), std::string::npos);
    for (int n = 1; n <= paginas; ++n) {
        // For example, page 2 of 4 must contain "Página 2/4" exactly once.
        const std::string pie = "Página " + std::to_string(n) + "/" + std::to_string(paginas);
        EXPECT_EQ(lectura::Cuenta(lectura::TextoPagina(pdf, n), pie), 1) << pie;
    }
}

TEST(pdfxmll, TextoMalFormadoOVacioDejaLaPaginaEnBlanco)
{
    const char* casos[] = {"malformado.xml", nullptr};
    for (const char* caso : casos) {
        lectura::CarpetaTemporal carpeta;
        // Starts true so that the malformed case has to set it to false, while empty text is
        // expected to succeed.
        bool correcto = true;
        const std::string pdf = Corte(carpeta, caso ? TextoDelServidor(caso) : wxString(), &correcto);
        EXPECT_EQ(correcto, caso == nullptr);
        ASSERT_EQ(lectura::Paginas(pdf), 1);
        const auto palabras = lectura::Palabras(pdf);
        // Only the footer's two words, "Página" and "1/1", may remain.
        ASSERT_EQ(palabras.size(), 2u) << (caso ? caso : "vacío");
        EXPECT_EQ(palabras[0].texto + " " + palabras[1].texto, "Página 1/1");
        EXPECT_GT(Mm(palabras[0].yMin), 210 - 15);
    }
}

} // namespace
