#include "reports/CorteCaja.h"

#include "LeePdf.h"

#include "DiscoLleno.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <wx/filefn.h>

#include <fstream>
#include <iterator>

namespace {

std::vector<std::string> Lineas(const std::string& texto)
{
    std::vector<std::string> lineas;
    size_t inicio = 0;
    while (inicio < texto.size()) {
        const size_t fin = texto.find("\r\n", inicio);
        EXPECT_NE(fin, std::string::npos) << "a line without CR LF at " << inicio;
        if (fin == std::string::npos)
            break;
        lineas.push_back(texto.substr(inicio, fin - inicio));
        inicio = fin + 2;
    }
    return lineas;
}

// An empty day: the summary titles, a separator, the cash-count titles, a
// separator, as the refresh leaves them.
std::vector<cFilaCorte> ResumenVacio()
{
    return {FilaTitulosResumen(), FilaSeparador(), FilaTitulosTabulacion(), FilaSeparador()};
}

TEST(CorteCajaCsv, DiaSinMovimientosDaCincoLineas)
{
    const std::string texto = TextoCsvCorte(ResumenVacio(), {});
    const auto lineas = Lineas(texto);
    ASSERT_EQ(lineas.size(), 5u);
    // "DESCRIPCIÓN" with the letter Ó as the one byte D3.
    EXPECT_EQ(lineas[0], "TP|DESCRIPCI\xD3N|||||DEPOSITO|RETIRO|SALDO|||||");
    EXPECT_EQ(lineas[1], std::string(13, '|'));
    EXPECT_EQ(lineas[2], "INSTRUMENTO||||||CANTIDAD|TOTAL||||||");
    EXPECT_EQ(lineas[3], std::string(13, '|'));
    EXPECT_EQ(lineas[4], "TP|CLAVE|SERIE|FOLIO|FACTURA|POLIZA|DEPOSITO|RETIRO|INTERES|MORATORIO|IVA|ISR|IDE|TOTAL");
    EXPECT_EQ(texto.find('\n'), texto.find("\r\n") + 1);
    EXPECT_EQ(texto.size() - texto.rfind("\r\n"), 2u) << "the last line ends with CR LF too";
}

TEST(CorteCajaCsv, FilasDelResumenYDelDetalleEnSuLugar)
{
    std::vector<cFilaCorte> resumen = {FilaTitulosResumen(),
                                       FilaResumen("D", "DEP\xD3SITOS DE AHORRO", "1,750.50", "0.00", "1,750.50"),
                                       FilaSeparador(), FilaTitulosTabulacion(),
                                       FilaTabulacion("Billete de 500", "3", "1,500.00"), FilaSeparador()};
    cFilaCorte detalle;
    const char* textos[] = {"D", "01|0042", "A01", "001001", "", "", "1,500.00", "0.00",
                            "0.00", "0.00", "0.00", "0.00", "0.00", "1,500.00"};
    for (size_t i = 0; i < detalle.size(); ++i)
        detalle[i] = textos[i];
    // The texts are the server's ISO-8859-1 bytes: a letter of it stays its
    // one byte, a "|" at either end of a text is a blank too.
    cFilaCorte otra = detalle;
    otra[1] = "\xD1" "7|";
    otra[4] = "|";

    const auto lineas = Lineas(TextoCsvCorte(resumen, {detalle, otra}));
    ASSERT_EQ(lineas.size(), 9u);
    EXPECT_EQ(lineas[1], "D|DEP\xD3SITOS DE AHORRO|||||1,750.50|0.00|1,750.50|||||");
    EXPECT_EQ(lineas[4], "Billete de 500||||||3|1,500.00||||||");
    // The "|" inside a key is a blank: the line keeps its 14 fields.
    EXPECT_EQ(lineas[7], "D|01 0042|A01|001001|||1,500.00|0.00|0.00|0.00|0.00|0.00|0.00|1,500.00");
    EXPECT_EQ(lineas[8], "D|\xD1" "7 |A01|001001| ||1,500.00|0.00|0.00|0.00|0.00|0.00|0.00|1,500.00");
    for (const auto& l : lineas)
        EXPECT_EQ(std::count(l.begin(), l.end(), '|'), 13) << l;
}

std::string Contenido(const std::string& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST(CorteCajaArchivo, ReemplazaElAnteriorOAvisaSinTocarlo)
{
    lectura::CarpetaTemporal carpeta;
    const wxString anterior = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(carpeta.Ruta()));
    wxString error;

    // A longer old file is replaced whole, not overwritten in part.
    std::ofstream(carpeta.Archivo("cortecaja.csv"), std::ios::binary) << std::string(500, 'x');
    EXPECT_TRUE(ReemplazaArchivo("cortecaja.csv", "nuevo\r\n", error)) << error;
    EXPECT_EQ(Contenido(carpeta.Archivo("cortecaja.csv")), "nuevo\r\n");
    EXPECT_TRUE(QuitaArchivo("cortecaja.csv", error));
    EXPECT_FALSE(wxFileExists(carpeta.Archivo("cortecaja.csv")));
    EXPECT_TRUE(QuitaArchivo("cortecaja.csv", error)) << "nothing to remove is no failure";

    // A folder of that name cannot be replaced: told, and left as it was.
    ASSERT_TRUE(wxMkdir(carpeta.Archivo("cortecaja.pdf")));
    error.clear();
    EXPECT_FALSE(ReemplazaArchivo("cortecaja.pdf", "x", error));
    EXPECT_NE(error.Find("cortecaja.pdf"), wxNOT_FOUND) << error;
    EXPECT_TRUE(wxDirExists(carpeta.Archivo("cortecaja.pdf")));
    error.clear();
    EXPECT_FALSE(QuitaArchivo("cortecaja.pdf", error));
    EXPECT_FALSE(error.empty());

    // A disk that fills during the write leaves no empty or cut file where
    // the cashier would take it for the cut, and says why.
    error.clear();
    {
        DiscoLleno disco(100);
        ASSERT_TRUE(disco.Puesto());
        EXPECT_FALSE(ReemplazaArchivo("cortecaja.csv", std::string(5000, 'z'), error));
    }
    EXPECT_FALSE(wxFileExists(carpeta.Archivo("cortecaja.csv")));
    EXPECT_TRUE(error.StartsWith("No se pudo escribir el archivo cortecaja.csv: ")) << error;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(carpeta.Ruta()), std::filesystem::directory_iterator()),
              1) << "only the folder cortecaja.pdf stays";

    wxSetWorkingDirectory(anterior);
}

TEST(CorteCajaSucursal, EntradaDeLaSucursalDelLoginSinImportarMayusculas)
{
    wxArrayString entradas;
    for (const char* e : {"<CONSOLIDADO>", "Sucursal Centro", "sucursal norte", "Sucursal Tlacolula", "Peñasco"})
        entradas.Add(wxString::FromUTF8(e));
    struct Caso
    {
        const char* login;
        int entrada;
    };
    const Caso casos[] = {
        {"SUCURSAL CENTRO", 1}, {"Sucursal Norte", 2}, {"sucursal tlacolula", 3},
        {"PEÑASCO", 4},         {"Sucursal Sur", -1},   {"", -1},
        {"Sucursal Centro ", -1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EntradaDeSucursal(entradas, wxString::FromUTF8(c.login)), c.entrada) << c.login;
}

} // namespace
