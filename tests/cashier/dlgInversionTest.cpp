/*
 * Tests the investment dialog: which of the client's contracts it lists, how choosing one fills
 * the amount, and what F10 appends to gInversiones. It also checks that a contract already
 * captured in the same transaction is refused. Inversion is PruebaCaptura, whose client,
 * transaction and client key are passed to every dialog. Contracts are created, and their status
 * or amount changed, through the admin connection to set up each case.
 */
#include "Captura.h"
#include "CapturaDialogos.h"
#include "Teclado.h"

#include "cashier/dlgInversion.h"

#include <gtest/gtest.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

namespace {

using Inversion = PruebaCaptura;

TEST_F(Inversion, ListaLosContratosEnEsperaDeCualquierProductoYTomaElImporteAlGuardar)
{
    // This contract and the one below are listed; the third is not. The test thereby pins the rule
    // that only contracts waiting for an investment appear, whatever their product.
    const int plazo = NuevoContrato(cliente, "03", 0, 12345.5);
    const int vista = NuevoContrato(cliente, "01", 0, 300);
    // Status 4 is set directly so that an "01" contract also waits for an investment and is
    // listed.
    Admin("update contrato set estatuscontratoid = 4 where contratoid = $1::integer", {std::to_string(vista)});
    NuevoContrato(cliente, "01", 100);   // open: not waiting for an investment

    // A pending investment is queued first, so the saved one must land after it, at position 2.
    cInversion previa;
    AgregaPendiente(gInversiones, previa);

    dlgInversion d(nullptr, cliente, &transaccion, claveCliente.c_str());
    EXPECT_EQ(d.GetTitle(), wxString::FromUTF8("Inversión"));
    Muestra(d);
    ASSERT_EQ(d.Contratos()->GetCount(), 2u);
    EXPECT_EQ(d.Contratos()->GetString(0).utf8_string(), Item(plazo));
    EXPECT_EQ(d.Contratos()->GetString(1).utf8_string(), Item(vista));
    // The amount only shows the contract's: the first key chooses the contract.
    EXPECT_EQ(d.FindFocus(), d.Contratos());

    // Choosing the second row shows 300.00; choosing the first shows 12,345.50, with a thousands
    // separator and two decimals.
    EligeConTeclas(*d.Contratos(), 1);
    EXPECT_EQ(d.Importe()->GetValue(), "300.00");
    EligeConTeclas(*d.Contratos(), 0);
    EXPECT_EQ(d.Importe()->GetValue(), "12,345.50");

    // The server's amount at the moment of saving is the one that counts.
    Admin("update contrato set monto = 20000 where contratoid = $1::integer", {std::to_string(plazo)});
    CapturaDialogos captura(wxID_OK);
    teclado::Pulsa(d, WXK_F10);
    EXPECT_TRUE(captura.titulos.empty());
    EXPECT_FALSE(d.IsShown());
    ASSERT_EQ(gInversiones.size(), 2u);
    // gInversiones is looked up by position counted from 1.
    const cInversion& i = gInversiones.at(2);
    EXPECT_EQ(i.contratoid, plazo);
    EXPECT_DOUBLE_EQ(i.importe, 20000);
    EXPECT_DOUBLE_EQ(i.efectivo, 0);
    EXPECT_STREQ(i.producto, "03");
    EXPECT_EQ(i.clienteid, cliente);
    EXPECT_EQ(i.numero, 0);
    EXPECT_STREQ(i.serie, "A01");
    // The key stored is the client key given to the constructor.
    EXPECT_STREQ(i.clave, claveCliente.c_str());

    // A second one goes after it.
    dlgInversion otra(nullptr, cliente, &transaccion, claveCliente.c_str());
    Muestra(otra);
    EligeConTeclas(*otra.Contratos(), 1);
    teclado::Pulsa(otra, WXK_F10);
    ASSERT_EQ(gInversiones.size(), 3u);
    EXPECT_EQ(gInversiones.at(3).contratoid, vista);
}

TEST_F(Inversion, LaMismaInversionNoSeCapturaDosVecesEnUnaTransaccion)
{
    const int plazo = NuevoContrato(cliente, "03", 0, 10000);
    // Both rounds pick the same contract: the first F10 saves silently, and the second must be
    // refused.
    for (int vez = 1; vez <= 2; ++vez) {
        dlgInversion d(nullptr, cliente, &transaccion, claveCliente.c_str());
        Muestra(d);
        EligeConTeclas(*d.Contratos(), 0);
        CapturaDialogos captura(wxID_OK);
        teclado::Pulsa(d, WXK_F10);
        if (vez == 1) {
            EXPECT_TRUE(captura.titulos.empty());
            continue;
        }
        // The second time the chooser says why and keeps the dialog open.
        EXPECT_EQ(Vistas(captura), (Cajas{{"Error", wxString::FromUTF8("La inversión del contrato " + Item(plazo).substr(3) +
                                                                      " ya está capturada en esta transacción")}}));
        EXPECT_TRUE(d.IsShown());
    }
    ASSERT_EQ(gInversiones.size(), 1u);
    EXPECT_EQ(gInversiones.at(1).contratoid, plazo);
}

TEST_F(Inversion, UnClienteSinContratosEnEsperaTieneLaListaVacia)
{
    // Only an open contract exists, so nothing is waiting and the list is empty.
    NuevoContrato(cliente, "01", 100);
    dlgInversion d(nullptr, cliente, &transaccion, claveCliente.c_str());
    EXPECT_EQ(d.Contratos()->GetCount(), 0u);
}

} // namespace
