// The PDF receipts of a folio through ImprimeRecibosPdf (" PDF" up to the
// joined file handed to the desktop), beside a plain loop that asks the
// server the same questions on one connection, writes each FDF file as the
// program does (a temporary name, flushed to the disk, renamed into place)
// and runs the same pdftk commands with the same start-up options for its
// Java runtime: the fills side by side, at most one per core, each waited
// for and checked in row order, then the join. A folio of three receipts, as
// a cashier prints most days, and one of twenty. After each side the joined
// file it made is checked, untimed (its number of pages, and each page's
// folio and total as pdftk reads them back), and the working folder is
// emptied of everything but the form before each side. Reads the demo
// database from the KAVRO_DB_* settings (scripts/demo-db env); the folios
// registered for it and the clients they deposit to are removed at the end.

#include "BancoBD.h"
#include "cashier/Recibos.h"
#include "data/Conexion.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Llamada.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "platform/Archivos.h"
#include "ui/Escritorio.h"

#include "Comparacion.h"
#include "Estado.h"

#include <wx/filefn.h>
#include <wx/init.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string gCarpeta;

void Falla(const std::string& que)
{
    std::fprintf(stderr, "%s\n", que.c_str());
    std::exit(2);
}

// The bench's clients, each with a savings contract (Prepara), by their
// contract ids in the order they were made.
std::vector<int> gContratos;
std::map<int, int> gClienteDe;

// As many clients of the bench's own as the longest folio has receipts, each
// with a savings contract of the branch: their keys start with prefijo.
void Prepara(PGconn* admin, const std::string& prefijo, int clientes)
{
    PGresult* r = banco::Envia(admin,
        "with k as (insert into cliente(sucursalid, clave, nombre, paterno, materno) "
        "           select 1, $1 || n, 'Cliente ' || n, 'De', 'Recibo' from generate_series(1, $2::integer) n "
        "           returning clienteid) "
        "insert into contrato(clienteid, sucursalid, productopid, numero) "
        "select clienteid, 1, '01', nextval('contrato_numero_seq') from k order by clienteid "
        "returning contratoid, clienteid",
        {prefijo, std::to_string(clientes)});
    for (int i = 0; i < PQntuples(r); ++i) {
        gContratos.push_back(std::atoi(PQgetvalue(r, i, 0)));
        gClienteDe[gContratos.back()] = std::atoi(PQgetvalue(r, i, 1));
    }
    PQclear(r);
    std::sort(gContratos.begin(), gContratos.end());
}

// A folio of deposits, one to each of the first `recibos` clients: one
// receipt each, in the order they were registered.
int RegistraFolio(int recibos)
{
    cTransaccion().Limpia();
    for (int i = 0; i < recibos; ++i) {
        cDeposito d;
        d.contratoid = gContratos.at(i);
        d.clienteid = gClienteDe[d.contratoid];
        d.numero = 0;
        CopiaCampo(d.serie, "A01");
        CopiaCampo(d.producto, "01");
        d.importe = 100 + i;
        AgregaPendiente(gDepositos, d);
    }
    cTransaccion transaccion;
    transaccion.fecha = cFecha::Hoy();
    try {
        transaccion.Registra();
    } catch (const cExcepcion& e) {
        Falla(std::string("registration refused: ") + e.what());
    }
    const int folio = transaccion.LeeFolioInicial(transaccion.transaccionid);
    cTransaccion().Limpia();
    return folio;
}

// The joined file a side made, read back: as many pages as receipts, and
// on each the folio's number (series and six digits), a member's name and a
// total.
void RevisaUnion(int folio, int recibos)
{
    const std::string salida = gCarpeta + "/recibot.pdf";
    const int paginas = PaginasPdf(wxString::FromUTF8(salida));
    if (paginas != recibos)
        Falla("the joined file has " + std::to_string(paginas) + " pages instead of " + std::to_string(recibos));
    FILE* lectura = popen(("pdftk '" + salida + "' dump_data_fields_utf8").c_str(), "r");
    if (lectura == nullptr)
        Falla("pdftk could not read the joined file");
    std::map<std::string, std::string> campos;
    std::string nombre;
    char linea[4096];
    while (std::fgets(linea, sizeof linea, lectura)) {
        std::string l = linea;
        if (!l.empty() && l.back() == '\n')
            l.pop_back();
        if (l.rfind("FieldName: ", 0) == 0)
            nombre = l.substr(11);
        else if (l.rfind("FieldValue: ", 0) == 0)
            campos[nombre] = l.substr(12);
    }
    pclose(lectura);
    char numero[32];
    std::snprintf(numero, sizeof numero, "A01-%06d", folio);
    for (int i = 0; i < recibos; ++i) {
        // The join names the fields of the second page on "1.", and so on.
        const std::string p = i == 0 ? std::string() : std::to_string(i) + ".";
        if (campos[p + "folio"] != numero || campos[p + "total"].empty() || campos[p + "nombre"].empty())
            Falla("page " + std::to_string(i + 1) + " holds folio '" + campos[p + "folio"] + "', name '" +
                  campos[p + "nombre"] + "' and total '" + campos[p + "total"] + "'");
    }
}

// The working folder as each side starts: the form alone.
void VaciaCarpeta()
{
    for (const auto& f : std::filesystem::directory_iterator(gCarpeta))
        if (f.path().filename() != "recibo.pdf")
            std::filesystem::remove_all(f.path());
}

// The program's path.
void ImprimePrograma(int folio)
{
    if (!ImprimeRecibosPdf(nullptr, cFecha::Hoy(), wxString::Format("%d", folio), "A01"))
        Falla("the receipts were not made");
}

// The class-data archive the program's first run of pdftk left in the cache
// folder: the bare loop's runs map the same one.
std::string ArchivoDeClases()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    const std::filesystem::path carpeta =
        std::filesystem::path(cache && cache[0] == '/' ? cache : std::string(home ? home : "") + "/.cache") / "kavro";
    std::filesystem::path elegido;
    std::error_code error;
    for (const auto& f : std::filesystem::directory_iterator(carpeta, error))
        if (f.path().extension() == ".jsa" &&
            (elegido.empty() || f.last_write_time() > std::filesystem::last_write_time(elegido)))
            elegido = f.path();
    return elegido.string();
}

struct Bucle
{
    PGconn* c;
    std::vector<std::string> entorno;

    // Starts a pdftk run reading entrada (or nothing) as its standard input.
    pid_t Arranca(const std::vector<std::string>& argumentos, int entrada) const
    {
        std::vector<char*> argv, envp;
        for (const auto& a : argumentos)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "JAVA_TOOL_OPTIONS=", 18) != 0)
                envp.push_back(*e);
        for (const auto& e : entorno)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t acciones;
        posix_spawn_file_actions_init(&acciones);
        if (entrada >= 0)
            posix_spawn_file_actions_adddup2(&acciones, entrada, 0);
        pid_t pid;
        const int error = posix_spawnp(&pid, argv[0], &acciones, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&acciones);
        return error == 0 ? pid : -1;
    }

    static int Espera(pid_t pid)
    {
        int estado = 0;
        if (pid < 0 || waitpid(pid, &estado, 0) < 0)
            return -1;
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }

    PGresult* Pide(const char* sql, const std::vector<std::string>& valores) const
    {
        std::vector<const char*> v;
        for (const auto& s : valores)
            v.push_back(s.c_str());
        PGresult* r = PQexecParams(c, sql, static_cast<int>(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
        // A loop that fails would look fast: it ends the benchmark instead.
        if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) < 1)
            Falla(std::string(sql) + ": " + PQresultErrorMessage(r));
        return r;
    }

    // The FDF text as the program writes it: beside the final name, flushed
    // to the disk, renamed over it; open for reading as it was written.
    static int EscribeFdf(const std::string& ruta, const std::string& texto)
    {
        const std::string temporal = ruta + ".tmp";
        const int fd = open(temporal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const std::string linea = texto + "\r\n";
        const bool bien = fd >= 0 && write(fd, linea.data(), linea.size()) == static_cast<ssize_t>(linea.size()) &&
                          fsync(fd) == 0;
        if (fd >= 0)
            close(fd);
        if (!bien || std::rename(temporal.c_str(), ruta.c_str()) != 0)
            Falla("the FDF file could not be written");
        const int lectura = open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
        if (lectura < 0)
            Falla("the FDF file could not be read");
        return lectura;
    }

    static bool Escrito(const std::string& ruta)
    {
        struct stat datos;
        return stat(ruta.c_str(), &datos) == 0 && datos.st_size > 0;
    }

    void operator()(int folio) const
    {
        const char* const fdf[] = {"select * from rfichadispercion($1::integer, $2::text, $3::integer)",
                                   "select * from rfolio($1::integer, $2::text, $3::integer)",
                                   "select * from rfichaprestamo($1::integer, $2::text, $3::integer)"};
        const std::string forma = gCarpeta + "/recibo.pdf", archivoFdf = gCarpeta + "/recibo.fdf",
                          salida = gCarpeta + "/recibot.pdf";
        PGresult* tipo = Pide("select * from ftipodefolio($1::integer, $2::text, $3::date)",
                              {std::to_string(folio), "A01", cFecha::Hoy().textoAmd});
        const int clase = std::atoi(PQgetvalue(tipo, 0, 0));
        const std::string referencia = PQgetvalue(tipo, 0, 1);
        PQclear(tipo);
        if (clase < 1 || clase > 3)
            Falla("the folio is of no kind with receipts");
        PGresult* movimientos = Pide("select * from smovimiento($1::integer, $2::text)", {referencia, "A01"});
        struct Llenado
        {
            std::string pagina;
            pid_t pid;
            int fdf;
        };
        std::deque<Llenado> enCurso;
        const size_t aLaVez = std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::string> paginas;
        auto terminaPrimero = [&] {
            const Llenado ll = enCurso.front();
            enCurso.pop_front();
            const int estado = Espera(ll.pid);
            close(ll.fdf);
            if (estado != 0 || !Escrito(ll.pagina))
                Falla("pdftk fill_form failed");
            paginas.push_back(ll.pagina);
        };
        int anterior = 0;
        for (int i = 0; i < PQntuples(movimientos); ++i) {
            const int clave = std::atoi(PQgetvalue(movimientos, i, 4));
            if (clave == anterior)
                continue;
            anterior = clave;
            PGresult* r = Pide(fdf[clase - 1], {referencia, "A01", std::to_string(clave)});
            const int entrada = EscribeFdf(archivoFdf, PQgetvalue(r, 0, 0));
            PQclear(r);
            char nombre[32];
            std::snprintf(nombre, sizeof nombre, "/recibo-%02i.pdf", i);
            if (enCurso.size() >= aLaVez)
                terminaPrimero();
            const std::string pagina = gCarpeta + nombre;
            enCurso.push_back(
                {pagina, Arranca({"pdftk", forma, "fill_form", "-", "output", pagina, "dont_ask"}, entrada), entrada});
        }
        PQclear(movimientos);
        while (!enCurso.empty())
            terminaPrimero();
        std::vector<std::string> union_{"pdftk"};
        union_.insert(union_.end(), paginas.begin(), paginas.end());
        union_.insert(union_.end(), {"cat", "output", salida, "dont_ask"});
        if (Espera(Arranca(union_, -1)) != 0 || !Escrito(salida))
            Falla("pdftk cat failed");
    }
};

} // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    // The clean-ups, run at the end or when a failure ends the run early,
    // last registered first: the working folder, the cashier's connections,
    // the folios registered and the balances put back, the owner's
    // connection.
    PGconn* admin = AdminDemo();
    banco::AlTerminar([admin] { PQfinish(admin); });
    // The bench's clients bear the owner's connection in their keys.
    const std::string prefijo = "BR" + std::to_string(PQbackendPID(admin)) + "-";
    const std::string contratos = "clienteid in (select clienteid from cliente where clave like '" + prefijo + "%')";
    banco::AlTerminar([admin, prefijo, contratos] {
        banco::Sql(admin, "delete from contrato where " + contratos);
        banco::Sql(admin, "delete from cliente where clave like $1 || '%'", {prefijo});
    });
    Prepara(admin, prefijo, 20);
    banco::Estado estado(admin);
    estado.Registros()
        .Cambiadas("contrato", "contratoid", contratos)
        .Cambiadas("usuario", "serie", "serie = 'A01'");
    estado.Marca();
    banco::AlTerminar([&estado] { estado.Restaura(); });

    gConexion = CajeroDemo();
    banco::AlTerminar([] {
        FijaResultado(gResultadoMovimientos, nullptr);
        LimpiaResultado();
        PQfinish(gConexion);
        gConexion = nullptr;
    });
    gSucursalId = 1;
    gSerie = "A01";
    const int tres = RegistraFolio(3), veinte = RegistraFolio(20);

    char plantilla[] = "/tmp/kavro-bench-recibos-XXXXXX";
    if (mkdtemp(plantilla) == nullptr)
        Falla("the working folder could not be made");
    gCarpeta = plantilla;
    banco::AlTerminar([] {
        std::error_code error;
        std::filesystem::current_path("/tmp", error);
        std::filesystem::remove_all(gCarpeta, error);
    });
    // The form of the source tree this program was built from.
    std::filesystem::copy_file(KAVRO_SOURCE_DIR "/resources/recibo.pdf", gCarpeta + "/recibo.pdf");
    wxSetWorkingDirectory(gCarpeta);
    // The joined file is made, not shown.
    FijaAperturaEscritorio([](const wxString&) { return true; });

    // The statement trace is part of the measured path; it goes to nowhere,
    // and the report to the terminal's standard error.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::exit(2);

    // Once before the rounds, untimed: the first run of pdftk after an
    // installation makes its class-data archive.
    ImprimePrograma(tres);
    const std::string archivo = ArchivoDeClases();
    if (archivo.empty())
        Falla("no class-data archive of pdftk was made");
    std::string opciones = std::string("JAVA_TOOL_OPTIONS=") + kOpcionesJavaPdftk + " -XX:SharedArchiveFile=" + archivo;
    if (const char* propias = std::getenv("JAVA_TOOL_OPTIONS"); propias && propias[0])
        opciones += std::string(" ") + propias;
    Bucle bucle{CajeroDemo(), {opciones}};
    banco::AlTerminar([&bucle] { PQfinish(bucle.c); });

    for (const auto& [folio, recibos, rondas] : {std::tuple{tres, 3, 10}, std::tuple{veinte, 20, 4}}) {
        banco::Comparacion c;
        c.nombre = "Recibos_pdf_" + std::to_string(recibos);
        c.unidad = "folio";
        c.rondas = rondas;
        c.restaura = VaciaCarpeta;
        c.proyecto = [folio = folio] { ImprimePrograma(folio); };
        c.bucle = [&bucle, folio = folio] { bucle(folio); };
        c.revisaProyecto = c.revisaBucle = [folio = folio, recibos = recibos] { RevisaUnion(folio, recibos); };
        banco::Registra(c);
    }
    const int resultado = banco::Ejecuta(argc, argv);
    banco::Termina();
    return resultado;
}
