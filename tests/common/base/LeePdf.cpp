/*
 * Runs the poppler command-line programs as child processes and turns what they print into page
 * counts, sizes, texts, font lists, image counts, word boxes and rendered pixels for tests to
 * check. Ejecuta is the single place that spawns a program and collects its standard output; every
 * other reader builds an argument list, calls it and parses the text. CarpetaTemporal gives
 * PaginaEnPixeles a scratch folder where pdftoppm writes a PPM file, which is read back into an
 * RGB buffer, and the folder goes with everything in it when the object is destroyed. Positions on
 * a rendered page are given in millimetres and converted to pixels at 4 pixels a point.
 */
#include "LeePdf.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace lectura {

// The child's standard output becomes the write end of a pipe, both pipe ends are closed in the
// child after the dup, and standard error goes to /dev/null. An empty list, a failed pipe or a
// failed spawn returns estado -1 with empty texto; posix_spawnp looks argv[0] up on PATH.
Salida Ejecuta(const std::vector<std::string>& argumentos)
{
    Salida salida;
    int tubo[2];
    if (argumentos.empty() || pipe(tubo) != 0)
        return salida;
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_adddup2(&acciones, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acciones, tubo[0]);
    posix_spawn_file_actions_addclose(&acciones, tubo[1]);
    posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char*> argv;
    for (const std::string& a : argumentos)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &acciones, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    // The parent drops its write end before reading, or read would never see end-of-file while a
    // writer is still open.
    close(tubo[1]);
    if (error != 0) {
        close(tubo[0]);
        return salida;
    }
    char bloque[65536];
    ssize_t n;
    // Output is drained before waitpid, so a child printing more than the pipe holds cannot block
    // forever waiting for a reader.
    while ((n = read(tubo[0], bloque, sizeof bloque)) > 0)
        salida.texto.append(bloque, static_cast<size_t>(n));
    close(tubo[0]);
    int estado = 0;
    // Only a normal exit sets estado; a child ended by a signal leaves it at -1.
    if (waitpid(pid, &estado, 0) == pid && WIFEXITED(estado))
        salida.estado = WEXITSTATUS(estado);
    return salida;
}

std::string Info(const std::string& pdf, const std::string& campo)
{
    std::istringstream lineas(Ejecuta({"pdfinfo", pdf}).texto);
    std::string linea;
    while (std::getline(lineas, linea)) {
        // The match needs the colon right after the name, so "Page" cannot match "Page size:" and
        // "Pages" matches "Pages:          3".
        if (linea.compare(0, campo.size() + 1, campo + ":") == 0) {
            // Skips the spaces pdfinfo pads after the colon: "Pages:          3" gives "3". A
            // field with nothing after the colon gives "".
            const size_t inicio = linea.find_first_not_of(' ', campo.size() + 1);
            return inicio == std::string::npos ? std::string() : linea.substr(inicio);
        }
    }
    return std::string();
}

int Paginas(const std::string& pdf)
{
    const std::string paginas = Info(pdf, "Pages");
    // -1 when pdfinfo printed no Pages line, which includes pdfinfo not running at all.
    return paginas.empty() ? -1 : std::atoi(paginas.c_str());
}

void TamanoPagina(const std::string& pdf, double& ancho, double& alto)
{
    // "612 x 792 pts (letter)"
    std::istringstream tam(Info(pdf, "Page size"));
    std::string x;
    ancho = alto = 0;
    // From "612 x 792 pts (letter)" ancho reads 612, x swallows "x" and alto reads 792. When the
    // field is missing the extraction fails and both stay 0.
    tam >> ancho >> x >> alto;
}

std::string TextoPagina(const std::string& pdf, int pagina)
{
    const std::string n = std::to_string(pagina);
    // The same number for -f and -l limits the output to that one page; "-" sends the text to
    // standard output, where Ejecuta catches it.
    return Ejecuta({"pdftotext", "-layout", "-enc", "UTF-8", "-f", n, "-l", n, pdf, "-"}).texto;
}

std::vector<std::string> Fuentes(const std::string& pdf)
{
    std::vector<std::string> fuentes;
    std::istringstream lineas(Ejecuta({"pdffonts", pdf}).texto);
    std::string linea;
    int numero = 0;
    while (std::getline(lineas, linea)) {
        if (++numero <= 2)
            continue;   // the two title lines
        std::istringstream campos(linea);
        std::string nombre, tipo1, tipo2, codificacion;
        // Columns are split on whitespace; the first is taken as the name and the fourth as the
        // encoding, giving entries such as "Helvetica WinAnsi".
        campos >> nombre >> tipo1 >> tipo2 >> codificacion;
        fuentes.push_back(nombre + " " + codificacion);
    }
    return fuentes;
}

int Imagenes(const std::string& pdf)
{
    std::istringstream lineas(Ejecuta({"pdfimages", "-list", pdf}).texto);
    std::string linea;
    int numero = 0;
    while (std::getline(lineas, linea)) {
        if (!linea.empty())
            ++numero;
    }
    // pdfimages -list prints two header lines and then one line per image, so three images make
    // five non-empty lines and a count of 3; fewer than three lines, including no output, give 0.
    return numero > 2 ? numero - 2 : 0;
}

namespace {

// Reads the number after nombre=" with atof, which stops at the closing quote: xMin="56.700000"
// gives 56.7. A missing attribute gives 0.
double Atributo(const std::string& etiqueta, const char* nombre)
{
    const std::string clave = std::string(nombre) + "=\"";
    const size_t p = etiqueta.find(clave);
    return p == std::string::npos ? 0 : std::atof(etiqueta.c_str() + p + clave.size());
}

std::string SinEntidades(std::string t)
{
    const std::pair<const char*, const char*> entidades[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& e : entidades) {
        // The search resumes one past the replacement's start, so the "&" just written by the
        // &amp; pass is not scanned again.
        for (size_t p = t.find(e.first); p != std::string::npos; p = t.find(e.first, p + 1))
            t.replace(p, std::string(e.first).size(), e.second);
    }
    return t;
}

} // namespace

// pdftotext -bbox prints an HTML document of page elements holding word elements with xMin, yMin,
// xMax and yMax attributes. The walk moves forward through it, counting each page tag met before
// the next word, so the first page's words get 1. It stops when no word tag remains or a word tag
// has no end.
std::vector<Palabra> Palabras(const std::string& pdf)
{
    std::vector<Palabra> palabras;
    const std::string html = Ejecuta({"pdftotext", "-bbox", "-enc", "UTF-8", pdf, "-"}).texto;
    int pagina = 0;
    size_t p = 0;
    for (;;) {
        const size_t pag = html.find("<page ", p);
        const size_t pal = html.find("<word ", p);
        if (pal == std::string::npos)
            break;
        if (pag != std::string::npos && pag < pal) {
            ++pagina;
            // Moving one past the page tag keeps it from being counted again on the next pass.
            p = pag + 1;
            continue;
        }
        const size_t cierre = html.find('>', pal);
        const size_t fin = html.find("</word>", cierre);
        if (cierre == std::string::npos || fin == std::string::npos)
            break;
        const std::string etiqueta = html.substr(pal, cierre - pal);
        palabras.push_back(Palabra{SinEntidades(html.substr(cierre + 1, fin - cierre - 1)), pagina,
                                   Atributo(etiqueta, "xMin"), Atributo(etiqueta, "yMin"),
                                   Atributo(etiqueta, "xMax"), Atributo(etiqueta, "yMax")});
        p = fin;
    }
    return palabras;
}

const Palabra* Busca(const std::vector<Palabra>& palabras, const std::string& texto)
{
    for (const Palabra& p : palabras) {
        if (p.texto == texto)
            return &p;
    }
    return nullptr;
}

int Cuenta(const std::string& texto, const std::string& buscado)
{
    int n = 0;
    // Matches do not overlap, because the search resumes after the whole match: "aa" occurs once
    // in "aaa".
    for (size_t p = texto.find(buscado); p != std::string::npos; p = texto.find(buscado, p + buscado.size()))
        ++n;
    return n;
}

CarpetaTemporal::CarpetaTemporal()
{
    const char* base = std::getenv("TMPDIR");
    // Falls back to /tmp when TMPDIR is unset or empty. mkdtemp replaces the six X's in place,
    // hence the writable data() of the string.
    std::string plantilla = std::string(base && *base ? base : "/tmp") + "/kavro-pdf-XXXXXX";
    // On failure m_ruta stays empty, and the destructor then removes nothing.
    if (mkdtemp(plantilla.data()))
        m_ruta = plantilla;
}

CarpetaTemporal::~CarpetaTemporal()
{
    if (!m_ruta.empty()) {
        std::error_code ignorado;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(m_ruta, ignorado);
    }
}

namespace {

// pdftoppm is asked for 72 × 4 = 288 pixels per inch, which is 4 pixels per point.
constexpr int kPixelesPorPunto = 4;

// The next number of a PPM header, past blanks and comments; -1 when there
// is none.
long NumeroPpm(std::istream& ppm)
{
    for (;;) {
        const int c = ppm.peek();
        if (c == '#') {
            std::string comentario;
            // A comment runs to the end of its line.
            std::getline(ppm, comentario);
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ppm.get();
        } else {
            break;
        }
    }
    long n = -1;
    ppm >> n;
    return ppm ? n : -1;
}

} // namespace

PaginaEnPixeles::PaginaEnPixeles(const CarpetaTemporal& carpeta, const std::string& pdf, int pagina)
{
    const std::string base = carpeta.Archivo("pagina");
    // -singlefile makes pdftoppm write base + ".ppm" with no page-number suffix, which is the name
    // opened next.
    Ejecuta({"pdftoppm", "-r", std::to_string(72 * kPixelesPorPunto), "-f", std::to_string(pagina), "-l",
             std::to_string(pagina), "-singlefile", pdf, base});
    std::ifstream ppm(base + ".ppm", std::ios::binary);
    std::string magia;
    ppm >> magia;
    const long ancho = NumeroPpm(ppm), alto = NumeroPpm(ppm), maximo = NumeroPpm(ppm);
    // Only binary P6 files with 8-bit samples are accepted; anything else leaves the object empty,
    // and Ok() returns false.
    if (magia != "P6" || ancho <= 0 || alto <= 0 || maximo != 255)
        return;
    ppm.get();   // the one blank after the header
    std::vector<unsigned char> rgb((std::istreambuf_iterator<char>(ppm)), std::istreambuf_iterator<char>());
    // The data must be exactly width × height × 3 bytes: a 612 × 792 pt page renders at 2448 ×
    // 3168 pixels, which is 23,265,792 bytes.
    if (rgb.size() != static_cast<size_t>(ancho * alto * 3))
        return;
    m_ancho = ancho;
    m_alto = alto;
    // The buffer is taken only after every check passes, so a failed read leaves m_rgb empty.
    m_rgb.swap(rgb);
}

Color PaginaEnPixeles::En(double xMm, double yMm) const
{
    // Millimetres become points (× 72 / 25.4), then pixels (× 4), truncated: 10 mm is 28.35 pt,
    // which is 113.4 px, giving pixel 113.
    const long x = static_cast<long>(xMm * 72 * kPixelesPorPunto / 25.4),
               y = static_cast<long>(yMm * 72 * kPixelesPorPunto / 25.4);
    if (x < 0 || y < 0 || x >= m_ancho || y >= m_alto)
        return {-1, -1, -1};
    const unsigned char* p = &m_rgb[static_cast<size_t>((y * m_ancho + x) * 3)];
    return {p[0], p[1], p[2]};
}

bool PaginaEnPixeles::Oscuro(double xMm, double yMm) const
{
    const Color c = En(xMm, yMm);
    // Dark means the three channels average below 128: (100, 100, 100) sums to 300 < 384. Off-page
    // points (-1) are never dark.
    return c.rojo >= 0 && c.rojo + c.verde + c.azul < 3 * 128;
}

} // namespace lectura
