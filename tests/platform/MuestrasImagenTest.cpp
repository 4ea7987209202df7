#include "platform/MuestrasImagen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kFixtures = KAVRO_FIXTURES;

using Muestras = std::vector<unsigned char>;

// The samples are the file's own: 16-bit channels keep their high byte
// (the file's gamma of 1.0 would brighten them), palettes become RGB with
// their transparency as alpha, and an opaque picture has no alpha at all.
TEST(MuestrasImagen, LasMuestrasSonLasDelArchivo)
{
    struct
    {
        const char* archivo;
        unsigned ancho, alto;
        Muestras rgb, alfa;
    } casos[] = {
        {"dieciseis.png", 2, 2, {0x80, 0x40, 0x00, 0xFF, 0x01, 0x7F, 0x12, 0xAB, 0xEF, 0, 0, 0}, {}},
        {"paleta-transparente.png", 2, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}, {0, 128, 255, 255}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.archivo);
        cMuestrasImagen m;
        ASSERT_TRUE(DecodificaPng(kFixtures + "/" + c.archivo, m));
        EXPECT_EQ(m.ancho, c.ancho);
        EXPECT_EQ(m.alto, c.alto);
        EXPECT_EQ(m.rgb, c.rgb);
        EXPECT_EQ(m.alfa, c.alfa);
    }

    // An interlaced file gives the samples of the same picture stored plainly.
    cMuestrasImagen plano, entrelazado;
    ASSERT_TRUE(DecodificaPng(kFixtures + "/logo.png", plano));
    ASSERT_TRUE(DecodificaPng(kFixtures + "/entrelazado.png", entrelazado));
    EXPECT_EQ(plano.ancho, 120u);
    EXPECT_EQ(plano.alto, 60u);
    EXPECT_EQ(entrelazado.rgb, plano.rgb);
    EXPECT_TRUE(entrelazado.alfa.empty());
}

// A CMYK file stored inverted, where 255 is no ink: no cyan, full magenta,
// no yellow and a little black (200) is a dark magenta in RGB, within what
// the compression moves a sample.
TEST(MuestrasImagen, UnJpegCmykSaleEnRgb)
{
    cMuestrasImagen m;
    ASSERT_TRUE(DecodificaJpeg(kFixtures + "/cmyk-aritmetico.jpg", m));
    EXPECT_EQ(m.ancho, 16u);
    EXPECT_EQ(m.alto, 8u);
    ASSERT_EQ(m.rgb.size(), 16u * 8 * 3);
    EXPECT_TRUE(m.alfa.empty());
    const int esperado[3] = {200, 0, 200};
    for (size_t i = 0; i < m.rgb.size(); ++i)
        ASSERT_LE(std::abs(m.rgb[i] - esperado[i % 3]), 3) << "sample " << i;

    cMuestrasImagen rgb;
    ASSERT_TRUE(DecodificaJpeg(kFixtures + "/logo.jpg", rgb));
    EXPECT_EQ(rgb.ancho, 80u);
    EXPECT_EQ(rgb.alto, 40u);
    EXPECT_EQ(rgb.rgb.size(), 80u * 40 * 3);
}

// A damaged, cut, missing or mistaken file is a false return with nothing
// in it, and the process goes on.
TEST(MuestrasImagen, UnArchivoQueNoSeLeeNoDaMuestras)
{
    struct
    {
        const char* archivo;
        bool png;
    } casos[] = {
        {"roto.png", true},  {"cortado.png", true}, {"no-existe.png", true}, {"logo.jpg", true},
        {"roto.jpg", false}, {"no-existe.jpg", false}, {"logo.png", false}, {"", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.archivo);
        cMuestrasImagen m;
        m.ancho = 7;
        m.rgb.assign(3, 1);
        const std::string ruta = kFixtures + "/" + c.archivo;
        EXPECT_FALSE(c.png ? DecodificaPng(ruta, m) : DecodificaJpeg(ruta, m));
        EXPECT_EQ(m.ancho, 0u);
        EXPECT_TRUE(m.rgb.empty());
        EXPECT_TRUE(m.alfa.empty());
    }
}

} // namespace
