// The cash cut of a 10,000-movement day: the refresh into the three grids,
// the CSV export and the PDF export of dlgCorteCaja, each beside a bare loop
// that does the same work with libpq, the toolkit's grid, plain appends and
// system calls, and libharu directly, on the shared alternating rounds. Needs
// the demo database (KAVRO_DB_* settings, from scripts/demo-db env) and a
// display. The day, its client and the server's log of the run's calls are
// removed again at the end, also when a failure ends the run early, and so
// is the working folder.

#include "BancoBD.h"
#include "Comparacion.h"
#include "CorteLibharu.h"
#include "Estado.h"
#include "Importes.h"
#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/Sesion.h"
#include "reports/dlgCorteCaja.h"
#include "reports/pdfxmll.h"
#include "ui/Escritorio.h"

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
#include <filesystem>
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

PGconn* gAdmin = nullptr;

// What the run made, for the clean-up: the client whose day it is, the last
// entry of the server's call log before the run, and the cashier's backend,
// whose calls the log holds.
struct Hecho
{
    std::string cliente, marcaBitacora;
    int pidCajero = 0;
};
Hecho gHecho;

// The day's rows (movements, cash counts, folios, transactions), its contract
// and client, and the log entries of the cashier's calls: the database as it
// was before the run.
void BorraDia()
{
    if (gHecho.cliente.empty())
        return;
    using banco::Sql;
    Sql(gAdmin, "begin");
    Sql(gAdmin, "create temporary table banco_corte_transacciones on commit drop as "
                "select distinct transaccionid from movimiento where clienteid = $1::integer",
        {gHecho.cliente});
    Sql(gAdmin, "delete from movimiento where clienteid = $1::integer", {gHecho.cliente});
    Sql(gAdmin, "delete from tabulacion where transaccionid in (select transaccionid from banco_corte_transacciones)");
    Sql(gAdmin, "delete from folio where referenciaid in (select transaccionid from banco_corte_transacciones)");
    Sql(gAdmin, "delete from transaccion where transaccionid in (select transaccionid from banco_corte_transacciones)");
    Sql(gAdmin, "delete from contrato where clienteid = $1::integer", {gHecho.cliente});
    Sql(gAdmin, "delete from cliente where clienteid = $1::integer", {gHecho.cliente});
    if (gHecho.pidCajero != 0)
        Sql(gAdmin, "delete from kavro_prueba.bitacora_llamadas where llamadaid > $1::bigint and pid = $2::integer",
            {gHecho.marcaBitacora, std::to_string(gHecho.pidCajero)});
    Sql(gAdmin, "commit");
    gHecho.cliente.clear();
    Sql(gAdmin, "vacuum movimiento, tabulacion, folio, transaccion, contrato, cliente, kavro_prueba.bitacora_llamadas");
}

// A free day with 10,000 deposits of one client at branch 1, series A01,
// each in a transaction and folio of its own with a line of cash counted.
// From the client's row on, the clean-up at exit removes it all again.
std::string Prepara()
{
    PGconn* admin = gAdmin;
    gHecho.marcaBitacora = Valor(admin, "select coalesce(max(llamadaid), 0) from kavro_prueba.bitacora_llamadas");
    const std::string fecha = Valor(admin,
        "select d::date::text from generate_series(date '2200-01-01', date '2299-12-31', interval '1 day') d "
        "where not exists (select 1 from transaccion t where t.fecha = d) order by random() limit 1");
    const std::string cliente = Valor(admin,
        "insert into cliente(sucursalid, clave, nombre, paterno, materno) "
        "values (1, 'BENCH-' || pg_backend_pid(), 'Chelo <\"&\">', 'D''Artagnan', 'Núñez') returning clienteid");
    gHecho.cliente = cliente;
    banco::AlTerminar(BorraDia);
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
    return fecha;
}

std::string gFecha;
// The dialog the exports run in, refreshed once for the day.
dlgCorteCaja* gDialogo = nullptr;
wxFrame* gMarco = nullptr;
// The day's movements, as the server gives them.
size_t gFilasDia = 0;

void Falla(const char* que)
{
    std::fprintf(stderr, "%s\n", que);
    std::exit(2);
}

void Comando(dlgCorteCaja* dialogo, int id)
{
    wxCommandEvent evento(wxEVT_TOOL, id);
    dialogo->ProcessWindowEvent(evento);
}

void Comando(int id)
{
    Comando(gDialogo, id);
}

// The day on the dialog's date field, as the cashier picks it.
void FijaDia(dlgCorteCaja* dialogo)
{
    const cFecha dia(gFecha.c_str());
    auto* fecha = dynamic_cast<wxDatePickerCtrl*>(wxWindow::FindWindowByName("fecha", dialogo));
    if (fecha == nullptr)
        Falla("the cut has no date field");
    fecha->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dia.dia),
                               static_cast<wxDateTime::Month>(dia.mes - 1), dia.anio));
}

wxGrid* Rejilla(wxWindow* dialogo, const char* nombre)
{
    auto* rejilla = dynamic_cast<wxGrid*>(wxWindow::FindWindowByName(nombre, dialogo));
    if (rejilla == nullptr)
        Falla("the cut lacks one of its grids");
    return rejilla;
}

// The same amounts as the grids show them, written by hand.
std::string Importe(const char* texto)
{
    char cifra[64];
    return std::string(cifra, banco::ImporteDirecto(texto, cifra));
}

// The three reads of the refresh: summary, cash count, detail.
const char* const kSentenciasCorte[3] = {"select * from rcortecajaresumen($1::integer, $2::text, $3::text)",
                                         "select * from rcortecajatabulacion($1::integer, $2::text, $3::text)",
                                         "select * from rcortecajadetalle($1::integer, $2::text, $3::text)"};

// Three grids of the same columns, filled straight from libpq.
struct RejillasDesnudas
{
    wxGrid* rejillas[3] = {nullptr, nullptr, nullptr};
    int columnas[3] = {5, 3, 14};
    int primeraMoneda[3] = {2, 2, 6};
};
RejillasDesnudas* gDesnudas = nullptr;

// The three reads of a day into the bare grids; each grid is checked to hold
// every row of its read. Gives the detail's rows.
size_t RefrescoDesnudo(const std::string& fecha)
{
    size_t detalle = 0;
    for (int k = 0; k < 3; ++k) {
        PGresult* r = Envia(gConexion, kSentenciasCorte[k], {"1", fecha, "A01"});
        if (PQnfields(r) < gDesnudas->columnas[k])
            Falla("a cut's read lacks columns of its grid");
        wxGrid* g = gDesnudas->rejillas[k];
        g->BeginBatch();
        if (g->GetNumberRows() > 0)
            g->DeleteRows(0, g->GetNumberRows());
        const int filas = PQntuples(r);
        if (filas > 0)
            g->AppendRows(filas);
        char cifra[64];
        for (int f = 0; f < filas; ++f)
            for (int c = 0; c < gDesnudas->columnas[k]; ++c) {
                const char* v = PQgetvalue(r, f, c);
                if (c >= gDesnudas->primeraMoneda[k])
                    g->SetCellValue(f, c, wxString::FromAscii(cifra, banco::ImporteDirecto(v, cifra)));
                else
                    g->SetCellValue(f, c, wxString(v, wxConvISO8859_1, static_cast<size_t>(PQgetlength(r, f, c))));
            }
        g->EnableEditing(false);
        g->EndBatch();
        g->ForceRefresh();
        PQclear(r);
        if (g->GetNumberRows() != filas)
            Falla("a bare grid does not hold its read's rows");
        detalle = static_cast<size_t>(filas);
    }
    return detalle;
}

// The refresh's starting point on each side, untimed: the cut's dialog as it
// opens (its grids holding the opening day's rows) with the day picked, and
// three new bare grids holding the same opening day's rows.
dlgCorteCaja* gRefresco = nullptr;

void CierraRefresco()
{
    if (gRefresco != nullptr) {
        gRefresco->Destroy();
        gRefresco = nullptr;
        wxTheApp->ProcessIdle();
    }
}

void AbreRefresco()
{
    CierraRefresco();
    gRefresco = new dlgCorteCaja(nullptr);
    FijaDia(gRefresco);
}

void NuevasDesnudas()
{
    for (int k = 0; k < 3; ++k) {
        if (gDesnudas->rejillas[k] != nullptr)
            gDesnudas->rejillas[k]->Destroy();
        gDesnudas->rejillas[k] = new wxGrid(gMarco, wxID_ANY);
        gDesnudas->rejillas[k]->CreateGrid(0, gDesnudas->columnas[k], wxGrid::wxGridSelectRows);
    }
    RefrescoDesnudo(std::string(wxDateTime::Today().FormatISODate().utf8_str()));
}

// The grids of both sides hold the same texts, cell by cell; once, before
// the rounds.
void ComparaRejillas()
{
    const char* nombres[3] = {"resumen", "tabulacion", "detalle"};
    for (int k = 0; k < 3; ++k) {
        wxGrid* programa = Rejilla(gRefresco, nombres[k]);
        wxGrid* desnuda = gDesnudas->rejillas[k];
        if (programa->GetNumberRows() != desnuda->GetNumberRows())
            Falla("the bare grids do not hold the program's rows");
        for (int f = 0; f < programa->GetNumberRows(); ++f)
            for (int c = 0; c < gDesnudas->columnas[k]; ++c)
                if (programa->GetCellValue(f, c) != desnuda->GetCellValue(f, c)) {
                    std::fprintf(stderr, "%s (%d, %d): \"%s\" against \"%s\"\n", nombres[k], f, c,
                                 programa->GetCellValue(f, c).utf8_str().data(),
                                 desnuda->GetCellValue(f, c).utf8_str().data());
                    Falla("the bare grids do not show the program's texts");
                }
    }
}

void RegistraRefresco()
{
    // The click on " F2-Actualizar".
    banco::Comparacion refresco(
        "Refresco", nullptr,
        [] {
            Comando(gRefresco, dlgCorteCaja::ID_ACTUALIZAR);
            if (gRefresco->FilasDetalle().size() != gFilasDia)
                Falla("the program's refresh did not bring the day's movements");
        },
        [] {
            if (RefrescoDesnudo(gFecha) != gFilasDia)
                Falla("the bare refresh did not bring the day's movements");
        },
        3, "refresco");
    refresco.preparaProyecto = AbreRefresco;
    refresco.preparaBucle = NuevasDesnudas;
    banco::Registra(refresco);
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
// each of its units) is there and passes the check, and goes, so that every
// side starts from a folder without either file.
void CompruebaYQuita(const char* ruta, bool& escrito, bool (*bueno)(const std::string& contenido),
                     const char* falla)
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
    if (!bueno(contenido)) {
        std::fprintf(stderr, "%s: ", ruta);
        Falla(falla);
    }
    std::remove(ruta);
    escrito = false;
}

bool EsElCsv(const std::string& contenido)
{
    return contenido == gBytesCsv;
}
const char* const kNoEsElCsv = "the file does not hold the cut's CSV bytes";

bool gCsvDelPrograma = false, gCsvDesnudo = false;

void RegistraCsv()
{
    const auto restaura = [] {
        CompruebaYQuita("cortecaja.csv", gCsvDelPrograma, EsElCsv, kNoEsElCsv);
        CompruebaYQuita("desnudo.csv", gCsvDesnudo, EsElCsv, kNoEsElCsv);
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
    // The single rounds of a few milliseconds move with the machine: 30 of
    // them unless the command line says how many.
    for (banco::Comparacion* c : {&archivo, &texto}) {
        c->rondas = 30;
        banco::Registra(*c);
    }
}

// The same server call, then the cut's tables drawn directly with libharu
// (taken out of the server's layout text once, before the rounds).
std::vector<banco::cTablaLibharu> gTablas;
size_t gCeldasPdf = 0;

void PdfDesnudo()
{
    PGresult* r = Envia(gConexion, "select * from fcortecajaxml($1::integer, $2::text, $3::text)",
                        {"1", gFecha, "A01"});
    if (PQntuples(r) != 1 || PQnfields(r) < 4 || PQgetlength(r, 0, 3) == 0)
        Falla("fcortecajaxml gave no layout text");
    PQclear(r);
    std::remove("desnudo.pdf");
    if (banco::LibharuCorte(gTablas, "desnudo.pdf") != gCeldasPdf)
        Falla("the bare cut drew fewer cells than its tables hold");
}

// A PDF written whole: a PDF's header at its start, its end-of-file mark at
// its end.
bool EsUnPdf(const std::string& contenido)
{
    return contenido.compare(0, 5, "%PDF-") == 0 &&
           contenido.find("%%EOF", contenido.size() > 64 ? contenido.size() - 64 : 0) != std::string::npos;
}
const char* const kNoEsUnPdf = "the file is not a whole PDF";

bool gPdfDelPrograma = false, gPdfDesnudo = false;

void RegistraPdf()
{
    // The click on " PDF", up to the file handed to the desktop.
    banco::Comparacion pdf(
        "Pdf",
        [] {
            CompruebaYQuita("cortecaja.pdf", gPdfDelPrograma, EsUnPdf, kNoEsUnPdf);
            CompruebaYQuita("desnudo.pdf", gPdfDesnudo, EsUnPdf, kNoEsUnPdf);
        },
        [] { Comando(dlgCorteCaja::ID_PDF); }, PdfDesnudo, 2, "informe");
    pdf.preparaProyecto = [] { gPdfDelPrograma = true; };
    pdf.preparaBucle = [] { gPdfDesnudo = true; };
    banco::Registra(pdf);
}

} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    // The toolkit gets the program's name alone: the options are the
    // benchmark library's.
    int soloNombre = 1;
    if (!wxEntryStart(soloNombre, argv)) {
        std::fprintf(stderr, "the toolkit did not start (is DISPLAY set?)\n");
        return 2;
    }
    // Clean-ups run last registered first: the folder, the cashier's
    // connection, the day's rows, then the owner's connection.
    gAdmin = AdminDemo();
    banco::AlTerminar([] {
        PQfinish(gAdmin);
        gAdmin = nullptr;
    });
    gFecha = Prepara();

    gConexion = CajeroDemo();
    gHecho.pidCajero = PQbackendPID(gConexion);
    banco::AlTerminar([] {
        if (gConexion != nullptr)
            PQfinish(gConexion);
        gConexion = nullptr;
    });
    gSucursalId = 1;
    gSerie = "A01";
    gNombreSucursal = "Sucursal Centro";
    gAnchoCaracter = 8;

    // A working folder of its own, for the exports; it goes whole at the end.
    std::string carpeta = std::string(wxFileName::GetTempDir().fn_str()) + "/kavro-bench-corte-XXXXXX";
    if (mkdtemp(carpeta.data()) == nullptr)
        Falla("the working folder could not be made");
    banco::AlTerminar([carpeta] {
        std::error_code error;
        std::filesystem::current_path(std::filesystem::temp_directory_path(error), error);
        std::filesystem::remove_all(carpeta, error);
    });
    if (!wxSetWorkingDirectory(carpeta))
        Falla("the working folder could not be entered");

    // The statement trace is part of the measured path; it goes to nowhere,
    // and the report to the terminal's standard error.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        Falla("standard output could not be sent to /dev/null");
    CargaSucursales();
    FijaAperturaEscritorio([](const wxString&) { return true; });

    gDialogo = new dlgCorteCaja(nullptr);
    FijaDia(gDialogo);
    gDialogo->LlenaGrid();
    gFilasDia = gDialogo->FilasDetalle().size();
    if (gFilasDia < 10000)
        Falla("the cut's rows are not the day's movements");

    gMarco = new wxFrame(nullptr, wxID_ANY, "bench");
    gDesnudas = new RejillasDesnudas;
    // Both sides refreshed once, untimed: the bare grids must show what the
    // program's show.
    AbreRefresco();
    Comando(gRefresco, dlgCorteCaja::ID_ACTUALIZAR);
    NuevasDesnudas();
    if (RefrescoDesnudo(gFecha) != gFilasDia)
        Falla("the bare refresh did not bring the day's movements");
    ComparaRejillas();
    RegistraRefresco();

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
    if (gCsvPlano.detalle.size() != gFilasDia)
        Falla("the cut's rows are not the day's movements");
    gCsvDelPrograma = true;
    CompruebaYQuita("cortecaja.csv", gCsvDelPrograma, EsElCsv, kNoEsElCsv);
    RegistraCsv();

    {
        PGresult* r = Envia(gConexion, "select * from fcortecajaxml($1::integer, $2::text, $3::text)",
                            {"1", gFecha, "A01"});
        if (PQntuples(r) != 1 || PQnfields(r) < 4)
            Falla("fcortecajaxml gave no layout text");
        gTablas = banco::TablasDelMarcado(wxString(PQgetvalue(r, 0, 3), wxConvISO8859_1).ToStdWstring());
        PQclear(r);
    }
    gCeldasPdf = banco::CeldasConTexto(gTablas);
    if (gCeldasPdf < 10000)
        Falla("the cut's layout text holds fewer cells than the day's movements");
    RegistraPdf();

    const int resultado = banco::Ejecuta(argc, argv);

    CierraRefresco();
    gDialogo->Destroy();
    gMarco->Destroy();
    wxTheApp->ProcessIdle();
    banco::Termina();
    wxEntryCleanup();
    return resultado;
}
