/*
 * Tests the cash counting grid and the movement list of the cashier screen. ConteoInicial fills
 * the count rows by catalogue position: the first entry becomes the transfer row, the second the
 * cheque row, and the rest the piece rows. RevisaCeldaConteo checks a typed cell. CalculaConteo
 * totals the received and handed-out counts against the transaction's net amount. ArmaLineasConteo
 * turns the counts into tabulation lines and whole units of cash. ArmaMovimientos lists the
 * pending entries in the global maps with their totals, so its fixture empties those maps around
 * every case.
 */
#include "cashier/CuentasCaja.h"
#include "data/Catalogos.h"
#include "data/Transaccion.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A catalogue of n instruments with ids from primero on; face value 10 × id.
std::map<int, cInstrumento> Catalogo(int n, int primero = 1)
{
    std::map<int, cInstrumento> catalogo;
    for (int i = 0; i < n; ++i) {
        cInstrumento ins;
        ins.instrumentoid = primero + i;
        ins.valor = 10.0 * (primero + i);
        catalogo[ins.instrumentoid] = ins;
    }
    return catalogo;
}

// The demo counter: cheque and transfer first, then 1000, 500, 200, 100, 50
// pesos... in rows 2 on.
cConteo ConteoDemo()
{
    std::map<int, cInstrumento> catalogo;
    // Row r takes entry r: ids 15 and 16 go to transfer and cheque, and row r gets id 15 + r, so
    // row 3 holds id 18 of value 500, and row 13 holds id 28 of value 0.5.
    const double valores[] = {0, 0, 1000, 500, 200, 100, 50, 20, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1};
    for (int i = 0; i < 16; ++i) {
        cInstrumento ins;
        ins.instrumentoid = 15 + i;
        ins.valor = valores[i];
        catalogo[ins.instrumentoid] = ins;
    }
    return ConteoInicial(catalogo);
}

// The row of each face value in ConteoDemo, by the position of that value in its table.
constexpr int kFila1000 = 2, kFila500 = 3, kFila200 = 4, kFila100 = 5, kFila10 = 9, kFila50c = 13;

TEST(ConteoInicial, LasFilasSalenDelCatalogoPorPosicion)
{
    const struct
    {
        int entradas;
        int filasConInstrumento;   // rows 2.. that get one
        TipoFilaConteo fila0, fila1;
    } casos[] = {
        {0, 0, TipoFilaConteo::Vacia, TipoFilaConteo::Vacia},
        {1, 0, TipoFilaConteo::Cheque, TipoFilaConteo::Vacia},
        {2, 0, TipoFilaConteo::Cheque, TipoFilaConteo::Transferencia},
        {5, 3, TipoFilaConteo::Cheque, TipoFilaConteo::Transferencia},
        {16, 14, TipoFilaConteo::Cheque, TipoFilaConteo::Transferencia},
        {20, 14, TipoFilaConteo::Cheque, TipoFilaConteo::Transferencia},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entradas);
        // Missing entries leave rows empty: 1 entry fills only the cheque row, 5 fill both amount
        // rows and 3 piece rows, and 16 or 20 entries fill the same 14 piece rows.
        const cConteo conteo = ConteoInicial(Catalogo(c.entradas));
        EXPECT_EQ(conteo[0].tipo, c.fila0);
        EXPECT_EQ(conteo[1].tipo, c.fila1);
        for (int r = 2; r < kFilasConteo; ++r) {
            const bool con = r - 2 < c.filasConInstrumento;
            EXPECT_EQ(conteo[r].tipo, con ? TipoFilaConteo::Instrumento : TipoFilaConteo::Vacia) << r;
            // The instrument at position r, whatever the ids of the first two.
            EXPECT_EQ(conteo[r].instrumento, con ? wxString::Format("%d", r + 1) : wxString()) << r;
            EXPECT_EQ(conteo[r].valor, con ? cMoneda(10.0 * (r + 1)).Texto() : wxString()) << r;
            EXPECT_EQ(conteo[r].piezas, con ? "0" : "") << r;
        }
    }
    const cConteo demo = ConteoDemo();
    // The cheque row shows "CH.", holds id 16, 1 piece and an amount of "0"; the piece rows leave
    // the amount empty.
    EXPECT_EQ(demo[0].valor, "CH.");
    EXPECT_EQ(demo[0].instrumento, "16");
    EXPECT_EQ(demo[0].piezas, "1");
    EXPECT_EQ(demo[0].cantidad, "0");
    EXPECT_EQ(demo[1].valor, "TR.");
    EXPECT_EQ(demo[1].instrumento, "15");
    EXPECT_EQ(demo[kFila1000].valor, "1,000.00");
    EXPECT_EQ(demo[kFila1000].cantidad, "");
    EXPECT_EQ(demo[kFila50c].valor, "0.50");
}

TEST(RevisaCeldaConteo, PiezasEnterasEImportesDeDosDecimales)
{
    const struct
    {
        TipoFilaConteo tipo;
        int columna;
        const char* texto;
        bool aceptado;
    } casos[] = {
        {TipoFilaConteo::Instrumento, kColPiezas, "3", true},
        {TipoFilaConteo::Instrumento, kColPiezas, " 12 ", true},
        {TipoFilaConteo::Instrumento, kColPiezas, "", true},
        {TipoFilaConteo::Instrumento, kColPiezas, "0", true},
        {TipoFilaConteo::Instrumento, kColPiezas, "-3", false},
        {TipoFilaConteo::Instrumento, kColPiezas, "2.5", false},
        {TipoFilaConteo::Instrumento, kColPiezas, "tres", false},
        {TipoFilaConteo::Cheque, kColCantidad, "1,250.50", true},
        {TipoFilaConteo::Transferencia, kColCantidad, "800", true},
        {TipoFilaConteo::Cheque, kColCantidad, ".5", true},
        {TipoFilaConteo::Cheque, kColCantidad, "-100", false},
        {TipoFilaConteo::Cheque, kColCantidad, "10.005", false},
        {TipoFilaConteo::Cheque, kColCantidad, "12abc", false},
        {TipoFilaConteo::Cheque, kColCantidad, "1e308", false},
        {TipoFilaConteo::Cheque, kColCantidad, "999,999,999,999.99", true},
        {TipoFilaConteo::Transferencia, kColCantidad, "9999999999999999999999999999999999999999", false},
        {TipoFilaConteo::Cheque, kColPiezas, "2", false},
        {TipoFilaConteo::Vacia, kColPiezas, "2", false},
        {TipoFilaConteo::Instrumento, kColInstrumento, "99", false},
    };
    // Pieces must be whole and not negative, though blank is allowed. Cheque and transfer amounts
    // follow the same rules as typed amounts. A cell of another column or row type is refused, and
    // an empty result means accepted.
    for (const auto& c : casos)
        EXPECT_EQ(RevisaCeldaConteo(c.tipo, c.columna, c.texto).empty(), c.aceptado) << c.texto;
    EXPECT_EQ(RevisaCeldaConteo(TipoFilaConteo::Instrumento, kColPiezas, "-3"),
              wxString::FromUTF8("El número de piezas no puede ser negativo"));
    // The same words as the capture fields for the same rule.
    EXPECT_EQ(RevisaCeldaConteo(TipoFilaConteo::Cheque, kColCantidad, "1.005"),
              wxString::FromUTF8("El importe admite a lo más dos decimales"));
    EXPECT_EQ(RevisaCeldaConteo(TipoFilaConteo::Cheque, kColCantidad, "1000000000000"),
              wxString::FromUTF8("El importe no puede pasar de 999,999,999,999.99, lo más que guarda el servidor"));
}

TEST(CalculaConteo, CantidadesTotalesDiferenciaYCambio)
{
    struct Caso
    {
        const char* nombre;
        std::vector<std::pair<int, const char*>> piezasRecibidas, piezasEntregadas;
        const char* chequeRecibido;
        const char* transferenciaEntregada;
        double neto;
        double recibido, entregado, diferencia, cambio;
    };
    // In each case the difference is received minus handed out: in "handed out and a transfer",
    // 1000 − (300 + 250) = 450. In "deposit 800", 1000 counted against a net of 800 leaves 200 of
    // change.
    const Caso casos[] = {
        {"3 x 200", {{kFila200, "3"}}, {}, "0", "0", 0, 600, 0, 600, 600},
        {"deposit 800, 1,000 counted", {{kFila1000, "1"}}, {}, "0", "0", 800, 1000, 0, 1000, 200},
        {"a cheque counts in the total and the change", {{kFila100, "2"}}, {}, "1,500.00", "0", 1500, 1700, 0, 1700, 200},
        {"handed out and a transfer", {{kFila500, "2"}}, {{kFila100, "3"}}, "0", "250", 1000, 1000, 550, 450, 0},
        {"coins in cents", {{kFila10, "1"}, {kFila50c, "3"}}, {}, "0", "0", 0, 11.5, 0, 11.5, 11.5},
        {"a negative count lowers the sum", {{kFila100, "-1"}}, {}, "0", "0", 0, -100, 0, -100, -100},
        {"nothing counted against a withdrawal", {}, {}, "0", "0", -300, 0, 0, 0, 300},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cConteo recibido = ConteoDemo(), entregado = ConteoDemo();
        for (const auto& [fila, piezas] : c.piezasRecibidas)
            recibido[fila].piezas = piezas;
        for (const auto& [fila, piezas] : c.piezasEntregadas)
            entregado[fila].piezas = piezas;
        recibido[kFilaCheque].cantidad = c.chequeRecibido;
        entregado[kFilaTransferencia].cantidad = c.transferenciaEntregada;
        const cTotalesConteo t = CalculaConteo(recibido, entregado, c.neto);
        EXPECT_DOUBLE_EQ(t.recibido, c.recibido);
        EXPECT_DOUBLE_EQ(t.entregado, c.entregado);
        EXPECT_DOUBLE_EQ(t.diferencia, c.diferencia);
        EXPECT_DOUBLE_EQ(t.cambio, c.cambio);
    }
    cConteo recibido = ConteoDemo();
    recibido[kFila200].piezas = "3";
    const cTotalesConteo t = CalculaConteo(recibido, ConteoDemo(), 0);
    // The per-row amounts are texts: 3 × 200 gives "600.00", an untouched piece row "0.00", and
    // the cheque row is left blank.
    EXPECT_EQ(t.cantidadRecibido[kFila200], "600.00");
    EXPECT_EQ(cMoneda(t.recibido).Texto(), "600.00");
    EXPECT_EQ(t.cantidadRecibido[kFila1000], "0.00");
    EXPECT_EQ(t.cantidadRecibido[kFilaCheque], "");   // the amount rows are the cashier's
}

TEST(ArmaLineasConteo, SoloConteosPositivosYEfectivoEnUnidades)
{
    struct Linea
    {
        int instrumento;
        double cantidad, valor, importe;
    };
    struct Caso
    {
        const char* nombre;
        std::vector<std::pair<int, const char*>> recibidas, entregadas;
        const char* cheque;          // received
        const char* transferencia;   // handed out
        std::vector<Linea> lineas;
        double efectivo;
    };
    const Caso casos[] = {
        {"received and handed out, row by row",
         {{kFila500, "2"}, {kFila100, "1"}},
         {{kFila100, "3"}},
         "0", "0",
         {{18, 2, 500, 1000}, {20, 1, 100, 100}, {20, -3, 100, -300}},
         800},
        {"100.50 in bills and coins gives 100 of cash",
         {{kFila100, "1"}, {kFila50c, "1"}},
         {},
         "0", "0",
         {{20, 1, 100, 100}, {28, 1, 0.5, 0.5}},
         100},
        {"more handed out than received: cut toward zero",
         {{kFila10, "1"}},
         {{kFila10, "3"}, {kFila50c, "1"}, {kFila50c + 1, "1"}},
         "0", "0",
         {{24, 1, 10, 10}, {24, -3, 10, -30}, {28, -1, 0.5, -0.5}, {29, -1, 0.2, -0.2}},
         -20},
        {"cheque and transfer are lines outside the cash",
         {{kFila200, "1"}},
         {},
         "1,250.00", "300",
         {{19, 1, 200, 200}, {16, 1, 1250, 1250}, {15, -1, 300, -300}},
         200},
        {"negative and empty counts give nothing", {{kFila100, "-2"}, {kFila200, ""}}, {}, "0", "0", {}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cConteo recibido = ConteoDemo(), entregado = ConteoDemo();
        for (const auto& [fila, piezas] : c.recibidas)
            recibido[fila].piezas = piezas;
        for (const auto& [fila, piezas] : c.entregadas)
            entregado[fila].piezas = piezas;
        recibido[kFilaCheque].cantidad = c.cheque;
        entregado[kFilaTransferencia].cantidad = c.transferencia;
        // Received rows come first, then handed-out rows as negative quantities, then the cheque
        // and the transfer. Each line carries branch 3, is marked modified and has no transaction
        // yet. The cash adds up only the piece lines and cuts the sum toward zero: 100 + 0.5 gives
        // 100, and 10 − 30 − 0.5 − 0.2 = −20.7 gives −20. The cheque and transfer lines stay out
        // of it, so the fourth case has 200.
        const cLineasConteo l = ArmaLineasConteo(recibido, entregado, 3);
        ASSERT_EQ(l.lineas.size(), c.lineas.size());
        for (size_t i = 0; i < c.lineas.size(); ++i) {
            EXPECT_EQ(l.lineas[i].instrumentoid, c.lineas[i].instrumento) << i;
            EXPECT_DOUBLE_EQ(l.lineas[i].cantidad, c.lineas[i].cantidad) << i;
            EXPECT_DOUBLE_EQ(l.lineas[i].valor, c.lineas[i].valor) << i;
            EXPECT_DOUBLE_EQ(l.lineas[i].importe, c.lineas[i].importe) << i;
            EXPECT_EQ(l.lineas[i].sucursalid, 3);
            EXPECT_TRUE(l.lineas[i].modificado);
            EXPECT_EQ(l.lineas[i].transaccionid, 0);
        }
        EXPECT_DOUBLE_EQ(l.efectivo, c.efectivo);
    }
}

// The pending maps, emptied around each case.
class Movimientos : public testing::Test
{
protected:
    void SetUp() override
    {
        // Empties the pending maps and keeps the product catalogue, which is replaced by two known
        // products so that rows can show product names.
        cTransaccion().Limpia();
        productos = gProductosP;
        testing::internal::CaptureStdout();
        cProductoP p;
        std::strcpy(p.productopid, "01");
        std::strcpy(p.nombre, "Ahorro a la vista");
        gProductosP.clear();
        gProductosP["01"] = p;
        std::strcpy(p.productopid, "04");
        std::strcpy(p.nombre, "Ahorro programado");
        gProductosP["04"] = p;
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override
    {
        // Restores the catalogue saved in SetUp.
        cTransaccion().Limpia();
        gProductosP = productos;
    }
    std::map<std::string, cProductoP> productos;
};

TEST_F(Movimientos, OrdenTextosYTotales)
{
    testing::internal::CaptureStdout();
    cDeposito d;
    std::strcpy(d.clave, "0100001");
    std::strcpy(d.producto, "01");
    d.importe = 300.004;
    AgregaPendiente(gDepositos, d);
    std::strcpy(d.producto, "99");   // no such product
    d.importe = 100;
    AgregaPendiente(gDepositos, d);
    cRetiro r;
    std::strcpy(r.clave, "0100001");
    std::strcpy(r.producto, "04");
    r.importe = 250;
    AgregaPendiente(gRetiros, r);
    cDispersion s;
    std::strcpy(s.clave, "0100001");
    std::strcpy(s.producto, "AA");
    s.monto = 5000;
    AgregaPendiente(gDispersiones, s);
    cAbonoPrestamo a;
    std::strcpy(a.clave, "0100001");
    a.total = 546.4;
    AgregaPendiente(gAbonos, a);
    cInversion i;
    std::strcpy(i.clave, "0100001");
    i.importe = 1000;
    AgregaPendiente(gInversiones, i);
    testing::internal::GetCapturedStdout();

    testing::internal::CaptureStdout();
    const cMovimientosCaja m = ArmaMovimientos();
    const std::string traza = testing::internal::GetCapturedStdout();

    // Rows come in the order deposits, withdrawals, dispersions, loan payments and investments;
    // loan payments show product "00" and investments "IN". A product missing from the catalogue
    // gets an empty name, and 300.004 is shown as "300.00".
    const std::vector<std::vector<wxString>> esperado = {
        {"0100001", "01", "Ahorro a la vista", "300.00", ""},
        {"0100001", "99", "", "100.00", ""},
        {"0100001", "04", "Ahorro programado", "", "250.00"},
        {"0100001", "AA", wxString::FromUTF8("Disperción"), "5,000.00", ""},
        {"0100001", "00", "Abono a Prestamo", "546.40", ""},
        {"0100001", "IN", wxString::FromUTF8("Inversión "), "1,000.00", ""},
    };
    ASSERT_EQ(m.filas.size(), esperado.size());
    for (size_t k = 0; k < esperado.size(); ++k) {
        const cFilaMovimiento& f = m.filas[k];
        EXPECT_EQ((std::vector<wxString>{f.clave, f.tm, f.movimiento, f.deposito, f.retiro}), esperado[k]) << k;
    }
    // A disbursement is listed but changes no total.
    EXPECT_DOUBLE_EQ(m.depositos, 1946.4);
    EXPECT_DOUBLE_EQ(m.retiros, 250);
    EXPECT_DOUBLE_EQ(m.neto, 1696.4);
    EXPECT_EQ(traza, "Encontrado \nEncontrado \nElementos 1\n");
}

TEST_F(Movimientos, SinPendientesTodoEnCero)
{
    testing::internal::CaptureStdout();
    const cMovimientosCaja m = ArmaMovimientos();
    // Even with nothing pending, the count line is printed and the totals are zero.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Elementos 0\n");
    EXPECT_TRUE(m.filas.empty());
    EXPECT_DOUBLE_EQ(m.neto, 0);
}

} // namespace
