// One day at the counter with the real program: started as a child process
// against a demo institution database of its own, driven only by key presses
// and clicks sent through the X server, as a cashier would. Each step waits
// for the window it needs by its title and fails naming the step and the
// window when that never shows. The test never hands a window the focus:
// each window the program opens, and the cashier screen after each dialog it
// opened closes, must take the keyboard by itself, as the cashier's next key
// press needs it. The database and the files are checked at the end. Every
// failure of a check names the step of the day it happened in.
//
// The clicks land at fixed offsets from a window's top-left corner (the
// tools of the main window and of the receipt dialog, the cells of the
// count grids): the layouts are the program's own and the test display's
// fonts are the suite's.

#include "BaseDemo.h"
#include "ColaDePrueba.h"
#include "LeePdf.h"
#include "Programa.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using Reloj = std::chrono::steady_clock;

const std::string kFuente = KAVRO_SOURCE_DIR;

std::string Lee(const std::string& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void Pausa(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A demo institution database of the test's own: a cluster made by the demo
// script in a temporary folder, on a free port, so that the day (which also
// changes a cashier's password) leaves the suite's database alone. The
// KAVRO_DB_* settings of this process point at it while it lives.
class BasePropia
{
public:
    BasePropia() : m_carpeta()
    {
        const std::string dir = m_carpeta.Archivo("bd");
        setenv("KAVRO_DB_DIR", dir.c_str(), 1);
        setenv("KAVRO_DB_PORT", PuertoLibre().c_str(), 1);
        lectura::Ejecuta({"chmod", "755", m_carpeta.Ruta()});
        const auto reset = lectura::Ejecuta({kFuente + "/scripts/demo-db", "reset"});
        if (reset.estado != 0)
            throw std::runtime_error("the test's own demo database could not be made");
        const auto env = lectura::Ejecuta({kFuente + "/scripts/demo-db", "env"});
        std::istringstream lineas(env.texto);
        for (std::string l; std::getline(lineas, l);) {
            const auto igual = l.find('=');
            if (igual != std::string::npos)
                setenv(l.substr(0, igual).c_str(), l.substr(igual + 1).c_str(), 1);
        }
        m_lista = true;
    }
    ~BasePropia()
    {
        if (m_lista)
            lectura::Ejecuta({kFuente + "/scripts/demo-db", "stop"});
    }

private:
    static std::string PuertoLibre()
    {
        const auto p = lectura::Ejecuta({"python3", "-c",
                                         "import socket; s=socket.socket(); s.bind(('127.0.0.1', 0)); "
                                         "print(s.getsockname()[1]); s.close()"});
        std::string puerto = p.texto;
        while (!puerto.empty() && (puerto.back() == '\n' || puerto.back() == '\r'))
            puerto.pop_back();
        return puerto;
    }

    lectura::CarpetaTemporal m_carpeta;
    bool m_lista = false;
};

// Offsets, in pixels from a window's top-left corner, of what the day clicks.
constexpr int kHerramientaCajaX = 257, kHerramientasY = 22;
constexpr int kHerramientaPasswordX = 811, kHerramientaCorteX = 414, kHerramientaGestionX = 672;
constexpr int kHerramientaCsvX = 306, kHerramientaPdfCorteX = 196, kHerramientaCorteY = 86;
constexpr int kRecibidoX = 561, kEntregadoX = 776;
constexpr int kFila1000Y = 230, kFila200Y = 280, kFila100Y = 305, kFila50Y = 330, kFila20Y = 355;
constexpr int kClaveX = 186, kClaveY = 43, kHerramientaFotoX = 814, kHerramientaFotoY = 92;
constexpr int kFolioX = 217, kFolioY = 173, kConceptoX = 386, kConceptoY = 279;
constexpr int kHerramientaCancelarX = 51, kHerramientaCancelarY = 23;
constexpr int kHerramientaPdfX = 144, kHerramientaPdfY = 20;
constexpr int kAbonoGrupoX = 164, kAbonoGrupoY = 83, kMultaX = 955, kMultaFila2Y = 174;
constexpr int kHaberFila1X = 247, kHaberFila1Y = 50;
constexpr int kAnaliticoCsvX = 136, kAnaliticoPdfX = 26, kAnaliticoY = 23;
constexpr int kNotaFila4X = 255, kNotaFila4Y = 253, kHerramientaImprimirX = 344, kHerramientaImprimirY = 101;

// The step of the day under way: every failure of a check names it, until
// the next step begins.
class Paso
{
public:
    void operator()(const std::string& nombre)
    {
        m_traza.reset();
        m_traza.emplace(__FILE__, __LINE__, "step: " + nombre);
    }

private:
    std::optional<testing::ScopedTrace> m_traza;
};

class UnDia : public testing::Test
{
protected:
    static void SetUpTestSuite() { base = new BasePropia(); }
    static void TearDownTestSuite()
    {
        delete base;
        base = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(pantalla.Abierta());
        admin = demo::ConectaAdmin();
        ASSERT_NE(admin, nullptr);
        hogar = carpeta.Archivo("hogar");
        trabajo = carpeta.Archivo("trabajo");
        aperturas = carpeta.Archivo("abiertos.txt");
        lectura::Ejecuta({"mkdir", "-p", hogar, trabajo});
        for (const char* f : {"splash.png", "fondo.png", "kavro.png", "recibo.pdf"})
            lectura::Ejecuta({"cp", kFuente + "/resources/" + f, trabajo + "/"});
        lectura::Ejecuta({"cp", KAVRO_AYUDA_ZIP, trabajo + "/ayuda.zip"});
        std::ofstream(hogar + "/.kavro") << "[Login]\nUsuario=" << demo::Usuario(1) << "\nSucursal=suc01\nBD="
                                        << demo::BaseDatos() << "\nServidor=" << demo::Servidor()
                                        << "\nPuerto=" << demo::Puerto() << "\nBDRemoto=kavro_central\nServidorRemoto="
                                        << demo::Servidor() << "\nPuertoRemoto=" << demo::Puerto() << "\n";
    }

    void TearDown() override
    {
        if (admin)
            PQfinish(admin);
    }

    // Starts the program in its working folder; its trace goes to salida<n>.txt.
    std::unique_ptr<Hijo> Arranca()
    {
        salida = carpeta.Archivo("salida" + std::to_string(++arranques) + ".txt");
        return std::make_unique<Hijo>(std::vector<std::string>{KAVRO_PROGRAMA}, trabajo, hogar,
                                      std::vector<std::string>{"KAVRO_APERTURAS=" + aperturas}, salida);
    }

    // Waits for the window with this title and, unless the next step clicks
    // into it, until it has the keyboard focus; throws, naming the step, the
    // window and what was on the screen, when it never shows or never takes
    // the focus.
    Window Espera(const std::string& paso, const std::string& titulo, int segundos = 20, bool foco = true)
    {
        const auto limite = Reloj::now() + std::chrono::seconds(segundos);
        for (;;) {
            if (Window w = pantalla.Visible(titulo)) {
                if (foco)
                    Foco(paso, titulo);
                Pausa(250);
                return w;
            }
            if (Reloj::now() >= limite)
                break;
            Pausa(100);
        }
        std::string hay;
        for (const auto& t : pantalla.Titulos())
            hay += " \"" + t + "\"";
        throw std::runtime_error("step \"" + paso + "\": the window \"" + titulo + "\" never showed; on the screen:" +
                                 hay + "\ntrace of the program:\n" + Cola(Lee(salida)));
    }

    // The window that has the keyboard focus.
    static Window Activa()
    {
        const auto r = lectura::Ejecuta({"xdotool", "getactivewindow"});
        return r.estado == 0 ? static_cast<Window>(std::strtoul(r.texto.c_str(), nullptr, 10)) : 0;
    }

    // The title of the window that has the keyboard focus.
    static std::string TituloActivo()
    {
        std::string t = lectura::Ejecuta({"xdotool", "getactivewindow", "getwindowname"}).texto;
        while (!t.empty() && (t.back() == '\n' || t.back() == '\r'))
            t.pop_back();
        return t;
    }

    // Waits until a window with this title has the keyboard focus without
    // anyone giving it: a cashier's next key goes wherever the focus is.
    void Foco(const std::string& paso, const std::string& titulo)
    {
        const auto limite = Reloj::now() + std::chrono::seconds(10);
        while (TituloActivo() != titulo) {
            if (Reloj::now() >= limite)
                throw std::runtime_error("step \"" + paso + "\": the window \"" + titulo +
                                         "\" does not have the keyboard focus (\"" + TituloActivo() +
                                         "\" has it)\ntrace of the program:\n" + Cola(Lee(salida)));
            Pausa(100);
        }
    }

    // Waits until no window has this title any more.
    void Cierra(const std::string& paso, const std::string& titulo, int segundos = 20)
    {
        const auto limite = Reloj::now() + std::chrono::seconds(segundos);
        while (pantalla.Visible(titulo) != 0) {
            if (Reloj::now() >= limite)
                throw std::runtime_error("step \"" + paso + "\": the window \"" + titulo + "\" did not close");
            Pausa(100);
        }
        Pausa(200);
    }

    // Waits until the program has opened this many files on the desktop.
    void EsperaAperturas(const std::string& paso, int cuantas)
    {
        const auto limite = Reloj::now() + std::chrono::seconds(30);
        while (Aperturas().size() < static_cast<std::size_t>(cuantas)) {
            if (Reloj::now() >= limite)
                throw std::runtime_error("step \"" + paso + "\": the program opened " +
                                         std::to_string(Aperturas().size()) + " files, not " +
                                         std::to_string(cuantas) + "\ntrace of the program:\n" + Cola(Lee(salida)));
            Pausa(200);
        }
    }

    // The files opened on the desktop so far, in order.
    std::vector<std::string> Aperturas()
    {
        std::vector<std::string> rutas;
        std::istringstream lineas(Lee(aperturas));
        for (std::string l; std::getline(lineas, l);)
            rutas.push_back(l);
        return rutas;
    }

    // Answers every notice box the client display shows.
    void AceptaAvisos()
    {
        for (int i = 0; i < 10; ++i) {
            const auto limite = Reloj::now() + std::chrono::milliseconds(1500);
            Window aviso = 0;
            while (aviso == 0 && Reloj::now() < limite) {
                aviso = pantalla.Visible("AVISO");
                Pausa(100);
            }
            if (aviso == 0)
                return;
            Foco("notice box", "AVISO");
            xdo::Tecla("Return");
            Pausa(400);
        }
    }

    // Types one count into the yellow "#" cell at (x, y) of the cashier screen.
    void Cuenta(Window caja, int x, int y, const std::string& piezas)
    {
        xdo::Clic(caja, x, y);
        Pausa(200);
        xdo::Escribe(piezas);
        xdo::Tecla("Return");
        Pausa(300);
    }

    // With KAVRO_DIA_CAPTURAS naming a folder, a screenshot of the whole
    // display goes there under this name, for looking at the day by eye.
    void Foto(const std::string& nombre)
    {
        const char* carpetaFotos = std::getenv("KAVRO_DIA_CAPTURAS");
        if (carpetaFotos && *carpetaFotos)
            lectura::Ejecuta({"import", "-window", "root", std::string(carpetaFotos) + "/" + nombre + ".png"});
    }

    // Finds the client by key on the cashier screen and answers her notices.
    // The key field has the focus: the whole key is typed over what it holds.
    void Cliente(Window caja, const std::string& clave)
    {
        EnCaja("key of " + clave, caja);
        xdo::Tecla("ctrl+a");
        xdo::Escribe(clave);
        xdo::Tecla("F3");
        AceptaAvisos();
        EnCaja("notices of " + clave + " answered", caja);
    }

    // The next client after a registration: the key field holds the branch's
    // initial part and the cashier types only the rest.
    void Siguiente(Window caja, const std::string& resto)
    {
        EnCaja("next client " + resto, caja);
        xdo::Escribe(resto);
        xdo::Tecla("F3");
        AceptaAvisos();
        EnCaja("notices of the next client answered", caja);
    }

    // Logs the cashier in and opens the cashier screen from the main window's
    // tool; principal is the main window.
    Window AbreCaja(Window& principal)
    {
        Espera("login", "KAVRO");
        xdo::Escribe(demo::Password(1));
        xdo::Tecla("Return");
        principal = Espera("main window after the login", "KAVRO - ZUMEL", 30, false);
        xdo::Clic(principal, kHerramientaCajaX, kHerramientasY);
        return Espera("cashier screen from the tool \"Registro de abonos\"", "Registro de movimientos");
    }

    // The cashier screen has the keyboard again, with no click.
    void EnCaja(const std::string& paso, Window)
    {
        Foco(paso, "Registro de movimientos");
        Pausa(200);
    }

    // F10 on the cashier screen, "Registrar ?" Yes, the folio box answered.
    void Registra(const std::string& quien)
    {
        xdo::Tecla("F10");
        Espera("\"Registrar ?\" (F10) for " + quien, "Pregunta");
        xdo::Tecla("Return");
        Espera("folio box after the registration of " + quien, "Mensaje");
        xdo::Tecla("Return");
    }

    // Waits until the program's trace holds this text after what it held
    // when the step began: what a dialog did on a key press.
    void EsperaTraza(const std::string& paso, const std::string& texto)
    {
        const auto limite = Reloj::now() + std::chrono::seconds(20);
        while (Lee(salida).find(texto, m_trazaVista) == std::string::npos) {
            if (Reloj::now() >= limite)
                throw std::runtime_error("step \"" + paso + "\": the program never wrote \"" + texto +
                                         "\"\ntrace of the program:\n" + Cola(Lee(salida)));
            Pausa(100);
        }
        m_trazaVista = Lee(salida).size();
        Pausa(300);
    }

    // Waits for a second window with its opener's title (the modal one,
    // which the window manager gives the focus).
    void EsperaOtra(const std::string& paso, const std::string& titulo)
    {
        EsperaCuantas(paso, titulo, 2);
    }

    // Waits until only one window carries this title again.
    void EsperaSola(const std::string& paso, const std::string& titulo)
    {
        EsperaCuantas(paso, titulo, 1);
    }

    void EsperaCuantas(const std::string& paso, const std::string& titulo, int n)
    {
        const auto limite = Reloj::now() + std::chrono::seconds(20);
        while (pantalla.Cuantas(titulo) != n) {
            if (Reloj::now() >= limite)
                throw std::runtime_error("step \"" + paso + "\": not " + std::to_string(n) + " windows \"" +
                                         titulo + "\"\ntrace of the program:\n" + Cola(Lee(salida)));
            Pausa(100);
        }
        Pausa(400);
    }

    static std::string Cola(const std::string& texto)
    {
        return texto.size() > 3000 ? texto.substr(texto.size() - 3000) : texto;
    }

    // The first value of the first row of a statement on the admin's connection.
    std::string Valor(const std::string& sql)
    {
        PGresult* r = PQexec(admin, sql.c_str());
        std::string v;
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
            v = PQgetvalue(r, 0, 0);
        else if (PQresultStatus(r) != PGRES_TUPLES_OK)
            ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
        PQclear(r);
        return v;
    }

    static BasePropia* base;
    Pantalla pantalla;
    PGconn* admin = nullptr;
    lectura::CarpetaTemporal carpeta;
    std::string hogar, trabajo, aperturas, salida;
    int arranques = 0;
    std::size_t m_trazaVista = 0;
};

BasePropia* UnDia::base = nullptr;

TEST_F(UnDia, ElCajeroRegistraSuDiaYVuelveAEntrarConSuNuevaPassword)
{
    Paso paso;
    paso("the day's code and the rows before the day");
    const std::string clave = Valor(
        "select d.clave from kavro_prueba.clave_demo d join autorizacion a using (autorizacionid) "
        "where a.clienteid = 1 and a.prestamoid = 0 and a.estatus = 0 order by a.autorizacionid limit 1");
    ASSERT_FALSE(clave.empty());
    const std::string folioAntes = Valor("select coalesce(max(folio), 0) from folio");
    const std::string facturaAntes = Valor("select coalesce(max(factura), 0) from factura");
    const std::string gestionAntes = Valor("select coalesce(max(gestionid), 0) from gestion");
    // How many rows each table of the day holds before it: afterwards the
    // day's own rows must be all that was added.
    const std::string kFilas =
        "select concat_ws(' ', (select count(*) from movimiento), (select count(*) from abono), "
        "(select count(*) from tabulacion), (select count(*) from transaccion), (select count(*) from folio), "
        "(select count(*) from factura), (select count(*) from gestion), (select count(*) from cancelacionfolio))";
    const std::string filasAntes = Valor(kFilas);
    // What each loan paid today owes today (capital, interest, late
    // interest, VAT), before the day and after it.
    const std::string kDebe =
        "select string_agg(concat_ws(' ', x.prestamoid, c.capital::numeric(14, 2), c.interes, c.moratorio, "
        "c.iva), ' ' order by x.prestamoid) from prestamo x cross join lateral kavro_calculo_prestamo(x, current_date) c "
        "where x.prestamoid in (1, 500, 501, 502)";
    const std::string debeAntes = Valor(kDebe);
    const std::string nueva = "Caja-Nueva-2026";
    std::string cancelado, csvCorte, csvAnalitico;
    std::optional<std::string> impreso;
    cColaDePrueba cola;
    ASSERT_TRUE(cola.Lista());

    {
        auto kavro = Arranca();

        paso("login and the cashier screen");
        Window principal = 0;
        // A key typed in lower case finds the client all the same: the
        // company's one notice shows.
        Window caja = AbreCaja(principal);
        xdo::Tecla("ctrl+a");
        xdo::Escribe("01emp001");
        xdo::Tecla("F3");
        Espera("the notice of the client found by the lower-case key 01emp001 (F3)", "AVISO");
        xdo::Tecla("Return");
        Cierra("notice answered", "AVISO");

        paso("the client of the day by key");
        // The client of the day by key, and her notices.
        Cliente(caja, "0100001");

        paso("her loans and her photo");
        // Her loans and her photo, each closed again.
        xdo::Tecla("F8");
        Window consulta = Espera("loan balances (F8)", "Consulta de Saldos de Prestamos");
        Foto("00-prestamos");
        pantalla.Cierra(consulta);
        Cierra("loan balances closed", "Consulta de Saldos de Prestamos");
        EnCaja("loan balances closed by the close box", caja);
        xdo::Clic(caja, kHerramientaFotoX, kHerramientaFotoY);
        consulta = Espera("client photo (tool \"Foto\")", "Consulta de Foto");
        Foto("00-foto");
        pantalla.Cierra(consulta);
        Cierra("client photo closed", "Consulta de Foto");
        EnCaja("client photo closed by the close box", caja);

        paso("deposit of 300 to contract 37");
        // A deposit of 300 to the demand savings contract 37.
        xdo::Tecla("F4");
        Espera("movement chooser (F4)", "Deposito");
        xdo::Tecla("F2");
        Pausa(800);
        Espera("normal deposit (F2 in the chooser)", "Deposito");
        // Amount, Tab, the contract, Tab, the concept: the product echo is
        // not in the way.
        xdo::Escribe("300");
        xdo::Tecla("Tab");
        xdo::Tecla("Down");
        xdo::Tecla("Tab");
        xdo::Escribe("Ahorro semanal");
        xdo::Tecla("F10");
        Cierra("normal deposit saved (F10)", "Deposito");

        paso("investment in contract 39");
        // The investment waiting for its money: contract 39, 25,000.00. Its
        // contract list has the focus.
        EnCaja("normal deposit saved", caja);
        xdo::Tecla("F4");
        Espera("movement chooser (F4) for the investment", "Deposito");
        xdo::Tecla("F3");
        Espera("investment (F3 in the chooser)", "Inversión");
        xdo::Tecla("Down");
        xdo::Tecla("F10");
        Cierra("investment saved (F10)", "Inversión");
        Cierra("chooser closed after the investment", "Deposito");

        paso("withdrawal of 200 from contract 38 with a code");
        // A withdrawal of 200 from the scheduled savings contract 38, which
        // asks for a supervisor's code.
        EnCaja("investment saved", caja);
        xdo::Tecla("F5");
        Espera("withdrawal (F5)", "Retiro");
        xdo::Escribe("200");
        xdo::Tecla("Tab");
        xdo::Tecla("Down");
        xdo::Tecla("Down");
        xdo::Tecla("F10");
        Espera("authorisation code asked by the withdrawal", "Autorizacion");
        xdo::Escribe(clave);
        xdo::Tecla("F10");
        Cierra("authorisation accepted (F10)", "Autorizacion");
        Cierra("withdrawal saved", "Retiro");

        paso("payment of 1,700.00 on loan I01-000001");
        // A payment of 1,700.00 on her loan I01-000001: the loan list has
        // the focus, Down chooses the loan, Tab goes to the payment.
        EnCaja("withdrawal saved", caja);
        xdo::Tecla("F4");
        Espera("movement chooser (F4) for the loan payment", "Deposito");
        xdo::Tecla("F11");
        Espera("individual payment (F11 in the chooser)", "Abono individual");
        xdo::Tecla("Down");
        EsperaTraza("the loan chosen with Down", "fdistribuirabono");
        xdo::Tecla("Tab");
        xdo::Escribe("1700");
        Pausa(500);
        Foto("01-abono-individual");
        xdo::Tecla("F10");
        Cierra("individual payment saved (F10)", "Abono individual");
        Cierra("chooser closed after the payment", "Deposito");

        paso("the first client's cash and registration");
        // The cash: 27 notes of 1,000 received, one of 200 handed out.
        EnCaja("individual payment saved", caja);
        Cuenta(caja, kRecibidoX, kFila1000Y, "27");
        Cuenta(caja, kEntregadoX, kFila200Y, "1");
        Foto("02-caja");
        Registra("the first client");
        Window recibos = Espera("receipt dialog", "Impresion de folio", 20, false);
        Foto("03-recibos");
        xdo::Clic(recibos, kHerramientaPdfX, kHerramientaPdfY);
        EsperaAperturas("receipt PDF (tool \"PDF\")", 1);
        pantalla.Cierra(recibos);
        Cierra("receipt dialog closed", "Impresion de folio");

        paso("savings and the movements of contract 37 exported");
        // Her savings now, and the movements of contract 37 exported.
        Siguiente(caja, "00001");
        xdo::Tecla("F9");
        consulta = Espera("savings balances (F9)", "Consulta de Haberes", 20, false);
        Foto("04-haberes");
        xdo::Clic(consulta, kHaberFila1X, kHaberFila1Y, true);
        Window analitico = Espera("movements of contract 37 (double click)", "Analitico de Haberes", 20, false);
        Foto("05-analitico");
        xdo::Clic(analitico, kAnaliticoCsvX, kAnaliticoY);
        EsperaAperturas("CSV of the movements (tool \"CSV\")", 2);
        csvAnalitico = Lee(trabajo + "/detallemovimientos.csv");
        xdo::Clic(analitico, kAnaliticoPdfX, kAnaliticoY);
        EsperaAperturas("PDF of the movements (tool \"PDF\")", 3);
        pantalla.Cierra(analitico);
        Cierra("movements closed", "Analitico de Haberes");
        pantalla.Cierra(Espera("savings balances again", "Consulta de Haberes", 20, false));
        Cierra("savings balances closed", "Consulta de Haberes");

        paso("the group payment of LAS JACARANDAS");
        // The group LAS JACARANDAS pays 1,500.00 spread over its members by
        // F5, with the guarantees and fines the server suggests and one fine
        // typed into the grid.
        Cliente(caja, "0100500");
        xdo::Tecla("F4");
        Espera("movement chooser (F4) for the group", "Deposito");
        xdo::Tecla("F12");
        Window grupo = Espera("group payment (F12 in the chooser)", "Abono Grupal");
        xdo::Tecla("Down");
        EsperaTraza("the group's loan chosen with Down", "scalculopagogrupo");
        xdo::Clic(grupo, kAbonoGrupoX, kAbonoGrupoY);
        xdo::Escribe("1500");
        xdo::Tecla("F5");
        Pausa(500);
        xdo::Clic(grupo, kMultaX, kMultaFila2Y);
        Pausa(300);
        xdo::Escribe("10");
        xdo::Tecla("Return");
        Pausa(500);
        Foto("06-abono-grupal");
        xdo::Tecla("F10");
        Cierra("group payment saved (F10)", "Abono Grupal");
        Cierra("chooser closed after the group payment", "Deposito");
        EnCaja("group payment saved", caja);
        Cuenta(caja, kRecibidoX, kFila1000Y, "2");
        Cuenta(caja, kRecibidoX, kFila20Y, "1");
        Foto("07-caja-grupo");
        Registra("the group");
        pantalla.Cierra(Espera("receipt dialog of the group", "Impresion de folio"));
        Cierra("group receipt dialog closed", "Impresion de folio");

        paso("the second client's deposit of 50");
        // A second client's deposit of 50, registered and then cancelled.
        Siguiente(caja, "00002");
        xdo::Tecla("F4");
        Espera("movement chooser (F4) for the second client", "Deposito");
        xdo::Tecla("F2");
        Pausa(800);
        Espera("normal deposit of the second client", "Deposito");
        xdo::Escribe("50");
        xdo::Tecla("Tab");
        xdo::Tecla("Down");
        xdo::Tecla("F10");
        Cierra("second deposit saved (F10)", "Deposito");
        EnCaja("second deposit saved", caja);
        Cuenta(caja, kRecibidoX, kFila50Y, "1");
        Registra("the second client");
        pantalla.Cierra(Espera("receipt dialog of the second client", "Impresion de folio"));
        Cierra("second receipt dialog closed", "Impresion de folio");
        cancelado = Valor("select coalesce(max(folio), 0) from folio");

        paso("the second client's folio cancelled");
        EnCaja("second receipt dialog closed by the close box", caja);
        xdo::Tecla("F7");
        Window cancela = Espera("folio cancellation (F7)", "Cancelar Folio", 20, false);
        xdo::Clic(cancela, kFolioX, kFolioY);
        xdo::Escribe(cancelado);
        xdo::Clic(cancela, kConceptoX, kConceptoY);
        xdo::Escribe("Deposito capturado dos veces");
        Foto("08-cancelar");
        xdo::Clic(cancela, kHerramientaCancelarX, kHerramientaCancelarY);
        Espera("\"Cancelar Folio ?\" (tool \"Cancelar\")", "Pregunta");
        xdo::Tecla("Return");
        Espera("cancellation confirmed", "Información");
        xdo::Tecla("Return");
        Cierra("folio cancellation closed", "Cancelar Folio");
        pantalla.Cierra(caja);
        Cierra("cashier screen closed", "Registro de movimientos");

        paso("the day's cash cut exported");
        // The day's cash cut, exported to CSV and to PDF.
        principal = Espera("main window after the cashier screen", "KAVRO - ZUMEL", 20, false);
        xdo::Clic(principal, kHerramientaCorteX, kHerramientasY);
        Window corte = Espera("cash cut from the tool \"Corte de caja\"", "Corte de caja", 20, false);
        Foto("09-corte");
        xdo::Clic(corte, kHerramientaCsvX, kHerramientaCorteY);
        EsperaAperturas("CSV of the cash cut (tool \"CSV\")", 4);
        // The next login clears the report files of the working folder.
        csvCorte = Lee(trabajo + "/cortecaja.csv");
        xdo::Clic(corte, kHerramientaPdfCorteX, kHerramientaCorteY);
        EsperaAperturas("PDF of the cash cut (tool \"PDF\")", 5);
        pantalla.Cierra(corte);
        Cierra("cash cut closed", "Corte de caja");

        paso("a collection note written and printed");
        // A collection note for the first client, written and printed to
        // the test's own queue, the last of the list.
        principal = Espera("main window after the cash cut", "KAVRO - ZUMEL", 20, false);
        xdo::Clic(principal, kHerramientaGestionX, kHerramientasY);
        Window notas = Espera("collection notes from the tool \"Gestion\"", "Gestion de cobranza");
        xdo::Escribe("00001");
        xdo::Tecla("F3");
        Pausa(800);
        xdo::Tecla("F4");
        EsperaOtra("note editor (F4)", "Gestion de cobranza");
        xdo::Tecla("Tab");
        xdo::Tecla("Tab");
        xdo::Tecla("Down");
        xdo::Tecla("Tab");
        xdo::Tecla("Down");
        xdo::Tecla("Tab");
        xdo::Escribe("Visita en su domicilio");
        xdo::Tecla("Tab");
        xdo::Escribe("Promete pagar el viernes");
        Foto("10-nota");
        xdo::Tecla("F10");
        Espera("\"Registrar ?\" of the note (F10)", "Pregunta");
        xdo::Tecla("Return");
        Espera("note saved", "Información");
        xdo::Tecla("Return");
        EsperaSola("note editor closed", "Gestion de cobranza");
        xdo::Clic(notas, kNotaFila4X, kNotaFila4Y);
        Pausa(300);
        Foto("11-notas");
        xdo::Clic(notas, kHerramientaImprimirX, kHerramientaImprimirY);
        Espera("printer choice (tool \"Imprimir\")", "Imprimir");
        // The list finds a queue by the first letters of its name.
        xdo::Escribe(cola.Nombre());
        Pausa(300);
        Foto("12-impresora");
        xdo::Tecla("Return");
        Cierra("printer chosen", "Imprimir");
        impreso = cola.Recibido(0);
        pantalla.Cierra(notas);
        Cierra("collection notes closed", "Gestion de cobranza");

        paso("the password change and the program closed");
        // The password change, then the program closed through its close box.
        principal = Espera("main window after the collection notes", "KAVRO - ZUMEL", 20, false);
        xdo::Clic(principal, kHerramientaPasswordX, kHerramientasY);
        Espera("password change from the tool \"Cambiar Password\"", "Cambio de contraseña");
        xdo::Escribe(demo::Password(1));
        xdo::Tecla("Tab");
        xdo::Escribe(nueva);
        xdo::Tecla("Tab");
        xdo::Escribe(nueva);
        Foto("13-password");
        xdo::Tecla("F10");
        Espera("\"Registrar ?\" of the password change (F10)", "Pregunta");
        xdo::Tecla("Return");
        Espera("password change confirmed", "Información");
        xdo::Tecla("Return");
        Cierra("password change closed", "Cambio de contraseña");
        pantalla.Cierra(Espera("main window to close", "KAVRO - ZUMEL", 20, false));
        ASSERT_EQ(kavro->Espera(30), 0) << Cola(Lee(salida));
    }

    paso("the second start with the new password");
    // The program again, with the new password.
    {
        auto kavro = Arranca();
        Espera("login of the second start", "KAVRO");
        xdo::Escribe(nueva);
        xdo::Tecla("Return");
        pantalla.Cierra(Espera("main window with the new password", "KAVRO - ZUMEL", 30, false));
        ASSERT_EQ(kavro->Espera(30), 0) << Cola(Lee(salida));
    }

    paso("check: the rows the day added");
    // Nothing lost or doubled: 3 + 5 + 1 movements, 1 + 3 payments, 2 + 2 + 1
    // count lines, three transactions with a folio each, two invoices, one
    // note, one cancellation.
    {
        std::istringstream antes(filasAntes), despues(Valor(kFilas));
        std::vector<long> sumadas;
        for (long a = 0, d = 0; antes >> a && despues >> d;)
            sumadas.push_back(d - a);
        EXPECT_EQ(sumadas, (std::vector<long>{9, 4, 5, 3, 3, 2, 1, 1}));
    }

    paso("check: the day's folios");
    // Three transactions, one folio each, in the cashier's series.
    const std::string folio = Valor("select min(folio) from folio where folio > " + folioAntes);
    ASSERT_FALSE(folio.empty());
    const std::string folioGrupo = std::to_string(std::stol(folio) + 1);
    EXPECT_EQ(Valor("select string_agg(folio || ' ' || serie || ' ' || cancelado, ', ' order by folio) from folio "
                    "where folio > " + folioAntes),
              folio + " A01 0, " + folioGrupo + " A01 0, " + cancelado + " A01 1");

    paso("check: the first client's folio");
    // The first client's folio: her deposit, investment and withdrawal, her
    // payment with its invoice, the cash, the code used once.
    EXPECT_EQ(Valor("select string_agg(tipomovimiento || ' ' || c.numero || ' ' || m.importe, ', ' "
                    "order by c.numero) from movimiento m join contrato c using (contratoid) "
                    "where m.folio = " + folio),
              "D 37 300.00, R 38 200.00, I 39 25000.00");
    // The concept typed after one Tab from the contract list is the deposit's.
    EXPECT_EQ(Valor("select m.concepto from movimiento m join contrato c using (contratoid) "
                    "where c.numero = 37 and m.folio = " + folio),
              "Ahorro semanal");
    EXPECT_EQ(Valor("select string_agg(numero || ' ' || saldo, ', ' order by numero) from contrato "
                    "where numero in (37, 38, 39)"),
              "37 8750.00, 38 14800.00, 39 25000.00");
    EXPECT_EQ(Valor("select string_agg(concat_ws(' ', p.referencia, a.capital, a.interes, a.moratorio, a.iva, "
                    "a.total), ', ') from abono a join prestamo p using (prestamoid) where a.folio = " + folio),
              "I01-000001 0.00 0.00 1465.52 234.48 1700.00");
    EXPECT_EQ(Valor("select string_agg(t.valor || ' x ' || t.cantidad::integer, ', ' order by t.valor desc) "
                    "from tabulacion t join folio f on f.referenciaid = t.transaccionid where f.folio = " + folio),
              "1000.00 x 27, 200.00 x -1");
    EXPECT_EQ(Valor("select count(*) from autorizacion a join kavro_prueba.clave_demo d using (autorizacionid) "
                    "where d.clave = '" + clave + "' and a.estatus = 1"),
              "1");

    paso("check: the group's folio");
    // The group's folio: three payments under one invoice, the guarantees
    // and fines as deposits, the capital balances lowered by what paid capital.
    EXPECT_EQ(Valor("select string_agg(concat_ws(' ', c.clave, a.capital, a.interes, a.moratorio, a.iva, a.total), "
                    "', ' order by c.clave) from abono a join cliente c using (clienteid) where a.folio = " +
                    folioGrupo),
              "0100500 500.00 45.83 6.25 8.33 560.41, 0100501 250.00 12.50 0.00 2.00 264.50, "
              "0100502 551.84 85.00 21.25 17.00 675.09");
    EXPECT_EQ(Valor("select string_agg(m.producto || ' ' || c.numero || ' ' || m.importe, ', ' order by c.numero) "
                    "from movimiento m join contrato c using (contratoid) where m.folio = " + folioGrupo),
              "MS 502 20.00, GL 504 150.00, MS 505 10.00, GL 507 300.00, MS 508 40.00");
    EXPECT_EQ(Valor("select string_agg(prestamoid || ' ' || saldocapital, ', ' order by prestamoid) from prestamo "
                    "where prestamoid in (1, 500, 501, 502)"),
              "1 15000.00, 500 2250.00, 501 2250.00, 502 2448.16");
    // Each loan owes afterwards what it owed less what its payment paid of
    // each part, and VAT on what is still owed: no interest went unpaid
    // without being paid.
    {
        std::map<long, std::vector<long long>> pagado;
        std::istringstream partes(Valor(
            "select string_agg(concat_ws(' ', prestamoid, (capital * 100)::bigint, (interes * 100)::bigint, "
            "(moratorio * 100)::bigint), ' ') "
            "from abono where cancelado = '0' and folio > " + folioAntes));
        long prestamo = 0;
        for (long long c, i, m; partes >> prestamo >> c >> i >> m;)
            pagado[prestamo] = {c, i, m};
        std::istringstream antes(debeAntes);
        std::string esperado;
        double c, i, m, v;
        while (antes >> prestamo >> c >> i >> m >> v) {
            const std::vector<long long> p = pagado.count(prestamo) ? pagado[prestamo] : std::vector<long long>(3, 0);
            const long long ce = std::max(0LL, std::llround(c * 100) - p[0]);
            const long long ie = std::llround(i * 100) - p[1], me = std::llround(m * 100) - p[2];
            const long long ve = (ie * 16 + 50) / 100 + (me * 16 + 50) / 100;
            auto texto = [](long long centavos) { return std::to_string(centavos / 100) + "." +
                                                         (centavos % 100 < 10 ? "0" : "") +
                                                         std::to_string(centavos % 100); };
            esperado += (esperado.empty() ? "" : " ") + std::to_string(prestamo) + " " + texto(ce) + " " + texto(ie) +
                        " " + texto(me) + " " + texto(ve);
        }
        EXPECT_EQ(pagado.size(), 4u);
        EXPECT_EQ(Valor(kDebe), esperado) << "before the day: " << debeAntes;
    }
    EXPECT_EQ(Valor("select string_agg(t.valor || ' x ' || t.cantidad::integer, ', ' order by t.valor desc) "
                    "from tabulacion t join folio f on f.referenciaid = t.transaccionid where f.folio = " +
                    folioGrupo),
              "1000.00 x 2, 20.00 x 1");
    paso("check: the invoices");
    // One invoice per folio with payments, issued to the series, carried by
    // every payment of its folio and by no other.
    EXPECT_EQ(Valor("select string_agg(concat_ws(' ', f.folio, fa.serie, "
                    "(select count(*) from abono a where a.factura = fa.factura and a.folio = f.folio), "
                    "(select count(*) from abono a where a.factura = fa.factura)), ', ' order by f.folio) "
                    "from factura fa join folio f on f.referenciaid = fa.transaccionid "
                    "where fa.factura > " + facturaAntes),
              folio + " A01 1 1, " + folioGrupo + " A01 3 3");

    paso("check: the cancelled folio");
    // The cancelled folio and its deposit undone.
    EXPECT_EQ(Valor("select string_agg(tipomovimiento || ' ' || c.numero || ' ' || m.importe, ', ') "
                    "from movimiento m join contrato c using (contratoid) where m.folio = " + cancelado),
              "D 41 50.00");
    EXPECT_EQ(Valor("select saldo from contrato where numero = 41"), "3200.50");

    paso("check: the collection note and its print");
    // The collection note, saved once, printed as the server composes it.
    const std::string gestion = Valor("select string_agg(gestionid::text, ',') from gestion where gestionid > " +
                                      gestionAntes);
    ASSERT_FALSE(gestion.empty());
    ASSERT_EQ(gestion.find(','), std::string::npos) << gestion;
    EXPECT_EQ(Valor("select g.texto || ' / ' || g.resultado || ' / ' || p.referencia from gestion g "
                    "join prestamo p using (prestamoid) where gestionid = " + gestion),
              "VISITA EN SU DOMICILIO / PROMETE PAGAR EL VIERNES / I01-000001");
    ASSERT_TRUE(impreso.has_value()) << "nothing reached the test's printer";
    // One raw job of ISO-8859-1 text lines, ended as the printer expects.
    for (const std::string& linea :
         {std::string("GESTION DE COBRANZA\r\n"), "\r\nGestion:   " + gestion + "\r\n", std::string("\r\nCliente:   0100001\r\n"),
          std::string("\r\nMar\xED" "a Guadalupe Hern\xE1ndez L\xF3pez\r\n"),
          std::string("\r\nPrestamo:  I01-000001\r\n"), std::string("\r\nGestor:    A01\r\n"),
          std::string("\r\nTexto:\r\nVISITA EN SU DOMICILIO\r\nResultado:\r\nPROMETE PAGAR EL VIERNES\r\n")})
        EXPECT_NE(impreso->find(linea), std::string::npos) << linea << " in " << *impreso;
    EXPECT_EQ(impreso->back(), '\0');
    EXPECT_EQ(cola.Recibidos(), 1u);

    paso("check: the files opened on the desktop");
    // What was opened on the desktop, in order.
    const auto abiertos = Aperturas();
    ASSERT_EQ(abiertos, (std::vector<std::string>{trabajo + "/recibot.pdf", trabajo + "/detallemovimientos.csv",
                                                  trabajo + "/detallemovimientos.pdf", trabajo + "/cortecaja.csv",
                                                  trabajo + "/cortecaja.pdf"}));

    paso("check: the receipt of the first folio");
    // The receipt of the first folio.
    const std::string recibo = lectura::TextoPagina(abiertos[0], 1);
    EXPECT_NE(recibo.find("300.00"), std::string::npos) << recibo;
    EXPECT_NE(recibo.find(folio), std::string::npos) << recibo;

    paso("check: the movements of contract 37");
    // The movements of contract 37 hold the day's deposit.
    EXPECT_NE(csvAnalitico.find("SALDO ANTERIOR"), std::string::npos) << csvAnalitico;
    EXPECT_NE(csvAnalitico.find("300.00"), std::string::npos) << csvAnalitico;
    EXPECT_NE(csvAnalitico.find(folio), std::string::npos) << csvAnalitico;
    const std::string analitico = lectura::TextoPagina(abiertos[2], 1);
    EXPECT_NE(analitico.find("300.00"), std::string::npos) << analitico;
    EXPECT_NE(analitico.find("8,750.00"), std::string::npos) << analitico;

    paso("check: the cash cut");
    // The cash cut equals the day: the two live folios' movements, and the
    // cash in the box is their net; the cancelled folio, its movement and its
    // cash are in neither file.
    EXPECT_NE(csvCorte.find("\r\nTOTAL EN CAJA|||||||28,820.00||||||\r\n"), std::string::npos) << csvCorte;
    EXPECT_EQ(lectura::Cuenta(csvCorte, "|0100001|A01|00" + folio + "|"), 4) << csvCorte;
    EXPECT_EQ(lectura::Cuenta(csvCorte, "|A01|00" + folioGrupo + "|"), 8) << csvCorte;
    EXPECT_EQ(csvCorte.find("|00" + cancelado + "|"), std::string::npos) << csvCorte;
    EXPECT_EQ(csvCorte.find("Billete de 50|"), std::string::npos) << csvCorte;
    // The summary's net and the detail's total column are that cash too.
    const size_t neto = csvCorte.find("\r\n|TOTAL|||||");
    ASSERT_NE(neto, std::string::npos) << csvCorte;
    EXPECT_EQ(csvCorte.substr(csvCorte.find("\r\n", neto + 2) - 15, 15), "|28,820.00|||||") << csvCorte;
    const std::string titulos = "TP|CLAVE|SERIE|FOLIO|FACTURA|POLIZA|DEPOSITO|RETIRO|INTERES|MORATORIO|IVA|ISR|IDE|TOTAL\r\n";
    const size_t detalle = csvCorte.find(titulos);
    ASSERT_NE(detalle, std::string::npos) << csvCorte;
    long long centavos = 0;
    int filas = 0;
    for (size_t inicio = detalle + titulos.size(), fin; (fin = csvCorte.find("\r\n", inicio)) != std::string::npos;
         inicio = fin + 2, ++filas) {
        const std::string linea = csvCorte.substr(inicio, fin - inicio);
        std::string total;
        for (char c : linea.substr(linea.rfind('|') + 1))
            if (c != ',')
                total += c;
        centavos += std::llround(std::stod(total) * 100);
    }
    EXPECT_EQ(filas, 12);
    EXPECT_EQ(centavos, 2882000) << csvCorte;
    const std::string corte = lectura::TextoPagina(abiertos[4], 1);
    const size_t totales = corte.find("TOTALES (12 MOVIMIENTOS)");
    ASSERT_NE(totales, std::string::npos) << corte;
    std::string lineaTotales = corte.substr(totales, corte.find('\n', totales) - totales);
    lineaTotales.erase(lineaTotales.find_last_not_of(" \r") + 1);
    EXPECT_EQ(lineaTotales.substr(lineaTotales.find_last_of(' ') + 1), "28,820.00") << lineaTotales;
    EXPECT_EQ(corte.find("00" + cancelado), std::string::npos) << corte;
}

// The cashier screen takes the keyboard back after every dialog it opens,
// closed by its close box or by Esc where Esc closes it: the next function
// key works with no click. A group member's screen, so that every capture
// has something to show.
TEST_F(UnDia, LaPantallaDeCajaRecuperaElTecladoTrasCadaDialogo)
{
    auto kavro = Arranca();
    Window principal = 0;
    Window caja = AbreCaja(principal);
    Cliente(caja, "0100301");

    const struct
    {
        const char* tecla;    // in the movement chooser
        const char* titulo;
    } capturas[] = {
        {"F2", "Deposito"},
        {"F3", "Inversión"},
        {"F6", "Dispersión Individual"},
        {"F7", "Dispersión Grupal"},
        {"F11", "Abono individual"},
        {"F12", "Abono Grupal"},
    };
    for (const auto& c : capturas) {
        const std::string paso = std::string(c.titulo) + " (" + c.tecla + " in the chooser)";
        xdo::Tecla("F4");
        Espera("movement chooser (F4) before " + paso, "Deposito");
        xdo::Tecla(c.tecla);
        Window captura = 0;
        if (std::string(c.titulo) == "Deposito") {
            // The chooser carries the same title: the deposit is the active one.
            EsperaOtra(paso, "Deposito");
            Pausa(800);
            Foco(paso, "Deposito");
            captura = Activa();
        } else {
            captura = Espera(paso, c.titulo);
        }
        pantalla.Cierra(captura);
        Cierra(paso + " closed", "Deposito");
        Cierra(paso + " closed", c.titulo);
        EnCaja(paso + " closed", caja);
    }

    // The withdrawal and the two queries, straight from the screen.
    const struct
    {
        const char* tecla;
        const char* titulo;
        bool escape;
    } directas[] = {
        {"F5", "Retiro", false},
        {"F8", "Consulta de Saldos de Prestamos", true},
        {"F9", "Consulta de Haberes", false},
    };
    for (const auto& c : directas) {
        const std::string paso = std::string(c.titulo) + " (" + c.tecla + ")";
        xdo::Tecla(c.tecla);
        Espera(paso, c.titulo);
        if (c.escape)
            xdo::Tecla("Escape");
        else
            pantalla.Cierra(pantalla.Visible(c.titulo));
        Cierra(paso + " closed", c.titulo);
        EnCaja(paso + " closed", caja);
    }

    // F3 with a key nobody has: the search opens, Esc closes it, and the key
    // field has the keyboard again.
    xdo::Tecla("ctrl+a");
    xdo::Escribe("01ZZZ99");
    xdo::Tecla("F3");
    Espera("client search for a key nobody has (F3)", "Busqueda");
    xdo::Tecla("Escape");
    Cierra("client search closed", "Busqueda");
    EnCaja("client search closed", caja);

    pantalla.Cierra(caja);
    Cierra("cashier screen closed", "Registro de movimientos");
    pantalla.Cierra(Espera("main window to close", "KAVRO - ZUMEL", 20, false));
    ASSERT_EQ(kavro->Espera(30), 0) << Cola(Lee(salida));
}

} // namespace
