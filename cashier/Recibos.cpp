#include "cashier/Recibos.h"

#include "data/Conexion.h"
#include "data/Folios.h"
#include "data/Latin1.h"
#include "data/Llamada.h"
#include "data/Traza.h"
#include "data/Valores.h"
#include "platform/Archivos.h"
#include "platform/Programas.h"
#include "ui/Dialogos.h"
#include "ui/EnLinea.h"
#include "ui/Impresion.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

const cFuncionesRecibo kDispersion = {TextoReciboDispersion, FdfReciboDispersion};
const cFuncionesRecibo kFolio = {TextoReciboNormal, FdfReciboNormal};
const cFuncionesRecibo kPrestamo = {TextoReciboAbono, FdfReciboAbono};

const char* const kForma = "recibo.pdf";
const char* const kFdf = "recibo.fdf";
const char* const kUnion = "recibot.pdf";

// A file of the working folder by its absolute path, so that pdftk and the
// desktop get the same file whatever they take a relative name against.
wxString EnTrabajo(const wxString& nombre)
{
    return wxFileName(wxGetCwd(), nombre).GetFullPath();
}

std::string Ruta(const wxString& ruta)
{
    return std::string(ruta.fn_str());
}

// Deletes a file when it is there; false, with the reason, when it stays.
bool Quita(const wxString& ruta, wxString& motivo)
{
    if (!wxFileExists(ruta) || std::remove(ruta.fn_str()) == 0)
        return true;
    motivo = wxString::Format("No se pudo borrar el archivo %s: %s", wxFileName(ruta).GetFullName(),
                              MotivoSistema(errno));
    return false;
}

// The file a program name runs, looked up on PATH as the spawn does; empty
// when there is none.
std::string EnRuta(const std::string& programa)
{
    const char* ruta = std::getenv("PATH");
    std::string carpetas = ruta ? ruta : "";
    for (size_t inicio = 0; inicio <= carpetas.size();) {
        size_t fin = carpetas.find(':', inicio);
        if (fin == std::string::npos)
            fin = carpetas.size();
        const std::string carpeta = fin > inicio ? carpetas.substr(inicio, fin - inicio) : ".";
        const std::string archivo = carpeta + "/" + programa;
        if (access(archivo.c_str(), X_OK) == 0) {
            char real[PATH_MAX];
            return realpath(archivo.c_str(), real) ? real : archivo;
        }
        inicio = fin + 1;
    }
    return std::string();
}

// The archive of pdftk's Java classes in the user's cache folder, its name
// drawn from the pdftk and java the PATH leads to, so that another version
// of either makes an archive of its own. Empty when there is no cache folder
// or its path could not be passed to Java (it splits the options at spaces).
std::string ArchivoClasesPdftk()
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::string carpeta = cache && cache[0] == '/' ? std::string(cache)
                          : home && home[0] == '/' ? std::string(home) + "/.cache"
                                                   : std::string();
    if (carpeta.empty())
        return std::string();
    carpeta += "/kavro";
    std::error_code error;
    std::filesystem::create_directories(carpeta, error);
    if (error || carpeta.find_first_of(" \t\n\"'\\") != std::string::npos)
        return std::string();
    unsigned long long huella = 1469598103934665603ull;
    for (const std::string& programa : {EnRuta("pdftk"), EnRuta("java")}) {
        struct stat datos {};
        const std::string marca = programa + (stat(programa.c_str(), &datos) == 0
                                                  ? "|" + std::to_string(datos.st_size) + "|" +
                                                        std::to_string(datos.st_mtim.tv_sec) + "|" +
                                                        std::to_string(datos.st_mtim.tv_nsec)
                                                  : std::string());
        for (const unsigned char c : marca)
            huella = (huella ^ c) * 1099511628211ull;
    }
    char nombre[40];
    std::snprintf(nombre, sizeof nombre, "/pdftk-%016llx.jsa", huella);
    return carpeta + nombre;
}

} // namespace

const char* const kOpcionesJavaPdftk =
    "-Xshare:auto -XX:TieredStopAtLevel=1 -Xlog:disable -Xlog:all=warning:stderr -Xlog:cds=off:stderr";

namespace {

// The start-up options of a pdftk run, the class-data archive's option
// given (or none), the user's own Java options after them, so they win.
std::string OpcionesPdftk(const std::string& clases)
{
    std::string opciones = kOpcionesJavaPdftk + clases;
    if (const char* propias = std::getenv("JAVA_TOOL_OPTIONS"); propias && propias[0])
        opciones += std::string(" ") + propias;
    return "JAVA_TOOL_OPTIONS=" + opciones;
}

// Starts pdftk mapping the class-data archive; it does not wait.
pid_t ArrancaPdftk(const std::vector<std::string>& argumentos, const std::string& archivo, int entrada)
{
    return ArrancaPrograma(argumentos, {OpcionesPdftk(" -XX:SharedArchiveFile=" + archivo)}, entrada);
}

// Waits for a run started by ArrancaPdftk. One that failed may have met a
// damaged archive: the archive is deleted (the next run makes it again) and
// the command runs once more without it, from the start of its input.
int TerminaPdftk(pid_t pid, const std::vector<std::string>& argumentos, const std::string& archivo, int entrada)
{
    const int estado = EsperaPrograma(pid);
    if (estado == 0)
        return 0;
    std::error_code error;
    std::filesystem::remove(archivo, error);
    if (entrada >= 0)
        lseek(entrada, 0, SEEK_SET);
    return EjecutaPrograma(argumentos, {OpcionesPdftk("")}, entrada);
}

// Runs pdftk with the command line given and waits for it. pdftk is a Java
// program: most of a run is the Java runtime starting. The child alone gets
// start-up options: the quick compiler only (a run is short) and the
// class-data archive of pdftk's classes, made by the first run and mapped by
// every later one. The archive is written under a name of this process and
// renamed into place whole, and those of other versions are then deleted;
// one that is damaged all the same makes the runtime fail, and then it is
// deleted and the command runs once more without it. entrada, when given,
// is the program's standard input.
int EjecutaPdftk(const std::vector<std::string>& argumentos, int entrada = -1)
{
    const std::string archivo = ArchivoClasesPdftk();
    if (archivo.empty())
        return EjecutaPrograma(argumentos, {OpcionesPdftk("")}, entrada);
    std::error_code error;
    if (access(archivo.c_str(), R_OK) == 0)
        return TerminaPdftk(ArrancaPdftk(argumentos, archivo, entrada), argumentos, archivo, entrada);
    const std::string nuevo = archivo + "." + std::to_string(getpid()) + ".tmp";
    const int estado = EjecutaPrograma(argumentos, {OpcionesPdftk(" -XX:ArchiveClassesAtExit=" + nuevo)}, entrada);
    const bool completo = estado == 0 && std::filesystem::file_size(nuevo, error) > 0 && !error;
    if (completo)
        std::filesystem::rename(nuevo, archivo, error);
    if (!completo || error) {
        std::filesystem::remove(nuevo, error);
        return estado;
    }
    // The archives of other versions of pdftk or java are not used again:
    // the folder keeps one.
    const std::filesystem::path hecho(archivo);
    for (const auto& otro : std::filesystem::directory_iterator(hecho.parent_path(), error)) {
        const std::string nombre = otro.path().filename().string();
        if (otro.path() != hecho && nombre.rfind("pdftk-", 0) == 0 && otro.path().extension() == ".jsa")
            std::filesystem::remove(otro.path(), error);
    }
    return estado;
}

// What a pdftk run left: empty when it ended well and its output is a
// whole PDF of at least the pages expected; otherwise the reason, and a cut
// output is deleted so that it is never taken for a good one.
wxString RevisaPdftk(int estado, const wxString& salida, int paginas)
{
    const wxString nombre = wxFileName(salida).GetFullName();
    if (estado != 0) {
        wxRemoveFile(salida);
        return estado < 0 ? wxString::FromUTF8("No se pudo ejecutar pdftk")
                          : wxString::Format(wxString::FromUTF8("pdftk terminó con el estado %d al escribir %s"),
                                             estado, nombre);
    }
    if (!wxFileExists(salida))
        return wxString::Format(wxString::FromUTF8("pdftk no escribió el archivo %s"), nombre);
    if (PaginasPdf(salida) < paginas) {
        wxRemoveFile(salida);
        return wxString::Format(wxString::FromUTF8("pdftk dejó incompleto el archivo %s"), nombre);
    }
    return wxString();
}

// One receipt's page being filled: pdftk reads the FDF text from an open
// descriptor of the file as it was written for this receipt, so the next
// receipt's text may replace "recibo.fdf" while this run still reads.
struct cLlenado
{
    wxString pagina;
    std::vector<std::string> argumentos;
    int fdf = -1;
    pid_t pid = -1;    // a run under way, mapping the archive
    int estado = -1;   // the exit status of a run already waited for
};

// The number of pages filled at once: the machine's cores.
size_t LlenadosALaVez()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

// Fills one page per receipt and joins them; the reason of the first
// failure, empty when "recibot.pdf" is whole. The pages are filled side by
// side (the fills do not depend on one another), at most one per core; each
// run is waited for and checked in row order, and the join takes them in
// that order.
wxString GeneraRecibot(const cFolioRecibo& folio, const cFuncionesRecibo& funciones)
{
    const wxString forma = EnTrabajo(kForma), fdf = EnTrabajo(kFdf), salida = EnTrabajo(kUnion);
    wxLogNull sinAvisos;
    wxString motivo;
    // The FDF text of an earlier print must not fill this one's pages.
    if (!Quita(fdf, motivo))
        return motivo;
    if (!wxFileExists(forma))
        return wxString::Format(wxString::FromUTF8("No se encontró el formato %s"), kForma);

    const std::string archivo = ArchivoClasesPdftk();
    const size_t aLaVez = LlenadosALaVez();
    std::deque<cLlenado> enCurso;
    std::vector<wxString> paginas;
    int hojas = 0;
    // The first fill that failed, in row order: it is the one told, and
    // once it is known no further fill starts.
    wxString fallaLlenado;
    auto terminaPrimero = [&] {
        cLlenado& llenado = enCurso.front();
        if (llenado.pid > 0)
            llenado.estado = TerminaPdftk(llenado.pid, llenado.argumentos, archivo, llenado.fdf);
        close(llenado.fdf);
        const wxString falla = RevisaPdftk(llenado.estado, llenado.pagina, 1);
        if (!falla.empty() && fallaLlenado.empty())
            fallaLlenado = falla;
        if (falla.empty()) {
            hojas += PaginasPdf(llenado.pagina);
            paginas.push_back(llenado.pagina);
        }
        enCurso.pop_front();
    };

    const std::vector<int> claves = ClavesDeMovimientos();
    for (const int fila : FilasDeRecibo(claves)) {
        if (!fallaLlenado.empty())
            break;
        wxString texto;
        if (!funciones.fdf(folio.referencia, folio.serie, claves[fila], texto) || texto.empty()) {
            motivo = wxString::FromUTF8("El servidor no devolvió el texto del recibo");
            break;
        }
        if (!EscribeFdf(fdf, texto, &motivo))
            break;
        const wxString pagina = EnTrabajo(NombrePagina(fila));
        if (!Quita(pagina, motivo))
            break;
        const int entrada = open(fdf.fn_str(), O_RDONLY | O_CLOEXEC);
        if (entrada < 0) {
            motivo = wxString::Format("No se pudo leer el archivo %s: %s", kFdf, MotivoSistema(errno));
            break;
        }
        if (enCurso.size() >= aLaVez)
            terminaPrimero();
        if (!fallaLlenado.empty()) {
            close(entrada);
            break;
        }
        cLlenado llenado{pagina, ArgumentosLlenado(forma, "-", pagina), entrada};
        // Without the archive the run makes it, alone; the later ones map it.
        if (!archivo.empty() && access(archivo.c_str(), R_OK) == 0)
            llenado.pid = ArrancaPdftk(llenado.argumentos, archivo, entrada);
        else
            llenado.estado = EjecutaPdftk(llenado.argumentos, entrada);
        enCurso.push_back(std::move(llenado));
    }
    while (!enCurso.empty())
        terminaPrimero();
    if (!fallaLlenado.empty())
        return fallaLlenado;
    if (!motivo.empty())
        return motivo;
    if (paginas.empty())
        return wxString::FromUTF8("El folio no tiene recibos que imprimir");

    // Deleted first, so that a join that fails cannot leave the previous
    // folio's receipts to be taken for this one's.
    if (!Quita(salida, motivo))
        return motivo;
    return RevisaPdftk(EjecutaPdftk(ArgumentosUnion(paginas, salida)), salida, hojas);
}

} // namespace

const cFuncionesRecibo* FuncionesRecibo(int tipo)
{
    switch (tipo) {
    case 1: return &kDispersion;
    case 2: return &kFolio;
    case 3: return &kPrestamo;
    }
    return nullptr;
}

cFolioRecibo LeeFolioRecibo(const cFecha& fecha, const wxString& folio, const wxString& serie)
{
    EscribeTraza("Reimprimiendo folio");
    cFolioRecibo leido;
    leido.serie = serie;
    // Only the leading digits count: a field with none asks for folio 0.
    const long numero = std::strtol(ALatin1(folio).c_str(), nullptr, 10);

    const cTipoFolio tipo = TipoDeFolio(numero, serie, fecha);
    leido.tipo = tipo.tipo;
    leido.referencia = tipo.referencia;
    if (FuncionesRecibo(leido.tipo) == nullptr)
        return leido;

    LeeMovimientosDeFolio(leido.referencia, serie);
    return leido;
}

std::vector<int> FilasDeRecibo(const std::vector<int>& claves)
{
    std::vector<int> filas;
    int anterior = 0;
    for (size_t i = 0; i < claves.size(); ++i) {
        if (claves[i] != anterior)
            filas.push_back(static_cast<int>(i));
        anterior = claves[i];
    }
    return filas;
}

void BorraRecibos()
{
    const wxString carpeta = wxGetCwd();
    wxDir dir(carpeta);
    if (!dir.IsOpened())
        return;
    // The listing first, so that deleting does not disturb the walk.
    std::vector<wxString> nombres;
    wxString nombre;
    for (bool hay = dir.GetFirst(&nombre, "recibo-*.pdf", wxDIR_FILES); hay; hay = dir.GetNext(&nombre))
        nombres.push_back(nombre);
    for (const wxString& n : nombres) {
        const wxString ruta = wxFileName(carpeta, n).GetFullPath();
        if (!wxFileExists(ruta))
            continue;
        // A page that cannot be deleted is left; the others still go.
        if (!wxRemoveFile(ruta))
            continue;
        EscribeTraza(ruta);
    }
}

wxString NombrePagina(int fila)
{
    return wxString::Format("recibo-%02i.pdf", fila);
}

bool EscribeFdf(const wxString& ruta, const wxString& texto, wxString* motivo)
{
    // Written beside the final file and renamed over it only when complete.
    wxString error;
    if (EscribeArchivoEntero(ruta, texto.utf8_string() + "\r\n", error))
        return true;
    if (motivo != nullptr)
        *motivo = error;
    return false;
}

std::vector<std::string> ArgumentosLlenado(const wxString& forma, const wxString& fdf, const wxString& pagina)
{
    return {"pdftk", Ruta(forma), "fill_form", Ruta(fdf), "output", Ruta(pagina), "dont_ask"};
}

std::vector<std::string> ArgumentosUnion(const std::vector<wxString>& paginas, const wxString& salida)
{
    std::vector<std::string> argumentos{"pdftk"};
    for (const wxString& p : paginas)
        argumentos.push_back(Ruta(p));
    argumentos.insert(argumentos.end(), {"cat", "output", Ruta(salida), "dont_ask"});
    return argumentos;
}

void ImprimeRecibosTexto(wxWindow* padre, const cFecha& fecha, const wxString& folio, const wxString& serie)
{
    const cFolioRecibo leido = LeeFolioRecibo(fecha, folio, serie);
    const cFuncionesRecibo* funciones = FuncionesRecibo(leido.tipo);
    // A folio that got no answer is no folio without receipts.
    if (ConexionCaida()) {
        AvisaSiSeCayo(PresioneDeNuevo(wxString::FromUTF8("«Texto»")), padre);
        return;
    }
    if (funciones == nullptr)
        return;
    const std::vector<int> claves = ClavesDeMovimientos();
    for (const int fila : FilasDeRecibo(claves)) {
        wxString texto;
        funciones->texto(leido.referencia, leido.serie, claves[fila], texto);
        // Nothing is printed for a receipt whose text never came.
        if (AvisaSiSeCayo(PresioneDeNuevo(wxString::FromUTF8("«Texto»")), padre))
            return;
        // The printer is asked for each receipt, once its text is at hand.
        EligeEImprime(padre, texto);
    }
}

bool ImprimeRecibosPdf(wxWindow* padre, const cFecha& fecha, const wxString& folio, const wxString& serie)
{
    BorraRecibos();
    const cFolioRecibo leido = LeeFolioRecibo(fecha, folio, serie);
    const cFuncionesRecibo* funciones = FuncionesRecibo(leido.tipo);
    if (ConexionCaida()) {
        AvisaSiSeCayo(PresioneDeNuevo(wxString::FromUTF8("«PDF»")), padre);
        return false;
    }
    if (funciones == nullptr)
        return false;

    const wxString motivo = GeneraRecibot(leido, *funciones);
    if (!motivo.empty() && AvisaSiSeCayo(PresioneDeNuevo(wxString::FromUTF8("«PDF»")), padre))
        return false;
    if (!motivo.empty()) {
        LimpiaResultado();
        EscribeTraza(motivo);
        CajaError("Error al generar formato, Verifique !!!\n\n" + motivo, wxOK | wxCANCEL, padre);
        return false;
    }
    return MuestraEnEscritorio(EnTrabajo(kUnion));
}
