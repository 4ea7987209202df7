#ifndef KAVRO_BENCH_ESTADO_H
#define KAVRO_BENCH_ESTADO_H

// What a benchmark's units add to or change in the demo database, put back
// before each side of every round, so that each side meets the same tables
// and the database is left as it was found.

#include <libpq-fe.h>

#include <functional>
#include <string>
#include <vector>

namespace banco {

// Sends one statement with its parameters; a failure ends the benchmark
// (while the clean-ups run, it ends only the clean-up step at hand). The
// result is the caller's to read and clear.
PGresult* Envia(PGconn* c, const std::string& sql, const std::vector<std::string>& valores = {});
// The same, for column 0 of row 0 ("" when there is none).
std::string Sql(PGconn* c, const std::string& sql, const std::vector<std::string>& valores = {});

// A clean-up that puts back what the benchmark made (its rows, its folders),
// run once when the program ends: at Termina, or on the way out when a
// failure ends the program early through std::exit. The last one registered
// runs first; a step that fails is told and the others still run. It must
// not refer to locals of a function that may have returned by then.
void AlTerminar(std::function<void()> limpieza);
// Runs the clean-ups registered so far, now.
void Termina();

// Makes a fresh folder in the temporary directory whose name starts with
// prefijo, with a copy of the program's resource `recurso` in it (the logo
// "kavro.png" the reports draw, by default), moves into it, and registers its
// removal (whole: a filtered run writes only some of the files) with
// AlTerminar. False when any step fails.
bool EntraEnCarpetaDeTrabajo(const std::string& prefijo, const std::string& recurso = "kavro.png");

class Estado
{
public:
    explicit Estado(PGconn* admin) : m_admin(admin) {}

    // Rows the units add to tabla: those whose clave is above its highest
    // value at Marca are deleted. In the order their references allow
    // deleting them.
    Estado& Nuevas(const std::string& tabla, const std::string& clave);
    // Rows the units change: those of tabla that match condicion get back
    // every column they had at Marca (clave picks the row).
    // The rows any registration of the cashier adds: movements, loan
    // payments, cash counts, invoices, folios, transactions and the demo's
    // log of calls.
    Estado& Registros();
    Estado& Cambiadas(const std::string& tabla, const std::string& clave, const std::string& condicion);

    // Takes the marks and the copies.
    void Marca();
    // Puts the tables back to the marks and the copies, and clears the dead
    // row versions this leaves, so no round pays for the ones before it.
    void Restaura() const;

private:
    struct Nueva
    {
        std::string tabla, clave, marca;
    };
    struct Cambiada
    {
        std::string tabla, clave, condicion, copia, columnas;
    };
    PGconn* m_admin;
    std::vector<Nueva> m_nuevas;
    std::vector<Cambiada> m_cambiadas;
};

} // namespace banco

#endif
