// The registration of a 50-item cashier transaction through the records and
// cTransaccion::Registra, beside a bare libpq loop that sends the same
// statements on one connection. Reads the demo database from the KAVRO_DB_*
// settings (scripts/demo-db env). Every round starts from the same data: what
// a round registered is removed again before the next side runs, and the
// database is left as it was found.

#include "BancoBD.h"
#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"

#include "Comparacion.h"
#include "Estado.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>
#include <map>
#include <string>
#include <vector>

namespace {

std::string Admin(PGconn* admin, const std::string& sql)
{
    PGresult* r = PQexec(admin, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s: %s", sql.c_str(), PQresultErrorMessage(r));
        std::exit(2);
    }
    std::string v = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
}

// Rows of client 1 that bear any number of registrations: an account with a
// large balance for withdrawals, an investment account, a disbursement
// account, a loan with a schedule of small parts, and a loan with a large
// balance for payments. Made once; every round then starts from them as they
// were made.
struct Datos
{
    int ahorro, cuentaAA, porDispersar, vigente;
    // The contracts the investments of a registration go to: savings
    // accounts, since a round registers the same items many times and an
    // investment contract is opened once only (the server refuses a second
    // deposit into it). The writer's path is the same: fdeposito.
    int inversion[4];
    int inversionBucle[4];
};

// Parts of the disbursement schedule: one per registration of a round.
const int kPartes = 1000;

PGconn* gAdmin = nullptr;

Datos Prepara()
{
    auto contrato = [&](const char* producto, const char* saldo) {
        return std::stoi(Admin(gAdmin, std::string("insert into contrato(clienteid, sucursalid, productopid, numero, saldo) "
                                                   "values (1, 1, '") + producto + "', nextval('contrato_numero_seq'), " +
                                           saldo + ") returning contratoid"));
    };
    Datos d;
    d.ahorro = contrato("01", "1000000000");
    for (int* grupo : {d.inversion, d.inversionBucle})
        for (int k = 0; k < 4; ++k) {
            grupo[k] = contrato("01", "0");
        }
    d.cuentaAA = contrato("AA", "0");
    d.porDispersar = std::stoi(Admin(gAdmin,
        "insert into prestamo(sucursalid, productoaid, clienteid, estatusprestamoid, referencia, monto) "
        "values (1, 'I1', 1, 1, 'BENCH-DISPERSION', 1000000) returning prestamoid"));
    Admin(gAdmin, "insert into ministracion(prestamoid, noministracion, fecha, monto, sucursalid) "
                  "select " + std::to_string(d.porDispersar) + ", n, '2026-01-01', 100, 1 from generate_series(1, " +
                  std::to_string(kPartes) + ") n");
    d.vigente = std::stoi(Admin(gAdmin,
        "insert into prestamo(sucursalid, productoaid, clienteid, estatusprestamoid, referencia, monto, saldocapital, "
        "fechadispersion, dispersado) values (1, 'I1', 1, 2, 'BENCH-ABONOS', 1000000000, 1000000000, '2025-12-01', '1') "
        "returning prestamoid"));
    return d;
}

// The bench's own contracts, as a list for a query.
std::string Contratos(const Datos& d)
{
    std::string lista = std::to_string(d.ahorro) + "," + std::to_string(d.cuentaAA);
    for (int i : d.inversion)
        lista += "," + std::to_string(i);
    for (int i : d.inversionBucle)
        lista += "," + std::to_string(i);
    return lista;
}

// What the registrations add or change: the rows added after the marks,
// and the bench's own contracts, loans, schedule and the series' invoice
// counter.
void Describe(banco::Estado& estado, const Datos& d)
{
    const std::string contratos = Contratos(d);
    const std::string prestamos = std::to_string(d.porDispersar) + "," + std::to_string(d.vigente);
    estado.Registros()
        .Cambiadas("contrato", "contratoid", "contratoid in (" + contratos + ")")
        .Cambiadas("prestamo", "prestamoid", "prestamoid in (" + prestamos + ")")
        .Cambiadas("ministracion", "ministracionid", "prestamoid in (" + prestamos + ")")
        .Cambiadas("usuario", "serie", "serie = 'A01'");
}

// The bench's own rows, once the last round is put back.
void Borra(const Datos& d)
{
    const std::string prestamos = std::to_string(d.porDispersar) + "," + std::to_string(d.vigente);
    Admin(gAdmin, "delete from ministracion where prestamoid in (" + prestamos + ")");
    Admin(gAdmin, "delete from prestamo where prestamoid in (" + prestamos + ")");
    Admin(gAdmin, "delete from contrato where contratoid in (" + Contratos(d) + ")");
}

Datos gDatos;
const cFecha kFecha(2026, 1, 15);

// The face values of the demo's cash instruments 17 to 30, which a count
// line must carry.
const double kValores[14] = {1000, 500, 200, 100, 50, 20, 20, 10, 5, 2, 1, 0.5, 0.2, 0.1};

// The cash the 20 count lines below come to (received less handed out, in
// whole units), which the server wants spread over the deposits and
// investments.
const double kEfectivo = 3799;

// 15 deposits, 5 withdrawals, 20 cash-count lines, 1 disbursement, 5 loan
// payments and 4 investments.
void LlenaPendientes()
{
    cTransaccion().Limpia();
    for (int i = 0; i < 15; ++i) {
        cDeposito d;
        d.clienteid = 1;
        d.contratoid = gDatos.ahorro;
        CopiaCampo(d.serie, "A01");
        CopiaCampo(d.producto, "01");
        d.importe = 100 + i;
        CopiaCampo(d.concepto, "Deposito de prueba");
        AgregaPendiente(gDepositos, d);
    }
    for (int i = 0; i < 5; ++i) {
        cRetiro r;
        r.clienteid = 1;
        r.contratoid = gDatos.ahorro;
        CopiaCampo(r.serie, "A01");
        CopiaCampo(r.producto, "01");
        r.importe = 50;
        AgregaPendiente(gRetiros, r);
    }
    for (int i = 0; i < 20; ++i) {
        cTabulacion t;
        t.sucursalid = 1;
        t.instrumentoid = 17 + i % 14;
        t.cantidad = i % 2 ? -1 : 2;
        t.valor = kValores[i % 14];
        t.importe = t.cantidad * t.valor;
        AgregaPendiente(gTabulaciones, t);
    }
    cDispersion s;
    s.clienteid = 1;
    s.contratoid = gDatos.cuentaAA;
    CopiaCampo(s.serie, "A01");
    CopiaCampo(s.producto, "00");
    s.prestamoid = gDatos.porDispersar;
    s.monto = 100;
    AgregaPendiente(gDispersiones, s);
    for (int i = 0; i < 5; ++i) {
        cAbonoPrestamo a;
        a.clienteid = 1;
        a.prestamoid = gDatos.vigente;
        CopiaCampo(a.serie, "A01");
        // The loan bears no interest, so the whole payment is capital.
        a.capital = 1.58;
        a.total = 1.58;
        AgregaPendiente(gAbonos, a);
    }
    for (int i = 0; i < 4; ++i) {
        cInversion v;
        v.clienteid = 1;
        v.contratoid = gDatos.inversion[i];
        CopiaCampo(v.serie, "A01");
        CopiaCampo(v.producto, "01");
        v.importe = 1000;
        AgregaPendiente(gInversiones, v);
    }
}

// One registration through the program's own path.
void Registro(cTransaccion& transaccion)
{
    try {
        transaccion.Registra();
    } catch (const cExcepcion& e) {
        std::fprintf(stderr, "the registration failed: %s\n", e.what());
        std::exit(2);
    }
}

// The same statements, typed by hand, with no layer between.
void Envia(PGconn* c, const char* sql, const std::vector<std::string>& valores, std::string* primera = nullptr)
{
    PGresult* r = banco::Envia(c, sql, valores);
    if (primera)
        *primera = PQgetvalue(r, 0, 0);
    PQclear(r);
}

// The same registration as a bare loop of statements.
struct Bucle
{
    PGconn* c;
    std::string fecha, ahorro;
    std::vector<std::string> inversion;
    std::string aa, dispersar, vigente;

    void operator()() const
    {
        std::string t, f;
        Envia(c, "begin", {});
        Envia(c, "select * from utransaccionid($1::integer)", {"1"}, &t);
        Envia(c, "commit", {});
        Envia(c, "select * from ffacturasiguiente($1::text)", {"A01"}, &f);
        Envia(c, "begin", {});
        double efectivo = kEfectivo;
        for (int i = 0; i < 15; ++i) {
            const double importe = 100 + i, parte = efectivo > importe ? importe : efectivo;
            efectivo -= parte;
            Envia(c, "select * from fdeposito($1::integer, $2::integer, $3::integer, $4::integer, $5::text, $6::date, "
                     "$7::text, $8::numeric, $9::numeric, $10::text)",
                  {t, "1", "0", ahorro, "A01", fecha, "01", TextoDecimal(importe, 6), TextoDecimal(parte, 6),
                   "Deposito de prueba"});
        }
        for (int i = 0; i < 5; ++i)
            Envia(c, "select * from fretiro($1::integer, $2::integer, $3::integer, $4::integer, $5::text, $6::date, "
                     "$7::text, $8::numeric, $9::numeric, $10::text, $11::integer)",
                  {t, "1", "0", ahorro, "A01", fecha, "01", "50.000000", "0.000000", "", "0"});
        for (int i = 0; i < 20; ++i) {
            const double cantidad = i % 2 ? -1 : 2;
            Envia(c, "select itabulacion($1::integer, $2::integer, $3::numeric, $4::numeric, $5::numeric, $6::text, "
                     "$7::text, $8::text, $9::integer)",
                  {"1", std::to_string(17 + i % 14), TextoDecimal(cantidad, 6), TextoDecimal(kValores[i % 14], 6),
                   TextoDecimal(cantidad * kValores[i % 14], 6), "", "", "", t});
        }
        Envia(c, "select * from fdispersacredito($1::integer, $2::integer, $3::integer, $4::integer, $5::text, "
                 "$6::date, $7::text, $8::numeric, $9::numeric, $10::integer, $11::numeric)",
              {t, "1", "0", aa, "A01", fecha, "00", "0.000000", "0.000000", dispersar, "100.000000"});
        for (int i = 0; i < 5; ++i)
            Envia(c, "select * from fabonoprestamo($1::integer, $2::integer, $3::integer, $4::integer, $5::integer, "
                     "$6::text, $7::date, $8::numeric, $9::numeric, $10::numeric, $11::numeric, $12::numeric, "
                     "$13::numeric, $14::integer, $15::numeric, $16::numeric, $17::integer)",
                  {t, "1", "0", "0", vigente, "A01", fecha, "1.580000", "0.000000", "0.000000", "0.000000",
                   "1.580000", "1.580000", f, "0.000000", "0.000000", "0"});
        for (int i = 0; i < 4; ++i) {
            const double parte = efectivo > 1000 ? 1000 : efectivo;
            efectivo -= parte;
            Envia(c, "select * from fdeposito($1::integer, $2::integer, $3::integer, $4::integer, $5::text, $6::date, "
                     "$7::text, $8::numeric, $9::numeric, $10::text)",
                  {t, "1", "0", inversion[i], "A01", fecha, "01", "1000.000000", TextoDecimal(parte, 6), ""});
        }
        Envia(c, "commit", {});
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The clean-ups, run at the end or when a failure ends the run early,
    // last registered first: the cashier's connections (which may hold a
    // transaction open), the tables put back and the bench's rows, the
    // owner's connection.
    gAdmin = AdminDemo();
    banco::AlTerminar([] { PQfinish(gAdmin); });
    gDatos = Prepara();
    banco::Estado estado(gAdmin);
    Describe(estado, gDatos);
    estado.Marca();
    banco::AlTerminar([&estado] {
        estado.Restaura();
        Borra(gDatos);
    });

    gConexion = CajeroDemo();
    gSucursalId = 1;
    gSerie = "A01";
    LlenaPendientes();
    cTransaccion transaccion;
    transaccion.fecha = kFecha;
    transaccion.efectivo = kEfectivo;

    std::vector<std::string> inversiones;
    for (int i : gDatos.inversionBucle)
        inversiones.push_back(std::to_string(i));
    Bucle bucle{CajeroDemo(), kFecha.textoAmd, std::to_string(gDatos.ahorro), inversiones,
                std::to_string(gDatos.cuentaAA), std::to_string(gDatos.porDispersar), std::to_string(gDatos.vigente)};
    banco::AlTerminar([&bucle] {
        cTransaccion().Limpia();
        PQfinish(gConexion);
        gConexion = nullptr;
        PQfinish(bucle.c);
    });

    banco::Comparacion registro;
    registro.nombre = "Registra_50_partidas";
    registro.unidad = "registro";
    registro.vueltas = 40;
    registro.restaura = [&] { estado.Restaura(); };
    registro.proyecto = [&] { Registro(transaccion); };
    registro.bucle = bucle;
    banco::Registra(registro);

    // The statement trace is part of the measured path; it goes to nowhere,
    // and the report to the terminal's standard error.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::exit(2);
    const int resultado = banco::Ejecuta(argc, argv);
    banco::Termina();
    return resultado;
}
