/*
 * Checks the deposit chooser dialog: the tool bars it builds, the line it prints when built, and
 * that each function key or the bulk-load command opens the matching capture dialog and then hides
 * the chooser. CapturaDialogos catches every dialog opened, answers it with wxID_CANCEL and keeps
 * its title, so the tests can see which one appeared and nothing gets saved. Barras gathers the
 * chooser's tool bars for inspection.
 */
#include "Captura.h"
#include "CapturaDialogos.h"
#include "Teclado.h"

#include "cashier/dlgDepositoi.h"

#include <gtest/gtest.h>
#include <wx/toolbar.h>

namespace {

using Elector = PruebaCaptura;

// Only direct children are scanned, so a tool bar nested deeper would not be found.
std::vector<wxToolBar*> Barras(wxWindow& ventana)
{
    std::vector<wxToolBar*> barras;
    for (wxWindow* hijo : ventana.GetChildren())
        if (auto* b = dynamic_cast<wxToolBar*>(hijo))
            barras.push_back(b);
    return barras;
}

TEST_F(Elector, LasHerramientasDelElector)
{
    testing::internal::CaptureStdout();
    dlgDepositoi d(nullptr, cliente, &transaccion, claveCliente.c_str(), cFecha(2026, 12, 15));
    // Building the chooser prints one line of trace before anything is shown.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "deposito\n");
    EXPECT_EQ(d.GetTitle(), "Deposito");
    const auto barras = Barras(d);
    ASSERT_EQ(barras.size(), 2u);
    ASSERT_EQ(barras[0]->GetToolsCount(), 2u);   // the tool and its separator
    EXPECT_EQ(barras[0]->GetToolPos(dlgDepositoi::ID_DEPOSITO_NORMAL), 0);
    EXPECT_EQ(barras[0]->FindById(dlgDepositoi::ID_DEPOSITO_NORMAL)->GetLabel(), " F2-Normal                      ");
    EXPECT_EQ(barras[0]->GetToolShortHelp(dlgDepositoi::ID_DEPOSITO_NORMAL), wxString::FromUTF8(" Realizar Depósito Normal"));
    ASSERT_EQ(barras[1]->GetToolsCount(), 4u);
    EXPECT_EQ(barras[1]->GetToolPos(dlgDepositoi::ID_ABONO_INDIVIDUAL), 0);
    EXPECT_EQ(barras[1]->GetToolPos(dlgDepositoi::ID_ABONO_GRUPAL), 2);
    EXPECT_EQ(barras[1]->FindById(dlgDepositoi::ID_ABONO_INDIVIDUAL)->GetLabel(), " F11-Abono Individual      ");
    EXPECT_EQ(barras[1]->FindById(dlgDepositoi::ID_ABONO_GRUPAL)->GetLabel(), " F12-Abono Grupal          ");
    EXPECT_EQ(barras[1]->GetToolShortHelp(dlgDepositoi::ID_ABONO_GRUPAL), wxString::FromUTF8(" Realizar Abono a Crédito Grupal"));
    EXPECT_TRUE(Llamadas().empty());
}

// Every key opens its dialog and the chooser closes when it returns,
// whatever the dialog did.
TEST_F(Elector, CadaTeclaAbreSuCapturaYCierraElElector)
{
    // Gives the client one product 01 contract before any capture dialog opens.
    NuevoContrato(cliente, "01", 10);
    const struct
    {
        int tecla;
        const char* traza;
        const char* dialogo;
    } casos[] = {
        {WXK_F2, "Dep. Normal\n", "Deposito"},
        {WXK_F3, "Dep. Inversion\n", "Inversión"},
        {WXK_F6, "Dispercion individual\n", "Dispersión Individual"},
        {WXK_F7, "Dispercion Grupal\n", "Dispersión Grupal"},
        {WXK_F11, "Abono Individual\n", "Abono individual"},
        {WXK_F12, "Abono Grupal\n", "Abono Grupal"},
    };
    for (const auto& c : casos) {
        dlgDepositoi d(nullptr, cliente, &transaccion, claveCliente.c_str(), cFecha(2026, 12, 15));
        Muestra(d);
        // Each opened dialog is cancelled and its title recorded, so each key must produce exactly
        // one title.
        CapturaDialogos captura(wxID_CANCEL);
        testing::internal::CaptureStdout();
        teclado::Pulsa(d, c.tecla);
        const std::string traza = testing::internal::GetCapturedStdout();
        // rfind from position 0 matches only at the start, so the trace must begin with the case's
        // text.
        EXPECT_EQ(traza.rfind(c.traza, 0), 0u) << traza;
        EXPECT_FALSE(d.IsShown()) << c.traza;
        if (c.dialogo) {
            ASSERT_EQ(captura.titulos.size(), 1u) << c.traza;
            EXPECT_EQ(captura.titulos[0], wxString::FromUTF8(c.dialogo));
        }
        if (c.tecla == WXK_F11) {
            // For F11 the client key is printed on the line after the heading.
            EXPECT_EQ(traza.rfind("Abono Individual\n" + claveCliente + "\n", 0), 0u) << traza;
        }
    }
    // Every dialog was cancelled, so neither deposits nor investments may have been recorded.
    EXPECT_TRUE(gDepositos.empty());
    EXPECT_TRUE(gInversiones.empty());
}

TEST_F(Elector, LaCargaDeDepositosSoloLlegaPorSuComando)
{
    dlgDepositoi d(nullptr, cliente, &transaccion, claveCliente.c_str(), cFecha(2026, 12, 15));
    Muestra(d);
    CapturaDialogos captura(wxID_CANCEL);
    testing::internal::CaptureStdout();
    // The bulk load is reached by sending its menu command straight to the chooser's event
    // handling.
    wxCommandEvent comando(wxEVT_MENU, dlgDepositoi::ID_CARGA_DEPOSITOS);
    d.ProcessWindowEvent(comando);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Carga de depositos masivos\n", 0), 0u);
    EXPECT_EQ(captura.titulos, std::vector<wxString>{"Carga"});
    EXPECT_FALSE(d.IsShown());
}

} // namespace
