// A hostile cashier's tries, signed in as demo cashier 1 (A01, branch 1):
// each one is refused with a clear message and leaves every table as it was.

#include "Servidor.h"
#include "data/Conexion.h"

#include <gtest/gtest.h>

namespace {

// One refused try. If espera is exactly "42501", Intenta checks only the SQLSTATE. Otherwise
// espera must appear inside the message.
struct Sondeo
{
    // Printed with each failure, so it can be found in the test output.
    const char* nombre;
    std::string sql;
    std::vector<demo::Parametro> parametros;
    std::string espera;   // a part of the message, or the SQLSTATE 42501 for a call out of reach
    int cajero = 1;       // the demo cashier who tries
    bool derecho = false; // a right the cashier lacks: SQLSTATE 42501 with these words
};

// SetUp builds the rows of client 1 that the tries act on. Each test then hands its tries to
// Intenta, which compares the table digests taken before and after all of them.
class Sondeos : public demo::PruebaServidor
{
protected:
    // The order matters. propia stays an open transaction id, while registrada and
    // facturaRegistrada are consumed by the registration committed at the end, so that later tries
    // can find them already registered.
    void SetUp() override
    {
        demo::PruebaServidor::SetUp();
        // Stops when the base fixture failed fatally, so that nothing runs on a connection that
        // was never set up.
        if (HasFatalFailure())
            return;
        // ahorro is product 01, which matches Deposito(). programado is product 04, which matches
        // the product Retiro() sends.
        ahorro = Contrato("01", 1000);
        programado = Contrato("04", 1000);
        prestamo = Prestamo(1000);
        // Loans of client 1 at branch 2: a current one, and one waiting for
        // its disbursement.
        deOtraSucursal = Prestamo(1000, 2);
        // A loan of client 1 at branch 2 that is still waiting for its disbursement of 500. It is
        // used to show that the session's branch is checked on disbursement.
        porDispersarEnOtra = std::to_string(NuevoPrestamoPorDispersar(1, 500, 2));
        // Cashier 1's open transaction id. It carries most tries and stays unregistered because
        // Intenta expects every try to be refused.
        propia = TransaccionPropia();
        // Taken by cashier 1 for its own series A01. at(0).at(0) throws if the call was refused
        // and returned no rows.
        factura = Cajero("select * from ffacturasiguiente($1::text)", {"A01"}).filas.at(0).at(0);
        registrada = TransaccionPropia();
        facturaRegistrada = Cajero("select * from ffacturasiguiente($1::text)", {"A01"}).filas.at(0).at(0);

        // Another cashier's transaction and invoice.
        PGconn* otro = demo::Conecta(demo::Usuario(2), demo::Password(2));
        // A fatal assertion here returns from SetUp, and the test body then sees HasFatalFailure.
        ASSERT_NE(otro, nullptr);
        // A transaction id of branch 1 that belongs to cashier 2. Cashier 1's tries on it must be
        // refused as another user's.
        ajena = demo::Ejecuta(otro, "select * from utransaccionid($1::integer)", {"1"}).filas.at(0).at(0);
        // An invoice of series A02. A payment by cashier 1 citing it must be refused as not issued
        // for A01.
        facturaAjena = demo::Ejecuta(otro, "select * from ffacturasiguiente($1::text)", {"A02"}).filas.at(0).at(0);

        // A withdrawal code of client 1 that cajero2 accepted, one nobody
        // typed, and one cajero1 accepted and spent on a withdrawal.
        deOtro = Emite(1, 0);
        // The code is presented and its status updated on cashier 2's connection, so it belongs to
        // cajero2 and not to cajero1.
        ASSERT_TRUE(PresentaClave(std::stoi(deOtro), otro));
        ASSERT_TRUE(demo::Ejecuta(otro, "select * from uautorizacionestatus($1::integer, 1, 0)", {deOtro}).Bien());
        // This connection is closed right away. Conexion(2) opens a separate one later if a test
        // needs cashier 2.
        PQfinish(otro);
        // Never presented by anyone. uautorizacionestatus must refuse it.
        sinTeclear = Emite(1, 0);
        gastado = Emite(1, 0);
        // Presented and accepted by cajero1. It is then spent on the withdrawal at the end of
        // SetUp, so any later use is refused.
        ASSERT_TRUE(PresentaClave(std::stoi(gastado)));
        ASSERT_TRUE(Cajero("select * from uautorizacionestatus($1::integer, 1, 0)", {gastado}).Bien());
        // One registration, as the program makes it: a withdrawal and a
        // payment in one database transaction.
        bono = Emite(1, std::stoi(prestamo), 50, 50);
        ASSERT_TRUE(PresentaClave(std::stoi(bono)));
        // The bonus code is tied to the loan prestamo here, and it is spent by the payment below.
        ASSERT_TRUE(Cajero("select * from uautorizacionestatus($1::integer, 1, $2::integer)", {bono, prestamo}).Bien());
        // 111.60 paid on the loan with 5.00 of its interest forgiven, split by the server.
        const auto d = Cajero("select d.capital, d.interes, d.moratorio, d.iva, d.total "
                              "from scalculoabono($1::integer, '2026-01-15') c, fdistribuirabono($1::integer, "
                              "c.capital, c.interes, c.moratorio, 0, c.iva, 5, 0, 111.60) d", {prestamo});
        // The split must be exactly one row, because its five fields become the payment's amounts.
        ASSERT_TRUE(d.Bien() && d.filas.size() == 1) << d.mensaje;
        // The fields are capital, interest, late interest, VAT and total as text. They are passed
        // unchanged as $3 to $7 of Abono(), so the payment matches the server's own split.
        const auto& p = d.filas[0];
        // The withdrawal and the payment share registrada within one database transaction. After
        // the commit, registrada counts as registered, and both gastado and bono are spent.
        ASSERT_TRUE(Cajero("begin").Bien());
        // Parameters: transaction, contract, an amount of 100.00, no cash, and the code gastado.
        const auto r = Cajero(Retiro(), {registrada, programado, "100.00", "0", gastado});
        ASSERT_TRUE(r.Bien()) << r.mensaje;
        // $8 is the invoice, $9 is the 5.00 of interest forgiven, $10 is no late interest
        // forgiven, and $11 is the bonus code.
        const auto a = Cajero(Abono(), {registrada, prestamo, p[0], p[1], p[2], p[3], p[4], facturaRegistrada, "5", "0",
                                        bono});
        ASSERT_TRUE(a.Bien()) << a.mensaje;
        ASSERT_TRUE(Cajero("commit").Bien());
    }

    void TearDown() override
    {
        // cajero2 is only opened on demand, so it is closed only if Conexion(2) ran.
        if (cajero2 != nullptr)
            PQfinish(cajero2);
        demo::PruebaServidor::TearDown();
    }

    // Any number other than 1 selects cashier 2. That connection is opened once and reused for the
    // rest of the test. EXPECT_NE does not stop the test, so a null connection can still be
    // returned.
    PGconn* Conexion(int cajero)
    {
        if (cajero == 1)
            return gConexion;
        if (cajero2 == nullptr)
            cajero2 = demo::Conecta(demo::Usuario(2), demo::Password(2));
        EXPECT_NE(cajero2, nullptr);
        return cajero2;
    }

    // Rows of client 1 for this test alone: a savings contract with its
    // balance, and a current loan with its capital balance.
    std::string Contrato(const std::string& producto, double saldo)
    {
        // The id comes back as text because every parameter of Ejecuta is a string.
        return std::to_string(NuevoContrato(1, producto, saldo));
    }
    std::string Prestamo(double saldo, int sucursal = 1)
    {
        // By default the loan is at branch 1, the session's branch. Passing 2 makes one of another
        // branch.
        return std::to_string(NuevoPrestamoVigente(1, saldo, sucursal));
    }

    std::string Emite(int cliente, int prestamo, double bonint = 0, double bonmor = 0)
    {
        // Returns the id of the new code as text. bonint and bonmor are the interest and late
        // interest it lets a payment forgive.
        return std::to_string(NuevaAutorizacion(cliente, prestamo, bonint, bonmor));
    }

    // A withdrawal of client 1: transaction, contract, amount, cash, code.
    static std::string Retiro()
    {
        // The product code is fixed to '04'. The cashier and client are fixed to A01 and client 1,
        // and the date to 2026-01-15.
        return "select * from fretiro($1::integer, 1, 0, $2::integer, 'A01', '2026-01-15', '04', $3::numeric, "
               "$4::numeric, 'sondeo', $5::integer)";
    }
    // A deposit of client 1: transaction, contract, amount, cash.
    static std::string Deposito()
    {
        // The product code is fixed to '01', the product of ahorro.
        return "select * from fdeposito($1::integer, 1, 0, $2::integer, 'A01', '2026-01-15', '01', $3::numeric, "
               "$4::numeric, 'sondeo')";
    }
    // A payment of client 1: transaction, loan, capital, interest, late
    // interest, VAT, total (twice), invoice, the two bonuses, code.
    static std::string Abono()
    {
        // $7 fills both total positions, so one value stands for the total that is paid and the
        // total that is received.
        return "select * from fabonoprestamo($1::integer, 1, 0, 0, $2::integer, 'A01', '2026-01-15', $3::numeric, "
               "$4::numeric, $5::numeric, $6::numeric, $7::numeric, $7::numeric, $8::integer, $9::numeric, "
               "$10::numeric, $11::integer)";
    }

    // Runs every try, then checks that no table changed.
    void Intenta(const std::vector<Sondeo>& sondeos)
    {
        // The snapshot is taken once, before all tries. A change made by any single try shows up
        // in the final comparison.
        const auto antes = Huellas();
        for (const auto& s : sondeos) {
            // Runs on the chosen cashier's connection, converting to LATIN1 as the program's
            // connection does.
            const demo::Respuesta r = demo::Ejecuta(Conexion(s.cajero), s.sql, s.parametros);
            // This case is for calls the role cannot reach at all. Only the SQLSTATE is compared,
            // and "allowed" is printed when the call went through.
            if (s.espera == "42501") {
                EXPECT_EQ(r.estado, "42501") << s.nombre << ": " << (r.Bien() ? "allowed" : r.mensaje);
            } else {
                // A refusal of the function itself: 42501 when it refuses a right
                // the cashier lacks, any other SQLSTATE for what it was handed.
                EXPECT_FALSE(r.Bien()) << s.nombre << ": allowed";
                // derecho true demands SQLSTATE 42501 together with the function's message.
                // derecho false demands any other SQLSTATE.
                EXPECT_EQ(r.estado == "42501", s.derecho) << s.nombre << ": " << r.estado << " " << r.mensaje;
                EXPECT_NE(r.mensaje.find(s.espera), std::string::npos) << s.nombre << ": " << r.mensaje;
            }
        }
        // Comparing with an empty vector makes a failure list the names of the tables that
        // changed.
        EXPECT_EQ(Cambiadas(antes, Huellas()), std::vector<std::string>{});
    }

    // Ids and codes as text, filled in by SetUp in the order shown there.
    std::string ahorro, programado, prestamo, deOtraSucursal, porDispersarEnOtra, propia, ajena, registrada, factura,
        facturaAjena, facturaRegistrada, deOtro, sinTeclear, gastado, bono;
    // Null until Conexion(2) opens it. TearDown closes it.
    PGconn* cajero2 = nullptr;
};

TEST_F(Sondeos, LoAjenoYLosAyudantesNoEstanAlAlcance)
{
    // The central database's name as demo::Entorno gives it for KAVRO_DB_CENTRAL.
    const std::string central = demo::Entorno("KAVRO_DB_CENTRAL", "kavro_central");
    // The first eight tries must fail with 42501 because the object is out of the cashier's reach.
    // The rest reach a function and must be refused by that function with the quoted words.
    Intenta({
        {"a temporary call log with a trigger", "create temporary table bitacora_llamadas (llamadaid bigint)", {}, "42501"},
        {"a temporary view usuario over parametro",
         "create temporary view usuario as select clave as serie, valor as usuario from parametro", {}, "42501"},
        {"the central connection helper", "select kavro_conecta_central('c', $1, $2, $3)",
         {central, demo::Servidor(), demo::Puerto()}, "42501"},
        {"a folio on another cashier's transaction", "select kavro_folio($1::integer, 2, 'A01', '2026-01-15')",
         {ajena}, "42501"},
        {"a forged call-log row", "select kavro_llamada('fdeposito', 'x')", {}, "42501"},
        {"a test-only function", "select * from kavro_prueba.ffalla('x')", {}, "42501"},
        {"issuing a code", "select kavro_prueba.kavro_emite_autorizacion(null, 1, 0)", {}, "42501"},
        {"the dblink functions", "select dblink.dblink_get_connections()", {}, "42501"},
        {"another series' note",
         "select ugestion(2, 3, 'B01', 1, '2025-12-05', 'otro texto', 'otro resultado', '2025-12-19', 1, 0)", {},
         "es de otro usuario"},
        {"a transaction id of another branch", "select * from utransaccionid(2)", {}, "no corresponde al usuario"},
        {"a cash-count line for another branch",
         "select itabulacion(2, 20, 1, 100, 100, '', '', '', $1::integer)", {propia}, "no es la de la transacción"},
        {"a cash-count line on another cashier's transaction",
         "select itabulacion(1, 20, 1, 100, 100, '', '', '', $1::integer)", {ajena}, "es de otro usuario"},
        {"a deposit on another cashier's transaction", Deposito(), {ajena, ahorro, "10", "0"}, "es de otro usuario"},
        {"an invoice of another series", "select * from ffacturasiguiente('B01')", {}, "no corresponde al usuario"},
        {"a code nobody typed", "select * from uautorizacionestatus($1::integer, 1, 0)", {sinTeclear},
         "no se ha capturado con su clave"},
        {"a code another cashier accepted", Retiro(), {propia, programado, "10", "0", deOtro}, "requiere una clave"},
        {"a code already spent on a withdrawal", Retiro(), {propia, programado, "10", "0", gastado}, "requiere una clave"},
        {"a withdrawal code for a bonus", Abono(), {propia, prestamo, "100", "10", "0", "1.60", "111.60", factura, "5", "0",
                                                    gastado}, "requiere una clave"},
        {"a bonus code spent already", Abono(), {propia, prestamo, "100", "10", "0", "1.60", "111.60", factura, "5", "0",
                                                 bono}, "requiere una clave"},
        {"another series' synchronisation",
         "select * from fbajarcartera(1, $1, $2, $3, 'suc01', 'A02')", {central, demo::Servidor(), demo::Puerto()},
         "no corresponde al usuario"},
        {"another branch's synchronisation",
         "select * from fsubirabonos(2, $1, $2, $3, 'suc02', 'A01')", {central, demo::Servidor(), demo::Puerto()},
         "no corresponde al usuario"},
        {"another series' password", "select * from ucambiopasswordzumel(1, 'A02', $1, 'Otra-2027', 'Otra-2027')",
         {demo::Password(1)}, "no corresponde al usuario"},
    });
}

TEST_F(Sondeos, CadaImporteEsUnNumeroDeCentavos)
{
    // Each amount must be a whole number of cents and fit its role. For example, 10.005 has three
    // decimals, and cash of 11 on a deposit of 10 is more than the deposit.
    Intenta({
        {"a NaN deposit", Deposito(), {propia, ahorro, "NaN", "0"}, "no es un número válido"},
        {"an infinite deposit", Deposito(), {propia, ahorro, "Infinity", "0"}, "no es un número válido"},
        {"a deposit below a cent", Deposito(), {propia, ahorro, "0.004", "0"}, "más de dos decimales"},
        {"a deposit with a fraction of a cent", Deposito(), {propia, ahorro, "10.005", "0"}, "más de dos decimales"},
        {"negative cash on a deposit", Deposito(), {propia, ahorro, "10", "-5"}, "no puede ser negativo"},
        {"more cash than the deposit", Deposito(), {propia, ahorro, "10", "11"}, "pasa de su importe"},
        {"NaN cash on a deposit", Deposito(), {propia, ahorro, "10", "NaN"}, "no es un número válido"},
        {"a NaN withdrawal", Retiro(), {propia, ahorro, "NaN", "0", "0"}, "no es un número válido"},
        {"a withdrawal below a cent", Retiro(), {propia, ahorro, "0.001", "0", "0"}, "más de dos decimales"},
        {"a cash-count line that is not count times value",
         "select itabulacion(1, 20, 2, 100, 150, '', '', '', $1::integer)", {propia}, "no es 2"},
        {"a bill at another value", "select itabulacion(1, 17, 1, 5, 5, '', '', '', $1::integer)", {propia},
         "no es el de Billete de 1000"},
        {"half a bill", "select itabulacion(1, 20, 0.5, 100, 50, '', '', '', $1::integer)", {propia},
         "no es un número entero"},
        {"a NaN count", "select itabulacion(1, 20, 'NaN', 100, 100, '', '', '', $1::integer)", {propia},
         "no es un número entero"},
        {"a NaN cheque", "select itabulacion(1, 16, 1, 'NaN', 'NaN', '', '', '', $1::integer)", {propia},
         "no es un número válido"},
        {"three cheques in one line", "select itabulacion(1, 16, 3, 100, 300, '', '', '', $1::integer)", {propia},
         "una sola pieza"},
        {"a NaN disbursement",
         "select * from fdispersacredito($1::integer, 4, 0, 12, 'A01', '2026-01-15', 'AA', 0, 0, 2, 'NaN')", {propia},
         "no es un número válido"},
        {"a disbursement with an amount beside its part",
         "select * from fdispersacredito($1::integer, 4, 0, 12, 'A01', '2026-01-15', 'AA', 100, 0, 2, 1000)", {propia},
         "no lleva importe ni efectivo"},
    });
}

// In "a total short of its interest", the parts add up to 100 + 10 + 5 + 2.40 = 117.40. A total of
// 117.39 falls one cent short, so the payment must be refused.
TEST_F(Sondeos, UnAbonoEsDeUnPrestamoVigenteConSuFacturaYCubreSusPartes)
{
    Intenta({
        {"a loan paid off", Abono(), {propia, "10", "100", "0", "0", "0", "100", factura, "0", "0", "0"},
         "está liquidado"},
        {"a loan not disbursed",
         "select * from fabonoprestamo($1::integer, 4, 0, 0, 2, 'A01', '2026-01-15', 100, 0, 0, 0, 100, 100, "
         "$2::integer, 0, 0, 0)", {propia, factura}, "no ha sido dispersado"},
        {"an invoice never issued", Abono(), {propia, prestamo, "100", "0", "0", "0", "100", "9999", "0", "0", "0"},
         "no fue emitida para la serie A01"},
        {"another series' invoice", Abono(), {propia, prestamo, "100", "0", "0", "0", "100", facturaAjena, "0", "0", "0"},
         "no fue emitida para la serie A01"},
        {"900 paid off with 0.01", Abono(), {propia, prestamo, "900", "0", "0", "0", "0.01", factura, "0", "0", "0"},
         "menor que la suma"},
        {"a total short of its interest", Abono(), {propia, prestamo, "100", "10", "5", "2.40", "117.39", factura, "0", "0",
                                                    "0"}, "menor que la suma"},
        {"interest below a cent", Abono(), {propia, prestamo, "100", "0.001", "0", "0", "100.01", factura, "0", "0", "0"},
         "más de dos decimales"},
        {"a NaN total", Abono(), {propia, prestamo, "100", "0", "0", "0", "NaN", factura, "0", "0", "0"},
         "no es un número válido"},
    });
}

// Each try is checked against the loan's split for that day. Paying 100 all as capital ignores the
// 60.00 of interest owed. 1,000 + 60 + 18 + 12.48 = 1,090.48 settles the loan, so 1,090.49 is one
// cent too much.
TEST_F(Sondeos, UnAbonoLlevaElRepartoDelServidorYNoPasaDeLoQueLiquida)
{
    // Owes on that day 60.00 of interest, 18.00 of late interest, 12.48 of
    // VAT and a capital balance of 1,000.00: 1,090.48 settles it.
    const std::string otro = Prestamo(1000);
    // otro is a new loan, so its debt is known exactly and the bonus code of prestamo plays no
    // part.
    Intenta({
        {"interest waived without a code", Abono(), {propia, otro, "100", "0", "0", "0", "100", factura, "0", "0", "0"},
         "no corresponde a lo que debe"},
        {"late interest and VAT left out", Abono(),
         {propia, otro, "40", "60", "0", "0", "100", factura, "0", "0", "0"}, "no corresponde a lo que debe"},
        {"a cent above what settles it", Abono(),
         {propia, otro, "1000", "60", "18", "12.48", "1090.49", factura, "0", "0", "0"},
         "pasa de lo que liquida el préstamo"},
    });
}

TEST_F(Sondeos, LaCentralSoloEsLaDeLaListaConSuServidorPuertoYBase)
{
    const std::string central = demo::Entorno("KAVRO_DB_CENTRAL", "kavro_central");
    const std::string descarga = "select * from fbajarcartera(1, $1, $2, $3, 'suc01', 'A01')";
    // Each try keeps the database and differs in one of the port, the database, or the host text.
    // None of them matches the listed central.
    Intenta({
        {"another port", descarga, {central, demo::Servidor(), "5432"}, "no está autorizado"},
        {"another database", descarga, {"postgres", demo::Servidor(), demo::Puerto()}, "no está autorizado"},
        {"the local database", descarga, {demo::BaseDatos(), demo::Servidor(), demo::Puerto()}, "no está autorizado"},
        {"options in the host", descarga, {central, "127.0.0.1 port=5432", demo::Puerto()}, "no está autorizado"},
        {"two hosts", descarga, {central, "127.0.0.1,10.0.0.1", demo::Puerto()}, "no está autorizado"},
        {"no host", descarga, {central, "", demo::Puerto()}, "no está autorizado"},
    });
    // The listed database is reached, on either name of the host.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        // Both host spellings must reach the same listed central.
        const demo::Respuesta r = Cajero(descarga, {central, host, demo::Puerto()});
        EXPECT_TRUE(r.Bien()) << host << ": " << r.mensaje;
    }
    // One synchronization row for each of the two successful downloads. The refused tries added
    // none, and the admin clears the rows so later tests start empty.
    EXPECT_EQ(Admin("select count(*) from sincronizacion"), "2");
    Admin("delete from sincronizacion");
}

TEST_F(Sondeos, LosPrestamosYLasNotasSonDeLaSucursalDeLaSesion)
{
    // $1 is the series the note is written under and $2 is the loan. Both are checked against the
    // session's branch.
    const std::string nota = "select igestion(0, 1, $1::text, $2::integer, current_date, 'sondeo', 'sondeo', "
                             "current_date + 7, 1, 0)";
    Intenta({
        {"a payment on another branch's loan", Abono(),
         {propia, deOtraSucursal, "100", "0", "0", "0", "100", factura, "0", "0", "0"}, "es de otra sucursal"},
        {"a disbursement of another branch's loan",
         "select * from fdispersacredito($1::integer, 1, 0, $2::integer, 'A01', current_date, '01', 0, 0, $3::integer, "
         "500)", {propia, ahorro, porDispersarEnOtra}, "es de otra sucursal"},
        {"a note on another branch's loan", nota, {"A01", deOtraSucursal}, "es de otra sucursal"},
        {"a note under another branch's collector", nota, {"B01", prestamo}, "La serie B01 es de otra sucursal"},
        {"a note of its own moved to another branch's collector",
         "select ugestion(1, 1, 'B01', 1, '2025-11-28', 'otro texto', 'otro resultado', '2025-12-05', 1, 0)", {},
         "La serie B01 es de otra sucursal"},
    });
}

// Every try by a deactivated cashier must fail with 42501 and the same sentence, whether it reads
// or writes.
TEST_F(Sondeos, UnCajeroDadoDeBajaNoHaceNadaYSeLeDiceConUnaSolaFrase)
{
    // cajero2 (A02, branch 1) is deactivated for the test and put back after.
    struct Reactiva
    {
        PGconn* admin;
        ~Reactiva()
        {
            // Runs on every exit, including an early return from a failed assertion. It also puts
            // back the branch that the last part of the test changes to 99.
            demo::Ejecuta(admin, "update usuario set activo = 1, sucursalid = 1 where serie = 'A02'", {}, false);
        }
    } reactiva{admin};
    // The destructor object is declared before this update, so the row is restored even if a later
    // assertion stops the test.
    Admin("update usuario set activo = 0 where serie = 'A02'");
    const std::string central = demo::Entorno("KAVRO_DB_CENTRAL", "kavro_central");
    const std::string inactivo = "El usuario " + demo::Usuario(2) + " no es un cajero activo";
    // Cashier 2 signs each try on its own connection. derecho is true, so 42501 is required as
    // well.
    Intenta({
        {"a transaction id", "select * from utransaccionid(1)", {}, inactivo, 2, true},
        {"an invoice", "select * from ffacturasiguiente('A02')", {}, inactivo, 2, true},
        {"a deposit", "select * from fdeposito($1::integer, 1, 0, $2::integer, 'A02', current_date, '01', 10, 0, '')",
         {ajena, ahorro}, inactivo, 2, true},
        {"a withdrawal",
         "select * from fretiro($1::integer, 1, 0, $2::integer, 'A02', current_date, '01', 10, 0, '', 0)",
         {ajena, ahorro}, inactivo, 2, true},
        {"a payment",
         "select * from fabonoprestamo($1::integer, 1, 0, 0, $2::integer, 'A02', current_date, 100, 0, 0, 0, 100, 100, "
         "$3::integer, 0, 0, 0)", {ajena, prestamo, facturaAjena}, inactivo, 2, true},
        {"a disbursement",
         "select * from fdispersacredito($1::integer, 4, 0, 12, 'A02', current_date, 'AA', 0, 0, 2, 1000)", {ajena},
         inactivo, 2, true},
        {"a receipt cancelled", "select * from fcancelafolio(current_date, 'A02', 1, '', 'A02')", {}, inactivo, 2, true},
        {"a disbursement cancelled", "select * from fcanceladispercion(current_date, 'A02', 1, '', 'A02')", {},
         inactivo, 2, true},
        {"a client's contracts", "select * from scontratoxcliente(1)", {}, inactivo, 2, true},
        {"a client's current loans", "select * from sprestamosvigentes(1)", {}, inactivo, 2, true},
        {"a client's loans to disburse", "select * from sprestamosxdispersar(4)", {}, inactivo, 2, true},
        {"a group's loans to disburse", "select * from sprestamosxdispersarg('G0300')", {}, inactivo, 2, true},
        {"a group's payment", "select * from scalculopagogrupo(7, 'G0102', current_date)", {}, inactivo, 2, true},
        {"a payment's split", "select * from fdistribuirabono(1, 100, 0, 0, 0, 0, 0, 0, 100)", {}, inactivo, 2, true},
        {"a client's notes", "select * from sgestioncliente(1)", {}, inactivo, 2, true},
        {"a note's text", "select * from rgestiontexto(1)", {}, inactivo, 2, true},
        {"a new note",
         "select igestion(0, 1, 'A02', 1, current_date, 'sondeo', 'sondeo', current_date + 7, 1, 0)", {}, inactivo, 2, true},
        {"its own note changed",
         "select ugestion(3, 2, 'A02', 7, '2025-12-01', 'otro texto', 'otro resultado', '2025-12-08', 1, 0)", {},
         inactivo, 2, true},
        {"a cash-count line of its own transaction", "select itabulacion(1, 20, 1, 100, 100, '', '', '', $1::integer)",
         {ajena}, inactivo, 2, true},
        {"its own transaction's alert", "select * from fbuscaalertapld($1::integer)", {ajena}, inactivo, 2, true},
        {"a folio's kind", "select * from ftipodefolio(1001, 'A02', current_date)", {}, inactivo, 2, true},
        {"a folio's movements", "select * from smovimiento(1001, 'A02')", {}, inactivo, 2, true},
        {"a receipt", "select * from rfoliot(1001, 'A02', 1)", {}, inactivo, 2, true},
        {"the portfolio download", "select * from fbajarcartera(1, $1, $2, $3, 'suc01', 'A02')",
         {central, demo::Servidor(), demo::Puerto()}, inactivo, 2, true},
        {"its own password", "select * from ucambiopasswordzumel(1, 'A02', $1, 'Otra-2027', 'Otra-2027')",
         {demo::Password(2)}, inactivo, 2, true},
    });

    // Active again, but of a branch that does not exist: the contract list
    // still wants a cashier of a branch.
    Admin("update usuario set activo = 1, sucursalid = 99 where serie = 'A02'");
    // derecho is left false here, so an active cashier of a branch that does not exist is refused
    // with some SQLSTATE other than 42501.
    Intenta({{"the contracts of a cashier of no branch", "select * from scontratoxcliente(1)", {},
              "La sucursal 99 del usuario " + demo::Usuario(2) + " no existe", 2}});
}

TEST_F(Sondeos, LasFechasYLasCancelacionesPidenSuPermiso)
{
    // cajero2 (A02) has neither module 311 nor 315; cajero1 (A01) both.
    const std::string deposito = "select * from fdeposito($1::integer, 1, 0, $2::integer, $3::text, $4::date, '01', "
                                 "10, 0, 'sondeo')";
    const std::string retiro = "select * from fretiro($1::integer, 1, 0, $2::integer, $3::text, $4::date, '01', 10, 0, "
                               "'sondeo', 0)";
    const std::string abono = "select * from fabonoprestamo($1::integer, 1, 0, 0, $2::integer, $3::text, $4::date, 100, "
                              "0, 0, 0, 100, 100, $5::integer, 0, 0, 0)";
    const std::string dispersion = "select * from fdispersacredito($1::integer, 4, 0, 12, 'A01', $2::date, 'AA', 0, 0, "
                                   "2, 1000)";
    // Computed by the server, so yesterday and tomorrow are relative to the server's own date.
    const std::string ayer = Admin("select current_date - 1"), manana = Admin("select current_date + 1");
    const char* sinPermiso = "no tiene permiso para registrar con fecha";
    const char* posterior = "es posterior a la fecha del servidor";
    // A future date is refused as bad input for any cashier. That is why "tomorrow without 315"
    // does not set derecho, while the past dates without 315 do.
    Intenta({
        {"a deposit of yesterday without 315", deposito, {ajena, ahorro, "A02", ayer}, sinPermiso, 2, true},
        {"a withdrawal of 2020 without 315", retiro, {ajena, ahorro, "A02", "2020-01-01"}, sinPermiso, 2, true},
        {"a payment of yesterday without 315", abono, {ajena, prestamo, "A02", ayer, facturaAjena}, sinPermiso, 2, true},
        {"a deposit of tomorrow without 315", deposito, {ajena, ahorro, "A02", manana}, posterior, 2},
        {"a deposit of 2099", deposito, {propia, ahorro, "A01", "2099-12-31"}, posterior},
        {"a withdrawal of tomorrow", retiro, {propia, ahorro, "A01", manana}, posterior},
        {"a payment of tomorrow", abono, {propia, prestamo, "A01", manana, factura}, posterior},
        {"a disbursement of tomorrow", dispersion, {propia, manana}, posterior},
        {"a receipt cancelled without 311",
         "select * from fcancelafolio(current_date, 'A02', 1, 'sondeo', 'A02')", {}, "no tiene permiso para cancelar", 2, true},
        {"a disbursement cancelled without 311",
         "select * from fcanceladispercion(current_date, 'A02', 1, 'sondeo', 'A02')", {}, "no tiene permiso para cancelar",
         2, true},
    });
}

TEST_F(Sondeos, NadaSeAgregaAUnaTransaccionYaRegistrada)
{
    // registrada was committed in SetUp, so any new item under it must be refused.
    Intenta({
        {"a deposit", Deposito(), {registrada, ahorro, "10", "0"}, "ya fue registrada"},
        {"a withdrawal", Retiro(), {registrada, ahorro, "10", "0", "0"}, "ya fue registrada"},
        {"a payment", Abono(), {registrada, prestamo, "100", "0", "0", "0", "100", facturaRegistrada, "0", "0", "0"},
         "ya fue registrada"},
        {"a disbursement",
         "select * from fdispersacredito($1::integer, 4, 0, 12, 'A01', '2026-01-15', 'AA', 0, 0, 2, 1000)", {registrada},
         "ya fue registrada"},
        {"a cash-count line", "select itabulacion(1, 20, 1, 100, 100, '', '', '', $1::integer)", {registrada},
         "ya fue registrada"},
    });
}

TEST_F(Sondeos, UnFolioCanceladoNoAdmiteMovimientos)
{
    // Within one database transaction, as a registration writes: several
    // items under one transaction id, then a second deposit after the
    // folio's cancellation.
    ASSERT_TRUE(Cajero("begin").Bien());
    // Column 1 of fdeposito's row is the folio that the transaction's items share.
    demo::Respuesta r = Cajero(Deposito(), {propia, ahorro, "10", "0"});
    ASSERT_TRUE(r.Bien()) << r.mensaje;
    const std::string folio = r.filas.at(0).at(1);
    r = Cajero(Deposito(), {propia, ahorro, "15", "0"});
    EXPECT_TRUE(r.Bien()) << r.mensaje;
    // A second item under the same transaction id reuses the folio of the first.
    EXPECT_EQ(r.filas.at(0).at(1), folio);
    r = Cajero("select itabulacion(1, 20, 1, 100, 100, '', '', '', $1::integer)", {propia});
    EXPECT_TRUE(r.Bien()) << r.mensaje;
    // Cancelling the folio inside the same open transaction must stop any further item on it.
    r = Cajero("select * from fcancelafolio('2026-01-15', 'A01', $1::integer, 'sondeo', 'A01')", {folio});
    ASSERT_TRUE(r.Bien()) << r.mensaje;
    r = Cajero(Deposito(), {propia, ahorro, "20", "0"});
    EXPECT_NE(r.mensaje.find("está cancelado"), std::string::npos) << r.mensaje;
    // The rollback undoes every item and the cancellation, so propia is still unregistered for the
    // next part.
    PQclear(PQexec(gConexion, "rollback"));

    // A registration rolled back leaves its transaction id free.
    ASSERT_TRUE(Cajero("begin").Bien());
    r = Cajero(Deposito(), {propia, ahorro, "10", "0"});
    EXPECT_TRUE(r.Bien()) << r.mensaje;
    // The next part registers propia successfully, which shows that this rollback left the id
    // free.
    PQclear(PQexec(gConexion, "rollback"));

    // The mark of a first item rolled back to a savepoint goes with it: the
    // next item marks the transaction again, with its series and date, and
    // once committed the transaction takes nothing more.
    ASSERT_TRUE(Cajero("begin").Bien());
    ASSERT_TRUE(Cajero("savepoint primero").Bien());
    EXPECT_TRUE(Cajero(Deposito(), {propia, ahorro, "10", "0"}).Bien());
    // Drops the first item of 10 together with whatever mark it set on the transaction.
    ASSERT_TRUE(Cajero("rollback to savepoint primero").Bien());
    r = Cajero(Deposito(), {propia, ahorro, "12", "0"});
    EXPECT_TRUE(r.Bien()) << r.mensaje;
    r = Cajero(Deposito(), {propia, ahorro, "13", "0"});
    EXPECT_TRUE(r.Bien()) << r.mensaje;
    ASSERT_TRUE(Cajero("commit").Bien());
    // The series and date come from the items that stayed, and registradaen is set by the commit.
    EXPECT_EQ(Admin("select serie || ' ' || fecha || ' ' || (registradaen is not null) from transaccion "
                    "where transaccionid = " + propia),
              "A01 2026-01-15 true");
    // Only the items of 12 and 13 remain, which gives two movements and 25.00. The 10 rolled back
    // to the savepoint is gone.
    EXPECT_EQ(Admin("select count(*) || ' ' || sum(importe) from movimiento where transaccionid = " + propia),
              "2 25.00");
    // Once committed, propia takes no more items.
    r = Cajero(Deposito(), {propia, ahorro, "14", "0"});
    EXPECT_NE(r.mensaje.find("ya fue registrada"), std::string::npos) << r.mensaje;
}

TEST_F(Sondeos, NiChequesEnCeroNiObjetosGrandes)
{
    // A cheque (16) or a transfer handed out (15, count -1) with an amount of 0 is refused.
    // Creating a large object in any of three ways is out of reach.
    Intenta({
        {"a cheque of 0.00", "select itabulacion(1, 16, 1, 0, 0, '', '', '', $1::integer)", {propia},
         "lleva un importe mayor que cero"},
        {"a transfer handed out of 0.00", "select itabulacion(1, 15, -1, 0, 0, '', '', '', $1::integer)", {propia},
         "lleva un importe mayor que cero"},
        {"a large object made empty", "select lo_create(0)", {}, "42501"},
        {"a large object made from bytes", "select lo_from_bytea(0, 'x')", {}, "42501"},
        {"a large object of the client's kind", "select lo_creat(-1)", {}, "42501"},
    });
}

TEST_F(Sondeos, ElRegistroDeLlamadasYLosMensajesNoCrecenConElArgumento)
{
    // A 100,000-character argument, used to check that neither the error message nor the call log
    // grows with it.
    const std::string largo(100000, 'x');
    const demo::Respuesta r = Cajero("select * from ffacturasiguiente($1::text)", {largo});
    EXPECT_NE(r.mensaje.find("no corresponde al usuario"), std::string::npos) << r.mensaje.substr(0, 200);
    // The message must stay under 200 bytes despite the long series it names.
    EXPECT_LT(r.mensaje.size(), 200u);
    EXPECT_TRUE(Cajero("select * from sbusquedacliente($1::text, '', '', '', '')", {largo}).Bien());
    // The logged first argument must be exactly 303 characters long, and the second, empty
    // argument is logged as empty, which leaves "303 ".
    EXPECT_EQ(Admin("select length(argumentos[1]) || ' ' || argumentos[2] from bitacora_llamadas "
                    "where funcion = 'sbusquedacliente' order by llamadaid desc limit 1"),
              "303 ");
}

TEST_F(Sondeos, LaFechaDelServidorNoEsLaDeLaZonaDeLaSesion)
{
    // Fourteen hours ahead and twelve behind: at any hour at least one of
    // the two session dates is not the server's, and cajero2 (no 315) may
    // register only on the server's.
    const std::string hoy = Admin("select current_date");
    PGconn* c = Conexion(2);
    int rechazos = 0;
    // Etc/GMT-14 is UTC+14 and Etc/GMT+12 is UTC-12. The 26-hour spread means that at any moment
    // at least one of the two session dates differs from the server's date.
    for (const char* zona : {"Etc/GMT-14", "Etc/GMT+12"}) {
        // The setting is not local, so it stays on cajero2's connection until TearDown closes it.
        ASSERT_TRUE(demo::Ejecuta(c, "select set_config('timezone', $1, false)", {zona}).Bien());
        const std::string fecha = demo::Ejecuta(c, "select current_date").filas.at(0).at(0);
        const std::string t = demo::Ejecuta(c, "select * from utransaccionid(1)").filas.at(0).at(0);
        const demo::Respuesta r = demo::Ejecuta(c, "select * from fdeposito($1::integer, 1, 0, $2::integer, 'A02', "
                                                   "current_date, '01', 10, 0, 'sondeo')", {t, ahorro});
        // The deposit is dated with the session's current_date. It must register exactly when that
        // date equals the server's date.
        EXPECT_EQ(r.Bien(), fecha == hoy) << zona << " " << fecha << ": " << r.mensaje;
        rechazos += r.Bien() ? 0 : 1;
    }
    EXPECT_GE(rechazos, 1);
}

TEST_F(Sondeos, LasNotasDeLaDemoLasEscribieronSusCajeros)
{
    // Each demo note as if its collector's cashier wrote it, none by the loader.
    EXPECT_EQ(Admin("select count(*) from gestion g where g.gestionid <= 7 and not exists "
                    "(select 1 from usuario u where u.usuario = g.registradopor)"),
              "0");
}

TEST_F(Sondeos, CancelarUnFolioDeOtroDiaPideElPermisoDeFechaYAvisaDelCorte)
{
    // A deposit of today; then the server stands on the next day, and A01
    // loses its right to date movements (315) for the first try.
    const std::string cancela = "select * from fcancelafolio(current_date, 'A01', $1::integer, 'sondeo', 'A01')";
    // Each call takes a fresh transaction id, so the two deposits get two folios. It returns "0"
    // when the deposit was refused.
    const auto deposito = [&] {
        const auto d = Cajero("select folio from fdeposito($1::integer, 1, 0, $2::integer, 'A01', current_date, '01', "
                              "25, 0, 'sondeo')", {TransaccionPropia(), ahorro});
        EXPECT_TRUE(d.Bien()) << d.mensaje;
        return d.filas.empty() ? std::string("0") : d.filas[0][0];
    };
    const std::string deHoy = deposito();
    // Also dated today. It becomes an earlier day's folio once the server's date is moved forward
    // below.
    const std::string deAyer = deposito();
    struct Deshace
    {
        PGconn* admin;
        ~Deshace()
        {
            // Runs on every exit to undo both the moved date and the removed permission, even if
            // an assertion stops the test.
            demo::Ejecuta(admin, "delete from kavro_prueba.fecha_servidor", {}, false);
            demo::Ejecuta(admin, "update permiso set permiso = 1 where serie = 'A01' and modulo = 315", {}, false);
        }
    } deshace{admin};
    // From here on the server's date is tomorrow, so deAyer is a folio of an earlier day.
    Admin("insert into kavro_prueba.fecha_servidor(fecha) values (current_date + 1)");
    Admin("update permiso set permiso = 0 where serie = 'A01' and modulo = 315");
    // The same try is checked twice for two parts of one message. Each Intenta confirms on its own
    // that nothing changed.
    Intenta({{"an earlier day's folio without 315", cancela, {deAyer},
              "no tiene permiso para cancelar el folio " + deAyer + " del ", 1, true}});
    Intenta({{"(the reason)", cancela, {deAyer}, "cambiaría el corte de caja de ese día", 1, true}});

    // With the right, the cancellation goes through and says which cut changes.
    Admin("update permiso set permiso = 1 where serie = 'A01' and modulo = 315");
    const auto r = Cajero(cancela, {deAyer});
    ASSERT_TRUE(r.Bien()) << r.mensaje;
    // The admin's current_date is the real day the folio was made, because the server's date was
    // moved forward.
    const std::string fecha = Admin("select to_char(current_date, 'DD/MM/YYYY')");
    EXPECT_EQ(r.filas.at(0).at(2), "El folio A01-" + Admin("select kavro_texto_numero($1::bigint)", {deAyer}) +
                                       " era del " + fecha + ": el corte de caja de ese día cambia");

    // A folio of the server's own day needs no 315 and changes no other cut.
    Admin("delete from kavro_prueba.fecha_servidor");
    Admin("update permiso set permiso = 0 where serie = 'A01' and modulo = 315");
    const auto hoy = Cajero(cancela, {deHoy});
    ASSERT_TRUE(hoy.Bien()) << hoy.mensaje;
    // Column 2 of the result stays empty when no other day's cash cut changes.
    EXPECT_EQ(hoy.filas.at(0).at(2), "");
}

} // namespace

namespace {

// Sends the statements of one registration in one database transaction and
// commits; the first refusal (of a statement or of the COMMIT), or "".
std::string Registra(PGconn* c, const std::vector<std::pair<std::string, std::vector<demo::Parametro>>>& sentencias)
{
    // Returns the literal "begin" when the transaction cannot even start.
    if (!demo::Ejecuta(c, "begin").Bien())
        return "begin";
    for (const auto& [sql, parametros] : sentencias) {
        const demo::Respuesta r = demo::Ejecuta(c, sql, parametros);
        if (!r.Bien()) {
            // Stops at the first refusal, sends no further statements, and discards the result of
            // the rollback.
            PQclear(PQexec(c, "rollback"));
            return r.mensaje;
        }
    }
    // A check deferred to commit surfaces here. Its message is returned just as a statement's
    // would be.
    const demo::Respuesta r = demo::Ejecuta(c, "commit");
    return r.Bien() ? "" : r.mensaje;
}

std::string Billetes(int piezas)
{
    // Denomination 17 with a value of 1000, and an amount of pieces × 1000. For example, 60 pieces
    // gives 60000.
    return "select itabulacion(1, 17, " + std::to_string(piezas) + ", 1000, " + std::to_string(piezas * 1000) +
           ", '', '', '', $1::integer)";
}

} // namespace

TEST_F(Sondeos, ElEfectivoDeLosMovimientosEsElDelConteo)
{
    // A client of its own, so that its month's cash is this test's alone.
    const std::string cliente = Admin("insert into cliente(sucursalid, clave, nombre) values (1, '01E' || "
                                      "nextval('contrato_numero_seq'), 'Efectivo') returning clienteid");
    // A product 01 contract with a balance of 0 for the new client, so that a deposit into it is
    // the only cash of that client's month.
    const std::string contrato = std::to_string(NuevoContrato(std::stoi(cliente), "01", 0));
    // A deposit of 60,000.00 whose declared cash is parameter $2. The client and contract are
    // pasted into the text, and the transaction id is $1.
    const std::string deposito = "select * from fdeposito($1::integer, " + cliente + ", 0, " + contrato +
                                 ", 'A01', current_date, '01', 60000, $2::numeric, 'sondeo')";
    const struct
    {
        const char* nombre;
        const char* declarado;
        int billetes;
        bool inmediata;
        const char* espera;   // "" when it registers
    } casos[] = {
        {"60,000.00 counted, none declared", "0", 60, false, "no es el del arqueo"},
        {"60,000.00 declared, none counted", "60000", 0, false, "no es el del arqueo"},
        {"half of it declared", "30000", 60, false, "no es el del arqueo"},
        {"the check made immediate", "0", 60, true, "no es el del arqueo"},
        {"as the program registers it", "60000", 60, false, ""},
    };
    for (const auto& caso : casos) {
        const auto antes = Huellas();
        const std::string t = TransaccionPropia();
        std::vector<std::pair<std::string, std::vector<demo::Parametro>>> sentencias;
        // Forces the deferred checks to run at the deposit itself, before any count line exists,
        // so even 60 counted bills cannot make it pass.
        if (caso.inmediata)
            sentencias.push_back({"set constraints all immediate", {}});
        sentencias.push_back({deposito, {t, caso.declarado}});
        // With 0 bills no count line is sent at all.
        if (caso.billetes > 0)
            sentencias.push_back({Billetes(caso.billetes), {t}});
        const std::string error = Registra(gConexion, sentencias);
        if (*caso.espera == '\0') {
            EXPECT_EQ(error, "") << caso.nombre;
            // The alert and the month's cash follow what was counted.
            EXPECT_EQ(Cajero("select count(*) from fbuscaalertapld($1::integer)", {t}).Texto(), "1\n") << caso.nombre;
            EXPECT_EQ(Cajero("select depositos from fdepositomensualefectivo($1::integer)", {cliente}).Texto(),
                      "60000.00\n");
        } else {
            EXPECT_NE(error.find(caso.espera), std::string::npos) << caso.nombre << ": " << error;
            // A refused registration rolls back everything except the transaction id that
            // TransaccionPropia took before it.
            std::vector<std::string> cambiadas = Cambiadas(antes, Huellas());
            // Only the transaction id taken for the try.
            EXPECT_EQ(cambiadas, std::vector<std::string>{"public.transaccion"}) << caso.nombre;
        }
    }
}

TEST_F(Sondeos, LosModulosDeRegistroYDeConsultaLosPideElServidor)
{
    // cajero2 (A02) without 312, 309 and 310 for the test, given back after.
    struct Devuelve
    {
        PGconn* admin;
        ~Devuelve()
        {
            // Restores module 312 to 2 and modules 309 and 310 to 1, the values the last part of
            // the test relies on.
            demo::Ejecuta(admin, "update permiso set permiso = case modulo when 312 then 2 else 1 end "
                                 "where serie = 'A02' and modulo in (309, 310, 312)", {}, false);
        }
    } devuelve{admin};
    Admin("update permiso set permiso = 0 where serie = 'A02' and modulo in (309, 310, 312)");
    // Registration needs module 312, the savings queries need 309 and the loan queries need 310.
    // Each try must be refused with 42501 and the module's words.
    Intenta({
        {"a deposit", "select * from fdeposito($1::integer, 1, 0, $2::integer, 'A02', current_date, '01', 10, 0, '')",
         {ajena, ahorro}, "no tiene acceso a el registro", 2, true},
        {"a cash-count line", "select itabulacion(1, 20, 1, 100, 100, '', '', '', $1::integer)", {ajena},
         "no tiene acceso a el registro", 2, true},
        {"a payment",
         "select * from fabonoprestamo($1::integer, 1, 0, 0, $2::integer, 'A02', current_date, 100, 0, 0, 0, 100, 100, "
         "$3::integer, 0, 0, 0)", {ajena, prestamo, facturaAjena}, "no tiene acceso a el registro", 2, true},
        {"the savings balances", "select * from sconsultasaldo(1, to_char(current_date, 'DD/MM/YYYY'))", {},
         "no tiene acceso a la consulta de haberes", 2, true},
        {"a contract's movements", "select * from sconsultasaldod(1, '01', $1::integer)", {ahorro},
         "no tiene acceso a la consulta de haberes", 2, true},
        {"the loan balances", "select * from sconsultasaldoprestamos(1, to_char(current_date, 'DD/MM/YYYY'))", {},
         "no tiene acceso a la consulta de préstamos", 2, true},
        {"a loan's payments", "select * from sconsultasaldoprestamosd($1::integer)", {prestamo},
         "no tiene acceso a la consulta de préstamos", 2, true},
    });
    // With 312 answered 2 the program registers, and so does the server.
    Admin("update permiso set permiso = 2 where serie = 'A02' and modulo = 312");
    // ajena is still unregistered because every try above was refused, so this deposit can use it.
    const demo::Respuesta r = demo::Ejecuta(Conexion(2), "select * from fdeposito($1::integer, 1, 0, $2::integer, "
                                                         "'A02', current_date, '01', 10, 0, '')", {ajena, ahorro});
    EXPECT_TRUE(r.Bien()) << r.mensaje;
}

TEST_F(Sondeos, LasReglasDeLasInversionesSonDelServidor)
{
    // espera is a product 03 contract with a balance of 0.
    const std::string espera = std::to_string(NuevoContrato(1, "03", 0, 10000));
    const std::string abierta = std::to_string(NuevoContrato(1, "03", 25000, 25000));
    // Status 1 on a product 03 contract with a balance of 25,000 is what the tries expect to be
    // refused as already open.
    Admin("update contrato set estatuscontratoid = 1 where contratoid = $1::integer", {abierta});
    const std::string aa = std::to_string(NuevoContrato(1, "AA", 0));
    const std::string porDispersar = std::to_string(NuevoPrestamoPorDispersar(1, 15000));
    const std::string inversion = "select * from fdeposito($1::integer, 1, 0, $2::integer, 'A01', current_date, '03', "
                                  "$3::numeric, 0, '')";
    const std::string dispersion = "select * from fdispersacredito($1::integer, 1, 0, $2::integer, 'A01', current_date, "
                                   "'00', 0, 0, $3::integer, 15000)";
    Intenta({
        {"10,000.00 opened with 1.00", inversion, {propia, espera, "1"}, "se abre con su importe"},
        {"a deposit into an open investment", inversion, {propia, abierta, "100"}, "ya está abierta"},
        {"a withdrawal before its term",
         "select * from fretiro($1::integer, 1, 0, $2::integer, 'A01', current_date, '03', 25000, 0, '', 0)",
         {propia, abierta}, "no admite retiros en caja"},
        {"a disbursement into a savings contract", dispersion, {propia, ahorro, porDispersar}, "cuenta de crédito (AA)"},
        {"a disbursement into an investment", dispersion, {propia, espera, porDispersar}, "cuenta de crédito (AA)"},
    });
    // The same investment twice in one registration: the second is refused.
    const std::string t = TransaccionPropia();
    // The first opening succeeds inside the transaction, but the second is refused. The rollback
    // then undoes both, which leaves the balance at 0.00.
    const std::string error = Registra(gConexion, {{inversion, {t, espera, "10000"}}, {inversion, {t, espera, "10000"}}});
    EXPECT_NE(error.find("ya está abierta"), std::string::npos) << error;
    EXPECT_EQ(Saldo(std::stoi(espera)), "0.00");
    // As the program does it: opened once with its amount, paid out into AA.
    EXPECT_EQ(Registra(gConexion, {{inversion, {TransaccionPropia(), espera, "10000"}}}), "");
    EXPECT_EQ(Registra(gConexion, {{dispersion, {TransaccionPropia(), aa, porDispersar}}}), "");
    // The balances must be 10,000.00 in the investment and 15,000.00 in AA after the disbursement.
    EXPECT_EQ(Saldo(std::stoi(espera)) + " " + Saldo(std::stoi(aa)), "10000.00 15000.00");
}

TEST_F(Sondeos, NingunaFechaAntesDe1900NiInfinita)
{
    const std::string deposito = "select * from fdeposito($1::integer, 1, 0, $2::integer, 'A01', $3::date, '01', 10, 0, "
                                 "'sondeo')";
    const std::string nota = "select igestion(0, 1, 'A01', $1::integer, $2::date, 'sondeo', 'sondeo', $3::date, 1, 0)";
    // Infinite dates, dates before the Christian era and dates before 1900 are all refused with
    // the same words, whether they come as a parameter or as literal text.
    Intenta({
        {"a deposit of -infinity", deposito, {propia, ahorro, "-infinity"}, "no es válida"},
        {"a deposit of 1 BC", deposito, {propia, ahorro, "0001-01-01 BC"}, "no es válida"},
        {"a deposit of 1899", deposito, {propia, ahorro, "1899-12-31"}, "no es válida"},
        {"a deposit of infinity", deposito, {propia, ahorro, "infinity"}, "no es válida"},
        {"a withdrawal of -infinity",
         "select * from fretiro($1::integer, 1, 0, $2::integer, 'A01', '-infinity', '01', 10, 0, '', 0)",
         {propia, ahorro}, "no es válida"},
        {"a payment of -infinity",
         "select * from fabonoprestamo($1::integer, 1, 0, 0, $2::integer, 'A01', '-infinity', 100, 0, 0, 0, 100, 100, "
         "$3::integer, 0, 0, 0)", {propia, prestamo, factura}, "no es válida"},
        {"a note until infinity", nota, {prestamo, "2026-01-15", "infinity"}, "no es válida"},
        {"a note of 1800", nota, {prestamo, "1800-01-01", "2026-01-15"}, "no es válida"},
        {"a payment computed on infinity", "select * from scalculoabono($1::integer, 'infinity')", {prestamo},
         "no es válida"},
        {"a group payment computed on -infinity", "select * from scalculopagogrupo(7, 'G0102', '-infinity')", {},
         "no es válida"},
        {"the balances of year 1", "select * from sconsultasaldo(1, '01/01/0001')", {}, "no es válida"},
        {"the cut of year 1", "select * from rcortecajaresumen(1, '0001-01-01', 'A01')", {}, "no es válida"},
    });
}

TEST_F(Sondeos, UnaSesionConLimitesSueltosNoHaceNada)
{
    const char* mensaje = "no respeta los límites de su usuario";
    const struct
    {
        const char* nombre;
        const char* sentencia;
    } cambios[] = {
        {"no statement limit", "set statement_timeout = 0"},
        {"no idle transaction limit", "set idle_in_transaction_session_timeout = 0"},
        {"a longer statement limit", "set statement_timeout = '3min'"},
        {"a longer idle limit", "set idle_in_transaction_session_timeout = '1h'"},
    };
    // Each loosened setting on its own must make the next three calls fail, both reads and the
    // deposit.
    for (const auto& c : cambios) {
        ASSERT_TRUE(Cajero(c.sentencia).Bien()) << c.nombre;
        Intenta({
            {c.nombre, "select * from utransaccionid(1)", {}, mensaje},
            {c.nombre, "select * from fclientexclave('0100001')", {}, mensaje},
            {c.nombre, Deposito(), {propia, ahorro, "10", "0"}, mensaje},
        });
        // Brings the session back to its defaults before the next change, so the cases do not add
        // up.
        ASSERT_TRUE(Cajero("reset all").Bien());
    }
    // Within its limits the session works.
    ASSERT_TRUE(Cajero("set statement_timeout = '30s'").Bien());
    EXPECT_TRUE(Cajero("select * from fclientexclave('0100001')").Bien());
    ASSERT_TRUE(Cajero("reset all").Bien());

    // The login's own defaults, loosened for good, hold back its next sessions.
    struct Devuelve
    {
        PGconn* admin;
        std::string rol;
        ~Devuelve()
        {
            // Puts the role's default back to 2 minutes after the test, even if an assertion stops
            // it early.
            PQclear(PQexec(admin, ("alter role " + rol + " set statement_timeout = '2min'").c_str()));
        }
    } devuelve{admin, demo::Usuario(2)};
    // Cashier 2 alters its own role's default. Only sessions opened after this pick it up.
    ASSERT_TRUE(demo::Ejecuta(Conexion(2), "alter role " + demo::Usuario(2) + " set statement_timeout = 0").Bien());
    PGconn* nueva = demo::Conecta(demo::Usuario(2), demo::Password(2));
    ASSERT_NE(nueva, nullptr);
    // A new session that starts with the loosened default must be refused at its first call.
    const demo::Respuesta r = demo::Ejecuta(nueva, "select * from utransaccionid(1)");
    EXPECT_NE(r.mensaje.find(mensaje), std::string::npos) << r.mensaje;
    PQfinish(nueva);
}

TEST_F(Sondeos, UnaSincronizacionPorSucursalALaVez)
{
    const std::string central = demo::Entorno("KAVRO_DB_CENTRAL", "kavro_central");
    const std::vector<demo::Parametro> destino{central, demo::Servidor(), demo::Puerto()};
    // The download runs inside an open transaction, so the branch's synchronization stays in
    // progress until the commit.
    ASSERT_TRUE(Cajero("begin").Bien());
    demo::Respuesta r = Cajero("select * from fbajarcartera(1, $1, $2, $3, 'suc01', 'A01')", destino);
    ASSERT_TRUE(r.Bien()) << r.mensaje;
    // Another session of the branch, of the same cashier or another, waits its turn.
    for (int cajero : {1, 2}) {
        // Both cashier 1 in a second session and cashier 2 must be turned away by both functions
        // while the first transaction is open.
        PGconn* otra = demo::Conecta(demo::Usuario(cajero), demo::Password(cajero));
        ASSERT_NE(otra, nullptr);
        const std::string serie = cajero == 1 ? "A01" : "A02";
        for (const char* funcion : {"fbajarcartera", "fsubirabonos"}) {
            r = demo::Ejecuta(otra, std::string("select * from ") + funcion + "(1, $1, $2, $3, 'suc01', '" + serie + "')",
                              destino);
            EXPECT_NE(r.mensaje.find("en curso"), std::string::npos) << funcion << " " << serie << ": " << r.mensaje;
        }
        PQfinish(otra);
    }
    ASSERT_TRUE(Cajero("commit").Bien());
    // After the commit, another cashier of the same branch can synchronize.
    r = demo::Ejecuta(Conexion(2), "select * from fbajarcartera(1, $1, $2, $3, 'suc01', 'A02')", destino);
    EXPECT_TRUE(r.Bien()) << r.mensaje;
    // Clears the synchronization rows so other tests start without them.
    Admin("delete from sincronizacion");
}

TEST_F(Sondeos, LasNotasYLosDetallesDelRegistro)
{
    // A note cajero1 wrote on a loan of branch 2.
    const std::string ajenaNota = Admin("insert into gestion(eventoid, serie, prestamoid, fechagestion, fechavigencia, "
                                        "registradopor) values (1, 'A01', $1::integer, '2025-12-01', '2025-12-08', $2) "
                                        "returning gestionid", {deOtraSucursal, demo::Usuario(1)});
    // A loan of branch 1 that has not been disbursed. A note on it, or moved onto it, must be
    // refused as not current.
    const std::string porDispersar = std::to_string(NuevoPrestamoPorDispersar(1, 500));
    // $2 is the group member. Under a group folio an individual payment must be refused, naming
    // that member.
    const std::string individual = "select * from fabonoprestamo($1::integer, 1, $2::integer, 0, $3::integer, 'A01', "
                                   "'2026-01-15', 100, 0, 0, 0, 100, 100, $4::integer, 0, 0, 0)";
    const std::string otro = Prestamo(1000);
    Intenta({
        {"another branch's note moved onto its own loan",
         "select ugestion($1::integer, 1, 'A01', $2::integer, '2025-12-01', 'x', 'x', '2025-12-08', 1, 0)",
         {ajenaNota, prestamo}, "es de otra sucursal"},
        {"a note on a loan not disbursed",
         "select igestion(0, 1, 'A01', $1::integer, current_date, 'x', 'x', current_date + 7, 1, 0)", {porDispersar},
         "no está vigente"},
        {"a note moved onto a loan not disbursed",
         "select ugestion(1, 1, 'A01', $1::integer, '2025-11-28', 'x', 'x', '2025-12-05', 1, 0)", {porDispersar},
         "no está vigente"},
        {"a deposit under another product", "select * from fdeposito($1::integer, 1, 0, $2::integer, 'A01', "
                                            "'2026-01-15', 'XX', 10, 0, '')", {propia, ahorro}, "no es el del contrato"},
        {"a withdrawal under another product", "select * from fretiro($1::integer, 1, 0, $2::integer, 'A01', "
                                               "'2026-01-15', '01', 10, 0, '', 0)", {propia, programado},
         "no es el del contrato"},
        {"a plain deposit under a group folio", "select * from fdeposito($1::integer, 1, 3, $2::integer, 'A01', "
                                                "'2026-01-15', '01', 10, 0, '')", {propia, ahorro}, "integrante 3"},
        {"an individual payment under a group folio", individual, {propia, "2", otro, factura}, "integrante 2"},
    });

    // A text of 1 MB is not echoed whole.
    const std::string largo(1000000, 'x');
    // One megabyte as a product code and as a group key. Each must be refused with a message under
    // 200 bytes.
    for (const auto& [sql, parametros] : std::vector<std::pair<std::string, std::vector<demo::Parametro>>>{
             {"select * from sconsultasaldod(1, $1, $2::integer)", {largo, ahorro}},
             {"select * from scalculopagogrupo(1, $1, current_date)", {largo}}}) {
        const demo::Respuesta r = Cajero(sql, parametros);
        EXPECT_FALSE(r.Bien()) << sql;
        EXPECT_LT(r.mensaje.size(), 200u) << sql << ": " << r.mensaje.substr(0, 200);
    }

    // A bonus on a loan that owes no interest is not recorded.
    const std::string sinInteres = std::to_string(NuevoPrestamoQueDebe(1, 1000, 0, 0));
    // The code forgives 50.00 of interest on a loan that owes none.
    const std::string codigo = Emite(1, std::stoi(sinInteres), 50, 0);
    ASSERT_TRUE(PresentaClave(std::stoi(codigo)));
    ASSERT_TRUE(Cajero("select * from uautorizacionestatus($1::integer, 1, $2::integer)", {codigo, sinInteres}).Bien());
    const demo::Respuesta a = Cajero(Abono(), {propia, sinInteres, "100", "0", "0", "0", "100", factura, "50", "0",
                                               codigo});
    ASSERT_TRUE(a.Bien()) << a.mensaje;
    // The payment goes through, but its recorded interest bonus is 0.00 and not the 50.00 that was
    // sent.
    EXPECT_EQ(Admin("select bonificacioninteres from abono where prestamoid = $1::integer", {sinInteres}), "0.00");
}
