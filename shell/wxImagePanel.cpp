/*
 * Loads the picture once, at construction, and paints it stretched over the panel. A paint event
 * goes through Render, which rescales only when the device context's size differs from the cached
 * one. A size event asks for a repaint, so the next paint sees the new size.
 */
#include "shell/wxImagePanel.h"

#include <wx/dcclient.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/log.h>

wxBEGIN_EVENT_TABLE(wxImagePanel, wxPanel)
    EVT_PAINT(wxImagePanel::OnPaint)
    EVT_SIZE(wxImagePanel::OnSize)
wxEND_EVENT_TABLE()

wxImagePanel::wxImagePanel(wxFrame* parent, wxString archivo, wxBitmapType formato)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      m_ancho(-1), m_alto(-1)
{
    // The toolkit would report an unreadable file in a box of its own.
    wxLogNull sinAvisos;
    if (wxFileExists(archivo))
        m_imagen.LoadFile(archivo, formato);
}

wxImagePanel::~wxImagePanel() = default;

void wxImagePanel::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Render(dc);
}

void wxImagePanel::Render(wxDC& dc)
{
    if (!m_imagen.IsOk())
        return;
    const wxSize tam = dc.GetSize();
    if (tam.GetWidth() <= 0 || tam.GetHeight() <= 0)
        return;
    // m_ancho and m_alto start at -1, so the first paint with a real size always builds the scaled
    // copy.
    if (tam.GetWidth() != m_ancho || tam.GetHeight() != m_alto) {
        // Always from the picture as loaded, never from the previous copy.
        m_escalada = wxBitmap(m_imagen.Scale(tam.GetWidth(), tam.GetHeight(), wxIMAGE_QUALITY_NORMAL));
        m_ancho = tam.GetWidth();
        m_alto = tam.GetHeight();
    }
    dc.DrawBitmap(m_escalada, 0, 0, false);
}

void wxImagePanel::OnSize(wxSizeEvent& event)
{
    Refresh();
    event.Skip();
}
