// The whole program, run as a child process with a home and a working
// folder of its own: the login cancelled through the window's close box, and
// a good login that reaches the main window.

#include "BaseDemo.h"
#include "EntornoShell.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <fcntl.h>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Reloj = std::chrono::steady_clock;

// A child process started with its own working folder, HOME and extra
// environment, its standard output going to a file.
class Hijo
{
public:
    Hijo(const std::vector<std::string>& argumentos, const wxString& carpeta, const wxString& hogar,
         const std::vector<std::string>& entorno, const wxString& salida)
    {
        std::vector<std::string> variables;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "HOME=", 5) != 0)
                variables.push_back(*e);
        variables.push_back("HOME=" + hogar.utf8_string());
        variables.insert(variables.end(), entorno.begin(), entorno.end());

        std::vector<char*> argv, envp;
        for (const auto& a : argumentos)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& v : variables)
            envp.push_back(const_cast<char*>(v.c_str()));
        envp.push_back(nullptr);
        const std::string dir = carpeta.utf8_string(), archivo = salida.utf8_string();

        m_pid = fork();
        if (m_pid == 0) {
            const int fd = open(archivo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || dup2(fd, 1) < 0 || chdir(dir.c_str()) != 0)
                _exit(120);
            execve(argv[0], argv.data(), envp.data());
            _exit(121);
        }
    }

    ~Hijo()
    {
        if (m_pid > 0 && !m_terminado) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    // The exit status, or -1 when the process has not ended in time.
    int Espera(int segundos)
    {
        const auto limite = Reloj::now() + std::chrono::seconds(segundos);
        for (;;) {
            int estado = 0;
            if (waitpid(m_pid, &estado, WNOHANG) == m_pid) {
                m_terminado = true;
                return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
            }
            if (Reloj::now() >= limite)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

private:
    pid_t m_pid = -1;
    bool m_terminado = false;
};

// The top-level windows of the display, seen from outside the program.
class Pantalla
{
public:
    Pantalla() : m_d(XOpenDisplay(nullptr)) {}
    ~Pantalla()
    {
        if (m_d)
            XCloseDisplay(m_d);
    }

    bool Abierta() const { return m_d != nullptr; }

    // A mapped window with exactly this title, or 0. A window manager
    // reparents each top-level window into a frame of its own, so the
    // program's windows are looked for below the root's children too.
    Window Visible(const char* titulo) { return Busca(DefaultRootWindow(m_d), titulo, 3); }

    // What the close box does: ask the window to close.
    void Cierra(Window w)
    {
        XEvent e;
        std::memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(m_d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(m_d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_d, w, False, NoEventMask, &e);
        XFlush(m_d);
    }

private:
    Window Busca(Window w, const char* titulo, int niveles)
    {
        Window raiz, padre, *hijos = nullptr;
        unsigned int n = 0;
        Window hallada = 0;
        if (XQueryTree(m_d, w, &raiz, &padre, &hijos, &n)) {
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

    std::string Titulo(Window w)
    {
        char* nombre = nullptr;
        std::string titulo;
        if (XFetchName(m_d, w, &nombre) && nombre) {
            titulo = nombre;
            XFree(nombre);
        }
        return titulo;
    }

    bool Mapeada(Window w)
    {
        XWindowAttributes a;
        return XGetWindowAttributes(m_d, w, &a) && a.map_state == IsViewable;
    }

    Display* m_d;
};

// The values of the report lines "NAME=value" of the driven program.
std::vector<std::string> Valores(const std::vector<std::string>& lineas, const std::string& nombre)
{
    std::vector<std::string> valores;
    for (const auto& l : lineas)
        if (l.rfind(nombre + "=", 0) == 0)
            valores.push_back(l.substr(nombre.size() + 1));
    return valores;
}

class PruebaPrograma : public testing::Test
{
protected:
    void SetUp() override
    {
        hogar = carpeta.Archivo("hogar");
        trabajo = carpeta.Archivo("trabajo");
        wxMkdir(hogar);
        wxMkdir(trabajo);
        salida = carpeta.Archivo("salida.txt");
    }

    CarpetaTemporal carpeta;
    wxString hogar, trabajo, salida;
};

TEST_F(PruebaPrograma, LoginClosedEndsWithStatusOneAndNoMainWindow)
{
    Pantalla pantalla;
    ASSERT_TRUE(pantalla.Abierta());
    Hijo kavro({KAVRO_PROGRAMA}, trabajo, hogar, {}, salida);

    Window login = 0;
    bool principal = false;
    const auto limite = Reloj::now() + std::chrono::seconds(30);
    while (login == 0 && Reloj::now() < limite) {
        login = pantalla.Visible("KAVRO");
        principal = principal || pantalla.Visible("KAVRO - ZUMEL") != 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(login, 0u) << "the login never showed";
    pantalla.Cierra(login);

    int estado = -1;
    const auto fin = Reloj::now() + std::chrono::seconds(30);
    while (estado == -1 && Reloj::now() < fin) {
        principal = principal || pantalla.Visible("KAVRO - ZUMEL") != 0;
        estado = kavro.Espera(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(estado, 1);
    EXPECT_FALSE(principal);
    EXPECT_EQ(LeeArchivo(salida).find("Fijando status bar conexion"), std::string::npos);

    // The first run left the eight keys, empty, in the user's store.
    EXPECT_EQ(LeeArchivo(hogar + "/.kavro"),
              "[Login]\nUsuario=\nSucursal=\nBD=\nServidor=\nPuerto=\nBDRemoto=\nServidorRemoto=\nPuertoRemoto=\n");
}

TEST_F(PruebaPrograma, GoodLoginShowsTheConnectionTextOnceAndTheClockTicks)
{
    const std::string store = "[Login]\nUsuario=" + demo::Usuario(1) + "\nSucursal=suc01\nBD=" + demo::BaseDatos() +
                              "\nServidor=" + demo::Servidor() + "\nPuerto=" + demo::Puerto() +
                              "\nBDRemoto=central\nServidorRemoto=" + demo::Servidor() +
                              "\nPuertoRemoto=" + demo::Puerto() + "\n";
    {
        std::ofstream(hogar.utf8_string() + "/.kavro") << store;
        std::ofstream(trabajo.utf8_string() + "/viejo.csv") << "a|b\r\n";
    }
    ASSERT_TRUE(wxCopyFile(KAVRO_AYUDA_ZIP, trabajo + "/ayuda.zip"));
    Hijo kavro({KAVRO_CONDUCIDO, "entra"}, trabajo, hogar,
               {"KAVRO_PRUEBA_USUARIO=" + demo::Usuario(1), "KAVRO_PRUEBA_PASSWORD=" + demo::Password(1)}, salida);
    ASSERT_EQ(kavro.Espera(60), 0) << LeeArchivo(salida);

    const std::string texto = LeeArchivo(salida);
    const auto lineas = Lineas(texto);
    EXPECT_EQ(std::count(lineas.begin(), lineas.end(), "Fijando status bar conexion"), 1) << texto;
    EXPECT_EQ(Valores(lineas, "CAJA"), std::vector<std::string>{});
    EXPECT_EQ(Valores(lineas, "VISIBLE"), std::vector<std::string>{"1"});
    const std::string conexion = "Servidor: " + demo::Servidor() + "\\\\" + demo::BaseDatos() +
                                 "  Usuario: " + demo::Usuario(1) + "  Sucursal: suc01";
    EXPECT_EQ(Valores(lineas, "CAMPO1"), (std::vector<std::string>{conexion, conexion}));
    const auto reloj = Valores(lineas, "RELOJ");
    ASSERT_EQ(reloj.size(), 2u);
    EXPECT_FALSE(reloj[0].empty());
    EXPECT_NE(reloj[0], reloj[1]);

    // Both windows are whole on the screen, the main one in its centre.
    auto rectangulo = [&](const char* nombre) {
        const auto v = Valores(lineas, nombre);
        int x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(v.size(), 1u) << nombre;
        if (!v.empty())
            EXPECT_EQ(std::sscanf(v[0].c_str(), "%d,%d,%d,%d", &x, &y, &w, &h), 4) << v[0];
        return wxRect(x, y, w, h);
    };
    const wxRect pantalla = rectangulo("PANTALLA"), ventana = rectangulo("VENTANA"), ayuda = rectangulo("AYUDA");
    EXPECT_GT(ventana.width, 0);
    EXPECT_NEAR(ventana.x + ventana.width / 2, pantalla.x + pantalla.width / 2, 2) << texto;
    EXPECT_NEAR(ventana.y + ventana.height / 2, pantalla.y + pantalla.height / 2, 2) << texto;
    EXPECT_GT(ayuda.width, 0);
    EXPECT_TRUE(pantalla.Contains(ayuda)) << texto;

    EXPECT_EQ(texto.find(demo::Password(1)), std::string::npos);
    EXPECT_FALSE(wxFileExists(trabajo + "/viejo.csv"));
    EXPECT_NE(texto.find(trabajo.utf8_string() + "/viejo.csv"), std::string::npos);
    // Closing the main window writes nothing to the store, not even the help
    // window's settings.
    EXPECT_EQ(LeeArchivo(hogar + "/.kavro"), store);
}

} // namespace
