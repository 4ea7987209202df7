/*
 * Checks date, amount and decimal text helpers against tables of inputs and expected outputs.
 * Dates are built from numbers or from text, and each case compares both the day/month/year and
 * year-month-day texts. Amounts are rounded to cents, formatted with thousands commas, and parsed
 * back from loose text.
 */
#include "data/Valores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// One row: the year, month and day given, and both texts they must produce.
struct CasoFecha
{
    int anio, mes, dia;
    const char* dma;
    const char* amd;
};

TEST(cFecha, DesdeNumerosConAnioDeDosCifras)
{
    // Years 0–24 land in the 2000s and 25–99 in the 1900s; 100 and above are kept as written and
    // zero-padded to four digits, so 100 gives "0100".
    const CasoFecha casos[] = {
        {20, 3, 5, "05/03/2020", "2020-03-05"},   {24, 1, 1, "01/01/2024", "2024-01-01"},
        {25, 1, 1, "01/01/1925", "1925-01-01"},   {99, 12, 31, "31/12/1999", "1999-12-31"},
        {0, 6, 15, "15/06/2000", "2000-06-15"},   {100, 1, 1, "01/01/0100", "0100-01-01"},
        {2026, 12, 15, "15/12/2026", "2026-12-15"}, {9999, 9, 9, "09/09/9999", "9999-09-09"},
        // Wider than the fields: written whole, never cut or wrapped.
        {12345, 1, 2, "02/01/12345", "12345-01-02"}, {2026, 123, 4, "04/123/2026", "2026-123-04"},
    };
    for (const auto& c : casos) {
        const cFecha f(c.anio, c.mes, c.dia);
        EXPECT_STREQ(f.textoDma, c.dma) << c.anio;
        EXPECT_STREQ(f.textoAmd, c.amd) << c.anio;
    }
}

TEST(cFecha, DesdeTexto)
{
    // Either field order is read, and a trailing time is ignored. Empty or non-digit text gives
    // all zeros, while 31/02 is kept as written rather than normalized.
    struct { const char* texto; const char* amd; } casos[] = {
        {"05/03/2020", "2020-03-05"},
        {"2020-03-05", "2020-03-05"},
        {"2020-03-05 10:11:12", "2020-03-05"},
        {"", "0000-00-00"},
        {"31/02/2020", "2020-02-31"},
        {"ab/cd/efgh", "0000-00-00"},
    };
    for (const auto& c : casos)
        EXPECT_STREQ(cFecha(c.texto).textoAmd, c.amd) << c.texto;
    EXPECT_STREQ(cFecha("").textoDma, "00/00/0000");
}

TEST(cFecha, PorOmisionYCopia)
{
    cFecha f;
    EXPECT_STREQ(f.textoDma, "01/01/1900");
    EXPECT_STREQ(f.textoAmd, "1900-01-01");
    cFecha g(2021, 7, 9);
    f = g;
    EXPECT_STREQ(f.textoAmd, "2021-07-09");
    // A copy rewrites its texts from the numbers.
    std::strcpy(g.textoDma, "basura");
    const cFecha h(g);
    EXPECT_STREQ(h.textoDma, "09/07/2021");
}

TEST(cFecha, EsValida)
{
    // 2000 is a leap year but 1900 is not; year 0 still counts as valid.
    struct { int a, m, d; bool valida; } casos[] = {
        {2000, 2, 29, true}, {2020, 2, 29, true},  {1900, 2, 29, false}, {2019, 2, 29, false},
        {2019, 13, 1, false}, {2019, 1, 0, false}, {2019, 4, 31, false}, {2019, 12, 31, true},
        {2019, 0, 10, false}, {0, 1, 1, true},
    };
    for (const auto& c : casos) {
        cFecha f;
        f.Fija(c.a, c.m, c.d);
        EXPECT_EQ(f.EsValida(), c.valida) << c.a << "-" << c.m << "-" << c.d;
    }
    EXPECT_FALSE(cFecha("31/02/2020").EsValida());
}

TEST(cFecha, HoyTieneTextosCoherentes)
{
    const cFecha hoy = cFecha::Hoy();
    EXPECT_TRUE(hoy.EsValida());
    EXPECT_STREQ(cFecha(hoy.textoDma).textoAmd, hoy.textoAmd);
}

TEST(FechaVisible, SinFechaEsUnBlanco)
{
    // Only the all-zero date turns into a single blank; the default date is shown unchanged.
    EXPECT_EQ(FechaVisible("00/00/0000"), " ");
    EXPECT_EQ(FechaVisible("01/01/1900"), "01/01/1900");
}

TEST(cMoneda, RedondeoYFormato)
{
    // Rounding happens before formatting, so 999.999 carries over to "1,000.00" and gains a comma.
    struct { double valor; const char* texto; } casos[] = {
        {1234567.891, "1,234,567.89"}, {-1234.5, "-1,234.50"}, {-123.4, "-123.40"},
        {1000, "1,000.00"},           {0, "0.00"},            {999.999, "1,000.00"},
        {100000, "100,000.00"},       {-1000000, "-1,000,000.00"}, {12.345, "12.35"},
        {2.5, "2.50"},                {1.004, "1.00"},        {0.005, "0.01"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cMoneda(c.valor).Texto(), c.texto) << c.valor;
    EXPECT_EQ(cMoneda(2.5).valor, 2.5);
    // valor keeps the rounded amount, not the number passed in.
    EXPECT_EQ(cMoneda(1.004).valor, 1.0);
    EXPECT_EQ(cMoneda(-0.125).Texto(), "-0.12");   // halves go up, towards +infinity
    EXPECT_EQ(cMoneda(0.125).Texto(), "0.13");
}

TEST(LeeMoneda, TextosDeImportes)
{
    // Commas and trailing text are skipped, and the result is rounded to cents. Text that gives no
    // number, or one too large to hold in cents, reads as 0.
    struct { const char* texto; double valor; } casos[] = {
        {"1,234.567", 1234.57}, {"12.5 pesos", 12.5}, {"-0.25", -0.25}, {"", 0.0},
        {"abc", 0.0},           {"  7", 7.0},         {"+3.10", 3.1},   {"1e3", 1000.0},
        {"1,000,000.00", 1000000.0}, {"1e999", 0.0},
        // Finite as a number, but its cents are not: no amount.
        {"1e307", 0.0}, {"-1e307", 0.0}, {"nan", 0.0}, {"inf", 0.0},
    };
    for (const auto& c : casos) {
        // Starting at -99 proves a failed read still writes 0 rather than leaving d untouched.
        double d = -99;
        LeeMoneda(d, c.texto);
        EXPECT_DOUBLE_EQ(d, c.valor) << c.texto;
        EXPECT_DOUBLE_EQ(LeeMonedaTexto(c.texto), c.valor) << c.texto;
    }
}

TEST(TextoDecimal, NoDependeDelLocale)
{
    EXPECT_EQ(TextoDecimal(1234.5, 6), "1234.500000");
    EXPECT_EQ(TextoDecimal(-0.25, 2), "-0.25");
}

} // namespace
