#ifndef KAVRO_CASHIER_WXPENSTYLECOMBOBOX_H
#define KAVRO_CASHIER_WXPENSTYLECOMBOBOX_H

// The contract list of the deposit and withdrawal dialogs: tall items, every
// second one tinted in the open list, and a closed control that shows no
// text (the chosen contract shows in the product fields beside it).

#include "ui/Colores.h"

#include <wx/odcombo.h>

class wxPenStyleComboBox : public wxOwnerDrawnComboBox
{
public:
    wxPenStyleComboBox() = default;

    // The background of the items at index 1, 3, 5 ... of the open list.
    static wxColour ColorFilaImpar() { return ColorDe(Color::AlternateRow); }

    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
};

#endif
