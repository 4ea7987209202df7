/*
 * Supports the receipt tests in a throwaway working folder. SetUp saves the current folder and
 * PATH, enters the test folder and copies the receipt form into it. TearDown restores PATH and the
 * folder in the reverse order. Registra wraps a caller's filling of the pending maps in one
 * registered transaction, hiding its console output. It then resets the call log, so later checks
 * see only the printing. PdftkFalso puts a script named pdftk first on PATH, and CamposPorPagina
 * parses pdftk's field dump into one map per form copy.
 */
#include "PruebaRecibos.h"

#include "Teclado.h"
#include "data/BloqueTransaccion.h"
#include "data/Conexion.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Llamada.h"
#include "data/Transaccion.h"
#include "ui/Dialogos.h"

#include <wx/filefn.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

void PruebaRecibos::SetUp()
{
    demo::PruebaRegistros::SetUp();
    MideAnchoCaracter();
    ASSERT_FALSE(carpeta.Ruta().empty());
    // Saved before the folder changes so TearDown can go back; the tests read and write plain file
    // names relative to this folder.
    m_anterior = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(carpeta.Ruta()));
    // A fresh copy for each test, since a failure case deletes the form from the folder.
    std::filesystem::copy_file(KAVRO_SOURCE_DIR "/resources/recibo.pdf", Archivo("recibo.pdf"));
    const char* path = std::getenv("PATH");
    // An unset PATH is kept as an empty string, so PdftkFalso then builds "<folder>:" and
    // QuitaPdftkFalso sets PATH empty rather than unsetting it.
    m_path = path ? path : "";
}

void PruebaRecibos::TearDown()
{
    QuitaPdftkFalso();
    wxSetWorkingDirectory(m_anterior);
    FijaResultado(gResultadoMovimientos, nullptr);
    LimpiaResultado();
    demo::PruebaRegistros::TearDown();
}

int PruebaRecibos::Registra(const cFecha& fecha, const std::function<void()>& llena)
{
    // The registration's console traces are swallowed here and thrown away below, so only the
    // printing's output reaches a test's capture.
    testing::internal::CaptureStdout();
    llena();
    cTransaccion transaccion;
    transaccion.fecha = fecha;
    int folio = 0;
    try {
        transaccion.Registra();
        folio = transaccion.LeeFolioInicial(transaccion.transaccionid);
    } catch (const cExcepcion& e) {
        // On refusal the transaction is undone and the folio stays 0, which the callers'
        // ASSERT_GT(folio, 0) turns into a stop.
        DeshaceTransaccion();
        ADD_FAILURE() << "registration refused: " << e.what();
    }
    transaccion.Limpia();
    testing::internal::GetCapturedStdout();
    // Marks the log after the registration's own calls, so Llamadas and NombresLlamados show only
    // what printing does next.
    MarcaInicio();
    return folio;
}

int PruebaRecibos::RegistraDepositos(const std::vector<cDepositoPrueba>& depositos, const cFecha& fecha)
{
    return Registra(fecha, [&] {
        for (const cDepositoPrueba& d : depositos) {
            cDeposito deposito;
            deposito.clienteid = d.cliente;
            deposito.numero = d.numero;
            deposito.contratoid = d.contrato;
            CopiaCampo(deposito.serie, "A01");
            // The contract's own product, as the deposit dialog takes it.
            CopiaCampo(deposito.producto,
                       Admin("select productopid from contrato where contratoid = $1::integer",
                             {std::to_string(d.contrato)}).c_str());
            deposito.importe = d.importe;
            CopiaCampo(deposito.concepto, "Prueba de recibos");
            AgregaPendiente(gDepositos, deposito);
        }
    });
}

int PruebaRecibos::RegistraDispersion(const cFecha& fecha)
{
    // A new loan of client 4 with one ministration of 3500, matching the disbursement queued
    // below.
    const std::string prestamo =
        Admin("with n as (select nextval('prestamo_prestamoid_seq') as id) "
              "insert into prestamo(prestamoid, sucursalid, productoaid, tipo, plazo, diasperiodo, clienteid, "
              "estatusprestamoid, referencia, monto, fechaprimerpago, tasaanual, tasamoratoria, cuotacapital) "
              "select n.id, 1, 'C1', 'CON', 10, 14, 4, 1, 'C01-' || lpad(n.id::text, 6, '0'), 3500, "
              "'2026-01-15', 36, 60, 350 from n returning prestamoid");
    Admin("insert into ministracion(prestamoid, noministracion, fecha, monto, sucursalid) "
          "values ($1::integer, 1, '2026-01-01', 3500, 1)",
          {prestamo});
    return Registra(fecha, [&] {
        cDispersion dispersion;
        dispersion.clienteid = 4;
        dispersion.contratoid = 12;
        CopiaCampo(dispersion.serie, "A01");
        CopiaCampo(dispersion.producto, "AA");
        dispersion.prestamoid = std::stoi(prestamo);
        dispersion.monto = 3500;
        AgregaPendiente(gDispersiones, dispersion);
    });
}

bool PruebaRecibos::Existe(const std::string& nombre) const
{
    return std::filesystem::exists(Archivo(nombre));
}

void PruebaRecibos::Escribe(const std::string& nombre, const std::string& contenido) const
{
    std::ofstream(Archivo(nombre), std::ios::binary) << contenido;
}

std::string PruebaRecibos::Lee(const std::string& nombre) const
{
    std::ifstream archivo(Archivo(nombre), std::ios::binary);
    std::ostringstream contenido;
    contenido << archivo.rdbuf();
    return contenido.str();
}

std::string PruebaRecibos::TextoDelServidor(const std::string& funcion, int folio, int clave)
{
    // Only the function name is spliced into the SQL; folio, series "A01" and key go as bound
    // parameters.
    const std::string sql = "select * from " + funcion + "($1::integer, $2::text, $3::integer)";
    const std::string f = std::to_string(folio), c = std::to_string(clave);
    const char* v[] = {f.c_str(), "A01", c.c_str()};
    PGresult* r = PQexecParams(gConexion, sql.c_str(), 3, nullptr, v, nullptr, nullptr, 0);
    std::string texto;
    // Exactly one row is required; anything else records a failure and returns an empty string.
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
        texto = PQgetvalue(r, 0, 0);
    else
        ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
    PQclear(r);
    return texto;
}

void PruebaRecibos::PdftkFalso(const std::string& cuerpo)
{
    const std::string programa = m_programas.Archivo("pdftk");
    std::ofstream(programa) << "#!/bin/sh\n" << cuerpo << "\n";
    // owner_all includes the execute bit, which the shell needs to run the script by name.
    std::filesystem::permissions(programa, std::filesystem::perms::owner_all);
    // The script's folder goes before the saved PATH, so this pdftk is found before the real one.
    setenv("PATH", (m_programas.Ruta() + ":" + m_path).c_str(), 1);
}

void PruebaRecibos::QuitaPdftkFalso()
{
    setenv("PATH", m_path.c_str(), 1);
}

std::string NumeroFolio(int folio)
{
    const std::string n = std::to_string(folio);
    // Pads to six digits: 1234 gives "A01-001234", while 1234567 gets no padding and gives
    // "A01-1234567".
    return "A01-" + std::string(n.size() < 6 ? 6 - n.size() : 0, '0') + n;
}

std::vector<std::map<std::string, std::string>> CamposPorPagina(const std::string& pdf, int paginas)
{
    std::vector<std::map<std::string, std::string>> campos(paginas);
    std::istringstream lineas(lectura::Ejecuta({"pdftk", pdf, "dump_data_fields_utf8"}).texto);
    std::string linea, nombre;
    while (std::getline(lineas, linea)) {
        if (linea.rfind("FieldName: ", 0) == 0) {
            // 11 is the length of "FieldName: "; the name is kept until the next "FieldValue: "
            // line pairs with it.
            nombre = linea.substr(11);
        } else if (linea.rfind("FieldValue: ", 0) == 0) {
            // A name without a dot belongs to the first copy, index 0; "2.total" goes to index 2
            // as "total".
            int pagina = 0;
            std::string campo = nombre;
            const size_t punto = nombre.find('.');
            if (punto != std::string::npos) {
                pagina = std::atoi(nombre.substr(0, punto).c_str());
                campo = nombre.substr(punto + 1);
            }
            // Indexes outside the requested count are dropped; a prefix that is not a number reads
            // as 0 through atoi.
            if (pagina >= 0 && pagina < paginas)
                campos[pagina][campo] = linea.substr(12);
        }
    }
    return campos;
}


