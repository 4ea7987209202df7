#ifndef KAVRO_TESTS_MARCOS_H
#define KAVRO_TESTS_MARCOS_H

// Whether a dialog's static box frames its controls whole: every control
// but the tool bar lies inside the frame, clear of its line, and the frame
// lies inside the dialog, so that no line crosses a field and no edge of
// the frame is cut off.

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/toolbar.h>

inline testing::AssertionResult EnmarcadoEntero(wxDialog& dialogo)
{
    // What the controls take now that the window is shown in its fonts.
    for (wxWindow* hijo : dialogo.GetChildren())
        hijo->InvalidateBestSize();
    const wxSize necesita = dialogo.GetSizer()->GetMinSize();
    const wxSize tiene = dialogo.GetClientSize();
    // GTK gives a field a pixel or two more each time it is measured again
    // at a larger size: that much is no clipping.
    constexpr int kHolgura = 3;
    if (tiene.GetWidth() + kHolgura < necesita.GetWidth() || tiene.GetHeight() + kHolgura < necesita.GetHeight())
        return testing::AssertionFailure() << "the dialog shows " << tiene.GetWidth() << "x" << tiene.GetHeight()
                                           << " of the " << necesita.GetWidth() << "x" << necesita.GetHeight()
                                           << " its contents take";
    const wxStaticBox* marco = nullptr;
    for (const wxWindow* hijo : dialogo.GetChildren())
        if (auto* caja = dynamic_cast<const wxStaticBox*>(hijo))
            marco = caja;
    if (marco == nullptr)
        return testing::AssertionFailure() << "no static box";
    const wxRect caja = marco->GetRect();
    const wxRect cliente(wxPoint(0, 0), dialogo.GetClientSize());
    if (!cliente.Contains(caja))
        return testing::AssertionFailure() << "the frame " << caja.x << "," << caja.y << " " << caja.width << "x"
                                           << caja.height << " goes beyond the dialog's " << cliente.width << "x"
                                           << cliente.height;
    // The frame's own line, on each side.
    const wxRect dentro = wxRect(caja).Deflate(2);
    for (const wxWindow* hijo : dialogo.GetChildren()) {
        if (hijo == marco || dynamic_cast<const wxToolBar*>(hijo) != nullptr || !hijo->IsShown())
            continue;
        const wxRect r = hijo->GetRect();
        if (!dentro.Contains(r))
            return testing::AssertionFailure()
                   << hijo->GetClassInfo()->GetClassName() << " \"" << hijo->GetLabel().utf8_string() << "\" at "
                   << r.x << "," << r.y << " " << r.width << "x" << r.height << " is not inside the frame " << caja.x
                   << "," << caja.y << " " << caja.width << "x" << caja.height;
    }
    return testing::AssertionSuccess();
}

#endif
