/*
 * Measures each registered comparison as a Google Benchmark in which every repetition times two
 * sides, the project and the bare loop, over the comparison's units and reports wall time, CPU
 * time, minor page faults and their ratios as counters. Registra must run before Ejecuta: it fills
 * function-local maps of comparisons, units and per-comparison repetition counts, which Ejecuta,
 * Informe and the per-side processes read by name. Ejecuta runs in one of two modes. When the
 * command line carries the side flags, the process measures one unit of one side and writes its
 * figures to a pipe. Otherwise it runs the benchmarks, and Informe gathers their aggregates for
 * the closing summary.
 */
#include "Comparacion.h"

#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

// Handed to posix_spawn, so the fresh process gets this process's environment unchanged.
extern char** environ;

namespace banco {

namespace {

// Unit name by comparison name. Registra writes it and Informe reads it when it labels a
// comparison's figures.
std::map<std::string, std::string>& Unidades()
{
    static std::map<std::string, std::string> unidades;
    return unidades;
}

// CPU time used by the process, in seconds. For example, 2 s and 500000000 ns give 2.5.
double CpuSegundos()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// The minor page faults of the process so far: pages it touched for the
// first time (the kernel zeroes each one before handing it over).
double FallosMenores()
{
    rusage uso;
    getrusage(RUSAGE_SELF, &uso);
    return static_cast<double>(uso.ru_minflt);
}

struct Medida
{
    // Averages per unit, not totals, once Mide divides them by the number of units.
    double pared = 0, cpu = 0;   // seconds per unit
    double fallos = 0;           // minor page faults per unit
};

// Restores once before the units, not between them, so each unit starts from the state the
// previous one left. prepara and revisa run outside the timed window. The fault reading and the
// clocks are taken in mirrored order, so the wall interval encloses the CPU interval. Sums are
// divided by vueltas; for example, 40 units totalling 2 s of wall time give 0.05 s.
Medida Mide(const Comparacion& c, const std::function<void()>& lado, const std::function<void()>& prepara,
           const std::function<void()>& revisa)
{
    if (c.restaura)
        c.restaura();
    Medida m;
    for (int i = 0; i < c.vueltas; ++i) {
        if (prepara)
            prepara();
        const double fallos0 = FallosMenores();
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = CpuSegundos();
        lado();
        const double cpu1 = CpuSegundos();
        const auto t1 = std::chrono::steady_clock::now();
        m.fallos += FallosMenores() - fallos0;
        m.pared += std::chrono::duration<double>(t1 - t0).count();
        m.cpu += cpu1 - cpu0;
        if (revisa)
            revisa();
    }
    m.pared /= c.vueltas;
    m.cpu /= c.vueltas;
    m.fallos /= c.vueltas;
    return m;
}

// Every comparison registered, by name, for a process started to measure
// one side of it.
std::map<std::string, Comparacion>& Registradas()
{
    // Holds full copies, callbacks included. A process started for one side finds its comparison
    // here, because it registers the same comparisons again before Ejecuta.
    static std::map<std::string, Comparacion> registradas;
    return registradas;
}

// Round 0 of each comparison: its ratio and the side that ran first.
struct RondaCero
{
    double razon = 0, razonCpu = 0;
    bool proyectoPrimero = true;
};

// Written only when a comparison's round number is 0, so each comparison keeps just its first
// repetition.
std::map<std::string, RondaCero>& RondasCero()
{
    static std::map<std::string, RondaCero> rondas;
    return rondas;
}

// Uses the same exit status 2 that the benchmarks' other failures use.
[[noreturn]] void FallaProceso(const std::string& que)
{
    std::fprintf(stderr, "%s\n", que.c_str());
    std::exit(2);
}

// One side measured in a process of its own: this program started again
// with the comparison's name and the side, which writes its two figures to
// a pipe.
Medida MideEnProcesoNuevo(const Comparacion& c, const char* lado)
{
    int tubo[2];
    if (pipe(tubo) != 0)
        FallaProceso("no pipe for the fresh process");
    // The pipe's write end is passed by descriptor number. The spawned program inherits it because
    // pipe() does not set close-on-exec and no file actions are given.
    const std::string a1 = std::string("--banco_lado=") + lado, a2 = "--banco_comparacion=" + c.nombre,
                      a3 = "--banco_salida=" + std::to_string(tubo[1]);
    // The running executable, started again with only the three side flags, so its Ejecuta takes
    // the one-side path.
    char programa[] = "/proc/self/exe";
    char* argv[] = {programa, const_cast<char*>(a1.c_str()), const_cast<char*>(a2.c_str()),
                    const_cast<char*>(a3.c_str()), nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, programa, nullptr, nullptr, argv, environ);
    // Closes the parent's write end right away. Otherwise read would never see end of file and the
    // loop below would wait forever.
    close(tubo[1]);
    if (error != 0)
        FallaProceso("the fresh process did not start");
    std::string leido;
    char bloque[256];
    // Reads until end of file, retrying after signal interruptions and stopping on any other
    // error. A short or empty result is caught by the sscanf check below.
    for (ssize_t n; (n = read(tubo[0], bloque, sizeof bloque)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        leido.append(bloque, static_cast<size_t>(n));
    }
    close(tubo[0]);
    int estado = 0;
    while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
    Medida m;
    // Fails unless the child exited normally with status 0 and wrote exactly three numbers: wall,
    // CPU and faults.
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0 ||
        std::sscanf(leido.c_str(), "%lf %lf %lf", &m.pared, &m.cpu, &m.fallos) != 3)
        FallaProceso("the fresh process measuring " + c.nombre + " (" + lado + ") failed");
    return m;
}

// The comparisons with rounds of their own, applied when the command line
// names no count.
std::vector<std::pair<benchmark::internal::Benchmark*, int>>& RondasPropias()
{
    static std::vector<std::pair<benchmark::internal::Benchmark*, int>> rondas;
    return rondas;
}

double Minimo(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Maximo(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

} // namespace

benchmark::internal::Benchmark* Registra(const Comparacion& c)
{
    Unidades()[c.nombre] = c.unidad;
    // Which side opens round 0: the other one than in the comparison
    // registered before.
    const char* turno = std::getenv("KAVRO_BENCH_BUCLE_PRIMERO");
    // The comparison count is taken before this one is added. For example, the third comparison
    // with the variable unset gets 2, so its even rounds start with the project; with the variable
    // set to "1" it gets 3, and they start with the loop.
    const int desfase = static_cast<int>(Registradas().size()) + (turno && std::strcmp(turno, "1") == 0 ? 1 : 0);
    Registradas()[c.nombre] = c;
    // Shared through a pointer because the lambda is not mutable and its copies must share one
    // round count across repetitions.
    auto ronda = std::make_shared<int>(0);
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(c.nombre.c_str(), [c, ronda, desfase](benchmark::State& state) {
        for (auto _ : state) {
            Medida proyecto, bucle;
            auto mide = [&c](bool delProyecto) {
                if (c.procesosNuevos)
                    return MideEnProcesoNuevo(c, delProyecto ? "proyecto" : "bucle");
                return delProyecto ? Mide(c, c.proyecto, c.preparaProyecto, c.revisaProyecto)
                                   : Mide(c, c.bucle, c.preparaBucle, c.revisaBucle);
            };
            const int numero = (*ronda)++;
            // Alternates which side goes first from one repetition to the next, so running first
            // or second does not favour either side throughout.
            const bool proyectoPrimero = (numero + desfase) % 2 == 0;
            if (proyectoPrimero) {
                proyecto = mide(true);
                bucle = mide(false);
            } else {
                bucle = mide(false);
                proyecto = mide(true);
            }
            // Puts the data back after both sides, so the next repetition begins from the same
            // rows as this one.
            if (c.restaura)
                c.restaura();
            if (numero == 0)
                RondasCero()[c.nombre] = {bucle.pared > 0 ? proyecto.pared / bucle.pared : 0,
                                          bucle.cpu > 0 ? proyecto.cpu / bucle.cpu : 0, proyectoPrimero};
            // The reported time is the project's wall time per unit, because the benchmark is
            // registered with UseManualTime.
            state.SetIterationTime(proyecto.pared);
            state.counters["proyecto_ms"] = proyecto.pared * 1e3;
            state.counters["bucle_ms"] = bucle.pared * 1e3;
            // A ratio is 0 when the loop's time is 0, rather than dividing by zero.
            state.counters["razon"] = bucle.pared > 0 ? proyecto.pared / bucle.pared : 0;
            state.counters["cpu_proyecto_ms"] = proyecto.cpu * 1e3;
            state.counters["cpu_bucle_ms"] = bucle.cpu * 1e3;
            state.counters["razon_cpu"] = bucle.cpu > 0 ? proyecto.cpu / bucle.cpu : 0;
            state.counters["fallos_proyecto"] = proyecto.fallos;
            state.counters["fallos_bucle"] = bucle.fallos;
        }
    })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", Minimo)
        ->ComputeStatistics("max", Maximo);
    // Takes effect only in Ejecuta, and only when the command line names no repetition count.
    if (c.rondas > 0)
        RondasPropias().emplace_back(b, c.rondas);
    return b;
}

// Prints the console report, then keeps only the aggregate rows without errors. The median, min,
// max and cv of each counter are filed by function name. A name's first appearance fixes its place
// in the summary.
void Informe::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
        if (r.run_type != Run::RT_Aggregate || r.error_occurred)
            continue;
        const std::string nombre = r.run_name.function_name;
        if (!m_cifras.count(nombre))
            m_orden.push_back(nombre);
        Cifras& cifras = m_cifras[nombre];
        cifras.unidad = Unidades()[nombre];
        std::map<std::string, double>* destino = nullptr;
        if (r.aggregate_name == "median")
            destino = &cifras.mediana;
        else if (r.aggregate_name == "min")
            destino = &cifras.minimo;
        else if (r.aggregate_name == "max")
            destino = &cifras.maximo;
        else if (r.aggregate_name == "cv")
            destino = &cifras.cv;
        if (destino)
            for (const auto& contador : r.counters)
                (*destino)[contador.first] = contador.second.value;
    }
}

void Informe::Resume() const
{
    std::fprintf(stderr, "\nmedians over the rounds (project / bare loop):\n");
    for (const std::string& nombre : m_orden) {
        const Cifras& c = m_cifras.at(nombre);
        // A counter that no aggregate supplied prints as 0.
        auto valor = [](const std::map<std::string, double>& m, const char* clave) {
            auto i = m.find(clave);
            return i == m.end() ? 0.0 : i->second;
        };
        std::fprintf(stderr,
                     "%s: %.3f ms / %.3f ms per %s; ratio %.3f (min %.3f, max %.3f, cv %.1f %%); "
                     "CPU %.3f ms / %.3f ms, ratio %.3f; minor page faults %.0f / %.0f\n",
                     nombre.c_str(), valor(c.mediana, "proyecto_ms"), valor(c.mediana, "bucle_ms"), c.unidad.c_str(),
                     valor(c.mediana, "razon"), valor(c.minimo, "razon"), valor(c.maximo, "razon"),
                     valor(c.cv, "razon") * 100, valor(c.mediana, "cpu_proyecto_ms"),
                     valor(c.mediana, "cpu_bucle_ms"), valor(c.mediana, "razon_cpu"),
                     valor(c.mediana, "fallos_proyecto"), valor(c.mediana, "fallos_bucle"));
        if (const auto cero = RondasCero().find(nombre); cero != RondasCero().end())
            std::fprintf(stderr, "  round 0 (%s first): ratio %.3f, CPU ratio %.3f\n",
                         cero->second.proyectoPrimero ? "project" : "bare loop", cero->second.razon,
                         cero->second.razonCpu);
    }
}

int Ejecuta(int argc, char** argv)
{
    // A process started to measure one side of one comparison: that side's
    // first unit, its figures written to the pipe it was given.
    std::string lado, nombre;
    int salida = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--banco_lado=", 0) == 0)
            lado = a.substr(13);
        else if (a.rfind("--banco_comparacion=", 0) == 0)
            nombre = a.substr(20);
        else if (a.rfind("--banco_salida=", 0) == 0)
            salida = std::atoi(a.c_str() + 15);
    }
    if (!lado.empty()) {
        const auto c = Registradas().find(nombre);
        if (c == Registradas().end() || salida < 0 || (lado != "proyecto" && lado != "bucle"))
            FallaProceso("no such comparison or side: " + nombre + " " + lado);
        Comparacion una = c->second;
        // Measures one unit only. Mide still runs the comparison's restore before it.
        una.vueltas = 1;
        const Medida m = lado == "proyecto" ? Mide(una, una.proyecto, una.preparaProyecto, una.revisaProyecto)
                                            : Mide(una, una.bucle, una.preparaBucle, una.revisaBucle);
        const std::string cifras =
            std::to_string(m.pared) + " " + std::to_string(m.cpu) + " " + std::to_string(m.fallos) + "\n";
        // A short write returns 2, so the parent's check on the exit status fails the run.
        if (write(salida, cifras.data(), cifras.size()) != static_cast<ssize_t>(cifras.size()))
            return 2;
        close(salida);
        return 0;
    }

    // Ten rounds unless the command line says otherwise; the flag is read by
    // Google Benchmark itself, so it is only added when absent.
    std::vector<char*> argumentos(argv, argv + argc);
    bool repeticiones = false;
    for (int i = 1; i < argc; ++i)
        repeticiones = repeticiones || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    // Static and writable because it becomes one of argv's char* entries and must stay valid while
    // the library reads it.
    static char porDefecto[] = "--benchmark_repetitions=10";
    if (!repeticiones) {
        argumentos.push_back(porDefecto);
        for (const auto& [b, rondas] : RondasPropias())
            b->Repetitions(rondas);
    }
    int n = static_cast<int>(argumentos.size());
    argumentos.push_back(nullptr);
    // The library removes the flags it consumes and updates n to match.
    benchmark::Initialize(&n, argumentos.data());
    Informe informe;
    informe.SetOutputStream(&std::cerr);
    informe.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&informe);
    informe.Resume();
    benchmark::Shutdown();
    return 0;
}

bool ArrancaToolkit(char** argv)
{
    wxApp::SetInstance(new wxApp);
    // The toolkit is started with the program name only; it sees none of the benchmark's flags.
    int soloNombre = 1;
    if (!wxEntryStart(soloNombre, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "the toolkit did not start (is DISPLAY set?)\n");
        return false;
    }
    return true;
}

} // namespace banco
