/*
 * Implements the fixture declared in PruebaGestion.h. SetUp runs the base screen setup, loads
 * users and events, and then uses the administrative connection to seed a client of the test's own
 * with three loans and two notes. It then marks the start of the recorded calls. TearDown clears
 * the global branch and search key before the base teardown runs. The remaining helpers insert
 * rows or read them back through Admin, which returns text, so ids are parsed with std::stoi.
 */
#include "PruebaGestion.h"

#include "Teclado.h"
#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/Sesion.h"
#include "ui/Dialogos.h"

#include <wx/utils.h>

#include <atomic>

namespace {

// Shared by every test in the process and counted up once per SetUp.
std::atomic<int> gNumero{0};

} // namespace

void PruebaGestion::SetUp()
{
    demo::PruebaPantalla::SetUp();
    // If the base setup failed fatally, none of the seeding below runs.
    if (HasFatalFailure())
        return;
    gSucursalId = 1;   // the branch of demo cashier 1
    Carga({CargaUsuarios, CargaEventos});

    // The process id plus the counter keep keys unique across parallel runs and across tests in
    // one run: pid 4321 in its second test gives "4321K2", clave "01G4321K2" and references
    // "IG4321K2A" to "IG4321K2C".
    const std::string n = std::to_string(pid) + "K" + std::to_string(++gNumero);
    clave = "01G" + n;
    cliente = std::stoi(Admin("insert into cliente(sucursalid, clave, nombre, paterno, materno) "
                              "values (1, $1, 'Prueba', 'Gestión', 'Demo') returning clienteid",
                              {clave}));
    referencia1 = "IG" + n + "A";
    referencia2 = "IG" + n + "B";
    referencia3 = "IG" + n + "C";
    prestamo1 = NuevoPrestamo(referencia1, "1500.50");
    prestamo2 = NuevoPrestamo(referencia2, "20000");
    // A zero balance with status 3 is the paid-off loan; the other two keep the default status 2.
    pagado = NuevoPrestamo(referencia3, "0", 3);
    nota1 = NuevaNota(prestamo1, 1, "A01", "2025-11-03", "LLAMADA AL CLIENTE", "PROMETE PAGAR EL LUNES", "2025-11-10");
    nota2 = NuevaNota(prestamo2, 3, "A02", "2025-11-05", "VISITA AL NEGOCIO", "PAGÓ LA MITAD", "2025-12-01");
    // Called only after all seeding is done.
    MarcaInicio();
}

void PruebaGestion::TearDown()
{
    gBusquedaClave.clear();
    gSucursalId = 0;
    demo::PruebaPantalla::TearDown();
}

std::vector<std::string> PruebaGestion::Nombres() const
{
    std::vector<std::string> n;
    for (const auto& l : Llamadas())
        n.push_back(l.funcion);
    return n;
}

int PruebaGestion::NuevoPrestamo(const std::string& referencia, const char* saldo, int estatus)
{
    // All parameters go as text and are cast in the SQL; every loan has the same product, an
    // amount of 30000 and a disbursement date of 2025-10-01.
    return std::stoi(Admin("insert into prestamo(sucursalid, productoaid, clienteid, estatusprestamoid, referencia, "
                           "monto, saldocapital, fechadispersion) "
                           "values (1, 'I1', $1::integer, $2::integer, $3, 30000, $4::numeric, '2025-10-01') "
                           "returning prestamoid",
                           {std::to_string(cliente), std::to_string(estatus), referencia, saldo}));
}

int PruebaGestion::NuevaNota(int prestamo, int evento, const char* serie, const char* fecha, const char* texto,
                             const char* resultado, const char* vigencia)
{
    // Written by the test's cashier, who may then change it whatever its
    // collector.
    return std::stoi(Admin("insert into gestion(eventoid, serie, prestamoid, fechagestion, texto, resultado, "
                           "fechavigencia, registradopor) "
                           "values ($1::integer, $2, $3::integer, $4::date, $5, $6, $7::date, $8) returning gestionid",
                           {std::to_string(evento), serie, std::to_string(prestamo), fecha, texto, resultado,
                            vigencia, PQuser(gConexion)}));
}

std::string PruebaGestion::Columna(int nota, const char* columna) const
{
    // The column is cast to text, so a value of any type comes back as a string.
    return Admin(std::string("select ") + columna + "::text from gestion where gestionid = $1::integer",
                 {std::to_string(nota)});
}
