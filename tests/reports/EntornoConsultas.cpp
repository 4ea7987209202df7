/*
 * Test environment for the balance-query dialogs. SetUp builds a temporary working folder that
 * holds the logo and switches into it. It replaces the desktop open action with one that only
 * records paths in abiertos, loads products quietly and calls MarcaInicio; TearDown undoes these
 * steps in reverse. The helpers plant data in two ways. Movimiento and Depositos write past
 * transactions, folios and movements straight into the tables and move the contract's balance
 * themselves, while DepositaHoy goes through cTransaccion::Registra as the counter would.
 */
#include "EntornoConsultas.h"

#include "Teclado.h"
#include "data/BloqueTransaccion.h"
#include "data/Catalogos.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "ui/Escritorio.h"

#include <wx/filefn.h>
#include <wx/utils.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace {

// Separate from counters of the same name in other files, since an unnamed namespace is local to
// its file.
std::atomic<int> gNumero{0};

} // namespace

void PruebaConsultas::SetUp()
{
    demo::PruebaRegistros::SetUp();
    // TearDown still runs after a fatal failure here. anterior then stays empty, so TearDown
    // leaves the working directory alone.
    if (HasFatalFailure())
        return;
    gEncabezadoReporte = "SUCURSAL CENTRO";
    carpeta = std::make_unique<lectura::CarpetaTemporal>();
    anterior = wxGetCwd();
    ASSERT_TRUE(wxCopyFile(KAVRO_SOURCE_DIR "/resources/kavro.png", carpeta->Archivo("kavro.png")));
    ASSERT_TRUE(wxSetWorkingDirectory(carpeta->Ruta()));
    // Returning true tells the caller the file was opened, so exports succeed without launching
    // anything. A test can swap in an opener that returns false.
    FijaAperturaEscritorio([this](const wxString& ruta) {
        abiertos.push_back(ruta);
        return true;
    });
    // Whatever CargaProductosP prints is captured and thrown away.
    testing::internal::CaptureStdout();
    CargaProductosP();
    testing::internal::GetCapturedStdout();
    MarcaInicio();
}

void PruebaConsultas::TearDown()
{
    // The opener is cleared and the old directory restored before the folder is reset, so the
    // process is not left inside the folder being removed.
    FijaAperturaEscritorio(nullptr);
    if (!anterior.empty())
        wxSetWorkingDirectory(anterior);
    carpeta.reset();
    gEncabezadoReporte.clear();
    demo::PruebaRegistros::TearDown();
}

int PruebaConsultas::NuevoCliente(const std::string& nombre, const std::string& paterno, const std::string& materno)
{
    // Kept in the member clave for tests to compare against, for example 01Q4120K2.
    clave = "01Q" + std::to_string(pid) + "K" + std::to_string(++gNumero);
    return std::stoi(Admin("insert into cliente(sucursalid, clave, nombre, paterno, materno) "
                           "values (1, $1, $2, $3, $4) returning clienteid",
                           {clave, nombre, paterno, materno}));
}

int PruebaConsultas::NuevoContrato(int cliente, const std::string& producto, double saldo)
{
    // Opened before every movement the tests plant.
    const int contrato = PruebaBD::NuevoContrato(cliente, producto, saldo);
    // In the analytic test this date appears as the date of the opening-balance row, 01/12/2024.
    Admin("update contrato set fechaapertura = '2024-12-01' where contratoid = $1::integer", {std::to_string(contrato)});
    return contrato;
}

namespace {

// One past transaction and its folio, for the movements a test plants.
const char* const kTransaccion =
    "with t as (insert into transaccion(transaccionid, sucursalid, usuario, serie, fecha) "
    "           values (nextval('transaccion_seq'), 1, 'cajero1', 'A01', $2::date) returning transaccionid), "
    "     f as (insert into folio(serie, fecha, tipo, referenciaid) "
    "           select 'A01', $2::date, 2, transaccionid from t returning folio, referenciaid) ";

} // namespace

// The day goes to both the transaction and the movement, and the amount to both importe and
// efectivo. The product is read from the contract itself.
void PruebaConsultas::Movimiento(int contrato, const std::string& tipo, const std::string& dia, double importe,
                                 const std::string& concepto)
{
    Admin(std::string(kTransaccion) +
              "insert into movimiento(transaccionid, folio, tipomovimiento, clienteid, contratoid, serie, fecha, "
              "                       producto, importe, efectivo, concepto) "
              "select f.referenciaid, f.folio, $3, c.clienteid, c.contratoid, 'A01', $2::date, c.productopid, "
              "       $4::numeric, $4::numeric, $5 from f, contrato c where c.contratoid = $1::integer",
          {std::to_string(contrato), dia, tipo, std::to_string(importe), concepto});
    // Only tipo R lowers the balance: R of 2500.5 moves it by -2500.5, and any other tipo adds the
    // amount.
    Admin("update contrato set saldo = saldo + $2::numeric where contratoid = $1::integer",
          {std::to_string(contrato), std::to_string(tipo == "R" ? -importe : importe)});
}

// All n movements share one transaction and folio. Their days are 2025-01-01 plus i, for i from 1,
// so 300 deposits run from 2025-01-02 to 2025-10-28, which spans ten months.
void PruebaConsultas::Depositos(int contrato, int n)
{
    Admin(std::string(kTransaccion) +
              "insert into movimiento(transaccionid, folio, tipomovimiento, clienteid, contratoid, serie, fecha, "
              "                       producto, importe, efectivo, concepto) "
              "select f.referenciaid, f.folio, 'D', c.clienteid, c.contratoid, 'A01', $2::date + i, c.productopid, "
              "       1, 1, 'Deposito ' || i from f, contrato c, generate_series(1, $3::integer) i "
              "where c.contratoid = $1::integer",
          {std::to_string(contrato), "2025-01-01", std::to_string(n)});
    // Each deposit is 1, so the balance rises by n.
    Admin("update contrato set saldo = saldo + $2::numeric where contratoid = $1::integer",
          {std::to_string(contrato), std::to_string(n)});
}

// The deposit is queued in gDepositos, then registered with today's date. The registration's
// output is captured and dropped.
void PruebaConsultas::DepositaHoy(int cliente, int contrato, const char* producto, double importe)
{
    testing::internal::CaptureStdout();
    cDeposito d;
    d.clienteid = cliente;
    d.contratoid = contrato;
    CopiaCampo(d.serie, gSerie);
    CopiaCampo(d.producto, producto);
    CopiaCampo(d.concepto, "Deposito en ventanilla");
    d.importe = importe;
    AgregaPendiente(gDepositos, d);
    cTransaccion t;
    t.efectivo = 0;   // no cash counted: none spread
    t.fecha = cFecha::Hoy();
    try {
        t.Registra();
    } catch (const cExcepcion& e) {
        DeshaceTransaccion();
        ADD_FAILURE() << e.what();
    }
    t.Limpia();
    testing::internal::GetCapturedStdout();
}

std::vector<std::string> PruebaConsultas::Nombres() const
{
    return NombresLlamados();
}

// Read in binary so CR LF line ends arrive unchanged.
std::string PruebaConsultas::Lee(const std::string& nombre) const
{
    std::ifstream archivo(carpeta->Archivo(nombre), std::ios::binary);
    std::ostringstream bytes;
    bytes << archivo.rdbuf();
    return bytes.str();
}
