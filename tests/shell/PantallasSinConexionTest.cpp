#include "CapturaDialogos.h"
#include "Intermediario.h"
#include "PruebaPantalla.h"
#include "Teclado.h"
#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/Sesion.h"
#include "loans/dlgGGestion.h"
#include "reports/dlgConsultaH.h"
#include "reports/dlgCorteCaja.h"
#include "shell/dlgSincronizacion.h"
#include "ui/dlgBusqueda.h"
#include "ui/dlgPideAutorizacion.h"

#include <gtest/gtest.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <functional>
#include <memory>

namespace {

std::atomic<int> gNumero{0};

bool Perdida(const CajaVista& c)
{
    return c.titulo == "Error" && c.mensaje.StartsWith(wxString::FromUTF8("Se perdió la conexión con el servidor"));
}

// Every screen that calls the server, besides the cashier screen, signed in
// as cashier A01 through a relay that can fail like a network, with a client
// of the test's own: one savings contract and a name nobody else has.
class PantallasSinConexion : public demo::PruebaPantalla
{
protected:
    void SetUp() override
    {
        demo::PruebaPantalla::SetUp();
        if (HasFatalFailure())
            return;
        pid = SesionPorIntermediario(red);
        ASSERT_NE(pid, 0);
        Carga({CargaSucursales});
        gNombreSucursal = "Sucursal Centro";
        testing::internal::CaptureStdout();
        const std::string n = std::to_string(pid) + "K" + std::to_string(++gNumero);
        clave = "01S" + n;
        nombre = "Red" + n;
        cliente = std::stoi(Admin("insert into cliente(sucursalid, clave, nombre, paterno, materno) "
                                  "values (1, $1, $2, 'Caida', 'Demo') returning clienteid",
                                  {clave, nombre}));
        NuevoContrato(cliente, "01", 1000);
    }

    void TearDown() override
    {
        // The trace stays out of the output, the failures' words do not.
        const std::string salida = testing::internal::GetCapturedStdout();
        if (HasFailure())
            std::cout << salida;
        gSucursal.clear();
        gBDRemoto.clear();
        gServidorRemoto.clear();
        gPuertoRemoto.clear();
        demo::PruebaPantalla::TearDown();
    }

    // Ends the program's backend from another session and waits until the
    // server no longer lists it.
    void TerminaSesion()
    {
        const std::string backend = std::to_string(PQbackendPID(gConexion));
        ASSERT_EQ(Admin("select pg_terminate_backend($1::integer)", {backend}), "t")
            << "backend " << backend << ", status " << PQstatus(gConexion) << ", "
            << Admin("select string_agg(pid || ' ' || usename || ' ' || state, '; ') from pg_stat_activity");
        for (int i = 0; i < 100; ++i) {
            if (Admin("select count(*) from pg_stat_activity where pid = $1::integer", {backend}) == "0")
                return;
            teclado::Espera(20);
        }
        FAIL() << "the backend did not end";
    }

public:
    // An unused code for the client, as a supervisor hands it out.
    std::string NuevoCodigo() { return ClaveDe(NuevaAutorizacion(cliente, 0)); }

    Intermediario red;
    std::string clave, nombre;
    int cliente = 0;
};

// One screen: how it is opened, the key that calls the server, the stored
// function that key calls, and what the screen shows when the call worked.
struct Pantalla
{
    const char* nombre;
    const char* funcion;
    std::function<std::unique_ptr<wxDialog>(PantallasSinConexion&)> abre;
    std::function<void(wxDialog&)> pulsa;
    std::function<testing::AssertionResult(wxDialog&, const CapturaDialogos&)> funciono;
};

testing::AssertionResult SinCajas(const CapturaDialogos& c)
{
    if (c.titulos.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << c.titulos.size() << " dialogs, the first \"" << c.titulos[0] << "\""
                                       << (c.cajas.empty() ? wxString() : ": " + c.cajas[0].mensaje);
}

// Types a text into a field, as the cashier does, over what it held.
void Teclea(wxTextCtrl* campo, const std::string& texto)
{
    campo->SetFocus();
    campo->SelectAll();
    teclado::Pulsa(*campo, WXK_BACK);
    teclado::Escribe(texto);
}

std::vector<Pantalla> Pantallas()
{
    return {
        {"the code dialog, F10", "sautorizacion",
         [](PantallasSinConexion& p) -> std::unique_ptr<wxDialog> {
             // A fresh code for every opening: a code that works is spent.
             const std::string codigo = p.NuevoCodigo();
             auto d = std::make_unique<dlgPideAutorizacion>(nullptr, p.cliente, 0);
             d->Show();
             teclado::Activa(*d);
             Teclea(d->Clave(), codigo);
             return d;
         },
         [](wxDialog& d) { teclado::Pulsa(d, WXK_F10); },
         [](wxDialog& d, const CapturaDialogos& c) {
             if (!SinCajas(c))
                 return SinCajas(c);
             if (d.IsShown() || gAutorizacionId == 0)
                 return testing::AssertionFailure() << "the code was not accepted";
             return testing::AssertionSuccess();
         }},
        {"the collection notes, F3", "fclientexclave",
         [](PantallasSinConexion& p) -> std::unique_ptr<wxDialog> {
             auto d = std::make_unique<dlgGGestion>(nullptr);
             d->Show();
             teclado::Activa(*d);
             Teclea(static_cast<dlgGGestion&>(*d).Clave(), p.clave);
             return d;
         },
         [](wxDialog& d) { teclado::Pulsa(d, WXK_F3); },
         [](wxDialog& d, const CapturaDialogos& c) {
             if (!SinCajas(c))
                 return SinCajas(c);
             const wxString shown = static_cast<dlgGGestion&>(d).Nombre()->GetValue();
             if (!shown.StartsWith("Red"))
                 return testing::AssertionFailure() << "the name shows \"" << shown << "\"";
             return testing::AssertionSuccess();
         }},
        {"the client search, F2", "sbusquedacliente",
         [](PantallasSinConexion& p) -> std::unique_ptr<wxDialog> {
             auto d = std::make_unique<dlgBusqueda>(nullptr);
             d->Show();
             teclado::Activa(*d);
             Teclea(static_cast<dlgBusqueda&>(*d).FiltroNombre(), p.nombre);
             return d;
         },
         [](wxDialog& d) { teclado::Pulsa(d, WXK_F2); },
         [](wxDialog& d, const CapturaDialogos& c) {
             if (!SinCajas(c))
                 return SinCajas(c);
             const int filas = static_cast<dlgBusqueda&>(d).Resultados()->GetNumberRows();
             if (filas != 1)
                 return testing::AssertionFailure() << filas << " rows listed";
             return testing::AssertionSuccess();
         }},
        {"the cash cut, F2", "rcortecajaresumen",
         [](PantallasSinConexion&) -> std::unique_ptr<wxDialog> {
             auto d = std::make_unique<dlgCorteCaja>(nullptr);
             d->Show();
             teclado::Activa(*d);
             return d;
         },
         [](wxDialog& d) { teclado::Pulsa(d, WXK_F2); },
         [](wxDialog&, const CapturaDialogos& c) { return SinCajas(c); }},
        {"the savings query, double click", "sconsultasaldod",
         [](PantallasSinConexion& p) -> std::unique_ptr<wxDialog> {
             auto d = std::make_unique<dlgConsultaH>(nullptr, p.cliente);
             d->Show();
             teclado::Activa(*d);
             return d;
         },
         [](wxDialog& d) {
             // The double click on the first row, as the grid reports it (a
             // pointer over a window that has just been placed can miss it).
             wxGrid* rejilla = static_cast<dlgConsultaH&>(d).Rejilla();
             wxGridEvent clic(rejilla->GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, rejilla, 0, 1);
             rejilla->ProcessWindowEvent(clic);
         },
         [](wxDialog&, const CapturaDialogos& c) {
             if (c.titulos.size() != 1 || c.titulos[0] != "Analitico de Haberes")
                 return SinCajas(c) << " (no detail opened)";
             return testing::AssertionSuccess();
         }},
        {"the upload, F10", "fsubirabonos",
         [](PantallasSinConexion&) -> std::unique_ptr<wxDialog> {
             // A central server the branch does not know: the server refuses
             // in its own words, which is an answer.
             gBDRemoto = "kavro_central";
             gServidorRemoto = "central.invalid";
             gPuertoRemoto = demo::Puerto();
             auto d = std::make_unique<dlgSubirAbonos>(nullptr);
             d->Show();
             teclado::Activa(*d);
             return d;
         },
         [](wxDialog& d) { teclado::Pulsa(d, WXK_F10); },
         [](wxDialog&, const CapturaDialogos& c) {
             if (c.cajas.size() != 2 || c.cajas[0].mensaje != "Procesar  ?" || c.cajas[1].titulo != "Error" ||
                 Perdida(c.cajas[1]))
                 return testing::AssertionFailure()
                        << c.cajas.size() << " boxes" << (c.cajas.empty() ? wxString() : ", the last: " + c.cajas.back().mensaje);
             return testing::AssertionSuccess();
         }},
    };
}

// Each screen, with the server's session ended under it, with the
// connection dropped while its key's call is on the way and with the server
// out of reach: the first reconnects at once; the others tell the lost
// connection as such (not as an unknown key, an unused code or an empty
// list, nor as nothing), and the next press works once the server answers.
TEST_F(PantallasSinConexion, CadaPantallaSeReconectaYNombraLaConexionPerdida)
{
    const char* solo = std::getenv("KAVRO_PANTALLA");
    for (const Pantalla& p : Pantallas()) {
        if (solo != nullptr && std::string(solo).find(std::string(p.nombre).substr(4, 6)) == std::string::npos)
            continue;
        SCOPED_TRACE(p.nombre);
        const auto conCaptura = [&](wxDialog& d, const std::function<void(CapturaDialogos&)>& revisa) {
            CapturaDialogos c(wxID_YES);
            p.pulsa(d);
            revisa(c);
        };

        // The session ended on the server: the key opens a new one and works.
        {
            auto d = p.abre(*this);
            TerminaSesion();
            conCaptura(*d, [&](CapturaDialogos& c) { EXPECT_TRUE(p.funciono(*d, c)) << "after the session ended"; });
        }

        // Lost while the key's call is on the way: told as lost, then the
        // next press reconnects and works.
        {
            auto d = p.abre(*this);
            red.Arma(p.funcion, 1, Intermediario::Modo::SoltarPeticion);
            conCaptura(*d, [&](CapturaDialogos& c) {
                EXPECT_TRUE(red.Disparado());
                ASSERT_FALSE(c.cajas.empty());
                const CajaVista& ultima = c.cajas.back();
                EXPECT_TRUE(Perdida(ultima)) << ultima.mensaje;
                EXPECT_NE(ultima.mensaje.Find("de nuevo"), wxNOT_FOUND) << ultima.mensaje;
                EXPECT_EQ(c.titulos.size(), c.cajas.size()) << "a screen opened on a lost connection";
            });
            conCaptura(*d, [&](CapturaDialogos& c) { EXPECT_TRUE(p.funciono(*d, c)) << "after the call was lost"; });
        }

        // The server out of reach: one box says so and nothing else opens;
        // back again, the same key works.
        {
            auto d = p.abre(*this);
            red.Apaga();
            conCaptura(*d, [&](CapturaDialogos& c) {
                ASSERT_FALSE(c.cajas.empty());
                EXPECT_TRUE(Perdida(c.cajas.back())) << c.cajas.back().mensaje;
                EXPECT_EQ(c.titulos.size(), c.cajas.size()) << "a screen opened without a server";
            });
            red.Enciende();
            conCaptura(*d, [&](CapturaDialogos& c) { EXPECT_TRUE(p.funciono(*d, c)) << "after the server came back"; });
        }
    }
}

} // namespace
