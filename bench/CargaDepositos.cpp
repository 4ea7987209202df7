// Importing a bulk-deposit file in the import dialog (F5's loader and its
// grid, then F10) and registering its deposits with cTransaccion::Registra,
// beside a bare libpq loop that makes the same calls on one connection: per
// line the client look-up and the five contract look-ups, then the
// transaction id, BEGIN, one fdeposito per line and COMMIT. Files of 2,000
// and 20,000 lines, to show the cost grows with the file and no faster.
// Every side starts from the same tables: what a side registered is removed
// and the contracts' balances put back before the next one. Needs the demo
// database (scripts/demo-db env) and a display for the grid.

#include "BancoBD.h"
#include "cashier/dlgCargaDepositos.h"
#include "data/Conexion.h"
#include "data/Excepcion.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"

#include "Comparacion.h"
#include "Estado.h"

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

std::string Envia(PGconn* c, const char* sql, const std::vector<std::string>& valores)
{
    return banco::Sql(c, sql, valores);
}

// Two thousand clients of their own, each with a savings contract, and the
// two files that deposit to them, one line per deposit: once to every
// client in the short file, ten times in the long one.
std::map<int, std::string> gArchivos;
std::string gPrefijo;

void Prepara(PGconn* admin)
{
    const std::string prefijo = "BC" + std::to_string(PQbackendPID(admin)) + "-";
    const int clientes = 2000;
    Envia(admin, "insert into cliente(sucursalid, clave, nombre, paterno, materno) "
                 "select 1, $1 || n, 'Cliente', 'De', 'Carga' from generate_series(0, $2::integer - 1) n",
          {prefijo, std::to_string(clientes)});
    Envia(admin, "insert into contrato(clienteid, sucursalid, productopid, numero) "
                 "select clienteid, 1, '01', nextval('contrato_numero_seq') from cliente where clave like $1 || '%' "
                 "order by clienteid",
          {prefijo});
    gPrefijo = prefijo;
    for (int n : {2000, 20000}) {
        const std::string ruta = "/tmp/kavro-bench-carga-" + std::to_string(n) + ".txt";
        std::ofstream archivo(ruta, std::ios::binary);
        for (int i = 0; i < n; ++i)
            archivo << prefijo << (i % clientes) << "|01|" << (100 + i % 900) << ".25|15/01/2026|Deposito " << i
                    << "\r\n";
        gArchivos[n] = ruta;
    }
}

// The program's path: the import dialog reads the file into its grid (F5's
// loader), F10 queues the deposits and the transaction registers them. A
// failure ends the benchmark: a path that fails would look fast.
void CargaYRegistra(int lineas)
{
    auto falla = [](const std::string& que) {
        std::fprintf(stderr, "the import failed: %s\n", que.c_str());
        std::exit(2);
    };
    cTransaccion transaccion;
    transaccion.Limpia();
    transaccion.fecha = cFecha(2026, 1, 15);
    {
        dlgCargaDepositos d(nullptr, 1, "0100001");
        if (!d.Carga(gArchivos[lineas]))
            falla("the file was not read");
        wxCommandEvent guarda(wxEVT_MENU, 10006);
        d.ProcessWindowEvent(guarda);
    }
    if (static_cast<int>(gDepositos.size()) != lineas)
        falla("the import did not queue every line");
    try {
        transaccion.Registra();
    } catch (const cExcepcion& e) {
        falla(e.what());
    }
    transaccion.Limpia();
}

// The same calls, typed by hand, with no layer between.
void BucleLibpq(PGconn* c, int lineas)
{
    std::ifstream archivo(gArchivos[lineas], std::ios::binary);
    struct Deposito
    {
        std::string cliente, contrato, producto, importe, concepto;
    };
    std::vector<Deposito> depositos;
    std::string linea;
    while (std::getline(archivo, linea)) {
        if (!linea.empty() && linea.back() == '\r')
            linea.pop_back();
        std::vector<std::string> campos;
        size_t inicio = 0;
        for (size_t fin; (fin = linea.find('|', inicio)) != std::string::npos; inicio = fin + 1)
            campos.push_back(linea.substr(inicio, fin - inicio));
        campos.push_back(linea.substr(inicio));
        Deposito d;
        d.cliente = Envia(c, "select * from scliente($1::text)", {campos[0]});
        for (int k = 0; k < 5; ++k)
            d.contrato = Envia(c, "select * from fcontratocargadep($1::integer, $2::text)",
                               {d.cliente, k == 0 ? "" : campos[1]});
        d.producto = campos[1];
        d.importe = campos[2];
        d.concepto = campos[4];
        depositos.push_back(d);
    }
    Envia(c, "begin", {});
    const std::string t = Envia(c, "select * from utransaccionid($1::integer)", {"1"});
    Envia(c, "commit", {});
    Envia(c, "begin", {});
    for (const Deposito& d : depositos)
        Envia(c, "select * from fdeposito($1::integer, $2::integer, $3::integer, $4::integer, $5::text, $6::date, "
                 "$7::text, $8::numeric, $9::numeric, $10::text)",
              {t, d.cliente, "0", d.contrato, "A01", "2026-01-15", d.producto, d.importe, "0", d.concepto});
    Envia(c, "commit", {});
    // Every line of the file registered, as the program's side checks too.
    if (depositos.size() != static_cast<size_t>(lineas)) {
        std::fprintf(stderr, "the bare import read %zu of %d lines\n", depositos.size(), lineas);
        std::exit(2);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!banco::ArrancaToolkit(argv))
        return 2;
    // The clean-ups, run at the end or when a failure ends the run early,
    // last registered first: the cashier's connections (which may hold a
    // transaction open), the tables put back, the bench's clients and files,
    // the owner's connection.
    PGconn* admin = AdminDemo();
    banco::AlTerminar([admin] { PQfinish(admin); });
    // The bench's clients bear the owner's connection in their keys (Prepara).
    const std::string prefijo = "BC" + std::to_string(PQbackendPID(admin)) + "-";
    const std::string contratos = "clienteid in (select clienteid from cliente where clave like '" + prefijo + "%')";
    banco::AlTerminar([admin, prefijo, contratos] {
        banco::Sql(admin, "delete from contrato where " + contratos);
        banco::Sql(admin, "delete from cliente where clave like $1 || '%'", {prefijo});
        for (const auto& [lineas, ruta] : gArchivos)
            std::remove(ruta.c_str());
    });
    Prepara(admin);
    banco::Estado estado(admin);
    estado.Registros()
        .Cambiadas("contrato", "contratoid", contratos)
        .Cambiadas("usuario", "serie", "serie = 'A01'");
    estado.Marca();
    banco::AlTerminar([&estado] { estado.Restaura(); });

    gConexion = CajeroDemo();
    gSucursalId = 1;
    gSerie = "A01";
    PGconn* bare = CajeroDemo();
    banco::AlTerminar([bare] {
        PQfinish(bare);
        PQfinish(gConexion);
        gConexion = nullptr;
    });

    for (const int lineas : {2000, 20000}) {
        banco::Comparacion c;
        c.nombre = "Carga_" + std::to_string(lineas) + "_lineas";
        c.unidad = "archivo";
        c.rondas = lineas > 2000 ? 4 : 10;
        c.restaura = [&] { estado.Restaura(); };
        c.proyecto = [lineas] { CargaYRegistra(lineas); };
        c.bucle = [bare, lineas] { BucleLibpq(bare, lineas); };
        // What a side registered is counted, untimed: one movement per line
        // of the file on the bench's clients.
        c.revisaProyecto = c.revisaBucle = [admin, prefijo, lineas] {
            const std::string contados = banco::Sql(
                admin, "select count(*) from movimiento m join cliente k using (clienteid) where k.clave like $1 || '%'",
                {prefijo});
            if (contados != std::to_string(lineas)) {
                std::fprintf(stderr, "%s movements registered instead of %d\n", contados.c_str(), lineas);
                std::exit(2);
            }
        };
        banco::Registra(c);
    }

    // The statement trace is part of the measured path; it goes to nowhere,
    // and the report to standard error.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::exit(2);
    const int resultado = banco::Ejecuta(argc, argv);

    banco::Termina();
    wxEntryCleanup();
    return resultado;
}
