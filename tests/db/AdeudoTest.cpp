// What a loan owes, as demo cashier 1 meets it: every payment goes through
// the server's own split, what a payment leaves unpaid stays owed, a
// cancellation puts the loan back as it was, and a payment computed on
// figures another payment has changed is refused.

#include "Servidor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// What scalculoabono says a payment today owes.
struct Debe
{
    std::string capital, interes, moratorio, iva, pago, desde;
};

// The server's split of a total today.
struct Reparto
{
    std::string capital, interes, moratorio, iva, total;
};

class Adeudo : public demo::PruebaServidor
{
protected:
    // A current loan of client 1 as a portfolio download leaves it: paid
    // three of four instalments due, the last time 16 days ago, and no
    // payment of it held at the branch.
    std::string Prestamo()
    {
        return Admin("with n as (select nextval('prestamo_prestamoid_seq') as id) "
                     "insert into prestamo(prestamoid, sucursalid, productoaid, tipo, plazo, diasperiodo, clienteid, "
                     "estatusprestamoid, referencia, monto, saldocapital, fechadispersion, fechaprimerpago, "
                     "fechaultimoabono, dispersado, tasaanual, tasamoratoria, cuotacapital, pagosrealizados, "
                     "totalpagado, interespagado) "
                     "select n.id, 1, 'I1', 'IND', 12, 14, 1, 2, 'P-' || n.id, 12000, 9000, current_date - 58, "
                     "current_date - 44, current_date - 16, '1', 48, 72, 1000, 3, 3520, 520 from n "
                     "returning prestamoid");
    }

    Debe DebeHoy(const std::string& prestamo)
    {
        const auto r = Cajero("select capital, interes, moratorio, iva, pago, fechaultimoabono "
                              "from scalculoabono($1::integer, current_date)", {prestamo});
        EXPECT_TRUE(r.Bien() && r.filas.size() == 1) << r.mensaje;
        if (r.filas.size() != 1)
            return {};
        const auto& f = r.filas[0];
        return {f[0], f[1], f[2], f[3], f[4], f[5]};
    }

    Reparto Reparte(const std::string& prestamo, const std::string& total, const std::string& bonint = "0")
    {
        const auto r = Cajero("select d.capital, d.interes, d.moratorio, d.iva, d.total "
                              "from scalculoabono($1::integer, current_date) c, "
                              "fdistribuirabono($1::integer, c.capital, c.interes, c.moratorio, 0, c.iva, "
                              "$3::numeric, 0, $2::numeric) d",
                              {prestamo, total, bonint});
        EXPECT_TRUE(r.Bien() && r.filas.size() == 1) << r.mensaje;
        if (r.filas.size() != 1)
            return {};
        const auto& f = r.filas[0];
        return {f[0], f[1], f[2], f[3], f[4]};
    }

    // A payment of client 1 today in a transaction of its own; returns the
    // folio, or the server's refusal in mensaje.
    demo::Respuesta Paga(const std::string& prestamo, const Reparto& r)
    {
        const std::string t = TransaccionPropia();
        const std::string factura = Cajero("select * from ffacturasiguiente($1::text)", {"A01"}).filas.at(0).at(0);
        return Cajero("select folio from fabonoprestamo($1::integer, 1, 0, 0, $2::integer, 'A01', current_date, "
                      "$3::numeric, $4::numeric, $5::numeric, $6::numeric, $7::numeric, $7::numeric, $8::integer, "
                      "0, 0, 0)",
                      {t, prestamo, r.capital, r.interes, r.moratorio, r.iva, r.total, factura});
    }

    demo::Respuesta Cancela(const std::string& folio)
    {
        return Cajero("select * from fcancelafolio(current_date, 'A01', $1::integer, 'prueba', 'A01')", {folio});
    }

    std::string Fila(const std::string& prestamo)
    {
        return Admin("select p::text from prestamo p where p.prestamoid = $1::integer", {prestamo});
    }
};

double D(const std::string& s) { return std::stod(s); }
long long C(const std::string& s) { return std::llround(std::stod(s) * 100); }

TEST_F(Adeudo, UnAbonoParcialDejaDebidoElInteresQueNoCubre)
{
    // Before the payment: 16 days of interest on 9,000.00; nothing is past
    // due before the current instalment, so no late interest.
    const struct
    {
        const char* total;
    } casos[] = {{"0.01"}, {"100.00"}, {"191.99"}, {"500.00"}};
    for (const auto& caso : casos) {
        const std::string prestamo = Prestamo();
        const Debe antes = DebeHoy(prestamo);
        ASSERT_EQ(antes.interes, "192.00") << caso.total;
        const Reparto r = Reparte(prestamo, caso.total);
        ASSERT_EQ(r.total, caso.total);
        const auto pago = Paga(prestamo, r);
        ASSERT_TRUE(pago.Bien()) << caso.total << ": " << pago.mensaje;

        // Later the same day: what was not paid is still owed, to the cent.
        const Debe despues = DebeHoy(prestamo);
        EXPECT_EQ(C(despues.interes), C(antes.interes) - C(r.interes)) << caso.total;
        EXPECT_EQ(C(despues.moratorio), C(antes.moratorio) - C(r.moratorio)) << caso.total;
        EXPECT_EQ(C(despues.capital), C(antes.capital) - C(r.capital)) << caso.total;
        EXPECT_EQ(C(despues.iva), std::llround(D(despues.interes) * 16) + std::llround(D(despues.moratorio) * 16))
            << caso.total;

        // The balance query (F8) and the group calculation show the same dues.
        const auto f8 = Cajero("select interes, moratorio, iva from sconsultasaldoprestamos(1, "
                               "to_char(current_date, 'DD/MM/YYYY')) where prestamoid = $1::integer", {prestamo});
        ASSERT_TRUE(f8.Bien()) << f8.mensaje;
        EXPECT_EQ(f8.Texto(), despues.interes + "|" + despues.moratorio + "|" + despues.iva + "\n") << caso.total;
        const auto grupo = Cajero("select interes, moratorio, iva from scalculopagogrupo(1, $1::text, current_date)",
                                  {"P-" + prestamo});
        ASSERT_TRUE(grupo.Bien()) << grupo.mensaje;
        EXPECT_EQ(grupo.Texto(), despues.interes + "|" + despues.moratorio + "|" + despues.iva + "\n") << caso.total;
    }
}

TEST_F(Adeudo, CancelarElAbonoDejaElPrestamoComoEstaba)
{
    const std::string prestamo = Prestamo();
    const std::string fila = Fila(prestamo);
    const Debe antes = DebeHoy(prestamo);
    EXPECT_EQ(antes.pago, "1222.72");   // 1,000.00 of capital, 192.00 of interest, 30.72 of VAT

    const auto primero = Paga(prestamo, Reparte(prestamo, "100.00"));
    ASSERT_TRUE(primero.Bien()) << primero.mensaje;
    const std::string fila1 = Fila(prestamo);
    const auto segundo = Paga(prestamo, Reparte(prestamo, "1000.00"));
    ASSERT_TRUE(segundo.Bien()) << segundo.mensaje;

    // The earlier payment waits for the later one's cancellation.
    const auto antesDeTiempo = Cancela(primero.filas.at(0).at(0));
    EXPECT_FALSE(antesDeTiempo.Bien());
    EXPECT_NE(antesDeTiempo.mensaje.find("ya recibió abonos después del folio"), std::string::npos)
        << antesDeTiempo.mensaje;

    const auto c2 = Cancela(segundo.filas.at(0).at(0));
    ASSERT_TRUE(c2.Bien()) << c2.mensaje;
    EXPECT_EQ(Fila(prestamo), fila1);
    const auto c1 = Cancela(primero.filas.at(0).at(0));
    ASSERT_TRUE(c1.Bien()) << c1.mensaje;
    EXPECT_EQ(Fila(prestamo), fila);
    const Debe despues = DebeHoy(prestamo);
    EXPECT_EQ(despues.pago, antes.pago);
    EXPECT_EQ(despues.interes, antes.interes);
    EXPECT_EQ(despues.desde, antes.desde);
}

TEST_F(Adeudo, ElSegundoDeDosAbonosCalculadosALaVezSeRechaza)
{
    const std::string prestamo = Prestamo();
    // Both cashiers see the same dues and split the same 300.00.
    const Reparto r = Reparte(prestamo, "300.00");
    ASSERT_EQ(r.interes, "192.00");
    ASSERT_EQ(r.iva, "30.72");
    const auto primero = Paga(prestamo, r);
    ASSERT_TRUE(primero.Bien()) << primero.mensaje;
    const std::string fila = Fila(prestamo);

    const auto segundo = Paga(prestamo, r);
    EXPECT_FALSE(segundo.Bien()) << "the same interest charged twice";
    EXPECT_NE(segundo.mensaje.find("no corresponde a lo que debe"), std::string::npos) << segundo.mensaje;
    EXPECT_EQ(Fila(prestamo), fila);
    EXPECT_EQ(Admin("select count(*) || '/' || sum(interes) from abono where prestamoid = $1::integer", {prestamo}),
              "1/192.00");

    // Split again on today's figures, the second payment goes to capital.
    const Reparto otra = Reparte(prestamo, "300.00");
    EXPECT_EQ(C(otra.interes), 0);
    EXPECT_EQ(otra.capital, "300.00");
    EXPECT_TRUE(Paga(prestamo, otra).Bien());
}

} // namespace
