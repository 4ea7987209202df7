/*
 * Tests the withdrawal dialog. For a product without authorisation, F10 queues the withdrawal in
 * gRetiros with autorizacionid 0 and never looks up a code. For a product that needs
 * authorisation, each F10 opens the code dialog, and only an accepted code lets the withdrawal
 * through, carrying that code's id. Retiro is PruebaCaptura, whose client, transaction and client
 * key go to every dialog.
 */
#include "Captura.h"
#include "CapturaDialogos.h"
#include "Teclado.h"

#include "cashier/dlgRetiroi.h"
#include "cashier/wxPenStyleComboBox.h"
#include "data/Sesion.h"
#include "ui/dlgPideAutorizacion.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace {

using Retiro = PruebaCaptura;

// The box shown when the code dialog closes without a code; its wording differs from the code
// dialog's own message.
const char* const kSinClave = "No existe la clave de autorización o ya ha sido utilizada, Verifique !!!";

TEST_F(Retiro, UnProductoSinAutorizacionNoPideClave)
{
    const int vista = NuevoContrato(cliente, "01", 900);
    // The investment contract is not listed, so only one row appears.
    NuevoContrato(cliente, "03", 0, 1000);   // investments are not listed
    // A leftover id; the saved withdrawal must still carry 0.
    gAutorizacionId = 12;                    // left by someone else: not the withdrawal's
    dlgRetiroi d(nullptr, cliente, &transaccion, claveCliente.c_str());
    EXPECT_EQ(d.GetTitle(), "Retiro");
    Muestra(d);
    ASSERT_EQ(d.Contratos()->GetCount(), 1u);
    // The amount is typed before a contract is chosen.
    teclado::Escribe("150");
    EligeConTeclas(*d.Contratos(), 0);
    EXPECT_EQ(d.Producto()->GetValue(), "01");
    // The concept ends in a blank and a newline; it is saved trimmed.
    d.Concepto()->ChangeValue("Retiro para la renta \n");
    CapturaDialogos captura(wxID_OK);
    teclado::Pulsa(d, WXK_F10);

    EXPECT_TRUE(captura.titulos.empty());
    EXPECT_FALSE(d.IsShown());
    ASSERT_EQ(gRetiros.size(), 1u);
    const cRetiro& r = gRetiros.at(1);
    EXPECT_EQ(r.autorizacionid, 0);
    EXPECT_EQ(r.contratoid, vista);
    EXPECT_EQ(r.clienteid, cliente);
    EXPECT_STREQ(r.producto, "01");
    EXPECT_DOUBLE_EQ(r.importe, 150);
    EXPECT_DOUBLE_EQ(r.efectivo, 0);
    EXPECT_STREQ(r.concepto, "Retiro para la renta");
    EXPECT_STREQ(r.serie, "A01");
    // No code lookup may happen for this product.
    for (const auto& l : Llamadas())
        EXPECT_NE(l.funcion, "sautorizacion");
}

// The code dialog closed without a code: the box, nothing queued, the
// dialog as it was; the next F10 asks again and an accepted code goes with
// the withdrawal.
TEST_F(Retiro, UnProductoConAutorizacionPideLaClaveHastaQueSeAcepta)
{
    const int programado = NuevoContrato(cliente, "04", 900);
    const std::string clave = NuevaClave(cliente);
    dlgRetiroi d(nullptr, cliente, &transaccion, claveCliente.c_str());
    Muestra(d);
    teclado::Escribe("400");
    EligeConTeclas(*d.Contratos(), 0);
    EXPECT_EQ(d.Nombre()->GetValue(), "Ahorro programado");

    {
        // The cashier closes the code dialog with its close box.
        CapturaDialogos captura(wxID_CANCEL);
        teclado::Pulsa(d, WXK_F10);
        ASSERT_EQ(captura.titulos.size(), 2u);
        EXPECT_EQ(captura.titulos[0], "Autorizacion");
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_EQ(captura.cajas[0].mensaje, wxString::FromUTF8(kSinClave));
        EXPECT_EQ(captura.cajas[0].estilo & (wxICON_ERROR | wxCANCEL), wxICON_ERROR | wxCANCEL);
    }
    EXPECT_TRUE(gRetiros.empty());
    EXPECT_TRUE(d.IsShown());
    EXPECT_EQ(d.Importe()->GetValue(), "400");
    EXPECT_EQ(d.Contratos()->GetSelection(), 0);

    {
        // The callback types the code into the code dialog itself and presses F10 there, so only
        // that one dialog is recorded.
        CapturaDialogos captura(wxID_OK, [&](wxDialog* dialogo) {
            if (auto* pide = dynamic_cast<dlgPideAutorizacion*>(dialogo)) {
                Muestra(*pide);
                teclado::Escribe(clave);
                teclado::Pulsa(*pide, WXK_F10);
                EXPECT_FALSE(pide->IsShown());
            }
            return wxID_NONE;
        });
        teclado::Pulsa(d, WXK_F10);
        ASSERT_EQ(captura.titulos.size(), 1u);
        EXPECT_EQ(captura.titulos[0], "Autorizacion");
    }
    EXPECT_FALSE(d.IsShown());
    ASSERT_EQ(gRetiros.size(), 1u);
    EXPECT_EQ(std::to_string(gRetiros.at(1).autorizacionid), IdDeClave(clave));
    EXPECT_EQ(gRetiros.at(1).contratoid, programado);
    // The code is marked used once the withdrawal goes through.
    EXPECT_EQ(Estatus(clave), "1");
}

} // namespace
