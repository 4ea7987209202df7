/*
 * Drives the group-payment dialog dlgAbonoGrupal in a real window. Each test opens the dialog for
 * a seeded group client, picks the group loan from the combo, types into the grid or the amount
 * field, and presses F5 to spread an amount or F10 to queue the payments. The tests check the
 * columns and totals loaded after scalculopagogrupo, the recalculation after edits, the error
 * boxes and where focus lands after them, and what F10 puts in gAbonos and gDepositos. A
 * cTransaccion then registers that queue in the database. EligePrimero and Captura fire the widget
 * events by hand, while Teclea goes through real keyboard input.
 */
#include "Abonos.h"
#include "CapturaDialogos.h"
#include "DialogosReales.h"
#include "Raton.h"
#include "Teclado.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "loans/dlgAbonoGrupal.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

namespace {

using demo::cPrestamoPrueba;
using demo::DosCuotasAtrasado;
using G = dlgAbonoGrupal;

// Chooses the first loan of the list, as a click on it does.
void EligePrimero(dlgAbonoGrupal& d)
{
    // Being an ASSERT in a void helper, a failure only returns from the helper, not from the test.
    ASSERT_GE(d.Lista()->GetCount(), 1u);
    d.Lista()->SetSelection(0);
    // SetSelection sends no wxEVT_COMBOBOX, so the event the dialog listens for is built and
    // processed here.
    wxCommandEvent evento(wxEVT_COMBOBOX, d.Lista()->GetId());
    evento.SetEventObject(d.Lista());
    evento.SetInt(0);
    d.Lista()->GetEventHandler()->ProcessEvent(evento);
}

// A cell typed in and committed, as the grid reports an edit.
void Captura(dlgAbonoGrupal& d, int fila, int columna, const wxString& texto)
{
    // SetCellValue raises no wxEVT_GRID_CELL_CHANGED, so the event is sent afterwards to run the
    // dialog's edit handler.
    d.Rejilla()->SetCellValue(fila, columna, texto);
    wxGridEvent evento(d.Rejilla()->GetId(), wxEVT_GRID_CELL_CHANGED, d.Rejilla(), fila, columna);
    d.Rejilla()->GetEventHandler()->ProcessEvent(evento);
}

std::vector<wxString> Columna(dlgAbonoGrupal& d, int columna)
{
    std::vector<wxString> valores;
    // Stops one row short to skip the trailing empty row.
    for (int i = 0; i < d.Rejilla()->GetNumberRows() - 1; ++i)
        valores.push_back(d.Rejilla()->GetCellValue(i, columna));
    return valores;
}

class AbonoGrupal : public demo::PruebaAbonos
{
protected:
    // Members whose SubTotal is exactly their instalment: one due today and
    // no days of interest; a SubTotal of 0 has its first instalment ahead.
    std::vector<demo::cMiembroPrueba> GrupoDeCuotas(const std::vector<double>& cuotas, std::string& clave)
    {
        std::vector<cPrestamoPrueba> miembros;
        for (double c : cuotas) {
            cPrestamoPrueba p;
            // A 0 becomes a 100 instalment whose first payment is 7 days away, so its SubTotal
            // shows 0.
            p.cuota = c > 0 ? c : 100;
            p.monto = p.saldo = p.cuota * p.plazo;
            p.primerPagoHace = c > 0 ? 0 : -7;
            miembros.push_back(p);
        }
        return NuevoGrupo(miembros, clave);
    }

    // Three members: the first owes one instalment and 14 days of interest,
    // the second is two instalments behind (late interest 50.00, interest
    // 80.00, VAT 20.80, balance 1,000.00), the third owes 7 days.
    std::vector<demo::cMiembroPrueba> GrupoDeTres(std::string& clave)
    {
        cPrestamoPrueba a;
        a.ultimoAbonoHace = 14;
        // The guarantee column shows 400 minus the 100 already held, that is 300.
        a.garantialiquida = 400;
        a.saldoGarantia = 100;
        const cPrestamoPrueba b = DosCuotasAtrasado();
        // The copy keeps the 100 already held, but with no guarantee required its guarantee column
        // shows 0.
        cPrestamoPrueba c = a;
        c.ultimoAbonoHace = 7;
        c.garantialiquida = 0;
        return NuevoGrupo({a, b, c}, clave);
    }

    // A cell clicked, typed with the keyboard and committed with Return.
    static void Teclea(wxGrid& g, int fila, int columna, const char* texto)
    {
        ClicCelda(g, fila, columna);
        teclado::Escribe(texto);
        teclado::Pulsa(g, WXK_RETURN);
    }

    // Two members; the second has neither a guarantee nor a fines contract.
    std::vector<demo::cMiembroPrueba> ConUnoSinContratos(std::string& clave)
    {
        cPrestamoPrueba sinContratos;
        sinContratos.garantiaContrato = false;
        sinContratos.multaContrato = false;
        return NuevoGrupo({cPrestamoPrueba(), sinContratos}, clave);
    }

    // The group's loan chosen, both payments emptied and only this cell typed.
    static void SoloLaCelda(dlgAbonoGrupal& d, int fila, int columna, const char* texto)
    {
        EligePrimero(d);
        // Both payments are emptied so that only the cell typed next has anything to queue.
        for (int f = 0; f < 2; ++f)
            Captura(d, f, G::colPago, "");
        Captura(d, fila, columna, texto);
    }

    std::unique_ptr<dlgAbonoGrupal> Abre(int cliente)
    {
        // The constructor prints its queries to stdout; they are kept in traza.
        testing::internal::CaptureStdout();
        auto d = std::make_unique<dlgAbonoGrupal>(nullptr, cliente, "01TCLAVE", cFecha(demo::kFechaPrueba));
        traza = testing::internal::GetCapturedStdout();
        d->Show();
        return d;
    }

    std::string traza;
};

TEST_F(AbonoGrupal, CargaLosMiembrosConSusColumnasYTotales)
{
    std::string clave;
    const auto m = GrupoDeTres(clave);
    auto d = Abre(m[0].cliente);
    // A result of 0 from rfind with start 0 means the trace begins with this text.
    EXPECT_EQ(traza.rfind("AbonoPrestamo\n01TCLAVE\nselect * from sprestamosvigentes", 0), 0u) << traza;
    EXPECT_EQ(d->GetTitle(), "Abono Grupal");
    // Before a loan is chosen the grid keeps its built size of 21 rows and 21 columns.
    EXPECT_EQ(d->Rejilla()->GetNumberRows(), 21);
    EXPECT_EQ(d->Rejilla()->GetNumberCols(), 21);
    ASSERT_EQ(d->Lista()->GetCount(), 1u);
    EXPECT_EQ(d->Lista()->GetString(0), wxString(clave + " PRUEBA 4,000.00"));
    EXPECT_EQ(d->Lista()->GetSelection(), wxNOT_FOUND);

    EligePrimero(*d);
    const auto llamadas = Llamadas();
    ASSERT_FALSE(llamadas.empty());
    EXPECT_EQ(llamadas.back().funcion, "scalculopagogrupo");
    EXPECT_EQ(llamadas.back().argumentos,
              (std::vector<std::string>{std::to_string(m[0].cliente), clave, demo::kFechaPrueba}));

    wxGrid& g = *d->Rejilla();
    ASSERT_EQ(g.GetNumberRows(), 4);   // three members and the trailing empty row
    EXPECT_EQ(Columna(*d, G::colPrestamo),
              (std::vector<wxString>{std::to_string(m[0].prestamo), std::to_string(m[1].prestamo),
                                     std::to_string(m[2].prestamo)}));
    EXPECT_EQ(Columna(*d, G::colNumero), (std::vector<wxString>{"1", "2", "3"}));
    EXPECT_EQ(Columna(*d, G::colClave), (std::vector<wxString>{m[0].clave, m[1].clave, m[2].clave}));
    // Row 1: 250 + 93.33 + 0 + 14.93 gives a SubTotal of 358.26, and with the 300 guarantee a
    // TOTAL of 658.26. Row 2: 750 + 80 + 50 + 20.80 gives 900.80, plus the 40 fine 940.80. VAT is
    // 16% of interest plus late interest, so 20.80 is 16% of 130.
    EXPECT_EQ(Columna(*d, G::colCapital), (std::vector<wxString>{"250.00", "750.00", "250.00"}));
    EXPECT_EQ(Columna(*d, G::colInteres), (std::vector<wxString>{"93.33", "80.00", "46.67"}));
    EXPECT_EQ(Columna(*d, G::colMoratorio), (std::vector<wxString>{"0.00", "50.00", "0.00"}));
    EXPECT_EQ(Columna(*d, G::colIva), (std::vector<wxString>{"14.93", "20.80", "7.47"}));
    EXPECT_EQ(Columna(*d, G::colSubTotal), (std::vector<wxString>{"358.26", "900.80", "304.14"}));
    EXPECT_EQ(Columna(*d, G::colPago), (std::vector<wxString>{"358.26", "900.80", "304.14"}));
    EXPECT_EQ(Columna(*d, G::colGarantia), (std::vector<wxString>{"300.00", "0.00", "0.00"}));
    EXPECT_EQ(Columna(*d, G::colMulta), (std::vector<wxString>{"0.00", "40.00", "0.00"}));
    EXPECT_EQ(Columna(*d, G::colTotal), (std::vector<wxString>{"658.26", "940.80", "304.14"}));
    EXPECT_EQ(Columna(*d, G::colSaldo), (std::vector<wxString>{"4,000.00", "1,000.00", "4,000.00"}));
    EXPECT_EQ(Columna(*d, G::colContrato1)[1], std::to_string(m[1].contratoGarantia));
    EXPECT_EQ(Columna(*d, G::colContrato2)[1], std::to_string(m[1].contratoMulta));
    EXPECT_EQ(Columna(*d, G::colProd1)[0], "GL");
    EXPECT_EQ(Columna(*d, G::colProd2)[0], "MS");
    EXPECT_EQ(Columna(*d, 16)[1], "14");   // "Atraso": four paid, the fifth fell due 14 days ago
    // The amount owed is 358.26 + 900.80 + 304.14 = 1563.20, and the grand total is that plus the
    // 300 guarantee and the 40 fine.
    EXPECT_NEAR(d->TotalDebido(), 1563.20, 1e-9);
    const wxString totales[4] = {"1,563.20", "300.00", "40.00", "1,903.20"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d->Total(i)->GetValue(), totales[i]);

    // Only the three input columns and the hidden ones take typing.
    for (int c = 0; c < G::kColumnas; ++c) {
        // Columns from colPago to colMulta, and 14 to 17, are editable; every other column is
        // read-only.
        const bool editable = (c >= G::colPago && c <= G::colMulta) || (c >= 14 && c <= 17);
        EXPECT_EQ(g.IsReadOnly(0, c), !editable) << "column " << c;
    }
    // Of the columns 14 to 17, only 16 ("Atraso") has a width.
    for (int c : {0, 14, 15, 17})
        EXPECT_EQ(g.GetColSize(c), 0) << "column " << c;
    EXPECT_EQ(g.GetCellBackgroundColour(0, G::colPago), wxColour(255, 255, 200));
    EXPECT_EQ(g.GetCellBackgroundColour(0, G::colSaldo), wxColour(255, 0, 0));
    EXPECT_EQ(g.GetColLabelValue(G::colGarantia), "Garantia (GL)");
    // Every visible title and cell is read whole ("Moratorio", "Multa (MS)",
    // the members' names), measured in its own font.
    {
        wxClientDC dc(&g);
        for (int c = 0; c < G::kColumnas; ++c) {
            // Hidden columns are skipped because nothing in them can be read.
            if (g.GetColSize(c) == 0)
                continue;
            dc.SetFont(g.GetLabelFont());
            // The 8 pixels leave room for the cell margins.
            EXPECT_LE(dc.GetTextExtent(g.GetColLabelValue(c)).GetWidth() + 8, g.GetColSize(c))
                << g.GetColLabelValue(c);
            for (int r = 0; r < g.GetNumberRows(); ++r) {
                dc.SetFont(g.GetCellFont(r, c));
                EXPECT_LE(dc.GetTextExtent(g.GetCellValue(r, c)).GetWidth() + 8, g.GetColSize(c))
                    << g.GetCellValue(r, c);
            }
        }
    }

    // Choosing the loan again reloads and discards what was typed.
    Captura(*d, 0, G::colPago, "5");
    // Choosing again reloads the rows from the server.
    EligePrimero(*d);
    EXPECT_EQ(g.GetCellValue(0, G::colPago), "358.26");
    EXPECT_EQ(d->Total(0)->GetValue(), "1,563.20");
}

TEST_F(AbonoGrupal, F5ReparteLaCantidadEnOrden)
{
    // Cases: 1000 fills the SubTotals in order (400, 350, then the 250 left). 1050.01 is one cent
    // over the 1050 owed. A member whose SubTotal is 0 is left empty. 491.05 exactly covers both.
    struct
    {
        std::vector<double> cuotas;
        const char* monto;
        bool error;
        std::vector<wxString> pagos;
    } casos[] = {
        {{400, 350, 300}, "1000", false, {"400.00", "350.00", "250.00"}},
        {{400, 350, 300}, "1050.01", true, {}},
        {{0, 300, 300}, "500", false, {"", "300.00", "200.00"}},
        {{310.70, 180.35}, "491.05", false, {"310.70", "180.35"}},
    };
    for (const auto& caso : casos) {
        std::string clave;
        const auto m = GrupoDeCuotas(caso.cuotas, clave);
        auto d = Abre(m[0].cliente);
        EligePrimero(*d);
        // Kept so an error can be shown to leave the payments as they were.
        const std::vector<wxString> antes = Columna(*d, G::colPago);
        ASSERT_TRUE(teclado::Activa(*d));
        // The click puts focus in the amount field before typing.
        Clic(*d->Monto());
        teclado::Escribe(caso.monto);
        CapturaDialogos captura;
        teclado::Pulsa(*d, WXK_F5);
        if (caso.error) {
            ASSERT_EQ(captura.cajas.size(), 1u) << caso.monto;
            EXPECT_EQ(captura.cajas[0].titulo, "Error");
            EXPECT_EQ(captura.cajas[0].mensaje, "La cantidad capturada es mayor que el pago, Verifique !!!");
            EXPECT_EQ(Columna(*d, G::colPago), antes);
        } else {
            EXPECT_TRUE(captura.cajas.empty()) << caso.monto;
            EXPECT_EQ(Columna(*d, G::colPago), caso.pagos) << caso.monto;
            // After spreading, the payment total equals the amount typed.
            EXPECT_EQ(d->Total(0)->GetValue(), cMoneda(std::stod(caso.monto)).Texto());
        }
    }
}

TEST_F(AbonoGrupal, F5SinPrestamoOSinCantidadEsUnError)
{
    std::string clave;
    const auto m = GrupoDeCuotas({100}, clave);
    auto d = Abre(m[0].cliente);
    ASSERT_TRUE(teclado::Activa(*d));
    // No loan is chosen, so a number, an empty field and text that is no amount all give an error.
    for (const char* monto : {"10", "", "abc"}) {
        d->Monto()->ChangeValue(monto);
        CapturaDialogos captura;
        teclado::Pulsa(*d, WXK_F5);
        ASSERT_EQ(captura.cajas.size(), 1u) << monto;
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
    }
    // With no loan chosen, 10 gets the message for an amount above the payment.
    d->Monto()->ChangeValue("10");
    CapturaDialogos captura;
    teclado::Pulsa(*d, WXK_F5);
    EXPECT_EQ(captura.cajas.at(0).mensaje, "La cantidad capturada es mayor que el pago, Verifique !!!");
}

TEST_F(AbonoGrupal, LoTecleadoEnLaRejillaRecalculaLosTotales)
{
    std::string clave;
    const auto m = GrupoDeCuotas({400, 350}, clave);
    auto d = Abre(m[0].cliente);
    EligePrimero(*d);
    ASSERT_TRUE(teclado::Activa(*d));
    wxGrid& g = *d->Rejilla();
    // 1500 typed for the first member is shown formatted, and the totals become 1500 + 350 = 1850.
    Teclea(g, 0, G::colPago, "1500");
    EXPECT_EQ(g.GetCellValue(0, G::colPago), "1,500.00");
    EXPECT_EQ(g.GetCellValue(0, G::colTotal), "1,500.00");
    EXPECT_EQ(d->Total(0)->GetValue(), "1,850.00");
    EXPECT_EQ(d->Total(3)->GetValue(), "1,850.00");

    // Text that is no amount is refused and the cell keeps what it held.
    g.SetGridCursor(0, G::colGarantia);
    {
        // The box opens when Return commits the bad text.
        CapturaDialogos captura;
        teclado::Escribe("12x");
        teclado::Pulsa(g, WXK_RETURN);
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
    }
    EXPECT_EQ(g.GetCellValue(0, G::colGarantia), "0.00");

    // A row adding up to 0 shows no TOTAL; the trailing row is read by nothing.
    Captura(*d, 1, G::colPago, "0");
    // Row 2 is the trailing empty row: its 999 is not added, so the totals are 1500 + 0.
    Captura(*d, 2, G::colPago, "999");
    EXPECT_EQ(g.GetCellValue(1, G::colTotal), "");
    EXPECT_EQ(d->Total(0)->GetValue(), "1,500.00");
    EXPECT_EQ(d->Total(3)->GetValue(), "1,500.00");
}

TEST_F(AbonoGrupal, F10EncolaPagosYDepositosQueLaCajaRegistra)
{
    std::string clave;
    const auto m = GrupoDeTres(clave);
    auto d = Abre(m[0].cliente);
    EligePrimero(*d);
    // The first member pays its SubTotal, the second part of it with a
    // guarantee, the third only a guarantee and a fine.
    Captura(*d, 1, G::colPago, "300");
    // The second member pays 300 and gives a 50 guarantee; its 40 fine stays as loaded.
    Captura(*d, 1, G::colGarantia, "50");
    Captura(*d, 2, G::colPago, "");
    Captura(*d, 2, G::colGarantia, "120");
    Captura(*d, 2, G::colMulta, "15");
    ASSERT_TRUE(teclado::Activa(*d));
    testing::internal::CaptureStdout();
    // F10 queues the payments and hides the dialog; its printout is captured for the check below.
    teclado::Pulsa(*d, WXK_F10);
    const std::string salida = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(d->IsShown());
    EXPECT_NE(salida.find("Aplicando pago incompleto ....\nAbono 300.00\nInteres Moratorio 50.00\n"),
              std::string::npos) << salida;

    // The third member paid no instalment, so only two payments are queued; they are read with
    // keys 1 and 2.
    ASSERT_EQ(gAbonos.size(), 2u);
    const cAbonoPrestamo& a1 = gAbonos.at(1);
    EXPECT_EQ(a1.prestamoid, m[0].prestamo);
    EXPECT_EQ(a1.clienteid, m[0].cliente);
    EXPECT_EQ(a1.numero, 1);
    EXPECT_STREQ(a1.clave, m[0].clave.c_str());
    EXPECT_STREQ(a1.serie, "A01");
    EXPECT_STREQ(a1.fecha.textoAmd, demo::kFechaPrueba);
    EXPECT_DOUBLE_EQ(a1.capital, 250);
    EXPECT_DOUBLE_EQ(a1.interes, 93.33);
    EXPECT_DOUBLE_EQ(a1.iva, 14.93);
    EXPECT_DOUBLE_EQ(a1.total, 358.26);
    const cAbonoPrestamo& a2 = gAbonos.at(2);
    EXPECT_EQ(a2.prestamoid, m[1].prestamo);
    EXPECT_DOUBLE_EQ(a2.moratorio, 50);
    EXPECT_DOUBLE_EQ(a2.interes, 80);
    // The 300 paid covers 50 late interest, 80 interest and 20.80 VAT first, and the 149.20 left
    // goes to capital.
    EXPECT_DOUBLE_EQ(a2.capital, 149.20);
    EXPECT_DOUBLE_EQ(a2.iva, 20.80);
    EXPECT_DOUBLE_EQ(a2.total, 300);

    struct
    {
        int contrato;
        double importe;
        const char* producto;
        int numero;
    } depositos[] = {
        {m[0].contratoGarantia, 300, "GL", 1}, {m[1].contratoGarantia, 50, "GL", 2}, {m[1].contratoMulta, 40, "MS", 2},
        {m[2].contratoGarantia, 120, "GL", 3}, {m[2].contratoMulta, 15, "MS", 3},
    };
    // The guarantees and fines become five deposits, in member order with the guarantee first; the
    // first member's 300 guarantee and the second's 40 fine come from the loaded values.
    ASSERT_EQ(gDepositos.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const cDeposito& dp = gDepositos.at(i + 1);
        EXPECT_EQ(dp.contratoid, depositos[i].contrato) << i;
        EXPECT_DOUBLE_EQ(dp.importe, depositos[i].importe) << i;
        EXPECT_STREQ(dp.producto, depositos[i].producto) << i;
        EXPECT_EQ(dp.numero, depositos[i].numero) << i;
        EXPECT_DOUBLE_EQ(dp.efectivo, 0) << i;
    }

    // The cashier screen registers the transaction.
    cTransaccion t;
    t.fecha = cFecha(demo::kFechaPrueba);
    testing::internal::CaptureStdout();
    ASSERT_NO_THROW(t.Registra());
    testing::internal::GetCapturedStdout();
    const auto llamadas = Llamadas();
    std::vector<std::string> nombres;
    for (const auto& l : llamadas)
        nombres.push_back(l.funcion);
    // Only the calls from utransaccionid on are compared: one invoice number, then every deposit,
    // then every payment.
    const size_t desde = std::find(nombres.begin(), nombres.end(), "utransaccionid") - nombres.begin();
    ASSERT_LT(desde, nombres.size());
    EXPECT_EQ(std::vector<std::string>(nombres.begin() + desde, nombres.end()),
              (std::vector<std::string>{"utransaccionid", "ffacturasiguiente", "fdeposito", "fdeposito", "fdeposito",
                                        "fdeposito", "fdeposito", "fabonoprestamo", "fabonoprestamo"}));
    const auto& p1 = llamadas[desde + 7].argumentos;
    const auto& p2 = llamadas[desde + 8].argumentos;
    EXPECT_EQ(p1[4], std::to_string(m[0].prestamo));
    EXPECT_EQ(p2[4], std::to_string(m[1].prestamo));
    // Both payments carry the same invoice number.
    EXPECT_EQ(p1[13], p2[13]) << "one invoice number";
    // Positions 11 and 12 of the second payment's call both carry the 300 paid.
    EXPECT_EQ(std::stod(p2[11]), 300);
    EXPECT_EQ(std::stod(p2[12]), 300);

    // Balances after registering: 4000 - 250 = 3750 and 1000 - 149.20 = 850.80; the third member's
    // balance is unchanged.
    EXPECT_EQ(Valor("select saldocapital from prestamo where prestamoid = $1::integer", std::to_string(m[0].prestamo)),
              "3750.00");
    EXPECT_EQ(Valor("select saldocapital from prestamo where prestamoid = $1::integer", std::to_string(m[1].prestamo)),
              "850.80");
    EXPECT_EQ(Valor("select saldocapital from prestamo where prestamoid = $1::integer", std::to_string(m[2].prestamo)),
              "4000.00");
    const char* saldo = "select saldo from contrato where contratoid = $1::integer";
    EXPECT_EQ(Valor(saldo, std::to_string(m[0].contratoGarantia)), "400.00");
    EXPECT_EQ(Valor(saldo, std::to_string(m[1].contratoGarantia)), "50.00");
    EXPECT_EQ(Valor(saldo, std::to_string(m[1].contratoMulta)), "40.00");
    EXPECT_EQ(Valor(saldo, std::to_string(m[2].contratoGarantia)), "220.00");   // held 100.00
    EXPECT_EQ(Valor(saldo, std::to_string(m[2].contratoMulta)), "15.00");
    // The whole transaction gets one folio.
    EXPECT_EQ(Valor("select count(distinct folio) from abono where transaccionid = $1::integer",
                    std::to_string(t.transaccionid)),
              "1");
}

TEST_F(AbonoGrupal, F10RechazaUnPagoQuePasaDeLoQueAdmiteYUnParcialDejaLoDemasDebido)
{
    // One member two instalments behind, who can take 1,150.80 at most.
    std::string clave;
    const auto m = NuevoGrupo({DosCuotasAtrasado()}, clave);
    auto d = Abre(m[0].cliente);
    EligePrimero(*d);
    ASSERT_TRUE(teclado::Activa(*d));
    wxGrid& g = *d->Rejilla();
    Teclea(g, 0, G::colPago, "3000");
    {
        CapturaDialogos captura;
        testing::internal::CaptureStdout();
        teclado::Pulsa(*d, WXK_F10);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_EQ(captura.cajas[0].mensaje,
                  wxString::FromUTF8("El pago de 3,000.00 de " + m[0].clave + " " +
                                     g.GetCellValue(0, 3).utf8_string() +
                                     " pasa de lo que su préstamo admite: a lo más 1,150.80, Verifique !!!"));
    }
    EXPECT_TRUE(d->IsShown());
    EXPECT_EQ(g.GetCellValue(0, G::colPago), "3,000.00");
    // The payment above the limit is kept in the cell after the refusal.
    EXPECT_EQ(g.GetCellValue(0, G::colTotal), "3,040.00");   // with the fine of two instalments behind
    EXPECT_TRUE(gAbonos.empty() && gDepositos.empty());

    // 40.00 goes to late interest and its VAT; the rest stays owed.
    Teclea(g, 0, G::colPago, "40");
    testing::internal::CaptureStdout();
    teclado::Pulsa(*d, WXK_F10);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(d->IsShown());
    ASSERT_EQ(gAbonos.size(), 1u);
    // The 40 is split into late interest and its 16% VAT: 34.48 + 5.52.
    EXPECT_DOUBLE_EQ(gAbonos.at(1).moratorio, 34.48);
    EXPECT_DOUBLE_EQ(gAbonos.at(1).iva, 5.52);
    cTransaccion t;
    t.fecha = cFecha(demo::kFechaPrueba);
    testing::internal::CaptureStdout();
    ASSERT_NO_THROW(t.Registra());
    testing::internal::GetCapturedStdout();
    // The same day the member's row shows what is still owed.
    auto otra = Abre(m[0].cliente);
    EligePrimero(*otra);
    wxString fila;
    for (int c = G::colCapital; c <= G::colSubTotal; ++c)
        fila += otra->Rejilla()->GetCellValue(0, c) + " ";
    // What is still owed: late interest 50 - 34.48 = 15.52, VAT 20.80 - 5.52 = 15.28, and a
    // SubTotal of 750 + 80 + 15.52 + 15.28 = 860.80.
    EXPECT_EQ(fila, "750.00 80.00 15.52 15.28 860.80 ");
}

TEST_F(AbonoGrupal, F10RechazaLoQueNoPuedeRegistrarYNoEncolaNada)
{
    std::string clave;
    const auto m = ConUnoSinContratos(clave);

    // Each case leads F10 to one error and leaves the queue empty; branch 999 cannot be read.
    struct
    {
        const char* caso;
        bool eligePrestamo;
        int sucursal;
        int fila, columna;
        const char* texto;
        const char* mensaje;
    } casos[] = {
        {"no loan chosen", false, 1, 0, G::colPago, "", "No ha seleccionado el préstamo del grupo"},
        {"a branch that cannot be read", true, 999, 0, G::colPago, "10",
         "No se pudo leer la sucursal 999 para la tasa de IVA; no se capturó el abono grupal"},
        {"a guarantee without its contract", true, 1, 1, G::colGarantia, "80",
         "El integrante %s no tiene contrato de garantía; no se puede capturar su garantía"},
        {"a fine without its contract", true, 1, 1, G::colMulta, "5",
         "El integrante %s no tiene contrato de multas; no se puede capturar su multa"},
        {"nothing to queue", true, 1, 0, G::colPago, "", "No ha capturado ningún pago, garantía ni multa"},
    };
    for (const auto& c : casos) {
        // The branch is set before the dialog opens, so the dialog opens with it.
        gSucursalId = c.sucursal;
        auto d = Abre(m[0].cliente);
        if (c.eligePrestamo) {
            SoloLaCelda(*d, c.fila, c.columna, c.texto);
        }
        ASSERT_TRUE(teclado::Activa(*d));
        CapturaDialogos captura;
        testing::internal::CaptureStdout();
        teclado::Pulsa(*d, WXK_F10);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(captura.cajas.size(), 1u) << c.caso;
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        // Messages with %s get the second member's key; the others ignore the argument.
        EXPECT_EQ(captura.cajas[0].mensaje, wxString::Format(wxString::FromUTF8(c.mensaje), m[1].clave)) << c.caso;
        EXPECT_TRUE(d->IsShown()) << c.caso;
        EXPECT_TRUE(gAbonos.empty() && gDepositos.empty()) << c.caso;
    }
}

// F10 pressed in the amount to distribute: after the "Error" box, shown and
// closed with Enter for real, the keyboard is on the list when no loan is
// chosen, else on the grid with its cursor on the cell refused.
TEST_F(AbonoGrupal, TrasElRechazoElFocoEstaEnElCampoRechazado)
{
    std::string clave;
    const auto m = ConUnoSinContratos(clave);

    struct
    {
        const char* caso;
        bool eligePrestamo;
        int fila, columna;   // the cell typed in, and refused
        const char* texto;
    } casos[] = {
        {"no loan chosen", false, -1, -1, ""},
        {"a guarantee without its contract", true, 1, G::colGarantia, "80"},
        {"a fine without its contract", true, 1, G::colMulta, "5"},
        {"a payment above what the loan takes", true, 1, G::colPago, "99999"},
        {"nothing to queue", true, 0, G::colPago, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh dialog for each case, so no cursor or focus carries over from an earlier case.
        auto d = Abre(m[0].cliente);
        wxGrid& g = *d->Rejilla();
        testing::internal::CaptureStdout();
        if (c.eligePrestamo) {
            SoloLaCelda(*d, c.fila, c.columna, c.texto);
            // The cursor elsewhere, so that only the refusal can put it there.
            g.SetGridCursor(0, G::colMulta == c.columna ? G::colGarantia : G::colMulta);
        }
        ASSERT_TRUE(teclado::Activa(*d));
        // Focus goes to the amount field and is given time to settle, so that F10 starts from
        // there.
        d->Monto()->SetFocus();
        teclado::Espera(100);
        ASSERT_TRUE(d->IsActive());
        // The boxes really open, and the call returns the titles of the boxes shown.
        EXPECT_EQ(PulsaConDialogosReales(WXK_F10), std::vector<wxString>{"Error"});
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(d->IsActive());
        if (!c.eligePrestamo) {
            EXPECT_TRUE(teclado::TieneFoco(*d->Lista()));
        } else {
            EXPECT_TRUE(teclado::TieneFoco(g));
            EXPECT_EQ(g.GetGridCursorRow(), c.fila);
            EXPECT_EQ(g.GetGridCursorCol(), c.columna);
        }
        EXPECT_TRUE(gAbonos.empty() && gDepositos.empty());
    }
}

} // namespace
