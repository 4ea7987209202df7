#ifndef KAVRO_TESTS_ANCHOS_H
#define KAVRO_TESTS_ANCHOS_H

// Whether a text the cashier must read shows whole in its control, measured
// in the control's own font.

#include <gtest/gtest.h>
#include <wx/combo.h>
#include <wx/textctrl.h>

// A single-line field: at least as wide as the toolkit says a field must be
// for that text.
inline testing::AssertionResult CabeEntero(const wxTextCtrl* campo, const wxString& texto)
{
    const int necesario = campo->GetSizeFromTextSize(campo->GetTextExtent(texto).GetWidth()).GetWidth();
    const int ancho = campo->GetSize().GetWidth();
    if (ancho >= necesario)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << texto.utf8_string() << "\" needs " << necesario
                                       << " px, the field is " << ancho << " px wide";
}

// A drop-down list: the text fits in the part beside the drop button.
inline testing::AssertionResult CabeEntero(const wxComboCtrl* lista, const wxString& texto)
{
    const int necesario = lista->GetTextExtent(texto).GetWidth();
    const int ancho = lista->GetTextRect().GetWidth();
    if (ancho >= necesario)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << texto.utf8_string() << "\" needs " << necesario
                                       << " px, the list shows " << ancho << " px of text";
}

#endif
