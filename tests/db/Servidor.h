#ifndef KAVRO_TESTS_DB_SERVIDOR_H
#define KAVRO_TESTS_DB_SERVIDOR_H

// The demo institution database as one of its cashiers sees it: raw
// statements on a cashier's own connection (gConexion is demo cashier 1),
// and what the test admin sees of the data before and after.

#include "BaseDemo.h"
#include "data/Conexion.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace demo {

using Parametro = std::optional<std::string>;   // nullopt: NULL

// The outcome of one statement: its SQLSTATE ("" on success), the server's
// message in UTF-8, and the rows as text (NULL as "NULL").
struct Respuesta
{
    std::string estado;
    std::string mensaje;
    std::vector<std::vector<std::string>> filas;

    bool Bien() const { return estado.empty(); }
    std::string Texto() const;   // the rows, one line each, fields separated by '|'
};

// Sends sql with its parameters on c, whose texts are LATIN1 when latin1.
Respuesta Ejecuta(PGconn* c, const std::string& sql, const std::vector<Parametro>& parametros = {},
                  bool latin1 = true);

class PruebaServidor : public PruebaBD
{
protected:
    // A statement of demo cashier 1, as the program's connection sends it.
    Respuesta Cajero(const std::string& sql, const std::vector<Parametro>& parametros = {})
    {
        return Ejecuta(gConexion, sql, parametros);
    }
    // A digest of every table of the back end (kavro_prueba.huellas).
    std::map<std::string, std::string> Huellas() const;
    // The tables whose digest differs between two snapshots.
    static std::vector<std::string> Cambiadas(const std::map<std::string, std::string>& antes,
                                              const std::map<std::string, std::string>& despues);
    // A transaction id taken by demo cashier 1 for branch 1.
    std::string TransaccionPropia();
};

} // namespace demo

#endif
