#ifndef KAVRO_PLATFORM_MUESTRASIMAGEN_H
#define KAVRO_PLATFORM_MUESTRASIMAGEN_H

// Pictures read from PNG and JPEG files into plain 8-bit samples, for the
// PDF document to embed, without the toolkit's GUI library: libpng and
// libjpeg decode, and a damaged file is a false return, never the end of the
// process.
//
// The samples are those a viewer of the file shows, as the toolkit's own
// image classes read them: 16-bit channels keep their high byte, palettes
// and grey levels become RGB, and the file's gamma is not applied.

#include <string>
#include <vector>

struct cMuestrasImagen
{
    unsigned ancho = 0, alto = 0;
    std::vector<unsigned char> rgb;    // ancho * alto * 3, row by row from the top
    std::vector<unsigned char> alfa;   // ancho * alto, or empty when every pixel is opaque
};

// False when the file cannot be opened or is not a whole, readable PNG.
bool DecodificaPng(const std::string& archivo, cMuestrasImagen& muestras);

// False when the file cannot be opened or libjpeg cannot read it. CMYK
// files (stored inverted, as Adobe's programs write them) come out as RGB.
bool DecodificaJpeg(const std::string& archivo, cMuestrasImagen& muestras);

#endif
