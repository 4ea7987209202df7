/*
 * Checks that whole-file writes and PDF saves either replace the target completely or leave the
 * previous file untouched and report the system's reason. It also checks that the PDF page counter
 * rejects PDFs that are cut, foreign or have a broken cross-reference pointer. Small helpers read
 * and write raw bytes and list a folder, so a temporary file left behind by a failed write shows
 * up. Each failing write runs inside a block that holds a DiscoLleno, and the block closes before
 * the results are checked. A real two-page PDF from wxPdfDocument is the base for the cut and
 * altered variants.
 */
#include "platform/Archivos.h"
#include "platform/wxPdfDocument.h"

#include "DiscoLleno.h"
#include "LeePdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Reads the whole file in binary so CR/LF bytes compare exactly; a file that cannot be opened
// reads as an empty string.
std::string Contenido(const std::string& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void Escribe(const std::string& ruta, const std::string& bytes)
{
    // Binary mode keeps "\r\n" as given; the temporary stream is flushed and closed at the end of
    // the statement.
    std::ofstream(ruta, std::ios::binary) << bytes;
}

// The names in the folder, so that a temporary file left behind shows.
std::vector<std::string> Nombres(const std::string& carpeta)
{
    std::vector<std::string> nombres;
    for (const auto& e : std::filesystem::directory_iterator(carpeta))
        nombres.push_back(e.path().filename().string());
    // Sorted so the comparison with an expected vector does not depend on directory order.
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

// A real two-page document of the program's own PDF class.
std::string PdfDeDosPaginas(const lectura::CarpetaTemporal& carpeta)
{
    wxPdfDocument doc;
    doc.SetFont("Arial", "", 10);
    doc.AddPage();
    doc.Cell(0, 10, "uno");
    doc.AddPage();
    doc.Cell(0, 10, "dos");
    const std::string ruta = carpeta.Archivo("dos.pdf");
    // EXPECT rather than ASSERT because the helper returns a value; on failure the caller still
    // gets whatever bytes were read.
    EXPECT_TRUE(doc.SaveAsFile(ruta)) << doc.SaveError();
    return Contenido(ruta);
}

TEST(Archivos, UnArchivoSeEscribeEnteroOQuedaElAnteriorConElMotivo)
{
    lectura::CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Archivo("cortecaja.csv");
    wxString error;

    // The old content (500 bytes) is longer than the new text, so a leftover tail would show if
    // the file were not replaced whole.
    Escribe(ruta, std::string(500, 'x'));
    ASSERT_TRUE(EscribeArchivoEntero(ruta, "nuevo\r\n", error)) << error;
    EXPECT_EQ(Contenido(ruta), "nuevo\r\n");
    EXPECT_EQ(Nombres(carpeta.Ruta()), std::vector<std::string>{"cortecaja.csv"});
    // Replacing the file must keep it writable by its owner.
    EXPECT_EQ(std::filesystem::status(ruta).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::owner_write);

    // The disk fills in the middle of the write: the old file stays whole,
    // nothing half-written is left, and the system's reason is given.
    {
        // The 100000-byte write must fail while the DiscoLleno is in place; the checks run after
        // the block ends.
        DiscoLleno disco(4096);
        ASSERT_TRUE(disco.Puesto());
        EXPECT_FALSE(EscribeArchivoEntero(ruta, std::string(100000, 'y'), error));
    }
    EXPECT_EQ(Contenido(ruta), "nuevo\r\n");
    EXPECT_EQ(Nombres(carpeta.Ruta()), std::vector<std::string>{"cortecaja.csv"});
    EXPECT_TRUE(error.StartsWith("No se pudo escribir el archivo " + wxString(ruta) + ": ")) << error;
    // The message carries the system's text for EFBIG (file too large) after the fixed prefix.
    EXPECT_NE(error.Find(MotivoSistema(EFBIG)), wxNOT_FOUND) << error;

    // A folder that is not there.
    error.clear();
    // A missing folder fails with the ENOENT reason.
    EXPECT_FALSE(EscribeArchivoEntero(carpeta.Archivo("no-existe/x.csv"), "x", error));
    EXPECT_NE(error.Find(MotivoSistema(ENOENT)), wxNOT_FOUND) << error;
}

TEST(Archivos, UnPdfCortadoOAjenoNoCuentaComoEntero)
{
    lectura::CarpetaTemporal carpeta;
    const std::string entero = PdfDeDosPaginas(carpeta);
    ASSERT_GT(entero.size(), 200u);
    // The last %%EOF and the last startxref are the cut points for the broken cases below.
    const size_t eof = entero.rfind("%%EOF");
    ASSERT_NE(eof, std::string::npos);
    const std::string startxref = "startxref";
    const size_t marca = entero.rfind(startxref);
    ASSERT_NE(marca, std::string::npos);

    // paginas is -1 for anything not accepted as a whole PDF; trailing blank lines after %%EOF
    // still count as whole.
    const struct
    {
        const char* nombre;
        std::string bytes;
        int paginas;
    } casos[] = {
        {"whole", entero, 2},
        {"blank lines after the end", entero + "\r\n\r\n", 2},
        {"empty", "", -1},
        {"cut in the middle", entero.substr(0, entero.size() / 2), -1},
        {"cut before the end marker", entero.substr(0, eof), -1},
        {"not a PDF", "hola\n%%EOF\n", -1},
        {"offset past the file", entero.substr(0, marca) + "startxref\n99999999\n%%EOF\n", -1},
        {"offset at no cross-reference", entero.substr(0, marca) + "startxref\n0\n%%EOF\n", -1},
    };
    // Each case is checked both in memory with PaginasPdfEn and from disk with PaginasPdf, which
    // rewrites the same file every round.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(PaginasPdfEn(c.bytes), c.paginas);
        const std::string ruta = carpeta.Archivo("caso.pdf");
        Escribe(ruta, c.bytes);
        EXPECT_EQ(PaginasPdf(ruta), c.paginas);
    }
    EXPECT_EQ(PaginasPdf(carpeta.Archivo("no-esta.pdf")), -1);
}

TEST(Archivos, UnPdfQueNoCabeEnElDiscoDejaElAnteriorYDiceElMotivo)
{
    lectura::CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Archivo("cortecaja.pdf");
    const std::string anterior = PdfDeDosPaginas(carpeta);
    Escribe(ruta, anterior);
    // Removes the helper's scratch PDF so the folder check below expects only the target.
    std::filesystem::remove(carpeta.Archivo("dos.pdf"));

    wxPdfDocument doc;
    doc.SetFont("Arial", "", 10);
    // Forty pages make the output large enough that saving fails inside the DiscoLleno(2048)
    // block.
    for (int i = 0; i < 40; ++i) {
        doc.AddPage();
        doc.Cell(0, 10, wxString::Format("hoja %d", i));
    }
    {
        DiscoLleno disco(2048);
        ASSERT_TRUE(disco.Puesto());
        EXPECT_FALSE(doc.SaveAsFile(ruta));
    }
    EXPECT_NE(doc.SaveError().Find(MotivoSistema(EFBIG)), wxNOT_FOUND) << doc.SaveError();
    EXPECT_EQ(Contenido(ruta), anterior);
    EXPECT_EQ(Nombres(carpeta.Ruta()), std::vector<std::string>{"cortecaja.pdf"});

    // With room, the same document is saved whole.
    ASSERT_TRUE(doc.SaveAsFile(ruta)) << doc.SaveError();
    // The successful save is counted both by the lectura reader and by PaginasPdf.
    EXPECT_EQ(lectura::Paginas(ruta), 40);
    EXPECT_EQ(PaginasPdf(ruta), 40);
}

} // namespace
