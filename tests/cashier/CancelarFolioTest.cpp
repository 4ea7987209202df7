/*
 * Tests the folio cancellation dialog against a test database. One plain test checks the folio
 * parser and the table from kind to cancellation. The fixture builds clients, contracts and
 * pending movements, and registers them as today's transaction to get a folio. It then fills the
 * dialog and clicks its one tool. The tests check the message boxes, the server calls recorded
 * since MarcaInicio, the balances and the folio's cancelado column. Standard output is captured
 * around calls that print a trace, either to drop it or to compare it.
 */
#include "CapturaDialogos.h"
#include "ContestaCajas.h"
#include "Marcos.h"
#include "PruebaDispersion.h"
#include "PruebaPantalla.h"
#include "Raton.h"
#include "Teclado.h"
#include "data/BloqueTransaccion.h"
#include "data/CopiaAcotada.h"

#include "cashier/Dispersiones.h"
#include "cashier/dlgCancelarFolio.h"
#include "data/Folios.h"

#include <gtest/gtest.h>
#include <wx/datectrl.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <functional>

namespace {

using Args = std::vector<std::string>;

// FolioDeTexto keeps only the leading digits: "12ab" gives 12, and text without digits gives 0.
// The largest int passes whole, and a number above it gives -1. CancelacionDelTipo knows kinds 1
// to 3 only. Kinds 1 and 3 share CancelaDispersion and differ only in their trace text.
TEST(CancelarFolioTexto, ElFolioSonSusDigitosInicialesYCadaTipoSuFuncion)
{
    EXPECT_EQ(FolioDeTexto("1234"), 1234);
    EXPECT_EQ(FolioDeTexto("12ab"), 12);
    EXPECT_EQ(FolioDeTexto("abc"), 0);
    EXPECT_EQ(FolioDeTexto(""), 0);
    EXPECT_EQ(FolioDeTexto("2147483647"), 2147483647);
    EXPECT_EQ(FolioDeTexto("9999999999"), -1);

    EXPECT_EQ(CancelacionDelTipo(0), nullptr);
    EXPECT_EQ(CancelacionDelTipo(4), nullptr);
    EXPECT_STREQ(CancelacionDelTipo(1)->traza, "Cancelando dispercion ");
    EXPECT_STREQ(CancelacionDelTipo(2)->traza, "Cancelando recibo normal ");
    EXPECT_STREQ(CancelacionDelTipo(3)->traza, "Cancelando abono a prestamo grupal ");
    EXPECT_EQ(CancelacionDelTipo(1)->cancela, &CancelaDispersion);
    EXPECT_EQ(CancelacionDelTipo(2)->cancela, &CancelaFolio);
    EXPECT_EQ(CancelacionDelTipo(3)->cancela, &CancelaDispersion);
}

// The helpers below build a folio from pending movements and drive a dlgCancelarFolio through a
// cancellation.
class CancelarFolio : public demo::PruebaDispersion
{
protected:
    // Registers what the pending maps hold as today's transaction and gives
    // the folio of the kind.
    int Registra(int tipo)
    {
        // The transaction takes its movements from the pending global maps that Deposito and
        // AgregaPendiente fill. Limpia runs only after transaccionid is read, because the folio
        // query below needs it.
        cTransaccion t;
        t.fecha = cFecha::Hoy();
        testing::internal::CaptureStdout();
        t.Registra();
        const int id = t.transaccionid;
        t.Limpia();
        testing::internal::GetCapturedStdout();
        // The folio row points to the transaction through referenciaid, and the kind picks which
        // folio the registration made.
        return std::stoi(Admin("select folio from folio where referenciaid = $1::integer and tipo = $2::integer",
                               {std::to_string(id), std::to_string(tipo)}));
    }

    // Building a cDeposito prints, so that output is captured and dropped. numero defaults to 0;
    // the group test passes 2.
    void Deposito(int cliente, const Contrato& c, const char* producto, double importe, int numero = 0)
    {
        testing::internal::CaptureStdout();
        cDeposito d;
        testing::internal::GetCapturedStdout();
        d.clienteid = cliente;
        d.contratoid = c.id;
        d.numero = numero;
        CopiaCampo(d.serie, "A01");
        CopiaCampo(d.producto, producto);
        d.importe = importe;
        AgregaPendiente(gDepositos, d);
    }

    // The tests compare this text with "0" for a folio still valid and with "1" after a
    // cancellation.
    std::string Cancelado(int folio)
    {
        return Valor("select cancelado from folio where folio = $1::integer", std::to_string(folio));
    }

    // The one tool of the dialog, clicked with the pointer.
    static void PulsaCancelar(wxDialog& d)
    {
        // The assertions require exactly one tool, so a second tool on the bar fails every test
        // that cancels.
        wxToolBar* barra = BarraDe(&d);
        ASSERT_NE(barra, nullptr) << "the dialog has no tool bar";
        ASSERT_EQ(barra->GetToolsCount(), 1u);
        EXPECT_TRUE(ClicHerramienta(*barra, barra->GetToolByPos(0)->GetId()));
    }

    // Fills the dialog, shows it and clicks its tool.
    void Cancela(dlgCancelarFolio& d, const wxString& folio, const wxString& concepto, std::string* traza = nullptr)
    {
        // ChangeValue sets the text without sending a change event. A failed ASSERT here only
        // returns from this helper, and the calling test goes on.
        d.Folio()->ChangeValue(folio);
        d.Concepto()->ChangeValue(concepto);
        ASSERT_TRUE(teclado::Activa(d));
        // Only the click is captured, so traza holds the cancellation's trace and nothing from
        // filling the dialog.
        testing::internal::CaptureStdout();
        PulsaCancelar(d);
        const std::string salida = testing::internal::GetCapturedStdout();
        if (traza)
            *traza = salida;
    }
};

// A deposit of 500 into a (100) and a withdrawal of 300 from b (1000) make one folio of kind 2.
// The balances of 600 and 700 must go back to 100 and 1000.
TEST_F(CancelarFolio, UnReciboNormalVuelveLosSaldosYUnaSegundaCancelacionSeRechaza)
{
    const std::string clave = Unico("CF");
    const int cliente = NuevoCliente(clave);
    const Contrato a = NuevoContrato(cliente, "01", 100);
    const Contrato b = NuevoContrato(cliente, "02", 1000);
    Deposito(cliente, a, "01", 500);
    testing::internal::CaptureStdout();
    cRetiro r;
    testing::internal::GetCapturedStdout();
    r.clienteid = cliente;
    r.contratoid = b.id;
    CopiaCampo(r.serie, "A01");
    CopiaCampo(r.producto, "02");
    r.importe = 300;
    AgregaPendiente(gRetiros, r);
    const int folio = Registra(2);
    ASSERT_EQ(Saldo(a.id), "600.00");
    ASSERT_EQ(Saldo(b.id), "700.00");
    // Llamadas returns only the calls made after this mark: ftipodefolio first, then
    // fcancelafolio.
    MarcaInicio();

    const std::string hoy = cFecha::Hoy().textoAmd;
    std::string traza;
    {
        dlgCancelarFolio d(nullptr);
        EXPECT_EQ(d.Serie()->GetValue(), "A01");
        // Every box is answered with wxID_YES and recorded. The expected two boxes are the
        // question and then the success notice.
        CapturaDialogos captura(wxID_YES);
        Cancela(d, std::to_string(folio), wxString::FromUTF8("Depósito duplicado"), &traza);
        ASSERT_EQ(captura.cajas.size(), 2u);
        EXPECT_EQ(captura.cajas[0].mensaje, "Cancelar Folio ?");
        EXPECT_EQ(captura.cajas[0].titulo, "Pregunta");
        EXPECT_EQ(captura.cajas[1].mensaje, "Registro Exitoso");
        EXPECT_EQ(captura.cajas[1].titulo, wxString::FromUTF8("Información"));
        EXPECT_FALSE(d.IsShown());
    }
    const std::string f = std::to_string(folio);
    // EnOrden requires the four pieces in this order in the trace. The date is today's in
    // year-month-day form, as in hoy.
    EXPECT_TRUE(EnOrden(traza, {"Cancelando folio",
                                "select * from ftipodefolio('" + f + "'::integer, 'A01'::text, '" + hoy + "'::date)",
                                "Cancelando recibo normal ",
                                "select * from fcancelafolio('" + hoy + "'::date, 'A01'::text, '" + f +
                                    "'::integer, 'Dep\xF3sito duplicado'::text, 'A01'::text)"}))   // the trace is ISO-8859-1
        << traza;
    const auto llamadas = Llamadas();
    ASSERT_GE(llamadas.size(), 2u);
    EXPECT_EQ(llamadas[0].funcion, "ftipodefolio");
    EXPECT_EQ(llamadas[0].argumentos, (Args{f, "A01", hoy}));
    EXPECT_EQ(llamadas[1].funcion, "fcancelafolio");
    // The arguments go in the order date, series, folio, concept, series.
    EXPECT_EQ(llamadas[1].argumentos, (Args{hoy, "A01", f, "Depósito duplicado", "A01"}));
    EXPECT_EQ(Saldo(a.id), "100.00");
    EXPECT_EQ(Saldo(b.id), "1000.00");
    EXPECT_EQ(Cancelado(folio), "1");
    // A depth of 0 shows that the transaction block closed after the success.
    EXPECT_EQ(gNivelTransaccion, 0);

    // Once more: the server refuses, the dialog keeps what was typed.
    dlgCancelarFolio d(nullptr);
    CapturaDialogos captura(wxID_YES);
    Cancela(d, std::to_string(folio), "Otra vez");
    ASSERT_EQ(captura.cajas.size(), 2u);
    EXPECT_EQ(captura.cajas[1].titulo, "Error");
    EXPECT_TRUE(captura.cajas[1].mensaje.Contains("ya fue cancelado")) << captura.cajas[1].mensaje;
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_TRUE(d.IsShown());
    EXPECT_EQ(d.Folio()->GetValue(), std::to_string(folio));
    EXPECT_EQ(d.Concepto()->GetValue(), "Otra vez");
    EXPECT_EQ(Saldo(a.id), "100.00");
}

// A disbursement of 2500 makes a folio of kind 1, and a member's deposit of 60 makes one of kind
// 3. Both must go through fcanceladispercion, and the loan must return to waiting for its
// disbursement.
TEST_F(CancelarFolio, LasDispersionesYLosAbonosGrupalesVanAFcanceladispercion)
{
    const std::string clave = Unico("CD");
    const int cliente = NuevoCliente(clave);
    const Contrato cuenta = NuevoContrato(cliente, "AA");
    const Contrato ahorro = NuevoContrato(cliente, "01", 40);
    const int prestamo = NuevoPrestamo(cliente, 2500, Unico("PD"));

    testing::internal::CaptureStdout();
    cDispersion s;
    testing::internal::GetCapturedStdout();
    s.clienteid = cliente;
    s.contratoid = cuenta.id;
    CopiaCampo(s.serie, "A01");
    CopiaCampo(s.producto, "00");
    s.prestamoid = prestamo;
    s.monto = 2500;
    AgregaPendiente(gDispersiones, s);
    const int dispersion = Registra(1);
    // A member's deposit of a group payment makes a folio of kind 3: the
    // loan, now current, is member 2's of a group.
    Admin("with g as (insert into grupo(grupoid, referencia, nombre) select max(grupoid) + 1, 'GC' || (max(grupoid) + 1), "
          "'CANCELACION' from grupo returning grupoid) "
          "update prestamo set grupoid = (select grupoid from g), numero = 2 where prestamoid = $1::integer",
          {std::to_string(prestamo)});
    // 40 plus the deposit of 60 gives the 100 checked below. Number 2 matches the member number
    // just set on the loan.
    Deposito(cliente, ahorro, "01", 60, 2);
    const int grupal = Registra(3);
    ASSERT_EQ(Saldo(cuenta.id), "2500.00");
    ASSERT_EQ(Saldo(ahorro.id), "100.00");

    const std::string hoy = cFecha::Hoy().textoAmd;
    const struct
    {
        int folio;
        const char* traza;
    } casos[] = {{dispersion, "Cancelando dispercion "}, {grupal, "Cancelando abono a prestamo grupal "}};
    // Each case gets its own dialog and a fresh MarcaInicio, so LlamadasDe sees only that case's
    // calls. An empty concept is sent as "".
    for (const auto& c : casos) {
        MarcaInicio();
        dlgCancelarFolio d(nullptr);
        CapturaDialogos captura(wxID_YES);
        std::string traza;
        Cancela(d, std::to_string(c.folio), "", &traza);
        // The trace text must stand alone on its line, trailing blank included.
        EXPECT_NE(traza.find(std::string("\n") + c.traza + "\n"), std::string::npos) << traza;
        const auto llamadas = LlamadasDe("fcanceladispercion");
        ASSERT_EQ(llamadas.size(), 1u) << c.traza;
        EXPECT_EQ(llamadas[0].argumentos, (Args{hoy, "A01", std::to_string(c.folio), "", "A01"})) << c.traza;
        EXPECT_TRUE(LlamadasDe("fcancelafolio").empty());
        ASSERT_EQ(captura.cajas.size(), 2u) << c.traza;
        EXPECT_EQ(captura.cajas[1].mensaje, "Registro Exitoso") << captura.cajas[1].mensaje;
        EXPECT_EQ(Cancelado(c.folio), "1");
    }

    // The loan waits for its disbursement again, with nothing owed.
    EXPECT_EQ(Saldo(cuenta.id), "0.00");
    // Removing the deposit of 60 takes the savings contract from 100 back to 40.
    EXPECT_EQ(Saldo(ahorro.id), "40.00");
    // The four columns are joined without separators. Here that means not disbursed ("0"), status
    // 1, a capital of 0.00 and no disbursement date ("-").
    EXPECT_EQ(Valor("select dispersado || estatusprestamoid || saldocapital || coalesce(fechadispersion::text, '-') "
                    "from prestamo where prestamoid = $1::integer",
                    std::to_string(prestamo)),
              "010.00-");
    testing::internal::CaptureStdout();
    // The loan is listed again as waiting for its disbursement, with its amount of 2500.
    const auto pendientes = LeePrestamosPorDispersar(cliente);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(pendientes.size(), 1u);
    EXPECT_EQ(pendientes[0].prestamoid, prestamo);
    EXPECT_DOUBLE_EQ(pendientes[0].monto, 2500);
}

// The loan is inserted as already disbursed: status 2, a capital of 3000 and 120 of interest owed.
// A payment of 3000 + 120 + 19.2 = 3139.2 pays it off (status 3). The cancellation must restore
// every field of the snapshot and leave fechaliquidacion null.
TEST_F(CancelarFolio, UnAbonoCanceladoDevuelveElCapitalYLoPagadoAlPrestamo)
{
    const std::string clave = Unico("CA");
    const int cliente = NuevoCliente(clave);
    const std::string prestamo =
        Admin("insert into prestamo(sucursalid, productoaid, tipo, clienteid, estatusprestamoid, referencia, monto, "
              "saldocapital, fechadispersion, dispersado, interesadeudado) values (1, 'I1', 'IND', $1::integer, 2, $2, "
              "3000, 3000, '2025-12-01', '1', 120) returning prestamoid",
              {std::to_string(cliente), Unico("PA")});
    // The fields that a payment changes are joined with '/', so a single string comparison covers
    // them all.
    const std::string antes = "select saldocapital || '/' || totalpagado || '/' || interespagado || '/' || "
                              "pagosrealizados || '/' || estatusprestamoid || '/' || "
                              "coalesce(fechaultimoabono::text, '-') || '/' || interesadeudado "
                              "from prestamo where prestamoid = $1::integer";
    const std::string inicial = Valor(antes, prestamo);

    testing::internal::CaptureStdout();
    cAbonoPrestamo a;
    testing::internal::GetCapturedStdout();
    a.clienteid = cliente;
    a.prestamoid = std::stoi(prestamo);
    CopiaCampo(a.serie, "A01");
    a.capital = 3000;   // pays the loan off
    a.interes = 120;
    a.iva = 19.2;
    a.total = 3139.2;
    AgregaPendiente(gAbonos, a);
    const int folio = Registra(2);
    ASSERT_EQ(Valor("select estatusprestamoid from prestamo where prestamoid = $1::integer", prestamo), "3");

    dlgCancelarFolio d(nullptr);
    CapturaDialogos captura(wxID_YES);
    Cancela(d, std::to_string(folio), "Abono mal aplicado");
    ASSERT_EQ(captura.cajas.size(), 2u);
    EXPECT_EQ(captura.cajas[1].mensaje, "Registro Exitoso") << captura.cajas[1].mensaje;
    EXPECT_EQ(Valor(antes, prestamo), inicial);
    EXPECT_EQ(Valor("select fechaliquidacion is null from prestamo where prestamoid = $1::integer", prestamo), "t");
}

// A folio of an earlier day needs permission 315. Without it the cancellation is refused, and the
// error says that day's cash cut would change. With it the cancellation goes through, and the
// success notice says that the cut changes.
TEST_F(CancelarFolio, UnFolioDeUnDiaAnteriorPideElPermisoDeFechaYDiceQueCambiaSuCorte)
{
    const std::string clave = Unico("CX");
    const int cliente = NuevoCliente(clave);
    const Contrato a = NuevoContrato(cliente, "01", 0);
    Deposito(cliente, a, "01", 850.25);
    const int folio = Registra(2);
    // The server's day is already the next one: the folio is of an earlier day.
    struct Deshace
    {
        PGconn* admin;
        // The destructor puts back the server date and permission 315 even when an assertion
        // returns early, so later tests see today as the server's date.
        ~Deshace()
        {
            PQclear(PQexec(admin, "delete from kavro_prueba.fecha_servidor"));
            PQclear(PQexec(admin, "update permiso set permiso = 1 where serie = 'A01' and modulo = 315"));
        }
    } deshace{admin};
    // A row in kavro_prueba.fecha_servidor makes the server's day tomorrow, so the folio
    // registered today belongs to an earlier day.
    Admin("insert into kavro_prueba.fecha_servidor(fecha) values (current_date + 1)");
    // The number text comes from the server's own kavro_texto_numero, and the day from today's
    // day-month-year text, so the expected notice matches what the server writes.
    const std::string texto = "El folio A01-" + Admin("select kavro_texto_numero($1::bigint)", {std::to_string(folio)}) +
                              " era del " + cFecha::Hoy().textoDma;

    // Without the right to date movements (315): refused, and why.
    Admin("update permiso set permiso = 0 where serie = 'A01' and modulo = 315");
    {
        // A refusal leaves the dialog open, the folio uncancelled and the balance at 850.25.
        dlgCancelarFolio d(nullptr);
        CapturaDialogos captura(wxID_YES);
        Cancela(d, std::to_string(folio), "Del otro día");
        ASSERT_EQ(captura.cajas.size(), 2u);
        EXPECT_EQ(captura.cajas[1].titulo, "Error");
        EXPECT_TRUE(captura.cajas[1].mensaje.Contains(wxString::FromUTF8("cambiaría el corte de caja de ese día")))
            << captura.cajas[1].mensaje;
        EXPECT_TRUE(d.IsShown());
        EXPECT_EQ(Cancelado(folio), "0");
        EXPECT_EQ(Saldo(a.id), "850.25");
    }
    // With it: cancelled, and the cashier is told that day's cut changes.
    Admin("update permiso set permiso = 1 where serie = 'A01' and modulo = 315");
    // The success notice is "Registro Exitoso", a blank line, then texto and the note about the
    // cut.
    dlgCancelarFolio d(nullptr);
    CapturaDialogos captura(wxID_YES);
    Cancela(d, std::to_string(folio), "Del otro día");
    ASSERT_EQ(captura.cajas.size(), 2u);
    EXPECT_EQ(captura.cajas[1].titulo, wxString::FromUTF8("Información"));
    EXPECT_EQ(captura.cajas[1].mensaje,
              "Registro Exitoso\n\n" + wxString::FromUTF8(texto) + wxString::FromUTF8(": el corte de caja de ese día cambia"));
    EXPECT_EQ(Cancelado(folio), "1");
    EXPECT_EQ(Saldo(a.id), "0.00");
}

// "Cancelar Folio ?" answered on the keyboard or with the mouse: Esc, the
// close box and No send nothing after the folio's type and keep the dialog
// with its data; Enter answers the default button, Yes, and cancels.
TEST_F(CancelarFolio, SoloElSiCancelaYUnFolioSinDigitosEsElCero)
{
    const std::string clave = Unico("CN");
    const int cliente = NuevoCliente(clave);
    const Contrato a = NuevoContrato(cliente, "01", 0);
    Deposito(cliente, a, "01", 80);
    const int folio = Registra(2);

    // One dialog serves every attempt, so after each No the same fields must still hold the folio
    // and the concept.
    dlgCancelarFolio d(nullptr);
    for (Respuesta respuesta : kRespuestasNo) {
        // SCOPED_TRACE adds the answer's name to every failure in this pass.
        SCOPED_TRACE(NombreDe(respuesta));
        MarcaInicio();
        ContestaCajas cajas({respuesta});
        Cancela(d, std::to_string(folio), "Sin querer");
        EXPECT_TRUE(SoloLaPreguntaConNo(cajas, "Cancelar Folio ?"));
        EXPECT_EQ(NombresLlamados(), std::vector<std::string>{"ftipodefolio"});
        EXPECT_TRUE(d.IsShown());
        EXPECT_EQ(d.Folio()->GetValue(), std::to_string(folio));
        EXPECT_EQ(d.Concepto()->GetValue(), "Sin querer");
        EXPECT_EQ(Cancelado(folio), "0");
        EXPECT_EQ(gNivelTransaccion, 0);
    }
    {
        MarcaInicio();
        CapturaDialogos captura(wxID_YES);
        // "sin" has no digits, so folio 0 is looked up. Because it is not found, the error comes
        // before the question, leaving only one box and one call.
        Cancela(d, "sin", "");
        const auto llamadas = Llamadas();
        ASSERT_EQ(llamadas.size(), 1u);
        EXPECT_EQ(llamadas[0].argumentos[0], "0");
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_TRUE(captura.cajas[0].mensaje.StartsWith(wxString::FromUTF8("No se encontró el folio 0 de la serie A01")))
            << captura.cajas[0].mensaje;
        EXPECT_TRUE(d.IsShown());
    }

    // Enter: Yes. The success box has no icon, and the dialog closes.
    MarcaInicio();
    // The first Enter answers the question with its default, Yes; the second closes the success
    // box.
    ContestaCajas cajas({Respuesta::Enter, Respuesta::Enter});
    Cancela(d, std::to_string(folio), "Sin querer");
    ASSERT_EQ(cajas.cajas.size(), 2u);
    EXPECT_EQ(cajas.cajas[0].resultado, wxID_YES);
    EXPECT_EQ(cajas.cajas[1].mensaje, "Registro Exitoso");
    EXPECT_EQ(cajas.cajas[1].titulo, wxString::FromUTF8("Información"));
    EXPECT_EQ(cajas.cajas[1].icono, "ninguno");
    const std::vector<std::string> nombres = NombresLlamados();
    ASSERT_GE(nombres.size(), 2u);
    EXPECT_EQ(nombres[0], "ftipodefolio");
    EXPECT_EQ(nombres[1], "fcancelafolio");
    EXPECT_EQ(Cancelado(folio), "1");
    EXPECT_FALSE(d.IsShown());
}

// Three refusals, from the call, from the commit and from the series check, must each leave the
// depth at 0, the fields as typed and the balances unchanged. cancelacionfolio must have no row
// for the folio.
TEST_F(CancelarFolio, UnRechazoDejaLaProfundidadEnCeroLosCamposYLosSaldos)
{
    const std::string clave = Unico("CX");
    const int cliente = NuevoCliente(clave);
    const Contrato a = NuevoContrato(cliente, "01", 0);
    Deposito(cliente, a, "01", 250);
    const int folio = Registra(2);
    // A folio of the other cashier's series, on the same day.
    const std::string ajeno = Admin(
        "with t as (insert into transaccion(transaccionid, sucursalid, usuario, serie, fecha) "
        "values (nextval('transaccion_seq'), 1, 'cajero2', 'A02', current_date) returning transaccionid) "
        "insert into folio(serie, fecha, tipo, referenciaid) select 'A02', current_date, 2, transaccionid from t "
        "returning folio");

    const struct
    {
        const char* caso;
        std::function<void()> prepara;
        std::string folio, serie;
        const char* mensaje;
    } casos[] = {
        {"the server refuses the call", [&] { InyectaFalla("fcancelafolio", 1, "Cancelación rechazada"); },
         std::to_string(folio), "A01", "Cancelación rechazada"},
        {"the server refuses the COMMIT", [&] { InyectaFalla("kavro_revisa_cancelacion", 1, "Cierre rechazado"); },
         std::to_string(folio), "A01", "Cierre rechazado"},
        {"a folio of another series", [] {}, ajeno, "A02", "Solo puede cancelar folios de su serie A01"},
    };
    // Each case arms its own failure. At the end of the pass the dialog is hidden and the failures
    // injected for this pid are deleted, so the next case starts without them.
    for (const auto& c : casos) {
        c.prepara();
        dlgCancelarFolio d(nullptr);
        // The third case types A02 into the series field to reach the refusal for another series.
        d.Serie()->ChangeValue(c.serie);
        CapturaDialogos captura(wxID_YES);
        Cancela(d, c.folio, "Motivo");
        ASSERT_EQ(captura.cajas.size(), 2u) << c.caso;
        EXPECT_EQ(captura.cajas[1].titulo, "Error") << c.caso;
        EXPECT_TRUE(captura.cajas[1].mensaje.Contains(wxString::FromUTF8(c.mensaje)))
            << c.caso << ": " << captura.cajas[1].mensaje;
        EXPECT_EQ(gNivelTransaccion, 0) << c.caso;
        EXPECT_TRUE(d.IsShown()) << c.caso;
        EXPECT_EQ(d.Folio()->GetValue(), c.folio) << c.caso;
        EXPECT_EQ(d.Serie()->GetValue(), c.serie) << c.caso;
        EXPECT_EQ(d.Concepto()->GetValue(), "Motivo") << c.caso;
        EXPECT_EQ(Saldo(a.id), "250.00") << c.caso;
        EXPECT_EQ(Cancelado(folio), "0") << c.caso;
        EXPECT_EQ(Valor("select count(*) from cancelacionfolio where folio = $1::integer", std::to_string(folio)), "0");
        d.Hide();
        Admin("delete from fallas_inyectadas where pid = $1::integer", {std::to_string(pid)});
    }
}

// The cancellation's concept is one line of ISO-8859-1 as the server keeps
// it: a character outside it is refused by name before the question, and
// a line break is sent as a blank.
TEST_F(CancelarFolio, ElConceptoVaEnUnaLineaYSinCaracteresQueElServidorNoGuarda)
{
    const std::string clave = Unico("CL");
    const int cliente = NuevoCliente(clave);
    const Contrato a = NuevoContrato(cliente, "01", 0);
    Deposito(cliente, a, "01", 120);
    const int folio = Registra(2);
    {
        // ✓ has no ISO-8859-1 form, so the dialog refuses it before the question. There is only
        // one box, and the folio stays valid.
        dlgCancelarFolio d(nullptr);
        CapturaDialogos captura(wxID_YES);
        Cancela(d, std::to_string(folio), wxString::FromUTF8("Error de captura ✓"));
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].mensaje,
                  wxString::FromUTF8("El concepto tiene el carácter \"✓\" (U+2713), que el servidor no puede guardar; "
                                     "quítelo o cámbielo por otro"));
        EXPECT_EQ(Cancelado(folio), "0");
        EXPECT_TRUE(d.IsShown());
        d.Hide();
    }
    dlgCancelarFolio d(nullptr);
    CapturaDialogos captura(wxID_YES);
    // The line break is stored as a blank: "Error\nde captura" becomes "Error de captura".
    Cancela(d, std::to_string(folio), "Error\nde captura");
    EXPECT_EQ(Cancelado(folio), "1");
    EXPECT_EQ(Valor("select concepto from cancelacionfolio where folio = $1::integer", std::to_string(folio)),
              "Error de captura");
}

// The frame holds every row whole: no line crosses a field, no edge is cut.
TEST_F(CancelarFolio, ElMarcoEncierraCadaCampo)
{
    dlgCancelarFolio d(nullptr);
    // The dialog must be shown and given time before EnmarcadoEntero measures the frame around its
    // fields.
    ASSERT_TRUE(teclado::Activa(d));
    teclado::Espera(300);
    EXPECT_TRUE(EnmarcadoEntero(d));
    Captura("cancelar-folio");
}

TEST_F(CancelarFolio, ElConceptoNoPasaDeCientoVeinteCaracteres)
{
    dlgCancelarFolio d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    // 118 characters plus the four typed ones: only "ab" fit, so the limit is 120.
    // SetInsertionPointEnd makes the typing append.
    d.Concepto()->ChangeValue(wxString('x', 118));
    d.Concepto()->SetFocus();
    d.Concepto()->SetInsertionPointEnd();
    teclado::Escribe("abcd");
    EXPECT_EQ(d.Concepto()->GetValue(), wxString('x', 118) + "ab");
}

} // namespace
