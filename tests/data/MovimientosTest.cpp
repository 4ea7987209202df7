/*
 * Tests single movements registered against the demo database: deposits, withdrawals,
 * disbursements, loan payments and one cash-count line. Each test builds a record with Sobre (or
 * by hand), gives it a transaction of its own from Nueva, and runs its Registra through Resultado,
 * which turns a thrown cExcepcion into its text. The test then checks the balances with Saldo or
 * SaldoCapital and the server's logged calls with Llamadas. A withdrawal or bonus accepts an
 * authorisation code only after UsaCodigo has set it to used. TabulacionValida needs no database
 * and runs without the fixture.
 */
#include "Registros.h"
#include "data/Autorizacion.h"
#include "data/BloqueTransaccion.h"
#include "data/Catalogos.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Movimientos.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class Movimientos : public demo::PruebaRegistros
{
protected:
    void SetUp() override
    {
        demo::PruebaRegistros::SetUp();
        // When the base SetUp fails fatally, this returns before asking the server for a
        // transaction, and gtest then skips the test body.
        if (HasFatalFailure())
            return;
        transaccion = Nueva();
        ASSERT_GT(transaccion, 0);
        MarcaInicio();
    }

    // A new transaction id: one serves one registration, as in the program.
    static int Nueva()
    {
        // The capture swallows the trace the branch record prints; the captured text is thrown
        // away.
        testing::internal::CaptureStdout();
        cSucursal sucursal;
        sucursal.sucursalid = 1;
        // The server hands out the next transaction id for branch 1; the fixture and tests assert
        // that it is greater than zero.
        const int t = sucursal.SiguienteTransaccion();
        testing::internal::GetCapturedStdout();
        return t;
    }

    // A movement on a contract of client 1, ready to register under a
    // transaction of its own.
    template <class Movimiento>
    Movimiento Sobre(int contrato, const char* producto, double importe)
    {
        testing::internal::CaptureStdout();
        // Building the record prints trace words, so it is done inside the capture.
        Movimiento m;
        testing::internal::GetCapturedStdout();
        m.transaccionid = Nueva();
        m.clienteid = 1;
        m.contratoid = contrato;
        CopiaCampo(m.serie, "A01");
        CopiaCampo(m.producto, producto);
        // Every movement is dated 2026-01-15, the date the disbursement check below reads back
        // from the loan.
        m.fecha = cFecha(2026, 1, 15);
        m.importe = importe;
        return m;
    }

    // Runs a writer; the server's refusal, or "" when it was accepted.
    static std::string Resultado(const std::function<void()>& escritura)
    {
        testing::internal::CaptureStdout();
        std::string texto;
        // Only cExcepcion is turned into text; any other exception leaves the helper and fails the
        // test.
        try {
            escritura();
        } catch (const cExcepcion& e) {
            texto = e.what();
        }
        // The capture is closed whether or not the writer threw, so later output is not swallowed.
        testing::internal::GetCapturedStdout();
        return texto;
    }

    // Looks the code up and sets it to used, as the authorisation dialog does.
    void UsaCodigo(int autorizacion, int cliente, int prestamo)
    {
        // ASSERT failures here return only from this helper; the calling test goes on running.
        ASSERT_TRUE(PresentaClave(autorizacion));
        cAutorizacion a;
        a.autorizacionid = autorizacion;
        a.clienteid = cliente;
        a.prestamoid = prestamo;
        // Setting the status must be accepted, otherwise the code would not count as used.
        ASSERT_EQ(Resultado([&] { a.ActualizaEstatus(); }), "");
    }

    int transaccion = 0;   // taken before the test's calls are counted
};

TEST_F(Movimientos, DepositosYRetirosMuevenElSaldoSinBajarDeCero)
{
    // c01 starts at 100.00; ajeno belongs to client 2 and is only a target the deposit must
    // refuse, so it has to stay at 100.00.
    const int c01 = NuevoContrato(1, "01", 100);
    const int ajeno = NuevoContrato(2, "01", 100);

    auto deposito = Sobre<cDeposito>(c01, "01", 250.5);
    EXPECT_EQ(Resultado([&] { deposito.Registra(); }), "");
    // 100.00 + 250.50 = 350.50.
    EXPECT_EQ(Saldo(c01), "350.50");

    // 350.51 is one cent over the balance; the refusal quotes the contract's number, read from the
    // database.
    auto retiro = Sobre<cRetiro>(c01, "01", 350.51);
    EXPECT_EQ(Resultado([&] { retiro.Registra(); }), "Saldo insuficiente: el contrato " +
                  Admin("select numero from contrato where contratoid = $1::integer", {std::to_string(c01)}) +
                  " tiene 350.50");
    // A refused withdrawal leaves the balance as it was.
    EXPECT_EQ(Saldo(c01), "350.50");
    retiro.importe = 350.50;
    EXPECT_EQ(Resultado([&] { retiro.Registra(); }), "");
    // Taking exactly the balance is allowed and leaves 0.00.
    EXPECT_EQ(Saldo(c01), "0.00");
    // Without a code the withdrawal sends 0 as its last argument.
    EXPECT_EQ(Llamadas().back().argumentos.at(10), "0");

    struct Caso
    {
        const char* nombre;
        std::function<void(cDeposito&)> cambia;
        const char* error;
    };
    // Each case changes one field of an otherwise valid 10.00 deposit, and the refusal is matched
    // by a fragment of its text.
    const Caso rechazos[] = {
        {"another client's contract", [&](cDeposito& d) { d.contratoid = ajeno; }, "no pertenece al cliente"},
        {"a contract that does not exist", [](cDeposito& d) { d.contratoid = 999999; }, "no existe"},
        {"no amount", [](cDeposito& d) { d.importe = 0; }, "debe ser mayor que cero"},
        {"another cashier's series", [](cDeposito& d) { CopiaCampo(d.serie, "A02"); }, "no corresponde al usuario"},
        {"a transaction nobody took", [](cDeposito& d) { d.transaccionid = 999999; }, "no existe"},
    };
    for (const auto& caso : rechazos) {
        // Every case takes a new record and a new transaction, since one transaction serves one
        // registration.
        auto d = Sobre<cDeposito>(c01, "01", 10);
        caso.cambia(d);
        EXPECT_NE(Resultado([&] { d.Registra(); }).find(caso.error), std::string::npos) << caso.nombre;
    }
    // None of the refused deposits moved either contract.
    EXPECT_EQ(Saldo(c01), "0.00");
    EXPECT_EQ(Saldo(ajeno), "100.00");
}

TEST_F(Movimientos, UnRetiroQuePideClaveUsaUnaClaveUsadaDelClienteUnaSolaVez)
{
    const int c04 = NuevoContrato(1, "04", 1000);
    auto retiro = Sobre<cRetiro>(c04, "04", 100);

    // With no code the withdrawal on product 04 is refused.
    EXPECT_NE(Resultado([&] { retiro.Registra(); }).find("requiere una clave"), std::string::npos);
    // A used code, but one that belongs to client 2: still refused.
    const int deOtro = NuevaAutorizacion(2, 0);
    UsaCodigo(deOtro, 2, 0);
    retiro.autorizacionid = deOtro;
    EXPECT_NE(Resultado([&] { retiro.Registra(); }).find("requiere una clave"), std::string::npos);
    // A code of client 1 that has not been set to used: still refused.
    const int sinUsar = NuevaAutorizacion(1, 0);
    retiro.autorizacionid = sinUsar;
    EXPECT_NE(Resultado([&] { retiro.Registra(); }).find("requiere una clave"), std::string::npos);

    UsaCodigo(sinUsar, 1, 0);
    EXPECT_EQ(Resultado([&] { retiro.Registra(); }), "");
    // 1000.00 - 100.00 = 900.00.
    EXPECT_EQ(Saldo(c04), "900.00");
    // One code, one withdrawal.
    retiro.transaccionid = Nueva();
    // The same code under a new transaction is refused again, and the balance stays.
    EXPECT_NE(Resultado([&] { retiro.Registra(); }).find("requiere una clave"), std::string::npos);
    EXPECT_EQ(Saldo(c04), "900.00");
}

TEST_F(Movimientos, UnaMinistracionSeDispersaUnaVezPorSuMonto)
{
    // The disbursement is credited to this AA contract, which starts at 0, while the movement
    // itself carries product 00.
    const int cAA = NuevoContrato(1, "AA", 0);
    const int prestamo = NuevoPrestamoPorDispersar(1, 4000);
    auto dispersion = Sobre<cDispersion>(cAA, "00", 123);
    // The efectivo of 45 and the importe of 123 are there only to show that registration
    // overwrites them.
    dispersion.efectivo = 45;
    dispersion.prestamoid = prestamo;
    // One cent short of the loan's 4000 is refused.
    dispersion.monto = 3999.99;
    EXPECT_NE(Resultado([&] { dispersion.Registra(); }).find("no corresponde a la ministración 1"), std::string::npos);
    // The record goes with 0 and 0 whatever it held, and keeps them.
    EXPECT_EQ(dispersion.importe, 0);
    EXPECT_EQ(dispersion.efectivo, 0);

    dispersion.monto = 4000;
    EXPECT_EQ(Resultado([&] { dispersion.Registra(); }), "");
    const auto argumentos = Llamadas().back().argumentos;
    // Positions 7 and 8 are the importe and the efectivo, sent as zero in %f format.
    EXPECT_EQ(argumentos.at(7), "0.000000");
    EXPECT_EQ(argumentos.at(8), "0.000000");
    EXPECT_EQ(Saldo(cAA), "4000.00");
    // The contract receives the full 4000 and the loan's capital balance reads 4000.
    EXPECT_EQ(SaldoCapital(prestamo), "4000.00");
    // The adjacent literals join into "122026-01-15": dispersado 1, status 2, then the movement's
    // date.
    EXPECT_EQ(Admin("select dispersado || estatusprestamoid || fechadispersion from prestamo where prestamoid = $1::integer",
                    {std::to_string(prestamo)}),
              "12" "2026-01-15");

    dispersion.transaccionid = Nueva();
    // A second disbursement of the same loan is refused even under a new transaction, and the
    // contract keeps 4000.
    EXPECT_NE(Resultado([&] { dispersion.Registra(); }).find("ya fue dispersado"), std::string::npos);
    EXPECT_EQ(Saldo(cAA), "4000.00");
    dispersion.clienteid = 2;
    EXPECT_NE(Resultado([&] { dispersion.Registra(); }).find("no pertenece al cliente"), std::string::npos);
}

TEST_F(Movimientos, UnAbonoBajaElSaldoYUnaBonificacionPideLaClaveDeSuPrestamo)
{
    // A 1000 loan of client 1; the payment below takes 400 of capital and 30 of interest from it.
    const int prestamo = NuevoPrestamoQueDebe(1, 1000, 30, 0);
    // The second loan exists only to own a code that must not serve the first.
    const int otro = NuevoPrestamoVigente(1, 1000);
    testing::internal::CaptureStdout();
    cAbonoPrestamo abono;
    testing::internal::GetCapturedStdout();
    abono.transaccionid = Nueva();
    abono.clienteid = 1;
    abono.prestamoid = prestamo;
    CopiaCampo(abono.serie, "A01");
    abono.fecha = cFecha(2026, 1, 15);
    testing::internal::CaptureStdout();
    // The invoice is the next number of series A01; a payment without one is refused.
    abono.factura = cUsuario().FacturaSiguiente("A01");
    testing::internal::GetCapturedStdout();
    abono.capital = 400;
    abono.interes = 30;
    abono.iva = 4.8;
    // 400 + 30 + 4.8 = 434.8.
    abono.total = 434.8;
    EXPECT_EQ(Resultado([&] { abono.Registra(); }), "");
    // 1000 - 400 = 600.00.
    EXPECT_EQ(SaldoCapital(prestamo), "600.00");
    // The next registration, with its own transaction and invoice.
    abono.transaccionid = Nueva();
    testing::internal::CaptureStdout();
    abono.factura = cUsuario().FacturaSiguiente("A01");
    testing::internal::GetCapturedStdout();

    struct Caso
    {
        const char* nombre;
        std::function<void(cAbonoPrestamo&)> cambia;
        const char* error;
    };
    // A used code for the other loan, forgiving 50 and 50.
    const int codigoOtro = NuevaAutorizacion(1, otro, 50, 50);
    UsaCodigo(codigoOtro, 1, otro);
    // A code for this loan forgiving 25.00 of interest and 10.00 of late interest, not yet used.
    const int codigo = NuevaAutorizacion(1, prestamo, 25, 10);
    // Each case starts from a copy of the ready payment and changes one field; 600.01 is one cent
    // over the 600.00 left.
    const Caso rechazos[] = {
        {"no invoice", [](cAbonoPrestamo& a) { a.factura = 0; }, "no tiene número de factura"},
        {"more capital than the balance", [](cAbonoPrestamo& a) { a.capital = 600.01; }, "pasa del saldo"},
        {"a bonus without a code", [](cAbonoPrestamo& a) { a.bonificacioninteres = 5; }, "requiere una clave"},
        {"a bonus with another loan's code",
         [&](cAbonoPrestamo& a) { a.bonificacioninteres = 5; a.autorizacionid = codigoOtro; }, "requiere una clave"},
        {"a bonus with a code not yet used",
         [&](cAbonoPrestamo& a) { a.bonificacioninteres = 5; a.autorizacionid = codigo; }, "requiere una clave"},
        {"another client's loan", [](cAbonoPrestamo& a) { a.clienteid = 2; }, "no pertenece al cliente"},
        {"nothing paid", [](cAbonoPrestamo& a) { a.total = 0; }, "no tiene importe"},
    };
    for (const auto& caso : rechazos) {
        // A copy, so the payment stays valid for the registrations after the loop.
        cAbonoPrestamo a = abono;
        caso.cambia(a);
        EXPECT_NE(Resultado([&] { a.Registra(); }).find(caso.error), std::string::npos) << caso.nombre;
    }
    // None of the refusals moved the capital.
    EXPECT_EQ(SaldoCapital(prestamo), "600.00");

    // Later the loan owes 55.00 of interest and 10.00 of late interest; the
    // code forgives 25.00 and 10.00 of them.
    Admin("update prestamo set interesadeudado = 55, moratorioadeudado = 10 where prestamoid = $1::integer",
          {std::to_string(prestamo)});
    UsaCodigo(codigo, 1, prestamo);
    abono.autorizacionid = codigo;
    abono.bonificacioninteres = 25.01;
    // 25.01 is one cent over what the code forgives, so it is refused.
    EXPECT_NE(Resultado([&] { abono.Registra(); }).find("requiere una clave"), std::string::npos);
    abono.bonificacioninteres = 25;
    abono.bonificacionmoratorio = 10;
    abono.capital = 600;
    // 600 + 30 + 4.8 = 634.8; the bonuses are not added to the total.
    abono.total = 634.8;
    EXPECT_EQ(Resultado([&] { abono.Registra(); }), "");
    // The payment covers the whole 600.00, and the loan's status then reads 3.
    EXPECT_EQ(SaldoCapital(prestamo), "0.00");
    EXPECT_EQ(Admin("select estatusprestamoid from prestamo where prestamoid = $1::integer", {std::to_string(prestamo)}),
              "3");
}

TEST(TabulacionValida, LaPrimeraReglaQueFallaDaSuTexto)
{
    struct Caso
    {
        int sucursal, instrumento;
        double cantidad;
        const char* error;   // nullptr: valid
    };
    // The first rule that fails gives its text: with no branch, the missing instrument is not
    // mentioned. A quantity under 0.005 either way counts as none: 0.004 and -0.004 fail, while
    // 0.005 and -1 pass.
    const Caso casos[] = {
        {0, 0, 0, "No ha especificado el movimiento"},
        {1, 0, 0, "No ha especificado el instrumento"},
        {1, 18, 0.004, "No ha especificado la cantidad"},
        {1, 18, -0.004, "No ha especificado la cantidad"},
        {1, 18, 0.005, nullptr},
        {1, 18, -1, nullptr},
    };
    for (const auto& caso : casos) {
        cTabulacion t;
        t.sucursalid = caso.sucursal;
        t.instrumentoid = caso.instrumento;
        t.cantidad = caso.cantidad;
        // The valor is what the quantity check prints, as checked below.
        t.valor = 500;
        testing::internal::CaptureStdout();
        std::string error;
        try {
            // The EXPECT is only reached when Valida returns; on a throw the text is compared
            // instead.
            EXPECT_TRUE(t.Valida());
        } catch (const cExcepcion& e) {
            error = e.what();
        }
        const std::string salida = testing::internal::GetCapturedStdout();
        EXPECT_EQ(error, caso.error ? caso.error : "") << caso.cantidad;
        if (caso.error && std::string(caso.error) == "No ha especificado la cantidad") {
            // On the quantity refusal the first line printed is the valor in %f format.
            EXPECT_EQ(salida.substr(0, salida.find('\n')), "500.000000");
        }
    }
}

TEST_F(Movimientos, UnaLineaSinCambiosNoSeEscribeYUnaCambiadaTomaSuId)
{
    cTabulacion t;   // invalid, but not changed: nothing is sent, nothing thrown
    // A line that was never marked changed is skipped, so the invalid record throws nothing.
    EXPECT_EQ(Resultado([&] { t.Registra(); }), "");
    EXPECT_TRUE(Llamadas().empty());

    t.sucursalid = 1;
    t.instrumentoid = 21;
    t.cantidad = 3;
    t.valor = 50;
    t.importe = 150;
    t.transaccionid = transaccion;
    // Both flags are set, so Registra writes the line as new.
    t.modificado = t.nuevo = true;
    EXPECT_EQ(Resultado([&] { t.Registra(); }), "");
    // The line takes the id the server gave it, the highest under this transaction.
    EXPECT_EQ(std::to_string(t.tabulacionid),
              Admin("select max(tabulacionid) from tabulacion where transaccionid = $1::integer",
                    {std::to_string(transaccion)}));
    // Writing the line clears both flags, so a second Registra would send nothing.
    EXPECT_FALSE(t.modificado || t.nuevo);
    // The transaction level Registra opened is closed again.
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(Llamadas().size(), 1u);
}

} // namespace
