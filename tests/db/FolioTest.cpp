// What the server tells about a folio and a client: the receipts of a folio
// one per client, in the order of the members, and the IDE the cashier screen
// shows, which is what was charged.

#include "Servidor.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace {

class Folio : public demo::PruebaServidor
{
protected:
    // Inside a database transaction the test rolls back, so the demo's group
    // members keep their balances.
    void SetUp() override
    {
        demo::PruebaServidor::SetUp();
        if (HasFatalFailure())
            return;
        for (int cliente : {500, 501, 502})
            contratos[cliente] = std::to_string(NuevoContrato(cliente, "01", 0));
        ASSERT_TRUE(Cajero("begin").Bien());
    }
    void TearDown() override
    {
        Cajero("rollback");
        demo::PruebaServidor::TearDown();
    }

    // A deposit of a member (number numero) of group G0500 under transaction t.
    std::string Deposita(const std::string& t, int cliente, int numero, const std::string& importe,
                         const std::string& efectivo = "0")
    {
        const auto r = Cajero("select folio from fdeposito($1::integer, $2::integer, $3::integer, $4::integer, 'A01', "
                              "current_date, '01', $5::numeric, $6::numeric, 'prueba')",
                              {t, std::to_string(cliente), std::to_string(numero), contratos[cliente], importe,
                               efectivo});
        EXPECT_TRUE(r.Bien()) << r.mensaje;
        return r.filas.empty() ? std::string() : r.filas[0][0];
    }

    std::map<int, std::string> contratos;
};

TEST_F(Folio, CadaReciboSaleUnaVezEnElOrdenDeLosIntegrantes)
{
    // Registered out of the members' order, and a member twice.
    const std::string t = TransaccionPropia();
    const std::string folio = Deposita(t, 501, 2, "20");
    for (const auto& [cliente, numero, importe] :
         std::vector<std::tuple<int, int, const char*>>{{500, 1, "10"}, {502, 3, "30"}, {501, 2, "21"}, {500, 1, "11"}})
        EXPECT_EQ(Deposita(t, cliente, numero, importe), folio);

    const auto r = Cajero("select recibo, importe from smovimiento($1::integer, 'A01')", {folio});
    ASSERT_TRUE(r.Bien()) << r.mensaje;
    EXPECT_EQ(r.Texto(), "500|10.00\n500|11.00\n501|20.00\n501|21.00\n502|30.00\n");
    // The receipt of a member holds both of her movements.
    const auto recibo = Cajero("select * from rfichaprestamot($1::integer, 'A01', 501)", {folio});
    ASSERT_TRUE(recibo.Bien()) << recibo.mensaje;
    EXPECT_NE(recibo.Texto().find("41.00"), std::string::npos) << recibo.Texto();
}

TEST_F(Folio, ElIdeQueSeMuestraEsElQueSeCobro)
{
    // 40,000.00 in cash this month, well above what is free of IDE; no
    // movement charges IDE, and the cut's IDE column says so.
    const std::string t = TransaccionPropia();
    ASSERT_FALSE(Deposita(t, 500, 0, "40000", "40000").empty());
    const auto r = Cajero("select depositos >= 40000, ide from fdepositomensualefectivo(500)");
    ASSERT_TRUE(r.Bien()) << r.mensaje;
    EXPECT_EQ(r.Texto(), "t|0.00\n");
    const auto corte = Cajero("select count(*) > 0, coalesce(sum(ide), 0) = 0 from rcortecajadetalle(1, "
                              "to_char(current_date, 'YYYY-MM-DD'), 'A01')");
    ASSERT_TRUE(corte.Bien()) << corte.mensaje;
    EXPECT_EQ(corte.Texto(), "t|t\n");
}

} // namespace
