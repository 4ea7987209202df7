/*
 * Drives the normal-deposit dialog with simulated keys and checks what it lists, what it saves
 * into gDepositos and what it prints to standard output. Each test builds the dialog for the
 * fixture's client, shows it, fills its boxes and saves with F10. The last two tests check the
 * limits on the concept box and on the saved text fields.
 */
#include "Captura.h"
#include "CapturaDialogos.h"
#include "Teclado.h"

#include "cashier/dlgDepositoNormal.h"
#include "cashier/dlgRetiroi.h"
#include "cashier/wxPenStyleComboBox.h"
#include "data/Latin1.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace {

using DepositoNormal = PruebaCaptura;

TEST_F(DepositoNormal, LaListaDejaFueraLasInversionesYGuardaConF10LoQueSeTecleo)
{
    // Four contracts are made, but only the client's two that are not product 03 should be listed,
    // in the order they were created.
    const int vista = NuevoContrato(cliente, "01", 100);
    NuevoContrato(cliente, "03", 0, 5000);   // an investment product: not listed
    const int programado = NuevoContrato(cliente, "04", 300);
    NuevoContrato(NuevoCliente(), "01", 50); // another client's

    cDeposito previo;
    // A deposit is already pending, so the new one must be added after it rather than replace it.
    AgregaPendiente(gDepositos, previo);

    dlgDepositoNormal d(nullptr, cliente, &transaccion, claveCliente.c_str());
    Muestra(d);
    ASSERT_EQ(d.Contratos()->GetCount(), 2u);
    EXPECT_EQ(d.Contratos()->GetString(0).utf8_string(), Item(vista));
    EXPECT_EQ(d.Contratos()->GetString(1).utf8_string(), Item(programado));
    EXPECT_EQ(d.Contratos()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(d.FindFocus(), d.Importe());

    // This text goes into the amount box, which holds focus. The thousands comma must be accepted,
    // giving 1250.5.
    teclado::Escribe("1,250.5");
    // Moving to the second item and back checks that the product and name boxes follow the latest
    // choice.
    EligeConTeclas(*d.Contratos(), 1);
    EligeConTeclas(*d.Contratos(), 0);
    EXPECT_EQ(d.Producto()->GetValue(), "01");
    EXPECT_EQ(d.Nombre()->GetValue(), "Ahorro a la vista");
    d.Concepto()->SetFocus();
    // The leading spaces survive but the trailing ones are dropped, as the stored concept below
    // shows.
    teclado::Escribe("  Ahorro de tandas  ");
    testing::internal::CaptureStdout();
    teclado::Pulsa(d, WXK_F10);
    const std::string traza = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(d.IsShown());
    ASSERT_EQ(gDepositos.size(), 2u);
    // The earlier pending deposit sits at 1, so the new record is read at 2.
    const cDeposito& r = gDepositos.at(2);
    EXPECT_EQ(r.clienteid, cliente);
    EXPECT_EQ(r.contratoid, vista);
    EXPECT_EQ(r.numero, 0);
    EXPECT_STREQ(r.producto, "01");
    EXPECT_DOUBLE_EQ(r.importe, 1250.5);
    EXPECT_DOUBLE_EQ(r.efectivo, 0);
    EXPECT_STREQ(r.serie, "A01");
    EXPECT_STREQ(r.clave, claveCliente.c_str());
    EXPECT_STREQ(r.concepto, "  Ahorro de tandas");
    EXPECT_EQ(std::string(r.fecha.textoAmd), std::string(cFecha::Hoy().textoAmd));
    EXPECT_EQ(r.transaccionid, 0);
    // The trace names the chosen contract by its list text without the first three characters, and
    // prints the amount with two decimals.
    EXPECT_NE(traza.find("Contrato --> " + Item(vista).substr(3)), std::string::npos) << traza;
    EXPECT_NE(traza.find("1250.50\n"), std::string::npos) << traza;
}

// GTK takes no maximum length on a multi-line field: the concept keeps its
// 120 characters by itself, whatever is typed at the end or in the middle.
TEST_F(DepositoNormal, ElConceptoNoPasaDe120Caracteres)
{
    dlgDepositoNormal d(nullptr, cliente, &transaccion, claveCliente.c_str());
    Muestra(d);
    d.Concepto()->SetFocus();
    d.Concepto()->ChangeValue(std::string(118, 'x'));
    d.Concepto()->SetInsertionPointEnd();
    // 118 plus 2 reaches the 120 limit, so only "ab" of the six letters is kept.
    teclado::Escribe("abcdef");
    EXPECT_EQ(d.Concepto()->GetValue(), std::string(118, 'x') + "ab");
    // An insertion in the middle of a full box is refused whole, and the caret stays at 10.
    d.Concepto()->SetInsertionPoint(10);
    teclado::Escribe("123");
    EXPECT_EQ(d.Concepto()->GetValue(), std::string(118, 'x') + "ab");
    EXPECT_EQ(d.Concepto()->GetInsertionPoint(), 10);
}

// Texts longer than the record's fields are cut, never overflow them.
TEST_F(DepositoNormal, UnaClaveLargaSeRecortaAlCampoDelDeposito)
{
    NuevoContrato(cliente, "01", 100);
    const std::string larga(40, 'K');
    dlgDepositoNormal d(nullptr, cliente, &transaccion, larga.c_str());
    Muestra(d);
    d.Importe()->ChangeValue("10");
    d.Contratos()->SetSelection(0);
    // ChangeValue skips the typing limit, so all 309 characters reach the save.
    d.Concepto()->ChangeValue(wxString::FromUTF8("Depósito ") + wxString(std::string(300, 'c')));
    teclado::Pulsa(d, WXK_F10);
    ASSERT_EQ(gDepositos.size(), 1u);
    // The 40-character key is stored as its first 20.
    EXPECT_EQ(std::string(gDepositos.at(1).clave), std::string(20, 'K'));
    // "Depósito " takes 9 Latin-1 bytes, so 249 of the 300 c fill the concept up to 258
    // characters.
    EXPECT_EQ(std::string(gDepositos.at(1).concepto), ALatin1(wxString::FromUTF8("Depósito ")) + std::string(249, 'c'));
}

} // namespace
