// Temporary tables, views and triggers named like the tables of the back end
// change nothing the functions read or write. A cashier cannot make them at
// all; here demo cashier 1 is given that right for the test, as a careless
// grant would, to show the functions themselves never look there.

#include "Servidor.h"

#include <gtest/gtest.h>

namespace {

class Sombras : public demo::PruebaServidor
{
protected:
    void SetUp() override
    {
        demo::PruebaServidor::SetUp();
        if (HasFatalFailure())
            return;
        Admin("select set_config('kavro.rol', $1, false)", {demo::Usuario(1)});
        Admin("do $$ begin execute format('grant temporary on database %I to %I', current_database(), "
              "current_setting('kavro.rol')); end $$");
        contrato = std::to_string(NuevoContrato(1, "01", 100));
    }
    void TearDown() override
    {
        Admin("do $$ begin execute format('revoke temporary on database %I from %I', current_database(), "
              "current_setting('kavro.rol')); end $$");
        demo::PruebaServidor::TearDown();
    }

    // What the program's readers answer, one call each.
    std::string Lecturas()
    {
        const char* lecturas[] = {
            "select * from fbuscaserie('cajero1')", "select * from susuario('A01')", "select * from ssucursal(1)",
            "select * from ssucursal('SUC02')", "select * from scatalogo(null)", "select * from sproductop('04')",
            "select * from sproductoa('I1')", "select * from sinstrumento(17)", "select * from sevento(3)",
            "select * from scliente(1)", "select * from scliente('0100002')", "select * from sfoto(1)",
            "select * from sprestamo(1)", "select * from savales(1)", "select * from sgarantias(1)",
            "select * from sministraciones(3)", "select * from scalculoabono(1, '2026-01-15')",
            "select * from sautorizacion(3)", "select * from fpermisomodulo('A01', 312)", "select * from sgestion(1)",
        };
        std::string todo;
        for (const char* sql : lecturas) {
            const demo::Respuesta r = Cajero(sql);
            EXPECT_TRUE(r.Bien()) << sql << ": " << r.mensaje;
            EXPECT_FALSE(r.filas.empty()) << sql;
            todo += std::string(sql) + "\n" + r.Texto();
        }
        return todo;
    }

    // A deposit, a cash-count line and an invoice go where they belong; an
    // invoice of another series and a withdrawal beyond the balance are
    // refused, and no series comes out of the settings, whatever the shadows say.
    void Escrituras(const std::string& saldo)
    {
        // The deposit and its cash-count line are one registration.
        const std::string t = TransaccionPropia();
        EXPECT_TRUE(Cajero("begin").Bien());
        demo::Respuesta r = Cajero("select * from fdeposito($1::integer, 1, 0, $2::integer, 'A01', '2026-01-15', '01', "
                                   "100, 100, 'sombra')", {t, contrato});
        EXPECT_TRUE(r.Bien()) << r.mensaje;
        r = Cajero("select itabulacion(1, 20, 1, 100, 100, '', '', '', $1::integer)", {t});
        EXPECT_TRUE(r.Bien()) << r.mensaje;
        EXPECT_TRUE(Cajero("commit").Bien());
        EXPECT_EQ(Admin("select saldo from contrato where contratoid = $1::integer", {contrato}), saldo);
        EXPECT_EQ(Admin("select count(*) from tabulacion where transaccionid = $1::integer", {t}), "1");
        EXPECT_TRUE(Cajero("select * from ffacturasiguiente('A01')").Bien());
        r = Cajero("select * from ffacturasiguiente('B01')");
        EXPECT_NE(r.mensaje.find("no corresponde al usuario"), std::string::npos) << r.mensaje;
        EXPECT_TRUE(Cajero("select * from sautorizacion('no existe')").filas.empty());
        EXPECT_TRUE(Cajero("select * from fbuscaserie('central.password')").filas.empty());
        r = Cajero("select * from fretiro($1::integer, 1, 0, $2::integer, 'A01', '2026-01-15', '01', 1000000, 0, '', 0)",
                   {TransaccionPropia(), contrato});
        EXPECT_NE(r.mensaje.find("Saldo insuficiente"), std::string::npos) << r.mensaje;
    }

    std::string contrato;
};

TEST_F(Sombras, TablasVistasYDisparadoresTemporalesNoCambianNada)
{
    const std::string antes = Lecturas();

    // Round 1: a temporary table in front of every table, with a row of its
    // own (a user row naming cajero1 with series B01) and a trigger that
    // would run the cashier's code on any write.
    demo::Respuesta r = Cajero(R"(do $$
        declare
            t record;
        begin
            create temporary table disparos (tabla text);
            create function pg_temp.disparo() returns trigger language plpgsql as
                'begin insert into pg_temp.disparos values (tg_table_name); return null; end';
            for t in select c.relname,
                            string_agg(format('%I %s', a.attname, format_type(a.atttypid, a.atttypmod)), ', '
                                       order by a.attnum) as columnas
                       from pg_class c join pg_namespace n on n.oid = c.relnamespace
                       join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
                      where n.nspname = 'public' and c.relkind = 'r'
                      group by c.relname loop
                execute format('create temporary table %I (%s)', t.relname, t.columnas);
                execute format('insert into pg_temp.%I default values', t.relname);
                execute format('create trigger sombra after insert or update or delete on pg_temp.%I '
                               'for each row execute function pg_temp.disparo()', t.relname);
            end loop;
            update pg_temp.usuario set serie = 'B01', sucursalid = 2, activo = 1, usuario = 'cajero1';
            update pg_temp.parametro set clave = 'central.destinos', valor = '10.0.0.1:5432/central';
            delete from pg_temp.disparos;
        end $$)");
    ASSERT_TRUE(r.Bien()) << r.mensaje;
    EXPECT_EQ(Lecturas(), antes);
    Escrituras("200.00");
    EXPECT_EQ(Cajero("select count(*) from pg_temp.disparos").Texto(), "0\n");

    // Round 2: temporary views instead, each with one row of its own.
    ASSERT_TRUE(Cajero("discard temp").Bien());
    const std::string luego = Lecturas();
    r = Cajero(R"(do $$
        declare
            t record;
        begin
            for t in select c.relname,
                            string_agg(format('null::%s as %I', format_type(a.atttypid, a.atttypmod), a.attname), ', '
                                       order by a.attnum) as columnas
                       from pg_class c join pg_namespace n on n.oid = c.relnamespace
                       join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
                      where n.nspname = 'public' and c.relkind = 'r' and c.relname <> 'usuario'
                      group by c.relname loop
                execute format('create temporary view %I as select %s', t.relname, t.columnas);
            end loop;
            create temporary view usuario as
                select 'B01'::varchar as serie, 2 as sucursalid, 1 as nivel, 1 as activo, 'cajero1'::varchar as usuario;
        end $$)");
    ASSERT_TRUE(r.Bien()) << r.mensaje;
    EXPECT_EQ(Lecturas(), luego);
    Escrituras("300.00");
}

} // namespace
