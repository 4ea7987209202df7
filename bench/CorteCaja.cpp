// The cash cut of a 10,000-movement day: the refresh into the three grids,
// the CSV export and the PDF export of dlgCorteCaja, each beside a bare loop
// that does the same work with libpq, the toolkit's grid, stdio and libharu
// directly. Needs the demo database (KAVRO_DB_* settings, from
// scripts/demo-db env) and a display; prints the three ratios.

#include "BancoBD.h"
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

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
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
    const char* sentencias[3] = {"select * from rcortecajaresumen($1::integer, $2::text, $3::text)",
                                 "select * from rcortecajatabulacion($1::integer, $2::text, $3::text)",
                                 "select * from rcortecajadetalle($1::integer, $2::text, $3::text)"};
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            PGresult* r = Envia(gConexion, sentencias[k], {"1", gFecha, "A01"});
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

void BM_Csv(benchmark::State& state)
{
    for (auto _ : state)
        Comando(dlgCorteCaja::ID_CSV);
}

// The same bytes the program writes, written whole with stdio: the text is
// taken from the program's own file once, before the rounds.
std::string gTextoCsv;

void BM_BucleCsv(benchmark::State& state)
{
    for (auto _ : state) {
        std::remove("desnudo.csv");
        std::FILE* f = std::fopen("desnudo.csv", "wb");
        if (f == nullptr || std::fwrite(gTextoCsv.data(), 1, gTextoCsv.size(), f) != gTextoCsv.size() ||
            std::fclose(f) != 0) {
            std::fprintf(stderr, "desnudo.csv could not be written\n");
            std::exit(2);
        }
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

class Reportero : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                tiempos[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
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
BENCHMARK(BM_Csv)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BucleCsv)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond)->MinTime(5.0);
BENCHMARK(BM_BuclePdf)->Unit(benchmark::kMillisecond)->MinTime(5.0);

int main(int argc, char** argv)
{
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

    // What the bare loops write: the program's CSV text, and the tables of the
    // server's layout text.
    Comando(dlgCorteCaja::ID_CSV);
    {
        std::FILE* f = std::fopen("cortecaja.csv", "rb");
        if (f == nullptr)
            return 2;
        char bloque[65536];
        for (size_t n; (n = std::fread(bloque, 1, sizeof bloque, f)) > 0;)
            gTextoCsv.append(bloque, n);
        std::fclose(f);
        PGresult* r = Envia(gConexion, "select * from fcortecajaxml($1::integer, $2::text, $3::text)",
                            {"1", gFecha, "A01"});
        gTablas = banco::TablasDelMarcado(wxString(PQgetvalue(r, 0, 3), wxConvISO8859_1).ToStdWstring());
        PQclear(r);
    }
    if (gTextoCsv.empty() || banco::CeldasConTexto(gTablas) < 10000)
        return 2;
    benchmark::RunSpecifiedBenchmarks(&reportero);
    const std::pair<const char*, const char*> pares[] = {
        {"BM_Refresco", "BM_BucleRefresco"}, {"BM_Csv", "BM_BucleCsv"}, {"BM_Pdf", "BM_BuclePdf"}};
    for (const auto& par : pares) {
        const double a = reportero.Media(par.first), b = reportero.Media(par.second);
        if (a > 0 && b > 0)
            std::fprintf(stderr, "ratio %s / %s: %.2f\n", par.first, par.second, a / b);
    }
    gDialogo->Destroy();
    gMarco->Destroy();
    benchmark::Shutdown();
    return 0;
}
