// The clean-up of report files in the working folder when the login opens.

#include "EntornoShell.h"
#include "shell/MyLoginDialog.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <algorithm>
#include <filesystem>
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
