// The background panel: the picture stretched to the panel's size, and a
// plain panel with no message when the picture cannot be used.

#include "EntornoShell.h"
#include "shell/wxImagePanel.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/log.h>

namespace {

class PruebaPanel : public testing::Test
{
protected:
    void SetUp() override
    {
        marco = new wxFrame(nullptr, wxID_ANY, "prueba");
        anterior = wxLog::SetActiveTarget(&avisos);
    }
    void TearDown() override
    {
        wxLog::SetActiveTarget(anterior);
        marco->Destroy();
    }

    // Draws the panel into a white picture of the given size.
    wxImage Pinta(wxImagePanel& panel, int ancho, int alto)
    {
        wxBitmap lienzo(ancho, alto, 24);
        {
            wxMemoryDC dc(lienzo);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            panel.Render(dc);
        }
        return lienzo.ConvertToImage();
    }

    static wxString Color(const wxImage& imagen, int x, int y)
    {
        return wxString::Format("%d,%d,%d", imagen.GetRed(x, y), imagen.GetGreen(x, y), imagen.GetBlue(x, y));
    }

    CarpetaTemporal carpeta;
    wxFrame* marco = nullptr;
    wxLogBuffer avisos;
    wxLog* anterior = nullptr;
};

TEST_F(PruebaPanel, StretchesThePictureToEverySizeWithoutKeepingItsProportions)
{
    // Left half red, right half blue.
    wxImage dos(2, 1);
    dos.SetRGB(0, 0, 255, 0, 0);
    dos.SetRGB(1, 0, 0, 0, 255);
    ASSERT_TRUE(dos.SaveFile(carpeta.Archivo("fondo.png"), wxBITMAP_TYPE_PNG));
    wxImagePanel panel(marco, "fondo.png", wxBITMAP_TYPE_PNG);

    const wxImage ancha = Pinta(panel, 40, 10);
    EXPECT_EQ(Color(ancha, 2, 5), "255,0,0");
    EXPECT_EQ(Color(ancha, 37, 5), "0,0,255");
    // Another size is scaled again from the picture as loaded.
    const wxImage alta = Pinta(panel, 10, 40);
    EXPECT_EQ(Color(alta, 1, 2), "255,0,0");
    EXPECT_EQ(Color(alta, 8, 37), "0,0,255");
    // Nothing to draw on is no fault.
    wxMemoryDC sinLienzo;
    panel.Render(sinLienzo);
}

TEST_F(PruebaPanel, MissingOrUnreadablePictureLeavesThePanelPlainAndSilent)
{
    wxFFile roto(carpeta.Archivo("roto.png"), "w");
    roto.Write("no es una imagen");
    roto.Close();

    for (const char* archivo : {"no-existe.png", "roto.png"}) {
        SCOPED_TRACE(archivo);
        wxImagePanel panel(marco, archivo, wxBITMAP_TYPE_PNG);
        const wxImage pintada = Pinta(panel, 30, 20);
        EXPECT_EQ(Color(pintada, 15, 10), "255,255,255");
    }
    EXPECT_EQ(avisos.GetBuffer(), "");
}

} // namespace
