/*
 * Tests the single-payment dialog against a database set up by demo::PruebaAbonos, where each
 * test's client has one overdue loan. A test opens the dialog, picks the loan, types or derives a
 * payment and checks the shown figures, the recorded fdistribuirabono calls and what F10 leaves
 * queued in gAbonos. Abre captures the constructor's stdout in traza, and Elige stands in for a
 * real combo selection. Registra then records the queued payment as a transaction so the database
 * can be queried. Failures are made with InyectaFalla and cleared by deleting this connection's
 * rows from fallas_inyectadas.
 */
#include "Abonos.h"
#include "Anchos.h"
#include "CapturaDialogos.h"
#include "DialogosReales.h"
#include "Raton.h"
#include "Teclado.h"
#include "data/BloqueTransaccion.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "loans/dlgAbonoIndividual.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

namespace {

using demo::cPrestamoPrueba;
using demo::DosCuotasAtrasado;
using I = dlgAbonoIndividual;

// Selects entry i and sends the wxEVT_COMBOBOX event by hand, with id, object and index set like a
// real choice, because SetSelection by itself emits no event. The ASSERT only leaves this helper,
// so a too-short list fails the test without stopping its caller.
void Elige(dlgAbonoIndividual& d, int i = 0)
{
    ASSERT_GT(static_cast<int>(d.Lista()->GetCount()), i);
    d.Lista()->SetSelection(i);
    wxCommandEvent evento(wxEVT_COMBOBOX, d.Lista()->GetId());
    evento.SetEventObject(d.Lista());
    evento.SetInt(i);
    d.Lista()->GetEventHandler()->ProcessEvent(evento);
}

// Skips argument 0, the loan id, which the tests check on its own, and turns the rest into
// doubles: {"17", "750", "80"} gives {750, 80}. A non-numeric argument makes std::stod throw.
std::vector<double> Numeros(const std::vector<std::string>& argumentos)
{
    std::vector<double> v;
    for (size_t i = 1; i < argumentos.size(); ++i)
        v.push_back(std::stod(argumentos[i]));
    return v;
}

class AbonoIndividual : public demo::PruebaAbonos
{
protected:
    void SetUp() override
    {
        demo::PruebaAbonos::SetUp();
        // Balance 1,000.00; due: capital 750.00, interest 80.00, late interest
        // 50.00, VAT 20.80; last payment 40 days before the payment date.
        cPrestamoPrueba p = DosCuotasAtrasado();
        // Both contract flags are cleared before the group is made, and every expected figure
        // below comes from the loan built this way.
        p.garantiaContrato = p.multaContrato = false;
        std::string clave;
        // NuevoGrupo returns one member for each loan given; the only one is kept, and clave is
        // not used after this.
        miembro = NuevoGrupo({p}, clave, false)[0];
    }

    // The constructor's output goes into traza so the first test can check what the dialog asked
    // for, and Show makes the dialog ready for the focus and keyboard tests.
    std::unique_ptr<dlgAbonoIndividual> Abre(int cliente)
    {
        testing::internal::CaptureStdout();
        auto d = std::make_unique<dlgAbonoIndividual>(nullptr, cliente, miembro.clave.c_str(),
                                                      cFecha(demo::kFechaPrueba));
        traza = testing::internal::GetCapturedStdout();
        d->Show();
        return d;
    }

    // Tests take the count before and after an action, so the difference is the number of
    // distributions that action caused.
    std::vector<demo::Llamada> Distribuciones()
    {
        std::vector<demo::Llamada> v;
        for (const auto& l : Llamadas())
            if (l.funcion == "fdistribuirabono")
                v.push_back(l);
        return v;
    }

    // Registers what was queued, as the cashier screen does.
    int Registra()
    {
        // The transaction is dated to the test date, so the payments it registers match the
        // figures the dialog computed for that date.
        cTransaccion t;
        t.fecha = cFecha(demo::kFechaPrueba);
        testing::internal::CaptureStdout();
        EXPECT_NO_THROW(t.Registra());
        testing::internal::GetCapturedStdout();
        // The id lets tests find the abono rows this registration wrote.
        return t.transaccionid;
    }

    demo::cMiembroPrueba miembro;
    std::string traza;
};

TEST_F(AbonoIndividual, ElegirElPrestamoMuestraLoDebidoYDistribuyeUnaVez)
{
    auto d = Abre(miembro.cliente);
    EXPECT_EQ(d->GetTitle(), "Abono individual");
    // rfind from position 0 returns 0 only when traza starts with the expected text.
    EXPECT_EQ(traza.rfind("AbonoPrestamo\n" + miembro.clave + "\n", 0), 0u) << traza;
    EXPECT_EQ(gAutorizacionId, 0);
    ASSERT_EQ(d->Lista()->GetCount(), 1u);
    // A list entry is "P-" with the loan number, then the capital balance.
    EXPECT_EQ(d->Lista()->GetString(0), wxString::Format("P-%d 1,000.00", miembro.prestamo));

    const size_t antes = Distribuciones().size();
    testing::internal::CaptureStdout();
    Elige(*d);
    testing::internal::GetCapturedStdout();
    const auto distribuciones = Distribuciones();
    ASSERT_EQ(distribuciones.size(), antes + 1) << "exactly one distribution";
    EXPECT_EQ(distribuciones.back().argumentos[0], std::to_string(miembro.prestamo));
    // The order matches Capital, Interes, Moratorio, Cobranza, Iva, BonoInteres, BonoMoratorio and
    // Pago, and the last is their sum: 750 + 80 + 50 + 0 + 20.80 = 900.80.
    EXPECT_EQ(Numeros(distribuciones.back().argumentos),
              (std::vector<double>{750, 80, 50, 0, 20.80, 0, 0, 900.80}));
    EXPECT_EQ(d->Prestamo(), miembro.prestamo);

    const struct
    {
        enum I::Campo campo;
        const char* texto;
    } esperados[] = {
        {I::SaldoCapital, "1,000.00"}, {I::UltimoAbono, "21/05/2026"}, {I::Dias, "Hace 40 dias"},
        {I::Capital, "750.00"},        {I::Interes, "80.00"},         {I::Moratorio, "50.00"},
        {I::Cobranza, "0.00"},         {I::Iva, "20.80"},             {I::BonoInteres, "0.00"},
        {I::BonoMoratorio, "0.00"},    {I::Pago, "900.80"},           {I::CapitalD, "750.00"},
        {I::InteresD, "80.00"},        {I::MoratorioD, "50.00"},      {I::CobranzaD, "0.00"},
        {I::IvaD, "20.80"},            {I::TotalD, "900.80"},
    };
    for (const auto& e : esperados)
        EXPECT_EQ(d->Campo(e.campo)->GetValue(), e.texto) << "field " << e.campo;
    // Due figures are read-only and only the payment is typed, which the later keyboard tests
    // depend on.
    EXPECT_FALSE(d->Campo(I::Capital)->IsEditable());
    EXPECT_TRUE(d->Campo(I::Pago)->IsEditable());
    EXPECT_EQ(d->Campo(I::SaldoCapital)->GetBackgroundColour(), wxColour(255, 0, 0));
}

TEST_F(AbonoIndividual, ConElTecladoDownEligeElPrestamoTabLlevaAlPagoYF10LoEncola)
{
    auto d = Abre(miembro.cliente);
    ASSERT_TRUE(teclado::Activa(*d));
    EXPECT_EQ(wxWindow::FindFocus(), d->Lista());
    testing::internal::CaptureStdout();
    teclado::Pulsa(*d, WXK_DOWN);
    EXPECT_EQ(d->Prestamo(), miembro.prestamo);
    teclado::Pulsa(*d, WXK_TAB);
    EXPECT_EQ(wxWindow::FindFocus(), d->Campo(I::Pago));
    teclado::Escribe("100");
    // The wait gives the dialog time to split the typed payment again before TotalD is read.
    teclado::Espera(200);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(d->Campo(I::TotalD)->GetValue(), "100.00");
    teclado::Pulsa(*d, WXK_F10);
    EXPECT_FALSE(d->IsShown());
    ASSERT_EQ(gAbonos.size(), 1u);
    // gAbonos is looked up by key 1, so the first queued payment is at 1, not 0.
    EXPECT_DOUBLE_EQ(gAbonos.at(1).total, 100);
}

// F10 pressed from another field: after the "Error" box, shown and closed
// with Enter for real, the keyboard is on the field refused.
TEST_F(AbonoIndividual, TrasElRechazoElFocoEstaEnElCampoRechazado)
{
    auto d = Abre(miembro.cliente);
    ASSERT_TRUE(teclado::Activa(*d));
    // Each case makes one refusal: desde holds focus when F10 is pressed and rechazado is where
    // focus must end up after the real Error box is closed.
    const struct
    {
        const char* caso;
        bool eligePrestamo;
        const char* pago;
        wxWindow* desde;       // where F10 is pressed
        wxWindow* rechazado;
    } casos[] = {
        {"no loan chosen", false, "100", d->Campo(I::Pago), d->Lista()},
        {"a payment that is no amount", true, "abc", d->Lista(), d->Campo(I::Pago)},
        {"a payment above what settles the loan", true, "5000", d->Lista(), d->Campo(I::Pago)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        testing::internal::CaptureStdout();
        // Elige runs again for every later case, which adds another distribution each time.
        if (c.eligePrestamo)
            Elige(*d);
        d->Campo(I::Pago)->ChangeValue(c.pago);
        c.desde->SetFocus();
        teclado::Espera(100);
        ASSERT_TRUE(d->IsActive());
        // PulsaConDialogosReales returns the titles of the boxes shown, so exactly one Error box
        // is expected.
        EXPECT_EQ(PulsaConDialogosReales(WXK_F10), std::vector<wxString>{"Error"});
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(d->IsActive());
        EXPECT_TRUE(teclado::TieneFoco(*c.rechazado));
        EXPECT_TRUE(gAbonos.empty());
    }
}

// Each loan of the list, its reference and its figure, shows whole in the
// list's large font.
TEST_F(AbonoIndividual, LosPrestamosDeLaListaSeLeenEnteros)
{
    auto d = Abre(miembro.cliente);
    ASSERT_TRUE(teclado::Activa(*d));
    ASSERT_GT(d->Lista()->GetCount(), 0u);
    // CabeEntero checks each entry's text against the list's width in its font.
    for (unsigned i = 0; i < d->Lista()->GetCount(); ++i)
        EXPECT_TRUE(CabeEntero(d->Lista(), d->Lista()->GetString(i)));
}

TEST_F(AbonoIndividual, LiquidarCobraElSaldoCompletoConDosDistribuciones)
{
    auto d = Abre(miembro.cliente);
    testing::internal::CaptureStdout();
    Elige(*d);
    ASSERT_TRUE(teclado::Activa(*d));
    const size_t antes = Distribuciones().size();
    Clic(*d->Liquidar());
    testing::internal::GetCapturedStdout();
    // Settling asks for all capital, 1,000.00, plus 80 + 50 + 20.80, giving 1,150.80.
    EXPECT_EQ(d->Campo(I::Pago)->GetValue(), "1,150.80");
    EXPECT_EQ(d->Campo(I::Capital)->GetValue(), "1,000.00");
    const auto distribuciones = Distribuciones();
    ASSERT_EQ(distribuciones.size(), antes + 2);
    for (size_t i = antes; i < distribuciones.size(); ++i)
        EXPECT_EQ(Numeros(distribuciones[i].argumentos),
                  (std::vector<double>{1000, 80, 50, 0, 20.80, 0, 0, 1150.80}));
    EXPECT_EQ(d->Campo(I::CapitalD)->GetValue(), "1,000.00");
    EXPECT_EQ(d->Campo(I::TotalD)->GetValue(), "1,150.80");

    // F10 queues the settlement, which pays the loan off.
    teclado::Pulsa(*d, WXK_F10);
    EXPECT_FALSE(d->IsShown());
    ASSERT_EQ(gAbonos.size(), 1u);
    EXPECT_DOUBLE_EQ(gAbonos.at(1).capital, 1000);
    EXPECT_DOUBLE_EQ(gAbonos.at(1).total, 1150.80);
    Registra();
    EXPECT_EQ(Valor("select saldocapital || ' ' || estatusprestamoid from prestamo where prestamoid = $1::integer",
                    std::to_string(miembro.prestamo)),
              "0.00 3");
}

TEST_F(AbonoIndividual, F10RechazaLoQuePasaDeLiquidarYUnAbonoParcialDejaLoDemasDebido)
{
    // 1,150.80 settles the loan: 5,000.00 is refused, naming the loan and
    // the most it takes, and the dialog keeps what was typed.
    auto d = Abre(miembro.cliente);
    ASSERT_TRUE(teclado::Activa(*d));
    testing::internal::CaptureStdout();
    teclado::Pulsa(*d, WXK_DOWN);
    teclado::Pulsa(*d, WXK_TAB);
    teclado::Escribe("5000");
    teclado::Espera(200);
    // Even with 5,000 typed, the split stops at 1,150.80, what settles the loan.
    EXPECT_EQ(d->Campo(I::TotalD)->GetValue(), "1,150.80");
    {
        CapturaDialogos captura;
        teclado::Pulsa(*d, WXK_F10);
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_EQ(captura.cajas[0].mensaje,
                  wxString::Format(wxString::FromUTF8("El pago de 5,000.00 pasa de lo que liquida el préstamo P-%d: "
                                                      "a lo más 1,150.80, Verifique !!!"),
                                   miembro.prestamo));
    }
    EXPECT_TRUE(d->IsShown());
    EXPECT_EQ(d->Campo(I::Pago)->GetValue(), "5000");
    EXPECT_TRUE(gAbonos.empty());

    // A cent goes to late interest; the rest of the late interest and all of
    // the interest stay owed. The refusal left the keyboard in the payment,
    // whose text the cashier selects and types over.
    ASSERT_TRUE(teclado::TieneFoco(*d->Campo(I::Pago)));
    // Ctrl+A selects the refused text so the new amount replaces it.
    teclado::Pulsa(*d, 'A', wxMOD_CONTROL);
    teclado::Escribe("0.01");
    teclado::Espera(200);
    teclado::Pulsa(*d, WXK_F10);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(d->IsShown());
    ASSERT_EQ(gAbonos.size(), 1u);
    EXPECT_DOUBLE_EQ(gAbonos.at(1).moratorio, 0.01);
    EXPECT_DOUBLE_EQ(gAbonos.at(1).total, 0.01);
    Registra();
    // The single cent came off late interest, 50.00 to 49.99, and the amount due drops the same,
    // 900.80 to 900.79.
    EXPECT_EQ(Valor("select capital || ' ' || interes || ' ' || moratorio || ' ' || iva || ' ' || pago "
                    "from scalculoabono($1::integer, '2026-06-30')",
                    std::to_string(miembro.prestamo)),
              "750.00 80.00 49.99 20.80 900.79");
}

TEST_F(AbonoIndividual, LaBonificacionLlegaAlRegistroConSuCodigo)
{
    // The code grants 30 of interest and 10 of late interest as a bonus for this client's loan.
    const int codigo = NuevaAutorizacion(miembro.cliente, miembro.prestamo, 30, 10);
    auto d = Abre(miembro.cliente);
    testing::internal::CaptureStdout();
    Elige(*d);
    {
        // Only the Autorizacion dialog gets the code accepted, and the title list proves no other
        // dialog showed.
        CapturaDialogos captura(wxID_OK, [&](wxDialog* dialogo) {
            if (dialogo->GetTitle() == "Autorizacion")
                demo::AceptaCodigo(codigo, miembro.cliente, miembro.prestamo);
            return wxID_NONE;
        });
        ASSERT_TRUE(teclado::Activa(*d));
        Clic(*d->Bonificar());
        EXPECT_EQ(captura.titulos, std::vector<wxString>{"Autorizacion"});
    }
    EXPECT_EQ(d->Campo(I::BonoInteres)->GetValue(), "30.00");
    EXPECT_EQ(d->Campo(I::BonoMoratorio)->GetValue(), "10.00");
    EXPECT_EQ(Numeros(Distribuciones().back().argumentos),
              (std::vector<double>{750, 80, 50, 0, 20.80, 30, 10, 900.80}));
    // Bonuses come off what is due: 80 - 30 = 50 interest and 50 - 10 = 40 late interest.
    EXPECT_EQ(d->Campo(I::InteresD)->GetValue(), "50.00");
    EXPECT_EQ(d->Campo(I::MoratorioD)->GetValue(), "40.00");
    EXPECT_EQ(d->Campo(I::TotalD)->GetValue(), "900.80");

    teclado::Pulsa(*d, WXK_F10);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(gAbonos.size(), 1u);
    EXPECT_EQ(gAbonos.at(1).autorizacionid, codigo);
    EXPECT_DOUBLE_EQ(gAbonos.at(1).bonificacioninteres, 30);
    EXPECT_DOUBLE_EQ(gAbonos.at(1).bonificacionmoratorio, 10);

    const int transaccion = Registra();
    const auto llamadas = Llamadas();
    ASSERT_EQ(llamadas.back().funcion, "fabonoprestamo");
    const auto& a = llamadas.back().argumentos;
    // In the fabonoprestamo call, arguments 14, 15 and 16 carry the interest bonus, the late bonus
    // and the code.
    EXPECT_EQ(std::stod(a[14]), 30);
    EXPECT_EQ(std::stod(a[15]), 10);
    EXPECT_EQ(a[16], std::to_string(codigo));
    EXPECT_EQ(Valor("select bonificacioninteres || ' ' || bonificacionmoratorio || ' ' || autorizacionid "
                    "from abono where transaccionid = $1::integer",
                    std::to_string(transaccion)),
              "30.00 10.00 " + std::to_string(codigo));
}

TEST_F(AbonoIndividual, BonificarSinCodigoAceptadoQuitaLaBonificacion)
{
    const int codigo = NuevaAutorizacion(miembro.cliente, miembro.prestamo, 30, 10);
    auto d = Abre(miembro.cliente);
    testing::internal::CaptureStdout();
    Elige(*d);
    {
        CapturaDialogos acepta(wxID_OK, [&](wxDialog*) {
            demo::AceptaCodigo(codigo, miembro.cliente, miembro.prestamo);
            return wxID_NONE;
        });
        // Command delivers the click straight to the button, so no focus or key press is needed.
        wxCommandEvent clic(wxEVT_BUTTON, d->Bonificar()->GetId());
        d->Bonificar()->Command(clic);
    }
    ASSERT_EQ(d->Campo(I::BonoInteres)->GetValue(), "30.00");
    {
        // Closing the code dialog with Cancel must drop the bonus the first code gave.
        CapturaDialogos cierra(wxID_CANCEL);   // closed without a code
        wxCommandEvent clic(wxEVT_BUTTON, d->Bonificar()->GetId());
        d->Bonificar()->Command(clic);
    }
    EXPECT_EQ(gAutorizacionId, 0);
    EXPECT_EQ(d->Campo(I::BonoInteres)->GetValue(), "0.00");
    EXPECT_EQ(d->Campo(I::BonoMoratorio)->GetValue(), "0.00");
    EXPECT_EQ(Numeros(Distribuciones().back().argumentos),
              (std::vector<double>{750, 80, 50, 0, 20.80, 0, 0, 900.80}));
    // Menu command 10009 saves, the same as F10 does in the keyboard tests.
    wxCommandEvent guarda(wxEVT_MENU, 10009);
    d->ProcessWindowEvent(guarda);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(gAbonos.size(), 1u);
    EXPECT_EQ(gAbonos.at(1).autorizacionid, 0);
    EXPECT_DOUBLE_EQ(gAbonos.at(1).bonificacioninteres, 0);
    EXPECT_DOUBLE_EQ(gAbonos.at(1).bonificacionmoratorio, 0);
}

TEST_F(AbonoIndividual, UnaDistribucionFallidaNoSePuedeGuardar)
{
    auto d = Abre(miembro.cliente);
    Elige(*d);
    // The injected failure makes fdistribuirabono fail for this connection until its row is
    // deleted.
    InyectaFalla("fdistribuirabono", 1);
    d->Campo(I::Pago)->SetValue("500");
    // A failed split leaves the split totals empty, not showing old figures, and F10 below then
    // refuses to save.
    EXPECT_EQ(d->Campo(I::TotalD)->GetValue(), "");
    EXPECT_EQ(d->Campo(I::CapitalD)->GetValue(), "");
    ASSERT_TRUE(teclado::Activa(*d));
    {
        CapturaDialogos captura;
        teclado::Pulsa(*d, WXK_F10);
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_EQ(captura.cajas[0].mensaje,
                  wxString::FromUTF8("El pago no se pudo distribuir; no se capturó el abono"));
    }
    EXPECT_TRUE(d->IsShown());
    EXPECT_TRUE(gAbonos.empty());
    // Removing this pid's injected failures lets the next distribution succeed.
    Admin("delete from fallas_inyectadas where pid = $1::integer", {std::to_string(pid)});

    // A payment the server refuses (below zero) is no split either; typed
    // again, the payment is split and saved.
    d->Campo(I::Pago)->SetValue("-5");
    EXPECT_EQ(d->Campo(I::TotalD)->GetValue(), "");
    // The refusal left the keyboard on the payment; its text typed over.
    ASSERT_TRUE(teclado::TieneFoco(*d->Campo(I::Pago)));
    d->Campo(I::Pago)->SelectAll();
    teclado::Escribe("60");
    EXPECT_EQ(d->Campo(I::Pago)->GetValue(), "60");
    EXPECT_EQ(d->Campo(I::TotalD)->GetValue(), "60.00");
    CapturaDialogos ninguna;
    teclado::Pulsa(*d, WXK_F10);
    EXPECT_TRUE(ninguna.cajas.empty()) << ninguna.cajas.at(0).mensaje;
    EXPECT_FALSE(d->IsShown());
    ASSERT_EQ(gAbonos.size(), 1u);
    // The first 50 of the 60 cover all the late interest.
    EXPECT_DOUBLE_EQ(gAbonos.at(1).moratorio, 50);
    EXPECT_DOUBLE_EQ(gAbonos.at(1).total, 60);
}

TEST_F(AbonoIndividual, UnErrorDelCalculoSeMuestraYElDialogoSigueUtil)
{
    auto d = Abre(miembro.cliente);
    // The message given to the failure is shown to the user unchanged.
    InyectaFalla("scalculoabono", 1, "sin calculo por ahora");
    {
        CapturaDialogos captura;
        Elige(*d);
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_EQ(captura.cajas[0].mensaje, "sin calculo por ahora");
    }
    // Level 0 means the failed calculation left no transaction open.
    EXPECT_EQ(gNivelTransaccion, 0);
    // After the failure no loan is chosen, so the dialog is back to its state before the choice.
    EXPECT_EQ(d->Prestamo(), 0);
    EXPECT_EQ(d->Lista()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(d->Campo(I::Pago)->GetValue(), "");
    {
        CapturaDialogos captura;
        wxCommandEvent guarda(wxEVT_MENU, 10009);
        d->ProcessWindowEvent(guarda);
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].mensaje, wxString::FromUTF8("No ha seleccionado el préstamo"));
        wxCommandEvent bonifica(wxEVT_BUTTON, d->Bonificar()->GetId());
        d->Bonificar()->Command(bonifica);
        // Two dialogs appear in total, the save refusal and the Bonificar one, and neither is the
        // code request.
        EXPECT_EQ(captura.titulos.size(), 2u) << "no code is asked for without a loan";
    }
    Admin("delete from fallas_inyectadas where pid = $1::integer", {std::to_string(pid)});
    CapturaDialogos ninguna;
    // Once the failure is cleared, choosing again works with no box and shows the normal 900.80.
    Elige(*d);
    EXPECT_TRUE(ninguna.cajas.empty());
    EXPECT_EQ(d->Prestamo(), miembro.prestamo);
    EXPECT_EQ(d->Campo(I::TotalD)->GetValue(), "900.80");
}

TEST_F(AbonoIndividual, UnClienteSinPrestamosNoGuardaNada)
{
    // A new client has no loans, so the list is empty and F10 can only refuse.
    auto d = Abre(NuevoCliente());
    EXPECT_EQ(d->Lista()->GetCount(), 0u);
    ASSERT_TRUE(teclado::Activa(*d));
    CapturaDialogos captura;
    teclado::Pulsa(*d, WXK_F10);
    ASSERT_EQ(captura.cajas.size(), 1u);
    EXPECT_EQ(captura.cajas[0].mensaje, wxString::FromUTF8("No ha seleccionado el préstamo"));
    EXPECT_TRUE(gAbonos.empty());
}

} // namespace
