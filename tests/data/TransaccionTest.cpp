/*
 * Tests the registration of a whole transaction. Two tests need no database: how ReparteEfectivo
 * spreads the received cash over deposits and then investments, and how the six global pending
 * maps are keyed and emptied. The Transaccion fixture fills those maps with a mixed transaction of
 * client 1, then RegistraAtrapando runs cTransaccion::Registra with stdout captured into traza
 * and, on a refusal, calls AbandonaTransaccion as the program's catch does. The tests check the
 * order and arguments of every call and that a failure anywhere saves nothing. Failures are caused
 * by injection, by a deferred check at commit and by a backend killed mid-run. They also check
 * that gNivelTransaccion, the server's transaction status and the pending maps come out as they
 * went in.
 */
#include "Registros.h"
#include "data/Autorizacion.h"
#include "data/BloqueTransaccion.h"
#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace {

using Args = std::vector<std::string>;

// ---- the cash spread

struct CasoReparto
{
    // Labels the case in failure messages.
    const char* nombre;
    double efectivo;
    std::vector<std::pair<double, double>> depositos;     // importe, captured cash
    // Same pairs as the deposits: importe, captured cash.
    std::vector<std::pair<double, double>> inversiones;
    // The cash each deposit should get, in the order of capture.
    std::vector<double> esperadoDepositos;
    std::vector<double> esperadoInversiones;
    // Cash left once every deposit and investment has taken its share.
    double sobrante;
};

TEST(ReparteEfectivo, PrimeroLosDepositosLuegoLasInversiones)
{
    // Deposits take the cash first, in capture order, each up to its importe; investments take
    // what remains; the rest is sobrante. For example, 700 gives 200 and 100 to the deposits, 400
    // to the first investment of 1000 and 0 to the second. At zero or negative cash each item
    // keeps its captured cash.
    const CasoReparto casos[] = {
        {"takes the second deposit short", 500, {{300, 0}, {400, 0}}, {{100, 0}}, {300, 200}, {0}, 0},
        {"one deposit of all the cash", 250, {{250, 0}}, {{100, 0}}, {250}, {0}, 0},
        {"investment gets the rest", 1000, {{200, 0}}, {{300, 0}}, {200}, {300}, 500},
        {"part of the investment", 700, {{200, 0}, {100, 0}}, {{1000, 0}, {50, 0}}, {200, 100}, {400, 0}, 0},
        {"no cash keeps what was captured", 0, {{300, 12.5}, {400, 0}}, {{100, 7}}, {12.5, 0}, {7}, 0},
        {"more handed out than received", -150, {{300, 0}}, {{100, 3}}, {0}, {3}, 0},
        {"cents never leave a fraction", 0.3, {{0.1, 0}, {0.2, 0}}, {{5, 0}}, {0.1, 0.2}, {0}, 0},
        {"nothing pending", 800, {}, {}, {}, {}, 800},
    };
    testing::internal::CaptureStdout();   // the records' trace words
    for (const auto& caso : casos) {
        std::map<int, cDeposito> depositos;
        std::map<int, cInversion> inversiones;
        for (const auto& [importe, efectivo] : caso.depositos) {
            cDeposito d;
            d.importe = importe;
            d.efectivo = efectivo;
            AgregaPendiente(depositos, d);
        }
        for (const auto& [importe, efectivo] : caso.inversiones) {
            cInversion i;
            i.importe = importe;
            i.efectivo = efectivo;
            AgregaPendiente(inversiones, i);
        }
        const cRepartoEfectivo r = ReparteEfectivo(caso.efectivo, depositos, inversiones);
        // The vectors of doubles are compared exactly, so the 0.1 + 0.2 case must come out with no
        // binary residue.
        EXPECT_EQ(r.depositos, caso.esperadoDepositos) << caso.nombre;
        EXPECT_EQ(r.inversiones, caso.esperadoInversiones) << caso.nombre;
        EXPECT_DOUBLE_EQ(r.sobrante, caso.sobrante) << caso.nombre;
    }
    testing::internal::GetCapturedStdout();
}

TEST(PendientesTest, LasClavesSiguenElOrdenDeCapturaYLimpiaVaciaLosSeisMapas)
{
    testing::internal::CaptureStdout();
    cDeposito d;
    cRetiro r;
    cTabulacion t;
    cDispersion s;
    cAbonoPrestamo a;
    cInversion i;
    testing::internal::GetCapturedStdout();
    for (int n = 0; n < 3; ++n) {
        d.importe = 100 + n;
        // Keys follow the order of capture from 1, so the third deposit, 102, sits at key 3.
        AgregaPendiente(gDepositos, d);
    }
    AgregaPendiente(gRetiros, r);
    AgregaPendiente(gTabulaciones, t);
    AgregaPendiente(gDispersiones, s);
    AgregaPendiente(gAbonos, a);
    AgregaPendiente(gInversiones, i);
    ASSERT_EQ(gDepositos.size(), 3u);
    EXPECT_EQ(gDepositos.begin()->first, 1);
    EXPECT_DOUBLE_EQ(gDepositos.at(3).importe, 102);

    cTransaccion transaccion;
    transaccion.transaccionid = 7;
    transaccion.factura = 9;
    transaccion.efectivo = 55;
    transaccion.folioinicial = 3;
    CopiaCampo(transaccion.folio, "Folio A01-000003");
    // Limpia clears the transaction id and the invoice and empties all six maps, but keeps the
    // cash, the first folio and the folio text.
    transaccion.Limpia();
    EXPECT_EQ(transaccion.transaccionid, 0);
    EXPECT_EQ(transaccion.factura, 0);
    EXPECT_DOUBLE_EQ(transaccion.efectivo, 55);
    EXPECT_EQ(transaccion.folioinicial, 3);
    EXPECT_STREQ(transaccion.folio, "Folio A01-000003");
    EXPECT_TRUE(gDepositos.empty() && gRetiros.empty() && gTabulaciones.empty() && gDispersiones.empty() &&
                gAbonos.empty() && gInversiones.empty());
}

// ---- registration against the demo database

// A mixed transaction of client 0100001 on rows of its own: two deposits, a
// withdrawal that needs a code, three lines of the cash count, a
// disbursement, two loan payments and an investment. 1,200 were received and
// 200 handed out.
class Transaccion : public demo::PruebaRegistros
{
protected:
    void SetUp() override
    {
        demo::PruebaRegistros::SetUp();
        if (HasFatalFailure())
            return;
        // Starting balances: c01 1000, c04 2000, cAA 0, c03 0; the three loans are of 5000, 3000
        // and 2000.
        c01 = NuevoContrato(1, "01", 1000);
        c04 = NuevoContrato(1, "04", 2000);
        cAA = NuevoContrato(1, "AA", 0);
        c03 = NuevoContrato(1, "03", 0, 500);
        porDispersar = NuevoPrestamoPorDispersar(1, 5000);
        vigente1 = NuevoPrestamoQueDebe(1, 3000, 40, 0);
        vigente2 = NuevoPrestamoQueDebe(1, 2000, 20, 5);

        testing::internal::CaptureStdout();
        cAutorizacion a;
        // The code is presented and set to used during setup, so the withdrawal that needs it is
        // accepted.
        a.autorizacionid = autorizacion = NuevaAutorizacion(1, 0);
        a.clienteid = 1;
        PresentaClave(autorizacion);
        a.ActualizaEstatus();

        cDeposito d;
        d.clienteid = 1;
        CopiaCampo(d.serie, "A01");
        CopiaCampo(d.clave, "0100001");
        d.contratoid = c01;
        CopiaCampo(d.producto, "01");
        d.importe = 300;
        CopiaCampo(d.concepto, wxString::FromUTF8("Depósito de ventas"));
        // The same record d is changed and added again for the second deposit.
        AgregaPendiente(gDepositos, d);
        d.contratoid = c04;
        CopiaCampo(d.producto, "04");
        d.importe = 400;
        CopiaCampo(d.concepto, "Ahorro de diciembre");
        AgregaPendiente(gDepositos, d);

        cRetiro r;
        r.clienteid = 1;
        CopiaCampo(r.serie, "A01");
        r.contratoid = c04;
        CopiaCampo(r.producto, "04");
        r.importe = 250;
        CopiaCampo(r.concepto, wxString::FromUTF8("Retiro para útiles"));
        r.autorizacionid = autorizacion;
        AgregaPendiente(gRetiros, r);

        // Each line's importe is cantidad × valor: 1000, 200 and -200, so 1200 in and 200 out.
        for (const auto& [instrumento, cantidad, valor] :
             {std::tuple<int, double, double>{18, 2, 500}, {19, 1, 200}, {20, -2, 100}}) {
            cTabulacion t;
            t.sucursalid = 1;
            t.instrumentoid = instrumento;
            t.cantidad = cantidad;
            t.valor = valor;
            t.importe = cantidad * valor;
            AgregaPendiente(gTabulaciones, t);
        }

        cDispersion s;
        s.clienteid = 1;
        CopiaCampo(s.serie, "A01");
        s.contratoid = cAA;
        CopiaCampo(s.producto, "00");
        s.importe = 77;   // a disbursement sends 0 whatever it holds
        s.prestamoid = porDispersar;
        s.monto = 5000;
        AgregaPendiente(gDispersiones, s);

        cAbonoPrestamo p;
        p.clienteid = 1;
        CopiaCampo(p.serie, "A01");
        p.prestamoid = vigente1;
        p.capital = 500;
        p.interes = 40;
        p.iva = 6.4;
        // 500 + 40 + 6.4 = 546.4; the second payment is 300 + 20 + 5 + 4 = 329.
        p.total = 546.4;
        AgregaPendiente(gAbonos, p);
        p.prestamoid = vigente2;
        p.capital = 300;
        p.interes = 20;
        p.moratorio = 5;
        p.iva = 4;
        p.total = 329;
        AgregaPendiente(gAbonos, p);

        cInversion i;
        i.clienteid = 1;
        CopiaCampo(i.serie, "A01");
        i.contratoid = c03;
        CopiaCampo(i.producto, "03");
        // The investment of 500 has no cash of its own; the spread gives it what the deposits
        // leave.
        i.importe = 500;
        CopiaCampo(i.clave, "0100001");
        AgregaPendiente(gInversiones, i);
        testing::internal::GetCapturedStdout();

        transaccion.fecha = cFecha(2026, 1, 15);
        // The net cash the cash count comes to: 1200 - 200.
        transaccion.efectivo = 1000;
        // The code was used while capturing; the registration's calls come after.
        MarcaInicio();
    }

    // The pending maps as text, to see that nothing changed them.
    static std::string Pendientes()
    {
        // Dumps the fields registration could write into the records, so comparing before and
        // after shows the maps were left as they were.
        std::ostringstream s;
        for (const auto& [k, d] : gDepositos)
            s << "D" << k << ":" << d.transaccionid << "," << d.contratoid << "," << d.importe << "," << d.efectivo << ","
              << d.fecha.textoAmd << ";";
        for (const auto& [k, r] : gRetiros)
            s << "R" << k << ":" << r.transaccionid << "," << r.efectivo << "," << r.autorizacionid << ";";
        for (const auto& [k, t] : gTabulaciones)
            s << "T" << k << ":" << t.transaccionid << "," << t.modificado << "," << t.tabulacionid << ";";
        for (const auto& [k, d] : gDispersiones)
            s << "M" << k << ":" << d.transaccionid << "," << d.importe << "," << d.monto << ";";
        for (const auto& [k, a] : gAbonos)
            s << "A" << k << ":" << a.transaccionid << "," << a.factura << "," << a.total << ";";
        for (const auto& [k, i] : gInversiones)
            s << "I" << k << ":" << i.transaccionid << "," << i.efectivo << ";";
        return s.str();
    }

    // The balances the transaction changes.
    std::string Saldos()
    {
        // Order: the four contracts, then the capital of the three loans.
        return Saldo(c01) + " " + Saldo(c04) + " " + Saldo(cAA) + " " + Saldo(c03) + " " + SaldoCapital(porDispersar) +
               " " + SaldoCapital(vigente1) + " " + SaldoCapital(vigente2);
    }

    // Registers and returns the server's refusal, if any, ending what the
    // catch of the user actions ends on the connection (its box is the
    // window's); what the server had open when the catch began.
    std::optional<wxString> RegistraAtrapando(PGTransactionStatusType* alFallar = nullptr)
    {
        testing::internal::CaptureStdout();
        std::optional<wxString> error;
        try {
            transaccion.Registra();
        } catch (const cExcepcion& e) {
            error = e.Texto();
            if (alFallar)
                *alFallar = gNivelTransaccion == 0 ? PQtransactionStatus(gConexion) : PQTRANS_UNKNOWN;
            // Called after the text is taken, since it ends whatever the connection still has
            // open.
            AbandonaTransaccion();
        }
        // traza keeps the records' trace words and the queries sent.
        traza = testing::internal::GetCapturedStdout();
        return error;
    }

    cTransaccion transaccion;
    std::string traza;
    int c01 = 0, c04 = 0, cAA = 0, c03 = 0, porDispersar = 0, vigente1 = 0, vigente2 = 0, autorizacion = 0;
};

TEST_F(Transaccion, CadaLlamadaVaEnSuOrdenConSusArgumentos)
{
    // Registration must succeed; transaccionid and factura then hold what the server gave.
    ASSERT_FALSE(RegistraAtrapando());
    const std::string t = std::to_string(transaccion.transaccionid);
    const std::string f = std::to_string(transaccion.factura);
    ASSERT_GT(transaccion.transaccionid, 0);
    ASSERT_GT(transaccion.factura, 0);
    const std::string uno = "1", cero = "0", serie = "A01", fecha = "2026-01-15";
    // One transaction id and one invoice first, then the groups in a fixed order. The withdrawal's
    // cash is 0 and its last argument is the code. The cash-count lines carry the transaction id
    // last. The disbursement sends 0 and 0, and both payments share the invoice f. The deposits
    // each get their full importe (300, 400) out of the 1000.
    const std::vector<demo::Llamada> esperadas = {
        {"utransaccionid", {"1"}},
        {"ffacturasiguiente", {"A01"}},
        {"fdeposito", {t, uno, cero, std::to_string(c01), serie, fecha, "01", "300.000000", "300.000000",
                       "Depósito de ventas"}},
        {"fdeposito", {t, uno, cero, std::to_string(c04), serie, fecha, "04", "400.000000", "400.000000",
                       "Ahorro de diciembre"}},
        {"fretiro", {t, uno, cero, std::to_string(c04), serie, fecha, "04", "250.000000", "0.000000",
                     "Retiro para útiles", std::to_string(autorizacion)}},
        {"itabulacion", {uno, "18", "2.000000", "500.000000", "1000.000000", "", "", "", t}},
        {"itabulacion", {uno, "19", "1.000000", "200.000000", "200.000000", "", "", "", t}},
        {"itabulacion", {uno, "20", "-2.000000", "100.000000", "-200.000000", "", "", "", t}},
        {"fdispersacredito", {t, uno, cero, std::to_string(cAA), serie, fecha, "00", "0.000000", "0.000000",
                              std::to_string(porDispersar), "5000.000000"}},
        {"fabonoprestamo", {t, uno, cero, cero, std::to_string(vigente1), serie, fecha, "500.000000", "40.000000",
                            "0.000000", "6.400000", "546.400000", "546.400000", f, "0.000000", "0.000000", cero}},
        {"fabonoprestamo", {t, uno, cero, cero, std::to_string(vigente2), serie, fecha, "300.000000", "20.000000",
                            "5.000000", "4.000000", "329.000000", "329.000000", f, "0.000000", "0.000000", cero}},
        // The cash left after the deposits (300) goes to the investment.
        {"fdeposito", {t, uno, cero, std::to_string(c03), serie, fecha, "03", "500.000000", "300.000000", ""}},
    };
    const auto llamadas = Llamadas();
    ASSERT_EQ(llamadas.size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(llamadas[i].funcion, esperadas[i].funcion) << "call " << i;
        EXPECT_EQ(llamadas[i].argumentos, esperadas[i].argumentos) << "call " << i << " " << esperadas[i].funcion;
    }

    // The work records trace their words first, then the calls follow.
    EXPECT_EQ(traza.substr(0, traza.find("Registrando Depositos")),
              "deposito\ndeposito\ndispersaprestamo\nAbonoPrestamo\ndispersaprestamo\n"
              "query select * from utransaccionid('1'::integer)\n"
              "select * from ffacturasiguiente('A01'::text)\n");
    // The deposit queries come before the withdrawals' heading, and that heading before the
    // withdrawal query.
    EXPECT_LT(traza.find("query select * from fdeposito"), traza.find("Registrando Retiros"));
    EXPECT_LT(traza.find("Registrando Retiros"), traza.find("query select * from fretiro"));

    // What the server did with it.
    EXPECT_EQ(Saldos(), "1300.00 2150.00 5000.00 500.00 5000.00 2500.00 1700.00");
    // c03 takes status 1 once the investment is registered.
    EXPECT_EQ(Admin("select estatuscontratoid from contrato where contratoid = $1::integer", {std::to_string(c03)}), "1");
    EXPECT_EQ(Admin("select dispersado from prestamo where prestamoid = $1::integer", {std::to_string(porDispersar)}), "1");
    // Both payments were written with the one invoice asked for.
    EXPECT_EQ(Admin("select string_agg(distinct factura::text, ',') from abono where transaccionid = $1::integer", {t}), f);
    // Cash per movement: 300 + 400 for the deposits, 300 for the investment, 0 for the withdrawal
    // and the disbursement.
    EXPECT_EQ(Admin("select sum(efectivo) from movimiento where transaccionid = $1::integer", {t}), "1000.00");
    EXPECT_EQ(gNivelTransaccion, 0);
    // Registration leaves no transaction open, on the client's count or on the server.
    EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);

    // Its folios: the ordinary receipt and the disbursement.
    const std::string primero = Admin("select min(folio) from folio where referenciaid = $1::integer", {t});
    const std::string ultimo = Admin("select max(folio) from folio where referenciaid = $1::integer", {t});
    testing::internal::CaptureStdout();
    // The first folio is the lowest one stored for the transaction.
    EXPECT_EQ(transaccion.LeeFolioInicial(transaccion.transaccionid), std::stoi(primero));
    // The folio text pads both numbers to six digits and joins them with " a ".
    EXPECT_EQ(std::string(transaccion.LeeFolio(transaccion.transaccionid)),
              "Folio A01-" + std::string(6 - primero.size(), '0') + primero + " a " +
                  std::string(6 - ultimo.size(), '0') + ultimo);
    // Each reader sends exactly one query, in this order.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "select * from ftransaccionfolioinicial('" + t + "'::integer)\n"
              "select * from sfoliotransaccion('" + t + "'::integer)\n");
}

TEST_F(Transaccion, TodoONadaCualquieraQueSeaLaPartidaQueFalla)
{
    struct Partida
    {
        const char* funcion;
        int n;
    };
    // One failure for every call after the transaction id and invoice, including the investment
    // sent as the third fdeposito.
    const Partida partidas[] = {{"fdeposito", 1}, {"fdeposito", 2}, {"fretiro", 1}, {"itabulacion", 1},
                                {"itabulacion", 2}, {"itabulacion", 3}, {"fdispersacredito", 1},
                                {"fabonoprestamo", 1}, {"fabonoprestamo", 2}, {"fdeposito", 3}};
    const std::string saldos = Saldos();
    const std::string pendientes = Pendientes();
    std::set<int> ids;
    for (const auto& p : partidas) {
        const std::string donde = std::string(p.funcion) + " #" + std::to_string(p.n);
        // The nth call of that function fails with this text.
        InyectaFalla(p.funcion, p.n, "falla en " + donde);
        PGTransactionStatusType alFallar = PQTRANS_UNKNOWN;
        const auto error = RegistraAtrapando(&alFallar);
        // This session's injected failures are cleared before the asserts, so neither the next
        // round nor the final registration meets them.
        Admin("delete from fallas_inyectadas where pid = $1::integer", {std::to_string(pid)});
        ASSERT_TRUE(error) << donde;
        // The server's refusal, and that none of the items was registered.
        EXPECT_EQ(*error, wxString::FromUTF8(("falla en " + donde + "\nNo se registró nada.").c_str()));
        // Rolled back on the way out, the cash-count lines nested one deeper
        // included: the catch finds nothing open.
        EXPECT_EQ(alFallar, PQTRANS_IDLE) << donde;
        EXPECT_EQ(gNivelTransaccion, 0) << donde;
        EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE) << donde;
        EXPECT_EQ(Guardado(transaccion.transaccionid), "0") << donde;
        EXPECT_EQ(Saldos(), saldos) << donde;
        EXPECT_EQ(Pendientes(), pendientes) << donde;
        // Each attempt takes a transaction id of its own.
        EXPECT_TRUE(ids.insert(transaccion.transaccionid).second) << donde;
    }
    ASSERT_FALSE(RegistraAtrapando());
    // The successful registration also uses an id no failed attempt had.
    EXPECT_EQ(ids.count(transaccion.transaccionid), 0u);
    // 5 movements, 2 payments, 3 cash-count lines, 2 folios, 1 part of the schedule.
    EXPECT_EQ(Guardado(transaccion.transaccionid), "13");
    EXPECT_NE(Saldos(), saldos);
    // Even a successful registration leaves the pending records as they were.
    EXPECT_EQ(Pendientes(), pendientes);
}

TEST_F(Transaccion, SinNumeroDeTransaccionODeFacturaNoSeAbreNada)
{
    // The call log keeps only what the server committed; the trace shows
    // what was sent.
    struct Caso
    {
        const char* nombre;
        int sucursal;
        const char* serie;
        const char* mensaje;
        std::vector<std::string> registradas;
        bool pideFactura;
    };
    // Only the third case reaches the server's invoice call; the second is refused on the
    // transaction id.
    const Caso casos[] = {
        // Nothing was asked: only here may trying again help.
        {"no branch", 0, "A01", "No se pudo obtener el número de transacción", {}, false},
        // The server's own refusal, which trying again cannot change.
        {"unknown branch", 99, "A01", "La sucursal 99 no existe", {}, false},
        {"another cashier's series", 1, "A02", "La serie A02 no corresponde al usuario", {"utransaccionid"}, true},
    };
    const std::string pendientes = Pendientes();
    for (const auto& caso : casos) {
        // These globals pick the branch and series the registration sends.
        gSucursalId = caso.sucursal;
        gSerie = caso.serie;
        MarcaInicio();
        const auto error = RegistraAtrapando();
        ASSERT_TRUE(error) << caso.nombre;
        EXPECT_NE(error->Find(wxString::FromUTF8(caso.mensaje)), wxNOT_FOUND) << caso.nombre << ": " << *error;
        EXPECT_NE(error->Lower().Find(wxString::FromUTF8("no se registró nada")), wxNOT_FOUND) << caso.nombre;
        // A refused server call is rolled back, so it never reaches the log; in the third case
        // only the transaction id stays.
        EXPECT_EQ(NombresLlamados(), caso.registradas) << caso.nombre;
        // The transaction id is asked for only when there is a branch, and the invoice only when
        // the id was given.
        EXPECT_EQ(traza.find("utransaccionid") != std::string::npos, caso.sucursal > 0) << caso.nombre;
        EXPECT_EQ(traza.find("ffacturasiguiente") != std::string::npos, caso.pideFactura) << caso.nombre;
        // No group started: nothing was registered under the id.
        EXPECT_EQ(traza.find("Registrando"), std::string::npos) << caso.nombre;
        EXPECT_EQ(gNivelTransaccion, 0) << caso.nombre;
        EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE) << caso.nombre;
        EXPECT_EQ(Pendientes(), pendientes) << caso.nombre;
    }
}

TEST_F(Transaccion, UnCommitRechazadoLanzaYConservaLasPartidas)
{
    // A check the server makes only at COMMIT, for this session alone.
    Admin("create or replace function prueba_rechaza_commit() returns trigger language plpgsql as $$ begin "
          "if pg_backend_pid() = " + std::to_string(pid) + " then raise exception 'rechazado al confirmar'; end if; "
          "return null; end $$");
    Admin("create constraint trigger prueba_rechaza_commit after insert on movimiento deferrable initially deferred "
          "for each row execute function prueba_rechaza_commit()");
    const std::string saldos = Saldos();
    const std::string pendientes = Pendientes();
    const auto error = RegistraAtrapando();
    // Both are dropped before any assert, so a failing assert cannot leave the trigger in place.
    Admin("drop trigger prueba_rechaza_commit on movimiento");
    Admin("drop function prueba_rechaza_commit()");
    ASSERT_TRUE(error);
    // The commit's own text comes back as the server sent it.
    EXPECT_EQ(*error, "rechazado al confirmar");
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(Guardado(transaccion.transaccionid), "0");
    EXPECT_EQ(Saldos(), saldos);
    EXPECT_EQ(Pendientes(), pendientes);
    // With the trigger gone, the same pending items register.
    EXPECT_FALSE(RegistraAtrapando());
    EXPECT_NE(Saldos(), saldos);
}

TEST_F(Transaccion, UnaConexionCortadaEnMedioNoDejaNadaGuardado)
{
    // Another session holds the second deposit's contract, so the
    // registration waits there after its first deposit; then its backend is
    // terminated.
    PGconn* otra = demo::ConectaAdmin();
    ASSERT_NE(otra, nullptr);
    // The other session opens a transaction and locks c04's row, so the second deposit on c04
    // waits.
    PQclear(PQexec(otra, "begin"));
    const std::string contrato = std::to_string(c04);
    const char* v[] = {contrato.c_str()};
    PQclear(PQexecParams(otra, "select 1 from contrato where contratoid = $1::integer for update", 1, nullptr, v,
                         nullptr, nullptr, 0));
    const std::string saldos = Saldos();
    const std::string pendientes = Pendientes();

    std::optional<cExcepcion> error;
    int nivel = -1;
    testing::internal::CaptureStdout();
    std::thread registro([&] {
        try {
            transaccion.Registra();
        } catch (const cExcepcion& e) {
            error = e;
            // Read in the registering thread right after the throw: the failed registration must
            // have closed its levels.
            nivel = gNivelTransaccion;
        }
    });
    bool cortada = false;
    // Polls for up to 400 × 25 ms, killing the backend only once it waits on a lock; the query
    // returns "t" when it did.
    for (int i = 0; i < 400 && !cortada; ++i) {
        cortada = Admin("select pg_terminate_backend(pid) from pg_stat_activity "
                        "where pid = $1::integer and wait_event_type = 'Lock'",
                        {std::to_string(pid)}) == "t";
        if (!cortada)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // Joining makes error and nivel, written by the thread, readable here.
    registro.join();
    const std::string enviado = testing::internal::GetCapturedStdout();
    // Rolling back releases the lock held by the other session.
    PQclear(PQexec(otra, "rollback"));
    PQfinish(otra);

    ASSERT_TRUE(cortada);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->Texto().empty());
    EXPECT_EQ(nivel, 0);
    // Abandoning after the connection was cut still leaves the level at 0.
    AbandonaTransaccion();
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(Guardado(transaccion.transaccionid), "0");
    EXPECT_EQ(Saldos(), saldos);
    EXPECT_EQ(Pendientes(), pendientes);
    // Both deposits were sent: the first was written, the second waited;
    // nothing after them was sent.
    size_t depositos = 0;
    // Counts each fdeposito query in the captured output.
    for (size_t p = enviado.find("query select * from fdeposito"); p != std::string::npos;
         p = enviado.find("query select * from fdeposito", p + 1))
        ++depositos;
    EXPECT_EQ(depositos, 2u);
    EXPECT_EQ(enviado.find("fretiro"), std::string::npos);
}

TEST_F(Transaccion, SinAbonosNoSePideFacturaYUnFolioSinFilasQuedaVacio)
{
    // Only the deposits and the cash count remain.
    gRetiros.clear();
    gDispersiones.clear();
    gAbonos.clear();
    gInversiones.clear();
    // The count comes to no cash: as much handed out as received.
    gTabulaciones.at(3).cantidad = -12;
    // -12 × 100 = -1200, so 1000 + 200 - 1200 = 0 cash, matching efectivo 0.
    gTabulaciones.at(3).importe = -1200;
    transaccion.efectivo = 0;
    ASSERT_FALSE(RegistraAtrapando());
    // With no payments no invoice is asked for, and factura stays 0.
    EXPECT_EQ(transaccion.factura, 0);
    const auto nombres = NombresLlamados();
    EXPECT_EQ(nombres, (std::vector<std::string>{"utransaccionid", "fdeposito", "fdeposito", "itabulacion",
                                                 "itabulacion", "itabulacion"}));
    // With no cash to spread the deposits keep their captured cash (0).
    EXPECT_EQ(Admin("select sum(efectivo) from movimiento where transaccionid = $1::integer",
                    {std::to_string(transaccion.transaccionid)}),
              "0.00");
    testing::internal::CaptureStdout();
    // The deposits and lines registered give the transaction a folio.
    EXPECT_GT(transaccion.LeeFolioInicial(transaccion.transaccionid), 0);
    EXPECT_NE(std::string(transaccion.LeeFolio(transaccion.transaccionid)), "");

    // A transaction id with nothing registered has no folio: neither the
    // previous folio nor its text stays.
    cSucursal sucursal;
    sucursal.sucursalid = 1;
    // A fresh id under which nothing was registered.
    const int vacia = sucursal.SiguienteTransaccion();
    EXPECT_EQ(transaccion.LeeFolioInicial(vacia), 0);
    // Neither the previous folio's number nor its text is kept when a transaction has no rows.
    EXPECT_STREQ(transaccion.LeeFolio(vacia), "");
    testing::internal::GetCapturedStdout();
}

} // namespace
