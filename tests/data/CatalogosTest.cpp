/*
 * Tests that the catalogue readers fill their global maps and counters from the demo database.
 * They also check that the readers print a trace line per query and record each call in order. The
 * `Catalogos` fixture can swap a server function for a test and restores it afterwards. The last
 * test builds a libpq result by hand, so that the record `Llena` methods meet short rows, empty
 * columns and missing rows.
 */
#include "BaseDemo.h"
#include "data/Catalogos.h"
#include "data/Latin1.h"
#include "data/Llamada.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class Catalogos : public demo::PruebaBD
{
protected:
    // Runs each saved definition back through `Admin` before the base teardown, so every reader
    // swapped by `Reemplaza` is restored before the next test.
    void TearDown() override
    {
        for (const auto& definicion : m_originales)
            Admin(definicion);
        demo::PruebaBD::TearDown();
    }

    // Replaces a reader for this test; the original comes back in TearDown.
    void Reemplaza(const std::string& firma, const std::string& definicion)
    {
        // `pg_get_functiondef` returns a complete `create or replace function` statement for that
        // signature. The saved text can therefore be run as it stands, and it has to be taken
        // before the new definition overwrites it.
        m_originales.push_back(Admin("select pg_get_functiondef($1::regprocedure)", {firma}));
        Admin(definicion);
    }

private:
    // Definitions saved by `Reemplaza`, in the order the readers were swapped.
    std::vector<std::string> m_originales;
};

TEST_F(Catalogos, LosSieteSeCarganEnOrdenConSuTraza)
{
    testing::internal::CaptureStdout();
    CargaCatalogos();
    const std::string salida = testing::internal::GetCapturedStdout();

    EXPECT_EQ(gNumCuentas, 9);
    EXPECT_EQ(gNumSucursales, 3);
    EXPECT_EQ(gNumUsuarios, 4);
    // Later demo files add products of their own: the catalogue holds every row.
    EXPECT_EQ(gNumProductosP, std::stoi(Admin("select count(*) from productop")));
    // Each later demo file can only add rows, so at least the five base products must be there.
    EXPECT_GE(gNumProductosP, 5);
    EXPECT_EQ(gNumProductosA, 3);
    EXPECT_EQ(gNumInstrumentos, 16);
    EXPECT_EQ(gNumEventos, 6);
    EXPECT_EQ(gCuentas.size(), 9u);
    EXPECT_EQ(gSucursales.size(), 3u);
    EXPECT_EQ(gInstrumentos.size(), 16u);

    // Each reader prints its query and then a closing line, so this exact text also pins down the
    // load order.
    EXPECT_EQ(salida,
              "select * from scatalogo(NULL::text)\ntermina de leer catalogo de Cuentas\n"
              "select * from ssucursal(NULL::integer)\ntermina de leer catalogo de Sucursales\n"
              "select * from susuario(NULL::text)\ntermina de leer catalogo de Usuarios\n"
              "select * from sproductop(NULL::text)\ntermina de leer catalogo de Productops\n"
              "select * from sproductoa(NULL::text)\ntermina de leer catalogo de Productosa\n"
              "select * from sinstrumento(NULL::integer)\ntermina de leer instrumento\n"
              "select * from sevento(NULL::integer)\ntermina de leer eventos\n");
    // The recorded calls name only the server functions, in the same order as the trace.
    EXPECT_EQ(NombresLlamados(), (std::vector<std::string>{"scatalogo", "ssucursal", "susuario", "sproductop",
                                                           "sproductoa", "sinstrumento", "sevento"}));

    // The columns land in their fields.
    const cSucursal& s = gSucursales.at(1);
    EXPECT_STREQ(s.nombre, "Sucursal Centro");
    EXPECT_STREQ(s.claveinicial, "01");
    EXPECT_DOUBLE_EQ(s.iva, 16.0);
    // Only the first 12 characters are compared; the rest of the header is not checked here.
    EXPECT_EQ(DeLatin1(s.encabezado).Left(12), "Caja Popular");
    EXPECT_STREQ(gUsuarios.at("A01").texto4, "cajero1");
    EXPECT_EQ(DeLatin1(gUsuarios.at("A01").nombre), wxString::FromUTF8("María Fernanda Núñez Peña"));
    EXPECT_STREQ(gUsuarios.at("A01").fecha9.textoAmd, "2024-01-15");
    EXPECT_TRUE(gUsuarios.at("A01").indicador10);
    EXPECT_EQ(gProductosP.at("03").tipo, 2);
    EXPECT_TRUE(gProductosP.at("04").requiereautorizacion);
    EXPECT_FALSE(gProductosP.at("01").requiereautorizacion);
    EXPECT_DOUBLE_EQ(gProductosA.at("I1").importe32, 50000.0);
    EXPECT_EQ(DeLatin1(gProductosA.at("I1").nombre), wxString::FromUTF8("Crédito individual productivo"));
    EXPECT_DOUBLE_EQ(gInstrumentos.at(28).valor, 0.5);
    EXPECT_EQ(gInstrumentos.begin()->first, 15);
    EXPECT_EQ(DeLatin1(gEventos.at(1).nombre), wxString::FromUTF8("Llamada telefónica"));
    EXPECT_STREQ(gCuentas.at("1101").descripcion, "Caja");
    EXPECT_STREQ(gCuentas.at("1101").caracter8, "D");   // code 68

    // A second load gives the same maps, not twice the rows.
    CargaCatalogos();
    // Reloading keeps 16 instruments and 4 users, so existing map entries are not duplicated.
    EXPECT_EQ(gInstrumentos.size(), 16u);
    EXPECT_EQ(gUsuarios.size(), 4u);
}

TEST_F(Catalogos, UnaClaveRepetidaConservaElPrimerRegistro)
{
    // Three rows come back, two with key 7 and one with key 8. The counter counts all 3 rows, the
    // map keeps 2 keys, and key 7 keeps the first row (`Primero`, `entero1` 1).
    Reemplaza("sevento(integer)", R"(
        create or replace function sevento(p integer) returns setof evento
        language sql security definer set search_path = public as $$
            select 7, 1, 'Primero'::varchar, 0, 0, 0, 0, 0
            union all select 7, 2, 'Segundo', 0, 0, 0, 0, 0
            union all select 8, 1, 'Otro', 0, 0, 0, 0, 0
        $$)");
    CargaEventos();
    EXPECT_EQ(gNumEventos, 3);
    ASSERT_EQ(gEventos.size(), 2u);
    EXPECT_STREQ(gEventos.at(7).nombre, "Primero");
    EXPECT_EQ(gEventos.at(7).entero1, 1);
}

TEST_F(Catalogos, UnLectorQueFallaDejaElMapaVacio)
{
    CargaInstrumentos();
    ASSERT_EQ(gInstrumentos.size(), 16u);
    // An injected failure of `sinstrumento` makes the reload end with an empty map and a zero
    // count, not with the 16 rows of the first load.
    InyectaFalla("sinstrumento", 1, "sin instrumentos");
    CargaInstrumentos();
    EXPECT_TRUE(gInstrumentos.empty());
    EXPECT_EQ(gNumInstrumentos, 0);
}

TEST_F(Catalogos, LecturaPorClaveDeSucursal)
{
    cSucursal s;
    // The code `SUC02` belongs to branch 2. A successful read by code leaves `nuevo` false.
    s.LeePorClave("SUC02");
    EXPECT_EQ(s.sucursalid, 2);
    EXPECT_FALSE(s.nuevo);

    // An unknown code leaves the record exactly as it was.
    cSucursal vacia;
    vacia.LeePorClave("NOEXISTE");
    EXPECT_EQ(vacia.sucursalid, 0);
    // A missed read by code leaves `nuevo` false, whereas a missed read by id below sets it true.
    EXPECT_FALSE(vacia.nuevo);
    s.LeePorClave("NOEXISTE");
    EXPECT_EQ(s.sucursalid, 2);

    cSucursal porId;
    porId.sucursalid = 3;
    porId.Lee();
    EXPECT_STREQ(porId.nombre, "Sucursal Tlacolula");
    porId.sucursalid = 99;
    porId.Lee();
    // The unknown id 99 marks the record as new but keeps the name of branch 3 from the previous
    // read.
    EXPECT_TRUE(porId.nuevo);
    EXPECT_STREQ(porId.nombre, "Sucursal Tlacolula");
}

TEST_F(Catalogos, LasLecturasConClaveVaciaNoEnvianNada)
{
    cSucursal s;
    // The branch id 0 and the empty product codes send no query, as the empty call list shows. A
    // product read this way still ends up marked `nuevo`.
    s.Lee();
    cProductoP p;
    p.Lee();
    EXPECT_TRUE(p.nuevo);
    cProductoA a;
    a.Lee();
    EXPECT_TRUE(Llamadas().empty());

    // Changing the code marks the record modified, and a successful `Lee` clears both `modificado`
    // and `nuevo`.
    p.FijaClave("04");
    EXPECT_TRUE(p.modificado);
    p.Lee();
    EXPECT_FALSE(p.nuevo);
    EXPECT_FALSE(p.modificado);
    EXPECT_TRUE(p.requiereautorizacion);
    p.FijaClave("04");
    EXPECT_FALSE(p.modificado);   // the same code is no change
    a.FijaClave("G1");
    a.Lee();
    EXPECT_EQ(DeLatin1(a.nombre), wxString::FromUTF8("Crédito grupal solidario"));
}

TEST_F(Catalogos, BuscaSerieDelUsuario)
{
    cUsuario u;
    // `BuscaSerie` writes the user's series into the given buffer. For an unknown user it leaves
    // the buffer untouched, here still empty.
    u.BuscaSerie(u.serie, "cajero3");
    EXPECT_STREQ(u.serie, "B01");
    char serie[4] = "";
    u.BuscaSerie(serie, "nadie");
    EXPECT_STREQ(serie, "");
}

// Fills from a result made here, to reach the rows a demo reader never gives.
TEST(LlenaRegistros, ColumnasVaciasCortasOConOtrasMarcas)
{
    // The result has 30 columns of PostgreSQL type `text` (OID 25) with variable length (-1), read
    // in text format.
    PGresult* r = PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK);
    std::vector<PGresAttDesc> columnas(30);
    std::vector<std::string> nombres(30);
    for (int i = 0; i < 30; ++i) {
        nombres[i] = "c" + std::to_string(i);
        columnas[i] = PGresAttDesc{const_cast<char*>(nombres[i].c_str()), 0, 0, 0, 25, -1, 0};
    }
    ASSERT_TRUE(PQsetResultAttrs(r, 30, columnas.data()));
    // Setting a value in row 0 makes the result one row long. Unset columns stay empty.
    auto fija = [&](int col, const char* v) { PQsetvalue(r, 0, col, const_cast<char*>(v), static_cast<int>(strlen(v))); };
    fija(0, "5");
    // This name is longer than 50 characters, so it is cut to the 50 that `nombre` holds.
    fija(5, "Una sucursal con un nombre larguísimo que no cabe en cincuenta caracteres");
    fija(21, "");
    fija(25, "t");
    fija(29, "x");
    // The hand-made result becomes `gResultado` for the `Llena` calls, and `LimpiaResultado`
    // clears it at the end.
    FijaResultado(gResultado, r);

    cSucursal s;
    s.Llena(0);   // 30 of 40 columns: the rest read empty
    EXPECT_EQ(s.sucursalid, 5);
    EXPECT_EQ(strlen(s.nombre), 50u);
    EXPECT_DOUBLE_EQ(s.iva, 0.0);
    EXPECT_DOUBLE_EQ(s.importe39, 0.0);

    cProductoP p;
    p.Llena(0);
    EXPECT_FALSE(p.requiereautorizacion);   // "t" is not "1"

    cProductoP q;
    q.Llena(3);   // a row that is not there
    EXPECT_STREQ(q.productopid, "");
    LimpiaResultado();
}

} // namespace
