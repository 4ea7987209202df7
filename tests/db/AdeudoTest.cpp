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

    // The central database, as the test admin sees it.
    demo::Respuesta Central(const std::string& sql, const std::vector<demo::Parametro>& parametros = {})
    {
        if (central == nullptr) {
            const std::string host = demo::Servidor(), port = demo::Puerto(), bd = BaseCentral();
            const std::string usuario = demo::Entorno("KAVRO_DB_ADMIN");
            const std::string password = demo::Entorno("KAVRO_DB_ADMIN_PASSWORD");
            const char* claves[] = {"host", "port", "dbname", "user", "password", nullptr};
            const char* valores[] = {host.c_str(), port.c_str(), bd.c_str(), usuario.c_str(), password.c_str(),
                                     nullptr};
            central = PQconnectdbParams(claves, valores, 0);
            EXPECT_EQ(PQstatus(central), CONNECTION_OK) << PQerrorMessage(central);
        }
        const demo::Respuesta r = demo::Ejecuta(central, sql, parametros, false);
        EXPECT_TRUE(r.Bien()) << sql << ": " << r.mensaje;
        return r;
    }
    static std::string BaseCentral() { return demo::Entorno("KAVRO_DB_CENTRAL", "kavro_central"); }

    // "Descargar Cartera" and "Subir abonos" of demo cashier 1.
    demo::Respuesta Baja()
    {
        return Cajero("select * from fbajarcartera(1, $1, $2, $3, 'suc01', 'A01')",
                      {BaseCentral(), demo::Servidor(), demo::Puerto()});
    }
    demo::Respuesta Sube()
    {
        return Cajero("select * from fsubirabonos(1, $1, $2, $3, 'suc01', 'A01')",
                      {BaseCentral(), demo::Servidor(), demo::Puerto()});
    }
    // The central's row of the loan as Prestamo() makes it, last updated
    // when told.
    void EnLaCentral(const std::string& prestamo, const std::string& saldo, const std::string& actualizado)
    {
        Central("insert into cartera(sucursal, prestamoid, estatusprestamoid, saldocapital, diasatraso, "
                "pagosrealizados, pagosvencidos, totalpagado, interespagado, fechaultimoabono, actualizado) "
                "values ('SUC01', $1::integer, 2, $2::numeric, 3, 3, 1, 3520, 520, current_date - 16, "
                "$3::timestamptz)", {prestamo, saldo, actualizado});
    }

    // The transfers of the test leave no record behind them for the tests
    // that count the transfers.
    void TearDown() override
    {
        if (central != nullptr) {
            PQfinish(central);
            Admin("delete from sincronizacion");
        }
        demo::PruebaServidor::TearDown();
    }

    PGconn* central = nullptr;
};

double D(const std::string& s) { return std::stod(s); }
long long C(const std::string& s) { return std::llround(std::stod(s) * 100); }
// The VAT of an amount in cents at 16 %, rounded to the cent, halves up.
long long Iva16(long long centavos) { return (centavos * 16 + 50) / 100; }
long long Total(const Debe& d) { return C(d.capital) + C(d.interes) + C(d.moratorio) + C(d.iva); }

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
    EXPECT_NE(antesDeTiempo.mensaje.find("después del folio " + primero.filas.at(0).at(0) + "; cancele primero"),
              std::string::npos)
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

TEST_F(Adeudo, ElIvaSeRedondeaEnCadaInteresPorSeparado)
{
    // 10.03 at 16 % is 1.6048: 1.60 on each, not 3.21 on their sum.
    const std::string prestamo = std::to_string(NuevoPrestamoQueDebe(1, 1000, 10.03, 10.03));
    const Debe d = DebeHoy(prestamo);
    EXPECT_EQ(d.interes, "10.03");
    EXPECT_EQ(d.moratorio, "10.03");
    EXPECT_EQ(d.iva, "3.20");
    // Paid in full, each part carries its own VAT.
    const Reparto r = Reparte(prestamo, "23.26");
    EXPECT_EQ(r.interes + "|" + r.moratorio + "|" + r.iva + "|" + r.capital, "10.03|10.03|3.20|0.00");
}

TEST_F(Adeudo, NingunAbonoBajaLoQueSeDebeMasDeLoQuePaga)
{
    // Interest 100.04 carries 16.01 of VAT; 99.99 would carry 16.00. At the
    // old split 0.01 lowered the dues by 0.02 and 100.00 by 100.01, and a
    // part of 0.03 went with a cent of VAT its own rounding does not give.
    const struct
    {
        double interes, moratorio;
        const char* total;
    } casos[] = {
        {100.04, 0, "0.01"}, {100.04, 0, "0.02"}, {100.04, 0, "0.03"}, {100.04, 0, "0.04"}, {100.04, 0, "0.05"},
        {100.04, 0, "1.00"}, {100.04, 0, "100.00"}, {100.04, 0, "116.04"}, {45.85, 0, "0.01"},
        {100.04, 10.03, "0.04"}, {100.04, 10.03, "11.66"}, {100.04, 10.03, "100.00"}, {0, 100.04, "100.00"},
    };
    for (const auto& caso : casos) {
        const std::string nombre = std::to_string(caso.interes) + "/" + std::to_string(caso.moratorio) + " " + caso.total;
        const std::string prestamo = std::to_string(NuevoPrestamoQueDebe(1, 1000, caso.interes, caso.moratorio));
        const Debe antes = DebeHoy(prestamo);
        const Reparto r = Reparte(prestamo, caso.total);
        ASSERT_EQ(r.total, caso.total) << nombre;
        // One rule: every part's VAT is round(part * 16 %).
        EXPECT_EQ(C(r.iva), Iva16(C(r.interes)) + Iva16(C(r.moratorio))) << nombre;
        const auto pago = Paga(prestamo, r);
        ASSERT_TRUE(pago.Bien()) << nombre << ": " << pago.mensaje;
        const Debe despues = DebeHoy(prestamo);
        EXPECT_LE(Total(antes) - Total(despues), C(caso.total)) << nombre << ": lowered by more than it paid";
        // What was not paid of each interest is still owed, to the cent.
        EXPECT_EQ(C(despues.interes), C(antes.interes) - C(r.interes)) << nombre;
        EXPECT_EQ(C(despues.moratorio), C(antes.moratorio) - C(r.moratorio)) << nombre;
        EXPECT_EQ(C(despues.iva), Iva16(C(despues.interes)) + Iva16(C(despues.moratorio))) << nombre;
    }
}

TEST_F(Adeudo, LaCancelacionDevuelveElMoratorioYSaleDelCorte)
{
    const std::string prestamo = std::to_string(NuevoPrestamoQueDebe(1, 1000, 80, 50));
    const std::string fila = Fila(prestamo);
    const Debe antes = DebeHoy(prestamo);
    const Reparto r = Reparte(prestamo, "40.00");
    ASSERT_EQ(r.moratorio, "34.48");
    const auto pago = Paga(prestamo, r);
    ASSERT_TRUE(pago.Bien()) << pago.mensaje;
    const std::string folio = pago.filas.at(0).at(0);
    EXPECT_EQ(DebeHoy(prestamo).moratorio, "15.52");

    // The cut of today shows the payment, and no more once it is cancelled.
    auto enElCorte = [&] {
        return Cajero("select count(*), coalesce(sum(total), 0) from rcortecajadetalle(1, "
                      "to_char(current_date, 'YYYY-MM-DD'), 'A01') where tp = 'A' and folio like '%' || $1::text",
                      {folio}).Texto();
    };
    const auto resumen = [&] {
        return Cajero("select * from rcortecajaresumen(1, to_char(current_date, 'YYYY-MM-DD'), 'A01')").Texto();
    };
    EXPECT_EQ(enElCorte(), "1|40.00\n");
    const std::string conElAbono = resumen();

    const auto c = Cancela(folio);
    ASSERT_TRUE(c.Bien()) << c.mensaje;
    EXPECT_EQ(Fila(prestamo), fila);
    const Debe despues = DebeHoy(prestamo);
    EXPECT_EQ(despues.moratorio, antes.moratorio);
    EXPECT_EQ(despues.iva, antes.iva);
    EXPECT_EQ(despues.pago, antes.pago);
    EXPECT_EQ(enElCorte(), "0|0\n");
    EXPECT_NE(resumen(), conElAbono);
}

TEST_F(Adeudo, LaSegundaMinistracionSoloSumaSuMontoAlAdeudoDeSuDia)
{
    // A loan as I01-000003 stands: 15,000.00 of 30,000.00 paid out, the
    // second part still due, and no payment yet.
    const std::string prestamo =
        Admin("with n as (select nextval('prestamo_prestamoid_seq') as id) "
              "insert into prestamo select (jsonb_populate_record(null::prestamo, to_jsonb(p) || "
              "jsonb_build_object('prestamoid', n.id, 'referencia', 'I3-' || n.id))).* "
              "from prestamo p, n where p.prestamoid = 3 returning prestamoid");
    Admin("insert into ministracion(prestamoid, noministracion, fecha, monto, dispersada, sucursalid) "
          "select $1::integer, noministracion, fecha, monto, dispersada, sucursalid from ministracion "
          "where prestamoid = 3", {prestamo});
    const int contrato = NuevoContrato(2, "AA", 0);
    const std::string fila = Fila(prestamo);
    const Debe antes = DebeHoy(prestamo);
    ASSERT_EQ(antes.capital, "15000.00");
    const auto despuesDe = [&](int dias) {
        const auto r = Cajero("select capital, interes, moratorio, iva, pago from scalculoabono($1::integer, "
                              "current_date + $2::integer)", {prestamo, std::to_string(dias)});
        EXPECT_TRUE(r.Bien()) << r.mensaje;
        return r.Texto();
    };

    const std::string t = TransaccionPropia();
    const auto dispersion = Cajero("select folio from fdispersacredito($1::integer, 2, 0, $2::integer, 'A01', "
                                   "current_date, '00', 0, 0, $3::integer, 15000)",
                                   {t, std::to_string(contrato), prestamo});
    ASSERT_TRUE(dispersion.Bien()) << dispersion.mensaje;

    // On its day the part adds its 15,000.00 of capital and nothing else.
    const Debe despues = DebeHoy(prestamo);
    EXPECT_EQ(C(despues.capital), C(antes.capital) + 1500000);
    EXPECT_EQ(despues.interes, antes.interes);
    EXPECT_EQ(despues.moratorio, antes.moratorio);
    EXPECT_EQ(despues.iva, antes.iva);
    EXPECT_EQ(C(despues.pago), C(antes.pago) + 1500000);

    // From then on both parts bear interest: 14 days on 30,000.00 at 45 %
    // are 525.00, and late interest runs on the 28,750.00 past due before
    // the current instalment at 70 %: 782.64.
    const auto r = Cajero("select interes - $2::numeric, moratorio - $3::numeric from scalculoabono($1::integer, "
                          "current_date + 14)", {prestamo, despues.interes, despues.moratorio});
    ASSERT_TRUE(r.Bien()) << r.mensaje;
    EXPECT_EQ(r.Texto(), "525.00|782.64\n");
    const std::string dentroDeUnMes = despuesDe(30);

    // Cancelled, the disbursement puts the loan back exactly.
    const auto c = Cajero("select * from fcanceladispercion(current_date, 'A01', $1::integer, 'prueba', 'A01')",
                          {dispersion.filas.at(0).at(0)});
    ASSERT_TRUE(c.Bien()) << c.mensaje;
    EXPECT_EQ(Fila(prestamo), fila);
    EXPECT_EQ(DebeHoy(prestamo).pago, antes.pago);
    EXPECT_NE(despuesDe(30), dentroDeUnMes);
}

TEST_F(Adeudo, LaNegativaNombraLosFoliosPosteriores)
{
    const std::string prestamo = Prestamo();
    const auto primero = Paga(prestamo, Reparte(prestamo, "100.00"));
    ASSERT_TRUE(primero.Bien()) << primero.mensaje;
    const auto segundo = Paga(prestamo, Reparte(prestamo, "50.00"));
    ASSERT_TRUE(segundo.Bien()) << segundo.mensaje;
    const auto tercero = Paga(prestamo, Reparte(prestamo, "50.00"));
    ASSERT_TRUE(tercero.Bien()) << tercero.mensaje;
    const std::string fecha = Admin("select to_char(current_date, 'DD/MM/YYYY')");
    const auto nombre = [&](const demo::Respuesta& folio) {
        return "A01-" + Admin("select kavro_texto_numero($1::bigint)", {folio.filas.at(0).at(0)}) + " del " + fecha;
    };

    const auto negativa = Cancela(primero.filas.at(0).at(0));
    EXPECT_FALSE(negativa.Bien());
    EXPECT_NE(negativa.mensaje.find("cancele primero esos folios (" + nombre(segundo) + ", " + nombre(tercero) + ")"),
              std::string::npos) << negativa.mensaje;
    for (const auto* folio : {&tercero, &segundo, &primero})
        EXPECT_TRUE(Cancela(folio->filas.at(0).at(0)).Bien());
}

TEST_F(Adeudo, LaDescargaConservaLoQueLaSucursalSabeYUnaCancelacionDevuelveElPrestamo)
{
    // The central's row was made before the branch took 1,700.00 on the loan.
    const std::string prestamo = Prestamo();
    EnLaCentral(prestamo, "9000", Admin("select (now() - interval '1 hour')::text"));
    const std::string sinAbono = Fila(prestamo);
    const auto pago = Paga(prestamo, Reparte(prestamo, "1700.00"));
    ASSERT_TRUE(pago.Bien()) << pago.mensaje;
    const std::string conAbono = Fila(prestamo);
    const Debe debe = DebeHoy(prestamo);
    ASSERT_EQ(debe.interes, "0.00");

    // Download, upload and download again: the loan keeps the branch's
    // record, and the cashier is told which and why.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        const auto r = Baja();
        ASSERT_TRUE(r.Bien()) << r.mensaje;
        EXPECT_NE(r.filas.at(0).at(1).find("P-" + prestamo + " (abonos de la sucursal que la central aún no aplica)"),
                  std::string::npos) << r.filas.at(0).at(1);
        EXPECT_EQ(Fila(prestamo), conAbono);
        const Debe despues = DebeHoy(prestamo);
        EXPECT_EQ(despues.pago, debe.pago);
        EXPECT_EQ(despues.interes, debe.interes);
        ASSERT_TRUE(Sube().Bien());
    }
    // The cancellation puts the loan back as it was before the payment.
    const auto c = Cancela(pago.filas.at(0).at(0));
    ASSERT_TRUE(c.Bien()) << c.mensaje;
    EXPECT_EQ(Fila(prestamo), sinAbono);
    ASSERT_TRUE(Sube().Bien());
    Central("delete from cartera where prestamoid = $1::integer", {prestamo});
}

TEST_F(Adeudo, LaDescargaNoDejaDeberMasYLaCancelacionPosteriorSeNiegaConSuRazon)
{
    // A central row newer than anything at the branch whose balance would
    // make the loan owe more than the branch's record: the loan is kept.
    const std::string mayor = Prestamo();
    EnLaCentral(mayor, "9500", "infinity");
    const std::string fila = Fila(mayor);
    auto r = Baja();
    ASSERT_TRUE(r.Bien()) << r.mensaje;
    EXPECT_NE(r.filas.at(0).at(1).find("P-" + mayor + " (con la cartera de la central debería"), std::string::npos)
        << r.filas.at(0).at(1);
    EXPECT_EQ(Fila(mayor), fila);

    // The central took in the branch's payment and one of its own of 500.00
    // of capital, and made its row after both: the download brings it, the
    // loan owes 500.00 less, and the branch's payment can no longer be
    // undone here.
    const std::string prestamo = Prestamo();
    const auto pago = Paga(prestamo, Reparte(prestamo, "1222.72"));
    ASSERT_TRUE(pago.Bien()) << pago.mensaje;
    const Debe antes = DebeHoy(prestamo);
    ASSERT_TRUE(Sube().Bien());
    Central("insert into cartera(sucursal, prestamoid, estatusprestamoid, saldocapital, diasatraso, pagosrealizados, "
            "pagosvencidos, totalpagado, interespagado, fechaultimoabono, actualizado) "
            "values ('SUC01', $1::integer, 2, 7500, 0, 5, 0, 5242.72, 712, current_date, now())", {prestamo});
    r = Baja();
    ASSERT_TRUE(r.Bien()) << r.mensaje;
    EXPECT_EQ(r.filas.at(0).at(1).find("P-" + prestamo), std::string::npos) << r.filas.at(0).at(1);
    EXPECT_EQ(Admin("select saldocapital from prestamo where prestamoid = $1::integer", {prestamo}), "7500.00");
    EXPECT_LE(C(DebeHoy(prestamo).pago), C(antes.pago));
    EXPECT_EQ(Admin("select count(*) from prestamo_bajado where prestamoid = $1::integer and importes", {prestamo}), "1");
    const std::string bajada = Fila(prestamo);
    const auto c = Cancela(pago.filas.at(0).at(0));
    EXPECT_FALSE(c.Bien());
    EXPECT_NE(c.mensaje.find("se actualizó desde la central"), std::string::npos) << c.mensaje;
    EXPECT_EQ(Fila(prestamo), bajada);
    Central("delete from cartera where prestamoid in ($1::integer, $2::integer)", {prestamo, mayor});
}

TEST_F(Adeudo, LaSubidaSeRepiteSinDejarEnLaCentralLoQueSeCancelo)
{
    const std::string prestamo = Prestamo();
    const auto pago = Paga(prestamo, Reparte(prestamo, "100.00"));
    ASSERT_TRUE(pago.Bien()) << pago.mensaje;
    const std::string abono = Admin("select abonoid from abono where folio = $1::integer", {pago.filas.at(0).at(0)});
    const auto enCentral = [&] {
        return Central("select count(*) from abono where sucursal = 'SUC01' and abonoid = $1::integer", {abono})
            .Texto();
    };

    // An upload inside a transaction that is rolled back: the central
    // committed the payment, the branch kept no record of sending it.
    ASSERT_TRUE(Cajero("begin").Bien());
    ASSERT_TRUE(Sube().Bien());
    ASSERT_TRUE(Cajero("rollback").Bien());
    EXPECT_EQ(enCentral(), "1\n");
    EXPECT_EQ(Admin("select count(*) from abono_subido where abonoid = $1::integer", {abono}), "0");

    // Cancelled since, the payment leaves the central with the next upload;
    // the one after finds nothing to do for it.
    ASSERT_TRUE(Cancela(pago.filas.at(0).at(0)).Bien());
    ASSERT_TRUE(Sube().Bien());
    EXPECT_EQ(enCentral(), "0\n");
    const auto otra = Sube();
    ASSERT_TRUE(otra.Bien()) << otra.mensaje;
    EXPECT_EQ(otra.Texto(), "0\n");
}

} // namespace
