// The cash cut of a 10,000-movement day: the refresh into the three grids,
// the CSV export and the PDF export of dlgCorteCaja, each beside a bare loop
// that does the same work with libpq, the toolkit's grid, plain appends and
// system calls, and libharu directly. Needs the demo database (KAVRO_DB_*
// settings, from scripts/demo-db env) and a display; prints the ratios (the
// CSV's as the median of alternating rounds).

#include "BancoBD.h"
#include "Comparacion.h"
#include "CorteLibharu.h"
#include "Estado.h"
#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "platform/Escritorio.h"
#include "reports/dlgCorteCaja.h"
#include "reports/pdfxmll.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/datectrl.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/init.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern int gAnchoCaracter;

namespace {

using banco::Envia;

std::string Valor(PGconn* c, const char* sql, const std::vector<std::string>& valores = {})
{
    return banco::Sql(c, sql, valores);
}

// A free day with 10,000 deposits of one client at branch 1, series A01,
// each in a transaction and folio of its own with a line of cash counted.
std::string Prepara()
{
    PGconn* admin = AdminDemo();
    const std::string fecha = Valor(admin,
        "select d::date::text from generate_series(date '2200-01-01', date '2299-12-31', interval '1 day') d "
        "where not exists (select 1 from transaccion t where t.fecha = d) order by random() limit 1");
    const std::string cliente = Valor(admin,
        "insert into cliente(sucursalid, clave, nombre, paterno, materno) "
        "values (1, 'BENCH-' || pg_backend_pid(), 'Chelo <\"&\">', 'D''Artagnan', 'Núñez') returning clienteid");
    const std::string contrato = Valor(admin,
        "insert into contrato(clienteid, sucursalid, productopid, numero, saldo) "
        "values ($1::integer, 1, '01', nextval('contrato_numero_seq'), 0) returning contratoid", {cliente});
    PQclear(Envia(admin,
        "with t as (insert into transaccion(transaccionid, sucursalid, usuario, serie, fecha) "
        "           select nextval('transaccion_seq'), 1, 'cajero1', 'A01', $1::date from generate_series(1, 10000) "
        "           returning transaccionid), "
        "f as (insert into folio(serie, fecha, tipo, referenciaid) select 'A01', $1::date, 2, transaccionid from t "
        "      returning folio, referenciaid), "
        "c as (insert into tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, transaccionid) "
        "      select 1, 17 + t.transaccionid % 14, 1, 10, 10, t.transaccionid from t) "
        "insert into movimiento(transaccionid, folio, tipomovimiento, clienteid, contratoid, serie, fecha, producto, "
        "                       importe, efectivo) "
        "select f.referenciaid, f.folio, 'D', $2::integer, $3::integer, 'A01', $1::date, '01', "
        "       100 + (f.folio % 9000) + 0.25, 0 from f",
        {fecha, cliente, contrato}));
    PQfinish(admin);
    return fecha;
}

std::string gFecha;
dlgCorteCaja* gDialogo = nullptr;
wxFrame* gMarco = nullptr;

void Comando(int id)
{
    wxCommandEvent evento(wxEVT_TOOL, id);
    gDialogo->ProcessWindowEvent(evento);
}

void BM_Refresco(benchmark::State& state)
{
    for (auto _ : state)
        gDialogo->LlenaGrid();
    state.counters["filas"] = static_cast<double>(gDialogo->FilasDetalle().size());
}

// The same amounts as the grids show them, written by hand.
std::string Importe(const char* texto)
{
    char cifra[64];
    std::snprintf(cifra, sizeof cifra, "%.2f", std::strtod(texto, nullptr));
    std::string entera = cifra, resultado;
    const size_t punto = entera.find('.');
    const std::string decimales = entera.substr(punto);
    entera.resize(punto);
    const bool negativo = !entera.empty() && entera[0] == '-';
    if (negativo)
        entera.erase(0, 1);
    for (size_t i = 0; i < entera.size(); ++i) {
        if (i > 0 && (entera.size() - i) % 3 == 0)
            resultado += ',';
        resultado += entera[i];
    }
    return (negativo ? "-" : "") + resultado + decimales;
}

// The three reads of the refresh: summary, cash count, detail.
const char* const kSentenciasCorte[3] = {"select * from rcortecajaresumen($1::integer, $2::text, $3::text)",
                                         "select * from rcortecajatabulacion($1::integer, $2::text, $3::text)",
                                         "select * from rcortecajadetalle($1::integer, $2::text, $3::text)"};

// Three grids of the same columns, filled straight from libpq.
struct RejillasDesnudas
{
    wxGrid* rejillas[3];
    int columnas[3] = {5, 3, 14};
    int primeraMoneda[3] = {2, 2, 6};
};
RejillasDesnudas* gDesnudas = nullptr;

void BM_BucleRefresco(benchmark::State& state)
{
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            PGresult* r = Envia(gConexion, kSentenciasCorte[k], {"1", gFecha, "A01"});
            wxGrid* g = gDesnudas->rejillas[k];
            g->BeginBatch();
            if (g->GetNumberRows() > 0)
                g->DeleteRows(0, g->GetNumberRows());
            g->AppendRows(PQntuples(r));
            for (int f = 0; f < PQntuples(r); ++f)
                for (int c = 0; c < gDesnudas->columnas[k]; ++c) {
                    const char* v = PQgetvalue(r, f, c);
                    if (c >= gDesnudas->primeraMoneda[k])
                        g->SetCellValue(f, c, wxString(Importe(v)));
                    else
                        g->SetCellValue(f, c, wxString(v, wxConvISO8859_1));
                }
            g->EndBatch();
            PQclear(r);
        }
    }
}

void Falla(const char* que)
{
    std::fprintf(stderr, "%s\n", que);
    std::exit(2);
}

// The CSV export's bare loop starts where the program's click does, from the
// rows of the last refresh, here kept as plain bytes: ISO-8859-1 texts as the
// grids show them, made by hand from the server's rows once, before the
// rounds. It joins them in one buffer of the line's exact length and writes
// them the way the program writes every file, with the bare system calls:
// the old file removed, the bytes written to a temporary name, flushed to
// the disk, then renamed.
using cFilaPlana = std::array<std::string, 14>;
struct CsvPlano
{
    std::vector<cFilaPlana> resumen, detalle;
};
CsvPlano gCsvPlano;
// The bytes the bare rows make; the program's file must hold them too.
std::string gBytesCsv;
mode_t gPermisos = 0644;

cFilaPlana FilaPlana(std::initializer_list<std::pair<int, const char*>> campos)
{
    cFilaPlana fila;
    for (const auto& c : campos)
        fila[static_cast<size_t>(c.first)] = c.second;
    return fila;
}

// The rows of one of the refresh's reads, each column the grid shows in its
// place of the CSV line, the amounts formatted as the grids show them.
void AgregaFilasPlanas(std::vector<cFilaPlana>& filas, int k, const std::vector<size_t>& lugares)
{
    PGresult* r = Envia(gConexion, kSentenciasCorte[k], {"1", gFecha, "A01"});
    if (PQnfields(r) < static_cast<int>(lugares.size()))
        Falla("a cut's read lacks columns of the CSV");
    for (int f = 0; f < PQntuples(r); ++f) {
        cFilaPlana fila;
        for (size_t c = 0; c < lugares.size(); ++c) {
            const char* v = PQgetvalue(r, f, static_cast<int>(c));
            fila[lugares[c]] = static_cast<int>(c) >= gDesnudas->primeraMoneda[k] ? Importe(v) : v;
        }
        filas.push_back(std::move(fila));
    }
    PQclear(r);
}

CsvPlano FilasPlanas()
{
    CsvPlano p;
    p.resumen.push_back(FilaPlana({{0, "TP"}, {1, "DESCRIPCI\xD3N"}, {6, "DEPOSITO"}, {7, "RETIRO"}, {8, "SALDO"}}));
    AgregaFilasPlanas(p.resumen, 0, {0, 1, 6, 7, 8});
    p.resumen.emplace_back();
    p.resumen.push_back(FilaPlana({{0, "INSTRUMENTO"}, {6, "CANTIDAD"}, {7, "TOTAL"}}));
    AgregaFilasPlanas(p.resumen, 1, {0, 6, 7});
    p.resumen.emplace_back();
    AgregaFilasPlanas(p.detalle, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    return p;
}

// One line of the bare rows, written through a pointer: each text copied
// whole, a "|" of its own blanked on the way, so the line keeps its fields.
char* LineaPlana(char* p, const cFilaPlana& fila)
{
    for (size_t i = 0; i < fila.size(); ++i) {
        if (i > 0)
            *p++ = '|';
        const char* c = fila[i].data();
        const size_t n = fila[i].size();
        for (size_t k = 0; k < n; ++k)
            p[k] = c[k] == '|' ? ' ' : c[k];
        p += n;
    }
    *p++ = '\r';
    *p++ = '\n';
    return p;
}

size_t LargoPlano(const std::vector<cFilaPlana>& filas)
{
    size_t largo = 0;
    for (const cFilaPlana& fila : filas) {
        largo += fila.size() + 1;
        for (const std::string& campo : fila)
            largo += campo.size();
    }
    return largo;
}

std::string TextoPlano(const CsvPlano& p)
{
    static const char titulos[] = "TP|CLAVE|SERIE|FOLIO|FACTURA|POLIZA|DEPOSITO|RETIRO|INTERES|MORATORIO|IVA|ISR|IDE|TOTAL\r\n";
    std::string texto(LargoPlano(p.resumen) + sizeof titulos - 1 + LargoPlano(p.detalle), '\0');
    char* q = texto.data();
    for (const cFilaPlana& fila : p.resumen)
        q = LineaPlana(q, fila);
    q = std::copy(titulos, titulos + sizeof titulos - 1, q);
    for (const cFilaPlana& fila : p.detalle)
        q = LineaPlana(q, fila);
    if (q != texto.data() + texto.size())
        Falla("the bare CSV text is not the length it was given");
    return texto;
}

void EscribePlano(const char* ruta, const std::string& bytes)
{
    if (unlink(ruta) != 0 && errno != ENOENT)
        Falla("the bare CSV's old file could not be removed");
    char temporal[] = ".desnudo.csv.XXXXXX";
    const int fd = mkstemp(temporal);
    bool escrito = fd >= 0;
    for (size_t hecho = 0; escrito && hecho < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + hecho, bytes.size() - hecho);
        if (n > 0)
            hecho += static_cast<size_t>(n);
        else
            escrito = n < 0 && errno == EINTR;
    }
    escrito = escrito && fsync(fd) == 0 && fchmod(fd, gPermisos) == 0;
    escrito = fd >= 0 && close(fd) == 0 && escrito;
    if (!escrito || std::rename(temporal, ruta) != 0)
        Falla("the bare CSV could not be written");
}

// Between the sides, untimed: the file a side wrote (escrito, set before
// each of its units) is there and holds the cut's bytes, and goes, so that
// every side starts from a folder without either file.
void CompruebaYQuita(const char* ruta, bool& escrito)
{
    std::FILE* f = std::fopen(ruta, "rb");
    if (f == nullptr) {
        if (escrito) {
            std::fprintf(stderr, "%s: ", ruta);
            Falla("the side did not write its file");
        }
        return;
    }
    std::string contenido;
    char bloque[65536];
    for (size_t n; (n = std::fread(bloque, 1, sizeof bloque, f)) > 0;)
        contenido.append(bloque, n);
    std::fclose(f);
    if (contenido != gBytesCsv) {
        std::fprintf(stderr, "%s: ", ruta);
        Falla("the file does not hold the cut's CSV bytes");
    }
    std::remove(ruta);
    escrito = false;
}
bool gCsvDelPrograma = false, gCsvDesnudo = false;

void RegistraCsv(bool rondasPropias)
{
    const auto restaura = [] {
        CompruebaYQuita("cortecaja.csv", gCsvDelPrograma);
        CompruebaYQuita("desnudo.csv", gCsvDesnudo);
    };
    // The click on " CSV": the text and the file.
    banco::Comparacion archivo("Csv_archivo", restaura, [] { Comando(dlgCorteCaja::ID_CSV); },
                               [] { EscribePlano("desnudo.csv", TextoPlano(gCsvPlano)); }, 5, "archivo");
    archivo.preparaProyecto = [] { gCsvDelPrograma = true; };
    archivo.preparaBucle = [] { gCsvDesnudo = true; };
    // The text alone, without the disk's share.
    banco::Comparacion texto(
        "Csv_texto", nullptr,
        [] {
            if (TextoCsvCorte(gDialogo->FilasResumen(), gDialogo->FilasDetalle()).size() != gBytesCsv.size())
                Falla("the program's CSV text changed size");
        },
        [] {
            if (TextoPlano(gCsvPlano).size() != gBytesCsv.size())
                Falla("the bare CSV text changed size");
        },
        20, "texto");
    for (banco::Comparacion* c : {&archivo, &texto}) {
        benchmark::internal::Benchmark* b = banco::Registra(*c);
        if (rondasPropias)
            b->Repetitions(30);
    }
}

void BM_Pdf(benchmark::State& state)
{
    for (auto _ : state)
        Comando(dlgCorteCaja::ID_PDF);
}

// The same server call, then the cut's tables drawn directly with libharu
// (taken out of the server's layout text once, before the rounds).
std::vector<banco::cTablaLibharu> gTablas;

void BM_BuclePdf(benchmark::State& state)
{
    const size_t esperadas = banco::CeldasConTexto(gTablas);
    for (auto _ : state) {
        PGresult* r = Envia(gConexion, "select * from fcortecajaxml($1::integer, $2::text, $3::text)",
                            {"1", gFecha, "A01"});
        if (PQntuples(r) != 1 || PQgetlength(r, 0, 3) == 0) {
            std::fprintf(stderr, "fcortecajaxml gave no layout text\n");
            std::exit(2);
        }
        PQclear(r);
        std::remove("desnudo.pdf");
        if (banco::LibharuCorte(gTablas, "desnudo.pdf") != esperadas) {
            std::fprintf(stderr, "the bare cut drew fewer cells than its tables hold\n");
            std::exit(2);
        }
    }
}

class Reportero : public banco::Informe
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                tiempos[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        // Only the shared rounds go into the summary of medians.
        if (!runs.empty() && runs.front().counters.count("razon") > 0)
            Informe::ReportRuns(runs);
        else
            ConsoleReporter::ReportRuns(runs);
    }
    double Media(const std::string& nombre)
    {
        double s = 0;
        for (double x : tiempos[nombre])
            s += x;
        return tiempos[nombre].empty() ? 0 : s / tiempos[nombre].size();
    }
    std::map<std::string, std::vector<double>> tiempos;
};

} // namespace

BENCHMARK(BM_Refresco)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BucleRefresco)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(BM_BuclePdf)->Unit(benchmark::kMillisecond)->MinTime(5.0);

int main(int argc, char** argv)
{
    // The CSV's comparisons run 30 rounds unless the command line says how many.
    bool rondasDadas = false;
    for (int i = 1; i < argc; ++i)
        rondasDadas = rondasDadas || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "the toolkit did not start (is DISPLAY set?)\n");
        return 2;
    }
    gFecha = Prepara();
    const wxString carpeta = wxFileName::CreateTempFileName("kavro-corte");
    wxRemoveFile(carpeta);
    wxMkdir(carpeta);
    wxSetWorkingDirectory(carpeta);

    gConexion = CajeroDemo();
    gSucursalId = 1;
    gSerie = "A01";
    gNombreSucursal = "Sucursal Centro";
    gAnchoCaracter = 8;
    // The statement trace is part of the measured path; it goes to nowhere,
    // and the report to the terminal's standard error.
    Reportero reportero;
    reportero.SetOutputStream(&std::cerr);
    reportero.SetErrorStream(&std::cerr);
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 2;
    CargaSucursales();
    FijaAperturaEscritorio([](const wxString&) { return true; });

    gDialogo = new dlgCorteCaja(nullptr);
    const cFecha dia(gFecha.c_str());
    auto* fecha = dynamic_cast<wxDatePickerCtrl*>(wxWindow::FindWindowByName("fecha", gDialogo));
    fecha->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dia.dia),
                               static_cast<wxDateTime::Month>(dia.mes - 1), dia.anio));
    gDialogo->LlenaGrid();

    gMarco = new wxFrame(nullptr, wxID_ANY, "bench");
    gDesnudas = new RejillasDesnudas;
    for (int k = 0; k < 3; ++k) {
        gDesnudas->rejillas[k] = new wxGrid(gMarco, wxID_ANY);
        gDesnudas->rejillas[k]->CreateGrid(0, gDesnudas->columnas[k], wxGrid::wxGridSelectRows);
    }

    // What the bare loops start from: the cut's rows as plain bytes (their
    // CSV checked against the program's file), and the tables of the server's
    // layout text.
    gCsvPlano = FilasPlanas();
    gBytesCsv = TextoPlano(gCsvPlano);
    {
        const mode_t mascara = umask(0);
        umask(mascara);
        gPermisos = 0666 & ~mascara;
    }
    Comando(dlgCorteCaja::ID_CSV);
    if (gCsvPlano.detalle.size() < 10000 || gDialogo->FilasDetalle().size() != gCsvPlano.detalle.size())
        Falla("the cut's rows are not the day's movements");
    gCsvDelPrograma = true;
    CompruebaYQuita("cortecaja.csv", gCsvDelPrograma);
    RegistraCsv(!rondasDadas);
    {
        PGresult* r = Envia(gConexion, "select * from fcortecajaxml($1::integer, $2::text, $3::text)",
                            {"1", gFecha, "A01"});
        gTablas = banco::TablasDelMarcado(wxString(PQgetvalue(r, 0, 3), wxConvISO8859_1).ToStdWstring());
        PQclear(r);
    }
    if (banco::CeldasConTexto(gTablas) < 10000)
        return 2;
    benchmark::RunSpecifiedBenchmarks(&reportero);
    const std::pair<const char*, const char*> pares[] = {
        {"BM_Refresco", "BM_BucleRefresco"}, {"BM_Pdf", "BM_BuclePdf"}};
    for (const auto& par : pares) {
        const double a = reportero.Media(par.first), b = reportero.Media(par.second);
        if (a > 0 && b > 0)
            std::fprintf(stderr, "ratio %s / %s: %.2f\n", par.first, par.second, a / b);
    }
    reportero.Resume();
    gDialogo->Destroy();
    gMarco->Destroy();
    benchmark::Shutdown();
    return 0;
}
