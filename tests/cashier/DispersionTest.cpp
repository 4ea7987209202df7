/*
 * Exercises the individual and group loan-disbursement dialogs against the demo database. Each
 * fixture builds fresh clients, "AA" contracts and loans through the PruebaDispersion helpers. A
 * test opens a dialog over a cTransaccion, drives it with selection events and keys, and checks
 * what F10 queues in gDispersiones and what the captured stdout trace shows. The effect on the
 * server is checked only after cTransaccion::Registra: the fdispersacredito call, the contract
 * balance and the loan status. Refusal cases come from tables and call Prepara again for each
 * case, so every iteration works on its own client, loan or group.
 */
#include "CapturaDialogos.h"
#include "ContestaCajas.h"
#include "DialogosReales.h"
#include "PruebaDispersion.h"
#include "Teclado.h"
#include "data/BloqueTransaccion.h"
#include "data/Excepcion.h"

#include "cashier/Dispersiones.h"
#include "cashier/dlgDispercionGrupal.h"
#include "cashier/dlgDispercionIndividual.h"

#include <gtest/gtest.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

namespace {

using Args = std::vector<std::string>;

class DispersionIndividual : public demo::PruebaDispersion
{
protected:
    // The base setup runs first because Prepara relies on Admin, Unico and the other helpers of
    // the base classes.
    void SetUp() override
    {
        demo::PruebaDispersion::SetUp();
        Prepara();
    }

    // A client with a savings contract, an "AA" contract and a loan of 5,000.
    void Prepara()
    {
        // Unico appends the session pid and a running count, giving for example "DI<pid>-1" and
        // then "-2" on the next call. Each later Prepara call in a loop therefore gets a new
        // client.
        clave = Unico("DI");
        cliente = NuevoCliente(clave);
        ahorro = NuevoContrato(cliente, "01", 100);
        cuenta = NuevoContrato(cliente, "AA");
        idCuenta = cuenta.id;
        // The server keeps the blanks at the end of this reference.
        referencia = Unico("P");
        // The stored reference ends in three blanks. The trace later shows the search as "Buscar
        // -ref-" and the server row as "-ref   -", so both forms must be accepted.
        prestamo = NuevoPrestamo(cliente, 5000, referencia + "   ");
    }

    // The choices of a refusal case, then what changes on the server after
    // the lists were filled.
    template <class Caso>
    void Prepara(dlgDispercionIndividual& d, const Caso& c)
    {
        // The choices are made before the server change, so the lists still hold the rows read
        // when the dialog was built.
        if (c.eligePrestamo)
            Elige(d.Prestamos(), 0);
        if (c.eligeContrato)
            Elige(d.Contratos(), 0);
        // The member pointer picks prestamo or idCuenta as $1. Rows whose antes is null carry a
        // null pointer, which this branch never dereferences.
        if (c.antes)
            Admin(c.antes, {std::to_string(this->*c.id)});
    }

public:
    // These fields are public so that kRechazosDispersion, at namespace scope, can form pointers
    // to them.
    std::string clave, referencia;
    // idCuenta copies cuenta.id into a plain int, because an int DispersionIndividual::* pointer
    // cannot reach a field inside Contrato.
    int cliente = 0, prestamo = 0, idCuenta = 0;
    Contrato ahorro{}, cuenta{};
};

// F10 refused: nothing chosen, or what was chosen gone from the server.
const struct
{
    const char* caso;
    bool eligePrestamo, eligeContrato;
    const char* antes;   // what changes on the server after the lists were filled, on $1
    // The fixture field whose value is bound to antes's $1; null when antes is null.
    int DispersionIndividual::*id;
    const char* mensaje;
    // Picks which list must hold the keyboard after the refusal.
    bool enPrestamos;    // the refusal is about the loan, else about the contract
} kRechazosDispersion[] = {
    {"no loan chosen", false, true, nullptr, nullptr, "Seleccione el préstamo que se va a dispersar", true},
    {"no contract chosen", true, false, nullptr, nullptr, "Seleccione el contrato que recibe la dispersión", false},
    {"loan disbursed meanwhile", true, true, "update ministracion set dispersada = 1 where prestamoid = $1::integer",
     &DispersionIndividual::prestamo, "ya no está entre los préstamos por dispersar del cliente", true},
    {"contract gone meanwhile", true, true, "update contrato set numero = numero + 500000 where contratoid = $1::integer",
     &DispersionIndividual::idCuenta, "ya no está entre los contratos del cliente", false},
};

TEST_F(DispersionIndividual, F10EncolaElPrestamoElegidoEnLaCuentaAAYElRegistroLoDispersa)
{
    cTransaccion transaccion;
    testing::internal::CaptureStdout();
    // The constructor's list-loading output is captured only to be thrown away.
    dlgDispercionIndividual d(nullptr, cliente, &transaccion, clave.c_str());
    testing::internal::GetCapturedStdout();
    // The focus and key checks below depend on the dialog being active.
    ASSERT_TRUE(teclado::Activa(d));

    // Only the "AA" contract is offered; the loan shows its amount.
    EXPECT_EQ(Elementos(d.Contratos()), std::vector<wxString>{wxString::Format("AA %06ld", cuenta.numero)});
    ASSERT_EQ(d.Prestamos()->GetCount(), 1u);
    // The row is the stored reference, one separator blank and the amount. Here that is the three
    // stored blanks plus one, then "5,000.00".
    EXPECT_EQ(d.Prestamos()->GetString(0), referencia + "    5,000.00");
    // The cashier's first key chooses the loan.
    EXPECT_TRUE(d.Prestamos()->HasFocus());

    testing::internal::CaptureStdout();
    Elige(d.Prestamos(), 0);
    // Choosing the loan fills the amount field with thousands separators and two decimals.
    EXPECT_EQ(d.Cantidad()->GetValue(), "5,000.00");
    Elige(d.Contratos(), 0);
    teclado::Pulsa(d, WXK_F10);
    const std::string traza = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(d.IsShown());
    // gDispersiones is keyed from 1, so the only entry sits at key 1.
    ASSERT_EQ(gDispersiones.size(), 1u);
    const cDispersion& s = gDispersiones.at(1);
    EXPECT_EQ(s.clienteid, cliente);
    // An individual loan has numero 0, the NuevoPrestamo default.
    EXPECT_EQ(s.numero, 0);
    EXPECT_EQ(s.contratoid, cuenta.id);
    EXPECT_EQ(s.prestamoid, prestamo);
    EXPECT_DOUBLE_EQ(s.monto, 5000);
    EXPECT_STREQ(s.producto, "00");
    EXPECT_STREQ(s.serie, "A01");
    EXPECT_STREQ(s.clave, clave.c_str());
    EXPECT_EQ(std::string(s.fecha.textoAmd), cFecha::Hoy().textoAmd);
    // EnOrden requires these lines to appear consecutively and whole in the trace, not merely
    // somewhere in it.
    EXPECT_TRUE(EnOrden(traza, {wxString::Format("Contrato --> %ld", cuenta.numero).ToStdString(),
                                "select * from scontratoxcliente('" + std::to_string(cliente) + "'::integer)",
                                "contratoid encontrado ", "Buscar -" + referencia + "-",
                                "select * from sprestamosxdispersar('" + std::to_string(cliente) + "'::integer)",
                                "-" + referencia + "   -", "Prestamo encontrado", "5000.000000"}))
        << traza;

    // The transaction's date is set before registering, and the queued entry's fecha was checked
    // against today above.
    transaccion.fecha = cFecha::Hoy();
    testing::internal::CaptureStdout();
    transaccion.Registra();
    testing::internal::GetCapturedStdout();
    // Positions 3, 9 and 10 of the call are the contract id, the loan id and the amount printed
    // with six decimals.
    const auto llamadas = LlamadasDe("fdispersacredito");
    ASSERT_EQ(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].argumentos[3], std::to_string(cuenta.id));
    EXPECT_EQ(llamadas[0].argumentos[9], std::to_string(prestamo));
    EXPECT_EQ(llamadas[0].argumentos[10], "5000.000000");
    // The "AA" contract started at 0, so the whole 5,000 shows as its balance.
    EXPECT_EQ(Saldo(cuenta.id), "5000.00");
    // This concatenates dispersado and estatusprestamoid. "12" means dispersado is 1 and the
    // status moved from the 1 it was created with to 2.
    EXPECT_EQ(Valor("select dispersado || estatusprestamoid from prestamo where prestamoid = $1::integer",
                    std::to_string(prestamo)),
              "12");
}

TEST_F(DispersionIndividual, UnGuardadoSinPrestamoOSinContratoSeRechazaYElDialogoSigueAbierto)
{
    for (const auto& c : kRechazosDispersion) {
        Prepara();
        cTransaccion transaccion;
        testing::internal::CaptureStdout();
        // Capture starts here and ends after F10, so the trace printed on failure covers both the
        // loading and the refusal.
        dlgDispercionIndividual d(nullptr, cliente, &transaccion, clave.c_str());
        ASSERT_TRUE(teclado::Activa(d));
        Prepara(d, c);
        // The capture is built after the choices, so it only sees boxes raised by F10.
        CapturaDialogos captura;
        teclado::Pulsa(d, WXK_F10);
        const std::string traza = testing::internal::GetCapturedStdout();
        ASSERT_EQ(captura.cajas.size(), 1u) << c.caso << traza;
        EXPECT_EQ(captura.cajas[0].titulo, "Error") << c.caso;
        EXPECT_TRUE(captura.cajas[0].mensaje.Contains(wxString::FromUTF8(c.mensaje)))
            << c.caso << ": " << captura.cajas[0].mensaje;
        EXPECT_TRUE(gDispersiones.empty()) << c.caso;
        EXPECT_TRUE(d.IsShown()) << c.caso;
        // A refused dialog stays shown, so it is hidden before the next case builds another.
        d.Hide();
    }
}

// F10 pressed in the amount field: after the "Error" box, shown and closed
// with Enter for real, the keyboard is on the list refused.
TEST_F(DispersionIndividual, TrasElRechazoElFocoEstaEnLaListaRechazada)
{
    for (const auto& c : kRechazosDispersion) {
        SCOPED_TRACE(c.caso);
        Prepara();
        cTransaccion transaccion;
        testing::internal::CaptureStdout();
        dlgDispercionIndividual d(nullptr, cliente, &transaccion, clave.c_str());
        ASSERT_TRUE(teclado::Activa(d));
        Prepara(d, c);
        // Starting from the amount field proves that the refusal moves the focus, rather than the
        // focus merely staying on a list.
        d.Cantidad()->SetFocus();
        teclado::Espera(100);
        ASSERT_TRUE(d.IsActive());
        // Real message boxes are shown and closed with Enter. The returned titles must be exactly
        // one "Error".
        EXPECT_EQ(PulsaConDialogosReales(WXK_F10), std::vector<wxString>{"Error"});
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(d.IsActive());
        // The cast gives both branches of the conditional the same wxWindow type.
        EXPECT_TRUE(teclado::TieneFoco(c.enPrestamos ? *static_cast<wxWindow*>(d.Prestamos()) : *d.Contratos()));
        EXPECT_TRUE(gDispersiones.empty());
        d.Hide();
    }
}

TEST_F(DispersionIndividual, UnClienteSinPrestamosNiCuentaAATieneListasVacias)
{
    const std::string otra = Unico("DV");
    const int vacio = NuevoCliente(otra);
    // The client has only an "01" contract and no loans, so no list has anything to offer.
    NuevoContrato(vacio, "01", 50);
    cTransaccion transaccion;
    testing::internal::CaptureStdout();
    dlgDispercionIndividual d(nullptr, vacio, &transaccion, otra.c_str());
    dlgDispercionGrupal g(nullptr, vacio, &transaccion, otra.c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(d.Prestamos()->GetCount(), 0u);
    EXPECT_EQ(d.Contratos()->GetCount(), 0u);
    EXPECT_EQ(g.Grupos()->GetCount(), 0u);
}

// ---- the group disbursement

class DispersionGrupal : public demo::PruebaDispersion
{
protected:
    void SetUp() override
    {
        demo::PruebaDispersion::SetUp();
        Prepara();
    }

    // A group of three members, each with an "AA" contract and a loan.
    void Prepara()
    {
        // NuevoGrupo fills referencia with "T" plus the group id; member loans use it with "
        // PRUEBA" appended.
        grupo = NuevoGrupo(referencia);
        // Made out of member order: the rows come in the members' order.
        const int orden[] = {2, 3, 1};
        // Clients are created in the order 2, 3, 1, but each is stored at miembros[numero - 1], so
        // the array is in member order.
        for (int numero : orden) {
            Miembro m;
            m.numero = numero;
            m.clave = Unico("DG");
            m.cliente = NuevoCliente(m.clave, "Integrante", grupo);
            m.cuenta = NuevoContrato(m.cliente, "AA").id;
            // For example, member 2 gets 1000 * 2 + 250.5 = 2250.5, and the ".5" shows rounding in
            // the texts.
            m.monto = 1000 * numero + 250.5;
            // A non-zero grupo makes the helper insert the loan with product 'G1'.
            m.prestamo = NuevoPrestamo(m.cliente, m.monto, referencia + " PRUEBA", grupo, numero);
            miembros[numero - 1] = m;
        }
    }

    struct Miembro
    {
        int numero = 0, cliente = 0, cuenta = 0, prestamo = 0;
        double monto = 0;
        std::string clave;
    };
    std::string referencia;
    int grupo = 0;
    Miembro miembros[3];
};

TEST_F(DispersionGrupal, TresIntegrantesDanTresDispersionesEnOrdenYElServidorNoDispersaDosVeces)
{
    cTransaccion transaccion;
    testing::internal::CaptureStdout();
    dlgDispercionGrupal d(nullptr, miembros[0].cliente, &transaccion, miembros[0].clave.c_str());
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(teclado::Activa(d));
    ASSERT_EQ(Elementos(d.Grupos()), std::vector<wxString>{referencia + " PRUEBA"});
    testing::internal::CaptureStdout();
    Elige(d.Grupos(), 0);
    // Choosing the group prints only the index chosen, here "0".
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "0\n");

    // The capture answers the confirmation with Yes so that the disbursement goes ahead.
    CapturaDialogos captura(wxID_YES);
    testing::internal::CaptureStdout();
    teclado::Pulsa(d, WXK_F10);
    const std::string traza = testing::internal::GetCapturedStdout();
    ASSERT_EQ(captura.cajas.size(), 1u);
    EXPECT_EQ(captura.cajas[0].mensaje, "Dispersar Prestamos ?");
    EXPECT_EQ(captura.cajas[0].titulo, "Pregunta");
    EXPECT_EQ(captura.cajas[0].estilo & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
    EXPECT_FALSE(d.IsShown());
    // Amounts follow member order, 1250.5, 2250.5, 3250.5, although the clients were created as 2,
    // 3, 1.
    EXPECT_TRUE(EnOrden(traza, {"Buscar -" + referencia + "-",
                                "select * from sprestamosxdispersarg('" + referencia + "'::text)", "1250.500000",
                                "2250.500000", "3250.500000"}))
        << traza;
    EXPECT_EQ(LlamadasDe("sprestamosxdispersarg").back().argumentos, Args{referencia});

    ASSERT_EQ(gDispersiones.size(), 3u);
    // This counter serves as both the expected map key and the member index plus one.
    int clave = 1;
    for (const auto& [k, s] : gDispersiones) {
        const Miembro& m = miembros[clave - 1];
        EXPECT_EQ(k, clave);
        EXPECT_EQ(s.numero, m.numero);
        EXPECT_EQ(s.clienteid, m.cliente);
        EXPECT_STREQ(s.clave, m.clave.c_str());
        EXPECT_EQ(s.contratoid, m.cuenta);
        EXPECT_EQ(s.prestamoid, m.prestamo);
        EXPECT_DOUBLE_EQ(s.monto, m.monto);
        EXPECT_STREQ(s.producto, "00");
        EXPECT_STREQ(s.serie, "A01");
        ++clave;
    }

    transaccion.fecha = cFecha::Hoy();
    testing::internal::CaptureStdout();
    transaccion.Registra();
    testing::internal::GetCapturedStdout();
    for (const Miembro& m : miembros) {
        EXPECT_EQ(Valor("select dispersado || estatusprestamoid from prestamo where prestamoid = $1::integer",
                        std::to_string(m.prestamo)),
                  "12");
        // TextoDecimal with 2 decimals gives, for example, "2250.50" for member 2.
        EXPECT_EQ(Saldo(m.cuenta), TextoDecimal(m.monto, 2));
    }

    // The same disbursements once more: the server refuses the first one and
    // nothing of the second attempt stays.
    testing::internal::CaptureStdout();
    // Registering the same queued disbursements again must throw. DeshaceTransaccion then undoes
    // whatever the attempt left.
    try {
        transaccion.Registra();
        ADD_FAILURE() << "a second disbursement of the same loans was accepted";
    } catch (const cExcepcion& e) {
        EXPECT_TRUE(e.Texto().Contains("ya fue dispersado")) << e.Texto();
        DeshaceTransaccion();
    }
    testing::internal::GetCapturedStdout();
    // Balances still equal one disbursement each, so none of the second attempt stayed.
    for (const Miembro& m : miembros)
        EXPECT_EQ(Saldo(m.cuenta), TextoDecimal(m.monto, 2));
}

// "Dispersar Prestamos ?" answered on the keyboard or with the mouse: Esc,
// the close box and No add nothing, send nothing and leave the dialog open,
// and the next F10 asks again; Enter answers the default button, Yes.
TEST_F(DispersionGrupal, SoloElSiDispersaYF10VuelveAPreguntar)
{
    cTransaccion transaccion;
    testing::internal::CaptureStdout();
    dlgDispercionGrupal d(nullptr, miembros[0].cliente, &transaccion, miembros[0].clave.c_str());
    ASSERT_TRUE(teclado::Activa(d));
    Elige(d.Grupos(), 0);
    testing::internal::GetCapturedStdout();
    for (Respuesta respuesta : kRespuestasNo) {
        SCOPED_TRACE(NombreDe(respuesta));
        // The call log is marked before each press, so an empty Llamadas() refers to this press
        // alone.
        MarcaInicio();
        ContestaCajas cajas({respuesta});
        teclado::Pulsa(d, WXK_F10);
        EXPECT_TRUE(SoloLaPreguntaConNo(cajas, "Dispersar Prestamos ?"));
        EXPECT_TRUE(Llamadas().empty());
        EXPECT_TRUE(gDispersiones.empty());
        EXPECT_TRUE(d.IsShown());
        // The group chosen before survives a No, so the next F10 can ask again without choosing
        // anything.
        EXPECT_EQ(d.Grupos()->GetSelection(), 0);
    }
    MarcaInicio();
    // Enter takes the default button, which must come back as wxID_YES.
    ContestaCajas cajas({Respuesta::Enter});
    testing::internal::CaptureStdout();
    teclado::Pulsa(d, WXK_F10);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(cajas.cajas.size(), 1u);
    EXPECT_EQ(cajas.cajas[0].resultado, wxID_YES);
    // Only the group query reaches the server at F10; the queued entries are sent later by
    // Registra.
    EXPECT_EQ(NombresLlamados(), std::vector<std::string>{"sprestamosxdispersarg"});
    EXPECT_EQ(gDispersiones.size(), 3u);
    EXPECT_FALSE(d.IsShown());
}

TEST_F(DispersionGrupal, UnGrupoQueNoSePuedeDispersarEnteroSeRechazaSinAgregarNada)
{
    // Each case's antes, when present, runs with the group id as $1 after the list was filled.
    struct
    {
        const char* caso;
        bool elige;
        const char* antes;
        const char* mensaje;
    } casos[] = {
        {"no group chosen", false, nullptr, "Seleccione el préstamo del grupo"},
        {"a member without an AA account", true,
         "update contrato set productopid = '01' where contratoid = (select k.contratoid from contrato k join prestamo p "
         "on p.clienteid = k.clienteid where p.grupoid = $1::integer and p.numero = 2 and k.productopid = 'AA')",
         "estos integrantes no tienen cuenta para recibir la dispersión: "},
        {"the group disbursed meanwhile", true,
         "update ministracion set dispersada = 1 where prestamoid in (select prestamoid from prestamo where grupoid = "
         "$1::integer)",
         "no tiene préstamos por dispersar"},
    };
    for (const auto& c : casos) {
        Prepara();
        cTransaccion transaccion;
        testing::internal::CaptureStdout();
        dlgDispercionGrupal d(nullptr, miembros[0].cliente, &transaccion, miembros[0].clave.c_str());
        ASSERT_TRUE(teclado::Activa(d));
        if (c.elige)
            Elige(d.Grupos(), 0);
        if (c.antes)
            Admin(c.antes, {std::to_string(grupo)});
        // Yes is supplied in case a question precedes the error, which is why the checks look at
        // the last box.
        CapturaDialogos captura(wxID_YES);
        teclado::Pulsa(d, WXK_F10);
        testing::internal::GetCapturedStdout();
        ASSERT_FALSE(captura.cajas.empty()) << c.caso;
        EXPECT_EQ(captura.cajas.back().titulo, "Error") << c.caso;
        EXPECT_TRUE(captura.cajas.back().mensaje.Contains(wxString::FromUTF8(c.mensaje)))
            << c.caso << ": " << captura.cajas.back().mensaje;
        // Only the member case names a member. Its update takes the "AA" product from member 2's
        // contract, so the message must end with miembros[1]'s key.
        if (c.antes && std::string(c.caso).find("member") != std::string::npos) {
            EXPECT_TRUE(captura.cajas.back().mensaje.EndsWith(miembros[1].clave)) << captura.cajas.back().mensaje;
        }
        EXPECT_TRUE(gDispersiones.empty()) << c.caso;
        EXPECT_TRUE(d.IsShown()) << c.caso;
        d.Hide();
    }
}

// A member's own loan carries the group's reference and name, blanks
// included: the individual dialog offers it and disburses it whole. The
// cashier's keys alone: Down chooses the loan, Tab Tab reaches the account.
TEST_F(DispersionGrupal, ElPrestamoDeUnIntegranteSeDispersaTambienDesdeLaDispersionIndividual)
{
    // miembros[1] is member number 2, whose loan is 2250.5.
    const Miembro& m = miembros[1];
    cTransaccion transaccion;
    testing::internal::CaptureStdout();
    dlgDispercionIndividual d(nullptr, m.cliente, &transaccion, m.clave.c_str());
    ASSERT_TRUE(teclado::Activa(d));
    // The row shows the group reference, " PRUEBA", one blank and the amount, as in the individual
    // rows.
    EXPECT_EQ(Elementos(d.Prestamos()), std::vector<wxString>{referencia + " PRUEBA 2,250.50"});
    EXPECT_TRUE(d.Prestamos()->HasFocus());
    teclado::Pulsa(d, WXK_DOWN);
    EXPECT_EQ(d.Cantidad()->GetValue(), "2,250.50");
    // The amount echo is not in the Tab chain: one Tab reaches the account.
    teclado::Pulsa(d, WXK_TAB);
    EXPECT_TRUE(d.Contratos()->HasFocus());
    // Down on the contract list chooses the member's single "AA" contract.
    teclado::Pulsa(d, WXK_DOWN);
    CapturaDialogos captura;
    teclado::Pulsa(d, WXK_F10);
    const std::string traza = testing::internal::GetCapturedStdout();
    // No box of any kind may appear. If one does, its message is printed.
    EXPECT_TRUE(captura.cajas.empty()) << (captura.cajas.empty() ? wxString() : captura.cajas[0].mensaje);
    EXPECT_FALSE(d.IsShown());
    ASSERT_EQ(gDispersiones.size(), 1u) << traza;
    const cDispersion& s = gDispersiones.at(1);
    EXPECT_EQ(s.prestamoid, m.prestamo);
    EXPECT_EQ(s.contratoid, m.cuenta);
    EXPECT_EQ(s.clienteid, m.cliente);
    EXPECT_DOUBLE_EQ(s.monto, m.monto);
    // The search text carries the full reference, " PRUEBA" included.
    EXPECT_TRUE(EnOrden(traza, {"Buscar -" + referencia + " PRUEBA-"})) << traza;
}

// The group dialog opens with its list focused, so Down chooses the group.
TEST_F(DispersionGrupal, LaListaDelGrupoTieneElFocoAlAbrir)
{
    cTransaccion transaccion;
    testing::internal::CaptureStdout();
    dlgDispercionGrupal d(nullptr, miembros[0].cliente, &transaccion, miembros[0].clave.c_str());
    ASSERT_TRUE(teclado::Activa(d));
    EXPECT_TRUE(d.Grupos()->HasFocus());
    teclado::Pulsa(d, WXK_DOWN);
    testing::internal::GetCapturedStdout();
    // After Down the combo's text is the group's reference, showing that the key reached the
    // focused list.
    EXPECT_EQ(d.Grupos()->GetValue(), referencia + " PRUEBA");
}

} // namespace
