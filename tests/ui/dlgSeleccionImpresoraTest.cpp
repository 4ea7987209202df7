/*
 * Tests for the printer chooser dialog: it starts on the default destination, or on the first when
 * none is the default, and on no row when the list is empty. They also check that the list shows
 * each destination's name, description and location, that Impresora follows the current selection,
 * and that the OK button is enabled only while a row is selected.
 */
#include "ui/dlgSeleccionImpresora.h"

#include <gtest/gtest.h>
#include <wx/button.h>

namespace {

// Each destination gets the description "Impresora " plus its name and the location "Caja", so
// list columns 1 and 2 can be checked against known text.
cDestinoImpresion Destino(const char* nombre, bool predeterminado = false)
{
    cDestinoImpresion d;
    d.nombre = nombre;
    d.descripcion = std::string("Impresora ") + nombre;
    d.ubicacion = "Caja";
    d.predeterminado = predeterminado;
    return d;
}

// Only the dialog's direct children are searched; the first wxListView found is returned, and
// nullptr when there is none.
wxListView* Lista(wxDialog& dialogo)
{
    for (wxWindow* hijo : dialogo.GetChildren())
        if (auto* lista = dynamic_cast<wxListView*>(hijo))
            return lista;
    return nullptr;
}

TEST(dlgSeleccionImpresora, EmpiezaEnLaPredeterminadaOEnLaPrimera)
{
    struct Caso
    {
        std::vector<cDestinoImpresion> destinos;
        long fila;
        const char* impresora;
    };
    // Each case gives the expected starting row and printer name: with no default it is row 0, and
    // an empty list gives row -1 and the empty name.
    const Caso casos[] = {
        {{Destino("A"), Destino("B", true), Destino("C")}, 1, "B"},
        {{Destino("A"), Destino("B"), Destino("C", true)}, 2, "C"},
        {{Destino("A"), Destino("B")}, 0, "A"},
        {{Destino("Cola/copia", true)}, 0, "Cola/copia"},
        {{}, -1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.impresora);
        EXPECT_EQ(dlgSeleccionImpresora::FilaInicial(c.destinos), c.fila);

        dlgSeleccionImpresora dialogo(nullptr, c.destinos);
        wxListView* lista = Lista(dialogo);
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->GetItemCount(), static_cast<int>(c.destinos.size()));
        EXPECT_EQ(lista->GetFirstSelected(), c.fila);
        EXPECT_EQ(dialogo.Impresora(), c.impresora);
        // Nothing to print on when nothing is selected.
        auto* imprimir = dynamic_cast<wxButton*>(dialogo.FindWindow(wxID_OK));
        ASSERT_NE(imprimir, nullptr);
        EXPECT_EQ(imprimir->IsEnabled(), c.fila >= 0);
    }
}

TEST(dlgSeleccionImpresora, MuestraNombreDescripcionYUbicacionYDevuelveLaElegida)
{
    const std::vector<cDestinoImpresion> destinos = {Destino("Recibos", true), Destino("Mostrador")};
    dlgSeleccionImpresora dialogo(nullptr, destinos);
    wxListView* lista = Lista(dialogo);
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->GetItemText(1, 0), "Mostrador");
    EXPECT_EQ(lista->GetItemText(1, 1), "Impresora Mostrador");
    EXPECT_EQ(lista->GetItemText(1, 2), "Caja");

    // Selecting a row and then deselecting it shows that Impresora reads the current selection,
    // not the starting one.
    lista->Select(1);
    EXPECT_EQ(dialogo.Impresora(), "Mostrador");
    lista->Select(1, false);
    EXPECT_EQ(dialogo.Impresora(), "");
    EXPECT_FALSE(dialogo.FindWindow(wxID_OK)->IsEnabled());
}

} // namespace
