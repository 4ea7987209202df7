/*
 * Checks how wxPdfDocument lays out XML markup by writing markup to PDFs in a temporary folder and
 * reading words back with their boxes and pages. Escribe returns an Escrito with the PDF path and
 * whether the markup was accepted. Positions go through Mm, and the expectations assume a 10 mm
 * left and top margin, 5 mm lines, a 210 mm page width and 15 mm kept at the bottom of a 297 mm
 * page. The tests cover text styles, which text is kept or dropped, independence between
 * successive documents, and table layout with spans, nesting and page breaks that repeat the
 * header. They also cover colours and borders sampled from a rendered page, and measures that are
 * out of range.
 */
#include "MarcadoPdf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using lectura::Mm;
using marcado::Escribe;
using marcado::Escrito;
using marcado::TodoElTexto;

namespace {

// The words wanted, by their text; a missing one fails the test.
std::map<std::string, lectura::Palabra> Ubica(const std::string& pdf, std::initializer_list<const char*> textos)
{
    // Every wanted text is looked up in one word list; a missing word adds a failure but the map
    // is still returned with the others.
    const auto palabras = lectura::Palabras(pdf);
    std::map<std::string, lectura::Palabra> encontradas;
    for (const char* t : textos) {
        const lectura::Palabra* w = lectura::Busca(palabras, t);
        if (w)
            encontradas[t] = *w;
        else
            ADD_FAILURE() << "no word " << t;
    }
    return encontradas;
}

// The vertical middle of a word in mm, so words of different heights on one line compare equal.
double CentroY(const lectura::Palabra& p)
{
    return Mm((p.yMin + p.yMax) / 2);
}

TEST(ComposicionXml, EstilosDeTexto)
{
    // Each case pairs markup with the PDF font expected for its text; h2 is bold like b, and face
    // picks the family.
    const marcado::FuenteEsperada casos[] = {
        {L"<b>negrita</b>", "Helvetica-Bold WinAnsi"},
        {L"<strong>fuerte</strong>", "Helvetica-Bold WinAnsi"},
        {L"<i>cursiva</i>", "Helvetica-Oblique WinAnsi"},
        {L"<em>enfasis</em>", "Helvetica-Oblique WinAnsi"},
        {L"<b><i>ambas</i></b>", "Helvetica-BoldOblique WinAnsi"},
        {L"<font face=\"times\">romana</font>", "Times-Roman WinAnsi"},
        {L"<font face=\"courier\"><b>fija</b></font>", "Courier-Bold WinAnsi"},
        {L"<h2>titulo</h2>", "Helvetica-Bold WinAnsi"},
    };
    marcado::CompruebaFuentes(casos);
    lectura::CarpetaTemporal carpeta;
    // Sizes: a headline and a font size are taller than the text around them,
    // small is smaller.
    const Escrito e = Escribe(carpeta, L"base <font size=\"20\">grande</font> <small>chica</small><h1>titular</h1>");
    const auto palabras = lectura::Palabras(e.pdf);
    auto alto = [&](const char* t) {
        const lectura::Palabra* p = lectura::Busca(palabras, t);
        EXPECT_NE(p, nullptr) << t;
        // Box height of the word; 0 when it is missing, so the ratios below fail without
        // dereferencing null.
        return p ? p->yMax - p->yMin : 0;
    };
    // Size 20 and h1 give twice the height of the base text, and small gives 0.8 of it.
    EXPECT_NEAR(alto("grande") / alto("base"), 2.0, 0.05);
    EXPECT_NEAR(alto("chica") / alto("base"), 0.8, 0.05);
    EXPECT_NEAR(alto("titular") / alto("base"), 2.0, 0.05);
}

TEST(ComposicionXml, TextoQueQuedaYTextoQueNo)
{
    // Each case holds markup, the texts that must appear and the texts that must not: img content,
    // unknown tags and span drop their text, and list items get a bullet, dash or number, with ol
    // start="7" counting 7 and 8.
    const marcado::TextoEsperado casos[] = {
        {L"uno <a href=\"http://x\">dos</a> <msg>tres</msg> <sup>cuatro</sup> <sub>cinco</sub> <s>seis</s> <o>siete</o>",
         {"uno dos tres cuatro cinco seis siete"}, {}},
        {L"<img src=\"/etc/hostname\">oculto</img>visible <img src=\"kavro.png\"/>", {"visible"}, {"oculto"}},
        {L"<desconocida>oculto</desconocida>visible<span>tampoco</span>", {"visible"}, {"oculto", "tampoco"}},
        {L"<ul><li>uno</li><li>dos</li></ul><ol start=\"7\"><li>siete</li><li>ocho</li></ol>"
         L"<ul type=\"dash\"><li>guion</li></ul><ol><li>primero</li></ol>",
         {"• uno", "• dos", "7. siete", "8. ocho", "- guion", "1. primero"}, {}},
    };
    marcado::CompruebaTextos(casos);
}

// One document after another in the same program: a long table, an
// ill-formed text and a short one leave nothing behind for the next.
TEST(ComposicionXml, CadaDocumentoEmpiezaDeCero)
{
    // The short markup mixes right alignment, bold and a bordered table with a centred cell, so
    // any state carried over would move something in it.
    const wxString corto = L"<p align=\"right\">Saldo <b>1,234.50</b></p><table border=\"1\"><tr><td>uno</td>"
                           L"<td align=\"center\">dos</td></tr></table>fin";
    wxString largo = L"<table border=\"1\"><thead><tr><td>TITULO</td></tr></thead><tbody>";
    // 400 rows force more than five pages, and each row carries an entity and a non-ASCII letter.
    for (int i = 0; i < 400; ++i)
        largo += wxString::Format(L"<tr><td>fila %d &amp; m\u00e1s</td><td>RESTO%d</td></tr>", i, i);
    largo += L"</tbody></table>";
    lectura::CarpetaTemporal carpeta;
    const Escrito primero = Escribe(carpeta, corto, "primero.pdf");
    const Escrito grande = Escribe(carpeta, largo, "largo.pdf");
    // The unclosed b inside p makes the writer report failure, and none of its text reaches the
    // PDF.
    const Escrito roto = Escribe(carpeta, L"<p>FUGA <b>sin cerrar</p>", "roto.pdf");
    const Escrito despues = Escribe(carpeta, corto, "despues.pdf");
    EXPECT_TRUE(primero.correcto && grande.correcto && despues.correcto);
    EXPECT_FALSE(roto.correcto);
    EXPECT_GT(lectura::Paginas(grande.pdf), 5);
    EXPECT_EQ(TodoElTexto(roto.pdf).find("FUGA"), std::string::npos);
    EXPECT_EQ(lectura::Paginas(despues.pdf), 1);
    const std::string texto = TodoElTexto(despues.pdf);
    // The document written after the others must match the first in text and word positions,
    // within 0.01.
    EXPECT_EQ(texto, TodoElTexto(primero.pdf));
    for (const char* ajeno : {"TITULO", "RESTO", "FUGA"})
        EXPECT_EQ(texto.find(ajeno), std::string::npos) << ajeno;
    const auto a = lectura::Palabras(primero.pdf), b = lectura::Palabras(despues.pdf);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].texto, b[i].texto);
        EXPECT_NEAR(a[i].xMin, b[i].xMin, 0.01);
        EXPECT_NEAR(a[i].yMin, b[i].yMin, 0.01);
    }
}

// A cell of plain text lands where the same text lands when it comes inside
// an element of no style of its own: blanks folded, aligned in the cell,
// broken where it does not fit.
TEST(ComposicionXml, CeldaDeTextoSimpleComoCualquierOtra)
{
    // The cases cover leading, trailing and repeated blanks, tabs and newlines for each alignment,
    // plus one text too long for the 40 mm column.
    struct
    {
        const wchar_t* alineacion;
        const wchar_t* texto;
    } casos[] = {
        {L"left", L"  UNO   DOS\t"}, {L"center", L"UNO DOS"}, {L"right", L"\nUNO  DOS "},
        {L"right", L"UNO DOS TRES CUATRO CINCO SEIS SIETE OCHO NUEVE DIEZ"},
    };
    lectura::CarpetaTemporal carpeta;
    for (const auto& c : casos) {
        SCOPED_TRACE(wxString(c.texto).utf8_string());
        auto tabla = [&](const wxString& contenido) {
            // The columns are 30 and 40 wide with 1 of padding; the second cell holds the text
            // under test with its alignment.
            return wxString::Format(L"<table border=\"1\" cellpadding=\"1\"><colgroup><col width=\"30\"/>"
                                    L"<col width=\"40\"/></colgroup><tr><td>X</td><td align=\"%s\">%s</td></tr>"
                                    L"</table>",
                                    c.alineacion, contenido);
        };
        const Escrito simple = Escribe(carpeta, tabla(c.texto), "simple.pdf");
        // The same text inside a font element with no attributes must land on the same words and
        // positions.
        const Escrito envuelto = Escribe(carpeta, tabla(wxString(L"<font>") + c.texto + L"</font>"), "envuelto.pdf");
        ASSERT_TRUE(simple.correcto && envuelto.correcto);
        const auto a = lectura::Palabras(simple.pdf), b = lectura::Palabras(envuelto.pdf);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].texto, b[i].texto);
            EXPECT_NEAR(a[i].xMin, b[i].xMin, 0.01) << a[i].texto;
            EXPECT_NEAR(a[i].yMin, b[i].yMin, 0.01) << a[i].texto;
        }
        // At least three words, so the per-word comparison cannot pass on an empty page.
        EXPECT_GE(a.size(), 3u);
    }
}

TEST(ComposicionXml, MedidasFueraDeRangoNoEchanAPerderElDocumento)
{
    // Each case holds huge, tiny, negative or overflowing sizes, widths, spans, heights and start
    // numbers.
    const std::wstring casos[] = {
        L"<font size=\"5000\">ENORME</font>",
        L"<font size=\"0.0001in\">MINIMA</font>",
        L"<hr linewidth=\"-3\"/><hr linewidth=\"500mm\"/>",
        L"<table cellpadding=\"-5\" border=\"1\"><colgroup><col width=\"-10\"/><col width=\"1e9\"/></colgroup>"
        L"<tbody><tr height=\"-4\"><td colspan=\"-2\" rowspan=\"0\">CELDA</td></tr></tbody></table>",
        L"<table><tbody><tr height=\"100000\"><td>ALTISIMA</td></tr></tbody></table>",
        L"<ol start=\"-99999999999\"><li>NUMERO</li></ol><hr width=\"-50\"/>",
    };
    lectura::CarpetaTemporal carpeta;
    for (const std::wstring& c : casos) {
        // DESPUES follows each case to show that writing went on and the document was accepted.
        const Escrito e = Escribe(carpeta, c + L"<p>DESPUES</p>");
        EXPECT_TRUE(e.correcto);
        EXPECT_NE(TodoElTexto(e.pdf).find("DESPUES"), std::string::npos) << wxString(c).utf8_string();
    }
}

TEST(ComposicionXml, ParrafosSaltosYAlineacion)
{
    lectura::CarpetaTemporal carpeta;
    const Escrito e = Escribe(carpeta, L"<p>UNO</p>DOS<br/>TRES<br/><br/>CUATRO<p align=\"right\">DERECHA</p>"
                                       L"<p align=\"center\">CENTRADO</p><p align=\"justify\">JUSTO</p><hr/>CINCO");
    ASSERT_TRUE(e.correcto);
    auto p = Ubica(e.pdf, {"UNO", "DOS", "TRES", "CUATRO", "DERECHA", "CENTRADO", "JUSTO", "CINCO"});
    ASSERT_FALSE(HasFailure());
    // Lines of 5 mm from the top margin; a paragraph leaves an empty line.
    EXPECT_NEAR(CentroY(p["UNO"]), 12.5, 0.5);
    // A paragraph adds an empty line, so DOS is 10 mm below UNO, while a single br moves down 5
    // mm.
    EXPECT_NEAR(CentroY(p["DOS"]) - CentroY(p["UNO"]), 10, 0.1);
    EXPECT_NEAR(CentroY(p["TRES"]) - CentroY(p["DOS"]), 5, 0.1);
    // Two br in a row leave one empty line: 10 mm from TRES to CUATRO.
    EXPECT_NEAR(CentroY(p["CUATRO"]) - CentroY(p["TRES"]), 10, 0.1);
    EXPECT_NEAR(CentroY(p["DERECHA"]) - CentroY(p["CUATRO"]), 5, 0.1);
    // Right alignment ends at 200 and centring sits at 105, from a 210 mm page with 10 mm margins.
    EXPECT_NEAR(Mm(p["DERECHA"].xMax), 200, 0.3);
    EXPECT_NEAR(Mm((p["CENTRADO"].xMin + p["CENTRADO"].xMax) / 2), 105, 0.3);
    // justify on a single word leaves it at the left margin.
    EXPECT_NEAR(Mm(p["JUSTO"].xMin), 10, 0.3);
    EXPECT_NEAR(Mm(p["UNO"].xMin), 10, 0.3);
    // The rule takes a line of its own.
    EXPECT_NEAR(CentroY(p["CINCO"]) - CentroY(p["JUSTO"]), 15, 0.1);
}

TEST(ComposicionXml, EmpiezaEnElCursorYDejaElCursorDebajo)
{
    lectura::CarpetaTemporal carpeta;
    wxPdfDocument doc;
    doc.SetFont("Arial", "", 10);
    doc.AddPage();
    // A 50 mm cell at Y 30 leaves the cursor at x 60, where the markup must begin on the same
    // line.
    doc.SetY(30);
    doc.Cell(50, 5, "ANTES");
    doc.SetLineHeight(5);
    ASSERT_TRUE(doc.WriteXml(L"DESPUES <b>X</b><br/>SEGUNDA"));
    // Two 5 mm lines from Y 30 leave the cursor at 40 and back at the left margin.
    EXPECT_NEAR(doc.GetY(), 40, 1e-6);
    EXPECT_NEAR(doc.GetX(), doc.GetLeftMargin(), 1e-9);
    const std::string pdf = carpeta.Archivo("cursor.pdf");
    ASSERT_TRUE(doc.SaveAsFile(pdf));
    const auto palabras = lectura::Palabras(pdf);
    const lectura::Palabra* antes = lectura::Busca(palabras, "ANTES");
    const lectura::Palabra* despues = lectura::Busca(palabras, "DESPUES");
    const lectura::Palabra* segunda = lectura::Busca(palabras, "SEGUNDA");
    ASSERT_TRUE(antes && despues && segunda);
    EXPECT_NEAR(Mm(despues->xMin), 60, 0.3);
    EXPECT_NEAR(CentroY(*despues), CentroY(*antes), 0.3);
    EXPECT_NEAR(Mm(segunda->xMin), 10, 0.3);
}

TEST(ComposicionXml, LineasLargasSePartenDentroDeSuCelda)
{
    std::wstring frase;
    // Thirty short words, p01 to p30, that must wrap inside a 40 mm column.
    for (int i = 1; i <= 30; ++i)
        frase += wxString::Format(L"p%02d ", i).ToStdWstring();
    lectura::CarpetaTemporal carpeta;
    const Escrito e = Escribe(carpeta, L"<table cellpadding=\"1\"><colgroup><col width=\"40\"/><col width=\"40\"/></colgroup>"
                                       L"<tbody><tr><td>" + frase + L"</td><td>"
                                       L"Palabralarguisimasinespaciosquenocabeenlacelda</td></tr></tbody></table>");
    ASSERT_TRUE(e.correcto);
    const auto palabras = lectura::Palabras(e.pdf);
    std::set<int> renglones;
    double ultimaY = 0, ultimaX = 0;
    for (int i = 1; i <= 30; ++i) {
        const lectura::Palabra* p = lectura::Busca(palabras, wxString::Format("p%02d", i).ToStdString());
        ASSERT_NE(p, nullptr) << i;
        // The first column spans 10 to 50 with 1 mm padding, so words stay between 11 and 49, with
        // 0.1 tolerance.
        EXPECT_LE(Mm(p->xMax), 10 + 40 - 1 + 0.1) << i;
        EXPECT_GE(Mm(p->xMin), 10 + 1 - 0.1) << i;
        // In reading order: further right on the same line, or lower.
        const double y = CentroY(*p);
        // Reading order means either more than 1 mm lower, or on the same line and further right.
        EXPECT_TRUE(y > ultimaY + 1 || (std::abs(y - ultimaY) < 0.1 && Mm(p->xMin) > ultimaX)) << i;
        ultimaY = y;
        ultimaX = Mm(p->xMin);
        // Centres are kept in tenths of a mm, so each line counts once; at least three lines are
        // required.
        renglones.insert(static_cast<int>(y * 10));
    }
    EXPECT_GE(renglones.size(), 3u);
    // The long word is cut at the edge of its cell, and its pieces read
    // the word in order.
    std::vector<lectura::Palabra> trozos;
    for (const lectura::Palabra& p : palabras) {
        // Words right of 50 mm belong to the second column and must stay within 51 to 89.
        if (Mm(p.xMin) > 50) {
            EXPECT_LE(Mm(p.xMax), 10 + 80 - 1 + 0.1) << p.texto;
            EXPECT_GE(Mm(p.xMin), 10 + 40 + 1 - 0.1) << p.texto;
            trozos.push_back(p);
        }
    }
    // The pieces are sorted top to bottom so that joining them gives the word in reading order.
    std::sort(trozos.begin(), trozos.end(),
              [](const lectura::Palabra& a, const lectura::Palabra& b) { return a.yMin < b.yMin; });
    std::string unido;
    for (const lectura::Palabra& p : trozos)
        unido += p.texto;
    EXPECT_GE(trozos.size(), 2u);
    EXPECT_EQ(unido, "Palabralarguisimasinespaciosquenocabeenlacelda");
}

TEST(ComposicionXml, ColspanYRowspan)
{
    lectura::CarpetaTemporal carpeta;
    // Three 30 mm columns from x 10; the first two rows are 10 mm each from the 10 mm top.
    const Escrito e = Escribe(carpeta, L"<table cellpadding=\"1\"><colgroup><col width=\"30\" span=\"2\"/><col width=\"30\"/>"
                                       L"</colgroup><tbody><tr height=\"10\"><td rowspan=\"2\">RS</td>"
                                       L"<td colspan=\"2\" align=\"right\">CS</td></tr>"
                                       L"<tr height=\"10\"><td>A</td><td align=\"center\">B</td></tr>"
                                       L"<tr><td>C<br/>C2<br/>C3</td><td valign=\"top\">D</td><td valign=\"bottom\">E</td></tr>"
                                       L"</tbody></table>DESPUES");
    ASSERT_TRUE(e.correcto);
    auto p = Ubica(e.pdf, {"RS", "CS", "A", "B", "C", "C3", "D", "E", "DESPUES"});
    ASSERT_FALSE(HasFailure());
    // The spanning cell stands in the middle of its two rows, the wide one
    // reaches the right edge of the third column.
    EXPECT_NEAR(CentroY(p["RS"]), 20, 0.5);
    EXPECT_NEAR(Mm(p["RS"].xMin), 11, 0.3);
    EXPECT_NEAR(Mm(p["CS"].xMax), 10 + 90 - 1, 0.3);
    EXPECT_NEAR(CentroY(p["CS"]), 15, 0.5);
    EXPECT_NEAR(Mm(p["A"].xMin), 10 + 30 + 1, 0.3);
    // B is centred in the third column, 70 to 100, so its centre is at 85.
    EXPECT_NEAR(Mm((p["B"].xMin + p["B"].xMax) / 2), 10 + 75, 0.3);
    EXPECT_NEAR(CentroY(p["A"]), 25, 0.5);
    // A row of three lines (5 mm each, 1 mm padding): 17 mm from 30 mm.
    EXPECT_NEAR(CentroY(p["C"]), 30 + 1 + 2.5, 0.5);
    EXPECT_NEAR(CentroY(p["D"]), 30 + 1 + 2.5, 0.5);
    EXPECT_NEAR(CentroY(p["E"]), 30 + 17 - 1 - 2.5, 0.5);
    // The table ends at 47, so the next line's centre is at 49.5.
    EXPECT_NEAR(CentroY(p["DESPUES"]), 47 + 2.5, 0.5);
}

TEST(ComposicionXml, ColoresYBordesDeCeldas)
{
    lectura::CarpetaTemporal carpeta;
    const Escrito e = Escribe(
        carpeta,
        L"<table><colgroup><col width=\"40\"/><col width=\"40\"/><col width=\"40\"/></colgroup>"
        L"<tbody odd=\"#ff0000\" even=\"#00ff00\">"
        L"<tr height=\"10\"><td></td><td></td><td></td></tr>"
        L"<tr height=\"10\"><td></td><td></td><td></td></tr>"
        L"<tr height=\"10\" bgcolor=\"blue\"><td></td><td bgcolor=\"#ffff00\"></td><td></td></tr>"
        L"<tr height=\"10\"><td bgcolor=\"#ffff00\"></td><td></td><td></td></tr>"
        L"</tbody></table><br/>"
        L"<table><colgroup><col width=\"40\"/><col width=\"40\"/><col width=\"40\"/></colgroup><tbody>"
        L"<tr height=\"10\"><td border=\"L\"></td><td border=\"TB\"></td><td></td></tr></tbody></table><br/>"
        L"<table border=\"1\"><colgroup><col width=\"40\"/><col width=\"40\"/></colgroup><tbody>"
        L"<tr height=\"10\"><td></td><td border=\"R\"></td></tr></tbody></table>");
    ASSERT_TRUE(e.correcto);
    // Page 1 is rendered; En gives the colour at a position in mm, and Oscuro is expected true
    // where a line is drawn.
    lectura::PaginaEnPixeles img(carpeta, e.pdf, 1);
    ASSERT_TRUE(img.Ok());
    // First table, rows of 10 mm from 10 mm: the cell's colour over the
    // row's over the body's odd and even colours.
    struct
    {
        double x, y;
        lectura::Color color;
    } colores[] = {
        {30, 15, {255, 0, 0}},   {70, 15, {255, 0, 0}},
        {30, 25, {0, 255, 0}},   {110, 25, {0, 255, 0}},
        {30, 35, {0, 0, 255}},   {70, 35, {255, 255, 0}}, {110, 35, {0, 0, 255}},
        {30, 45, {255, 255, 0}}, {70, 45, {0, 255, 0}},
        {30, 52, {255, 255, 255}},
    };
    // Rows of 10 mm from 10 mm: row one is odd (red), row two even (green), row three takes the
    // row's blue with one yellow cell, and row four is even with a yellow cell. Point 52 lies
    // below the table and is white.
    for (const auto& c : colores)
        EXPECT_EQ(img.En(c.x, c.y), c.color) << c.x << "," << c.y;

    struct
    {
        double x, y;
        bool linea;
    } bordes[] = {
        // Second table, from 55 mm: L on the first cell, T and B on the second.
        {10, 60, true},  {30, 55, false}, {30, 65, false}, {50, 60, false},
        {70, 55, true},  {70, 65, true},  {90, 60, false}, {110, 55, false},
        // Third table, from 70 mm: the table's border on every side, but
        // only R on the cell that names its own.
        {10, 75, true},  {30, 70, true},  {30, 80, true},  {50, 75, true},
        {70, 70, false}, {70, 80, false}, {90, 75, true},
    };
    // The second table starts at 55 mm with cell edges at 10, 50, 90 and 130; the third starts at
    // 70 mm, and its second cell, naming only R, loses its top and bottom.
    for (const auto& b : bordes)
        EXPECT_EQ(img.Oscuro(b.x, b.y), b.linea) << b.x << "," << b.y;
}

TEST(ComposicionXml, TablaQueSigueEnOtraPaginaRepiteSuCabecera)
{
    std::wstring markup = L"<p>INICIO</p><table border=\"1\"><colgroup><col width=\"30\"/><col width=\"60\"/></colgroup>"
                          L"<thead><tr><td colspan=\"2\">ENCABEZADO</td></tr><tr><td>COLUMNA</td><td>OTRA</td></tr></thead>"
                          L"<tbody>";
    for (int i = 1; i <= 200; ++i) {
        // Rows 1, 11, 21 and so on open a two-row group; the row after each holds a single cell
        // because the span fills the first column.
        if (i % 10 == 1)
            markup += wxString::Format(L"<tr><td rowspan=\"2\">GRUPO%03d</td><td>FILA%03d</td></tr>", i, i).ToStdWstring();
        else if (i % 10 == 2)
            markup += wxString::Format(L"<tr><td>FILA%03d</td></tr>", i).ToStdWstring();
        else
            markup += wxString::Format(L"<tr><td>x</td><td>FILA%03d</td></tr>", i).ToStdWstring();
    }
    markup += L"</tbody></table><p>FINAL</p>";
    lectura::CarpetaTemporal carpeta;
    const Escrito e = Escribe(carpeta, markup);
    ASSERT_TRUE(e.correcto);
    const int paginas = lectura::Paginas(e.pdf);
    EXPECT_GE(paginas, 3);

    const auto palabras = lectura::Palabras(e.pdf);
    std::map<std::string, int> vistas;
    std::map<int, int> encabezados, columnas;
    std::map<int, double> yColumna;
    std::map<std::string, int> pagina;
    for (const lectura::Palabra& p : palabras) {
        ++vistas[p.texto];
        pagina[p.texto] = p.pagina;
        if (p.texto == "ENCABEZADO")
            ++encabezados[p.pagina];
        if (p.texto == "COLUMNA") {
            ++columnas[p.pagina];
            yColumna[p.pagina] = p.yMax;
        }
        // Nothing runs into the 15 mm kept at the bottom.
        EXPECT_LE(Mm(p.yMax), 297 - 15) << p.texto;
    }
    for (int i = 1; i <= 200; ++i) {
        const std::string fila = wxString::Format("FILA%03d", i).ToStdString();
        EXPECT_EQ(vistas[fila], 1) << fila;
        if (i % 10 == 1) {
            // A row span is never split by a page.
            const std::string grupo = wxString::Format("GRUPO%03d", i).ToStdString();
            EXPECT_EQ(vistas[grupo], 1) << grupo;
            // The group cell, its own row and the following row must share one page.
            EXPECT_EQ(pagina[grupo], pagina[fila]) << grupo;
            EXPECT_EQ(pagina[wxString::Format("FILA%03d", i + 1).ToStdString()], pagina[fila]) << grupo;
        }
    }
    // The header's two rows appear exactly once on every page, including the first and the last.
    for (int n = 1; n <= paginas; ++n) {
        EXPECT_EQ(encabezados[n], 1) << n;
        EXPECT_EQ(columnas[n], 1) << n;
    }
    // The header stands above the rows of every page.
    for (const lectura::Palabra& p : palabras) {
        if (p.texto.rfind("FILA", 0) == 0) {
            // y grows downward here, so every row word starts below that page's COLUMNA.
            EXPECT_GT(p.yMin, yColumna[p.pagina]) << p.texto;
        }
    }
    EXPECT_EQ(pagina["INICIO"], 1);
    EXPECT_EQ(pagina["FINAL"], paginas);
}

// A span taller than a page, and a row taller than a page: the part that
// does not fit goes on to the next pages, after the header rows, and every
// row and line is read back, in order and inside the page.
TEST(ComposicionXml, LoQueNoCabeEnUnaPaginaSigueEnLaSiguiente)
{
    // One cell spans all 200 rows, so its span must continue over several pages after the header
    // row.
    std::wstring alta = L"<table border=\"1\"><colgroup><col width=\"30\"/><col width=\"60\"/></colgroup>"
                        L"<thead><tr><td>CLAVE</td><td>CONCEPTO</td></tr></thead><tbody>";
    for (int i = 1; i <= 200; ++i)
        alta += wxString::Format(i == 1 ? L"<tr><td rowspan=\"200\">TODAS</td><td>FILA%03d</td></tr>"
                                        : L"<tr><td>FILA%03d</td></tr>", i).ToStdWstring();
    alta += L"</tbody></table><p>FINAL</p>";
    // A single cell holds 200 lines, so this row must continue across pages; there is no header to
    // repeat.
    std::wstring larga = L"<table border=\"1\"><tr><td>";
    for (int i = 1; i <= 200; ++i)
        larga += wxString::Format(L"FILA%03d<br/>", i).ToStdWstring();
    larga += L"</td><td>OTRA</td></tr></table><p>FINAL</p>";

    struct
    {
        const char* nombre;
        std::wstring markup;
        const char* cabecera;
    } casos[] = {{"rowspan", alta, "CONCEPTO"}, {"fila", larga, nullptr}};
    lectura::CarpetaTemporal carpeta;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Escrito e = Escribe(carpeta, c.markup, std::string(c.nombre) + ".pdf");
        ASSERT_TRUE(e.correcto);
        const int paginas = lectura::Paginas(e.pdf);
        EXPECT_GE(paginas, 4);
        const auto palabras = lectura::Palabras(e.pdf);
        std::map<std::string, const lectura::Palabra*> vistas;
        std::map<int, int> cabeceras;
        for (const lectura::Palabra& p : palabras) {
            // No FILA word may appear twice; header words and FINAL are not checked here.
            EXPECT_EQ(vistas.count(p.texto) && p.texto.rfind("FILA", 0) == 0, false) << "twice: " << p.texto;
            vistas[p.texto] = &p;
            if (c.cabecera && p.texto == c.cabecera)
                ++cabeceras[p.pagina];
            // Every word stays between the 10 mm top margin and the 15 mm bottom margin, with 0.5
            // tolerance.
            EXPECT_GE(Mm(p.yMin), 10 - 0.5) << p.texto;
            EXPECT_LE(Mm(p.yMax), 297 - 15) << p.texto;
        }
        const lectura::Palabra* anterior = nullptr;
        for (int i = 1; i <= 200; ++i) {
            const std::string fila = wxString::Format("FILA%03d", i).ToStdString();
            ASSERT_TRUE(vistas.count(fila)) << fila;
            const lectura::Palabra* p = vistas[fila];
            if (anterior) {
                // Each row is on a later page than the previous one, or on the same page and
                // lower.
                EXPECT_TRUE(p->pagina > anterior->pagina || (p->pagina == anterior->pagina && p->yMin > anterior->yMax))
                    << fila;
            }
            anterior = p;
        }
        ASSERT_TRUE(vistas.count("FINAL"));
        EXPECT_EQ(vistas["FINAL"]->pagina, paginas);
        EXPECT_GT(vistas["FINAL"]->yMin, anterior->yMax);
        if (c.cabecera) {
            for (int n = 1; n <= paginas; ++n)
                EXPECT_EQ(cabeceras[n], 1) << n;
        }
        // The border of a cell the pages cut goes down each page's part of
        // it and stops at the bottom margin.
        const lectura::PaginaEnPixeles pagina(carpeta, e.pdf, 2);
        ASSERT_TRUE(pagina.Ok());
        for (double y : {20.0, 150.0, 280.0})
            EXPECT_TRUE(pagina.Oscuro(10, y)) << y;
        EXPECT_FALSE(pagina.Oscuro(10, 290));
        EXPECT_FALSE(pagina.Oscuro(10, 5));
    }
}

TEST(ComposicionXml, TablaAnidada)
{
    lectura::CarpetaTemporal carpeta;
    const Escrito e = Escribe(carpeta, L"<table border=\"1\" cellpadding=\"1\"><colgroup><col width=\"30\"/><col width=\"80\"/>"
                                       L"</colgroup><tbody><tr><td>FUERA</td><td>"
                                       L"<table border=\"1\"><colgroup><col width=\"20\"/><col width=\"20\"/></colgroup>"
                                       L"<tbody><tr><td>IN1</td><td align=\"right\">IN2</td></tr><tr><td>IN3</td><td>IN4</td>"
                                       L"</tr></tbody></table></td></tr><tr><td>ABAJO</td><td></td></tr></tbody></table>");
    ASSERT_TRUE(e.correcto);
    auto p = Ubica(e.pdf, {"FUERA", "IN1", "IN2", "IN3", "IN4", "ABAJO"});
    ASSERT_FALSE(HasFailure());
    // Inside the outer cell's padding; the inner cells have none.
    EXPECT_NEAR(Mm(p["IN1"].xMin), 10 + 30 + 1, 0.3);
    EXPECT_NEAR(Mm(p["IN2"].xMax), 10 + 30 + 1 + 40, 0.3);
    EXPECT_GT(CentroY(p["IN3"]), CentroY(p["IN1"]) + 4);
    // The outer row is as tall as the inner table: 2 lines and the padding.
    EXPECT_NEAR(CentroY(p["FUERA"]), 10 + 6, 0.5);
    EXPECT_NEAR(CentroY(p["ABAJO"]), 10 + 12 + 3.5, 0.5);
}

} // namespace
