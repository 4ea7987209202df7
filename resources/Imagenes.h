#ifndef KAVRO_RESOURCES_IMAGENES_H
#define KAVRO_RESOURCES_IMAGENES_H

// The pictures compiled into the program: the tool pictures (27 x 27), the
// drop-button pictures of the lists (14 x 15) and the fallback splash
// picture (800 x 394). They are drawn by resources/dibuja-imagenes.sh.

#include <wx/bitmap.h>

enum class Imagen
{
    DescargarCartera,   // arrow down and left into a box
    RegistroAbonos,     // blank page with a plus sign
    CorteCaja,          // ruled page with a tick
    SubirAbonos,        // arrow up and right out of a box
    Gestion,            // open hand under a card with an upward arrow
    CambiarPassword,    // pencil over a framed square
    IniciarSesion,      // padlock
    Preferencias,       // folder holding a page
    Guardar,            // tray with a downward arrow: the save tool of every dialog
    Pdf,                // page marked PDF: every tool that makes a PDF file
    Seleccionar,        // ruled page with a pointing arrow
    Csv,                // page marked CSV: export as CSV
    BotonNormal,        // drop button of the lists: normal, pressed, hover
    BotonPresionado,
    BotonEncima,
    Splash,             // the maker's logo on a white ground
    Buscar,             // magnifying glass: the cashier screen's tools from here on
    Deposito,           // coin with a plus sign
    Retiro,             // coin with a minus sign
    Cancelar,           // red cross over a page
    VerPrestamos,       // bank note
    VerHaberes,         // pile of coins
    Reimprimir,         // printer with a page: reprinting and the text receipts
    Foto,               // camera
    Registrar,          // page with a green tick
    Actualizar          // circular arrow: the search tool
};

// The picture, decoded on its first use and shared from then on (the splash
// picture, shown once, is decoded each time).
wxBitmap ImagenIncorporada(Imagen imagen);

#endif
