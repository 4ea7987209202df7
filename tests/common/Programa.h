#ifndef KAVRO_TESTS_PROGRAMA_H
#define KAVRO_TESTS_PROGRAMA_H

// The whole program seen from outside, for the tests that start it as a
// child process: the process itself, the display's top-level windows, and
// real key presses and clicks sent through the X server (xdotool, run with an
// argument list).

#include <X11/Xlib.h>

#include <string>
#include <sys/types.h>
#include <vector>

// A child process started with its own working folder, HOME and extra
// environment, its standard output going to a file. Killed when the object
// goes and it has not ended.
class Hijo
{
public:
    Hijo(const std::vector<std::string>& argumentos, const std::string& carpeta, const std::string& hogar,
         const std::vector<std::string>& entorno, const std::string& salida);
    ~Hijo();
    Hijo(const Hijo&) = delete;
    Hijo& operator=(const Hijo&) = delete;

    // The exit status, or -1 when the process has not ended in time.
    int Espera(int segundos);

private:
    pid_t m_pid = -1;
    bool m_terminado = false;
};

// The top-level windows of the display, seen from outside the program.
class Pantalla
{
public:
    Pantalla();
    ~Pantalla();
    Pantalla(const Pantalla&) = delete;
    Pantalla& operator=(const Pantalla&) = delete;

    bool Abierta() const { return m_d != nullptr; }

    // A mapped window with exactly this title, or 0. A window manager
    // reparents each top-level window into a frame of its own, so the
    // program's windows are looked for below the root's children too.
    Window Visible(const std::string& titulo);

    // How many mapped windows carry exactly this title: a modal dialog may
    // carry its opener's.
    int Cuantas(const std::string& titulo);

    // The titles of every mapped top-level window, for failure messages.
    std::vector<std::string> Titulos();

    // What the close box does: ask the window to close.
    void Cierra(Window w);

private:
    Window Busca(Window w, const std::string& titulo, int niveles);
    void Junta(Window w, int niveles, std::vector<std::string>& titulos);
    std::string Titulo(Window w);
    bool Mapeada(Window w);

    Display* m_d;
};

namespace xdo {

// Runs xdotool with these arguments; true when it ended with status 0.
bool Ejecuta(const std::vector<std::string>& argumentos);

// Key names as xdotool knows them ("F10", "Return", "ctrl+a").
bool Tecla(const std::string& tecla);
// Types the text as key presses into whatever has the focus.
bool Escribe(const std::string& texto);
// Clicks (or double-clicks) at (x, y) pixels from the window's top-left corner.
bool Clic(Window ventana, int x, int y, bool doble = false);
// Gives the window the keyboard focus through the window manager.
bool Activa(Window ventana);

} // namespace xdo

#endif
