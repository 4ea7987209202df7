// The line breaking that the printed receipts and collection notes share,
// as the server does it for a receipt printer of a given width.

#include "Servidor.h"

#include <gtest/gtest.h>

namespace {

class Renglones : public demo::PruebaServidor
{
};

TEST_F(Renglones, SeCortanEnLosBlancosSinDejarBlancosYUnaPalabraLargaEnPedazos)
{
    struct Caso
    {
        const char* texto;
        const char* renglones;   // separated by '|'
    };
    // Ten columns.
    const Caso casos[] = {
        {"", ""},
        {" \t\r\n ", ""},
        {"abcd efghi", "abcd efghi"},
        {"uno dos tres", "uno dos|tres"},
        {"  uno   dos  ", "uno dos"},
        {"uno\tdos\r\ntres", "uno dos|tres"},
        {"\tuno dos\r\n", "uno dos"},
        {"abcdefghijklmnopqrstuvwxy", "abcdefghij|klmnopqrst|uvwxy"},
        {"ab abcdefghijkl cd", "ab|abcdefghij|kl cd"},
        {"ab abcdefghij", "ab|abcdefghij"},
        {"Núñez Peña Ibáñez", "Núñez Peña|Ibáñez"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Admin("select coalesce(string_agg(r, '|' order by n), '') "
                        "from kavro_renglones($1, 10) with ordinality as x(r, n)", {c.texto}),
                  c.renglones)
            << c.texto;
    EXPECT_EQ(Admin("select count(*) from kavro_renglones(null, 10)"), "0");
}

// A client's name that comes with a tab or a line end at its end is printed
// on the receipt as the name alone, with no blank after it.
TEST_F(Renglones, ElNombreDelReciboSaleSinElBlancoQueTraeElDato)
{
    const std::string cliente = Admin("insert into cliente(sucursalid, clave, nombre, paterno, materno) "
                                      "values (1, '01RENGL1', 'Ana', 'Paz', E'Luz\\t') returning clienteid");
    const std::string contrato = Admin("insert into contrato(clienteid, sucursalid, productopid, numero, saldo) "
                                       "values ($1::integer, 1, '01', nextval('contrato_numero_seq'), 0) "
                                       "returning contratoid", {cliente});
    ASSERT_TRUE(Cajero("begin").Bien());
    const demo::Respuesta d = Cajero("select * from fdeposito($1::integer, $2::integer, 0, $3::integer, 'A01', "
                                     "'2026-01-15', '01', 100, 100, '')",
                                     {TransaccionPropia(), cliente, contrato});
    const demo::Respuesta r = d.Bien() ? Cajero("select * from rfoliot($1::integer, 'A01', $2::integer)",
                                                {d.filas.at(0).at(1), cliente})
                                       : d;
    Cajero("rollback");
    Admin("delete from contrato where contratoid = $1::integer", {contrato});
    Admin("delete from cliente where clienteid = $1::integer", {cliente});
    ASSERT_TRUE(r.Bien() && r.filas.size() == 1) << r.mensaje;
    EXPECT_NE(r.filas[0][0].find("Cliente: 01RENGL1\r\nAna Paz Luz\r\n"), std::string::npos) << r.filas[0][0];
}

} // namespace
