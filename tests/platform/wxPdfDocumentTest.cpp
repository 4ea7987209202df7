/*
 * Tests of the PDF writer: each test builds a wxPdfDocument, or the subclass that marks its header
 * and footer, saves it into a temporary folder and reads the file back through the lectura helpers
 * (page count, page size, document info, words with their boxes, fonts, pictures) to check what
 * the pages really show. Word boxes come back in points and are turned into millimetres with Mm
 * before they are compared with the millimetres given to the document. The counters of
 * DocConMarcas let a test see when the writer calls Header and Footer, which depends on AddPage
 * and on saving.
 */
#include "platform/wxPdfDocument.h"

#include "LeePdf.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <sstream>

using lectura::Mm;

namespace {

// Folder of sample pictures, from the KAVRO_FIXTURES macro; several tests read the same files.
const std::string kFixtures = KAVRO_FIXTURES;

// A document whose header and footer leave a mark on every page, in fonts of
// their own, so that the tests can see them run and see the font come back.
class DocConMarcas : public wxPdfDocument
{
public:
    DocConMarcas() : wxPdfDocument(wxPORTRAIT, "mm", wxPAPER_A4) {}

    // Counts each call and switches to bold 14 pt, so a test can check that the body font of the
    // page comes back after it; ln 1 leaves the cursor on the next line.
    void Header() override
    {
        ++cabeceras;
        SetFont("Arial", "B", 14);
        Cell(0, 10, "CABECERA", wxPDF_BORDER_NONE, 1, wxPDF_ALIGN_CENTER);
    }
    // SetY(-15) measures from the bottom edge of the page, and PageNo makes each footer a
    // different word (PIE1, PIE2, ...), so a test can tell which page it is on.
    void Footer() override
    {
        ++pies;
        SetY(-15);
        SetFont("Times", "B", 20);
        Cell(0, 10, wxString::Format("PIE%d", PageNo()), wxPDF_BORDER_NONE, 0, wxPDF_ALIGN_LEFT);
    }

    // Read by the tests: after three AddPage calls the header count is 3 while the footer count is
    // 2 until the document is saved.
    int cabeceras = 0;
    int pies = 0;
};

// Midpoint of two box edges; comparing midpoints compares where words stand whatever the height of
// their glyphs.
double Centro(double a, double b)
{
    return (a + b) / 2;
}

// The expected sizes are in points; the document works in millimetres, so the width it reports is
// compared through Mm (595.28 pt for A4 is about 210 mm). Two pages are added so that the page
// count is checked too.
TEST(wxPdfDocument, TamanoOrientacionYAutor)
{
    struct
    {
        int orientacion;
        wxPaperSize papel;
        double ancho, alto;   // points
    } casos[] = {
        {wxPORTRAIT, wxPAPER_LETTER, 612, 792},
        {wxLANDSCAPE, wxPAPER_LETTER, 792, 612},
        {wxPORTRAIT, wxPAPER_A4, 595.28, 841.89},
        {wxLANDSCAPE, wxPAPER_A4, 841.89, 595.28},
    };
    lectura::CarpetaTemporal carpeta;
    for (const auto& c : casos) {
        wxPdfDocument doc(c.orientacion, "mm", c.papel);
        doc.SetAuthor(L"Kavro Software, S.A. de C.V.");
        doc.AddPage();
        doc.AddPage();
        EXPECT_NEAR(doc.GetPageWidth(), Mm(c.ancho), 0.01);
        const std::string pdf = carpeta.Archivo("tam.pdf");
        ASSERT_TRUE(doc.SaveAsFile(pdf));
        double ancho, alto;
        lectura::TamanoPagina(pdf, ancho, alto);
        EXPECT_NEAR(ancho, c.ancho, 0.5) << c.orientacion << " " << c.papel;
        EXPECT_NEAR(alto, c.alto, 0.5) << c.orientacion << " " << c.papel;
        EXPECT_EQ(lectura::Paginas(pdf), 2);
        EXPECT_EQ(lectura::Info(pdf, "Author"), "Kavro Software, S.A. de C.V.");
    }
}

// Each character becomes one Windows-1252 byte: € gives 0x80, “ gives 0x93; tab, newline and
// carriage return become spaces, and the C1 controls and any character without a byte in the code
// page become '?'.
TEST(wxPdfDocument, CodificacionWinAnsi)
{
    struct
    {
        const wchar_t* texto;
        const char* bytes;
    } casos[] = {
        {L"PÁGINA Ñandú ¿Sí? ¡Ü!", "P\xC1" "GINA \xD1" "and\xFA \xBFS\xED? \xA1\xDC!"},
        {L"ÿ « » ° ª º", "\xFF \xAB \xBB \xB0 \xAA \xBA"},
        {L"€ “cita” — • …", "\x80 \x93" "cita\x94 \x97 \x95 \x85"},
        {L"a\tb\nc\rd", "a b c d"},
        {L"\u0085\u009F", "??"},        // controls of ISO-8859-1, no glyph
        {L"\u4E2D\u0416x", "??x"},      // outside the code page
    };
    for (const auto& c : casos)
        EXPECT_EQ(wxPdfDocument::CodificaWinAnsi(c.texto), c.bytes) << wxString(c.texto).utf8_string();
}

// Regular and bold Arial must give exactly these two standard Helvetica fonts with WinAnsi
// encoding, and the accented letters must read back unchanged.
TEST(wxPdfDocument, LetrasEspanolasConHelveticaWinAnsi)
{
    lectura::CarpetaTemporal carpeta;
    wxPdfDocument doc;
    doc.AddPage();
    doc.SetFont("Arial", "", 10);
    doc.Cell(0, 10, L"PÁGINA ÁÉÍÓÚ áéíóú Ññ Üü ¿Cómo? ¡Sí! «año»", wxPDF_BORDER_NONE, 1);
    doc.SetFont("Arial", "B", 10);
    doc.Cell(0, 10, L"DESCRIPCIÓN Depósito Póliza", wxPDF_BORDER_NONE, 1);
    const std::string pdf = carpeta.Archivo("letras.pdf");
    ASSERT_TRUE(doc.SaveAsFile(pdf));

    const std::string texto = lectura::TextoPagina(pdf, 1);
    EXPECT_NE(texto.find("PÁGINA ÁÉÍÓÚ áéíóú Ññ Üü ¿Cómo? ¡Sí! «año»"), std::string::npos) << texto;
    EXPECT_NE(texto.find("DESCRIPCIÓN Depósito Póliza"), std::string::npos) << texto;
    EXPECT_EQ(lectura::Fuentes(pdf), (std::vector<std::string>{"Helvetica WinAnsi", "Helvetica-Bold WinAnsi"}));
}

// Where cells put their text: width 0 to the right margin, the alignments,
// the line modes, Ln with the last height or SetLineHeight, SetY from the
// bottom edge.
TEST(wxPdfDocument, CeldasYCursor)
{
    lectura::CarpetaTemporal carpeta;
    wxPdfDocument doc(wxPORTRAIT, "mm", wxPAPER_A4);
    doc.SetMargins(10, 10);
    // No page breaks here, so the cell placed near the bottom edge stays on the one page.
    doc.SetAutoPageBreak(false);
    doc.AddPage();
    doc.SetFont("Arial", "", 10);

    doc.SetY(20);
    doc.Cell(0, 10, "DERECHA", wxPDF_BORDER_NONE, 0, wxPDF_ALIGN_RIGHT);
    doc.SetY(40);
    doc.Cell(50, 10, "IZQUIERDA");
    // A cell of width 50 starting at the left margin (10) leaves the cursor at its right edge, 60;
    // the next cell spans 60 to 100, so its centred text has its middle at 80.
    EXPECT_NEAR(doc.GetX(), 60, 1e-9);
    doc.Cell(40, 10, "CENTRO", wxPDF_BORDER_NONE, 0, wxPDF_ALIGN_CENTER);

    doc.SetY(60);
    doc.Cell(20, 7, "L1");
    // Ln(-1) moves down by the height of the last cell, 7 mm; after SetLineHeight(4) it moves 4 mm
    // instead, so L3 is 11 mm below L1.
    doc.Ln(-1);
    doc.Cell(20, 7, "L2");
    doc.SetLineHeight(4);
    doc.Ln(-1);
    doc.Cell(20, 7, "L3");
    doc.Ln(12);
    // L1's cell starts at 60, L3's at 71; Ln(12) puts UNO at 83 with its middle at 86, 22.5 below
    // L1's middle at 63.5. UNO with ln 1 puts DOS at 89 (middle 28.5 below L1), DOS with ln 2 puts
    // TRES at 95 (34.5).
    doc.Cell(30, 6, "UNO", wxPDF_BORDER_NONE, 1);
    doc.Cell(30, 6, "DOS", wxPDF_BORDER_NONE, 2);
    doc.Cell(30, 6, "TRES");

    // A negative Y counts from the bottom edge: 297 - 30 = 267, so the 10 mm cell has its middle
    // at 272.
    doc.SetY(-30);
    EXPECT_NEAR(doc.GetY(), 297 - 30, 0.01);
    doc.Cell(0, 10, "ABAJO");

    const std::string pdf = carpeta.Archivo("celdas.pdf");
    ASSERT_TRUE(doc.SaveAsFile(pdf));
    const auto palabras = lectura::Palabras(pdf);
    auto p = [&](const char* texto) {
        const lectura::Palabra* w = lectura::Busca(palabras, texto);
        EXPECT_NE(w, nullptr) << texto;
        // Returned when a word is missing, so the remaining checks still run after the failure is
        // recorded instead of going through a null pointer.
        static const lectura::Palabra nada{"", 0, 0, 0, 0, 0};
        return w ? *w : nada;
    };
    // Text stands 1 mm inside its cell's edge.
    EXPECT_NEAR(Mm(p("DERECHA").xMax), 210 - 10 - 1, 0.3);
    EXPECT_NEAR(Mm(Centro(p("DERECHA").yMin, p("DERECHA").yMax)), 25, 1);
    EXPECT_NEAR(Mm(p("IZQUIERDA").xMin), 10 + 1, 0.3);
    EXPECT_NEAR(Mm(Centro(p("CENTRO").xMin, p("CENTRO").xMax)), 80, 0.3);

    const double l1 = Mm(Centro(p("L1").yMin, p("L1").yMax));
    EXPECT_NEAR(Mm(Centro(p("L2").yMin, p("L2").yMax)) - l1, 7, 0.2);
    EXPECT_NEAR(Mm(Centro(p("L3").yMin, p("L3").yMax)) - l1, 11, 0.2);
    EXPECT_NEAR(Mm(Centro(p("UNO").yMin, p("UNO").yMax)) - l1, 22.5, 0.2);
    // ln 1: the next cell at the left margin below; ln 2: below, where the
    // cell began.
    EXPECT_NEAR(Mm(p("DOS").xMin), 11, 0.3);
    EXPECT_NEAR(Mm(Centro(p("DOS").yMin, p("DOS").yMax)) - l1, 28.5, 0.2);
    EXPECT_NEAR(Mm(p("TRES").xMin), 11, 0.3);
    EXPECT_NEAR(Mm(Centro(p("TRES").yMin, p("TRES").yMax)) - l1, 34.5, 0.2);

    EXPECT_NEAR(Mm(Centro(p("ABAJO").yMin, p("ABAJO").yMax)), 297 - 30 + 5, 1);
}

TEST(wxPdfDocument, CabeceraYPieEnCadaPaginaConLaFuenteRestablecida)
{
    lectura::CarpetaTemporal carpeta;
    DocConMarcas doc;
    doc.SetFont("Arial", "", 9);
    for (int n = 1; n <= 3; ++n) {
        doc.AddPage();
        // The font set before the first page is back at 9 pt right after AddPage, although the
        // header on that page, and the footer of the one before, set larger fonts.
        EXPECT_EQ(doc.GetFontSize(), 9) << n;
        doc.Cell(0, 10, wxString::Format("CUERPO%d", n));
    }
    EXPECT_EQ(doc.cabeceras, 3);
    EXPECT_EQ(doc.pies, 2);
    const std::string pdf = carpeta.Archivo("marcas.pdf");
    ASSERT_TRUE(doc.SaveAsFile(pdf));
    // The third page's footer runs only when the document is saved.
    EXPECT_EQ(doc.pies, 3);

    ASSERT_EQ(lectura::Paginas(pdf), 3);
    const auto palabras = lectura::Palabras(pdf);
    const lectura::Palabra* primera = lectura::Busca(palabras, "CUERPO1");
    ASSERT_NE(primera, nullptr);
    for (int n = 1; n <= 3; ++n) {
        const std::string texto = lectura::TextoPagina(pdf, n);
        EXPECT_EQ(lectura::Cuenta(texto, "CABECERA"), 1) << n;
        EXPECT_EQ(lectura::Cuenta(texto, "PIE" + std::to_string(n)), 1) << n;
        // The body text keeps its 9 points after the 14-point header and the
        // 20-point footer of the page before.
        const lectura::Palabra* cuerpo = lectura::Busca(palabras, "CUERPO" + std::to_string(n));
        ASSERT_NE(cuerpo, nullptr);
        EXPECT_EQ(cuerpo->pagina, n);
        EXPECT_NEAR(cuerpo->yMax - cuerpo->yMin, primera->yMax - primera->yMin, 0.01) << n;
    }
}

TEST(wxPdfDocument, TotalDePaginasAlGuardar)
{
    struct
    {
        bool declarado;
        const char* tercera;
    } casos[] = {{true, "Hoja 3 de 3"}, {false, "Hoja 3 de {nb}"}};
    for (const auto& c : casos) {
        lectura::CarpetaTemporal carpeta;
        wxPdfDocument doc;
        // With the alias declared, "{nb}" is replaced by the total page count at save time;
        // without it, the text stays as written.
        if (c.declarado)
            doc.AliasNbPages("{nb}");
        doc.SetFont("Arial", "", 10);
        for (int n = 1; n <= 3; ++n) {
            doc.AddPage();
            doc.Cell(0, 10, wxString::Format("Hoja %d de {nb}", n), wxPDF_BORDER_NONE, 0, wxPDF_ALIGN_RIGHT);
        }
        const std::string pdf = carpeta.Archivo("total.pdf");
        ASSERT_TRUE(doc.SaveAsFile(pdf));
        EXPECT_NE(lectura::TextoPagina(pdf, 3).find(c.tercera), std::string::npos) << lectura::TextoPagina(pdf, 3);
        EXPECT_NE(lectura::TextoPagina(pdf, 1).find(c.declarado ? "Hoja 1 de 3" : "Hoja 1 de {nb}"),
                  std::string::npos);
        // Right-aligned with the count put in, not with the alias.
        const auto palabras = lectura::Palabras(pdf);
        const lectura::Palabra* ultima = lectura::Busca(palabras, c.declarado ? "3" : "{nb}");
        ASSERT_NE(ultima, nullptr);
        // The right-aligned cell ends 1 mm inside the default 10 mm right margin, 199 mm, measured
        // on the replaced text, so the width of the alias plays no part.
        EXPECT_NEAR(Mm(ultima->xMax), 210 - 10 - 1, 0.3);
    }
}

TEST(wxPdfDocument, DocumentoSinPaginasYArchivoQueNoSeEscribe)
{
    lectura::CarpetaTemporal carpeta;
    DocConMarcas doc;
    // Saving a document with no pages runs the header once (one page is added) even when the file
    // cannot be written.
    EXPECT_FALSE(doc.SaveAsFile(carpeta.Archivo("no-existe/doc.pdf")));
    EXPECT_EQ(doc.cabeceras, 1);
    // The failed write leaves the document whole for another try.
    const std::string pdf = carpeta.Archivo("vacio.pdf");
    ASSERT_TRUE(doc.SaveAsFile(pdf));
    EXPECT_EQ(lectura::Paginas(pdf), 1);
    // The second save adds no further page: still one header, and one footer, closing that single
    // page.
    EXPECT_EQ(doc.cabeceras, 1);
    EXPECT_EQ(doc.pies, 1);
    EXPECT_NE(lectura::TextoPagina(pdf, 1).find("CABECERA"), std::string::npos);
}

TEST(wxPdfDocument, Imagenes)
{
    lectura::CarpetaTemporal carpeta;
    wxPdfDocument doc;
    doc.SetFont("Arial", "", 10);
    struct
    {
        std::string archivo;
        bool colocada;
    } casos[] = {
        {kFixtures + "/logo.png", true},
        {kFixtures + "/logo.jpg", true},
        {kFixtures + "/entrelazado.png", true},   // refused by libharu's own reader
        {kFixtures + "/cmyk-aritmetico.jpg", true},   // arithmetic coding, which libharu does not read
        {kFixtures + "/roto.png", false},
        {kFixtures + "/roto.jpg", false},
        {kFixtures + "/no-existe.png", false},
        {kFixtures, false},                       // a folder
        {kFixtures + "/../wxPdfDocumentTest.cpp", false},
    };
    // One page per case, nine in all; only the four readable pictures are placed, including the
    // interlaced PNG and the arithmetic-coded JPEG that libharu's own reader does not take.
    for (const auto& c : casos) {
        doc.AddPage();
        EXPECT_EQ(doc.Image(c.archivo, 10, 10, 14, 0), c.colocada) << c.archivo;
        // The document goes on normally after a picture that failed.
        doc.SetY(40);
        doc.Cell(0, 10, "SIGUE");
    }
    const std::string pdf = carpeta.Archivo("imagenes.pdf");
    ASSERT_TRUE(doc.SaveAsFile(pdf));
    EXPECT_EQ(lectura::Imagenes(pdf), 4);
    for (int n = 1; n <= 9; ++n)
        EXPECT_NE(lectura::TextoPagina(pdf, n).find("SIGUE"), std::string::npos) << n;
}

// The decoded picture serves every document of the run, but a file replaced
// on disk in the meantime is read again: a damaged one places nothing, a new
// one is what the page shows.
TEST(wxPdfDocument, ImagenReemplazadaSeLeeDeNuevo)
{
    lectura::CarpetaTemporal carpeta;
    const std::string logo = carpeta.Archivo("logo.png");
    // The width of the first picture pdfimages lists.
    auto ancho = [](const std::string& pdf) {
        std::istringstream lineas(lectura::Ejecuta({"pdfimages", "-list", pdf}).texto);
        std::string linea;
        for (int i = 0; i < 3 && std::getline(lineas, linea); ++i) {
        }
        std::istringstream campos(linea);
        std::string pagina, numero, tipo;
        int w = 0;
        campos >> pagina >> numero >> tipo >> w;
        return w;
    };
    struct
    {
        const char* origen;   // a fixture, or nothing: the file removed
        int ancho;            // 0: nothing placed
    } pasos[] = {
        {"logo.png", 120}, {"logo.png", 120}, {"roto.png", 0}, {"dieciseis.png", 2}, {nullptr, 0}, {"logo.png", 120},
    };
    int n = 0;
    for (const auto& paso : pasos) {
        // "-" only names the removal step in the failure messages.
        const std::string origen = paso.origen ? paso.origen : "-";
        if (paso.origen)
            ASSERT_TRUE(wxCopyFile(kFixtures + "/" + origen, logo, true));
        else
            ASSERT_TRUE(wxRemoveFile(logo));
        wxPdfDocument doc;
        doc.AddPage();
        EXPECT_EQ(doc.Image(logo, 10, 10, 0, 0), paso.ancho > 0) << n << " " << origen;
        const std::string pdf = carpeta.Archivo("doc" + std::to_string(n++) + ".pdf");
        ASSERT_TRUE(doc.SaveAsFile(pdf));
        EXPECT_EQ(lectura::Imagenes(pdf), paso.ancho > 0 ? 1 : 0) << origen;
        if (paso.ancho > 0) {
            EXPECT_EQ(ancho(pdf), paso.ancho) << origen;
        }
    }
}

TEST(wxPdfDocument, SaltoDePaginaAutomatico)
{
    struct
    {
        bool automatico;
        int paginas;
        int paginaDeLaUltima;
    } casos[] = {{true, 2, 2}, {false, 1, 1}};
    for (const auto& c : casos) {
        lectura::CarpetaTemporal carpeta;
        wxPdfDocument doc;   // A4, 10 mm margins
        doc.SetAutoPageBreak(c.automatico, 20);
        doc.SetFont("Arial", "", 10);
        // Row n starts at 10 + 10(n - 1) mm: R26 ends at 270, within 277, while R27 would end at
        // 280, so with automatic breaks it goes to page 2 and without them it stays on page 1.
        doc.AddPage();
        // Rows from 10 mm down, 10 mm each: 26 fit above 297 - 20 mm.
        for (int n = 1; n <= 28; ++n)
            doc.Cell(50, 10, wxString::Format("R%02d", n), wxPDF_BORDER_NONE, 1);
        const std::string pdf = carpeta.Archivo("salto.pdf");
        ASSERT_TRUE(doc.SaveAsFile(pdf));
        EXPECT_EQ(lectura::Paginas(pdf), c.paginas);
        const auto palabras = lectura::Palabras(pdf);
        ASSERT_NE(lectura::Busca(palabras, "R26"), nullptr);
        EXPECT_EQ(lectura::Busca(palabras, "R26")->pagina, 1);
        ASSERT_NE(lectura::Busca(palabras, "R27"), nullptr);
        EXPECT_EQ(lectura::Busca(palabras, "R27")->pagina, c.paginaDeLaUltima);
    }
}

} // namespace
