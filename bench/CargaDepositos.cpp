// Importing a bulk-deposit file in the import dialog (F5's loader and its
// grid, then F10) and registering its deposits with cTransaccion::Registra,
// beside a bare libpq loop that makes the same calls on one connection: per
// line the client look-up and the five contract look-ups, then the
// transaction id, BEGIN, one fdeposito per line and COMMIT. Files of 2,000
// and 20,000 lines, to show the cost grows with the file and no faster.
// Needs the demo database (scripts/demo-db env) and a display for the grid.

#include "BancoBD.h"
#include "cashier/dlgCargaDepositos.h"
#include "data/Conexion.h"
#include "data/Transaccion.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

PGconn* Cajero() { return ConectaDemo(Entorno("KAVRO_DB_USER1", "cajero1"), Entorno("KAVRO_DB_PASSWORD1"), "LATIN1"); }

std::string Envia(PGconn* c, const char* sql, const std::vector<std::string>& valores)
{
    std::vector<const char*> v;
    for (const auto& s : valores)
        v.push_back(s.c_str());
    PGresult* r = PQexecParams(c, sql, static_cast<int>(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s: %s", sql, PQresultErrorMessage(r));
        std::exit(2);
    }
    std::string primera = PQntuples(r) > 0 && PQnfields(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return primera;
}

// Two thousand clients of their own, each with a savings contract, and the
// two files that deposit to them, one line per deposit: once to every
// client in the short file, ten times in the long one.
std::map<int, std::string> gArchivos;

void Prepara()
{
    PGconn* admin = ConectaDemo(Entorno("KAVRO_DB_ADMIN", "kavro_prueba"), Entorno("KAVRO_DB_ADMIN_PASSWORD"), "UTF8");
    const std::string prefijo = "BC" + std::to_string(PQbackendPID(admin)) + "-";
    const int clientes = 2000;
    Envia(admin, "insert into cliente(sucursalid, clave, nombre, paterno, materno) "
                 "select 1, $1 || n, 'Cliente', 'De', 'Carga' from generate_series(0, $2::integer - 1) n",
          {prefijo, std::to_string(clientes)});
    Envia(admin, "insert into contrato(clienteid, sucursalid, productopid, numero) "
                 "select clienteid, 1, '01', nextval('contrato_numero_seq') from cliente where clave like $1 || '%' "
                 "order by clienteid",
          {prefijo});
    PQfinish(admin);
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
// loader), F10 queues the deposits and the transaction registers them.
bool CargaYRegistra(int lineas, std::string& error)
{
    cTransaccion transaccion;
    transaccion.Limpia();
    transaccion.fecha = cFecha(2026, 1, 15);
    {
        dlgCargaDepositos d(nullptr, 1, "0100001");
        if (!d.Carga(gArchivos[lineas])) {
            error = "the file was not read";
            return false;
        }
        wxCommandEvent guarda(wxEVT_MENU, 10006);
        d.ProcessWindowEvent(guarda);
    }
    if (static_cast<int>(gDepositos.size()) != lineas) {
        error = "the import did not queue every line";
        return false;
    }
    try {
        transaccion.Registra();
    } catch (const cExcepcion& e) {
        error = e.what();
        return false;
    }
    transaccion.Limpia();
    return true;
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
}

double CpuSegundos()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Wall-clock seconds of the work, and the seconds of this process's CPU
// added to cpu: the program's own cost, apart from the server's.
double Segundos(const std::function<void()>& trabajo, double& cpu)
{
    const auto inicio = std::chrono::steady_clock::now();
    const double cpuInicio = CpuSegundos();
    trabajo();
    cpu += CpuSegundos() - cpuInicio;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// Each iteration runs both sides on the same file, the program first in one
// and the bare loop first in the next, so that a busy moment of the shared
// server weighs on both alike. The counters give the mean seconds of each
// side (wall clock, and CPU of this process) and their ratio.
std::map<int, double> gPrograma, gBucle, gProgramaCpu, gBucleCpu;

void BM_CargaDepositos(benchmark::State& state)
{
    gConexion = Cajero();
    gSucursalId = 1;
    gSerie = "A01";
    PGconn* bare = Cajero();
    const int lineas = static_cast<int>(state.range(0));
    double programa = 0, bucle = 0, programaCpu = 0, bucleCpu = 0;
    int vueltas = 0;
    for (auto _ : state) {
        std::string error;
        bool bien = true;
        auto ladoPrograma = [&] {
            programa += Segundos([&] { bien = CargaYRegistra(lineas, error); }, programaCpu);
        };
        auto ladoBucle = [&] { bucle += Segundos([&] { BucleLibpq(bare, lineas); }, bucleCpu); };
        if (vueltas % 2 == 0) {
            ladoPrograma();
            ladoBucle();
        } else {
            ladoBucle();
            ladoPrograma();
        }
        ++vueltas;
        if (!bien) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    if (vueltas > 0 && bucle > 0) {
        state.counters["programa_s"] = programa / vueltas;
        state.counters["bucle_s"] = bucle / vueltas;
        state.counters["razon"] = programa / bucle;
        state.counters["programa_cpu_s"] = programaCpu / vueltas;
        state.counters["bucle_cpu_s"] = bucleCpu / vueltas;
        gPrograma[lineas] = programa / vueltas;
        gBucle[lineas] = bucle / vueltas;
        gProgramaCpu[lineas] = programaCpu / vueltas;
        gBucleCpu[lineas] = bucleCpu / vueltas;
    }
    PQfinish(bare);
    PQfinish(gConexion);
    gConexion = nullptr;
}

} // namespace

BENCHMARK(BM_CargaDepositos)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(4);
BENCHMARK(BM_CargaDepositos)->Arg(20000)->Unit(benchmark::kSecond)->Iterations(2);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "the toolkit did not start (is DISPLAY set?)\n");
        return 2;
    }
    Prepara();
    // The statement trace is part of the measured path; it goes to nowhere,
    // and the report to standard error.
    benchmark::ConsoleReporter reportero;
    reportero.SetOutputStream(&std::cerr);
    reportero.SetErrorStream(&std::cerr);
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 2;
    benchmark::RunSpecifiedBenchmarks(&reportero);
    for (const auto& [lineas, programa] : gPrograma)
        std::fprintf(stderr,
                     "%d lines: import and registration %.2f s (CPU %.2f s), bare libpq loop %.2f s (CPU %.2f s), "
                     "ratio %.3f\n",
                     lineas, programa, gProgramaCpu[lineas], gBucle[lineas], gBucleCpu[lineas], programa / gBucle[lineas]);
    if (gPrograma.count(2000) && gPrograma.count(20000))
        std::fprintf(stderr, "20,000 lines / 2,000 lines: program %.2f (CPU %.2f), bare loop %.2f (CPU %.2f)\n",
                     gPrograma[20000] / gPrograma[2000], gProgramaCpu[20000] / gProgramaCpu[2000],
                     gBucle[20000] / gBucle[2000], gBucleCpu[20000] / gBucleCpu[2000]);
    wxEntryCleanup();
    benchmark::Shutdown();
    return 0;
}
