#ifndef KAVRO_BENCH_COMPARACION_H
#define KAVRO_BENCH_COMPARACION_H

// A path of the program measured beside the bare library loop that does the
// same work. Each repetition of the benchmark is one round: the state is
// brought back, one side runs its units, the state is brought back again and
// the other side runs the same units; the order of the sides alternates from
// round to round, so neither always meets a warmer (or more worn) state.
//
// Every round reports, per unit of work, the wall-clock and CPU time of both
// sides and their ratios, and both sides' minor page faults, as counters;
// the rounds' median, minimum, maximum and coefficient of variation come
// out as the benchmark's aggregates, and Resume prints the median ratios
// with their spread at the end. The number
// of rounds is --benchmark_repetitions (when not given, the comparison's
// own count or 10).

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace banco {

struct Comparacion
{
    Comparacion() = default;
    Comparacion(std::string nombre_, std::function<void()> restaura_, std::function<void()> proyecto_,
                std::function<void()> bucle_, int vueltas_ = 1, std::string unidad_ = "unidad")
        : nombre(std::move(nombre_)), restaura(std::move(restaura_)), proyecto(std::move(proyecto_)),
          bucle(std::move(bucle_)), vueltas(vueltas_), unidad(std::move(unidad_))
    {
    }

    std::string nombre;
    // Brings the state back to where every side starts; may be empty.
    std::function<void()> restaura;
    // One unit of work, through the program's own code and as a bare loop.
    std::function<void()> proyecto;
    std::function<void()> bucle;
    // Units per side and round.
    int vueltas = 1;
    // What a unit is, for the summary ("registro", "informe"...).
    std::string unidad = "unidad";
    // Untimed work before each unit of one side (building a window the
    // bare loop has no part of, say); may be empty.
    std::function<void()> preparaProyecto, preparaBucle;
    // Untimed checks after each unit of one side: what it registered or
    // wrote, counted; a check that fails ends the run. May be empty.
    std::function<void()> revisaProyecto, revisaBucle;
    // Rounds of this comparison when the command line names none; 0 for
    // the harness's default.
    int rondas = 0;
    // Each side measured in a process of its own: the benchmark program is
    // started again for it and runs that side's first unit alone (after its
    // own set-up), as a cashier's first document of a day meets a fresh
    // process. Only for sides that change nothing another process sees.
    bool procesosNuevos = false;
};

// Registers the comparison as one benchmark of manual time (the project's
// side per unit) whose counters carry both sides; returns it, for a program
// that runs it beside benchmarks of its own.
benchmark::internal::Benchmark* Registra(const Comparacion& c);

// Keeps the aggregates of the rounds while printing them as usual.
class Informe : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    // One line per comparison: the median times per unit of both sides, the
    // median wall and CPU ratios, and the spread of the wall ratio.
    void Resume() const;

private:
    struct Cifras
    {
        std::map<std::string, double> mediana, minimo, maximo, cv;
        std::string unidad;
    };
    std::map<std::string, Cifras> m_cifras;
    std::vector<std::string> m_orden;
};

// Initialises Google Benchmark with 10 rounds unless the command line names
// another count, runs every registered comparison and prints the summary.
int Ejecuta(int argc, char** argv);

// Starts the toolkit for a benchmark that builds the program's dialogs. The
// toolkit gets the program's name alone: the options are the benchmark
// library's. False, said on standard error, when it did not start.
bool ArrancaToolkit(char** argv);

} // namespace banco

#endif
