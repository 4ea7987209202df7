// The savings analytic of a contract with 10,000 movements (or as many as
// KAVRO_BENCH_MOVIMIENTOS says), through the
// program's own code beside bare loops that do the same work:
//   Llenado: sconsultasaldod called and its rows shown in the analytic's
//            grid and kept for the exports, beside PQexecParams with the rows
//            formatted by hand (into a buffer, taken in as ASCII), kept, and
//            shown by a grid over them;
//   Csv:     the CSV export written whole, beside the same bytes joined
//            from the same table and saved as the program saves a file (a
//            temporary name, flushed to the disk, renamed into place);
//   Pdf:     the PDF export through pdfReporte, beside libharu drawing the
//            same cells.
// Reads the demo database from the KAVRO_DB_* settings (scripts/demo-db env)
// and needs a display for the grid. The contract and its movements are made
// at the start and removed at the end; the exports go to a working folder of
// their own that holds the program's logo.

#include "data/Conexion.h"
#include "data/Consultas.h"
#include "data/Latin1.h"
#include "data/Sesion.h"
#include "reports/Consultas.h"
#include "reports/ExportaAnalitico.h"

#include "Comparacion.h"
#include "Estado.h"
#include "Importes.h"
#include "RevisaPdf.h"
#include "TablaLibharu.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 10,000 movements unless KAVRO_BENCH_MOVIMIENTOS gives another count (the
// analytic of a long-standing client: 100000).
const int kMovimientos = [] {
    const char* v = std::getenv("KAVRO_BENCH_MOVIMIENTOS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 10000;
}();
const std::string kSufijo = "_" + std::to_string(kMovimientos) + "_movimientos";

const std::vector<cColumna> kColumnas = {
    {"Fecha", 100, Forma::Fecha},     {"Serie", 100, Forma::Texto},  {"Folio", 100, Forma::Texto},
    {"Deposito", 100, Forma::Moneda}, {"Retiro", 100, Forma::Moneda}, {"Saldo", 100, Forma::Moneda},
    {"Concepto", 300, Forma::Texto},
};

const char* const kSentencia = "select * from sconsultasaldod($1::integer, $2::text, $3::integer)";

void Falla(const std::string& que)
{
    std::fprintf(stderr, "%s\n", que.c_str());
    std::exit(2);
}

std::string Variable(const char* nombre, const char* otro = "")
{
    const char* v = std::getenv(nombre);
    return v ? v : otro;
}

PGconn* Abre(const std::string& usuario, const std::string& password, const char* codificacion)
{
    const std::string host = Variable("KAVRO_DB_HOST", "127.0.0.1"), port = Variable("KAVRO_DB_PORT", "54329"),
                      bd = Variable("KAVRO_DB_NAME", "kavro");
    const char* claves[] = {"host", "port", "dbname", "user", "password", "client_encoding", nullptr};
    const char* valores[] = {host.c_str(), port.c_str(), bd.c_str(), usuario.c_str(), password.c_str(), codificacion,
                             nullptr};
    PGconn* c = PQconnectdbParams(claves, valores, 0);
    if (PQstatus(c) != CONNECTION_OK)
        Falla("cannot connect as " + usuario + ": " + PQerrorMessage(c));
    PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
    return c;
}

PGconn* gAdmin = nullptr;

std::string Admin(const std::string& sql)
{
    PGresult* r = PQexec(gAdmin, sql.c_str());
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK)
        Falla(sql + ": " + PQresultErrorMessage(r));
    std::string v = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
}

// A client with one savings contract of 10,000 movements over four years:
// deposits and withdrawals, some concepts with Spanish letters.
struct Datos
{
    std::string cliente, contrato, transaccion;
};

Datos Prepara()
{
    Datos d;
    d.cliente = Admin("insert into cliente(sucursalid, clave, nombre, paterno, materno) values "
                      "(1, '01BENCH' || pg_backend_pid(), 'Banco', 'De', 'Pruebas') returning clienteid");
    d.contrato = Admin("insert into contrato(clienteid, sucursalid, productopid, fechaapertura, numero, saldo) values (" +
                       d.cliente + ", 1, '01', '2020-01-01', nextval('contrato_numero_seq'), 0) returning contratoid");
    d.transaccion = Admin("insert into transaccion(transaccionid, sucursalid, usuario, serie, fecha) values "
                          "(nextval('transaccion_seq'), 1, 'cajero1', 'A01', '2022-01-01') returning transaccionid");
    const std::string folio = Admin("insert into folio(serie, fecha, tipo, referenciaid) values ('A01', '2022-01-01', 2, " +
                                    d.transaccion + ") returning folio");
    Admin("insert into movimiento(transaccionid, folio, tipomovimiento, clienteid, contratoid, serie, fecha, producto, "
          "importe, efectivo, concepto) select " + d.transaccion + ", " + folio +
          ", case when i % 3 = 0 then 'R' else 'D' end, " + d.cliente + ", " + d.contrato +
          ", 'A01', date '2022-01-01' + i / 7, '01', 100 + i % 997 + 0.25, 0, "
          "case when i % 2 = 0 then 'Depósito en efectivo ' || i else 'Retiro en ventanilla ' || i end "
          "from generate_series(1, " + std::to_string(kMovimientos) + ") i");
    Admin("update contrato set saldo = 1000000 + (select sum(case when tipomovimiento = 'R' then -importe else importe end) "
          "from movimiento where contratoid = " + d.contrato + ") where contratoid = " + d.contrato);
    return d;
}

void Borra(const Datos& d)
{
    banco::Sql(gAdmin, "delete from movimiento where contratoid = " + d.contrato);
    banco::Sql(gAdmin, "delete from folio where referenciaid = " + d.transaccion);
    banco::Sql(gAdmin, "delete from transaccion where transaccionid = " + d.transaccion);
    banco::Sql(gAdmin, "delete from contrato where contratoid = " + d.contrato);
    banco::Sql(gAdmin, "delete from cliente where clienteid = " + d.cliente);
}

// Bytes the process holds in memory now.
long Residente()
{
    long paginas = 0, residentes = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr || std::fscanf(f, "%ld %ld", &paginas, &residentes) != 2)
        Falla("/proc/self/statm could not be read");
    std::fclose(f);
    return residentes * sysconf(_SC_PAGESIZE);
}

// ---- the bare side's formatting, written as a careful libpq program would

// "yyyy-mm-dd" -> "dd/mm/yyyy"; anything else, and the zero date, a blank.
size_t FechaDirecta(const char* v, char* destino)
{
    if (std::strlen(v) < 10 || std::strncmp(v, "0000", 4) == 0) {
        std::strcpy(destino, " ");
        return 1;
    }
    std::snprintf(destino, 12, "%.2s/%.2s/%.4s", v + 8, v + 5, v);
    return std::strlen(destino);
}

// The bare side's grid: a plain table over the rows it keeps, the way a
// careful wxWidgets program shows a long result without a copy per cell.
class TablaDirecta : public wxGridTableBase
{
public:
    std::shared_ptr<const cFilasReporte> filas = std::make_shared<const cFilasReporte>();

    int GetNumberRows() override { return static_cast<int>(filas->size()); }
    int GetNumberCols() override { return 7; }
    wxString GetValue(int f, int c) override { return (*filas)[static_cast<size_t>(f)][static_cast<size_t>(c)]; }
    void SetValue(int, int, const wxString&) override {}
};

wxGrid* RejillaDirecta(wxWindow* padre)
{
    auto* rejilla = new wxGrid(padre, wxID_ANY, wxPoint(0, 0), wxSize(930, 300));
    rejilla->SetTable(new TablaDirecta, true, wxGrid::wxGridSelectRows);
    rejilla->SetRowLabelSize(0);
    for (size_t c = 0; c < kColumnas.size(); ++c)
        rejilla->SetColSize(static_cast<int>(c), kColumnas[c].ancho);
    return rejilla;
}

std::shared_ptr<const cFilasReporte> LlenadoDirecto(PGconn* cajero, wxGrid* rejilla,
                                                    const std::vector<std::string>& argumentos)
{
    const char* valores[3] = {argumentos[0].c_str(), argumentos[1].c_str(), argumentos[2].c_str()};
    PGresult* r = PQexecParams(cajero, kSentencia, 3, nullptr, valores, nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        Falla(PQresultErrorMessage(r));
    const int filas = PQntuples(r);
    auto tabla = std::make_shared<cFilasReporte>();
    tabla->reserve(static_cast<size_t>(filas));
    char texto[64];
    for (int f = 0; f < filas; ++f) {
        wxArrayString fila;
        fila.Alloc(7);
        for (int c = 0; c < 7; ++c) {
            const char* v = PQgetvalue(r, f, c);
            if (c == 0) {
                fila.Add(wxString::FromAscii(texto, FechaDirecta(v, texto)));
            } else if (c >= 3 && c <= 5) {
                fila.Add(wxString::FromAscii(texto, banco::ImporteDirecto(v, texto)));
            } else {
                fila.Add(wxString(v, wxConvISO8859_1));
            }
        }
        tabla->push_back(std::move(fila));
    }
    PQclear(r);
    auto* vista = static_cast<TablaDirecta*>(rejilla->GetTable());
    rejilla->BeginBatch();
    const int antes = vista->GetNumberRows();
    vista->filas = tabla;
    if (antes > 0) {
        wxGridTableMessage quitadas(vista, wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, antes);
        rejilla->ProcessTableMessage(quitadas);
    }
    wxGridTableMessage puestas(vista, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, filas);
    rejilla->ProcessTableMessage(puestas);
    for (int c = 3; c <= 5; ++c) {
        auto* derecha = new wxGridCellAttr;
        derecha->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE_VERTICAL);
        rejilla->SetColAttr(c, derecha);
    }
    rejilla->EndBatch();
    rejilla->EnableEditing(false);
    rejilla->ForceRefresh();
    if (rejilla->GetNumberRows() != filas || (filas > 0 && rejilla->GetCellValue(filas - 1, 5).empty()))
        Falla("the bare grid does not show the rows");
    return tabla;
}

// The CSV as the program saves every file: joined whole, written under a
// temporary name beside the final one, flushed to the disk, renamed into
// place; then the file in place is checked to hold every byte and a line
// per row besides the title's.
void CsvDirecto(const cFilasReporte& tabla, const char* archivo)
{
    std::string texto = "FECHA|SERIE|FOLIO|DEPOSITO|RETIRO|SALDO|CONCEPTO\r\n";
    for (const wxArrayString& fila : tabla) {
        for (size_t i = 0; i < fila.GetCount(); ++i) {
            if (i > 0)
                texto += '|';
            const wxScopedCharBuffer utf8 = fila[i].utf8_str();
            const size_t inicio = texto.size();
            texto.append(utf8.data(), utf8.length());
            std::replace(texto.begin() + static_cast<std::ptrdiff_t>(inicio), texto.end(), '|', ' ');
        }
        texto += "\r\n";
    }
    const std::string temporal = std::string(".") + archivo + ".tmp";
    const int fd = open(temporal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    size_t escrito = 0;
    while (fd >= 0 && escrito < texto.size()) {
        const ssize_t n = write(fd, texto.data() + escrito, texto.size() - escrito);
        if (n <= 0)
            break;
        escrito += static_cast<size_t>(n);
    }
    const bool bien = fd >= 0 && escrito == texto.size() && fsync(fd) == 0;
    if (fd < 0 || close(fd) != 0 || !bien || std::rename(temporal.c_str(), archivo) != 0)
        Falla("the CSV could not be written");
    struct stat datos {};
    if (stat(archivo, &datos) != 0 || static_cast<size_t>(datos.st_size) != texto.size() ||
        static_cast<size_t>(std::count(texto.begin(), texto.end(), '\n')) != tabla.size() + 1)
        Falla("the CSV in place does not hold every row");
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        Falla("the toolkit did not start (is DISPLAY set?)");
    wxInitAllImageHandlers();
    // A complaint of the toolkit goes to the terminal: a box would stop the
    // run on a display no one watches.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // The clean-ups, run at the end or when a failure ends the run early,
    // last registered first: the cashier's connection, the contract and its
    // movements, the server's log of the run's calls, the owner's
    // connection, the working folder.
    if (!banco::EntraEnCarpetaDeTrabajo("kavro-bench-consultas"))
        Falla("the working folder could not be prepared");

    gAdmin = Abre(Variable("KAVRO_DB_ADMIN", "kavro_prueba"), Variable("KAVRO_DB_ADMIN_PASSWORD"), "UTF8");
    banco::AlTerminar([] { PQfinish(gAdmin); });
    banco::Estado bitacora(gAdmin);
    bitacora.Nuevas("kavro_prueba.bitacora_llamadas", "llamadaid").Marca();
    banco::AlTerminar([&bitacora] { bitacora.Restaura(); });
    PGconn* cajero = Abre(Variable("KAVRO_DB_USER1", "cajero1"), Variable("KAVRO_DB_PASSWORD1"), "LATIN1");
    gConexion = cajero;
    gConectado = true;
    gEncabezadoReporte = "SUCURSAL CENTRO";
    const Datos datos = Prepara();
    banco::AlTerminar([datos] { Borra(datos); });
    banco::AlTerminar([cajero] {
        PQfinish(cajero);
        gConexion = nullptr;
    });
    const std::vector<std::string> argumentos = {datos.cliente, "01", datos.contrato};

    // Both sides fill grids of the same look in a frame that is never shown.
    auto* marco = new wxFrame(nullptr, wxID_ANY, "bench");
    wxGrid* delPrograma = CreaRejillaAnalitico(marco, wxSize(930, 300), kColumnas, true);
    wxGrid* directa = RejillaDirecta(marco);

    std::shared_ptr<const cFilasReporte> guardada;
    banco::Registra({"Llenado" + kSufijo, nullptr,
                     [&] {
                         const PGresult* r =
                             LeeAnaliticoHaberes(std::stol(datos.cliente), "01", std::stol(datos.contrato));
                         guardada = LlenaRejillaAnalitico(delPrograma, r, kColumnas);
                     },
                     [&] { LlenadoDirecto(cajero, directa, argumentos); }, 1, "llenado"});

    // The exports start from the table as the dialog keeps it. This first
    // fill of the program's grid also tells what the analytic holds in
    // memory: the result, the grid and the table kept for the exports.
    const long residenteAntes = Residente();
    guardada = LlenaRejillaAnalitico(
        delPrograma, LeeAnaliticoHaberes(std::stol(datos.cliente), "01", std::stol(datos.contrato)), kColumnas);
    // The exports' own hold on the table: the fill's rounds replace guardada.
    const std::shared_ptr<const cFilasReporte> exportada = guardada;
    const cFilasReporte& tabla = *exportada;
    std::fprintf(stderr, "memory the analytic of %d movements takes: %.1f MB\n", kMovimientos,
                 (Residente() - residenteAntes) / 1048576.0);
    if (tabla.size() < static_cast<size_t>(kMovimientos))
        Falla("the analytic came back short");
    cFilasReporte bloque(7, wxArrayString());
    for (auto& fila : bloque)
        fila.Add(wxEmptyString), fila.Add(wxEmptyString);
    bloque[1][0] = "CLAVE:";
    bloque[1][1] = "01BENCH";
    std::vector<std::vector<std::string>> latin1;
    for (const wxArrayString& fila : tabla) {
        std::vector<std::string> textos;
        for (const wxString& t : fila)
            textos.push_back(ALatin1(t));
        latin1.push_back(textos);
    }

    // Each side of an export starts from a folder without the files of either.
    auto quita = [](std::initializer_list<wxString> archivos) {
        std::vector<std::string> rutas;
        for (const wxString& a : archivos)
            rutas.push_back(std::string(a.fn_str()));
        return [rutas] {
            std::error_code error;
            for (const std::string& r : rutas)
                std::filesystem::remove(r, error);
        };
    };
    const wxString rutaCsv = RutaTrabajo(kAnaliticoHaberes.archivoCsv);
    banco::Registra({"Csv" + kSufijo, quita({rutaCsv, "bench_directo.csv"}),
                     [&] {
                         wxString error;
                         if (!EscribeArchivo(rutaCsv, TextoCsv(kAnaliticoHaberes, tabla), error))
                             Falla(error.utf8_string());
                     },
                     [&] { CsvDirecto(tabla, "bench_directo.csv"); }, 3, "archivo"});

    const wxString rutaPdf = RutaTrabajo(kAnaliticoHaberes.archivoPdf);
    banco::Comparacion pdf{"Pdf" + kSufijo, quita({rutaPdf, "bench_directo.pdf"}),
                           [&] {
                               wxString error;
                               if (!EscribePdf(kAnaliticoHaberes, bloque, tabla, rutaPdf, error))
                                   Falla(error.utf8_string());
                           },
                           [&] { banco::LibharuImprimeTabla(latin1, "bench_directo.pdf"); }, 1, "informe"};
    // The bare file checked, untimed: its pages, and every row's folio drawn
    // in order.
    pdf.revisaBucle = [&latin1] {
        banco::RevisaPdf("bench_directo.pdf", banco::PaginasTabla(latin1.size()), banco::Columna(latin1, 2));
    };
    banco::Registra(pdf);

    const int resultado = banco::Ejecuta(argc, argv);

    marco->Destroy();
    banco::Termina();
    wxEntryCleanup();
    return resultado;
}
