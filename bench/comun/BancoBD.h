#ifndef KAVRO_BENCH_BANCOBD_H
#define KAVRO_BENCH_BANCOBD_H

// The demo database as the benchmarks reach it: the KAVRO_DB_* settings that
// scripts/demo-db env prints, and a connection made the way the program makes
// its own (search path "public, suc01").

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// A setting of the environment, or otro when it is not set.
inline std::string Entorno(const char* nombre, const char* otro = "")
{
    const char* v = std::getenv(nombre);
    return v ? v : otro;
}

// A connection in the given client encoding; the benchmark ends when it
// cannot be made.
inline PGconn* ConectaDemo(const std::string& usuario, const std::string& password, const char* codificacion)
{
    const std::string host = Entorno("KAVRO_DB_HOST", "127.0.0.1"), port = Entorno("KAVRO_DB_PORT", "54329"),
                      bd = Entorno("KAVRO_DB_NAME", "kavro");
    const char* claves[] = {"host", "port", "dbname", "user", "password", "client_encoding", nullptr};
    const char* valores[] = {host.c_str(), port.c_str(), bd.c_str(), usuario.c_str(), password.c_str(), codificacion,
                             nullptr};
    PGconn* c = PQconnectdbParams(claves, valores, 0);
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "cannot connect as %s: %s", usuario.c_str(), PQerrorMessage(c));
        std::exit(2);
    }
    // The server's notices would go to the terminal from both sides alike.
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    const char* ruta[] = {"public, suc01"};
    PQclear(PQexecParams(c, "select set_config('search_path', $1, false)", 1, nullptr, ruta, nullptr, nullptr, 0));
    return c;
}

// The demo cashier 1, in the program's encoding, and the test schema's owner,
// who prepares and restores the benchmarks' data.
inline PGconn* CajeroDemo()
{
    return ConectaDemo(Entorno("KAVRO_DB_USER1", "cajero1"), Entorno("KAVRO_DB_PASSWORD1"), "LATIN1");
}
inline PGconn* AdminDemo()
{
    return ConectaDemo(Entorno("KAVRO_DB_ADMIN", "kavro_prueba"), Entorno("KAVRO_DB_ADMIN_PASSWORD"), "UTF8");
}

#endif
