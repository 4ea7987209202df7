#include "ui/Colores.h"

wxColour ColorDe(Color color)
{
    switch (color) {
    case Color::Gris:
        return wxColour(237, 236, 235);
    case Color::Azul:
        return wxColour(0, 0, 255);
    case Color::Rojo:
        return wxColour(255, 0, 0);
    case Color::Amarillo:
        return wxColour(255, 255, 0);
    case Color::AmarilloClaro:
        return wxColour(255, 255, 200);
    case Color::Blanco:
        return wxColour(255, 255, 255);
    case Color::GrisImporte:
        return wxColour(180, 180, 180);
    case Color::AzulImporte:
        return wxColour(0, 0, 150);
    }
    return wxColour();
}
