#include "loans/CalculoAbonos.h"

#include <gtest/gtest.h>

#include <cmath>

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
    for (const auto& c : casos) {
        double debido = 0;
        for (double s : c.subtotales)
            debido += s;   // summed as the grid load sums them, unrounded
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
    for (const auto& c : casos) {
        double valor = -1;
        wxString motivo;
        EXPECT_EQ(LeeImporteCapturado(wxString::FromUTF8(c.texto), valor, &motivo), c.valido) << c.texto;
        if (c.valido) {
            EXPECT_DOUBLE_EQ(valor, c.valor) << c.texto;
            EXPECT_EQ(motivo, "") << c.texto;
        }
    }
    wxString motivo;
    double valor = 0;
    EXPECT_FALSE(LeeImporteCapturado("1.005", valor, &motivo));
    EXPECT_EQ(motivo, wxString::FromUTF8("El importe admite a lo más dos decimales"));
    EXPECT_FALSE(LeeImporteCapturado(wxString(40, '9'), valor, &motivo));
    EXPECT_EQ(motivo, wxString::FromUTF8("El importe no puede pasar de 999,999,999,999.99, lo más que guarda el servidor"));
}

TEST(PagoCompleto, IgualAlSubTotalAlCentavo)
{
    EXPECT_TRUE(PagoCompleto(491.05, 310.70 + 180.35));
    EXPECT_TRUE(PagoCompleto(1500, 1500.004));
    EXPECT_FALSE(PagoCompleto(1499.99, 1500));
    EXPECT_FALSE(PagoCompleto(0, 0));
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
        // The steps taken literally give interest -0.01 here.
        {17.00, 50, 80, 1000, 20.80, 0.16, 14.66, 0.00, 0.00, 2.34, 17.00},
        {75.00, 50, 80, 1000, 20.80, 0.16, 50.00, 14.66, 0.00, 10.34, 75.00},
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
    for (const auto& k : casos) {
        const cAplicacionPago a = AplicaPagoParcial(k.pago, k.moratorio, k.interes, k.saldo, k.ivaFila, k.tasa);
        const std::string caso = "pago " + std::to_string(k.pago) + " saldo " + std::to_string(k.saldo);
        EXPECT_EQ(Centavos(a.moratorio), Centavos(k.m)) << caso;
        EXPECT_EQ(Centavos(a.interes), Centavos(k.i)) << caso;
        EXPECT_EQ(Centavos(a.capital), Centavos(k.c)) << caso;
        EXPECT_EQ(Centavos(a.iva), Centavos(k.iva)) << caso;
        EXPECT_EQ(Centavos(a.total), Centavos(k.total)) << caso;
        for (double parte : {a.moratorio, a.interes, a.capital, a.iva, a.sobrante})
            EXPECT_GE(parte, 0) << caso;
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
        const cAplicacionPago a = AplicaPagoParcial(pago, 0.07, 3.33, 5, 0.54, 0.16);
        ASSERT_GE(Centavos(a.moratorio), 0) << pago;
        ASSERT_GE(Centavos(a.interes), 0) << pago;
        ASSERT_GE(Centavos(a.iva), 0) << pago;
        ASSERT_LE(Centavos(a.moratorio), 7) << pago;
        ASSERT_LE(Centavos(a.interes), 333) << pago;
        ASSERT_EQ(Centavos(a.moratorio) + Centavos(a.interes) + Centavos(a.capital) + Centavos(a.iva) +
                      Centavos(a.sobrante), p) << pago;
    }
}

TEST(AplicaPagoParcial, EscribeSusPasosEnLaTraza)
{
    std::vector<wxString> traza;
    AplicaPagoParcial(100, 50, 80, 1000, 20.80, 0.16, &traza);
    const std::vector<wxString> esperada = {
        "Interes Moratorio 50.00", "Iva 8.00",     "Abono restante 42.00", "Abono restante 42.00",
        "Interes Normal 36.21",    "Iva 5.79",     "Abono restante 0.00",  "Abono restante 0.00",
        "Capital 0.00",            "Abono restante 0.00", "Interes Moratorio 50.00", "Iva 13.79",
        "abono 100.00"};
    EXPECT_EQ(traza, esperada);
}

} // namespace
