/*
 * Captures a deposit, an investment and a withdrawal through the cashier dialogs by simulated
 * keys, then registers the transaction against the demo database and checks the movement calls,
 * their cash and the balances they leave. Each dialog block leaves one pending entry in
 * gDepositos, gInversiones or gRetiros, all tied to the fixture's transaccion. CapturaDialogos
 * hands each dialog opened inside it to the callback, and the dynamic_cast picks the one to drive.
 * Registration runs only after all three captures and after a counted 500 bill is queued in
 * gTabulaciones as the cash received.
 */
#include "Captura.h"
#include "CapturaDialogos.h"
#include "Teclado.h"

#include "cashier/dlgDepositoNormal.h"
#include "cashier/dlgDepositoi.h"
#include "cashier/dlgInversion.h"
#include "cashier/dlgRetiroi.h"
#include "cashier/wxPenStyleComboBox.h"
#include "data/BloqueTransaccion.h"
#include "ui/dlgPideAutorizacion.h"

#include <gtest/gtest.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace {

using CapturaRegistro = PruebaCaptura;

// Reads a numeric argument as a double so that "300" and "300.000000" compare equal; text atof
// cannot read comes out as 0.
double Cifra(const std::string& texto)
{
    return std::atof(texto.c_str());
}

// A deposit and an investment through the chooser and a withdrawal with a
// code through its own dialog, as the cashier screen opens them, then the
// registration of the transaction with 500 in cash.
TEST_F(CapturaRegistro, LoCapturadoSeRegistraConSusContratosYElEfectivoRepartido)
{
    // The starting amounts show up in the closing balances: 100 + 300 = 400 for vista, 1000 − 200
    // = 800 for programado, and 0 + 700 = 700 for plazo, 700 being the investment's amount.
    const int vista = NuevoContrato(cliente, "01", 100);
    const int programado = NuevoContrato(cliente, "04", 1000);
    const int plazo = NuevoContrato(cliente, "03", 0, 700);
    // The withdrawal asks for this code; afterwards its status reads "1" and its id is stored as
    // the withdrawal's authorization.
    const std::string clave = NuevaClave(cliente);
    const cFecha hoy = cFecha::Hoy();

    {
        // F2 on the chooser opens the normal deposit dialog, where the callback types 300, picks
        // item 0 (vista, as the assertion on gDepositos shows), writes the concept and accepts
        // with F10.
        dlgDepositoi elector(nullptr, cliente, &transaccion, claveCliente.c_str(), hoy);
        Muestra(elector);
        CapturaDialogos captura(wxID_OK, [&](wxDialog* dialogo) {
            if (auto* d = dynamic_cast<dlgDepositoNormal*>(dialogo)) {
                Muestra(*d);
                teclado::Escribe("300");
                EligeConTeclas(*d->Contratos(), 0);
                d->Concepto()->SetFocus();
                teclado::Escribe("Ahorro semanal");
                teclado::Pulsa(*d, WXK_F10);
            }
            return wxID_NONE;
        });
        // The chooser is expected to close once the deposit it opened is accepted.
        teclado::Pulsa(elector, WXK_F2);
        EXPECT_FALSE(elector.IsShown());
    }
    {
        dlgDepositoi elector(nullptr, cliente, &transaccion, claveCliente.c_str(), hoy);
        Muestra(elector);
        CapturaDialogos captura(wxID_OK, [&](wxDialog* dialogo) {
            if (auto* d = dynamic_cast<dlgInversion*>(dialogo)) {
                Muestra(*d);
                // Item 0 of the investment dialog's list is the term contract, as the assertion on
                // gInversiones shows.
                EligeConTeclas(*d->Contratos(), 0);
                teclado::Pulsa(*d, WXK_F10);
            }
            return wxID_NONE;
        });
        teclado::Pulsa(elector, WXK_F3);
        EXPECT_FALSE(elector.IsShown());
    }
    {
        dlgRetiroi d(nullptr, cliente, &transaccion, claveCliente.c_str());
        Muestra(d);
        teclado::Escribe("200");
        // Item 1 of the withdrawal list is programado, as the assertion on gRetiros shows; the
        // amount and contract are set before F10 brings up the code dialog.
        EligeConTeclas(*d.Contratos(), 1);
        CapturaDialogos captura(wxID_OK, [&](wxDialog* dialogo) {
            if (auto* pide = dynamic_cast<dlgPideAutorizacion*>(dialogo)) {
                Muestra(*pide);
                teclado::Escribe(clave);
                teclado::Pulsa(*pide, WXK_F10);
            }
            return wxID_NONE;
        });
        teclado::Pulsa(d, WXK_F10);
        EXPECT_FALSE(d.IsShown());
    }

    // Each capture left exactly one pending entry, keyed from 1.
    ASSERT_EQ(gDepositos.size(), 1u);
    ASSERT_EQ(gInversiones.size(), 1u);
    ASSERT_EQ(gRetiros.size(), 1u);
    EXPECT_EQ(gDepositos.at(1).contratoid, vista);
    EXPECT_STREQ(gDepositos.at(1).concepto, "Ahorro semanal");
    EXPECT_EQ(gInversiones.at(1).contratoid, plazo);
    EXPECT_DOUBLE_EQ(gInversiones.at(1).importe, 700);
    EXPECT_EQ(gRetiros.at(1).contratoid, programado);
    const std::string autorizacion = IdDeClave(clave);
    EXPECT_EQ(std::to_string(gRetiros.at(1).autorizacionid), autorizacion);
    EXPECT_EQ(Estatus(clave), "1");

    // The count the cash comes from: one bill of 500 received.
    cTabulacion billete;
    billete.sucursalid = 1;
    billete.instrumentoid = 18;
    billete.cantidad = 1;
    billete.valor = 500;
    billete.importe = 500;
    AgregaPendiente(gTabulaciones, billete);
    MarcaInicio();
    transaccion.efectivo = 500;
    transaccion.fecha = hoy;
    // The registration's printed trace is captured and dropped so that it stays out of the test
    // output.
    testing::internal::CaptureStdout();
    ASSERT_NO_THROW(transaccion.Registra());
    testing::internal::GetCapturedStdout();
    // No transaction level is left open after Registra.
    EXPECT_EQ(gNivelTransaccion, 0);

    const std::string tid = std::to_string(transaccion.transaccionid), cli = std::to_string(cliente);
    std::vector<demo::Llamada> movimientos;
    for (const auto& l : Llamadas())
        if (l.funcion == "fdeposito" || l.funcion == "fretiro")
            movimientos.push_back(l);
    ASSERT_EQ(movimientos.size(), 3u);
    struct
    {
        const char* funcion;
        int contrato;
        const char* producto;
        double importe, efectivo;
        const char* concepto;
    } esperado[] = {
        {"fdeposito", vista, "01", 300, 300, "Ahorro semanal"},
        {"fretiro", programado, "04", 200, 0, ""},
        {"fdeposito", plazo, "03", 700, 200, ""},   // the cash left after the deposit
    };
    // Every call starts with the transaction id, client, "0", contract, serie A01, date as
    // year-month-day text, product, amount, cash and concept. Of the 500 in cash, 300 goes with
    // the deposit, the withdrawal carries none, and the remaining 200 goes with the investment's
    // deposit.
    for (size_t i = 0; i < 3; ++i) {
        const auto& a = movimientos[i].argumentos;
        const auto& e = esperado[i];
        EXPECT_EQ(movimientos[i].funcion, e.funcion);
        ASSERT_GE(a.size(), 10u);
        EXPECT_EQ(a[0], tid);
        EXPECT_EQ(a[1], cli);
        EXPECT_EQ(a[2], "0");
        EXPECT_EQ(a[3], std::to_string(e.contrato)) << e.funcion;
        EXPECT_EQ(a[4], "A01");
        EXPECT_EQ(a[5], std::string(hoy.textoAmd));
        EXPECT_EQ(a[6], e.producto);
        EXPECT_DOUBLE_EQ(Cifra(a[7]), e.importe) << e.funcion;
        EXPECT_DOUBLE_EQ(Cifra(a[8]), e.efectivo) << e.funcion;
        EXPECT_EQ(a[9], e.concepto);
    }
    // Only the withdrawal carries an eleventh argument, the id of the code that authorised it.
    ASSERT_EQ(movimientos[1].argumentos.size(), 11u);
    EXPECT_EQ(movimientos[1].argumentos[10], autorizacion);

    EXPECT_DOUBLE_EQ(Cifra(Saldo(vista)), 400);
    EXPECT_DOUBLE_EQ(Cifra(Saldo(programado)), 800);
    EXPECT_DOUBLE_EQ(Cifra(Saldo(plazo)), 700);
    // After the investment, the term contract's status reads 1.
    EXPECT_EQ(Admin("select estatuscontratoid from contrato where contratoid = $1::integer", {std::to_string(plazo)}),
              "1");
}

} // namespace
