/*
 * Tests the export helpers directly, with no server or dialog. The cases cover how a value shows
 * for each column form, the leading-integer parse, the pipe-separated CSV text, and writing files.
 * The CSV case shows that a pipe inside a field turns into a space, so every line keeps as many
 * fields as the titles.
 */
#include "LeePdf.h"
#include "reports/Consultas.h"
#include "reports/ExportaAnalitico.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <fstream>
#include <sstream>

namespace {

wxArrayString Fila(std::initializer_list<const char*> textos)
{
    wxArrayString fila;
    for (const char* t : textos)
        fila.Add(wxString::FromUTF8(t));
    return fila;
}

std::string Lee(const std::string& ruta)
{
    std::ifstream archivo(ruta, std::ios::binary);
    std::ostringstream bytes;
    bytes << archivo.rdbuf();
    return bytes.str();
}

} // namespace

TEST(TextoColumna, CadaFormaComoLaMuestraLaRejilla)
{
    // An empty or zero date shows as a single space and an empty amount as 0.00. Amounts round to
    // two places, so 1234567.891 gives 1,234,567.89.
    const struct
    {
        const char* valor;
        Forma forma;
        const char* texto;
    } casos[] = {
        {"2026-12-01", Forma::Fecha, "01/12/2026"},
        {"0000-00-00", Forma::Fecha, " "},
        {"", Forma::Fecha, " "},
        {"1234.5", Forma::Moneda, "1,234.50"},
        {"1234567.891", Forma::Moneda, "1,234,567.89"},
        {"", Forma::Moneda, "0.00"},
        {"APORTACI\xD3N", Forma::Texto, "APORTACIÓN"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoColumna(c.valor, c.forma), wxString::FromUTF8(c.texto)) << c.valor;
}

TEST(EnteroInicial, ElNumeroAlPrincipioOCero)
{
    EXPECT_EQ(EnteroInicial("700"), 700);
    // Only leading digits count: 12abc gives 12, and text with no leading digit gives 0.
    EXPECT_EQ(EnteroInicial("12abc"), 12);
    EXPECT_EQ(EnteroInicial(""), 0);
    EXPECT_EQ(EnteroInicial("abc"), 0);
}

TEST(TextoCsv, TitulosCrLfUtf8SinFirmaYCamposSinBarra)
{
    const cFilasReporte tabla = {
        Fila({"01/10/2026", "A01", "1003", "1,234,567.89", "0.00", "1,244,067.39", "Venta de terreno | escritura 45"}),
        Fila({" ", "SUB-TOTAL", "", "1,234,567.89", "200,000.00", "1,044,067.39", "APORTACIÓN"}),
    };
    const std::string csv = TextoCsv(kAnaliticoHaberes, tabla);
    EXPECT_EQ(csv,
              "FECHA|SERIE|FOLIO|DEPOSITO|RETIRO|SALDO|CONCEPTO\r\n"
              "01/10/2026|A01|1003|1,234,567.89|0.00|1,244,067.39|Venta de terreno   escritura 45\r\n"
              " |SUB-TOTAL||1,234,567.89|200,000.00|1,044,067.39|APORTACI\xC3\x93N\r\n");

    // Every line keeps the seven fields, whatever a concept holds.
    std::istringstream lineas(csv);
    // getline splits at the LF and leaves the CR on each line, which does not change the count of
    // pipes.
    for (std::string linea; std::getline(lineas, linea);)
        EXPECT_EQ(std::count(linea.begin(), linea.end(), '|'), 6) << linea;

    // An empty table still yields the title line; the loan layout has nine titles.
    EXPECT_EQ(TextoCsv(kAnaliticoPrestamos, {}), "FECHA|SERIE|FOLIO|CAPITAL|INTERES|MORATORIO|IVA|TOTAL|SALDO\r\n");
}

TEST(EscribeArchivo, ReemplazaTodoElContenidoOAvisaSinTocarlo)
{
    lectura::CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Archivo("detallemovimientos.csv");
    wxString error;
    // A 5000-byte file comes first, so the short write must cut the file down rather than
    // overwrite its start.
    ASSERT_TRUE(EscribeArchivo(ruta, std::string(5000, 'x'), error)) << error;
    ASSERT_TRUE(EscribeArchivo(ruta, "corto\r\n", error)) << error;
    EXPECT_EQ(Lee(ruta), "corto\r\n");

    // A folder in the file's place cannot be replaced: the reason is given.
    const std::string ocupada = carpeta.Archivo("detalleprestamos.csv");
    ASSERT_TRUE(wxMkdir(ocupada));
    // The folder is given a file so the checks can show that both survive the failed write.
    std::ofstream(ocupada + "/dentro.txt") << "x";
    EXPECT_FALSE(EscribeArchivo(ocupada, "nuevo\r\n", error));
    EXPECT_TRUE(error.StartsWith("No se pudo escribir el archivo " + wxString(ocupada))) << error;
    EXPECT_TRUE(wxDirExists(ocupada));
    EXPECT_EQ(Lee(ocupada + "/dentro.txt"), "x");

    error.clear();
    // The PDF export to the same folder path fails as well and fills error.
    EXPECT_FALSE(EscribePdf(kAnaliticoPrestamos, {}, {}, ocupada, error));
    EXPECT_FALSE(error.empty());
}
