/*
 * Checks the payment arithmetic without a database: reading a typed amount, spreading a group
 * amount over members, splitting one payment into late interest, interest, their VAT and capital,
 * and building the payment and deposit records or the refusal text. Most tests run a table of
 * cases and compare money as whole cents through Centavos, so doubles a hair off a cent still
 * match. The record builders get fixed member rows from Fila and Datos plus blank or stale work
 * records, and the tests check both the split and every field the builders must overwrite.
 */
#include "loans/CalculoAbonos.h"

#include "data/CopiaAcotada.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

TEST(DistribuyeMonto, CubreLosSubTotalesEnOrdenYComparaEnCentavos)
{
    struct
    {
        const char* nombre;
        std::vector<double> subtotales;
        double monto;
        bool aceptada;
        std::vector<double> pagos;   // 0 is an empty "Pago"
    } casos[] = {
        {"the last member gets what is left", {400, 350, 300}, 1000, true, {400, 350, 250}},
        {"all of it", {400, 350, 300}, 1050, true, {400, 350, 300}},
        {"one cent above the total due", {400, 350, 300}, 1050.01, false, {}},
        {"a SubTotal of 0 gets nothing", {0, 300, 300}, 500, true, {0, 300, 200}},
        {"rows after the amount runs out are empty", {100, 100, 100}, 150, true, {100, 50, 0}},
        {"no loan loaded", {}, 10, false, {}},
        {"a total due that is a hair short of its cents", {310.70, 180.35}, 491.05, true, {310.70, 180.35}},
    };
    // Example: subtotals 400, 350 and 300 with 1000 fill the first two rows and give the last row
    // the 250 left. 1050.01 is one cent over 1050 and is refused.
    for (const auto& c : casos) {
        double debido = 0;
        for (double s : c.subtotales)
            debido += s;   // summed as the grid load sums them, unrounded
        // The vector is seeded with -1 so a refusal can be seen to leave it untouched; an accepted
        // call must replace it entirely.
        std::vector<double> pagos = {-1};
        EXPECT_EQ(DistribuyeMonto(c.monto, debido, c.subtotales, pagos), c.aceptada) << c.nombre;
        if (c.aceptada) {
            EXPECT_EQ(pagos, c.pagos) << c.nombre;
        } else {
            EXPECT_EQ(pagos, std::vector<double>{-1}) << c.nombre << ": refused, untouched";
        }
    }
}

TEST(SumaGrupo, CadaFilaYLasCuatroSumas)
{
    // Each row is payment, guarantee, fine. Row totals add the three, so row 4 stays negative at
    // -40. The sums are 100 + 0.1 - 50 = 50.10 paid, 30.20 guarantee, 5.00 fine and 85.30 in all.
    const cTotalesGrupo t = SumaGrupo({{100, 20, 5}, {0, 0, 0}, {0.1, 0.2, 0}, {-50, 10, 0}});
    EXPECT_EQ(t.totales.size(), 4u);
    EXPECT_DOUBLE_EQ(t.totales[0], 125);
    EXPECT_DOUBLE_EQ(t.totales[1], 0);
    EXPECT_EQ(Centavos(t.totales[2]), 30);
    EXPECT_LT(t.totales[3], 0);
    EXPECT_EQ(Centavos(t.pago), 5010);
    EXPECT_EQ(Centavos(t.garantia), 3020);
    EXPECT_EQ(Centavos(t.multa), 500);
    EXPECT_EQ(Centavos(t.total), 8530);
}

TEST(LeeImporteCapturado, SoloImportesDeCeroOMas)
{
    struct
    {
        const char* texto;
        bool valido;
        double valor;
    } casos[] = {
        {"", true, 0},          {"   ", true, 0},      {"1500", true, 1500},  {"1,500.00", true, 1500},
        {" 12.5 ", true, 12.5}, {".75", true, 0.75},   {"0", true, 0},        {"12abc", false, 0},
        {"abc", false, 0},      {"-5", false, 0},      {"+5", false, 0},      {"1.2.3", false, 0},
        {"nan", false, 0},      {"1e3", false, 0},
        // The capture fields' and the cash cells' rule: two decimals at most,
        // and no more than the server's numeric(14,2) columns hold.
        {"10.005", false, 0},   {"10.50", true, 10.5}, {"999,999,999,999.99", true, 999999999999.99},
        {"1,000,000,000,000", false, 0}, {"0001000000000000.00", false, 0}, {"000999999999999.99", true, 999999999999.99},
        {"9999999999999999999999999999999999999999", false, 0},
    };
    // Blank text reads as 0, and commas are thousands separators. Signs, exponents and nan are
    // refused. The limit applies to the value, not the digit count: leading zeros let
    // "000999999999999.99" through, while 1,000,000,000,000 is refused with or without them.
    for (const auto& c : casos) {
        // valor starts at -1 so a valid read is seen to set it; a refused read is checked only for
        // its result.
        double valor = -1;
        wxString motivo;
        EXPECT_EQ(LeeImporteCapturado(wxString::FromUTF8(c.texto), valor, &motivo), c.valido) << c.texto;
        if (c.valido) {
            EXPECT_DOUBLE_EQ(valor, c.valor) << c.texto;
            EXPECT_EQ(motivo, "") << c.texto;
        }
    }
    // These are the two refusals that carry their own reason: too many decimals, and a value above
    // what numeric(14,2) holds.
    wxString motivo;
    double valor = 0;
    EXPECT_FALSE(LeeImporteCapturado("1.005", valor, &motivo));
    EXPECT_EQ(motivo, wxString::FromUTF8("El importe admite a lo más dos decimales"));
    EXPECT_FALSE(LeeImporteCapturado(wxString(40, '9'), valor, &motivo));
    EXPECT_EQ(motivo, wxString::FromUTF8("El importe no puede pasar de 999,999,999,999.99, lo más que guarda el servidor"));
}

TEST(PagoCompleto, IgualAlSubTotalAlCentavo)
{
    // The comparison is in cents: 310.70 + 180.35 is a hair under 491.05 in doubles yet counts as
    // complete, and 1500.004 rounds to 1500.00. A payment of 0 is never complete, even against 0.
    EXPECT_TRUE(PagoCompleto(491.05, 310.70 + 180.35));
    EXPECT_TRUE(PagoCompleto(1500, 1500.004));
    EXPECT_FALSE(PagoCompleto(1499.99, 1500));
    EXPECT_FALSE(PagoCompleto(0, 0));
    // A rate a hair off 16 still comes out as 0.16.
    EXPECT_DOUBLE_EQ(TasaIva(16), 0.16);
    EXPECT_DOUBLE_EQ(TasaIva(15.999), 0.16);
}

// Late interest 50, interest 80, balance 1000 unless the row says otherwise.
TEST(AplicaPagoParcial, NingunaParteNegativaYTodoSumaLoAplicado)
{
    struct
    {
        double pago, moratorio, interes, saldo, ivaFila, tasa;
        double m, i, c, iva, total;
    } casos[] = {
        {40.00, 50, 80, 1000, 20.80, 0.16, 34.48, 0.00, 0.00, 5.52, 40.00},
        {58.00, 50, 80, 1000, 20.80, 0.16, 50.00, 0.00, 0.00, 8.00, 58.00},
        {100.00, 50, 80, 1000, 20.80, 0.16, 50.00, 36.21, 0.00, 13.79, 100.00},
        {150.80, 50, 80, 1000, 20.80, 0.16, 50.00, 80.00, 0.00, 20.80, 150.80},
        {300.00, 50, 80, 1000, 20.80, 0.16, 50.00, 80.00, 149.20, 20.80, 300.00},
        {1200.00, 50, 80, 1000, 20.80, 0.16, 50.00, 80.00, 1000.00, 20.80, 1150.80},
        // The steps taken literally give interest -0.01 here. 14.66 of late
        // interest would carry 2.35 of VAT, a cent more than fits: the base
        // gives way and the cent goes on to the next part.
        {17.00, 50, 80, 1000, 20.80, 0.16, 14.65, 0.01, 0.00, 2.34, 17.00},
        {75.00, 50, 80, 1000, 20.80, 0.16, 50.00, 14.65, 0.01, 10.34, 75.00},
        // The row's VAT is 0: no VAT, whatever the branch's rate.
        {100.00, 50, 80, 1000, 0, 0.16, 50.00, 50.00, 0.00, 0.00, 100.00},
        {100.00, 0, 80, 1000, 12.80, 0.16, 0.00, 80.00, 7.20, 12.80, 100.00},
        {100.00, 50, 0, 1000, 8.00, 0.16, 50.00, 0.00, 42.00, 8.00, 100.00},
        {300.00, 50, 80, 30, 20.80, 0.16, 50.00, 80.00, 30.00, 20.80, 180.80},
        {0.01, 50, 80, 1000, 20.80, 0.16, 0.01, 0.00, 0.00, 0.00, 0.01},
        // A VAT of exactly half a cent rounds up, as the server's split does,
        // whatever the binary fraction of the rate.
        {31.19, 0, 27.00, 0, 4.19, 0.155, 0.00, 27.00, 0.00, 4.19, 31.19},
        {1.15, 1.00, 0, 0, 0.15, 0.145, 1.00, 0.00, 0.00, 0.15, 1.15},
    };
    // Worked case: 100 pays late interest 50 with VAT 8.00, leaving 42. 42 / 1.16 gives interest
    // 36.21 with VAT 5.79, so VAT is 13.79 and no capital is paid. At 1200, capital stops at the
    // balance of 1000, so 1150.80 is applied and 49.20 is left over.
    for (const auto& k : casos) {
        const cAplicacionPago a = AplicaPagoParcial(k.pago, k.moratorio, k.interes, k.saldo, k.ivaFila, k.tasa);
        const std::string caso = "pago " + std::to_string(k.pago) + " saldo " + std::to_string(k.saldo);
        EXPECT_EQ(Centavos(a.moratorio), Centavos(k.m)) << caso;
        EXPECT_EQ(Centavos(a.interes), Centavos(k.i)) << caso;
        EXPECT_EQ(Centavos(a.capital), Centavos(k.c)) << caso;
        EXPECT_EQ(Centavos(a.iva), Centavos(k.iva)) << caso;
        EXPECT_EQ(Centavos(a.total), Centavos(k.total)) << caso;
        // No part of the split may be negative, the leftover included.
        for (double parte : {a.moratorio, a.interes, a.capital, a.iva, a.sobrante})
            EXPECT_GE(parte, 0) << caso;
        // The four parts must add up to the total in cents, and the total plus the leftover must
        // add up to the payment.
        EXPECT_EQ(Centavos(a.moratorio) + Centavos(a.interes) + Centavos(a.capital) + Centavos(a.iva),
                  Centavos(a.total)) << caso;
        EXPECT_EQ(Centavos(a.total) + Centavos(a.sobrante), Centavos(k.pago)) << caso << ": applied plus left";
    }
}

TEST(AplicaPagoParcial, TodosLosCentavosHastaDiezPesosSinPartesNegativas)
{
    // Every payment from 0.01 to 10.00 over small dues, where rounding bites.
    for (long long p = 1; p <= 1000; ++p) {
        const double pago = static_cast<double>(p) / 100;
        // These are small dues: late interest 0.07, interest 3.33, balance 5.00 and a row VAT of
        // 0.54, which is exactly 1 + 53 cents, the rounded 16 % of 7 and of 333 cents.
        const cAplicacionPago a = AplicaPagoParcial(pago, 0.07, 3.33, 5, 0.54, 0.16);
        ASSERT_GE(Centavos(a.moratorio), 0) << pago;
        ASSERT_GE(Centavos(a.interes), 0) << pago;
        ASSERT_GE(Centavos(a.iva), 0) << pago;
        ASSERT_LE(Centavos(a.moratorio), 7) << pago;
        ASSERT_LE(Centavos(a.interes), 333) << pago;
        // Every cent typed is accounted for, either as a part or as leftover.
        ASSERT_EQ(Centavos(a.moratorio) + Centavos(a.interes) + Centavos(a.capital) + Centavos(a.iva) +
                      Centavos(a.sobrante), p) << pago;
        // Every part's VAT is round(part * 16 %), and the dues (each interest
        // with its VAT rounded on its own) never drop by more than was paid.
        auto iva = [](long long centavos) { return (centavos * 16 + 50) / 100; };
        // iva rounds 16 % half up in whole cents: 333 cents gives (5328 + 50) / 100 = 53.
        ASSERT_EQ(Centavos(a.iva), iva(Centavos(a.moratorio)) + iva(Centavos(a.interes))) << pago;
        // Owed before the split: 7 + 333 + 1 + 53 + 500 = 894 cents. debe is what is still owed
        // after it, with each interest's VAT recomputed on what remains of that interest.
        const long long debia = 7 + 333 + iva(7) + iva(333) + 500;
        const long long debe = 7 - Centavos(a.moratorio) + 333 - Centavos(a.interes) + iva(7 - Centavos(a.moratorio)) +
                               iva(333 - Centavos(a.interes)) + 500 - Centavos(a.capital);
        // Rounding may make the debt fall by less than was applied, but never by more.
        ASSERT_LE(debia - debe, Centavos(a.total)) << pago;
    }
}

TEST(AplicaPagoParcial, EscribeSusPasosEnLaTraza)
{
    std::vector<wxString> traza;
    // This is the same split as the 100.00 case above. Each part is logged with its VAT and the
    // remainder. The last three entries give the late interest, the summed VAT 13.79 (8.00 + 5.79)
    // and the amount.
    AplicaPagoParcial(100, 50, 80, 1000, 20.80, 0.16, &traza);
    const std::vector<wxString> esperada = {
        "Interes Moratorio 50.00", "Iva 8.00",     "Abono restante 42.00", "Abono restante 42.00",
        "Interes Normal 36.21",    "Iva 5.79",     "Abono restante 0.00",  "Abono restante 0.00",
        "Capital 0.00",            "Abono restante 0.00", "Interes Moratorio 50.00", "Iva 13.79",
        "abono 100.00"};
    EXPECT_EQ(traza, esperada);
}

// A member two instalments behind, as the server's row shows it: capital
// 750.00, interest 80.00, late interest 50.00, VAT 20.80, SubTotal 900.80
// and a capital balance of 1,000.00, so the loan takes 1,150.80 at most.
cMiembroGrupo Fila(int numero, double pago, double garantia = 0, double multa = 0)
{
    cMiembroGrupo m;
    m.numero = numero;
    // Ids follow the member number so the tests can predict them: loan 100 + n, client 200 + n,
    // guarantee contract 300 + n, fine contract 400 + n.
    m.prestamoid = 100 + numero;
    m.clienteid = 200 + numero;
    m.clave = wxString::Format("CL%d", numero);
    m.nombre = wxString::FromUTF8("NOMBRE NÚÑEZ");
    m.capital = 750;
    m.interes = 80;
    m.moratorio = 50;
    m.iva = 20.80;
    // SubTotal is capital + interest + late interest + VAT: 750 + 80 + 50 + 20.80.
    m.subtotal = 900.80;
    m.saldo = 1000;
    m.pago = pago;
    m.garantia = garantia;
    m.multa = multa;
    m.contratoGarantia = 300 + numero;
    m.contratoMulta = 400 + numero;
    m.productoGarantia = "GL";
    m.productoMulta = "MS";
    return m;
}

cMiembroGrupo SinContratos(cMiembroGrupo m)
{
    // A contract id of 0 means the member has none, and ArmaAbonosGrupo refuses the group once a
    // guarantee or fine is typed for that member.
    m.contratoGarantia = m.contratoMulta = 0;
    return m;
}

cMiembroGrupo SinIva(cMiembroGrupo m)
{
    // Without VAT, the SubTotal drops to 750 + 80 + 50 = 880.
    m.iva = 0;
    m.subtotal = 880;
    return m;
}

cDatosGrupo Datos()
{
    cDatosGrupo d;
    // fecha dates the payment records and hoy dates the deposits, as the record test below checks.
    d.tasa = 0.16;
    d.serie = "A01";
    d.fecha = cFecha("2025-03-14");
    d.hoy = cFecha("2025-03-20");
    return d;
}

TEST(ArmaAbonosGrupo, UnPagoYSusDepositosPorIntegranteOElRechazo)
{
    struct cAbono
    {
        int numero;
        double capital, interes, moratorio, iva, total;
    };
    struct cDepositoEsperado
    {
        int numero, contratoid;
        const char* producto;
        double importe;
    };
    // The sum of these two doubles falls a hair short of 491.05, so the SubTotal match must be
    // made in cents.
    cMiembroGrupo casiCentavos = Fila(1, 491.05);
    casiCentavos.subtotal = 310.70 + 180.35;   // a hair short of 491.05 in doubles
    // The ceiling of 1,150.80 is the SubTotal of 900.80 plus the 250.00 of balance that the due
    // capital leaves.
    const char* admite = "El pago de 3,000.00 de CL1 NOMBRE NÚÑEZ pasa de lo que su préstamo admite: "
                         "a lo más 1,150.80, Verifique !!!";
    const char* nada = "No ha capturado ningún pago, garantía ni multa";
    struct
    {
        const char* caso;
        std::vector<cMiembroGrupo> miembros;
        std::vector<cAbono> abonos;
        std::vector<cDepositoEsperado> depositos;
        const char* rechazo;
    } casos[] = {
        {"the SubTotal takes the server's split as shown", {Fila(1, 900.80)}, {{1, 750, 80, 50, 20.80, 900.80}}, {}, ""},
        {"the SubTotal to the cent", {casiCentavos}, {{1, 750, 80, 50, 20.80, 491.05}}, {}, ""},
        {"a partial payment: late interest, interest, their VAT, then capital",
         {Fila(1, 300)}, {{1, 149.20, 80, 50, 20.80, 300}}, {}, ""},
        {"above the SubTotal, capital up to the balance", {Fila(1, 1150.80)}, {{1, 1000, 80, 50, 20.80, 1150.80}}, {}, ""},
        {"below the late interest with its VAT", {Fila(1, 40)}, {{1, 0, 0, 34.48, 5.52, 40}}, {}, ""},
        // 14.66 of late interest would carry 2.35 of VAT, a cent more than fits:
        // the base gives way and the cent goes on to the interest.
        {"a split whose literal steps give -0.01", {Fila(1, 17)}, {{1, 0, 0.01, 14.65, 2.34, 17}}, {}, ""},
        {"a row without VAT pays none", {SinIva(Fila(1, 100))}, {{1, 0, 50, 50, 0, 100}}, {}, ""},
        {"less than half a cent is no payment", {Fila(1, 0.004, 0.004), Fila(2, 900.80)},
         {{2, 750, 80, 50, 20.80, 900.80}}, {}, ""},
        {"no payment, a guarantee and a fine", {Fila(1, 0, 120, 15)}, {}, {{1, 301, "GL", 120}, {1, 401, "MS", 15}}, ""},
        {"grid order, member by member",
         {Fila(1, 900.80, 300), Fila(2, 300, 50, 40), Fila(3, 0, 120, 15)},
         {{1, 750, 80, 50, 20.80, 900.80}, {2, 149.20, 80, 50, 20.80, 300}},
         {{1, 301, "GL", 300}, {2, 302, "GL", 50}, {2, 402, "MS", 40}, {3, 303, "GL", 120}, {3, 403, "MS", 15}}, ""},
        {"no contracts and nothing for them", {SinContratos(Fila(1, 900.80))}, {{1, 750, 80, 50, 20.80, 900.80}}, {}, ""},
        {"a guarantee without its contract", {Fila(1, 900.80), SinContratos(Fila(2, 0, 80))}, {}, {},
         "El integrante CL2 no tiene contrato de garantía; no se puede capturar su garantía"},
        {"a fine without its contract", {Fila(1, 900.80), SinContratos(Fila(2, 0, 0, 5))}, {}, {},
         "El integrante CL2 no tiene contrato de multas; no se puede capturar su multa"},
        {"the contracts of every row are checked before the payments", {Fila(1, 3000), SinContratos(Fila(2, 0, 80))},
         {}, {}, "El integrante CL2 no tiene contrato de garantía; no se puede capturar su garantía"},
        {"more than the loan takes, after a good row", {Fila(2, 900.80, 10), Fila(1, 3000)}, {}, {}, admite},
        {"one cent more than the loan takes", {Fila(1, 1150.81)}, {}, {},
         "El pago de 1,150.81 de CL1 NOMBRE NÚÑEZ pasa de lo que su préstamo admite: a lo más 1,150.80, Verifique !!!"},
        {"nothing typed", {Fila(1, 0), Fila(2, 0)}, {}, {}, nada},
        {"no member rows", {}, {}, {}, nada},
    };
    // Less than half a cent counts as nothing, so in that case row 1 makes neither a payment nor a
    // deposit. Deposits follow grid order, with guarantee before fine within a member. The
    // contracts of all rows are checked before any payment amount.
    for (const auto& c : casos) {
        // Blank work records are passed, so every field checked comes from the rows and from
        // Datos.
        const cAbonosGrupo r = ArmaAbonosGrupo(c.miembros, Datos(), cAbonoPrestamo(), cDeposito());
        EXPECT_EQ(r.rechazo, wxString::FromUTF8(c.rechazo)) << c.caso;
        ASSERT_EQ(r.abonos.size(), c.abonos.size()) << c.caso;
        for (size_t i = 0; i < c.abonos.size(); ++i) {
            const cAbonoPrestamo& a = r.abonos[i];
            const cAbono& e = c.abonos[i];
            EXPECT_EQ(a.numero, e.numero) << c.caso;
            EXPECT_EQ(a.prestamoid, 100 + e.numero) << c.caso;
            EXPECT_EQ(Centavos(a.capital), Centavos(e.capital)) << c.caso;
            EXPECT_EQ(Centavos(a.interes), Centavos(e.interes)) << c.caso;
            EXPECT_EQ(Centavos(a.moratorio), Centavos(e.moratorio)) << c.caso;
            EXPECT_EQ(Centavos(a.iva), Centavos(e.iva)) << c.caso;
            EXPECT_EQ(Centavos(a.total), Centavos(e.total)) << c.caso;
        }
        ASSERT_EQ(r.depositos.size(), c.depositos.size()) << c.caso;
        for (size_t i = 0; i < c.depositos.size(); ++i) {
            const cDeposito& d = r.depositos[i];
            const cDepositoEsperado& e = c.depositos[i];
            EXPECT_EQ(d.numero, e.numero) << c.caso;
            EXPECT_EQ(d.contratoid, e.contratoid) << c.caso;
            EXPECT_STREQ(d.producto, e.producto) << c.caso;
            EXPECT_EQ(Centavos(d.importe), Centavos(e.importe)) << c.caso;
        }
        // A refused group leaves no trace, whatever rows came before the bad one.
        if (!r.rechazo.empty()) {
            EXPECT_TRUE(r.traza.empty()) << c.caso;
        }
    }
}

TEST(ArmaAbonosGrupo, CadaRegistroLlevaSusCamposYLaTrazaSigueLasFilas)
{
    // Work records left with values of an earlier item: every field the
    // group payment sets is rewritten.
    cAbonoPrestamo abono;
    abono.campo4 = 5;
    abono.autorizacionid = 8;
    CopiaCampo(abono.clave, "ANTERIOR-LARGA");
    cDeposito deposito;
    deposito.efectivo = 99;
    CopiaCampo(deposito.concepto, "ANTERIOR");
    cMiembroGrupo segundo = Fila(2, 300, 50);
    segundo.productoGarantia = wxString::FromUTF8("GÑ");

    const cAbonosGrupo r = ArmaAbonosGrupo({Fila(1, 900.80), segundo}, Datos(), abono, deposito);
    ASSERT_EQ(r.rechazo, "");
    ASSERT_EQ(r.abonos.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const cAbonoPrestamo& a = r.abonos[i];
        EXPECT_EQ(a.clienteid, 201 + i);
        EXPECT_EQ(a.prestamoid, 101 + i);
        EXPECT_EQ(a.numero, 1 + i);
        EXPECT_EQ(a.campo4, 0);
        EXPECT_EQ(a.autorizacionid, 0);
        EXPECT_EQ(a.bonificacioninteres + a.bonificacionmoratorio, 0);
        EXPECT_STREQ(a.serie, "A01");
        EXPECT_STREQ(a.fecha.textoAmd, "2025-03-14");
        EXPECT_STREQ(a.fecha.textoDma, "14/03/2025");
        EXPECT_EQ(std::string(a.clave), "CL" + std::to_string(1 + i));
    }
    // Only member 2 typed a guarantee, so there is one deposit, on contract 302.
    ASSERT_EQ(r.depositos.size(), 1u);
    const cDeposito& d = r.depositos[0];
    EXPECT_EQ(d.clienteid, 202);
    EXPECT_EQ(d.numero, 2);
    EXPECT_EQ(d.contratoid, 302);
    EXPECT_STREQ(d.clave, "CL2");
    EXPECT_STREQ(d.serie, "A01");
    EXPECT_STREQ(d.producto, "G\xD1");   // the product as ISO-8859-1
    EXPECT_STREQ(d.fecha.textoAmd, "2025-03-20");
    EXPECT_DOUBLE_EQ(d.importe, 50);
    EXPECT_DOUBLE_EQ(d.efectivo, 0);
    EXPECT_STREQ(d.concepto, "");

    // The full payment logs only its SubTotal. The partial one logs its heading and amount, then
    // late interest 50 with VAT 8.00, interest 80 with VAT 12.80, and capital 149.20 from the
    // 242.00 left. The totals follow, with VAT 20.80 being 8.00 + 12.80.
    const std::vector<wxString> traza = {
        "900.80",
        "Aplicando pago incompleto ....", "Abono 300.00",
        "Interes Moratorio 50.00", "Iva 8.00", "Abono restante 242.00",
        "Abono restante 242.00", "Interes Normal 80.00", "Iva 12.80", "Abono restante 149.20",
        "Abono restante 149.20", "Capital 149.20", "Abono restante 0.00",
        "Interes Moratorio 50.00", "Iva 20.80", "abono 300.00"};
    EXPECT_EQ(r.traza, traza);
}

// A payment of 500.00 on loan 42 that the server split into capital 407.20,
// interest 80.00 and VAT 12.80.
cCapturaIndividual CapturaIndividual()
{
    cCapturaIndividual c;
    c.clienteid = 7;
    c.prestamoid = 42;
    c.prestamo = "P-42";
    c.pago = "500";
    c.distribuido = true;
    c.capital = 407.20;
    c.interes = 80;
    c.iva = 12.80;
    c.total = 500;
    c.clave = "CLAVE-\xD1";
    c.serie = "A01";
    c.fecha = cFecha("2025-03-14");
    return c;
}

TEST(ArmaAbonoIndividual, ElRepartoDelServidorConSuCodigoOElRechazo)
{
    const char* noDistribuido = "El pago no se pudo distribuir; no se capturó el abono";
    const char* sinPago = "Capture un pago mayor que cero, Verifique !!!";
    struct
    {
        const char* caso;
        std::function<void(cCapturaIndividual&)> cambia;
        const char* rechazo;
        int autorizacionid;
        double bonoInteres, bonoMoratorio;
    } casos[] = {
        {"the server's split", [](cCapturaIndividual&) {}, "", 0, 0, 0},
        {"the payment with commas, to the cent of the split", [](cCapturaIndividual& c) { c.pago = "500.00"; }, "",
         0, 0, 0},
        {"a bonus with the code accepted for this loan",
         [](cCapturaIndividual& c) {
             c.bonoInteres = 20;
             c.bonoMoratorio = 5;
             c.autorizacionid = 9;
             c.prestamoAutorizado = 42;
         },
         "", 9, 20, 5},
        {"a code accepted for another loan goes with neither",
         [](cCapturaIndividual& c) {
             c.bonoInteres = 20;
             c.autorizacionid = 9;
             c.prestamoAutorizado = 41;
         },
         "", 0, 0, 0},
        {"a bonus without a code is dropped", [](cCapturaIndividual& c) { c.bonoInteres = c.bonoMoratorio = 20; },
         "", 0, 0, 0},
        {"no loan chosen", [](cCapturaIndividual& c) { c.prestamoid = 0; }, "No ha seleccionado el préstamo", 0, 0, 0},
        {"no payment", [](cCapturaIndividual& c) { c.pago = ""; }, sinPago, 0, 0, 0},
        {"a payment of 0", [](cCapturaIndividual& c) { c.pago = "0.00"; }, sinPago, 0, 0, 0},
        {"less than half a cent", [](cCapturaIndividual& c) { c.pago = "0.004"; },
         "El importe admite a lo más dos decimales, Verifique !!!", 0, 0, 0},
        {"no amount", [](cCapturaIndividual& c) { c.pago = "12x"; }, sinPago, 0, 0, 0},
        {"the server gave no split", [](cCapturaIndividual& c) { c.distribuido = false; }, noDistribuido, 0, 0, 0},
        {"a split of 0", [](cCapturaIndividual& c) { c.total = 0.004; }, noDistribuido, 0, 0, 0},
        {"a cent above what settles the loan", [](cCapturaIndividual& c) { c.pago = "500.01"; },
         "El pago de 500.01 pasa de lo que liquida el préstamo P-42: a lo más 500.00, Verifique !!!", 0, 0, 0},
    };
    // Each case edits a fresh copy of the same capture. A bonus goes through only with a code
    // whose prestamoAutorizado is this loan; otherwise the code and both bonuses are dropped,
    // while the total stays 500. Text that is not an amount gets the no-payment message, but three
    // decimals get a message of their own.
    for (const auto& k : casos) {
        cCapturaIndividual c = CapturaIndividual();
        k.cambia(c);
        // A split total of 0.004 is 0 cents and is refused like no split at all. 500.01 is one
        // cent above the split total of 500.00, the most that settles loan P-42.
        const cAbonoIndividual r = ArmaAbonoIndividual(c, cAbonoPrestamo());
        EXPECT_EQ(r.rechazo, wxString::FromUTF8(k.rechazo)) << k.caso;
        // A refused capture is checked for its message only.
        if (!r.rechazo.empty())
            continue;
        EXPECT_EQ(r.abono.autorizacionid, k.autorizacionid) << k.caso;
        EXPECT_DOUBLE_EQ(r.abono.bonificacioninteres, k.bonoInteres) << k.caso;
        EXPECT_DOUBLE_EQ(r.abono.bonificacionmoratorio, k.bonoMoratorio) << k.caso;
        EXPECT_DOUBLE_EQ(r.abono.total, 500) << k.caso;
    }

    // Every field the payment carries, over a work record an earlier loan left.
    cAbonoPrestamo anterior;
    anterior.numero = 5;
    anterior.campo4 = 3;
    anterior.autorizacionid = 8;
    anterior.bonificacioninteres = 11;
    // The stale numero, campo4, code and bonus must all come back as 0 from a capture that has
    // none of them.
    const cAbonoPrestamo a = ArmaAbonoIndividual(CapturaIndividual(), anterior).abono;
    EXPECT_EQ(a.clienteid, 7);
    EXPECT_EQ(a.prestamoid, 42);
    EXPECT_EQ(a.numero, 0);
    EXPECT_EQ(a.campo4, 0);
    EXPECT_EQ(a.autorizacionid, 0);
    EXPECT_DOUBLE_EQ(a.bonificacioninteres, 0);
    EXPECT_STREQ(a.serie, "A01");
    EXPECT_STREQ(a.fecha.textoAmd, "2025-03-14");
    EXPECT_STREQ(a.fecha.textoDma, "14/03/2025");
    EXPECT_STREQ(a.clave, "CLAVE-\xD1");
    // The parts are the server's split, copied as given rather than recomputed.
    EXPECT_DOUBLE_EQ(a.capital, 407.20);
    EXPECT_DOUBLE_EQ(a.interes, 80);
    EXPECT_DOUBLE_EQ(a.moratorio, 0);
    EXPECT_DOUBLE_EQ(a.iva, 12.80);
    EXPECT_DOUBLE_EQ(a.total, 500);
}

} // namespace
