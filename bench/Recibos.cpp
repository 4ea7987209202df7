// The PDF receipts of a 20-receipt folio through ImprimeRecibosPdf, beside a
// plain loop that asks the server the same questions on one connection,
// writes each FDF file and runs the same pdftk commands. Reads the demo
// database from the KAVRO_DB_* settings (scripts/demo-db env), works in a
// temporary folder with the form resources/recibo.pdf, and prints the ratio
// of the two.

#include "BancoBD.h"
#include "cashier/Recibos.h"
#include "data/Conexion.h"
#include "data/Transaccion.h"
#include "platform/Escritorio.h"

#include <benchmark/benchmark.h>
#include <wx/filefn.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

PGconn* Cajero()
{
    const std::string host = Entorno("KAVRO_DB_HOST", "127.0.0.1"), port = Entorno("KAVRO_DB_PORT", "54329"),
                      bd = Entorno("KAVRO_DB_NAME", "kavro"), usuario = Entorno("KAVRO_DB_USER1", "cajero1"),
                      password = Entorno("KAVRO_DB_PASSWORD1");
    const char* claves[] = {"host", "port", "dbname", "user", "password", "client_encoding", nullptr};
    const char* valores[] = {host.c_str(), port.c_str(), bd.c_str(), usuario.c_str(), password.c_str(), "LATIN1",
                             nullptr};
    PGconn* c = PQconnectdbParams(claves, valores, 0);
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "cannot connect as %s: %s", usuario.c_str(), PQerrorMessage(c));
        std::exit(2);
    }
    const char* ruta[] = {"public, suc01"};
    PQclear(PQexecParams(c, "select set_config('search_path', $1, false)", 1, nullptr, ruta, nullptr, nullptr, 0));
    return c;
}

int gFolio = 0;
std::string gCarpeta;

// A group folio of 20 deposits of two members in turn: 20 receipts.
int RegistraFolio()
{
    cTransaccion().Limpia();
    for (int i = 0; i < 20; ++i) {
        cDeposito d;
        d.clienteid = i % 2 ? 7 : 5;
        d.numero = i % 2 ? 1 : 2;
        d.contratoid = i % 2 ? 17 : 13;
        CopiaCampo(d.serie, "A01");
        CopiaCampo(d.producto, "01");
        d.importe = 100 + i;
        AgregaPendiente(gDepositos, d);
    }
    cTransaccion transaccion;
    transaccion.fecha = cFecha::Hoy();
    try {
        transaccion.Registra();
    } catch (const cExcepcion& e) {
        std::fprintf(stderr, "registration refused: %s\n", e.what());
        std::exit(2);
    }
    const int folio = transaccion.LeeFolioInicial(transaccion.transaccionid);
    cTransaccion().Limpia();
    return folio;
}

void BM_ImprimeRecibosPdf(benchmark::State& state)
{
    const wxString folio = wxString::Format("%d", gFolio);
    const wxDateTime hoy = wxDateTime::Today();
    for (auto _ : state) {
        if (!ImprimeRecibosPdf(nullptr, hoy, folio, "A01")) {
            state.SkipWithError("the receipts were not made");
            break;
        }
    }
}

int Ejecuta(const std::vector<std::string>& argumentos)
{
    std::vector<char*> argv;
    for (const auto& a : argumentos)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int estado = 0;
    waitpid(pid, &estado, 0);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

PGresult* Pide(PGconn* c, const char* sql, const std::vector<std::string>& valores)
{
    std::vector<const char*> v;
    for (const auto& s : valores)
        v.push_back(s.c_str());
    return PQexecParams(c, sql, static_cast<int>(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
}

void BM_BuclePdftk(benchmark::State& state)
{
    PGconn* c = Cajero();
    const std::string folio = std::to_string(gFolio), hoy = cFecha::Hoy().textoAmd;
    const std::string forma = gCarpeta + "/recibo.pdf", fdf = gCarpeta + "/recibo.fdf",
                      salida = gCarpeta + "/recibot.pdf";
    for (auto _ : state) {
        PQclear(Pide(c, "select * from ftipodefolio($1::integer, $2::text, $3::date)", {folio, "A01", hoy}));
        PGresult* movimientos = Pide(c, "select * from smovimiento($1::integer, $2::text)", {folio, "A01"});
        std::vector<std::string> paginas;
        int anterior = 0;
        for (int i = 0; i < PQntuples(movimientos); ++i) {
            const int clave = std::atoi(PQgetvalue(movimientos, i, 4));
            if (clave == anterior)
                continue;
            anterior = clave;
            PGresult* r = Pide(c, "select * from rfichaprestamo($1::integer, $2::text, $3::integer)",
                               {folio, "A01", std::to_string(clave)});
            // A loop that fails would look fast: it stops the benchmark instead.
            if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) < 1) {
                state.SkipWithError(PQresultErrorMessage(r));
                PQclear(r);
                PQclear(movimientos);
                PQfinish(c);
                return;
            }
            std::ofstream(fdf, std::ios::binary) << PQgetvalue(r, 0, 0) << "\r\n";
            PQclear(r);
            char nombre[32];
            std::snprintf(nombre, sizeof nombre, "/recibo-%02i.pdf", i);
            paginas.push_back(gCarpeta + nombre);
            if (Ejecuta({"pdftk", forma, "fill_form", fdf, "output", paginas.back(), "dont_ask"}) != 0) {
                state.SkipWithError("pdftk fill_form failed");
                PQclear(movimientos);
                PQfinish(c);
                return;
            }
        }
        PQclear(movimientos);
        std::vector<std::string> union_{"pdftk"};
        union_.insert(union_.end(), paginas.begin(), paginas.end());
        union_.insert(union_.end(), {"cat", "output", salida, "dont_ask"});
        if (Ejecuta(union_) != 0) {
            state.SkipWithError("pdftk cat failed");
            break;
        }
    }
    PQfinish(c);
}

// Keeps the mean time of each benchmark to give the ratio at the end.
class Reportero : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                tiempos[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, std::vector<double>> tiempos;
};

double Media(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? 0 : s / v.size();
}

} // namespace

BENCHMARK(BM_ImprimeRecibosPdf)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_BuclePdftk)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    wxInitializer toolkit;
    gConexion = Cajero();
    gSucursalId = 1;
    gSerie = "A01";
    gFolio = RegistraFolio();

    char plantilla[] = "/tmp/kavro-bench-recibos-XXXXXX";
    if (mkdtemp(plantilla) == nullptr)
        return 2;
    gCarpeta = plantilla;
    // The form of the source tree this program was built from.
    std::filesystem::copy_file(std::filesystem::path(__FILE__).parent_path().parent_path() / "resources" / "recibo.pdf",
                               gCarpeta + "/recibo.pdf");
    wxSetWorkingDirectory(gCarpeta);
    // The joined file is made, not shown.
    FijaAperturaEscritorio([](const wxString&) { return true; });

    // The statement trace is part of the measured path; it goes to nowhere,
    // and the report to the terminal's standard error.
    Reportero reportero;
    reportero.SetOutputStream(&std::cerr);
    reportero.SetErrorStream(&std::cerr);
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 2;
    benchmark::RunSpecifiedBenchmarks(&reportero);
    const double programa = Media(reportero.tiempos["BM_ImprimeRecibosPdf"]);
    const double bucle = Media(reportero.tiempos["BM_BuclePdftk"]);
    if (programa > 0 && bucle > 0)
        std::fprintf(stderr, "ratio ImprimeRecibosPdf / plain pdftk loop: %.3f\n", programa / bucle);
    benchmark::Shutdown();
    PQfinish(gConexion);
    std::filesystem::remove_all(gCarpeta);
    return 0;
}
