#include "AjustesTemporales.h"
#include "BaseDemo.h"
#include "CapturaDialogos.h"
#include "PruebaPantalla.h"
#include "PruebaRed.h"
#include "Teclado.h"
#include "cashier/dlgCaja.h"
#include "cashier/dlgImprimirF.h"
#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/CopiaAcotada.h"
#include "data/Desenlace.h"
#include "data/Espera.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "ui/Dialogos.h"

#include <gtest/gtest.h>
#include <wx/datectrl.h>
#include <wx/textctrl.h>

#include <atomic>

namespace {

std::atomic<int> gNumero{0};

// The cashier screen of cashier A01, signed in through a relay that can fail
// like a network, with a client of its own and one savings contract.
class CajaSinConexion : public PruebaRed<demo::PruebaPantalla>
{
protected:
    void SetUp() override
    {
        PruebaRed::SetUp();
        if (HasFatalFailure())
            return;
        clave = "01R" + std::to_string(pid) + "K" + std::to_string(++gNumero);
        cliente = std::stoi(Admin("insert into cliente(sucursalid, clave, nombre, paterno, materno) "
                                  "values (1, $1, 'Red', 'Caida', 'Demo') returning clienteid",
                                  {clave}));
        contrato = NuevoContrato(cliente, "01", 1000);
    }

    void Prepara() override { Carga({CargaProductosP, CargaInstrumentos}); }

    // Types the rest of the key, F3, and one deposit of 500 queued as the
    // capture dialog queues it.
    void ConDeposito(dlgCaja& d)
    {
        ASSERT_TRUE(teclado::Activa(d));
        // The screen opens with the keyboard in the key field, after "01".
        ASSERT_TRUE(teclado::TieneFoco(*d.Clave()));
        teclado::Escribe(clave.substr(2));
        {
            CapturaDialogos avisos;
            teclado::Pulsa(d, WXK_F3);
        }
        ASSERT_EQ(d.ClienteId(), cliente);
        cDeposito r;
        r.clienteid = cliente;
        r.contratoid = contrato;
        CopiaCampo(r.serie, gSerie);
        CopiaCampo(r.producto, "01");
        CopiaCampo(r.clave, d.ClaveCliente().c_str());
        r.importe = 500;
        AgregaPendiente(gDepositos, r);
    }

    // The deposits the server holds for the contract.
    std::string Depositos()
    {
        return Admin("select count(*) from movimiento where contratoid = $1::integer", {std::to_string(contrato)});
    }

    std::string FolioDe(const std::string& transaccion)
    {
        const std::string f =
            Admin("select min(folio) from folio where referenciaid = $1::integer", {transaccion});
        return f.empty() ? f : wxString::Format("Folio A01-%06d", std::stoi(f)).ToStdString();
    }

    std::string UltimaTransaccion()
    {
        return Admin("select coalesce(max(m.transaccionid), 0) from movimiento m where m.contratoid = $1::integer",
                     {std::to_string(contrato)});
    }

    // F10 answered Yes; the boxes seen and whether the receipt dialog opened.
    struct Registro
    {
        std::vector<CajaVista> cajas;
        bool recibo = false;
    };
    Registro F10(dlgCaja& d)
    {
        Registro r;
        CapturaDialogos dialogos(wxID_YES, [&](wxDialog* dialogo) {
            r.recibo = r.recibo || dynamic_cast<dlgImprimirF*>(dialogo) != nullptr;
            return wxID_NONE;
        });
        teclado::Pulsa(d, WXK_F10);
        r.cajas = dialogos.cajas;
        return r;
    }

    std::string clave;
    int cliente = 0;
    int contrato = 0;
};

bool Perdida(const CajaVista& c)
{
    return c.titulo == "Error" && c.mensaje.StartsWith(wxString::FromUTF8("Se perdió la conexión con el servidor"));
}

// The COMMIT of a registration sent, and its answer lost: the program asks
// the server, once the session that sent it can no longer commit, whether
// the transaction kept its folios, and says either that it was registered,
// with its folio and receipt, or that it was not, with the items still
// pending. Never both, never twice, also when the network delivers a held
// COMMIT after the answer and the cashier presses F10 as told.
TEST_F(CajaSinConexion, UnCommitSinRespuestaSeAclaraConElServidorYNuncaSeRegistraDosVeces)
{
    const struct
    {
        const char* nombre;
        Intermediario::Modo modo;
        bool guardada;
    } casos[] = {
        {"COMMIT held, delivered after the answer", Intermediario::Modo::Retener, false},
        {"reply dropped", Intermediario::Modo::SoltarRespuesta, true},
        {"reply stalled", Intermediario::Modo::Detener, true},
        {"COMMIT dropped", Intermediario::Modo::SoltarPeticion, false},
    };
    gEsperaRespuesta = 2;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string antes = Depositos();
        dlgCaja d(nullptr);
        ConDeposito(d);
        const int vieja = PQbackendPID(gConexion);
        // The first COMMIT is that of the transaction id, the second the registration's.
        red.Arma("COMMIT", 2, c.modo);
        const Registro r = F10(d);
        ASSERT_TRUE(red.Disparado());
        ASSERT_EQ(r.cajas.size(), 2u);
        EXPECT_EQ(r.cajas[0].mensaje, "Registrar ?");
        red.Suelta();
        EsperaSinTransaccion(vieja);
        const int registrados = std::stoi(Depositos()) - std::stoi(antes);
        if (c.guardada) {
            EXPECT_EQ(registrados, 1);
            EXPECT_EQ(r.cajas[1].titulo, "Mensaje");
            EXPECT_EQ(r.cajas[1].mensaje, wxString::FromUTF8("La transacción sí quedó registrada.\n") +
                                              FolioDe(UltimaTransaccion()));
            EXPECT_TRUE(r.recibo);
            EXPECT_TRUE(gDepositos.empty());
            EXPECT_EQ(d.ClienteId(), 0);
            // Nothing is left to register a second time.
            const Registro otra = F10(d);
            EXPECT_TRUE(otra.cajas.empty());
        } else {
            EXPECT_EQ(registrados, 0);
            EXPECT_EQ(r.cajas[1].titulo, "Error");
            EXPECT_TRUE(r.cajas[1].mensaje.StartsWith(wxString::FromUTF8("La transacción no quedó registrada")))
                << r.cajas[1].mensaje;
            EXPECT_FALSE(r.recibo);
            EXPECT_EQ(gDepositos.size(), 1u);
            // Registered once the cashier presses F10 again.
            const Registro otra = F10(d);
            ASSERT_EQ(otra.cajas.size(), 2u);
            EXPECT_EQ(otra.cajas[1].mensaje, FolioDe(UltimaTransaccion()));
            EXPECT_EQ(std::stoi(Depositos()) - std::stoi(antes), 1);
        }
        EXPECT_EQ(std::stod(Admin("select saldo from contrato where contratoid = $1::integer",
                                  {std::to_string(contrato)})),
                  1500 + 500 * (&c - casos));
    }
}

// The reply to the transaction number's own COMMIT lost: nothing of the
// deposit was sent yet, and one box says so in one sentence, without a doubt
// that is not there; F10 then registers it once.
TEST_F(CajaSinConexion, ElNumeroDeTransaccionSinRespuestaSeDiceConUnaSolaFrase)
{
    dlgCaja d(nullptr);
    ConDeposito(d);
    red.Arma("COMMIT", 1, Intermediario::Modo::SoltarRespuesta);
    const Registro r = F10(d);
    ASSERT_TRUE(red.Disparado());
    ASSERT_EQ(r.cajas.size(), 2u);
    EXPECT_EQ(r.cajas[1].titulo, "Error");
    EXPECT_EQ(r.cajas[1].mensaje,
              wxString::FromUTF8("Se perdió la conexión con el servidor.\nNo se registró nada; los movimientos siguen "
                                 "pendientes: presione F10 para volver a conectar y registrarlos."));
    EXPECT_FALSE(r.recibo);
    EXPECT_EQ(Depositos(), "0");
    EXPECT_EQ(gDepositos.size(), 1u);

    const Registro otra = F10(d);
    ASSERT_EQ(otra.cajas.size(), 2u);
    EXPECT_EQ(otra.cajas[1].mensaje, FolioDe(UltimaTransaccion()));
    EXPECT_EQ(Depositos(), "1");
}

bool EsperaDesenlace(const CajaVista& c)
{
    return c.titulo == "Error" &&
           c.mensaje.StartsWith(wxString::FromUTF8("El servidor todavía no termina la transacción")) &&
           c.mensaje.Find(wxString::FromUTF8("No la capture de nuevo")) != wxNOT_FOUND;
}

// The server's process of the session paused just as the COMMIT arrives:
// the cashier is told that the outcome waits, at every key she presses,
// and nothing is registered meanwhile; once the process runs again she is
// told the outcome, and the deposit is held once whatever she presses.
TEST_F(CajaSinConexion, UnaSesionDetenidaEnElServidorHaceEsperarYElDepositoQuedaUnaSolaVez)
{
    gEsperaRespuesta = 2;
    dlgCaja d(nullptr);
    ConDeposito(d);
    Pausa pausa(PQbackendPID(gConexion));
    red.Arma("COMMIT", 2, Intermediario::Modo::Pasar, [&pausa] { pausa.Detiene(); });
    const Registro r = F10(d);
    ASSERT_TRUE(red.Disparado());
    ASSERT_EQ(r.cajas.size(), 2u);
    EXPECT_TRUE(EsperaDesenlace(r.cajas[1])) << r.cajas[1].mensaje;
    for (int tecla : {WXK_F10, WXK_F3, WXK_F10}) {
        CapturaDialogos dialogos(wxID_YES);
        teclado::Pulsa(d, tecla);
        ASSERT_EQ(dialogos.cajas.size(), 1u) << tecla;
        EXPECT_TRUE(EsperaDesenlace(dialogos.cajas[0])) << tecla << ": " << dialogos.cajas[0].mensaje;
    }
    EXPECT_EQ(Depositos(), "0");
    EXPECT_EQ(gDepositos.size(), 1u);
    EXPECT_EQ(d.ClienteId(), cliente);

    pausa.Reanuda();
    Registro fin;
    for (int i = 0; i < 10; ++i) {
        fin = F10(d);
        if (fin.cajas.size() != 1u || !EsperaDesenlace(fin.cajas[0]))
            break;
    }
    ASSERT_FALSE(fin.cajas.empty());
    if (fin.cajas[0].mensaje.StartsWith(wxString::FromUTF8("La transacción no quedó registrada"))) {
        EXPECT_EQ(Depositos(), "0");
        EXPECT_EQ(gDepositos.size(), 1u);
        fin = F10(d);   // as the box says
        ASSERT_EQ(fin.cajas.size(), 2u);
        EXPECT_EQ(fin.cajas[1].mensaje, FolioDe(UltimaTransaccion()));
    } else {
        EXPECT_EQ(fin.cajas[0].mensaje,
                  wxString::FromUTF8("La transacción sí quedó registrada.\n") + FolioDe(UltimaTransaccion()));
    }
    EXPECT_TRUE(fin.recibo);
    EXPECT_TRUE(gDepositos.empty());
    EXPECT_TRUE(F10(d).cajas.empty());
    EXPECT_EQ(Depositos(), "1");
    EXPECT_DOUBLE_EQ(std::stod(Saldo(contrato)), 1500);
}

// The COMMIT's reply lost and the server then out of reach: the cashier
// closes the screen. The question stays, and the screen opened next (in
// this run, or in the next run of the program) says first that it cannot
// be answered yet, then, once the server is back, that the deposit was
// registered, with its folio and receipt; nothing is registered twice. The
// right to change the date, which could not be read while the server was
// away, is read once it is back.
TEST_F(CajaSinConexion, UnDesenlacePendienteSobreviveAlCerrarLaPantallaYAlReiniciarElPrograma)
{
    gEsperaRespuesta = 2;
    for (const bool reinicio : {false, true}) {
        SCOPED_TRACE(reinicio ? "program started again" : "screen opened again");
        std::optional<AjustesTemporales> ajustes;
        if (reinicio)
            ajustes.emplace();
        const int antes = std::stoi(Depositos());
        int transaccion = 0;
        wxString cualCliente;
        {
            dlgCaja d(nullptr);
            ConDeposito(d);
            cualCliente = wxString::FromUTF8(d.ClaveCliente()) + ", Red Caida Demo";
            red.Arma("COMMIT", 2, Intermediario::Modo::SoltarRespuesta, true);
            const Registro r = F10(d);
            ASSERT_EQ(r.cajas.size(), 2u);
            EXPECT_NE(r.cajas[1].mensaje.Find(wxString::FromUTF8("No la capture de nuevo: cuando vuelva la conexión "
                                                                 "presione F10")),
                      wxNOT_FOUND)
                << r.cajas[1].mensaje;
            ASSERT_TRUE(RegistroDudoso());
            transaccion = RegistroDudoso()->transaccionid;
        }
        const wxString nombrada =
            wxString::Format(wxString::FromUTF8("transacción %d (cliente "), transaccion) + cualCliente + ")";
        EXPECT_EQ(std::stoi(Depositos()), antes + 1);   // the server did keep it

        std::optional<dlgCaja> d;
        if (reinicio) {
            // A new run: the settings read again from the file, a new login.
            red.Enciende();
            ajustes->Reabre();
            ASSERT_NE(SesionPorIntermediario(red), 0);
            CapturaDialogos dialogos(wxID_OK, [&](wxDialog* dialogo) {
                return dynamic_cast<dlgImprimirF*>(dialogo) != nullptr ? wxID_CANCEL : wxID_NONE;
            });
            d.emplace(nullptr);
            ASSERT_TRUE(teclado::Activa(*d));
            teclado::Espera(300);
            ASSERT_EQ(dialogos.cajas.size(), 1u);
            EXPECT_EQ(dialogos.cajas[0].mensaje, "La " + nombrada + wxString::FromUTF8(" sí quedó registrada: no la "
                                                                                       "capture de nuevo.\n") +
                                                     FolioDe(std::to_string(transaccion)));
            EXPECT_EQ(dialogos.titulos.size(), 2u);   // and the receipt
        } else {
            // Opened again while the server is still away: it says so.
            {
                CapturaDialogos dialogos;
                d.emplace(nullptr);
                ASSERT_TRUE(teclado::Activa(*d));
                teclado::Espera(300);
                ASSERT_EQ(dialogos.cajas.size(), 1u);
                EXPECT_TRUE(Perdida(dialogos.cajas[0])) << dialogos.cajas[0].mensaje;
                EXPECT_NE(dialogos.cajas[0].mensaje.Find(wxString::FromUTF8("No se sabe todavía si la ") + nombrada),
                          wxNOT_FOUND)
                    << dialogos.cajas[0].mensaje;
            }
            EXPECT_FALSE(d->Fecha()->IsEnabled());
            red.Enciende();
            const Registro r = F10(*d);
            ASSERT_EQ(r.cajas.size(), 1u);
            EXPECT_EQ(r.cajas[0].mensaje, "La " + nombrada + wxString::FromUTF8(" sí quedó registrada: no la capture "
                                                                                "de nuevo.\n") +
                                              FolioDe(std::to_string(transaccion)));
            EXPECT_TRUE(r.recibo);
        }
        EXPECT_FALSE(RegistroDudoso());
        EXPECT_TRUE(d->Fecha()->IsEnabled());   // A01 holds module 315
        EXPECT_TRUE(F10(*d).cajas.empty());
        EXPECT_EQ(std::stoi(Depositos()), antes + 1);
        if (reinicio) {
            EXPECT_FALSE(wxConfigBase::Get(false)->HasGroup("/TransaccionDudosa"));
        }
    }
}

// A row another session holds for longer than the reply limit: the cashier
// is told that the server has not answered, not that the connection was
// lost, and that nothing was registered; once the row is free F10 registers
// the same items on the same session.
TEST_F(CajaSinConexion, UnaFilaTomadaPorOtraSesionSeDiceComoRespuestaTardia)
{
    gEsperaRespuesta = 2;
    dlgCaja d(nullptr);
    ConDeposito(d);
    demo::FilaTomada otra(contrato);
    ASSERT_TRUE(otra.Tomada());
    const Registro r = F10(d);
    otra.Suelta();
    ASSERT_EQ(r.cajas.size(), 2u);
    EXPECT_EQ(r.cajas[1].titulo, "Error");
    EXPECT_TRUE(r.cajas[1].mensaje.StartsWith("El servidor no ha respondido en 2 segundos")) << r.cajas[1].mensaje;
    EXPECT_NE(r.cajas[1].mensaje.Find(wxString::FromUTF8("No se registró nada")), wxNOT_FOUND);
    EXPECT_FALSE(Perdida(r.cajas[1]));
    EXPECT_EQ(Depositos(), "0");
    EXPECT_EQ(gDepositos.size(), 1u);
    EXPECT_EQ(PQbackendPID(gConexion), pid);

    const Registro otraVez = F10(d);
    ASSERT_EQ(otraVez.cajas.size(), 2u);
    EXPECT_EQ(otraVez.cajas[1].mensaje, FolioDe(UltimaTransaccion()));
    EXPECT_EQ(Depositos(), "1");
    EXPECT_EQ(PQbackendPID(gConexion), pid);
}

// With the server gone, every command says the connection was lost, never
// a missing right or an unknown client, and drops nothing; once the server
// is back the same items are registered.
TEST_F(CajaSinConexion, ConElServidorCaidoSeDiceYAlVolverSeRegistraLoPendiente)
{
    dlgCaja d(nullptr);
    ConDeposito(d);
    red.Apaga();
    for (int tecla : {WXK_F10, WXK_F3, WXK_F9, WXK_F7}) {
        CapturaDialogos dialogos(wxID_YES);
        teclado::Pulsa(d, tecla);
        ASSERT_EQ(dialogos.cajas.size(), 1u) << tecla;
        EXPECT_TRUE(Perdida(dialogos.cajas[0])) << tecla << ": " << dialogos.cajas[0].mensaje;
        EXPECT_NE(dialogos.cajas[0].mensaje.Find("siguen pendientes"), wxNOT_FOUND) << tecla;
        EXPECT_EQ(dialogos.titulos.size(), 1u) << tecla;   // no search, no query opened
    }
    EXPECT_EQ(d.ClienteId(), cliente);
    EXPECT_EQ(gDepositos.size(), 1u);
    EXPECT_EQ(Depositos(), "0");

    red.Enciende();
    const Registro r = F10(d);
    ASSERT_EQ(r.cajas.size(), 2u);
    EXPECT_EQ(r.cajas[1].mensaje, FolioDe(UltimaTransaccion()));
    EXPECT_EQ(Depositos(), "1");
    EXPECT_TRUE(gDepositos.empty());
}

// A backend ended on the server (a restart, an administrator) is noticed on
// the next command, which opens a new session and goes on.
TEST_F(CajaSinConexion, UnaSesionTerminadaEnElServidorSeReabreEnElSiguienteComando)
{
    dlgCaja d(nullptr);
    ConDeposito(d);
    ASSERT_EQ(Admin("select pg_terminate_backend($1::integer)", {std::to_string(PQbackendPID(gConexion))}), "t");
    const Registro r = F10(d);
    ASSERT_EQ(r.cajas.size(), 2u);
    EXPECT_EQ(r.cajas[0].mensaje, "Registrar ?");
    EXPECT_EQ(r.cajas[1].mensaje, FolioDe(UltimaTransaccion()));
    EXPECT_TRUE(r.recibo);
    EXPECT_EQ(Depositos(), "1");
}

// Lost right after the commit, before the folio is read: the cashier is told
// that the transaction was registered and how to print the receipt, never a
// blank box or folio 0.
TEST_F(CajaSinConexion, UnFolioQueNoSePuedeLeerDiceQueSeRegistroYComoReimprimir)
{
    dlgCaja d(nullptr);
    ConDeposito(d);
    red.Arma("sfoliotransaccion", 1, Intermediario::Modo::SoltarRespuesta, true);
    const Registro r = F10(d);
    ASSERT_EQ(r.cajas.size(), 2u);
    EXPECT_EQ(r.cajas[1].titulo, "Mensaje");
    EXPECT_NE(r.cajas[1].mensaje.Find(wxString::FromUTF8("quedó registrada")), wxNOT_FOUND) << r.cajas[1].mensaje;
    EXPECT_NE(r.cajas[1].mensaje.Find(wxString::FromUTF8("«Reimprimir»")), wxNOT_FOUND) << r.cajas[1].mensaje;
    EXPECT_NE(r.cajas[1].mensaje.Find(UltimaTransaccion()), wxNOT_FOUND) << r.cajas[1].mensaje;
    EXPECT_FALSE(r.recibo);
    EXPECT_EQ(Depositos(), "1");
    EXPECT_TRUE(gDepositos.empty());
    red.Enciende();
}

// A supervisor's code is spent when it is accepted; a registration that
// fails says what that means for the cashier.
TEST_F(CajaSinConexion, UnRegistroFallidoConCodigoDeSupervisorAvisaQueElCodigoYaSeUso)
{
    dlgCaja d(nullptr);
    ConDeposito(d);
    cRetiro retiro;
    retiro.clienteid = cliente;
    retiro.contratoid = contrato;
    CopiaCampo(retiro.serie, gSerie);
    CopiaCampo(retiro.producto, "01");
    retiro.importe = 100;
    retiro.autorizacionid = 7;
    AgregaPendiente(gRetiros, retiro);
    InyectaFalla("fdeposito", 1, "falla inyectada");
    const Registro r = F10(d);
    ASSERT_EQ(r.cajas.size(), 2u);
    EXPECT_EQ(r.cajas[1].titulo, "Error");
    EXPECT_TRUE(r.cajas[1].mensaje.StartsWith("falla inyectada")) << r.cajas[1].mensaje;
    EXPECT_NE(r.cajas[1].mensaje.Find(wxString::FromUTF8("código de autorización")), wxNOT_FOUND);
    EXPECT_NE(r.cajas[1].mensaje.Find("pedirle uno nuevo"), wxNOT_FOUND);
    EXPECT_EQ(gRetiros.size(), 1u);

    // Without a code, the same failure (the call failed is not logged, so
    // the planted failure strikes again) says nothing about one.
    gRetiros.clear();
    const Registro sinCodigo = F10(d);
    ASSERT_EQ(sinCodigo.cajas.size(), 2u);
    EXPECT_EQ(sinCodigo.cajas[1].mensaje, wxString::FromUTF8("falla inyectada\nNo se registró nada."));
}

} // namespace
