/*
 * Tests for the cash cut dialog dlgCorteCaja. Each test works over a day of its own, in a
 * temporary working folder, with the desktop's open action replaced by a recorder. The DiaOcupado
 * and DiaConCancelaciones fixtures register movements and cash counts for three cashiers in two
 * branches, some with cancelled folios. A test sets the branch, date and series with Filtra,
 * refreshes with F2, and reads the summary, cash-count and detail grids. It then exports the CSV
 * (ISO-8859-1, pipe fields, CR LF) and the PDF and compares every figure. Other tests cover server
 * failures, a full disk, unreplaceable files, help and the choice of branch.
 */
#include "reports/dlgCorteCaja.h"

#include "CapturaDialogos.h"
#include "DiaDeCorte.h"
#include "DiscoLleno.h"
#include "LeePdf.h"
#include "PruebaPantalla.h"
#include "Raton.h"
#include "Teclado.h"
#include "data/Catalogos.h"
#include "data/CopiaAcotada.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "platform/Archivos.h"
#include "ui/Ayuda.h"
#include "ui/Escritorio.h"

#include <gtest/gtest.h>
#include <wx/datectrl.h>
#include <wx/filefn.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

// Set to 8 in SetUp, before any dialog is built.
extern int gAnchoCaracter;

namespace {

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string Contenido(const std::string& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Splits on CR LF and drops the terminators. For example, "a\r\nb\r\n" gives {"a", "b"}. Text left
// after the last CR LF fails the test and is not returned.
std::vector<std::string> LineasCrLf(const std::string& texto)
{
    std::vector<std::string> lineas;
    size_t inicio = 0;
    for (size_t fin; (fin = texto.find("\r\n", inicio)) != std::string::npos; inicio = fin + 2)
        lineas.push_back(texto.substr(inicio, fin - inicio));
    EXPECT_EQ(inicio, texto.size()) << "text after the last CR LF";
    return lineas;
}

// The cells of a grid, row by row, in UTF-8.
std::vector<std::vector<std::string>> Celdas(wxGrid* rejilla)
{
    // Calls utf8_string so accented text compares with the UTF-8 literals in the tests.
    std::vector<std::vector<std::string>> filas;
    for (int f = 0; f < rejilla->GetNumberRows(); ++f) {
        std::vector<std::string> fila;
        for (int c = 0; c < rejilla->GetNumberCols(); ++c)
            fila.push_back(rejilla->GetCellValue(f, c).utf8_string());
        filas.push_back(fila);
    }
    return filas;
}

// Turns a UTF-8 literal into the ISO-8859-1 bytes the CSV holds, so lines compare byte for byte.
std::string Latin1(const std::string& utf8)
{
    return ALatin1(wxString::FromUTF8(utf8));
}

// A test with the cash cut's dialog over its own day: the catalogues of the
// demo, the login branch "Sucursal Centro", a working folder of its own and
// the desktop's open action recorded.
class CorteCaja : public demo::PruebaCorte
{
protected:
    // The base setup runs first. Then the working folder changes to the test's own folder, so
    // exported files land there. The open action is replaced so each path is recorded and reported
    // as opened.
    void SetUp() override
    {
        demo::PruebaCorte::SetUp();
        gAnchoCaracter = 8;
        CargaSucursales();
        // The login branch name. The dialog uses it to choose its starting combo entry.
        gNombreSucursal = "Sucursal Centro";
        anterior = wxGetCwd();
        ASSERT_TRUE(wxSetWorkingDirectory(carpeta.Ruta()));
        FijaAperturaEscritorio([this](const wxString& ruta) {
            abiertos.push_back(ruta.utf8_string());
            return true;
        });
    }

    // Undoes SetUp in reverse order, restoring the real open action and the previous folder before
    // the base teardown.
    void TearDown() override
    {
        FijaAperturaEscritorio(nullptr);
        wxSetWorkingDirectory(anterior);
        gNombreSucursal.clear();
        demo::PruebaCorte::TearDown();
    }

    // Looks up a child of d by name and casts it. A missing or mistyped control fails the test but
    // still returns null.
    template <class T>
    static T* Control(wxWindow& d, const char* nombre)
    {
        T* control = dynamic_cast<T*>(wxWindow::FindWindowByName(nombre, &d));
        EXPECT_NE(control, nullptr) << nombre;
        return control;
    }

    // Filters as the manager leaves them: the entry with that text, the
    // test's day and the series.
    void Filtra(dlgCorteCaja& d, const wxString& sucursal, const wxString& serie)
    {
        auto* combo = Control<wxOwnerDrawnComboBox>(d, "sucursal");
        // The second argument makes the search case-sensitive. ChangeValue sets the series without
        // a change event, so nothing refreshes until F2.
        const int i = combo->FindString(sucursal, true);
        ASSERT_NE(i, wxNOT_FOUND) << sucursal;
        combo->SetSelection(i);
        Control<wxTextCtrl>(d, "serie")->ChangeValue(serie);
        // fecha is year-month-day text. wxDateTime months start at zero, hence mes - 1.
        const cFecha dia(fecha.c_str());
        Control<wxDatePickerCtrl>(d, "fecha")->SetValue(
            wxDateTime(static_cast<wxDateTime::wxDateTime_t>(dia.dia), static_cast<wxDateTime::Month>(dia.mes - 1),
                       dia.anio));
    }

    // Clicks the tool with the mouse, as the manager would.
    void ClicHerramienta(dlgCorteCaja& d, int id)
    {
        // The dialog is activated before the mouse click so the click reaches the bar. The 200 ms
        // wait lets the tool's handler finish.
        auto* barra = Control<wxToolBar>(d, "toolbar");
        ASSERT_NE(barra, nullptr);
        teclado::Activa(d);
        ASSERT_TRUE(::ClicHerramienta(*barra, id)) << "tool " << id << " not on the bar";
        teclado::Espera(200);
    }

    // Calls of one function since the test began, with their arguments.
    std::vector<std::vector<std::string>> ArgumentosDe(const std::string& funcion)
    {
        // Filters Llamadas down to the named function, keeping the order of the calls.
        std::vector<std::vector<std::string>> vistos;
        for (const auto& l : Llamadas())
            if (l.funcion == funcion)
                vistos.push_back(l.argumentos);
        return vistos;
    }

    // The temporary working folder, the folder to return to, and the paths the desktop was asked
    // to open.
    lectura::CarpetaTemporal carpeta;
    wxString anterior;
    std::vector<std::string> abiertos;
};

// Items put into the pending maps as the capture dialogs leave them.
void PendienteDeposito(int cliente, int contrato, const char* serie, double importe)
{
    cDeposito d;
    d.clienteid = cliente;
    d.contratoid = contrato;
    CopiaCampo(d.serie, serie);
    CopiaCampo(d.producto, "01");
    d.importe = importe;
    CopiaCampo(d.concepto, "Deposito");
    AgregaPendiente(gDepositos, d);
}

void PendienteRetiro(int cliente, int contrato, const char* serie, double importe)
{
    cRetiro r;
    r.clienteid = cliente;
    r.contratoid = contrato;
    CopiaCampo(r.serie, serie);
    CopiaCampo(r.producto, "01");
    r.importe = importe;
    r.efectivo = importe;
    // The whole withdrawal is handed out as cash.
    AgregaPendiente(gRetiros, r);
}

void PendienteDispersion(int cliente, int contrato, const char* serie, int prestamo, double monto)
{
    cDispersion s;
    s.clienteid = cliente;
    s.contratoid = contrato;
    CopiaCampo(s.serie, serie);
    // Product "AA" matches the AA contracts the disbursements go into.
    CopiaCampo(s.producto, "AA");
    s.prestamoid = prestamo;
    s.monto = monto;
    AgregaPendiente(gDispersiones, s);
}

// Pieces of an instrument of the demo's catalogue: 18 bills of 500, 19 of
// 200, 20 of 100, 21 of 50; coins 23 of 20, 24 of 10, 25 of 5, 26 of 2, 28
// of 0.50, 29 of 0.20.
void PendienteCuenta(int sucursal, int instrumento, double piezas, double valor)
{
    cTabulacion t;
    t.sucursalid = sucursal;
    t.instrumentoid = instrumento;
    t.cantidad = piezas;
    t.valor = valor;
    // The amount is rounded to cents. For example, 1 × 0.50 = 0.50 and -4 × 200 = -800.00, where
    // negative pieces are pieces handed out.
    t.importe = RedondeaCentavos(piezas * valor);
    AgregaPendiente(gTabulaciones, t);
}

// One day of three cashiers of two branches, registered through the
// registration of the cashier screen.
class DiaOcupado : public CorteCaja
{
protected:
    // Cashier 1 is series A01 and cashier 2 is A02, both in branch 1. Cashier 3 is B01 in branch
    // 2. Each Registra groups one transaction's items.
    void SetUp() override
    {
        CorteCaja::SetUp();
        ana = NuevoCliente(1, "Ana María", "Ruiz", "Peña");
        // Quotes, angle brackets, an apostrophe and an ampersand, which the PDF must show as
        // typed.
        lupita = NuevoCliente(1, "Lupita \"La <Güera>\"", "O'Neil & Hijos");
        ramon = NuevoCliente(1, "Ramón", "Díaz");
        dora = NuevoCliente(2, "Dora", "Luna");
        const int ahorroAna = NuevoContrato(ana, "01", 10000);
        const int ahorroLupita = NuevoContrato(lupita, "01", 0);
        const int inversionRamon = NuevoContrato(ramon, "03", 0, 10000);
        const int cuentaRamon = NuevoContrato(ramon, "AA", 0);
        const int ahorroDora = NuevoContrato(dora, "01", 5000, 0, 2);
        // Whatever the day, it owes 120.00 of interest and accrues no more.
        const int prestamoAna = NuevoPrestamoQueDebe(ana, 20000, 120, 0);
        const int prestamoRamon = NuevoPrestamoPorDispersar(ramon, 5000);

        const auto deposito = PendienteDeposito;
        const auto retiro = PendienteRetiro;
        const auto cuenta = PendienteCuenta;

        // The count is 3 × 500 + 200 + 50 + 0.50 = 1,750.50, matching the two deposits of 1,500.00
        // and 250.50.
        Registra(1, [&] {
            deposito(ana, ahorroAna, "A01", 1500);
            deposito(lupita, ahorroLupita, "A01", 250.50);
            cuenta(1, 18, 3, 500);
            cuenta(1, 19, 1, 200);
            cuenta(1, 21, 1, 50);
            cuenta(1, 28, 1, 0.50);
        }, 1750.50);
        // The 800.00 withdrawal is handed out as four 200 bills.
        Registra(1, [&] {
            retiro(ana, ahorroAna, "A01", 800);
            cuenta(1, 19, -4, 200);
        });
        // 1,000 + 120 + 19.20 = 1,139.20, counted as 11 × 100 + 20 + 10 + 5 + 2 × 2 + 0.20.
        Registra(1, [&] {
            cAbonoPrestamo a;
            a.clienteid = ana;
            a.prestamoid = prestamoAna;
            CopiaCampo(a.serie, "A01");
            a.capital = 1000;
            a.interes = 120;
            a.iva = 19.20;
            a.total = 1139.20;
            AgregaPendiente(gAbonos, a);
            cuenta(1, 20, 11, 100);
            cuenta(1, 23, 1, 20);
            cuenta(1, 24, 1, 10);
            cuenta(1, 25, 1, 5);
            cuenta(1, 26, 2, 2);
            cuenta(1, 29, 1, 0.20);
        });
        // Cashier A02 takes a 10,000.00 investment in 20 bills of 500. In the same transaction it
        // disburses 5,000.00 from Ramón's loan into his AA account.
        Registra(2, [&] {
            cInversion v;
            v.clienteid = ramon;
            v.contratoid = inversionRamon;
            CopiaCampo(v.serie, "A02");
            CopiaCampo(v.producto, "03");
            v.importe = 10000;
            AgregaPendiente(gInversiones, v);
            PendienteDispersion(ramon, cuentaRamon, "A02", prestamoRamon, 5000);
            cuenta(1, 18, 20, 500);
        }, 10000);
        // Branch 2: 7 × 100 − 1 × 200 = 500.00.
        Registra(3, [&] {
            deposito(dora, ahorroDora, "B01", 700);
            retiro(dora, ahorroDora, "B01", 200);
            cuenta(2, 20, 7, 100);
            cuenta(2, 19, -1, 200);
        }, 500);   // the count's cash: 700 received, 200 handed out
    }

    int ana = 0, lupita = 0, ramon = 0, dora = 0;
};

// Section titles in UTF-8, shared by the grid, CSV and PDF checks.
const char* const kDepositos = "DEPÓSITOS DE AHORRO";
const char* const kAbonos = "ABONOS A PRÉSTAMOS";
const char* const kDispersiones = "DISPERSIONES DE CRÉDITO";

TEST_F(DiaOcupado, LasTresRejillasElCsvYElPdfCuadranConLoRegistrado)
{
    dlgCorteCaja d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    // The consolidated entry with an empty series covers every branch and cashier. Its id is 0.
    Filtra(d, "<CONSOLIDADO>", "");
    teclado::Pulsa(d, WXK_F2);
    EXPECT_EQ(d.SucursalId(), 0);

    using Filas = std::vector<std::vector<std::string>>;
    // Deposits are 1,500 + 250.50 + 700 = 2,450.50 and withdrawals 800 + 200 = 1,000. The
    // disbursement appears on both sides. Total 18,589.70 − 6,000.00 = 12,589.70. In the box, 500s
    // are 3 + 20 = 23, 200s are 1 − 4 − 1 = −4 and 100s are 11 + 7 = 18, and the rows also sum to
    // 12,589.70.
    EXPECT_EQ(Celdas(Control<wxGrid>(d, "resumen")),
              (Filas{{"D", kDepositos, "2,450.50", "0.00", "2,450.50"},
                     {"I", "INVERSIONES", "10,000.00", "0.00", "10,000.00"},
                     {"A", kAbonos, "1,139.20", "0.00", "1,139.20"},
                     {"R", "RETIROS DE AHORRO", "0.00", "1,000.00", "-1,000.00"},
                     {"M", kDispersiones, "5,000.00", "5,000.00", "0.00"},
                     {"", "TOTAL", "18,589.70", "6,000.00", "12,589.70"}}));
    // The cash in the box is the cash of the deposits, the investment and
    // the payment less the withdrawals: the disbursement, drawn from the loan
    // into the client's account, moved no cash. So the box holds the net.
    EXPECT_EQ(Celdas(Control<wxGrid>(d, "tabulacion")),
              (Filas{{"Billete de 500", "23", "11,500.00"},
                     {"Billete de 200", "-4", "-800.00"},
                     {"Billete de 100", "18", "1,800.00"},
                     {"Billete de 50", "1", "50.00"},
                     {"Moneda de 20", "1", "20.00"},
                     {"Moneda de 10", "1", "10.00"},
                     {"Moneda de 5", "1", "5.00"},
                     {"Moneda de 2", "2", "4.00"},
                     {"Moneda de 50 centavos", "1", "0.50"},
                     {"Moneda de 20 centavos", "1", "0.20"},
                     {"TOTAL EN CAJA", "", "12,589.70"}}));

    // Every movement once, with the folio and invoice the server gave it.
    const Filas detalle = Celdas(Control<wxGrid>(d, "detalle"));
    // Eight movements: two deposits of A01, the withdrawal, the payment, the investment, the
    // disbursement and Dora's deposit and withdrawal.
    ASSERT_EQ(detalle.size(), 8u);
    std::multiset<std::string> vistos, esperados;
    for (const auto& f : detalle)
        vistos.insert(f[0] + " " + f[1] + " " + f[2] + " " + f[6] + " " + f[7] + " " + f[8] + " " + f[10] + " " + f[13]);
    for (const char* e : {"D {ana} A01 1,500.00 0.00 0.00 0.00 1,500.00", "D {lupita} A01 250.50 0.00 0.00 0.00 250.50",
                          "R {ana} A01 0.00 800.00 0.00 0.00 -800.00", "A {ana} A01 1,000.00 0.00 120.00 19.20 1,139.20",
                          "I {ramon} A02 10,000.00 0.00 0.00 0.00 10,000.00",
                          "M {ramon} A02 5,000.00 5,000.00 0.00 0.00 0.00",
                          "D {dora} B01 700.00 0.00 0.00 0.00 700.00", "R {dora} B01 0.00 200.00 0.00 0.00 -200.00"}) {
        std::string t = e;
        // Placeholders stand for the client keys, which are only known once the clients exist.
        for (const auto& [marca, cliente] : {std::pair<std::string, int>{"{ana}", ana}, {"{lupita}", lupita},
                                            {"{ramon}", ramon}, {"{dora}", dora}})
            if (t.find(marca) != std::string::npos)
                t.replace(t.find(marca), marca.size(), Clave(cliente));
        esperados.insert(t);
    }
    EXPECT_EQ(vistos, esperados);
    // The server's folios, zero-padded to six digits and ordered. The padding makes the set's text
    // order match the numeric order. Rows sharing a folio count once.
    const std::string folios = Admin(
        "select string_agg(lpad(folio::text, 6, '0'), ' ' order by folio) from folio where fecha = $1::date", {fecha});
    std::set<std::string> foliosVistos;
    for (const auto& f : detalle)
        foliosVistos.insert(f[3]);
    std::string juntos;
    for (const auto& f : foliosVistos)
        juntos += (juntos.empty() ? "" : " ") + f;
    EXPECT_EQ(juntos, folios);
    for (const auto& f : detalle)
        EXPECT_EQ(f[4].empty(), f[0] != "A") << "only the payment carries its invoice";

    // The CSV file holds the same figures, in ISO-8859-1.
    ClicHerramienta(d, dlgCorteCaja::ID_CSV);
    ASSERT_EQ(abiertos, std::vector<std::string>{carpeta.Archivo("cortecaja.csv")});
    const auto lineas = LineasCrLf(Contenido(carpeta.Archivo("cortecaja.csv")));
    // The summary header and six rows, a separator, the box header and eleven rows, a separator,
    // then the detail header and eight rows: 30 lines.
    ASSERT_EQ(lineas.size(), 1u + 6 + 1 + 1 + 11 + 1 + 1 + 8);
    // Every line has 14 fields. A summary row puts its deposit, withdrawal and balance in fields 6
    // to 8.
    EXPECT_EQ(lineas[1], Latin1("D|DEPÓSITOS DE AHORRO|||||2,450.50|0.00|2,450.50|||||"));
    EXPECT_EQ(lineas[6], "|TOTAL|||||18,589.70|6,000.00|12,589.70|||||");
    EXPECT_EQ(lineas[7], std::string(13, '|'));
    EXPECT_EQ(lineas[8], "INSTRUMENTO||||||CANTIDAD|TOTAL||||||");
    EXPECT_EQ(lineas[19], "TOTAL EN CAJA|||||||12,589.70||||||");
    EXPECT_EQ(lineas[21], "TP|CLAVE|SERIE|FOLIO|FACTURA|POLIZA|DEPOSITO|RETIRO|INTERES|MORATORIO|IVA|ISR|IDE|TOTAL");
    // Each detail line is its grid row's cells in order, joined by pipes and converted to Latin-1.
    for (size_t i = 0; i < detalle.size(); ++i) {
        std::string esperada;
        for (size_t c = 0; c < detalle[i].size(); ++c)
            esperada += (c ? "|" : "") + Latin1(detalle[i][c]);
        EXPECT_EQ(lineas[22 + i], esperada);
    }

    // And the PDF: the same totals, the names as they were typed.
    ClicHerramienta(d, dlgCorteCaja::ID_PDF);
    const std::string pdf = carpeta.Archivo("cortecaja.pdf");
    ASSERT_EQ(abiertos.size(), 2u);
    EXPECT_EQ(abiertos[1], pdf);
    std::string texto;
    // The text of every page is concatenated, so the checks do not depend on page breaks.
    for (int p = 1; p <= lectura::Paginas(pdf); ++p)
        texto += lectura::TextoPagina(pdf, p);
    for (const char* t : {"CORTE DE CAJA", "CONSOLIDADO (TODAS LAS SUCURSALES)", "SERIE: TODAS", kDepositos,
                          "18,589.70", "TOTAL EN CAJA", "12,589.70", "TOTALES (8 MOVIMIENTOS)",
                          "Lupita \"La <Güera>\" O'Neil & Hijos", "Ana María Ruiz Peña", "1,139.20"})
        EXPECT_NE(texto.find(t), std::string::npos) << t;
    // Turns the year-month-day test date into day/month/year for the PDF header.
    const std::string dia = fecha.substr(8, 2) + "/" + fecha.substr(5, 2) + "/" + fecha.substr(0, 4);
    EXPECT_NE(texto.find("FECHA: " + dia), std::string::npos) << dia;

    // The other filters, each after F2.
    struct Caso
    {
        const char* sucursal;
        const char* serie;
        int id;
        std::vector<std::string> total;   // the summary's total row
        const char* caja;                  // the cash in the box
        size_t movimientos;
    };
    // Centro alone drops Dora's 700/200. Centro A01 gives 1,500 + 250.50 + 1,139.20 = 2,889.70 in
    // and 800 out. A02 gives 15,000 in and 5,000 out. Tlacolula, id 3, has no movements, so its
    // grids are empty.
    const Caso casos[] = {
        {"Sucursal Centro", "", 1, {"", "TOTAL", "17,889.70", "5,800.00", "12,089.70"}, "12,089.70", 6},
        {"Sucursal Centro", "A01", 1, {"", "TOTAL", "2,889.70", "800.00", "2,089.70"}, "2,089.70", 4},
        {"Sucursal Norte", "", 2, {"", "TOTAL", "700.00", "200.00", "500.00"}, "500.00", 2},
        {"<CONSOLIDADO>", "A02", 0, {"", "TOTAL", "15,000.00", "5,000.00", "10,000.00"}, "10,000.00", 2},
        {"Sucursal Tlacolula", "", 3, {}, nullptr, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.sucursal) + " " + c.serie);
        Filtra(d, c.sucursal, c.serie);
        teclado::Pulsa(d, WXK_F2);
        EXPECT_EQ(d.SucursalId(), c.id);
        const Filas resumen = Celdas(Control<wxGrid>(d, "resumen"));
        const Filas caja = Celdas(Control<wxGrid>(d, "tabulacion"));
        if (c.caja == nullptr) {
            EXPECT_TRUE(resumen.empty());
            EXPECT_TRUE(caja.empty());
        } else {
            ASSERT_FALSE(resumen.empty());
            EXPECT_EQ(resumen.back(), c.total);
            ASSERT_FALSE(caja.empty());
            EXPECT_EQ(caja.back()[2], c.caja);
        }
        EXPECT_EQ(Control<wxGrid>(d, "detalle")->GetNumberRows(), static_cast<int>(c.movimientos));
        // The detail query gets the branch id, the date and the series text, empty for all series.
        const auto ultima = ArgumentosDe("rcortecajadetalle").back();
        EXPECT_EQ(ultima, (std::vector<std::string>{std::to_string(c.id), fecha, c.serie}));
    }
}

// The busy day with three cancelled folios of cashier A01: a deposit alone,
// the disbursement of a transaction whose deposit stays, and the deposit of
// a transaction whose disbursement stays.
class DiaConCancelaciones : public DiaOcupado
{
protected:
    void SetUp() override
    {
        DiaOcupado::SetUp();
        const int rosa = NuevoCliente(1, "Rosa", "Mena");
        const int ahorro = NuevoContrato(rosa, "01", 0);
        const int cuenta = NuevoContrato(rosa, "AA", 0);
        const int primero = NuevoPrestamoPorDispersar(rosa, 3000);
        const int segundo = NuevoPrestamoPorDispersar(rosa, 2000);

        // A lone 1,000.00 deposit counted as 2 × 500, then cancelled whole.
        Registra(1, [&] {
            PendienteDeposito(rosa, ahorro, "A01", 1000);
            PendienteCuenta(1, 18, 2, 500);
        }, 1000);
        Cancela("fcancelafolio", Folio("m.importe = 1000", ahorro));
        Registra(1, [&] {
            PendienteDeposito(rosa, ahorro, "A01", 400);
            // A 400.00 deposit, counted as 2 × 200, and a 3,000.00 disbursement. Only the
            // disbursement is cancelled.
            PendienteDispersion(rosa, cuenta, "A01", primero, 3000);
            PendienteCuenta(1, 19, 2, 200);
        }, 400);
        Cancela("fcanceladispercion", Folio("m.monto = 3000", cuenta));
        // A 250.00 deposit, counted as 2 × 100 + 50, and a 2,000.00 disbursement. Only the deposit
        // is cancelled.
        Registra(1, [&] {
            PendienteDeposito(rosa, ahorro, "A01", 250);
            PendienteDispersion(rosa, cuenta, "A01", segundo, 2000);
            PendienteCuenta(1, 20, 2, 100);
            PendienteCuenta(1, 21, 1, 50);
        }, 250);
        Cancela("fcancelafolio", Folio("m.importe = 250", ahorro));
    }

    // The folio of the day's movement on the contract that matches.
    std::string Folio(const std::string& condicion, int contrato)
    {
        // condicion is pasted into the statement as SQL. The date and contract go as parameters.
        return Admin("select m.folio::text from movimiento m where m.fecha = $1::date and m.contratoid = $2::integer and " +
                         condicion,
                     {fecha, std::to_string(contrato)});
    }

    // Cancels the folio as cashier A01 does at the counter.
    void Cancela(const char* funcion, const std::string& folio)
    {
        ASSERT_FALSE(folio.empty());
        const std::string sentencia =
            std::string("select * from ") + funcion + "($1::date, $2::text, $3::integer, $4::text, $5::text)";
        // The parameters are the date, the cashier series, the folio, the reason, and "A01" again.
        PGresult* r = Llama(sentencia.c_str(), cParametros().Texto(fecha.c_str()).Texto("A01").Entero(std::stoi(folio))
                                                   .Texto("Prueba del corte").Texto("A01"));
        ASSERT_TRUE(ResultadoCorrecto(r)) << ErrorDe(r).Texto();
    }
};

// Strips the thousands commas and rounds to whole cents, so "-1,000.00" gives -100000. Rounding
// keeps binary fractions from skewing the sums. An empty amount fails the test and counts as 0.
long long Centavos(const std::string& importe)
{
    std::string cifras;
    for (char c : importe)
        if (c != ',')
            cifras += c;
    EXPECT_FALSE(cifras.empty()) << "no amount";
    return cifras.empty() ? 0 : std::llround(std::stod(cifras) * 100);
}

// Splits on '|' and keeps empty fields, so n pipes give n + 1 fields. For example, "|TOTAL|" gives
// {"", "TOTAL", ""}.
std::vector<std::string> Campos(const std::string& linea)
{
    std::vector<std::string> campos;
    size_t inicio = 0;
    for (size_t fin; (fin = linea.find('|', inicio)) != std::string::npos; inicio = fin + 1)
        campos.push_back(linea.substr(inicio, fin - inicio));
    campos.push_back(linea.substr(inicio));
    return campos;
}

// Every grand total of the cut is the same figure: the summary's net, the
// cash in the box, the detail's total column in the grid, the CSV and the
// PDF, whatever the filters.
TEST_F(DiaConCancelaciones, ElTotalDelDetalleEsElNetoDelResumenYElEfectivoEnCaja)
{
    dlgCorteCaja d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    struct Caso
    {
        const char* sucursal;
        const char* serie;
        const char* neto;
        size_t movimientos;
    };
    // Against the busy day, the net rises only by the surviving 400.00 deposit: 12,589.70 + 400 =
    // 12,989.70. Two rows are added, the 400.00 deposit and the 2,000.00 disbursement.
    const Caso casos[] = {
        {"<CONSOLIDADO>", "", "12,989.70", 10},
        {"Sucursal Centro", "A01", "2,489.70", 6},
        {"Sucursal Centro", "A02", "10,000.00", 2},
        {"Sucursal Norte", "", "500.00", 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.sucursal) + " " + c.serie);
        Filtra(d, c.sucursal, c.serie);
        teclado::Pulsa(d, WXK_F2);
        const auto resumen = Celdas(Control<wxGrid>(d, "resumen"));
        const auto caja = Celdas(Control<wxGrid>(d, "tabulacion"));
        const auto detalle = Celdas(Control<wxGrid>(d, "detalle"));
        ASSERT_FALSE(resumen.empty());
        ASSERT_FALSE(caja.empty());
        ASSERT_EQ(detalle.size(), c.movimientos);
        EXPECT_EQ(resumen.back()[1], "TOTAL");
        EXPECT_EQ(resumen.back()[4], c.neto);
        EXPECT_EQ(caja.back(), (std::vector<std::string>{"TOTAL EN CAJA", "", c.neto}));
        long long suma = 0;
        for (const auto& f : detalle) {
            // The payment row gives 1,000 + 120 + 0 + 19.20 = 1,139.20. A disbursement row gives
            // 2,000 − 2,000 = 0.
            suma += Centavos(f[13]);
            // A row's total is what it brought into the box.
            EXPECT_EQ(Centavos(f[13]), f[0] == "A" ? Centavos(f[6]) + Centavos(f[8]) + Centavos(f[9]) + Centavos(f[10])
                                                   : Centavos(f[6]) - Centavos(f[7]))
                << f[0] << " " << f[13];
        }
        EXPECT_EQ(suma, Centavos(c.neto));

        ClicHerramienta(d, dlgCorteCaja::ID_CSV);
        const auto lineas = LineasCrLf(Contenido(carpeta.Archivo("cortecaja.csv")));
        const auto titulo = std::find(lineas.begin(), lineas.end(),
                                      "TP|CLAVE|SERIE|FOLIO|FACTURA|POLIZA|DEPOSITO|RETIRO|INTERES|MORATORIO|IVA|ISR|IDE|TOTAL");
        ASSERT_NE(titulo, lineas.end());
        // The summary's total line starts with an empty type field. It is searched for only before
        // the detail header.
        const auto neto = std::find_if(lineas.begin(), titulo, [](const std::string& l) { return l.rfind("|TOTAL|", 0) == 0; });
        ASSERT_NE(neto, titulo);
        // Field 8 is the summary's balance column.
        EXPECT_EQ(Campos(*neto).at(8), c.neto) << "the CSV's summary total";
        long long sumaCsv = 0;
        for (auto l = titulo + 1; l != lineas.end(); ++l)
            sumaCsv += Centavos(Campos(*l).at(13));
        // Every line after the detail header is a movement. The CSV's detail has no totals line.
        EXPECT_EQ(static_cast<size_t>(lineas.end() - titulo - 1), c.movimientos);
        EXPECT_EQ(sumaCsv, Centavos(c.neto));

        ClicHerramienta(d, dlgCorteCaja::ID_PDF);
        const std::string pdf = carpeta.Archivo("cortecaja.pdf");
        std::string texto;
        for (int p = 1; p <= lectura::Paginas(pdf); ++p)
            texto += lectura::TextoPagina(pdf, p);
        // The totals line of the PDF carries the movement count. Its last word is the net.
        const std::string rotulo = "TOTALES (" + std::to_string(c.movimientos) + " MOVIMIENTOS)";
        const size_t totales = texto.find(rotulo);
        ASSERT_NE(totales, std::string::npos) << texto;
        std::string linea = texto.substr(totales, texto.find('\n', totales) - totales);
        // Trailing spaces and CR are trimmed so the last word is the amount alone.
        linea.erase(linea.find_last_not_of(" \r") + 1);
        EXPECT_EQ(linea.substr(linea.find_last_of(' ') + 1), c.neto) << linea;
    }
    // The cancelled deposit whose disbursement stayed left the box, while its
    // pieces were counted with the disbursement's transaction; the cancelled
    // disbursement beside a deposit moved no cash.
    Filtra(d, "Sucursal Centro", "A01");
    teclado::Pulsa(d, WXK_F2);
    const auto caja = Celdas(Control<wxGrid>(d, "tabulacion"));
    ASSERT_GE(caja.size(), 2u);
    // The row just above TOTAL EN CAJA shows two cancelled folios netting -250.00.
    EXPECT_EQ(caja[caja.size() - 2], (std::vector<std::string>{"FOLIOS CANCELADOS", "2", "-250.00"}));
}

// Every line of the box, the cancelled folios and "TOTAL EN CAJA" last,
// shows whole without a scroll once the cut is refreshed, and so it stays
// for a day with fewer lines.
TEST_F(DiaConCancelaciones, ElTotalEnCajaSeVeSinDesplazarLaRejilla)
{
    dlgCorteCaja d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    wxGrid* caja = Control<wxGrid>(d, "tabulacion");
    for (const char* serie : {"", "A01", "A02"}) {
        SCOPED_TRACE(serie);
        Filtra(d, "<CONSOLIDADO>", serie);
        teclado::Pulsa(d, WXK_F2);
        // The wait lets the grid finish its layout before its view is read.
        teclado::Espera(300);
        const int filas = caja->GetNumberRows();
        ASSERT_GE(filas, 2);
        EXPECT_EQ(caja->GetCellValue(filas - 1, 0), "TOTAL EN CAJA");
        int x = 0, y = 0;
        caja->GetViewStart(&x, &y);
        // A view start of 0 means the grid is not scrolled.
        EXPECT_EQ(y, 0);
        for (int r = 0; r < filas; ++r)
            EXPECT_TRUE(caja->IsVisible(r, 2, true)) << caja->GetCellValue(r, 0).utf8_string();
        // The dialog must also fit within the display's usable area.
        EXPECT_TRUE(d.GetScreenRect().GetBottom() <= wxDisplay(&d).GetClientArea().GetBottom());
        Captura((std::string("corte-total-en-caja") + serie).c_str());
    }
}

// A branch's name in small letters in the catalogue, a login branch the
// catalogue does not have, and two branches of one name.
TEST_F(CorteCaja, LaSucursalDeCadaLlamadaEsLaDeLaEntradaElegida)
{
    struct Caso
    {
        const char* login;
        const char* catalogo1;   // the name branch 1 has in the catalogue
        const char* catalogo2;
        const char* entrada;     // the entry shown at the start
        int id;
    };
    const Caso casos[] = {
        {"Sucursal Centro", "sucursal centro", "Sucursal Norte", "sucursal centro", 1},
        {"Sucursal Norte", "Sucursal Centro", "SUCURSAL NORTE", "SUCURSAL NORTE", 2},
        {"Sucursal Perdida", "Sucursal Centro", "Sucursal Norte", "", 0},
    };
    // The catalogue names are changed in place, so each case and the end of the test start from
    // this copy.
    const auto original = gSucursales;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.login);
        gSucursales = original;
        CopiaCampo(gSucursales[1].nombre, wxString::FromUTF8(c.catalogo1));
        CopiaCampo(gSucursales[2].nombre, wxString::FromUTF8(c.catalogo2));
        gNombreSucursal = c.login;
        const size_t antes = ArgumentosDe("rcortecajaresumen").size();
        dlgCorteCaja d(nullptr);
        auto* combo = Control<wxOwnerDrawnComboBox>(d, "sucursal");
        // Case 1 shows the login name matches the catalogue entry whatever the letter case. An
        // unknown login leaves the entry empty and uses id 0.
        EXPECT_EQ(combo->GetValue().utf8_string(), c.entrada);
        // One entry per branch, with "<CONSOLIDADO>" first.
        EXPECT_EQ(combo->GetCount(), original.size() + 1);
        EXPECT_EQ(combo->GetString(0), "<CONSOLIDADO>");
        EXPECT_EQ(d.SucursalId(), c.id);
        const auto llamadas = ArgumentosDe("rcortecajaresumen");
        // Building the dialog makes exactly one summary call. Its date is year-month-day text and
        // its series arrives as "A01".
        ASSERT_EQ(llamadas.size(), antes + 1);
        EXPECT_EQ(llamadas.back()[0], std::to_string(c.id));
        EXPECT_EQ(llamadas.back()[1], cFecha::Hoy().textoAmd);
        EXPECT_EQ(llamadas.back()[2], "A01");
    }

    // Two branches of one name: each entry asks for its own branch, in the
    // refresh and in the PDF alike.
    gSucursales = original;
    // With both names equal, the login picks the first entry. Choosing index 2 then reaches branch
    // 2, so the entry's position decides the branch, not its text.
    CopiaCampo(gSucursales[2].nombre, "Sucursal Centro");
    gNombreSucursal = "Sucursal Centro";
    dlgCorteCaja d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    auto* combo = Control<wxOwnerDrawnComboBox>(d, "sucursal");
    EXPECT_EQ(combo->GetSelection(), 1);
    combo->SetSelection(2);
    teclado::Pulsa(d, WXK_F2);
    EXPECT_EQ(d.SucursalId(), 2);
    ClicHerramienta(d, dlgCorteCaja::ID_PDF);
    EXPECT_EQ(ArgumentosDe("rcortecajadetalle").back()[0], "2");
    EXPECT_EQ(ArgumentosDe("fcortecajaxml").back()[0], "2");
    gSucursales = original;
}

TEST_F(CorteCaja, ConsolidadoYSerieVaciaLlegan0YTextoVacioALasCuatroLlamadas)
{
    dlgCorteCaja d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    // Calls are counted from here, after the constructor's own refresh.
    const size_t antes = Llamadas().size();
    auto* resumen = Control<wxGrid>(d, "resumen");
    // A mark (whatever today's cut holds): only a refresh empties the grid.
    const int hoy = resumen->GetNumberRows();
    // A row appended by hand marks whether the grid has been rebuilt.
    resumen->AppendRows(1);

    // Another branch, date and series change nothing until the refresh.
    Filtra(d, "<CONSOLIDADO>", "");
    // SucursalId and the grids keep the last refresh until a new one runs.
    EXPECT_EQ(Llamadas().size(), antes);
    EXPECT_EQ(resumen->GetNumberRows(), hoy + 1);
    EXPECT_EQ(d.SucursalId(), 1);

    // The refresh tool, clicked.
    ClicHerramienta(d, dlgCorteCaja::ID_ACTUALIZAR);
    // This fixture registers nothing, so the refreshed day is empty.
    EXPECT_EQ(resumen->GetNumberRows(), 0);
    EXPECT_EQ(d.SucursalId(), 0);
    ClicHerramienta(d, dlgCorteCaja::ID_PDF);
    const auto llamadas = Llamadas();
    std::vector<std::string> nombres;
    for (size_t i = antes; i < llamadas.size(); ++i) {
        nombres.push_back(llamadas[i].funcion);
        // The three grid queries and the PDF report each get "0", the date and an empty series.
        EXPECT_EQ(llamadas[i].argumentos, (std::vector<std::string>{"0", fecha, ""})) << llamadas[i].funcion;
    }
    EXPECT_EQ(nombres, (std::vector<std::string>{"rcortecajaresumen", "rcortecajatabulacion", "rcortecajadetalle",
                                                 "fcortecajaxml"}));

    // An empty day: three empty grids, and the CSV file with its five lines.
    EXPECT_EQ(Control<wxGrid>(d, "tabulacion")->GetNumberRows(), 0);
    EXPECT_EQ(Control<wxGrid>(d, "detalle")->GetNumberRows(), 0);
    ClicHerramienta(d, dlgCorteCaja::ID_CSV);
    const std::string csv = Contenido(carpeta.Archivo("cortecaja.csv"));
    // An empty day still writes the three headers and two separators, with the summary title in
    // Latin-1.
    EXPECT_EQ(csv, "TP|DESCRIPCI\xD3N|||||DEPOSITO|RETIRO|SALDO|||||\r\n" + std::string(13, '|') +
                       "\r\nINSTRUMENTO||||||CANTIDAD|TOTAL||||||\r\n" + std::string(13, '|') +
                       "\r\nTP|CLAVE|SERIE|FOLIO|FACTURA|POLIZA|DEPOSITO|RETIRO|INTERES|MORATORIO|IVA|ISR|IDE|TOTAL\r\n");
    // The PDF is opened first, then the CSV.
    EXPECT_EQ(abiertos, (std::vector<std::string>{carpeta.Archivo("cortecaja.pdf"), carpeta.Archivo("cortecaja.csv")}));
}

TEST_F(CorteCaja, PdfDeUnDiaDeTresMilMovimientos)
{
    const int cliente = NuevoCliente(1, "Chelo <\"&\">", "D'Artagnan & Cía");
    // Fills the day with 3000 movements of A01, so the PDF has to span many pages.
    DiaLargo(3000, cliente, NuevoContrato(cliente, "01", 0));
    const std::string folios = Admin("select string_agg(lpad(folio::text, 6, '0'), ' ' order by folio) "
                                     "from folio where fecha = $1::date", {fecha});

    dlgCorteCaja d(nullptr);
    Filtra(d, "Sucursal Centro", "A01");
    wxCommandEvent pdf(wxEVT_TOOL, dlgCorteCaja::ID_PDF);
    // The tool event is sent straight to the dialog with no refresh first. The header checks show
    // the PDF takes the filters as set.
    d.ProcessWindowEvent(pdf);
    const std::string archivo = carpeta.Archivo("cortecaja.pdf");
    ASSERT_EQ(abiertos, std::vector<std::string>{archivo});

    double ancho = 0, alto = 0;
    lectura::TamanoPagina(archivo, ancho, alto);
    // 841.89 × 595.28 points is an A4 page in landscape.
    EXPECT_NEAR(ancho, 841.89, 0.5);
    EXPECT_NEAR(alto, 595.28, 0.5);
    const int paginas = lectura::Paginas(archivo);
    ASSERT_GT(paginas, 10);

    std::map<std::string, int> vistos;
    // The lowest yMin of any word is the top of the highest one. With the 0.5 tolerance it must be
    // at least 9.5 mm below the page edge.
    double arriba = 1e9;
    for (const lectura::Palabra& p : lectura::Palabras(archivo)) {
        ++vistos[p.texto];
        arriba = std::min(arriba, p.yMin);
    }
    // The header band: nothing is written above the top margin and the
    // band below it.
    EXPECT_GE(lectura::Mm(arriba), 5 + 5 - 0.5);
    std::istringstream lista(folios);
    int n = 0;
    // Every folio of the day is printed exactly once across all pages.
    for (std::string folio; lista >> folio; ++n)
        EXPECT_EQ(vistos[folio], 1) << folio;
    EXPECT_EQ(n, 3000);
    const std::string ultima = lectura::TextoPagina(archivo, paginas);
    EXPECT_NE(ultima.find("TOTALES (3000 MOVIMIENTOS)"), std::string::npos);
    // The last page carries the totals and the "Página n/n" footer.
    EXPECT_NE(ultima.find("Página " + std::to_string(paginas) + "/" + std::to_string(paginas)), std::string::npos);
    const std::string primera = lectura::TextoPagina(archivo, 1);
    EXPECT_NE(primera.find("Chelo <\"&\"> D'Artagnan & Cía"), std::string::npos);
    EXPECT_NE(primera.find("SUCURSAL: Sucursal Centro"), std::string::npos);
    EXPECT_NE(primera.find("SERIE: A01"), std::string::npos);
}

// A transaction still without a date counts on the day it was taken, to the
// second at both midnights; one with a date counts on its date, whenever it
// was taken.
TEST_F(CorteCaja, ElEfectivoDeUnaTransaccionSinFechaCuentaElDiaEnQueSeTomo)
{
    struct Caso
    {
        bool conFecha;       // the transaction has the test's day as its date
        const char* tomada;  // when it was taken, from the start of the test's day
        int instrumento;
        int piezas;
    };
    // Times are relative to the start of the test's day. Midnight to the last second counts. "-1
    // second" and "1 day" fall outside. A dated transaction taken three days earlier still counts.
    for (const Caso& c : {Caso{false, "12 hours", 18, 1}, Caso{false, "-1 second", 19, 1},
                          Caso{false, "1 day", 20, 1}, Caso{false, "1 day -1 second", 21, 2},
                          Caso{true, "-3 days", 23, 3}}) {
        // Inserts a transaction with a date only when conFecha is set, and a tabulation priced
        // from the instrument table. 2 × 50 is recorded as 100.00.
        Admin("with t as (insert into transaccion(transaccionid, sucursalid, usuario, serie, fecha, tomada) "
              "           values (nextval('transaccion_seq'), 1, 'cajero1', 'A01', "
              "                   case when $2::boolean then $1::date end, "
              "                   $1::date::timestamptz + $3::interval) returning transaccionid) "
              "insert into tabulacion(sucursalid, instrumentoid, cantidad, valor, importe, transaccionid) "
              "select 1, $4::integer, $5::integer, i.valor, $5::integer * i.valor, t.transaccionid "
              "  from t, instrumento i where i.instrumentoid = $4::integer",
              {fecha, c.conFecha ? "true" : "false", c.tomada,
               std::to_string(c.instrumento), std::to_string(c.piezas)});
    }
    dlgCorteCaja d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    Filtra(d, "Sucursal Centro", "A01");
    teclado::Pulsa(d, WXK_F2);
    using Filas = std::vector<std::vector<std::string>>;
    // 500 + 2 × 50 + 3 × 20 = 660.00. The 200 and 100 bills were taken outside the day.
    EXPECT_EQ(Celdas(Control<wxGrid>(d, "tabulacion")),
              (Filas{{"Billete de 500", "1", "500.00"},
                     {"Billete de 50", "2", "100.00"},
                     {"Moneda de 20", "3", "60.00"},
                     {"TOTAL EN CAJA", "", "660.00"}}));
}

// A disk that fills while the new PDF or CSV is written leaves the old file
// as it was, opens nothing and gives the disk's own reason.
TEST_F(CorteCaja, UnDiscoLlenoConservaElArchivoAnteriorYDiceLaRazonDelDisco)
{
    dlgCorteCaja d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    teclado::Pulsa(d, WXK_F2);
    for (const auto& [herramienta, nombre] :
         {std::pair<int, std::string>{dlgCorteCaja::ID_PDF, "cortecaja.pdf"}, {dlgCorteCaja::ID_CSV, "cortecaja.csv"}}) {
        SCOPED_TRACE(nombre);
        // The old file each export must leave untouched.
        const std::string viejo = "el corte de ayer, " + std::string(200, 'x');
        std::ofstream(carpeta.Archivo(nombre), std::ios::binary) << viejo;
        CapturaDialogos captura;
        {
            // The full disk is lifted at the end of the block, before the file and messages are
            // checked.
            DiscoLleno disco(100);
            ASSERT_TRUE(disco.Puesto());
            ClicHerramienta(d, herramienta);
        }
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_EQ(captura.cajas[0].mensaje,
                  wxString::Format("No se pudo escribir el archivo %s: %s", nombre, MotivoSistema(EFBIG)));
        EXPECT_EQ(Contenido(carpeta.Archivo(nombre)), viejo);
        EXPECT_TRUE(abiertos.empty());
    }
    // A leading dot marks a temporary file. None may be left after a failed write.
    for (const auto& archivo : std::filesystem::directory_iterator(carpeta.Ruta()))
        EXPECT_NE(archivo.path().filename().string()[0], '.') << "a temporary file is left: " << archivo.path();
}

TEST_F(CorteCaja, LasFallasSeAvisanYNoSeAbreNingunArchivo)
{
    dlgCorteCaja d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));

    // The server fails the report: told, and no PDF is left or opened.
    InyectaFalla("fcortecajaxml", 1, "el servidor no pudo armar el corte");
    {
        // The injected failure's text is shown unchanged in one error box.
        CapturaDialogos captura;
        ClicHerramienta(d, dlgCorteCaja::ID_PDF);
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_EQ(captura.cajas[0].mensaje, "el servidor no pudo armar el corte");
    }
    EXPECT_FALSE(wxFileExists(carpeta.Archivo("cortecaja.pdf")));
    EXPECT_TRUE(abiertos.empty());

    // A file that cannot be replaced: told, and nothing opened.
    ASSERT_TRUE(wxMkdir(carpeta.Archivo("cortecaja.csv")));
    // Directories at both file paths make each export fail when it tries to replace the file.
    ASSERT_TRUE(wxMkdir(carpeta.Archivo("cortecaja.pdf")));
    for (int herramienta : {dlgCorteCaja::ID_CSV, dlgCorteCaja::ID_PDF}) {
        CapturaDialogos captura;
        ClicHerramienta(d, herramienta);
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_TRUE(captura.cajas[0].mensaje.StartsWith("No se pudo reemplazar el archivo cortecaja."))
            << captura.cajas[0].mensaje;
    }
    EXPECT_TRUE(abiertos.empty());

    // A series the server does not know is told, not shown as an empty day.
    Filtra(d, "Sucursal Centro", "ZZ");
    // An unknown series shows its error and empties the summary grid.
    CapturaDialogos captura;
    teclado::Pulsa(d, WXK_F2);
    ASSERT_EQ(captura.cajas.size(), 1u);
    EXPECT_EQ(captura.cajas[0].titulo, "Error");
    EXPECT_EQ(captura.cajas[0].mensaje, "La serie ZZ no existe");
    EXPECT_EQ(Control<wxGrid>(d, "resumen")->GetNumberRows(), 0);
    // The rows kept for the exports still hold the four title and separator lines.
    EXPECT_EQ(d.FilasResumen().size(), 4u) << "titles and separators only";

    // A desktop with nothing to open the file with: the file stays and the
    // manager is told where.
    ASSERT_TRUE(wxRmdir(carpeta.Archivo("cortecaja.csv")));
    // Only the CSV directory was removed, so the CSV can be written. The open action now reports
    // failure, so an information box names the file.
    FijaAperturaEscritorio([](const wxString&) { return false; });
    CapturaDialogos informe;
    ClicHerramienta(d, dlgCorteCaja::ID_CSV);
    ASSERT_EQ(informe.cajas.size(), 1u);
    EXPECT_EQ(informe.cajas[0].titulo, wxString::FromUTF8("Información"));
    EXPECT_NE(informe.cajas[0].mensaje.Find("cortecaja.csv"), wxNOT_FOUND);
    EXPECT_TRUE(wxFileExists(carpeta.Archivo("cortecaja.csv")));
}

TEST_F(CorteCaja, F1AbreLaPaginaDelCorteYEnterSoloSeAnota)
{
    // Lets the help controller read a book from a zip archive.
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    // The global help controller is swapped for one with the help book, and the old one is put
    // back at the end.
    wxHtmlHelpController* anterior = gAyuda;
    auto controlador = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE, nullptr);
    ASSERT_TRUE(controlador->AddBook(wxFileName(KAVRO_AYUDA_ZIP), false));
    gAyuda = controlador.get();
    {
        dlgCorteCaja d(nullptr);
        ASSERT_TRUE(teclado::Activa(d));
        const size_t antes = Llamadas().size();
        teclado::Pulsa(d, WXK_F1);
        teclado::Espera(200);
        wxHtmlHelpWindow* ventana = gAyuda->GetHelpWindow();
        ASSERT_NE(ventana, nullptr);
        EXPECT_TRUE(ventana->GetHtmlWindow()->GetOpenedPage().EndsWith("corte.html"))
            << ventana->GetHtmlWindow()->GetOpenedPage().utf8_string();
        // Opening help makes no server call.
        EXPECT_EQ(Llamadas().size(), antes);

        // Enter, with the dialog itself holding the keyboard, is written to
        // the trace and does nothing else.
        d.SetFocus();
        // Enter is sent to the dialog itself. The dialog only prints a trace line for it.
        testing::internal::CaptureStdout();
        wxKeyEvent enter(wxEVT_KEY_DOWN);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(&d);
        d.ProcessWindowEvent(enter);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "return presionado\n");
        EXPECT_EQ(Llamadas().size(), antes);
    }
    // Closes the help frame if F1 opened it, before the controller it belongs to is freed.
    if (gAyuda->GetFrame())
        gAyuda->GetFrame()->Destroy();
    gAyuda = anterior;
}

} // namespace
