#ifndef KAVRO_UI_COLORES_H
#define KAVRO_UI_COLORES_H

// The colours the screens give their fields, grid cells and texts, in one
// place and named by what they mark: no dialog writes a colour of its own.
// Roles that share a hue today keep names of their own, so one can change
// without the other.

#include <wx/colour.h>

enum class Color
{
    Background,          // the main window's background
    ReadOnlyField,       // fields the program fills: names, totals, balances, the printed folio
    ReadOnlyText,        // their text
    OwedText,            // on a read-only field: what a loan owes, its last payment and days since
    OwedBalance,         // the balance a loan owes, in its field or grid cell
    OwedBalanceText,     // its text
    SavingsBalance,      // the savings balances of the balance query
    SavingsBalanceText,  // their text
    CashAlert,           // the client's cash deposits of the month and their IDE
    CashAlertText,       // their text
    ChangeField,         // the change to hand back
    ChangeText,          // its text
    InputField,          // cells and fields the cashier types into
    AlternateRow,        // every second item of an open contract list
    AmountField,         // the read-only fields of the capture dialogs: amount, product, name
    AmountText,          // their text
    ErrorText            // a warning in a dialog's own text, such as no printer to choose
};

wxColour ColorDe(Color color);

#endif
