#ifndef KAVRO_UI_COLORES_H
#define KAVRO_UI_COLORES_H

// The colours the screens give their fields and grid cells, in one place:
// no dialog writes a colour of its own.

#include <wx/colour.h>

enum class Color
{
    Gris,          // fields the program fills: names, totals, balances
    Azul,          // their text; the change field's background
    Rojo,          // balances owed, their fields' background
    Amarillo,      // the text on red
    AmarilloClaro, // cells and fields the cashier fills; every second list item
    Blanco,        // the main window's background; the text on blue
    GrisImporte,   // the amount fields of the contract dialogs
    AzulImporte    // their text
};

wxColour ColorDe(Color color);

#endif
