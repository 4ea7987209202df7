#include "BaseDemo.h"
#include "PruebaPantalla.h"
#include "Raton.h"
#include "Teclado.h"
#include "data/Sesion.h"
#include "ui/dlgBusqueda.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

// Two clients of their own, found by a surname nobody else has.
class PruebaBusqueda : public demo::PruebaBD
{
protected:
    void SetUp() override
    {
        demo::PruebaBD::SetUp();
        if (HasFatalFailure())
            return;
        gClaveInicial = "01";
        apellido = "Zq" + std::to_string(pid);
        for (const char* materno : {"Uno", "Dos"}) {
            const std::string clave = "01B" + std::to_string(pid) + materno;
            Admin("delete from cliente where clave = $1", {clave});
            Admin("insert into cliente(sucursalid, clave, nombre, paterno, materno) values (1, $1, 'Busca', $2, $3)",
                  {clave, apellido, materno});
            claves.push_back(clave);
        }
        MarcaInicio();
    }

    // Types a text into a field with the keyboard.
    static void Escribe(wxTextCtrl* campo, const wxString& texto)
    {
        campo->SetFocus();
        campo->SelectAll();
        teclado::Espera(30);
        if (texto.empty())
            teclado::Pulsa(*campo, WXK_DELETE);
        else
            teclado::Escribe(texto);
    }

    std::vector<std::vector<std::string>> Busquedas() const
    {
        std::vector<std::vector<std::string>> b;
        for (const auto& l : Llamadas()) {
            EXPECT_EQ(l.funcion, "sbusquedacliente");
            b.push_back(l.argumentos);
        }
        return b;
    }

    std::string apellido;
    std::vector<std::string> claves;
};

TEST_F(PruebaBusqueda, LosFiltrosLleganTalCualYCadaF2ReemplazaLasFilas)
{
    gBusquedaClave = "anterior";
    dlgBusqueda d(nullptr);
    EXPECT_EQ(gBusquedaClave, "");
    EXPECT_EQ(d.GetTitle(), "Busqueda");
    ASSERT_TRUE(teclado::Activa(d));
    EXPECT_EQ(d.FiltroClave()->GetValue(), "01");
    EXPECT_EQ(d.Resultados()->GetNumberRows(), 10);
    EXPECT_TRUE(d.Resultados()->IsEditable());
    EXPECT_TRUE(Llamadas().empty());   // nothing is searched before F2

    // The surname in small letters; the key filter keeps the branch's "01".
    Escribe(d.FiltroPaterno(), wxString(apellido).Lower());
    teclado::Pulsa(d, WXK_F2);
    wxGrid* g = d.Resultados();
    ASSERT_EQ(g->GetNumberRows(), 2);
    EXPECT_EQ(g->GetCellValue(0, 0), claves[1]);   // ordered by key: "Dos" before "Uno"
    EXPECT_EQ(g->GetCellValue(0, 1), "Busca");
    EXPECT_EQ(g->GetCellValue(0, 2), apellido);
    EXPECT_EQ(g->GetCellValue(0, 3), "Dos");
    EXPECT_EQ(g->GetCellValue(0, 5), "ACTIVO");
    EXPECT_EQ(g->GetRowSize(0), 40);
    EXPECT_FALSE(g->IsEditable());
    Captura("busqueda");

    // Every filter in its own position, as typed: blanks and case kept.
    Escribe(d.FiltroNombre(), "bus");
    Escribe(d.FiltroMaterno(), "Uno");
    Escribe(d.FiltroGrupo(), "");
    teclado::Pulsa(d, WXK_F2);
    ASSERT_EQ(g->GetNumberRows(), 1);
    EXPECT_EQ(g->GetCellValue(0, 0), claves[0]);

    Escribe(d.FiltroMaterno(), " Uno ");
    teclado::Pulsa(d, WXK_F2);
    EXPECT_EQ(g->GetNumberRows(), 0);

    const std::string minusculas = wxString(apellido).Lower().ToStdString();
    EXPECT_EQ(Busquedas(), (std::vector<std::vector<std::string>>{
                               {"01", "", minusculas, "", ""},
                               {"01", "bus", minusculas, "Uno", ""},
                               {"01", "bus", minusculas, " Uno ", ""},
                           }));
}

TEST_F(PruebaBusqueda, UnDobleClicEnCualquierColumnaEligeLaClave)
{
    for (int columna = 0; columna < 6; ++columna) {
        SCOPED_TRACE(columna);
        dlgBusqueda d(nullptr);
        ASSERT_TRUE(teclado::Activa(d));
        Escribe(d.FiltroPaterno(), apellido);
        teclado::Pulsa(d, WXK_F2);
        ASSERT_EQ(d.Resultados()->GetNumberRows(), 2);
        testing::internal::CaptureStdout();
        DobleClicCelda(*d.Resultados(), 1, columna);
        const std::string traza = testing::internal::GetCapturedStdout();
        EXPECT_EQ(gBusquedaClave, claves[0]);
        EXPECT_NE(traza.find(claves[0]), std::string::npos);
        EXPECT_FALSE(d.IsShown());
    }
}

TEST_F(PruebaBusqueda, CerrarSinElegirNoDaNingunaClave)
{
    {
        // A double click on an empty row before any search chooses nothing.
        dlgBusqueda d(nullptr);
        ASSERT_TRUE(teclado::Activa(d));
        DobleClicCelda(*d.Resultados(), 2, 1);
        EXPECT_FALSE(d.IsShown());
        EXPECT_EQ(gBusquedaClave, "");
    }
    dlgBusqueda d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    Escribe(d.FiltroPaterno(), apellido);
    teclado::Pulsa(d, WXK_F2);
    ASSERT_EQ(d.Resultados()->GetNumberRows(), 2);
    d.Close();   // the close box
    teclado::Espera(100);
    EXPECT_FALSE(d.IsShown());
    EXPECT_EQ(gBusquedaClave, "");

    // Esc, after a search and with a row chosen, is the close box too.
    dlgBusqueda otra(nullptr);
    ASSERT_TRUE(teclado::Activa(otra));
    Escribe(otra.FiltroPaterno(), apellido);
    teclado::Pulsa(otra, WXK_F2);
    ASSERT_EQ(otra.Resultados()->GetNumberRows(), 2);
    otra.Resultados()->SelectRow(0);
    teclado::Pulsa(otra, WXK_ESCAPE);
    EXPECT_FALSE(otra.IsShown());
    EXPECT_EQ(gBusquedaClave, "");
}

// Cashiers type names without accents and in any case: the server folds both
// sides of every filter before it compares them.
TEST_F(PruebaBusqueda, LaBusquedaNoDistingueAcentosNiMayusculas)
{
    const std::string clave = "01Á" + std::to_string(pid) + "ñ";
    const std::string paterno = "Núñez" + std::to_string(pid);
    Admin("delete from cliente where clave = $1", {clave});
    Admin("insert into cliente(sucursalid, clave, nombre, paterno, materno) values (1, $1, 'María José', $2, 'Ávila')",
          {clave, paterno});
    const std::string p = std::to_string(pid);
    struct
    {
        const char *clave, *nombre, *paterno, *materno;
        bool encuentra;
    } casos[] = {
        {"", "maria", "nunez", "", true},
        {"", "MARIA JOSE", "NUNEZ", "avila", true},
        {"", "maría", "núñez", "ÁVILA", true},
        {"", "Mar", "nÚÑEZ", "", true},
        {"01a", "", "nunez", "", true},
        {"01A", "", "", "", true},
        {"", "mario", "nunez", "", false},
        {"", "maria", "nunes", "", false},
    };
    for (const auto& c : casos) {
        // The surname filter always names this test's client alone.
        const std::string paternoFiltro = std::string(c.paterno).empty() ? std::string() : c.paterno + p;
        const std::string claveFiltro = std::string(c.clave).empty() ? std::string() : c.clave + p;
        const std::string hallados =
            Admin("select coalesce(string_agg(clave, ','), '') from sbusquedacliente($1, $2, $3, $4, '') "
                  "where clave = $5",
                  {claveFiltro, c.nombre, paternoFiltro, c.materno, clave});
        EXPECT_EQ(hallados, c.encuentra ? clave : "") << c.clave << " / " << c.nombre << " / " << c.paterno;
    }

    // Typed by the cashier into the dialog, without accents.
    dlgBusqueda d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    Escribe(d.FiltroClave(), "");
    Escribe(d.FiltroNombre(), "maria");
    Escribe(d.FiltroPaterno(), "nunez" + p);
    teclado::Pulsa(d, WXK_F2);
    ASSERT_EQ(d.Resultados()->GetNumberRows(), 1);
    EXPECT_EQ(d.Resultados()->GetCellValue(0, 0), wxString::FromUTF8(clave.c_str()));
    EXPECT_EQ(d.Resultados()->GetCellValue(0, 2), wxString::FromUTF8(paterno.c_str()));
}

// The key filter opens with the branch's part and nothing selected: what
// the cashier types is the rest of the key.
TEST_F(PruebaBusqueda, LaClaveSeEscribeTrasLaParteDeLaSucursal)
{
    dlgBusqueda d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    ASSERT_TRUE(teclado::TieneFoco(*d.FiltroClave()));
    teclado::Escribe("00001");
    EXPECT_EQ(d.FiltroClave()->GetValue(), "0100001");
}

// A long name, surnames and group are read whole in the results, in their
// 18-point font, without a scroll to the side.
TEST_F(PruebaBusqueda, LosNombresLargosSeLeenEnteros)
{
    const std::string clave = "01L" + std::to_string(pid);
    const std::string paterno = "Hernandez" + std::to_string(pid);
    Admin("delete from cliente where clave = $1", {clave});
    Admin("insert into cliente(sucursalid, clave, nombre, paterno, materno) "
          "values (1, $1, 'María Guadalupe Esperanza', $2, 'López de la Rosa')",
          {clave, paterno});
    dlgBusqueda d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    Escribe(d.FiltroPaterno(), paterno);
    teclado::Pulsa(d, WXK_F2);
    wxGrid* g = d.Resultados();
    ASSERT_EQ(g->GetNumberRows(), 1);
    ASSERT_EQ(g->GetCellValue(0, 1), wxString::FromUTF8("María Guadalupe Esperanza"));
    ASSERT_EQ(g->GetCellValue(0, 3), wxString::FromUTF8("López de la Rosa"));
    teclado::Espera(300);
    wxClientDC dc(g);
    int columnas = 0;
    for (int c = 0; c < g->GetNumberCols(); ++c) {
        dc.SetFont(g->GetCellFont(0, c));
        EXPECT_LE(dc.GetTextExtent(g->GetCellValue(0, c)).GetWidth(), g->GetColSize(c) - 4)
            << g->GetCellValue(0, c).utf8_string();
        columnas += g->GetColSize(c);
    }
    EXPECT_LE(columnas, g->GetGridWindow()->GetClientSize().GetWidth());
    Captura("busqueda-nombre-largo");
}

} // namespace
