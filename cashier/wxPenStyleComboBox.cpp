/*
 * Draws the contract list: fixed-height items, text only inside the open list, and every
 * odd-indexed row painted in the alternate tint.
 */
#include "cashier/wxPenStyleComboBox.h"

#include <wx/dc.h>

void wxPenStyleComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (item == wxNOT_FOUND)
        return;
    wxRect r(rect);
    r.Deflate(3);
    // The text is placed within the upper half of the shrunk rect; its y offset is (r.height / 2 -
    // char height) / 2 below r.y.
    r.height -= 6;
    if (flags & wxODCB_PAINTING_CONTROL)
        return;
    dc.DrawText(GetString(item), r.x + 3, r.y + (r.height / 2 - dc.GetCharHeight()) / 2);
}

wxCoord wxPenStyleComboBox::OnMeasureItem(size_t) const
{
    // Every item is 40 pixels high, whatever its text.
    return 40;
}

void wxPenStyleComboBox::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    // The closed control's face, the selected row, negative indexes and even rows keep the default
    // background.
    if ((flags & (wxODCB_PAINTING_CONTROL | wxODCB_PAINTING_SELECTED)) || item < 0 || item % 2 == 0) {
        wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
        return;
    }
    const wxColour tinte = ColorFilaImpar();
    dc.SetBrush(wxBrush(tinte, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(tinte, 1, wxPENSTYLE_SOLID));
    dc.DrawRectangle(rect);
}
