// The whole program, run as a child process with a home and a working
// folder of its own: the login cancelled through the window's close box, and
// a good login that reaches the main window.

#include "BaseDemo.h"
#include "EntornoShell.h"
#include "Programa.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Reloj = std::chrono::steady_clock;

// The values of the report lines "NAME=value" of the driven program.
std::vector<std::string> Valores(const std::vector<std::string>& lineas, const std::string& nombre)
{
    std::vector<std::string> valores;
    // Keeps the rest of each line that begins with the name and an equals sign, in output order.
    // For example, with the name "RELOJ", the line "RELOJ=10:01" gives "10:01", while "RELOJX=5"
    // is skipped because it does not begin with "RELOJ=".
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
        // The home and working folders sit inside the temporary folder, so the store the program
        // writes and its report files go away with it.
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
    Hijo kavro({KAVRO_PROGRAMA}, trabajo.utf8_string(), hogar.utf8_string(), {}, salida.utf8_string());

    Window login = 0;
    bool principal = false;
    const auto limite = Reloj::now() + std::chrono::seconds(30);
    // Polls every 100 ms for up to 30 s for the login. It also records whether the main window's
    // title ever showed, so a main window that appears only briefly still fails the test.
    while (login == 0 && Reloj::now() < limite) {
        login = pantalla.Visible("KAVRO");
        principal = principal || pantalla.Visible("KAVRO - ZUMEL") != 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(login, 0u) << "the login never showed";
    pantalla.Cierra(login);

    // Minus one is read as still running. The loop polls every 50 ms for up to 30 s and keeps
    // watching for the main window until the child exits.
    int estado = -1;
    const auto fin = Reloj::now() + std::chrono::seconds(30);
    while (estado == -1 && Reloj::now() < fin) {
        principal = principal || pantalla.Visible("KAVRO - ZUMEL") != 0;
        estado = kavro.Espera(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(estado, 1);
    EXPECT_FALSE(principal);
    // The absence of this trace shows that the main window's connection set-up never ran.
    EXPECT_EQ(LeeArchivo(salida).find("Fijando status bar conexion"), std::string::npos);

    // The first run left the eight keys, empty, in the user's store.
    EXPECT_EQ(LeeArchivo(hogar + "/.kavro"),
              "[Login]\nUsuario=\nSucursal=\nBD=\nServidor=\nPuerto=\nBDRemoto=\nServidorRemoto=\nPuertoRemoto=\n");
}

TEST_F(PruebaPrograma, GoodLoginShowsTheConnectionTextOnceAndTheClockTicks)
{
    // All eight keys are filled with the demo's settings, so only the user and password come from
    // the environment given to the driven program.
    const std::string store = "[Login]\nUsuario=" + demo::Usuario(1) + "\nSucursal=suc01\nBD=" + demo::BaseDatos() +
                              "\nServidor=" + demo::Servidor() + "\nPuerto=" + demo::Puerto() +
                              "\nBDRemoto=central\nServidorRemoto=" + demo::Servidor() +
                              "\nPuertoRemoto=" + demo::Puerto() + "\n";
    {
        std::ofstream(hogar.utf8_string() + "/.kavro") << store;
        // A report file in the working folder: the clean-up at login must delete it and trace its
        // full path, as checked near the end.
        std::ofstream(trabajo.utf8_string() + "/viejo.csv") << "a|b\r\n";
    }
    ASSERT_TRUE(wxCopyFile(KAVRO_AYUDA_ZIP, trabajo + "/ayuda.zip"));
    Hijo kavro({KAVRO_CONDUCIDO, "entra"}, trabajo.utf8_string(), hogar.utf8_string(),
               {"KAVRO_PRUEBA_USUARIO=" + demo::Usuario(1), "KAVRO_PRUEBA_PASSWORD=" + demo::Password(1)},
               salida.utf8_string());
    // Waits up to 60 s; on failure, the child's whole output is shown.
    ASSERT_EQ(kavro.Espera(60), 0) << LeeArchivo(salida);

    const std::string texto = LeeArchivo(salida);
    const auto lineas = Lineas(texto);
    // The connection text is set once, yet the status field is read twice with the same text. Two
    // clock readings that differ show the clock ticks between them.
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
        // Reads the single "x,y,w,h" value. A missing or malformed one leaves zeros, which the
        // width checks then fail.
        const auto v = Valores(lineas, nombre);
        int x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(v.size(), 1u) << nombre;
        if (!v.empty()) {
            EXPECT_EQ(std::sscanf(v[0].c_str(), "%d,%d,%d,%d", &x, &y, &w, &h), 4) << v[0];
        }
        return wxRect(x, y, w, h);
    };
    const wxRect pantalla = rectangulo("PANTALLA"), ventana = rectangulo("VENTANA"), ayuda = rectangulo("AYUDA");
    EXPECT_GT(ventana.width, 0);
    // Centres are compared within 2 pixels because halving an odd size truncates; for example, a
    // width of 801 gives a half of 400.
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
