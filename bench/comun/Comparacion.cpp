#include "Comparacion.h"

#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <utility>

namespace banco {

namespace {

std::map<std::string, std::string>& Unidades()
{
    static std::map<std::string, std::string> unidades;
    return unidades;
}

double CpuSegundos()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

struct Medida
{
    double pared = 0, cpu = 0;   // seconds per unit
};

Medida Mide(const Comparacion& c, const std::function<void()>& lado, const std::function<void()>& prepara)
{
    if (c.restaura)
        c.restaura();
    Medida m;
    for (int i = 0; i < c.vueltas; ++i) {
        if (prepara)
            prepara();
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = CpuSegundos();
        lado();
        const double cpu1 = CpuSegundos();
        const auto t1 = std::chrono::steady_clock::now();
        m.pared += std::chrono::duration<double>(t1 - t0).count();
        m.cpu += cpu1 - cpu0;
    }
    m.pared /= c.vueltas;
    m.cpu /= c.vueltas;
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
    auto ronda = std::make_shared<int>(0);
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(c.nombre.c_str(), [c, ronda](benchmark::State& state) {
        for (auto _ : state) {
            Medida proyecto, bucle;
            if ((*ronda)++ % 2 == 0) {
                proyecto = Mide(c, c.proyecto, c.preparaProyecto);
                bucle = Mide(c, c.bucle, c.preparaBucle);
            } else {
                bucle = Mide(c, c.bucle, c.preparaBucle);
                proyecto = Mide(c, c.proyecto, c.preparaProyecto);
            }
            if (c.restaura)
                c.restaura();
            state.SetIterationTime(proyecto.pared);
            state.counters["proyecto_ms"] = proyecto.pared * 1e3;
            state.counters["bucle_ms"] = bucle.pared * 1e3;
            state.counters["razon"] = bucle.pared > 0 ? proyecto.pared / bucle.pared : 0;
            state.counters["cpu_proyecto_ms"] = proyecto.cpu * 1e3;
            state.counters["cpu_bucle_ms"] = bucle.cpu * 1e3;
            state.counters["razon_cpu"] = bucle.cpu > 0 ? proyecto.cpu / bucle.cpu : 0;
        }
    })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", Minimo)
        ->ComputeStatistics("max", Maximo);
    if (c.rondas > 0)
        RondasPropias().emplace_back(b, c.rondas);
    return b;
}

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
        auto valor = [](const std::map<std::string, double>& m, const char* clave) {
            auto i = m.find(clave);
            return i == m.end() ? 0.0 : i->second;
        };
        std::fprintf(stderr,
                     "%s: %.3f ms / %.3f ms per %s; ratio %.3f (min %.3f, max %.3f, cv %.1f %%); "
                     "CPU %.3f ms / %.3f ms, ratio %.3f\n",
                     nombre.c_str(), valor(c.mediana, "proyecto_ms"), valor(c.mediana, "bucle_ms"), c.unidad.c_str(),
                     valor(c.mediana, "razon"), valor(c.minimo, "razon"), valor(c.maximo, "razon"),
                     valor(c.cv, "razon") * 100, valor(c.mediana, "cpu_proyecto_ms"),
                     valor(c.mediana, "cpu_bucle_ms"), valor(c.mediana, "razon_cpu"));
    }
}

int Ejecuta(int argc, char** argv)
{
    // Ten rounds unless the command line says otherwise; the flag is read by
    // Google Benchmark itself, so it is only added when absent.
    std::vector<char*> argumentos(argv, argv + argc);
    bool repeticiones = false;
    for (int i = 1; i < argc; ++i)
        repeticiones = repeticiones || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    static char porDefecto[] = "--benchmark_repetitions=10";
    if (!repeticiones) {
        argumentos.push_back(porDefecto);
        for (const auto& [b, rondas] : RondasPropias())
            b->Repetitions(rondas);
    }
    int n = static_cast<int>(argumentos.size());
    argumentos.push_back(nullptr);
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
    int soloNombre = 1;
    if (!wxEntryStart(soloNombre, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "the toolkit did not start (is DISPLAY set?)\n");
        return false;
    }
    return true;
}

} // namespace banco
