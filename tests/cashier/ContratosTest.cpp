/*
 * Tests how contracts appear in the cashier's lists and how typed amounts are read. A list item is
 * the product, a blank and the number padded to six digits; LeeItemContrato reads it back.
 * ImporteCapturado either returns the amount or throws a cExcepcion whose text the cashier sees.
 * LlenaListaContratos stores each row's contract id with its item, and ContratoElegido reads it
 * back by index. The owner-drawn wxPenStyleComboBox is checked for item height, for the tint on
 * odd rows and for drawing no text in the closed control.
 */
#include "cashier/Contratos.h"
#include "cashier/wxPenStyleComboBox.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cmath>

namespace {

TEST(ItemContrato, TextoYLecturaDeUnItem)
{
    const struct
    {
        const char* producto;
        long numero;
        const char* texto;
    } casos[] = {
        {"01", 37, "01 000037"},
        {"01", 7, "01 000007"},
        {"AA", 0, "AA 000000"},
        {"04", 1234567, "04 1234567"},   // seven digits are kept whole
        {"", 12, " 000012"},
    };
    for (const auto& c : casos) {
        // Each text is also read back, so every case checks the round trip. A seven-digit number
        // is not cut, and an empty product leaves the item starting with the blank.
        EXPECT_EQ(TextoItemContrato(c.producto, c.numero), c.texto);
        const cItemContrato item = LeeItemContrato(c.texto);
        EXPECT_EQ(item.producto, c.producto) << c.texto;
        EXPECT_EQ(item.numero, c.numero) << c.texto;
    }

    // Only the first blank divides; no blank is number 0.
    const struct
    {
        const char* texto;
        const char* producto;
        long numero;
    } lecturas[] = {
        {"01", "01", 0},
        {"", "", 0},
        {"01 x", "01", 0},
        {"01  000037", "01", 37},
        {"A B 12", "A", 0},
    };
    // The text after the first blank must be a whole number, or the number is 0: "01  000037"
    // gives 37, but "01 x" and "A B 12" give 0.
    for (const auto& l : lecturas) {
        const cItemContrato item = LeeItemContrato(l.texto);
        EXPECT_EQ(item.producto, l.producto) << l.texto;
        EXPECT_EQ(item.numero, l.numero) << l.texto;
    }
}

TEST(ImporteCapturado, LasCantidadesQueSeAceptanYLasQueSeRechazan)
{
    const struct
    {
        const char* texto;
        double importe;
    } buenas[] = {
        {"250", 250}, {"1,250.50", 1250.5}, {" 99.99 ", 99.99}, {"0.01", 0.01}, {".5", 0.5}, {"+7", 7},
        {"999,999,999,999.99", 999999999999.99},
    };
    // Commas between thousands, surrounding blanks, a leading dot and a plus sign are all
    // accepted, up to 999,999,999,999.99.
    for (const auto& b : buenas)
        EXPECT_DOUBLE_EQ(ImporteCapturado(b.texto), b.importe) << b.texto;

    const struct
    {
        const char* texto;
        const char* mensaje;
    } malas[] = {
        {"", "No ha especificado la cantidad"},
        {"   ", "No ha especificado la cantidad"},
        {"abc", "La cantidad \"abc\" no es un número válido"},
        {"12abc", "La cantidad \"12abc\" no es un número válido"},
        {"1.2.3", "La cantidad \"1.2.3\" no es un número válido"},
        {"-", "La cantidad \"-\" no es un número válido"},
        {"nan", "La cantidad \"nan\" no es un número válido"},
        {"1e5", "La cantidad \"1e5\" no es un número válido"},
        {"0", "La cantidad debe ser mayor que cero"},
        {"-5", "La cantidad debe ser mayor que cero"},
        {"-300", "La cantidad debe ser mayor que cero"},
        // The cash cells' rule: what the server would round or refuse is
        // refused here, with the reason.
        {" 99.999 ", "El importe admite a lo más dos decimales"},
        {"1.005", "El importe admite a lo más dos decimales"},
        {"0.004", "El importe admite a lo más dos decimales"},
        {"1,000,000,000,000", "El importe no puede pasar de 999,999,999,999.99, lo más que guarda el servidor"},
        {"9999999999999999999999999999999999999999",
         "El importe no puede pasar de 999,999,999,999.99, lo más que guarda el servidor"},
    };
    for (const auto& m : malas) {
        // Any text that is accepted counts as a failure; a refused one must carry exactly the
        // expected message.
        try {
            ImporteCapturado(m.texto);
            ADD_FAILURE() << "accepted " << m.texto;
        } catch (const cExcepcion& e) {
            EXPECT_EQ(e.Texto(), wxString::FromUTF8(m.mensaje)) << m.texto;
        }
    }
}

// The list keeps each row's contract id as the item's own data: two
// products that share a contract number stay two contracts.
TEST(ListaContratos, CadaItemGuardaSuPropioContrato)
{
    // The list is created with new; the frame is its parent and destroys it along with itself.
    wxFrame marco(nullptr, wxID_ANY, "lista");
    auto* lista = new wxPenStyleComboBox();
    lista->Create(&marco, wxID_ANY, "", wxDefaultPosition, wxSize(300, -1), 0, nullptr, wxCB_READONLY);
    std::vector<cFilaContrato> filas(2);
    filas[0].contratoid = 501;
    CopiaCampo(filas[0].producto, "01");
    filas[0].numero = 37;
    filas[1].contratoid = 502;
    CopiaCampo(filas[1].producto, "AA");
    filas[1].numero = 37;
    // Both rows have number 37, so only the stored ids can tell them apart.
    LlenaListaContratos(*lista, filas);
    ASSERT_EQ(lista->GetCount(), 2u);
    EXPECT_EQ(lista->GetString(1), "AA 000037");
    // An index of wxNOT_FOUND or one past the last item gives contract 0.
    EXPECT_EQ(ContratoElegido(*lista, wxNOT_FOUND), 0);
    EXPECT_EQ(ContratoElegido(*lista, 0), 501);
    EXPECT_EQ(ContratoElegido(*lista, 1), 502);
    EXPECT_EQ(ContratoElegido(*lista, 2), 0);
}

// Draws one item of the open list (or of the closed control) on a white
// bitmap and returns the colour at its centre and whether anything but the
// background was drawn.
struct Dibujo
{
    wxColour centro;
    bool texto;
};

// The background is drawn first and the pixel at (150, 38) is read before the item is drawn, so
// the text cannot cover it. A pixel counts as text when its red and green are both below 100,
// which neither white nor the tint (255, 255, 200) is.
Dibujo DibujaItem(const wxPenStyleComboBox& lista, int item, int flags)
{
    wxBitmap hoja(300, 40);
    wxMemoryDC dc(hoja);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(lista.GetFont());
    dc.SetTextForeground(*wxBLACK);
    const wxRect r(0, 0, 300, 40);
    lista.OnDrawBackground(dc, r, item, flags);
    wxColour fondo;
    dc.GetPixel(150, 38, &fondo);
    lista.OnDrawItem(dc, r, item, flags);
    // The bitmap is released from the DC before it is turned into an image.
    dc.SelectObject(wxNullBitmap);
    const wxImage imagen = hoja.ConvertToImage();
    bool texto = false;
    for (int x = 0; x < 300 && !texto; ++x)
        for (int y = 0; y < 40 && !texto; ++y)
            texto = imagen.GetRed(x, y) < 100 && imagen.GetGreen(x, y) < 100;
    return {fondo, texto};
}

TEST(wxPenStyleComboBox, ItemsDeCuarentaPixelesLasFilasImparesTenidasYElControlCerradoSinTexto)
{
    wxFrame marco(nullptr, wxID_ANY, "lista");
    auto* lista = new wxPenStyleComboBox();
    lista->Create(&marco, wxID_ANY, "", wxDefaultPosition, wxSize(300, -1), 0, nullptr, wxCB_READONLY);
    for (const char* t : {"01 000037", "04 000038", "AA 000040"})
        lista->Append(t);
    for (size_t i = 0; i < lista->GetCount(); ++i)
        EXPECT_EQ(lista->OnMeasureItem(i), 40);

    const wxColour tinte(255, 255, 200);
    EXPECT_EQ(lista->ColorFilaImpar(), tinte);
    const Dibujo par = DibujaItem(*lista, 0, 0);
    const Dibujo impar = DibujaItem(*lista, 1, 0);
    // Row 1 is odd, so only its plain drawing shows the tint; the selected drawing and the closed
    // control do not.
    const Dibujo elegido = DibujaItem(*lista, 1, wxODCB_PAINTING_SELECTED);
    const Dibujo cerrado = DibujaItem(*lista, 1, wxODCB_PAINTING_CONTROL);
    EXPECT_NE(par.centro, tinte);
    EXPECT_EQ(impar.centro, tinte);
    EXPECT_NE(elegido.centro, tinte);
    EXPECT_NE(cerrado.centro, tinte);
    EXPECT_TRUE(par.texto);
    EXPECT_TRUE(impar.texto);
    EXPECT_FALSE(cerrado.texto);
    // An index of wxNOT_FOUND draws no text.
    EXPECT_FALSE(DibujaItem(*lista, wxNOT_FOUND, 0).texto);
}

} // namespace
