// The connection preferences: the fields, saving all eight keys, and a login
// that uses what was saved.

#include "BaseDemo.h"
#include "CapturaDialogos.h"
#include "EntornoShell.h"
#include "Teclado.h"
#include "data/Conexion.h"
#include "data/Sesion.h"
#include "shell/MyLoginDialog.h"
#include "shell/dlgPreferencias.h"
#include "ui/Dialogos.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// Each test runs with the demo settings, cashier 2 as the user and a character width fixed at 8.
// Config is the store the dialog saves into.
class PruebaPreferencias : public testing::Test
{
protected:
    void SetUp() override
    {
        // Field widths derive from gAnchoCaracter, so fixing it at 8 makes them predictable; the
        // port's 16 characters give 128 pixels.
        gAnchoCaracter = 8;
        AjustesDemo();
        gUsuario = "cajero2";
    }
    void TearDown() override { CierraConexion(); }

    ConfiguracionTemporal config;
};

TEST_F(PruebaPreferencias, FieldsStartFromTheSettingsWithTheirLengthsAndWidths)
{
    struct Esperado
    {
        wxString valor;
        size_t largo;
        int ancho;
    };
    // The seven fields in dialog order. Width is the length plus one for the 30- and 50-character
    // fields, but 16 for the 5-character ports.
    const Esperado esperados[] = {
        {gSucursal, 30, 31}, {gBD, 30, 31},       {gServidor, 50, 51},       {gPuerto, 5, 16},
        {gBDRemoto, 30, 31}, {gServidorRemoto, 50, 51}, {gPuertoRemoto, 5, 16},
    };
    dlgPreferencias preferencias(nullptr);
    const auto campos = CamposDe(&preferencias);
    ASSERT_EQ(campos.size(), 7u);
    for (size_t i = 0; i < campos.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(campos[i]->GetValue(), esperados[i].valor);
        // Typing more than the field takes stops at its length.
        campos[i]->Clear();
        // Three characters past the limit: 53 sevens typed into a server field leave 50.
        for (size_t n = 0; n < esperados[i].largo + 3; ++n)
            campos[i]->AppendText("7");
        EXPECT_EQ(campos[i]->GetValue().length(), esperados[i].largo);
        EXPECT_EQ(campos[i]->GetMinSize().GetWidth(), esperados[i].ancho * 8);
        EXPECT_EQ(campos[i]->GetMaxSize().GetWidth(), esperados[i].ancho * 8);
    }
}

// Typed on the keyboard, the port stops at five characters; Esc leaves the
// preferences as the close box does, saving nothing.
TEST_F(PruebaPreferencias, TypingAndEscape)
{
    dlgPreferencias preferencias(nullptr);
    const auto campos = CamposDe(&preferencias);
    ASSERT_TRUE(teclado::Activa(preferencias));
    campos[3]->SetFocus();
    campos[3]->SelectAll();
    // Seven digits typed over the selection: only the first five are kept.
    teclado::Escribe("5432109");
    EXPECT_EQ(campos[3]->GetValue(), "54321");
    const wxString puerto = gPuerto;
    teclado::Pulsa(preferencias, WXK_ESCAPE);
    EXPECT_FALSE(preferencias.IsShown());
    EXPECT_EQ(gPuerto, puerto);
    // Nothing was written: the store has no lines at all.
    EXPECT_EQ(config.Lineas(), std::vector<std::string>{});
}

TEST_F(PruebaPreferencias, SavingWritesAllEightKeysAndTheTrace)
{
    dlgPreferencias preferencias(nullptr);
    const auto campos = CamposDe(&preferencias);
    const wxString nuevos[] = {"suc02", "kavro_norte", "servidor.norte", "6543",
                               "central", "servidor.central", "6544"};
    for (size_t i = 0; i < 7; ++i)
        campos[i]->SetValue(nuevos[i]);

    testing::internal::CaptureStdout();
    // Tool 1 saves. The trace lists only the first four settings, while the store gets all eight
    // keys.
    Herramienta(&preferencias, 1);
    const std::string traza = testing::internal::GetCapturedStdout();

    EXPECT_EQ(gSucursal, "suc02");
    EXPECT_EQ(gPuertoRemoto, "6544");
    EXPECT_EQ(traza, "Guardando Paametros\n Suc = suc02\n gBD = kavro_norte\n Serv= servidor.norte\n"
                     " Port= 6543\n");
    const std::vector<std::string> esperadas = {
        "[Login]", "Usuario=cajero2", "Sucursal=suc02", "BD=kavro_norte", "Servidor=servidor.norte",
        "Puerto=6543", "BDRemoto=central", "ServidorRemoto=servidor.central", "PuertoRemoto=6544"};
    // Usuario comes from gUsuario, set in SetUp, not from any field.
    EXPECT_EQ(config.Lineas(), esperadas);
    EXPECT_FALSE(preferencias.IsShown());
}

TEST_F(PruebaPreferencias, TheNextLoginUsesTheSavedSettings)
{
    // Port 1 would make the login fail, so success proves it used the port saved in the
    // preferences; the saved suc01 likewise gives branch id 1.
    const wxString puerto = gPuerto;
    gPuerto = "1";
    gSucursal = "suc02";
    CarpetaTemporal carpeta;
    // Records any message box; none is expected.
    CapturaDialogos dialogos;
    MyLoginDialog login(nullptr);
    {
        // Scoped so the preferences dialog is destroyed before the login is submitted.
        dlgPreferencias preferencias(&login);
        const auto campos = CamposDe(&preferencias);
        campos[0]->SetValue("suc01");
        campos[3]->SetValue(puerto);
        Herramienta(&preferencias, 1);
    }
    const auto campos = CamposDe(&login);
    campos[0]->SetValue(demo::Usuario(2));
    campos[1]->SetValue(demo::Password(2));
    Herramienta(&login, 10005);

    EXPECT_TRUE(dialogos.cajas.empty());
    EXPECT_TRUE(gConectado);
    // PQport of the live connection shows which port it actually used.
    EXPECT_EQ(wxString(PQport(gConexion)), puerto);
    EXPECT_EQ(gSucursalId, 1);
    const auto lineas = config.Lineas();
    EXPECT_NE(std::find(lineas.begin(), lineas.end(), "Puerto=" + puerto.utf8_string()), lineas.end());
}

} // namespace
