#ifndef KAVRO_TESTS_BASEDEMO_H
#define KAVRO_TESTS_BASEDEMO_H

// Access to the demo institution database for the tests. The test script
// exports its settings (KAVRO_DB_*); the cashier connection goes into
// gConexion as the login would leave it, and a second, administrative
// connection (UTF-8) reads the call log and plants failures. The call log,
// the failure table and the test-only functions live in the schema
// kavro_prueba, which the admin's connections have on their search path and
// no cashier can reach.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>
#include <vector>

namespace demo {

std::string Entorno(const char* nombre, const char* otro = "");

// Connection texts for a demo cashier (1..3).
std::string Usuario(int n = 1);
std::string Password(int n = 1);
std::string Servidor();
std::string Puerto();
std::string BaseDatos();

// Opens a connection in the way the program does (LATIN1, search path
// "public, <rama>"); nullptr when it fails. puerto: another port than the
// server's (a relay in front of it).
PGconn* Conecta(const std::string& usuario, const std::string& password, const std::string& rama = "suc01",
                const std::string& puerto = "");
// The test admin, search path "public, kavro_prueba", in UTF-8 (or LATIN1
// with the branch's schema too, as the program's connection would be).
PGconn* ConectaAdmin(bool comoPrograma = false);

// A contract's row locked by another session (the admin's, in a transaction
// of its own) until Suelta or the end of the object, as by another cashier
// whose operation takes long.
class FilaTomada
{
public:
    explicit FilaTomada(int contrato);
    ~FilaTomada() { Suelta(); }
    FilaTomada(const FilaTomada&) = delete;
    FilaTomada& operator=(const FilaTomada&) = delete;

    bool Tomada() const { return m_sesion != nullptr; }
    void Suelta();

private:
    PGconn* m_sesion;
};

// Looks an authorisation code up on a connection as the authorisation dialog
// does (sautorizacion by text); true when one row came back.
bool BuscaClave(PGconn* sesion, const std::string& clave);

// One row of the call log.
struct Llamada
{
    std::string funcion;
    std::vector<std::string> argumentos;
};

// A test with a cashier connection in gConexion and an administrative one.
// The failed look-ups of authorisation codes are forgotten first, so each
// test starts with none.
class PruebaBD : public testing::Test
{
protected:
    // conFuncionesDePrueba: gConexion is the test admin's own instead, for
    // the tests of the call convention that call the test-only functions.
    explicit PruebaBD(bool conFuncionesDePrueba = false) : m_conFuncionesDePrueba(conFuncionesDePrueba) {}
    void SetUp() override;
    void TearDown() override;

    // Calls logged by the cashier connection since the test started, in order.
    std::vector<Llamada> Llamadas() const;
    std::vector<std::string> NombresLlamados() const;
    // The call log starts again from here: what was called so far is not the test's.
    void MarcaInicio();
    // Makes call number n of funcion (from now on, on the cashier connection) raise mensaje.
    void InyectaFalla(const std::string& funcion, int n, const std::string& mensaje = "falla inyectada");
    // Runs a statement on the administrative connection; the first value of
    // the first row, or "" when there is none. Fails the test on an error.
    std::string Admin(const std::string& sql, const std::vector<std::string>& parametros = {}) const;
    // Waits, two seconds at most, until the server's session sesion is gone
    // or has no transaction open (a COMMIT that came late has then been
    // carried out).
    void EsperaSinTransaccion(int sesion) const;

    // The code of an authorisation, as the supervisor handed it out.
    std::string ClaveDe(int autorizacion) const;
    // Looks the code of an authorisation up as the authorisation dialog does
    // (sautorizacion by text) on a cashier's connection, gConexion unless
    // told otherwise, so that session may then set it to used. True when the
    // code was found.
    bool PresentaClave(int autorizacion, PGconn* sesion = nullptr) const;

    // Fresh rows of the test's own, made by the admin, so that every run
    // starts from rows nobody else has touched.

    // A contract of the client in the product, with its balance; an
    // investment contract (03) waits for monto with status 4.
    int NuevoContrato(int cliente, const std::string& producto, double saldo, double monto = 0, int sucursal = 1);
    // A loan of the client waiting for the disbursement of monto (one part),
    // or, already disbursed, with its capital balance.
    int NuevoPrestamoPorDispersar(int cliente, double monto, int sucursal = 1);
    int NuevoPrestamoVigente(int cliente, double saldo, int sucursal = 1);
    // A disbursed loan that bears no more interest and owes, on any day,
    // exactly this interest and late interest left unpaid.
    int NuevoPrestamoQueDebe(int cliente, double saldo, double interes, double moratorio);
    // An unused code for the client (and loan), issued as a supervisor would;
    // ClaveDe gives its text and PresentaClave looks it up as the cashier's
    // dialog does.
    int NuevaAutorizacion(int cliente, int prestamo, double bonint = 0, double bonmor = 0);

    std::string Saldo(int contrato) const;
    std::string SaldoCapital(int prestamo) const;

    PGconn* admin = nullptr;
    int pid = 0;
    long long desde = 0;

private:
    bool m_conFuncionesDePrueba;
};

} // namespace demo

#endif
