// The clean-up of report files in the working folder when the login opens.

#include "EntornoShell.h"
#include "shell/MyLoginDialog.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class PruebaLimpieza : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::copy(KAVRO_FIXTURES "/limpieza", carpeta.Ruta().utf8_string(),
                              std::filesystem::copy_options::recursive);
    }

    bool Existe(const char* nombre) const { return wxFileExists(carpeta.Archivo(nombre)); }

    CarpetaTemporal carpeta;
};

TEST_F(PruebaLimpieza, DeletesTheReportFilesOfTheFolderOnlyAndTracesEach)
{
    testing::internal::CaptureStdout();
    LimpiaTemporales();
    const auto traza = Lineas(testing::internal::GetCapturedStdout());

    const char* borrados[] = {"movimientos.csv", "cc0123.pdf", "ci001.pdf", "pi0.pdf",
                              "si0abc.pdf", "ta07.pdf", "ver01.pdf"};
    const char* quedan[] = {"recibo.pdf", "cc1.pdf", "nota.txt", "respaldo.csv.bak",
                            "anterior/prestamos.csv", "anterior/cc001.pdf"};
    std::vector<std::string> esperada;
    for (const char* nombre : borrados) {
        EXPECT_FALSE(Existe(nombre)) << nombre;
        esperada.push_back(carpeta.Archivo(nombre).utf8_string());
    }
    for (const char* nombre : quedan)
        EXPECT_TRUE(Existe(nombre)) << nombre;

    // One line per deleted file, with its full path, pattern by pattern.
    EXPECT_EQ(traza, esperada);
}

// Every matching plain file goes, hidden or not; a link that leads nowhere
// is no file and is neither deleted nor traced; a name with a line break is
// still one trace line.
TEST_F(PruebaLimpieza, HiddenFilesBrokenLinksAndLineBreaks)
{
    namespace fs = std::filesystem;
    const fs::path carpetaRuta(carpeta.Ruta().utf8_string());
    for (const char* nombre : {".oculto.csv", "dos\nlineas.csv"})
        std::ofstream(carpetaRuta / nombre) << "x";
    fs::create_symlink(carpetaRuta / "no-existe.txt", carpetaRuta / "roto.csv");
    fs::create_symlink(carpetaRuta / "nota.txt", carpetaRuta / "enlace.csv");

    testing::internal::CaptureStdout();
    LimpiaTemporales();
    const auto traza = Lineas(testing::internal::GetCapturedStdout());

    for (const char* nombre : {".oculto.csv", "dos\nlineas.csv", "enlace.csv"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(carpetaRuta / nombre))) << nombre;
        const std::string linea = (carpetaRuta / nombre).string();
        std::string escrita;
        for (char c : linea)
            escrita += c == '\n' ? std::string("\\n") : std::string(1, c);
        EXPECT_NE(std::find(traza.begin(), traza.end(), escrita), traza.end()) << escrita;
    }
    // The link went, not the file it led to; the broken link stays, untraced.
    EXPECT_TRUE(Existe("nota.txt"));
    EXPECT_TRUE(fs::is_symlink(carpetaRuta / "roto.csv"));
    for (const std::string& linea : traza)
        EXPECT_EQ(linea.find("roto.csv"), std::string::npos) << linea;
    EXPECT_EQ(traza.size(), 7u + 3u);
}

TEST_F(PruebaLimpieza, RunsWhenTheLoginDialogIsBuilt)
{
    testing::internal::CaptureStdout();
    {
        MyLoginDialog login(nullptr);
    }
    const std::string traza = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(Existe("movimientos.csv"));
    EXPECT_TRUE(Existe("recibo.pdf"));
    EXPECT_NE(traza.find(carpeta.Archivo("ver01.pdf").utf8_string()), std::string::npos) << traza;
}

} // namespace
