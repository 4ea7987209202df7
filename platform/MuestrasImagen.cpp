#include "platform/MuestrasImagen.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>
#include <png.h>

namespace {

// The file, closed on the way out whatever happens.
class cArchivoLeido
{
public:
    explicit cArchivoLeido(const std::string& nombre) : m_f(std::fopen(nombre.c_str(), "rb")) {}
    ~cArchivoLeido()
    {
        if (m_f)
            std::fclose(m_f);
    }
    cArchivoLeido(const cArchivoLeido&) = delete;
    cArchivoLeido& operator=(const cArchivoLeido&) = delete;
    std::FILE* get() const { return m_f; }

private:
    std::FILE* m_f;
};

// Room for the samples of a picture of this size; false when there is not
// that much memory (a damaged header may claim any size).
bool Reserva(cMuestrasImagen& muestras, unsigned ancho, unsigned alto, std::vector<unsigned char>& entrada,
             size_t canalesEntrada)
{
    const size_t pixeles = static_cast<size_t>(ancho) * alto;
    try {
        entrada.resize(pixeles * canalesEntrada);
        muestras.rgb.resize(pixeles * 3);
    } catch (const std::bad_alloc&) {
        return false;
    }
    muestras.ancho = ancho;
    muestras.alto = alto;
    return true;
}

// RGBA as libpng hands it out into RGB and, when some pixel is not opaque,
// the alpha beside it.
void SeparaAlfa(const std::vector<unsigned char>& rgba, cMuestrasImagen& muestras)
{
    const size_t pixeles = rgba.size() / 4;
    bool opaca = true;
    for (size_t i = 0; i < pixeles; ++i) {
        muestras.rgb[3 * i] = rgba[4 * i];
        muestras.rgb[3 * i + 1] = rgba[4 * i + 1];
        muestras.rgb[3 * i + 2] = rgba[4 * i + 2];
        opaca = opaca && rgba[4 * i + 3] == 0xFF;
    }
    muestras.alfa.clear();
    if (opaca)
        return;
    muestras.alfa.resize(pixeles);
    for (size_t i = 0; i < pixeles; ++i)
        muestras.alfa[i] = rgba[4 * i + 3];
}

// libpng's errors come back through its jump buffer, and neither they nor
// its warnings are printed.
void PngFalla(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void PngAviso(png_structp, png_const_charp) {}

// Reads the whole picture as 8-bit RGBA. The only C++ objects it touches
// belong to its caller, so that a jump back from libpng skips no destructor.
bool LeePng(png_structp png, png_infop info, std::FILE* f, std::vector<unsigned char>& rgba,
            std::vector<png_bytep>& filas, cMuestrasImagen& muestras)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, f);
    png_read_info(png, info);
    png_set_expand(png);         // palettes, grey levels under 8 bits, transparency chunks
    png_set_strip_16(png);       // the high byte of each 16-bit sample
    png_set_packing(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 ancho = png_get_image_width(png, info), alto = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(ancho) * 4 || !Reserva(muestras, ancho, alto, rgba, 4))
        return false;
    try {
        filas.resize(alto);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (png_uint_32 y = 0; y < alto; ++y)
        filas[y] = rgba.data() + static_cast<size_t>(y) * ancho * 4;
    png_read_image(png, filas.data());
    png_read_end(png, nullptr);
    return true;
}

struct cErrorJpeg
{
    jpeg_error_mgr comun;
    std::jmp_buf salto;
};

void JpegFalla(j_common_ptr jpeg)
{
    std::longjmp(reinterpret_cast<cErrorJpeg*>(jpeg->err)->salto, 1);
}

// Warnings on damaged data (libjpeg fills in what is missing) stay silent.
void JpegMensaje(j_common_ptr) {}

// Adobe's CMYK is stored inverted: 255 is no ink. Red is what the cyan and
// the black leave of the light, and so on.
unsigned char DeCmyk(int tinta, int negro)
{
    return static_cast<unsigned char>(negro - negro * (255 - tinta) / 255);
}

// As LeePng, for libjpeg.
bool LeeJpeg(jpeg_decompress_struct& jpeg, std::FILE* f, std::vector<unsigned char>& entrada,
             cMuestrasImagen& muestras)
{
    if (setjmp(reinterpret_cast<cErrorJpeg*>(jpeg.err)->salto))
        return false;
    jpeg_create_decompress(&jpeg);
    jpeg_stdio_src(&jpeg, f);
    jpeg_read_header(&jpeg, TRUE);
    const bool cmyk = jpeg.jpeg_color_space == JCS_CMYK || jpeg.jpeg_color_space == JCS_YCCK;
    jpeg.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&jpeg);
    const size_t canales = cmyk ? 4 : 3;
    if (static_cast<size_t>(jpeg.output_components) != canales ||
        !Reserva(muestras, jpeg.output_width, jpeg.output_height, entrada, canales))
        return false;
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW fila = entrada.data() + static_cast<size_t>(jpeg.output_scanline) * jpeg.output_width * canales;
        jpeg_read_scanlines(&jpeg, &fila, 1);
    }
    jpeg_finish_decompress(&jpeg);
    return true;
}

} // namespace

bool DecodificaPng(const std::string& archivo, cMuestrasImagen& muestras)
{
    muestras = cMuestrasImagen();
    cArchivoLeido f(archivo);
    if (!f.get())
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFalla, PngAviso);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<unsigned char> rgba;
    std::vector<png_bytep> filas;
    const bool leida = info && LeePng(png, info, f.get(), rgba, filas, muestras);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!leida) {
        muestras = cMuestrasImagen();
        return false;
    }
    SeparaAlfa(rgba, muestras);
    return true;
}

bool DecodificaJpeg(const std::string& archivo, cMuestrasImagen& muestras)
{
    muestras = cMuestrasImagen();
    cArchivoLeido f(archivo);
    if (!f.get())
        return false;
    jpeg_decompress_struct jpeg{};
    cErrorJpeg error{};
    jpeg.err = jpeg_std_error(&error.comun);
    error.comun.error_exit = JpegFalla;
    error.comun.output_message = JpegMensaje;
    std::vector<unsigned char> entrada;
    const bool leida = LeeJpeg(jpeg, f.get(), entrada, muestras);
    jpeg_destroy_decompress(&jpeg);
    if (!leida) {
        muestras = cMuestrasImagen();
        return false;
    }
    if (entrada.size() == muestras.rgb.size()) {
        muestras.rgb.swap(entrada);
        return true;
    }
    for (size_t i = 0, pixeles = entrada.size() / 4; i < pixeles; ++i) {
        const unsigned char* p = &entrada[4 * i];
        for (int c = 0; c < 3; ++c)
            muestras.rgb[3 * i + c] = DeCmyk(p[c], p[3]);
    }
    return true;
}
