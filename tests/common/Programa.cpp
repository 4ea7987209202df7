/*
 * Drives the program from outside. Hijo starts it as a child process with its own HOME, extra
 * environment variables and a stdout file, waits for it with a deadline, and kills it if it is
 * still running at destruction. Pantalla talks to the X server directly to find mapped windows by
 * title, list their titles and ask a window to close. The xdo functions run the xdotool command
 * for key presses, typing, clicks and activation, each waiting for the command to finish.
 */
#include "Programa.h"

#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Reloj = std::chrono::steady_clock;

} // namespace

Hijo::Hijo(const std::vector<std::string>& argumentos, const std::string& carpeta, const std::string& hogar,
           const std::vector<std::string>& entorno, const std::string& salida)
{
    // The test's environment is passed on except HOME, which is replaced by hogar; the entries of
    // entorno are added after it.
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0)
            variables.push_back(*e);
    variables.push_back("HOME=" + hogar);
    variables.insert(variables.end(), entorno.begin(), entorno.end());

    // The argument and environment arrays are built before fork, so the child only opens a file,
    // duplicates a descriptor, changes directory and execs. execve does not search PATH, so
    // argumentos[0] must be a path to the program.
    std::vector<char*> argv, envp;
    for (const auto& a : argumentos)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& v : variables)
        envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);

    m_pid = fork();
    if (m_pid == 0) {
        const int fd = open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Exit codes 120 and 121, as read back through Espera, tell a failure to set up stdout or
        // the directory apart from a failure to exec.
        if (fd < 0 || dup2(fd, 1) < 0 || chdir(carpeta.c_str()) != 0)
            _exit(120);
        execve(argv[0], argv.data(), envp.data());
        _exit(121);
    }
}

Hijo::~Hijo()
{
    // A child that is still running, or that was never waited for, is killed and reaped, so no
    // zombie is left.
    if (m_pid > 0 && !m_terminado) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

int Hijo::Espera(int segundos)
{
    const auto limite = Reloj::now() + std::chrono::seconds(segundos);
    for (;;) {
        int estado = 0;
        // Polls without blocking every 50 ms. Returns the exit status; 128 plus the signal number
        // for a child ended by a signal (137 for SIGKILL); or -1 when the deadline passes with the
        // child still running.
        if (waitpid(m_pid, &estado, WNOHANG) == m_pid) {
            m_terminado = true;
            return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
        }
        if (Reloj::now() >= limite)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Opens the display named by DISPLAY. m_d is null when that fails, and only the destructor checks
// for it.
Pantalla::Pantalla() : m_d(XOpenDisplay(nullptr)) {}

Pantalla::~Pantalla()
{
    if (m_d)
        XCloseDisplay(m_d);
}

Window Pantalla::Visible(const std::string& titulo)
{
    // Searches three levels below the root, so a client window placed inside a window manager's
    // frame is still found.
    return Busca(DefaultRootWindow(m_d), titulo, 3);
}

std::vector<std::string> Pantalla::Titulos()
{
    std::vector<std::string> titulos;
    Junta(DefaultRootWindow(m_d), 3, titulos);
    return titulos;
}

void Pantalla::Cierra(Window w)
{
    XEvent e;
    std::memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(m_d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    // WM_DELETE_WINDOW, sent through WM_PROTOCOLS, is the close request a window manager sends for
    // the close box; the window decides what to do with it.
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(m_d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(m_d, w, False, NoEventMask, &e);
    XFlush(m_d);
}

Window Pantalla::Busca(Window w, const std::string& titulo, int niveles)
{
    Window raiz, padre, *hijos = nullptr;
    unsigned int n = 0;
    Window hallada = 0;
    if (XQueryTree(m_d, w, &raiz, &padre, &hijos, &n)) {
        // All children at one level are checked before any of them is descended into, and unmapped
        // windows are neither matched nor searched.
        for (unsigned int i = 0; i < n && hallada == 0; ++i)
            if (Titulo(hijos[i]) == titulo && Mapeada(hijos[i]))
                hallada = hijos[i];
        for (unsigned int i = 0; i < n && hallada == 0 && niveles > 1; ++i)
            if (Mapeada(hijos[i]))
                hallada = Busca(hijos[i], titulo, niveles - 1);
        if (hijos)
            XFree(hijos);
    }
    return hallada;
}

int Pantalla::Cuantas(const std::string& titulo)
{
    int n = 0;
    for (const auto& t : Titulos())
        if (t == titulo)
            ++n;
    return n;
}

void Pantalla::Junta(Window w, int niveles, std::vector<std::string>& titulos)
{
    Window raiz, padre, *hijos = nullptr;
    unsigned int n = 0;
    if (XQueryTree(m_d, w, &raiz, &padre, &hijos, &n)) {
        // A titled window is listed and not searched further; an untitled mapped one is searched
        // while levels remain.
        for (unsigned int i = 0; i < n; ++i) {
            if (!Mapeada(hijos[i]))
                continue;
            const std::string titulo = Titulo(hijos[i]);
            if (!titulo.empty())
                titulos.push_back(titulo);
            else if (niveles > 1)
                Junta(hijos[i], niveles - 1, titulos);
        }
        if (hijos)
            XFree(hijos);
    }
}

std::string Pantalla::Titulo(Window w)
{
    // The toolkit names its windows in UTF-8 in _NET_WM_NAME; WM_NAME is the
    // fallback of windows that carry no such name.
    std::string titulo;
    Atom tipo = 0;
    int formato = 0;
    unsigned long n = 0, resto = 0;
    unsigned char* datos = nullptr;
    // The length is given in 32-bit units, so up to 4096 bytes of the title are read.
    if (XGetWindowProperty(m_d, w, XInternAtom(m_d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(m_d, "UTF8_STRING", False), &tipo, &formato, &n, &resto, &datos) == Success &&
        datos != nullptr && formato == 8) {
        titulo.assign(reinterpret_cast<char*>(datos), n);
    }
    if (datos)
        XFree(datos);
    if (!titulo.empty())
        return titulo;
    char* nombre = nullptr;
    if (XFetchName(m_d, w, &nombre) && nombre) {
        titulo = nombre;
        XFree(nombre);
    }
    return titulo;
}

bool Pantalla::Mapeada(Window w)
{
    XWindowAttributes a;
    return XGetWindowAttributes(m_d, w, &a) && a.map_state == IsViewable;
}

namespace xdo {

bool Ejecuta(const std::vector<std::string>& argumentos)
{
    std::vector<std::string> todos{"xdotool"};
    todos.insert(todos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (auto& a : todos)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp finds xdotool on PATH. The call blocks until xdotool exits, and only exit
    // status 0 counts as success.
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int estado = 0;
    if (waitpid(pid, &estado, 0) != pid)
        return false;
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

bool Tecla(const std::string& tecla)
{
    // Presses the named key, with 40 ms between keystrokes.
    return Ejecuta({"key", "--delay", "40", tecla});
}

bool Escribe(const std::string& texto)
{
    return Ejecuta({"type", "--delay", "30", texto});
}

bool Clic(Window ventana, int x, int y, bool doble)
{
    // Moves the pointer to x,y relative to the window and waits until it is there, then clicks
    // button 1; doble repeats the click twice.
    std::vector<std::string> argumentos{"mousemove", "--sync", "--window", std::to_string(ventana),
                                        std::to_string(x),  std::to_string(y), "click"};
    if (doble)
        argumentos.insert(argumentos.end(), {"--repeat", "2"});
    argumentos.push_back("1");
    return Ejecuta(argumentos);
}

bool Activa(Window ventana)
{
    // --sync waits until the window is actually active.
    return Ejecuta({"windowactivate", "--sync", std::to_string(ventana)});
}

} // namespace xdo
