/*
 * Gives each Color role its fixed RGB value. Several roles share a value, such as OwedText,
 * OwedBalance, CashAlert and ErrorText, which are all 255,0,0.
 */
#include "ui/Colores.h"

wxColour ColorDe(Color color)
{
    switch (color) {
    case Color::Background:
        return wxColour(255, 255, 255);
    case Color::ReadOnlyField:
        return wxColour(237, 236, 235);
    case Color::ReadOnlyText:
        return wxColour(0, 0, 255);
    case Color::OwedText:
        return wxColour(255, 0, 0);
    case Color::OwedBalance:
        return wxColour(255, 0, 0);
    case Color::OwedBalanceText:
        return wxColour(255, 255, 0);
    case Color::SavingsBalance:
        return wxColour(0, 0, 255);
    case Color::SavingsBalanceText:
        return wxColour(255, 255, 255);
    case Color::CashAlert:
        return wxColour(255, 0, 0);
    case Color::CashAlertText:
        return wxColour(255, 255, 0);
    case Color::ChangeField:
        return wxColour(0, 0, 255);
    case Color::ChangeText:
        return wxColour(255, 255, 255);
    case Color::InputField:
        return wxColour(255, 255, 200);
    case Color::AlternateRow:
        return wxColour(255, 255, 200);
    case Color::AmountField:
        return wxColour(180, 180, 180);
    case Color::AmountText:
        return wxColour(0, 0, 150);
    case Color::ErrorText:
        return wxColour(255, 0, 0);
    }
    // A value outside the enumerators falls out of the switch and gets a default-constructed
    // wxColour, which wxWidgets treats as invalid.
    return wxColour();
}
