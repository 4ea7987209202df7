/*
 * Tests for pdfReporte that write a report the way the savings analytic export does and then read
 * the saved PDF back through the lectura helpers. The fixture runs each test in a temporary
 * working folder, because the report header loads "kavro.png" from there. SetUp sets the global
 * header text, and TearDown restores the previous folder. The checks read words with their page
 * and position to cover page breaks, the header on each page, block and row placement in
 * millimetres, bold rows, and a missing or broken logo.
 */
#include "reports/pdfReporte.h"

#include "LeePdf.h"
#include "data/Sesion.h"
#include "data/Valores.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <algorithm>
#include <filesystem>
#include <map>

using lectura::Mm;

namespace {

// The fixture logo comes from the source tree; ConLogo copies it under the name the header loads.
const std::string kLogo = std::string(KAVRO_SOURCE_DIR) + "/tests/platform/fixtures/logo.png";

// Each test works in a folder of its own, as the program works in its
// working folder, where the header looks for "kavro.png".
class PruebaReporte : public testing::Test
{
protected:
    // An ASSERT failing here stops the test before it writes anything into the caller's folder.
    void SetUp() override
    {
        ASSERT_FALSE(carpeta.Ruta().empty());
        anterior = wxGetCwd();
        ASSERT_TRUE(wxSetWorkingDirectory(carpeta.Ruta()));
        // Each page is expected to show this text exactly once, accented letters included.
        gEncabezadoReporte = L"SUCURSAL MÉRIDA";
    }
    void TearDown() override { wxSetWorkingDirectory(anterior); }

    // copy_file fails if "kavro.png" already exists, so callers remove any earlier file before
    // calling this.
    void ConLogo() { std::filesystem::copy_file(kLogo, carpeta.Archivo("kavro.png")); }

    // The key/value block of the savings analytic: 7 rows.
    static cFilasReporte Bloque()
    {
        cFilasReporte filas;
        // Rows 2, 4 and 6 carry text and the others are blank; at 3 mm a row, the whole block
        // takes 21 mm.
        const wchar_t* textos[7][2] = {{L"", L""},           {L"CLAVE:", L"01000037"}, {L"", L""},
                                       {L"NOMBRE:", L"JOSÉ PEÑA"}, {L"", L""},          {L"PRODUCTO:", L"AHORRO"},
                                       {L"", L""}};
        for (const auto& t : textos) {
            wxArrayString fila;
            fila.Add(t[0]);
            fila.Add(t[1]);
            filas.push_back(fila);
        }
        return filas;
    }

    // Table rows named R001, R002... in their third column; the second column
    // is "A01" unless given.
    static wxArrayString Fila(int n, const wxString& segunda = "A01")
    {
        wxArrayString fila;
        fila.Add("15/12/2025");
        fila.Add(segunda);
        // Zero-padded folios such as R007 keep every row label four characters long, which
        // FilasPorPagina relies on.
        fila.Add(wxString::Format("R%03d", n));
        fila.Add("1,234.50");
        fila.Add("0.00");
        fila.Add("98,765.43");
        fila.Add("lista");
        return fila;
    }
    static cFilasReporte Tabla(int n)
    {
        cFilasReporte filas;
        for (int i = 1; i <= n; ++i)
            filas.push_back(Fila(i));
        return filas;
    }

    // Writes a report the way the savings analytic export does.
    std::string Escribe(const cFilasReporte& bloque, const cFilasReporte& tabla, bool conBloque = true)
    {
        pdfReporte reporte(L"ANALITICO DE MOVIMIENTOS DE HABERES");
        wxArrayString titulos;
        for (const char* t : {"FECHA", "SERIE", "FOLIO", "DEPOSITO", "RETIRO", "SALDO", "CONCEPTO"})
            titulos.Add(t);
        wxArrayDouble anchos;
        for (double a : {20, 20, 20, 20, 20, 20, 80})
            anchos.Add(a);
        wxArrayInt alineaciones;
        for (int a : {0, 0, 0, 2, 2, 2, 0})
            alineaciones.Add(a);
        wxArrayDouble anchosBloque;
        anchosBloque.Add(30);
        anchosBloque.Add(50);
        wxArrayInt alineacionesBloque;
        alineacionesBloque.Add(0);
        alineacionesBloque.Add(0);

        // The "{nb}" alias lets the footer show the total page count, for example "PÁGINA: 2/3".
        reporte.AliasNbPages("{nb}");
        reporte.lineas = 0;
        if (conBloque)
            reporte.ImprimeDatos(bloque, anchosBloque, alineacionesBloque);
        reporte.ImprimeTabla(tabla, anchos, titulos, alineaciones, 7);
        const std::string pdf = carpeta.Archivo("reporte.pdf");
        EXPECT_TRUE(reporte.SaveAsFile(pdf));
        return pdf;
    }

    lectura::CarpetaTemporal carpeta;
    wxString anterior;
};

// The rows of the table by page, in the order they stand on it.
std::map<int, std::vector<std::string>> FilasPorPagina(const std::vector<lectura::Palabra>& palabras)
{
    // Only the row labels (four characters, 'R' plus a digit) are kept, each paired with its top
    // coordinate.
    std::map<int, std::vector<std::pair<double, std::string>>> porPagina;
    for (const lectura::Palabra& p : palabras) {
        if (p.texto.size() == 4 && p.texto[0] == 'R' && std::isdigit(static_cast<unsigned char>(p.texto[1])))
            porPagina[p.pagina].emplace_back(p.yMin, p.texto);
    }
    std::map<int, std::vector<std::string>> filas;
    for (auto& [pagina, lista] : porPagina) {
        // Sorting the pairs by yMin puts the labels in top-to-bottom order, which is the order the
        // tests compare folios in.
        std::sort(lista.begin(), lista.end());
        for (const auto& f : lista)
            filas[pagina].push_back(f.second);
    }
    return filas;
}

// The "lista" word on the line of a row.
const lectura::Palabra* ConceptoDe(const std::vector<lectura::Palabra>& palabras, const std::string& fila)
{
    const lectura::Palabra* r = lectura::Busca(palabras, fila);
    if (!r)
        return nullptr;
    for (const lectura::Palabra& p : palabras) {
        // Summing yMin and yMax compares the vertical centres of the two words, so they must lie
        // within half a unit of each other.
        if (p.texto == "lista" && p.pagina == r->pagina && std::abs((p.yMin + p.yMax) - (r->yMin + r->yMax)) < 1)
            return &p;
    }
    return nullptr;
}

// With the block, page 1 holds 73 rows, which is 80 minus the 7 rows the block displaces. Pages 2
// and 3 then hold 80 and 47 rows, for 200 in all.
TEST_F(PruebaReporte, BloqueDeSieteYDoscientasFilasEnTresPaginas)
{
    ConLogo();
    const std::string pdf = Escribe(Bloque(), Tabla(200));

    double ancho, alto;
    lectura::TamanoPagina(pdf, ancho, alto);
    EXPECT_NEAR(ancho, 612, 0.5);
    EXPECT_NEAR(alto, 792, 0.5);
    EXPECT_EQ(lectura::Info(pdf, "Author"), "Kavro Software, S.A. de C.V.");
    EXPECT_EQ(lectura::Fuentes(pdf), (std::vector<std::string>{"Helvetica WinAnsi", "Helvetica-Bold WinAnsi"}));
    // 612 × 792 points is US Letter, which is 215.9 × 279.4 mm.
    ASSERT_EQ(lectura::Paginas(pdf), 3);
    EXPECT_EQ(lectura::Imagenes(pdf), 3);

    const auto palabras = lectura::Palabras(pdf);
    const auto filas = FilasPorPagina(palabras);
    // These counts add up to 200; page 1 has 7 fewer rows than page 2 because of the block.
    const size_t esperadas[] = {73, 80, 47};
    int siguiente = 1;
    const std::string hoy = FechaVisible(cFecha::Hoy().textoDma).utf8_string();
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(filas.count(n), 1u) << n;
        EXPECT_EQ(filas.at(n).size(), esperadas[n - 1]) << n;
        for (const std::string& f : filas.at(n))
            EXPECT_EQ(f, wxString::Format("R%03d", siguiente++).ToStdString());

        const std::string texto = lectura::TextoPagina(pdf, n);
        EXPECT_NE(texto.find("PÁGINA: " + std::to_string(n) + "/3"), std::string::npos) << texto;
        EXPECT_NE(texto.find("FECHA: " + hoy), std::string::npos);
        EXPECT_EQ(lectura::Cuenta(texto, "SUCURSAL MÉRIDA"), 1) << n;
        EXPECT_EQ(lectura::Cuenta(texto, "ANALITICO DE MOVIMIENTOS DE HABERES"), 1) << n;
        // One title line on every page.
        EXPECT_EQ(lectura::Cuenta(texto, "DEPOSITO"), 1) << n;
        EXPECT_EQ(lectura::Cuenta(texto, "CONCEPTO"), 1) << n;
    }
    // Reaching 201 shows that all 200 rows were printed once each and in order across the pages.
    EXPECT_EQ(siguiente, 201);

    // The block starts 22 mm from the top, 3 mm a line; the title line (5 mm)
    // follows it; every row stays on the paper.
    const lectura::Palabra* clave = lectura::Busca(palabras, "CLAVE:");
    ASSERT_NE(clave, nullptr);
    // CLAVE is the second block row, so its centre sits at 22 + 3 + 1.5 = 26.5 mm.
    EXPECT_NEAR(Mm((clave->yMin + clave->yMax) / 2), 22 + 3 + 1.5, 0.5);
    EXPECT_NEAR(Mm(clave->xMin), 8 + 1, 0.3);
    const lectura::Palabra* r1 = lectura::Busca(palabras, "R001");
    ASSERT_NE(r1, nullptr);
    // The first table row sits below the 21 mm block and the 5 mm title line, at a centre of 22 +
    // 21 + 5 + 1.5 = 49.5 mm.
    EXPECT_NEAR(Mm((r1->yMin + r1->yMax) / 2), 22 + 21 + 5 + 1.5, 0.5);
    // Every word must end above a 5 mm bottom margin, that is, above 274.4 mm.
    for (const lectura::Palabra& p : palabras)
        EXPECT_LT(Mm(p.yMax), 279.4 - 5) << p.texto;
}

TEST_F(PruebaReporte, TablasCortasConSeparadorYUltimaFilaEnNegrita)
{
    // Each case gives the expected bold flag for every row and the gap from each row to the next.
    // Rows step 3 mm apart, but the gap into the last row is 5 mm, and that last row is bold only
    // when there are at least two rows.
    struct
    {
        int filas;
        std::vector<bool> negrita;      // row by row
        std::vector<double> distancia;  // from each row to the next, mm
    } casos[] = {
        {0, {}, {}},
        {1, {false}, {}},
        {2, {false, true}, {5}},
        {3, {false, false, true}, {3, 5}},
    };
    // Every case writes to the same reporte.pdf path in the same folder.
    for (const auto& c : casos) {
        const std::string pdf = Escribe(Bloque(), Tabla(c.filas));
        // Even with zero rows, the block is still followed by a title line.
        EXPECT_EQ(lectura::Paginas(pdf), 1);
        const auto palabras = lectura::Palabras(pdf);
        EXPECT_EQ(lectura::Cuenta(lectura::TextoPagina(pdf, 1), "DEPOSITO"), 1) << c.filas;
        EXPECT_EQ(FilasPorPagina(palabras)[1].size(), static_cast<size_t>(c.filas));
        // "lista" in regular 8 pt is this wide; in bold 9 pt, a quarter wider.
        const lectura::Palabra* titulo = lectura::Busca(palabras, "FECHA");
        ASSERT_NE(titulo, nullptr);
        for (int i = 0; i < c.filas; ++i) {
            const std::string fila = wxString::Format("R%03d", i + 1).ToStdString();
            const lectura::Palabra* concepto = ConceptoDe(palabras, fila);
            ASSERT_NE(concepto, nullptr) << fila;
            const double ancho = Mm(concepto->xMax - concepto->xMin);
            // The regular width of "lista" is 5.018 mm; the bold version is expected to be 1.266
            // times that.
            EXPECT_NEAR(ancho, c.negrita[i] ? 1.266 * 5.018 : 5.018, 0.05) << c.filas << " " << fila;
            if (i + 1 < c.filas) {
                const lectura::Palabra* a = lectura::Busca(palabras, fila);
                const lectura::Palabra* b = lectura::Busca(palabras, wxString::Format("R%03d", i + 2).ToStdString());
                // The gap is measured between the bottoms of two consecutive rows.
                EXPECT_NEAR(Mm(b->yMax - a->yMax), c.distancia[i], 0.3) << c.filas << " " << fila;
            }
        }
    }
}

TEST_F(PruebaReporte, SoloSubTotalExactoEsSubtotal)
{
    cFilasReporte tabla;
    // Only row 2 matches "SUB-TOTAL" exactly; the others change its case, add spaces or drop the
    // hyphen. Two A01 rows follow, so the last row, which is bold on its own, falls outside the
    // rows that are checked.
    const wchar_t* segundas[] = {L"A01", L"SUB-TOTAL", L"Sub-Total", L"SUB-TOTAL ", L" SUB-TOTAL", L"SUBTOTAL", L"A01",
                                 L"A01"};
    for (size_t i = 0; i < sizeof segundas / sizeof segundas[0]; ++i)
        tabla.push_back(Fila(static_cast<int>(i) + 1, segundas[i]));
    const std::string pdf = Escribe(Bloque(), tabla);
    const auto palabras = lectura::Palabras(pdf);
    // Rows 7 and 8 are left out because row 8 is the last row and is bold for that reason alone.
    for (int i = 1; i <= 6; ++i) {
        const lectura::Palabra* concepto = ConceptoDe(palabras, wxString::Format("R%03d", i).ToStdString());
        ASSERT_NE(concepto, nullptr) << i;
        EXPECT_NEAR(Mm(concepto->xMax - concepto->xMin), i == 2 ? 1.266 * 5.018 : 5.018, 0.05) << i;
    }
}

TEST_F(PruebaReporte, TablaSinBloqueEmpiezaPaginaConUnaSolaLineaDeTitulos)
{
    // Without the block, page 1 takes the full 80 rows and page 2 takes the remaining 20.
    const std::string pdf = Escribe(cFilasReporte(), Tabla(100), false);
    ASSERT_EQ(lectura::Paginas(pdf), 2);
    const auto filas = FilasPorPagina(lectura::Palabras(pdf));
    EXPECT_EQ(filas.at(1).size(), 80u);
    EXPECT_EQ(filas.at(2).size(), 20u);
    EXPECT_EQ(lectura::Cuenta(lectura::TextoPagina(pdf, 1), "DEPOSITO"), 1);
    EXPECT_EQ(lectura::Cuenta(lectura::TextoPagina(pdf, 2), "DEPOSITO"), 1);
    const auto palabras = lectura::Palabras(pdf);
    const lectura::Palabra* r1 = lectura::Busca(palabras, "R001");
    ASSERT_NE(r1, nullptr);
    // Without the block, R001 sits straight under the title line, at a centre of 22 + 5 + 1.5 =
    // 28.5 mm.
    EXPECT_NEAR(Mm((r1->yMin + r1->yMax) / 2), 22 + 5 + 1.5, 0.5);
}

TEST_F(PruebaReporte, SinNadaQueEscribirQuedaUnaPaginaConSuCabecera)
{
    // Here the block and the table are both empty, which also drops the title line, unlike an
    // empty table that follows a real block.
    const std::string pdf = Escribe(cFilasReporte(), cFilasReporte());
    ASSERT_EQ(lectura::Paginas(pdf), 1);
    const std::string texto = lectura::TextoPagina(pdf, 1);
    EXPECT_NE(texto.find("PÁGINA: 1/1"), std::string::npos) << texto;
    EXPECT_NE(texto.find("ANALITICO DE MOVIMIENTOS DE HABERES"), std::string::npos);
    // No table title is printed when there is nothing to list.
    EXPECT_EQ(texto.find("DEPOSITO"), std::string::npos);
}

TEST_F(PruebaReporte, SinLogoElReporteSaleIgual)
{
    struct
    {
        const char* caso;
        int imagenes;
    } casos[] = {{"falta", 0}, {"roto", 0}, {"carpeta", 0}, {"bueno", 2}};
    for (const auto& c : casos) {
        // remove_all clears both the file and the folder left by earlier cases, so that copy_file
        // and create_directory can succeed.
        std::filesystem::remove_all(carpeta.Archivo("kavro.png"));
        if (std::string(c.caso) == "roto")
            std::filesystem::copy_file(std::string(KAVRO_SOURCE_DIR) + "/tests/platform/fixtures/roto.png",
                                       carpeta.Archivo("kavro.png"));
        else if (std::string(c.caso) == "carpeta")
            std::filesystem::create_directory(carpeta.Archivo("kavro.png"));
        else if (std::string(c.caso) == "bueno")
            ConLogo();
        const std::string pdf = Escribe(Bloque(), Tabla(150));
        // 150 rows always give 73 rows on page 1 and 77 on page 2, whatever happens with the logo.
        ASSERT_EQ(lectura::Paginas(pdf), 2) << c.caso;
        EXPECT_EQ(lectura::Imagenes(pdf), c.imagenes) << c.caso;
        EXPECT_NE(lectura::TextoPagina(pdf, 2).find("PÁGINA: 2/2"), std::string::npos) << c.caso;
        EXPECT_EQ(FilasPorPagina(lectura::Palabras(pdf))[2].size(), 77u) << c.caso;
    }
}

} // namespace
