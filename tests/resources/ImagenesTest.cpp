// The pictures compiled into the program: every one decodes at its size.

#include "resources/Imagenes.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <cstring>

namespace {

// One picture with the pixel size it must decode to.
struct Tamano
{
    Imagen imagen;
    int ancho, alto;
};

TEST(ImagenIncorporada, EveryPictureDecodesAtItsSize)
{
    // The three Boton pictures are 14×15, the splash is 800×394, and all others are 27×27.
    const Tamano tamanos[] = {
        {Imagen::DescargarCartera, 27, 27}, {Imagen::RegistroAbonos, 27, 27}, {Imagen::CorteCaja, 27, 27},
        {Imagen::SubirAbonos, 27, 27},      {Imagen::Gestion, 27, 27},        {Imagen::CambiarPassword, 27, 27},
        {Imagen::IniciarSesion, 27, 27},    {Imagen::Preferencias, 27, 27},   {Imagen::Guardar, 27, 27},
        {Imagen::Cancelar, 27, 27},         {Imagen::Seleccionar, 27, 27},
        {Imagen::BotonNormal, 14, 15},      {Imagen::BotonPresionado, 14, 15}, {Imagen::BotonEncima, 14, 15},
        {Imagen::Reimprimir, 27, 27},       {Imagen::Pdf, 27, 27},
        {Imagen::Csv, 27, 27},
        {Imagen::Splash, 800, 394},
    };
    for (const Tamano& t : tamanos) {
        // The enum value is traced as an integer, so a failure shows which picture broke.
        SCOPED_TRACE(static_cast<int>(t.imagen));
        const wxBitmap bitmap = ImagenIncorporada(t.imagen);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetWidth(), t.ancho);
        EXPECT_EQ(bitmap.GetHeight(), t.alto);
    }
}

TEST(ImagenIncorporada, DropButtonsAreClearAroundTheArrow)
{
    // Drawn over the button's own background: the corners are transparent.
    for (Imagen imagen : {Imagen::BotonNormal, Imagen::BotonPresionado, Imagen::BotonEncima}) {
        const wxImage boton = ImagenIncorporada(imagen).ConvertToImage();
        ASSERT_TRUE(boton.HasMask() || boton.HasAlpha());
        // The corner (0,0) must be transparent, but the centre (7,7) of a 14×15 button must be
        // drawn.
        EXPECT_TRUE(boton.IsTransparent(0, 0));
        EXPECT_FALSE(boton.IsTransparent(7, 7));
    }
}

TEST(ImagenIncorporada, IsDecodedOnceAndADrawingOnACopyLeavesItAlone)
{
    for (Imagen imagen : {Imagen::Guardar, Imagen::BotonNormal}) {
        SCOPED_TRACE(static_cast<int>(imagen));
        wxBitmap primera = ImagenIncorporada(imagen);
        // Two calls return bitmaps that share the same data, which shows the picture is decoded
        // once and then handed out shared.
        EXPECT_TRUE(primera.IsSameAs(ImagenIncorporada(imagen)));
        const wxImage antes = primera.ConvertToImage();
        {
            wxMemoryDC dc(primera);
            dc.SetBrush(*wxRED_BRUSH);
            dc.SetPen(*wxRED_PEN);
            dc.DrawRectangle(0, 0, primera.GetWidth(), primera.GetHeight());
        }
        EXPECT_FALSE(primera.IsSameAs(ImagenIncorporada(imagen)));
        const wxImage despues = ImagenIncorporada(imagen).ConvertToImage();
        ASSERT_EQ(despues.GetWidth(), antes.GetWidth());
        // Compares the RGB bytes, three per pixel. The widths are asserted equal first so the
        // buffers have the same size.
        EXPECT_EQ(std::memcmp(despues.GetData(), antes.GetData(), antes.GetWidth() * antes.GetHeight() * 3), 0);
        EXPECT_EQ(despues.HasMask(), antes.HasMask());
    }
}

} // namespace
