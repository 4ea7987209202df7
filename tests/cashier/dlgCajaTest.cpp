#include "Anchos.h"
#include "BaseDemo.h"
#include "CapturaDialogos.h"
#include "ContestaCajas.h"
#include "DialogosReales.h"
#include "LibroAyuda.h"
#include "PruebaPantalla.h"
#include "Raton.h"
#include "Teclado.h"
#include "cashier/dlgCaja.h"
#include "cashier/dlgImprimirF.h"
#include "cashier/dlgRetiroi.h"
#include "cashier/wxPenStyleComboBox.h"
#include "data/BloqueTransaccion.h"
#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/CopiaAcotada.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "ui/Dialogos.h"

#include <gtest/gtest.h>
#include <wx/datectrl.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/grid.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <atomic>
#include <functional>
#include <memory>

namespace {

const wxString kSinCliente = "Debe seleccionar primeramente al cliente !!!";
const wxString kSinAcceso = wxString::FromUTF8("No tiene acceso a la opción !!!");

// Rows of the demo catalogue's count grids.
constexpr int kFila1000 = 2, kFila500 = 3, kFila200 = 4, kFila100 = 5, kFila50 = 6;

std::atomic<int> gNumeroCliente{0};

// The cashier screen as cashier A01 of branch 1 sees it, with a client of
// its own (so that the month's cash is only what the test registers), two
// current notices and an expired one, and two savings contracts.
class PruebaCaja : public demo::PruebaPantalla
{
protected:
    void SetUp() override
    {
        demo::PruebaPantalla::SetUp();
        if (HasFatalFailure())
            return;
        Carga({CargaProductosP, CargaInstrumentos});

        clave = "01T" + std::to_string(pid) + "K" + std::to_string(++gNumeroCliente);
        cliente = NuevoCliente(clave, "Prueba", "Caja");
        Admin("insert into tablon(clienteid, texto, desde, hasta) values "
              "($1::integer, 'Primer aviso', current_date - 1, current_date + 1), "
              "($1::integer, 'Aviso vencido', current_date - 9, current_date - 2), "
              "($1::integer, 'Segundo aviso', current_date, current_date)",
              {std::to_string(cliente)});
        c01 = NuevoContrato(cliente, "01", 1000);
        c02 = NuevoContrato(cliente, "02", 0);
        MarcaInicio();
    }

    int NuevoCliente(const std::string& laClave, const std::string& nombre, const std::string& paterno)
    {
        return std::stoi(Admin("insert into cliente(sucursalid, clave, nombre, paterno, materno) "
                               "values (1, $1, $2, $3, 'Demo') returning clienteid",
                               {laClave, nombre, paterno}));
    }

    // The last transaction id taken by the test's cashier.
    std::string UltimaTransaccion()
    {
        return Admin("select coalesce(max(transaccionid), 0) from transaccion where usuario = $1", {demo::Usuario(1)});
    }

    // Signs in again as the second demo cashier (series A02).
    void ComoCajero2()
    {
        PQfinish(gConexion);
        gConexion = demo::Conecta(demo::Usuario(2), demo::Password(2));
        ASSERT_NE(gConexion, nullptr);
        pid = PQbackendPID(gConexion);
        gSerie = "A02";
        MarcaInicio();
    }

    // A deposit or withdrawal as the capture dialogs queue it.
    template <class Registro>
    Registro Movimiento(const dlgCaja& d, int contrato, const char* producto, double importe)
    {
        testing::internal::CaptureStdout();
        Registro r;
        testing::internal::GetCapturedStdout();
        r.clienteid = d.ClienteId();
        r.contratoid = contrato;
        CopiaCampo(r.serie, gSerie);
        CopiaCampo(r.producto, producto);
        CopiaCampo(r.clave, d.ClaveCliente().c_str());
        r.importe = importe;
        return r;
    }
    void Deposita(const dlgCaja& d, int contrato, const char* producto, double importe)
    {
        AgregaPendiente(gDepositos, Movimiento<cDeposito>(d, contrato, producto, importe));
    }
    void Retira(const dlgCaja& d, int contrato, const char* producto, double importe)
    {
        AgregaPendiente(gRetiros, Movimiento<cRetiro>(d, contrato, producto, importe));
    }

    // The screen opens with the keyboard in the key field, after the
    // branch's part of the key: the cashier types the rest straight away.
    static void EnLaClave(dlgCaja& d)
    {
        ASSERT_TRUE(teclado::Activa(d));
        ASSERT_TRUE(teclado::TieneFoco(*d.Clave()));
    }

    // Opens the screen, types the rest of the key in small letters and
    // presses F3; the notices are answered.
    void AbreConCliente(dlgCaja& d)
    {
        EnLaClave(d);
        teclado::Escribe(wxString(clave.substr(2)).Lower());
        CapturaDialogos avisos;
        teclado::Pulsa(d, WXK_F3);
        ASSERT_EQ(d.ClienteId(), cliente);
    }

    // F4 as after a capture: the movement chooser opens and is closed at
    // once, and the list shows what is pending.
    static void Refresca(dlgCaja& d)
    {
        CapturaDialogos elegidor;
        teclado::Pulsa(d, WXK_F4);
    }

    // Types into a cell of a grid as the cashier does: a click on the cell,
    // the text, and Enter unless the edit is left open.
    static void Teclea(wxGrid* g, int fila, int columna, const wxString& texto, bool enter = true)
    {
        ClicCelda(*g, fila, columna);
        teclado::Escribe(texto);
        if (enter)
            teclado::Pulsa(*g, WXK_RETURN);
    }

    std::vector<std::string> Nombres(const std::vector<demo::Llamada>& llamadas)
    {
        std::vector<std::string> n;
        for (const auto& l : llamadas)
            n.push_back(l.funcion);
        return n;
    }

    std::string clave;
    int cliente = 0;
    int c01 = 0, c02 = 0;
};

TEST_F(PruebaCaja, PantallaInicialYLimiteDeLaClave)
{
    dlgCaja d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    EXPECT_EQ(d.GetTitle(), "Registro de movimientos");
    EXPECT_EQ(d.Clave()->GetValue(), "01");
    EXPECT_EQ(d.ClienteId(), 0);
    EXPECT_TRUE(d.Fecha()->IsEnabled());   // A01 holds module 315
    EXPECT_EQ(d.Movimientos()->GetNumberRows(), 16);
    EXPECT_EQ(d.Movimientos()->GetColLabelValue(3), "Deposito  ");
    EXPECT_EQ(d.Movimientos()->GetColLabelValue(4), "Retiro    ");
    for (wxGrid* g : {d.Recibido(), d.Entregado()}) {
        ASSERT_EQ(g->GetNumberRows(), 16);
        EXPECT_EQ(g->GetColSize(3), 0);
        EXPECT_EQ(g->GetCellValue(0, 1), "CH.");
        EXPECT_EQ(g->GetCellValue(0, 3), "16");
        EXPECT_EQ(g->GetCellValue(1, 1), "TR.");
        EXPECT_EQ(g->GetCellValue(1, 3), "15");
        EXPECT_EQ(g->GetCellValue(kFila1000, 1), "1,000.00");
        EXPECT_EQ(g->GetCellValue(kFila1000, 3), "17");
        EXPECT_EQ(g->GetCellValue(15, 1), "0.10");
        EXPECT_TRUE(g->IsReadOnly(0, 0));
        EXPECT_FALSE(g->IsReadOnly(0, 2));
        EXPECT_FALSE(g->IsReadOnly(kFila500, 0));
        EXPECT_TRUE(g->IsReadOnly(kFila500, 2));
        EXPECT_EQ(g->GetCellBackgroundColour(kFila500, 0), wxColour(255, 255, 200));
    }
    EXPECT_EQ(d.Total(TotalCaja::Cambio)->GetBackgroundColour(), wxColour(0, 0, 255));
    EXPECT_EQ(d.Total(TotalCaja::DepositosMes)->GetBackgroundColour(), wxColour(255, 0, 0));
    EXPECT_EQ(d.Total(TotalCaja::Neto)->GetMinSize().GetWidth(), 13 * gAnchoCaracter);

    // Keys hold 20 characters: the rest of a longer entry is not taken.
    EnLaClave(d);
    teclado::Escribe("1234567890123456789012");
    EXPECT_EQ(d.Clave()->GetValue(), "01123456789012345678");
}

TEST_F(PruebaCaja, BuscarConClaveEnMinusculasMuestraClienteCifrasYAvisos)
{
    // One earlier cash deposit of the month for the figures.
    Admin("insert into transaccion(transaccionid, sucursalid, usuario) values (nextval('transaccion_seq'), 1, 'cajero1')");
    Admin("insert into folio(serie, fecha, tipo, referenciaid) values ('A01', current_date, 2, currval('transaccion_seq'))");
    Admin("insert into movimiento(transaccionid, folio, tipomovimiento, clienteid, contratoid, serie, fecha, importe, efectivo) "
          "values (currval('transaccion_seq'), currval('folio_seq'), 'D', $1::integer, $2::integer, 'A01', current_date, "
          "20000, 20000)",
          {std::to_string(cliente), std::to_string(c01)});

    dlgCaja d(nullptr);
    EnLaClave(d);
    const wxString minusculas = wxString(clave).Lower();
    teclado::Escribe(minusculas.Mid(2));
    MarcaInicio();
    // Each notice is read and closed with Enter.
    ContestaCajas avisos({});
    teclado::Pulsa(d, WXK_F3);

    EXPECT_EQ(d.ClienteId(), cliente);
    EXPECT_EQ(d.Clave()->GetValue(), minusculas);   // the field keeps what was typed
    EXPECT_EQ(d.Nombre()->GetValue(), "Prueba Caja Demo");
    EXPECT_EQ(d.ClaveCliente(), clave);
    EXPECT_EQ(d.Total(TotalCaja::DepositosMes)->GetValue(), "20,000.00");
    // Over 15,000.00 in cash, but no movement charged IDE: what was charged is shown.
    EXPECT_EQ(d.Total(TotalCaja::IdeCobrado)->GetValue(), "0.00");
    ASSERT_EQ(avisos.cajas.size(), 2u);
    const char* textos[] = {"Primer aviso", "Segundo aviso"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(avisos.cajas[i].titulo, "AVISO");
        EXPECT_EQ(avisos.cajas[i].mensaje, textos[i]);
        EXPECT_EQ(avisos.cajas[i].icono, "informacion");
    }
    const auto llamadas = Llamadas();
    ASSERT_GE(llamadas.size(), 1u);
    EXPECT_EQ(llamadas[0].funcion, "fclientexclave");
    EXPECT_EQ(llamadas[0].argumentos, std::vector<std::string>{clave});
}

// A client's whole name, two given names and two surnames, shows whole in
// the screen's large font.
TEST_F(PruebaCaja, ElNombreDelClienteSeLeeEntero)
{
    const std::string otra = clave + "N";
    NuevoCliente(otra, "María Guadalupe", "Hernández López");
    dlgCaja d(nullptr);
    EnLaClave(d);
    teclado::Escribe(wxString(otra).Mid(2));
    testing::internal::CaptureStdout();
    teclado::Pulsa(d, WXK_F3);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(d.Nombre()->GetValue(), wxString::FromUTF8("María Guadalupe Hernández López Demo"));
    EXPECT_TRUE(CabeEntero(d.Nombre(), d.Nombre()->GetValue()));
    // The company's name of the demo too.
    EXPECT_TRUE(CabeEntero(d.Nombre(), wxString::FromUTF8("Artesanías del Valle S.A. de C.V.")));
}

TEST_F(PruebaCaja, BuscarSinClienteAbreLaBusquedaYAlCerrarlaQuedaSinCliente)
{
    dlgCaja d(nullptr);
    EnLaClave(d);
    teclado::Escribe("nadie");
    MarcaInicio();
    {
        CapturaDialogos busqueda(wxID_CANCEL);
        teclado::Pulsa(d, WXK_F3);
        EXPECT_EQ(busqueda.titulos, std::vector<wxString>{"Busqueda"});
    }
    EXPECT_EQ(d.ClienteId(), 0);
    EXPECT_EQ(d.Clave()->GetValue(), "01");
    EXPECT_EQ(d.Nombre()->GetValue(), "");
    EXPECT_EQ(d.Total(TotalCaja::DepositosMes)->GetValue(), "0.00");
    const auto llamadas = Llamadas();
    ASSERT_EQ(Nombres(llamadas), (std::vector<std::string>{"fclientexclave", "fdepositomensualefectivo"}));
    EXPECT_EQ(llamadas[0].argumentos, std::vector<std::string>{"01NADIE"});
    EXPECT_EQ(llamadas[1].argumentos, std::vector<std::string>{"0"});

    // Choosing a row of the search takes that client.
    MarcaInicio();
    {
        CapturaDialogos busqueda(wxID_OK, [this](wxDialog*) {
            gBusquedaClave = clave;
            return wxID_NONE;
        });
        d.Clave()->ChangeValue("");
        teclado::Pulsa(d, WXK_F3);
        EXPECT_EQ(busqueda.titulos.front(), "Busqueda");
    }
    EXPECT_EQ(d.ClienteId(), cliente);
    EXPECT_EQ(d.Clave()->GetValue(), clave);
    EXPECT_EQ(d.Nombre()->GetValue(), "Prueba Caja Demo");
    EXPECT_EQ(Nombres(Llamadas()), (std::vector<std::string>{"fclientexclave", "fdepositomensualefectivo", "ftablon"}));
}

TEST_F(PruebaCaja, BuscarDeNuevoDejaLosPendientesSinPreguntar)
{
    dlgCaja d(nullptr);
    AbreConCliente(d);
    for (double importe : {100, 200, 300})
        Deposita(d, c01, "01", importe);
    CapturaDialogos cajas;
    teclado::Pulsa(d, WXK_F3);
    EXPECT_TRUE(gDepositos.empty());
    EXPECT_EQ(d.ClienteId(), cliente);
    for (const CajaVista& c : cajas.cajas)
        EXPECT_EQ(c.titulo, "AVISO");
}

TEST_F(PruebaCaja, DepositoYRetiroSinClienteAvisanYRefrescanLaLista)
{
    dlgCaja d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    cDeposito pendiente = Movimiento<cDeposito>(d, c01, "01", 800);
    CopiaCampo(pendiente.clave, clave.c_str());
    AgregaPendiente(gDepositos, pendiente);
    for (int tecla : {WXK_F4, WXK_F5}) {
        CapturaDialogos cajas;
        teclado::Pulsa(d, tecla);
        EXPECT_EQ(Vistas(cajas), (Cajas{{"Error", kSinCliente}})) << tecla;
    }
    EXPECT_EQ(d.Movimientos()->GetCellValue(0, 0), clave);
    EXPECT_EQ(d.Movimientos()->GetCellValue(0, 2), "Ahorro a la vista");
    EXPECT_EQ(d.Movimientos()->GetCellValue(0, 3), "800.00");
    EXPECT_TRUE(d.Movimientos()->IsReadOnly(0, 3));
    EXPECT_EQ(d.Total(TotalCaja::Neto)->GetValue(), "800.00");
}

// With a client, F4 opens the movement chooser and F5 the withdrawal, each
// with the found client; what they queue shows in the list when they close.
TEST_F(PruebaCaja, DepositoYRetiroAbrenSusDialogosYLaListaMuestraLoCapturado)
{
    dlgCaja d(nullptr);
    AbreConCliente(d);
    const struct
    {
        int tecla;
        const char* titulo;
        double importe;
    } casos[] = {{WXK_F4, "Deposito", 800}, {WXK_F5, "Retiro", 150}};
    for (const auto& c : casos) {
        CapturaDialogos dialogos(wxID_CANCEL, [&](wxDialog* dialogo) {
            if (dialogo->GetTitle() == c.titulo)
                Deposita(d, c01, "01", c.importe);
            return wxID_NONE;
        });
        teclado::Pulsa(d, c.tecla);
        ASSERT_EQ(dialogos.titulos, std::vector<wxString>{c.titulo}) << c.titulo;
    }
    EXPECT_EQ(d.Movimientos()->GetCellValue(0, 3), "800.00");
    EXPECT_EQ(d.Movimientos()->GetCellValue(1, 3), "150.00");
}

TEST_F(PruebaCaja, ElCambioSigueALaCapturaYElConteoSeRevisa)
{
    dlgCaja d(nullptr);
    AbreConCliente(d);
    Teclea(d.Recibido(), kFila1000, 0, "1");
    EXPECT_EQ(d.Recibido()->GetCellValue(kFila1000, 2), "1,000.00");
    EXPECT_EQ(d.Total(TotalCaja::Recibido)->GetValue(), "1,000.00");
    EXPECT_EQ(d.Total(TotalCaja::Cambio)->GetValue(), "1,000.00");

    // A deposit captured after the counting changes the change at once.
    Deposita(d, c01, "01", 800);
    {
        CapturaDialogos cajas;
        teclado::Pulsa(d, WXK_F4);
        EXPECT_EQ(cajas.titulos, std::vector<wxString>{"Deposito"});
    }
    EXPECT_EQ(d.Total(TotalCaja::Neto)->GetValue(), "800.00");
    EXPECT_EQ(d.Total(TotalCaja::Cambio)->GetValue(), "200.00");

    // 3 x 200.00 raise the received total at once; a cheque counts too.
    Teclea(d.Recibido(), kFila200, 0, "3");
    EXPECT_EQ(d.Recibido()->GetCellValue(kFila200, 2), "600.00");
    EXPECT_EQ(d.Total(TotalCaja::Recibido)->GetValue(), "1,600.00");
    Teclea(d.Recibido(), 0, 2, "250.50");
    EXPECT_EQ(d.Total(TotalCaja::Recibido)->GetValue(), "1,850.50");
    EXPECT_EQ(d.Total(TotalCaja::Cambio)->GetValue(), "1,050.50");
    Teclea(d.Entregado(), kFila500, 0, "2");
    EXPECT_EQ(d.Total(TotalCaja::Entregado)->GetValue(), "1,000.00");
    EXPECT_EQ(d.Total(TotalCaja::Diferencia)->GetValue(), "850.50");

    // A negative count, pieces that are not whole and a bad amount are
    // refused with a message; the cells keep what they held.
    const struct
    {
        wxGrid* rejilla;
        int fila, columna;
        const char* texto;
        const char* mensaje;
        const char* queda;
    } rechazos[] = {
        {d.Recibido(), kFila100, 0, "-3", "El número de piezas no puede ser negativo", "0"},
        {d.Recibido(), kFila200, 0, "1.5", "El número de piezas debe ser un número entero", "3"},
        {d.Entregado(), 1, 2, "-80", "El importe no puede ser negativo", "0"},
        {d.Recibido(), 0, 2, "12.345", "El importe admite a lo más dos decimales", "250.50"},
    };
    for (const auto& r : rechazos) {
        CapturaDialogos cajas;
        Teclea(r.rejilla, r.fila, r.columna, r.texto);
        teclado::Espera(100);
        EXPECT_EQ(Vistas(cajas), (Cajas{{"Error", wxString::FromUTF8(r.mensaje)}})) << r.texto;
        EXPECT_EQ(r.rejilla->GetCellValue(r.fila, r.columna), r.queda) << r.texto;
    }
    EXPECT_EQ(d.Total(TotalCaja::Recibido)->GetValue(), "1,850.50");
    EXPECT_EQ(d.Total(TotalCaja::Entregado)->GetValue(), "1,000.00");
}

TEST_F(PruebaCaja, FilasSinInstrumentoYColumnaOcultaNoSeEditan)
{
    const auto catalogo = gInstrumentos;
    auto it = gInstrumentos.begin();
    std::advance(it, 5);
    gInstrumentos.erase(it, gInstrumentos.end());   // cheque, transfer and three bills
    dlgCaja d(nullptr);
    gInstrumentos = catalogo;
    ASSERT_TRUE(teclado::Activa(d));
    for (wxGrid* g : {d.Recibido(), d.Entregado()}) {
        for (int r = 0; r < 16; ++r)
            EXPECT_TRUE(g->IsReadOnly(r, 3)) << r;
        for (int r = 5; r < 16; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_TRUE(g->IsReadOnly(r, c)) << r << "," << c;
        EXPECT_FALSE(g->IsReadOnly(4, 0));
    }
    Teclea(d.Recibido(), 7, 0, "4");
    EXPECT_EQ(d.Recibido()->GetCellValue(7, 0), "");
    EXPECT_EQ(d.Total(TotalCaja::Recibido)->GetValue(), "");
}

TEST_F(PruebaCaja, RegistroCompletoDesdeLaPantalla)
{
    dlgCaja d(nullptr);
    AbreConCliente(d);
    EXPECT_EQ(d.Clave()->GetValue(), wxString(clave).Lower());

    // Three items, as the capture dialogs queue them, and F4 lists them.
    Deposita(d, c01, "01", 800);
    Deposita(d, c02, "02", 200);
    Retira(d, c01, "01", 250);
    Refresca(d);
    EXPECT_EQ(d.Movimientos()->GetCellValue(1, 2), "Ahorro infantil");
    EXPECT_EQ(d.Movimientos()->GetCellValue(2, 4), "250.00");
    EXPECT_EQ(d.Total(TotalCaja::Depositos)->GetValue(), "1,000.00");
    EXPECT_EQ(d.Total(TotalCaja::Retiros)->GetValue(), "250.00");
    EXPECT_EQ(d.Total(TotalCaja::Neto)->GetValue(), "750.00");

    // 1,000 received; 250 handed back as change.
    Teclea(d.Recibido(), kFila1000, 0, "1");
    Teclea(d.Entregado(), kFila200, 0, "1");
    Teclea(d.Entregado(), kFila50, 0, "1");
    EXPECT_EQ(d.Total(TotalCaja::Cambio)->GetValue(), "250.00");
    EXPECT_EQ(d.Total(TotalCaja::Diferencia)->GetValue(), "750.00");
    Captura("caja-registro");

    MarcaInicio();
    // The receipt dialog opens on the transaction's first folio.
    wxString folioDelRecibo;
    CapturaDialogos cajas(wxID_YES, [&](wxDialog* dialogo) {
        if (auto* recibo = dynamic_cast<dlgImprimirF*>(dialogo))
            folioDelRecibo = recibo->Folio()->GetValue();
        return wxID_NONE;
    });
    testing::internal::CaptureStdout();
    teclado::Pulsa(d, WXK_F10);
    const std::string traza = testing::internal::GetCapturedStdout();

    const auto llamadas = Llamadas();
    ASSERT_EQ(Nombres(llamadas),
              (std::vector<std::string>{"fpermisomodulo", "utransaccionid", "fdeposito", "fdeposito", "fretiro",
                                        "itabulacion", "itabulacion", "itabulacion", "sfoliotransaccion",
                                        "ftransaccionfolioinicial", "fbuscaalertapld"}));
    EXPECT_EQ(llamadas[0].argumentos, (std::vector<std::string>{"A01", "312"}));
    EXPECT_EQ(llamadas[1].argumentos, std::vector<std::string>{"1"});
    const std::string transaccion = llamadas[2].argumentos[0];
    // The cash goes to the first deposit, up to its amount.
    EXPECT_DOUBLE_EQ(std::stod(llamadas[2].argumentos[8]), 750);
    EXPECT_DOUBLE_EQ(std::stod(llamadas[3].argumentos[8]), 0);
    EXPECT_EQ(llamadas[2].argumentos[5], d.Fecha()->GetValue().FormatISODate().ToStdString());
    const struct
    {
        const char* instrumento;
        double cantidad, valor, importe;
    } lineas[] = {{"17", 1, 1000, 1000}, {"19", -1, 200, -200}, {"21", -1, 50, -50}};
    for (int i = 0; i < 3; ++i) {
        const auto& a = llamadas[5 + i].argumentos;
        EXPECT_EQ(a[0], "1");
        EXPECT_EQ(a[1], lineas[i].instrumento);
        EXPECT_DOUBLE_EQ(std::stod(a[2]), lineas[i].cantidad);
        EXPECT_DOUBLE_EQ(std::stod(a[3]), lineas[i].valor);
        EXPECT_DOUBLE_EQ(std::stod(a[4]), lineas[i].importe);
        EXPECT_EQ(a[8], transaccion);
    }
    EXPECT_EQ(llamadas[10].argumentos, std::vector<std::string>{transaccion});

    // The folio box, and the balances the server now holds.
    const std::string folio = Admin("select min(folio) from folio where referenciaid = $1::integer", {transaccion});
    ASSERT_EQ(cajas.cajas.size(), 2u);
    EXPECT_EQ(Vistas(cajas)[0], (std::pair<wxString, wxString>{"Pregunta", "Registrar ?"}));
    EXPECT_EQ(cajas.cajas[1].titulo, "Mensaje");
    EXPECT_EQ(cajas.cajas[1].mensaje, wxString::Format("Folio A01-%06d", std::stoi(folio)));
    EXPECT_EQ(folioDelRecibo, folio);
    EXPECT_DOUBLE_EQ(std::stod(Saldo(c01)), 1550);
    EXPECT_DOUBLE_EQ(std::stod(Saldo(c02)), 200);
    EXPECT_EQ(Admin("select count(*) from tabulacion where transaccionid = $1::integer", {transaccion}), "3");
    EXPECT_NE(traza.find("Registrando transaccion"), std::string::npos);

    // The screen is ready for the next client.
    EXPECT_EQ(d.ClienteId(), 0);
    EXPECT_EQ(d.Clave()->GetValue(), "01");
    EXPECT_EQ(d.Nombre()->GetValue(), "");
    EXPECT_EQ(d.Movimientos()->GetCellValue(0, 0), "");
    EXPECT_EQ(d.Recibido()->GetCellValue(kFila1000, 0), "0");
    EXPECT_EQ(d.Total(TotalCaja::Cambio)->GetValue(), "");
    EXPECT_TRUE(gDepositos.empty() && gRetiros.empty() && gTabulaciones.empty());
    // The key field has the focus and the cashier types only the rest of the key.
    EXPECT_EQ(wxWindow::FindFocus(), d.Clave());
    teclado::Escribe("00001");
    EXPECT_EQ(d.Clave()->GetValue(), "0100001");
}

// "Registrar ?" answered on the keyboard or with the mouse: Esc, the close
// box and No send nothing after the module check and keep the screen as it
// is; Enter answers the default button, Yes, and registers.
TEST_F(PruebaCaja, SoloElSiDeRegistrarRegistra)
{
    dlgCaja d(nullptr);
    AbreConCliente(d);
    Deposita(d, c01, "01", 500);
    Refresca(d);
    // The count being typed is taken by F10 without Enter.
    Teclea(d.Recibido(), kFila500, 0, "1", false);
    for (Respuesta respuesta : kRespuestasNo) {
        SCOPED_TRACE(NombreDe(respuesta));
        MarcaInicio();
        ContestaCajas cajas({respuesta});
        teclado::Pulsa(d, WXK_F10);
        EXPECT_TRUE(SoloLaPreguntaConNo(cajas, "Registrar ?"));
        EXPECT_EQ(Nombres(Llamadas()), std::vector<std::string>{"fpermisomodulo"});
        EXPECT_TRUE(d.IsShown());
        EXPECT_EQ(d.Recibido()->GetCellValue(kFila500, 0), "1");
        ASSERT_EQ(gTabulaciones.size(), 1u);
        EXPECT_EQ(gTabulaciones.at(1).instrumentoid, 18);
        EXPECT_EQ(gDepositos.size(), 1u);
        EXPECT_EQ(d.ClienteId(), cliente);
        EXPECT_DOUBLE_EQ(std::stod(Saldo(c01)), 1000);
    }

    // Enter: Yes. The folio box that follows carries the information icon.
    MarcaInicio();
    {
        ContestaCajas cajas({Respuesta::Enter, Respuesta::Enter});
        teclado::Pulsa(d, WXK_F10);
        ASSERT_EQ(cajas.cajas.size(), 2u);
        EXPECT_EQ(cajas.cajas[0].resultado, wxID_YES);
        EXPECT_EQ(cajas.cajas[1].titulo, "Mensaje");
        EXPECT_TRUE(cajas.cajas[1].mensaje.StartsWith("Folio A01-")) << cajas.cajas[1].mensaje;
        EXPECT_EQ(cajas.cajas[1].icono, "informacion");
    }
    const std::vector<std::string> nombres = Nombres(Llamadas());
    ASSERT_GE(nombres.size(), 3u);
    EXPECT_EQ(nombres[1], "utransaccionid");
    EXPECT_EQ(nombres[2], "fdeposito");
    EXPECT_DOUBLE_EQ(std::stod(Saldo(c01)), 1500);
    EXPECT_EQ(d.ClienteId(), 0);

    // Nothing captured: F10 does nothing at all, counted cash or not.
    Teclea(d.Recibido(), kFila500, 0, "1");
    MarcaInicio();
    CapturaDialogos nada(wxID_YES);
    teclado::Pulsa(d, WXK_F10);
    EXPECT_TRUE(nada.cajas.empty());
    EXPECT_EQ(Nombres(Llamadas()), std::vector<std::string>{"fpermisomodulo"});
}

// A failure of the server itself (here its disk, in its own English words
// and internal path) is told in Spanish, with whether anything was
// registered, and the items stay pending.
TEST_F(PruebaCaja, UnDiscoLlenoEnElServidorSeDiceEnEspanolYQueNoSeRegistroNada)
{
    const std::string disparador = "disco_lleno_" + std::to_string(pid);
    Admin("create or replace function kavro_prueba.disco_lleno() returns trigger language plpgsql as $$ begin "
          "raise exception 'could not extend file \"base/16384/16397\": No space left on device' "
          "using errcode = 'disk_full', hint = 'Check free disk space.'; end $$");
    Admin("create trigger " + disparador + " before insert on movimiento for each row when (new.contratoid = " +
          std::to_string(c01) + ") execute function kavro_prueba.disco_lleno()");
    dlgCaja d(nullptr);
    AbreConCliente(d);
    Deposita(d, c01, "01", 100);
    {
        CapturaDialogos cajas(wxID_YES);
        teclado::Pulsa(d, WXK_F10);
        EXPECT_EQ(Vistas(cajas),
                  (Cajas{{"Pregunta", "Registrar ?"},
                         {"Error", wxString::FromUTF8("El servidor no pudo hacer la operación: no tiene espacio en "
                                                      "disco (código 53100). Avise al administrador del servidor.\n"
                                                      "No se registró nada.")}}));
    }
    Admin("drop trigger " + disparador + " on movimiento");
    // Nothing of the test stays in the back end.
    Admin("drop function kavro_prueba.disco_lleno()");
    EXPECT_DOUBLE_EQ(std::stod(Saldo(c01)), 1000);
    EXPECT_EQ(gDepositos.size(), 1u);
    EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(PruebaCaja, UnaFallaDelServidorNoGuardaNadaYConservaLaPantalla)
{
    dlgCaja d(nullptr);
    AbreConCliente(d);
    for (double importe : {100, 200, 300})
        Deposita(d, c01, "01", importe);
    Refresca(d);
    Teclea(d.Recibido(), kFila500, 0, "1");
    InyectaFalla("fdeposito", 3, "Contrato bloqueado por auditoría");
    const std::string antes = UltimaTransaccion();
    MarcaInicio();
    {
        CapturaDialogos cajas(wxID_YES);
        teclado::Pulsa(d, WXK_F10);
        // The server's refusal, and what it means for the money.
        EXPECT_EQ(Vistas(cajas), (Cajas{{"Pregunta", "Registrar ?"},
                                        {"Error", wxString::FromUTF8("Contrato bloqueado por auditoría\n"
                                                                     "No se registró nada.")}}));
    }
    // The calls made inside the rolled-back transaction left the log with it.
    EXPECT_EQ(Nombres(Llamadas()), (std::vector<std::string>{"fpermisomodulo", "utransaccionid"}));
    const std::string fallida = UltimaTransaccion();
    ASSERT_NE(fallida, antes);
    EXPECT_EQ(Admin("select count(*) from movimiento where transaccionid = $1::integer", {fallida}), "0");
    EXPECT_EQ(Admin("select count(*) from folio where referenciaid = $1::integer", {fallida}), "0");
    EXPECT_DOUBLE_EQ(std::stod(Saldo(c01)), 1000);
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(d.ClienteId(), cliente);
    EXPECT_EQ(gDepositos.size(), 3u);
    EXPECT_EQ(d.Movimientos()->GetCellValue(2, 3), "300.00");
    EXPECT_EQ(d.Recibido()->GetCellValue(kFila500, 0), "1");

    // Once the cause is gone a second F10 registers under a new id.
    Admin("delete from fallas_inyectadas where pid = $1::integer", {std::to_string(pid)});
    MarcaInicio();
    CapturaDialogos cajas(wxID_YES);
    teclado::Pulsa(d, WXK_F10);
    const auto segunda = Llamadas();
    ASSERT_GE(segunda.size(), 3u);
    EXPECT_EQ(segunda[2].funcion, "fdeposito");
    EXPECT_NE(segunda[2].argumentos[0], fallida);
    EXPECT_EQ(cajas.cajas.size(), 2u);
    EXPECT_DOUBLE_EQ(std::stod(Saldo(c01)), 1600);
    EXPECT_EQ(d.ClienteId(), 0);
}

// A right the server refuses at registration (SQLSTATE 42501) is told in the
// server's words, like a refusal of what was captured, and keeps the items
// pending; the screen then reads its rights again: the right to date
// movements taken away since it opened leaves the date on today, so the
// next F10 registers. A refusal of what was captured leaves the date alone.
TEST_F(PruebaCaja, UnDerechoQueElServidorNiegaSeVuelveALeer)
{
    struct Devuelve
    {
        std::function<void()> devuelve;
        ~Devuelve() { devuelve(); }
    } devuelve{[this] { Admin("update permiso set permiso = 1 where serie = 'A01' and modulo = 315"); }};
    dlgCaja d(nullptr);
    ASSERT_TRUE(d.Fecha()->IsEnabled());   // A01 holds module 315
    AbreConCliente(d);
    const wxDateTime hoy = wxDateTime::Today(), ayer = hoy - wxDateSpan::Day();
    d.Fecha()->SetValue(ayer);
    Deposita(d, c01, "01", 100);

    InyectaFalla("fdeposito", 1, "Contrato bloqueado por auditoría");
    {
        CapturaDialogos cajas(wxID_YES);
        teclado::Pulsa(d, WXK_F10);
        EXPECT_EQ(Vistas(cajas), (Cajas{{"Pregunta", "Registrar ?"},
                                        {"Error", wxString::FromUTF8("Contrato bloqueado por auditoría\n"
                                                                     "No se registró nada.")}}));
    }
    EXPECT_TRUE(d.Fecha()->IsEnabled());
    EXPECT_EQ(d.Fecha()->GetValue().Format("%Y-%m-%d"), ayer.Format("%Y-%m-%d"));
    Admin("delete from fallas_inyectadas where pid = $1::integer", {std::to_string(pid)});

    Admin("update permiso set permiso = 0 where serie = 'A01' and modulo = 315");
    {
        CapturaDialogos cajas(wxID_YES);
        teclado::Pulsa(d, WXK_F10);
        EXPECT_EQ(Vistas(cajas),
                  (Cajas{{"Pregunta", "Registrar ?"},
                         {"Error", wxString::FromUTF8("La serie A01 no tiene permiso para registrar con fecha ") +
                                       ayer.Format("%d/%m/%Y") + wxString::FromUTF8(" (solo con la del día, ") +
                                       hoy.Format("%d/%m/%Y") + wxString::FromUTF8(")\nNo se registró nada.")}}));
    }
    EXPECT_EQ(gDepositos.size(), 1u);
    EXPECT_DOUBLE_EQ(std::stod(Saldo(c01)), 1000);
    EXPECT_FALSE(d.Fecha()->IsEnabled());
    EXPECT_EQ(d.Fecha()->GetValue().Format("%Y-%m-%d"), hoy.Format("%Y-%m-%d"));

    CapturaDialogos cajas(wxID_YES);
    teclado::Pulsa(d, WXK_F10);
    ASSERT_EQ(cajas.cajas.size(), 2u);
    EXPECT_TRUE(cajas.cajas[1].mensaje.StartsWith("Folio A01-")) << cajas.cajas[1].mensaje;
    EXPECT_DOUBLE_EQ(std::stod(Saldo(c01)), 1100);
}

TEST_F(PruebaCaja, LaFotoNoCambiaElClienteDeLaPantalla)
{
    const std::string otraClave = clave + "B";
    const int otro = NuevoCliente(otraClave, "Otra", "Persona");
    dlgCaja d(nullptr);
    AbreConCliente(d);
    Deposita(d, c01, "01", 100);
    d.Clave()->SelectAll();
    teclado::Escribe(wxString(otraClave).Lower());
    MarcaInicio();
    CapturaDialogos consulta;
    wxCommandEvent foto(wxEVT_MENU, ID_CAJA_FOTO);
    d.ProcessWindowEvent(foto);
    // The photo shown is the typed client's.
    EXPECT_EQ(consulta.titulos, std::vector<wxString>{"Consulta de Foto"});
    const auto llamadas = Llamadas();
    ASSERT_EQ(Nombres(llamadas), (std::vector<std::string>{"fclientexclave", "sfoto"}));
    EXPECT_EQ(llamadas[0].argumentos, std::vector<std::string>{otraClave});
    EXPECT_EQ(llamadas[1].argumentos, std::vector<std::string>{std::to_string(otro)});
    EXPECT_NE(otro, cliente);
    EXPECT_EQ(d.ClienteId(), cliente);
    EXPECT_EQ(d.Nombre()->GetValue(), "Prueba Caja Demo");
    EXPECT_EQ(gDepositos.size(), 1u);
    // What the capture dialogs get is the found client's key, not the text typed since.
    EXPECT_EQ(d.ClaveCliente(), clave);
}

TEST_F(PruebaCaja, PermisosDeLosModulos)
{
    Admin("insert into usuario(serie, sucursalid, activo, usuario, nombre) "
          "values ('Z09', 1, 1, 'prueba_permisos', 'Permisos de prueba') on conflict do nothing");
    gSerie = "Z09";
    const struct
    {
        int tecla;   // 0: only the date picker
        int modulo;
        int respuesta;   // -1: no row
        const wxString caja;
        bool fecha;
    } casos[] = {
        {0, 315, -1, "", false},
        {0, 315, 0, "", false},
        {0, 315, 2, "", false},
        {0, 315, 1, "", true},
        {WXK_F8, 309, 2, kSinAcceso, false},
        {WXK_F8, 309, 1, kSinCliente, false},
        {WXK_F9, 310, 0, kSinAcceso, false},
        {WXK_F9, 310, 1, kSinCliente, false},
        {WXK_F7, 311, 2, kSinAcceso, false},
        {WXK_F7, 311, 1, "", false},
        {WXK_F10, 312, 0, kSinAcceso, false},
        {WXK_F10, 312, -1, kSinAcceso, false},
        {WXK_F10, 312, 2, "", false},   // allowed; with nothing pending it does nothing
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.modulo) + " = " + std::to_string(c.respuesta));
        Admin("delete from permiso where serie = 'Z09'");
        if (c.respuesta >= 0)
            Admin("insert into permiso(serie, modulo, permiso) values ('Z09', $1::integer, $2::integer)",
                  {std::to_string(c.modulo), std::to_string(c.respuesta)});
        dlgCaja d(nullptr);
        EXPECT_EQ(d.Fecha()->IsEnabled(), c.fecha);
        if (c.tecla == 0)
            continue;
        ASSERT_TRUE(teclado::Activa(d));
        MarcaInicio();
        CapturaDialogos cajas(wxID_YES);
        teclado::Pulsa(d, c.tecla);
        if (c.caja.empty())
            EXPECT_TRUE(cajas.cajas.empty());
        else
            EXPECT_EQ(Vistas(cajas), (Cajas{{"Error", c.caja}}));
        // With 311 allowed, F7 opens the folio cancellation.
        if (c.tecla == WXK_F7 && c.respuesta == 1) {
            EXPECT_EQ(cajas.titulos, std::vector<wxString>{"Cancelar Folio"});
        }
        const auto llamadas = Llamadas();
        ASSERT_EQ(llamadas.size(), 1u);
        EXPECT_EQ(llamadas[0].argumentos, (std::vector<std::string>{"Z09", std::to_string(c.modulo)}));
    }
    Admin("delete from permiso where serie = 'Z09'");
}

TEST_F(PruebaCaja, ConPermisoDosSeRegistra)
{
    ComoCajero2();   // A02: module 312 answers 2
    dlgCaja d(nullptr);
    EXPECT_FALSE(d.Fecha()->IsEnabled());   // and 315 answers 0
    AbreConCliente(d);
    Deposita(d, c01, "01", 120);
    Refresca(d);
    CapturaDialogos cajas(wxID_YES);
    teclado::Pulsa(d, WXK_F10);
    ASSERT_EQ(cajas.cajas.size(), 2u);
    EXPECT_EQ(cajas.cajas[1].titulo, "Mensaje");
    EXPECT_TRUE(cajas.cajas[1].mensaje.StartsWith("Folio A02-"));
    EXPECT_DOUBLE_EQ(std::stod(Saldo(c01)), 1120);
}

TEST_F(PruebaCaja, LaAlertaPldPideFilaYPermiso)
{
    const struct
    {
        bool cajero2;        // A02 holds no 1111
        const char* billetes;   // of 1,000 received for one deposit
        bool fila;
        bool alerta;
    } casos[] = {
        {false, "50", true, true},
        {false, "5", false, false},
        {true, "50", true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cajero2 ? "A02 " : "A01 ") + c.billetes);
        if (c.cajero2)
            ComoCajero2();
        // A fresh client each time: the month's cash is only this deposit.
        clave += "P";
        cliente = NuevoCliente(clave, "Prueba", "Pld");
        c01 = NuevoContrato(cliente, "01", 0);
        dlgCaja d(nullptr);
        AbreConCliente(d);
        Deposita(d, c01, "01", std::stod(c.billetes) * 1000);
        Refresca(d);
        Teclea(d.Recibido(), kFila1000, 0, c.billetes);
        MarcaInicio();
        // Every box answered with Enter: Yes to "Registrar ?", then OK.
        ContestaCajas cajas({});
        teclado::Pulsa(d, WXK_F10);
        const auto nombres = Nombres(Llamadas());
        const wxString ultimo = cajas.cajas.empty() ? "" : cajas.cajas.back().titulo;
        EXPECT_EQ(ultimo == "*** Alerta ***", c.alerta);
        if (c.alerta) {
            EXPECT_EQ(cajas.cajas.back().mensaje, "Registro de operacion en PLD, Verifique !!!");
            // No icon is named for it: the toolkit's own, the information.
            EXPECT_EQ(cajas.cajas.back().icono, "informacion");
        }
        // The permission is asked only when the server found something.
        EXPECT_EQ(nombres.back(), c.fila ? "fpermisomodulo" : "fbuscaalertapld");
    }
}

// A key typed after the look-up, without F3, changes neither the client nor
// the key its movements carry: F5 queues the withdrawal with the found
// client's id and key, so no movement ever names one client by id and
// another by key.
TEST_F(PruebaCaja, UnaClaveTecleadaSinF3NoCambiaLaClaveDeLosMovimientos)
{
    dlgCaja d(nullptr);
    AbreConCliente(d);
    teclado::Escribe("99");
    ASSERT_EQ(d.Clave()->GetValue().Upper(), wxString(clave + "99"));
    CapturaDialogos dialogos(wxID_CANCEL, [&](wxDialog* dialogo) {
        auto* retiro = dynamic_cast<dlgRetiroi*>(dialogo);
        if (retiro == nullptr)
            return wxID_NONE;
        for (unsigned i = 0; i < retiro->Contratos()->GetCount(); ++i)
            if (retiro->Contratos()->GetString(i).StartsWith("01 "))
                retiro->Contratos()->SetSelection(static_cast<int>(i));
        retiro->Importe()->ChangeValue("100");
        wxCommandEvent guardar(wxEVT_MENU, ID_GUARDAR_CAPTURA);
        retiro->ProcessWindowEvent(guardar);
        return wxID_OK;
    });
    teclado::Pulsa(d, WXK_F5);
    ASSERT_EQ(gRetiros.size(), 1u);
    EXPECT_EQ(gRetiros.begin()->second.clienteid, cliente);
    EXPECT_EQ(std::string(gRetiros.begin()->second.clave), clave);
    EXPECT_EQ(d.Movimientos()->GetCellValue(0, 0), wxString(clave));
}

// A key pressed on the screen as it is, without bringing it to the front:
// the window manager must have left the keyboard there.
testing::AssertionResult PulsaSinActivar(wxTopLevelWindow& ventana, int tecla, int modificadores = 0)
{
    if (!ventana.IsActive())
        return testing::AssertionFailure() << "the window lost the keyboard";
    wxUIActionSimulator().Char(tecla, modificadores);
    teclado::Espera(150);
    return testing::AssertionSuccess();
}

// Tab goes from the key to the movements, then to the cash received and
// the cash handed out; Shift+Tab back. The name and the totals are never
// reached, and a count reached by Tab takes the pieces of its first bill.
TEST_F(PruebaCaja, TabVaDeLaClaveALosMovimientosYALosDosConteos)
{
    dlgCaja d(nullptr);
    EnLaClave(d);
    const std::pair<int, wxWindow*> pasos[] = {
        {0, d.Movimientos()}, {0, d.Recibido()}, {0, d.Entregado()},
        {wxMOD_SHIFT, d.Recibido()}, {wxMOD_SHIFT, d.Movimientos()}, {wxMOD_SHIFT, d.Clave()},
    };
    int n = 0;
    for (const auto& [modificador, destino] : pasos) {
        SCOPED_TRACE(++n);
        ASSERT_TRUE(PulsaSinActivar(d, WXK_TAB, modificador));
        EXPECT_TRUE(teclado::TieneFoco(*destino)) << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetClassInfo()->GetClassName() : L"none");
    }

    // Around the whole chain: only fields the cashier fills, back to the key.
    std::vector<wxWindow*> soloMuestran = {d.Nombre()};
    for (TotalCaja t : {TotalCaja::DepositosMes, TotalCaja::IdeCobrado, TotalCaja::Depositos, TotalCaja::Retiros,
                        TotalCaja::Neto, TotalCaja::Recibido, TotalCaja::Entregado, TotalCaja::Diferencia,
                        TotalCaja::Cambio})
        soloMuestran.push_back(d.Total(t));
    bool deVuelta = false;
    for (int i = 0; i < 8 && !deVuelta; ++i) {
        ASSERT_TRUE(PulsaSinActivar(d, WXK_TAB));
        for (wxWindow* w : soloMuestran)
            EXPECT_FALSE(teclado::TieneFoco(*w)) << "Tab " << i + 1;
        deVuelta = teclado::TieneFoco(*d.Clave());
    }
    EXPECT_TRUE(deVuelta);

    // Two Tabs and three bills of 1,000 counted as received.
    ASSERT_TRUE(PulsaSinActivar(d, WXK_TAB));
    ASSERT_TRUE(PulsaSinActivar(d, WXK_TAB));
    ASSERT_TRUE(teclado::TieneFoco(*d.Recibido()));
    teclado::Escribe("3");
    ASSERT_TRUE(PulsaSinActivar(d, WXK_RETURN));
    EXPECT_EQ(d.Recibido()->GetCellValue(kFila1000, 0), "3");
    EXPECT_EQ(d.Total(TotalCaja::Recibido)->GetValue(), "3,000.00");
}

// When the keyboard comes back to the key field, after the client search
// or the notices of a look-up closed, its text is not selected: the next
// key adds to the key instead of replacing it.
TEST_F(PruebaCaja, LaClaveNoQuedaSeleccionadaCuandoVuelveElFoco)
{
    dlgCaja d(nullptr);
    EnLaClave(d);

    // A key nobody has: the search opens and Esc closes it.
    teclado::Escribe("ZZ9");
    {
        DialogosReales reales([](wxDialog*) { DialogosReales::Tecla(WXK_ESCAPE); });
        ASSERT_TRUE(PulsaSinActivar(d, WXK_F3));
        EXPECT_EQ(reales.titulos, std::vector<wxString>{"Busqueda"});
    }
    teclado::Espera(800);
    ASSERT_EQ(d.Clave()->GetValue(), "01");
    ASSERT_TRUE(teclado::TieneFoco(*d.Clave()));
    ASSERT_TRUE(PulsaSinActivar(d, '5'));
    EXPECT_EQ(d.Clave()->GetValue(), "015");

    // The client's key, its two notices read and closed with Enter.
    d.Clave()->ChangeValue("01");
    d.Clave()->SetInsertionPointEnd();
    const wxString resto = wxString(clave.substr(2)).Lower();
    teclado::Escribe(resto);
    {
        DialogosReales reales;
        ASSERT_TRUE(PulsaSinActivar(d, WXK_F3));
        EXPECT_EQ(reales.titulos, (std::vector<wxString>{"AVISO", "AVISO"}));
    }
    teclado::Espera(800);
    ASSERT_EQ(d.ClienteId(), cliente);
    ASSERT_TRUE(teclado::TieneFoco(*d.Clave()));
    ASSERT_TRUE(PulsaSinActivar(d, '7'));
    EXPECT_EQ(d.Clave()->GetValue(), "01" + resto + "7");
}

TEST_F(PruebaCaja, F1AbreLaSeccion32)
{
    LibroAyuda libro(KAVRO_AYUDA_ZIP);
    ASSERT_TRUE(libro.Cargado());
    dlgCaja d(nullptr);
    EXPECT_TRUE(libro.F1Muestra(d, 32));
}

} // namespace
