#ifndef KAVRO_SHELL_WXIMAGEPANEL_H
#define KAVRO_SHELL_WXIMAGEPANEL_H

// A panel that shows one picture stretched over its whole client area. A
// picture that is missing or cannot be read leaves the panel plain.

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/panel.h>

class wxDC;
class wxFrame;

class wxImagePanel : public wxPanel
{
public:
    // The file is read once, here.
    wxImagePanel(wxFrame* parent, wxString archivo, wxBitmapType formato);
    ~wxImagePanel() override;

    // Scales the picture as loaded to the size of the device context (the
    // proportions are not kept) and draws it at the top left corner. The
    // scaled copy is kept until the size changes.
    void Render(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    wxImage m_imagen;
    wxBitmap m_escalada;
    int m_ancho;
    int m_alto;
    wxDECLARE_EVENT_TABLE();
};

#endif
