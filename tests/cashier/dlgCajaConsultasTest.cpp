/*
 * Drives the cashier screen for demo client 700 by keyboard and toolbar, and reads the query
 * dialogs it opens while they are still open. The fixture loads the product and instrument
 * catalogues. Its helper types the rest of the key and presses F3, so each test starts with the
 * client found.
 */
#include "BaseDemo.h"
#include "CapturaDialogos.h"
#include "PruebaPantalla.h"
#include "Raton.h"
#include "Teclado.h"
#include "cashier/dlgCaja.h"
#include "data/Catalogos.h"
#include "data/CopiaAcotada.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "reports/dlgConsultaFoto.h"
#include "reports/dlgConsultaH.h"
#include "reports/dlgConsultaHD.h"
#include "reports/dlgConsultaPR.h"
#include "ui/Dialogos.h"

#include <gtest/gtest.h>
#include <wx/grid.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

// The cashier screen of cashier A01 with demo client 700 found, whose
// savings, loan and photo the queries show.
class PruebaCajaConsultas : public demo::PruebaPantalla
{
protected:
    void SetUp() override
    {
        demo::PruebaPantalla::SetUp();
        if (HasFatalFailure())
            return;
        Carga({CargaProductosP, CargaInstrumentos});
    }

    void AbreConCliente(dlgCaja& d, const char* resto)
    {
        ASSERT_TRUE(teclado::Activa(d));
        // The screen opens with the keyboard in the key field, after "01".
        ASSERT_TRUE(teclado::TieneFoco(*d.Clave()));
        teclado::Escribe(resto);
        // The capture answers the notices that F3 brings up for the client, so the look-up does
        // not wait on them.
        CapturaDialogos avisos;
        teclado::Pulsa(d, WXK_F3);
        ASSERT_EQ(d.ClienteId(), 700);
    }
};

} // namespace

TEST_F(PruebaCajaConsultas, UnDepositoRegistradoEnLaPantallaSeVeEnF9YEnElAnalitico)
{
    // The balance before, so that after F10 the expected balance is this plus the 1,500 deposited.
    const std::string antes = Admin("select saldo from contrato where contratoid = 700");
    dlgCaja d(nullptr);
    AbreConCliente(d, "000700");
    cDeposito deposito;
    deposito.clienteid = 700;
    deposito.contratoid = 700;
    CopiaCampo(deposito.serie, gSerie);
    CopiaCampo(deposito.producto, "01");
    CopiaCampo(deposito.clave, "01000700");
    deposito.importe = 1500;
    // Queued as the capture dialogs queue a deposit, so F10 has exactly this item to register.
    AgregaPendiente(gDepositos, deposito);
    {
        CapturaDialogos cajas(wxID_YES);
        teclado::Pulsa(d, WXK_F10);
        // Yes answers "Registrar ?"; the second box is the folio message that follows a
        // registration.
        ASSERT_EQ(cajas.cajas.size(), 2u);
        EXPECT_EQ(cajas.cajas[1].titulo, "Mensaje");
    }
    // For example, a contract holding 1000.00 must now hold 2500.00, and both query screens must
    // show that text.
    const double saldo = std::stod(antes) + 1500;
    ASSERT_DOUBLE_EQ(std::stod(Admin("select saldo from contrato where contratoid = 700")), saldo);

    // The registration ended the client; the key again, then F9.
    AbreConCliente(d, "000700");
    wxString saldoVisto, ultimo, ultimoSaldo;
    size_t filas = 0;
    // The callback runs while each dialog is open, so the grids are read before it closes; only
    // the savings query is inspected.
    CapturaDialogos consulta(wxID_OK, [&](wxDialog* dialogo) {
        if (auto* h = dynamic_cast<dlgConsultaH*>(dialogo)) {
            saldoVisto = h->Rejilla()->GetCellValue(0, 3);
            // The contract's analytic, as its double click opens it.
            dlgConsultaHD analitico(h, 700, h->Rejilla()->GetCellValue(0, 1), 700);
            filas = analitico.Tabla().size();
            // Column 3 of the row before the last is the deposit's amount and column 5 the balance
            // after it; with fewer than two rows both stay empty and the checks fail.
            if (filas >= 2) {
                ultimo = analitico.Tabla()[filas - 2][3];
                ultimoSaldo = analitico.Tabla()[filas - 2][5];
            }
        }
        return wxID_NONE;
    });
    teclado::Pulsa(d, WXK_F9);
    ASSERT_EQ(consulta.titulos, std::vector<wxString>{"Consulta de Haberes"});
    EXPECT_EQ(saldoVisto, cMoneda(saldo).Texto());
    EXPECT_EQ(ultimo, "1,500.00");
    EXPECT_EQ(ultimoSaldo, cMoneda(saldo).Texto());
}

TEST_F(PruebaCajaConsultas, F8YFotoAbrenLosPrestamosYLaFotoDelCliente)
{
    dlgCaja d(nullptr);
    AbreConCliente(d, "000700");
    wxString referencia;
    bool foto = false;
    CapturaDialogos consultas(wxID_OK, [&](wxDialog* dialogo) {
        // Both query dialogs pass through the same callback; each cast picks the one it reads.
        if (auto* pr = dynamic_cast<dlgConsultaPR*>(dialogo))
            referencia = pr->Rejilla()->GetCellValue(0, 1);
        if (auto* f = dynamic_cast<dlgConsultaFoto*>(dialogo))
            foto = f->Foto()->GetBitmap().IsOk();
        return wxID_NONE;
    });
    teclado::Pulsa(d, WXK_F8);
    EXPECT_EQ(referencia, "I01-000700");
    // The photo is reached through the toolbar, found by its window name under the screen.
    auto* barra = dynamic_cast<wxToolBar*>(wxWindow::FindWindowByName("toolbar", &d));
    ASSERT_NE(barra, nullptr);
    ASSERT_TRUE(ClicHerramienta(*barra, ID_CAJA_FOTO));
    EXPECT_TRUE(foto);
    // Titles come in opening order, loans first.
    EXPECT_EQ(consultas.titulos, (std::vector<wxString>{"Consulta de Saldos de Prestamos", "Consulta de Foto"}));
}
