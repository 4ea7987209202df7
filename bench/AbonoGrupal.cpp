// A group payment of 60 and of 200 members from the window to the database:
// once the window is built (untimed), the dialog loads the group's dues into
// its grid, F5 spreads the total due over the members, F10 queues one payment
// per member and cTransaccion::Registra registers them. Beside it, a bare
// loop that makes the same libpq calls and shows the same rows as a careful
// program would: a grid of the same columns built beforehand (untimed), its
// cells filled with the same texts, alignments and colours, each visible
// column widened once to its widest text, the payments written into the
// grid and the totals shown, from rows the loop keeps itself. Both sides pay
// the same group on the same day from the same state: the payments, the
// loans' balances and the invoice counter are put back before each side, and
// what a side registered is counted after it (one payment per member). Needs
// the demo database (KAVRO_DB_* from scripts/demo-db env) and a display.

#include "BancoBD.h"
#include "data/Conexion.h"
#include "data/Excepcion.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "loans/dlgAbonoGrupal.h"
#include "ui/Colores.h"
#include "ui/Dialogos.h"

#include "Comparacion.h"
#include "Estado.h"
#include "Importes.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/sizer.h>
#include <wx/init.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using banco::Envia;

std::string Primero(PGresult* r)
{
    std::string v = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
}

// A group of members, each with a current loan whose capital due
// is covered, so that a payment day by day owes that day's interest only.
struct Grupo
{
    int cliente = 0;
    std::string clave;
    int miembros = 0;
};

Grupo NuevoGrupo(PGconn* admin, const char* marca, int miembros)
{
    Grupo g;
    const std::string grupo = Primero(Envia(admin, "select coalesce(max(grupoid), 0) + 1000 from grupo", {}));
    g.clave = std::string("B") + marca + grupo;
    Primero(Envia(admin, "insert into grupo(grupoid, referencia, nombre) values ($1::integer, $2, 'BENCH')",
                  {grupo, g.clave}));
    g.miembros = miembros;
    for (int i = 1; i <= miembros; ++i) {
        const std::string cliente = Primero(Envia(admin,
            "with n as (select nextval('cliente_clienteid_seq') as id) "
            "insert into cliente(clienteid, sucursalid, clave, nombre, paterno) "
            "select id, 1, '01B' || id, 'Socia', 'Bench' from n returning clienteid", {}));
        if (i == 1)
            g.cliente = std::stoi(cliente);
        Primero(Envia(admin,
            "insert into prestamo(sucursalid, productoaid, tipo, plazo, diasperiodo, clienteid, grupoid, numero, "
            "estatusprestamoid, referencia, monto, saldocapital, fechadispersion, fechaultimoabono, fechaprimerpago, "
            "dispersado, tasaanual, tasamoratoria, cuotacapital) "
            "values (1, 'G1', 'GRU', 1000, 7, $1::integer, $2::integer, $3::integer, 2, $4 || ' BENCH', 10000000, "
            "9999900, '1989-12-01', '1989-12-31', '1989-12-31', '1', 10, 15, 100)",
            {cliente, grupo, std::to_string(i), g.clave}));
    }
    return g;
}

Grupo gGrupos[2];

// The day paid: a month of interest due after the loans' last payment, in
// the past (the server takes no payment dated after its own day).
const cFecha kDia(1990, 1, 31);

void Ejecuta(wxWindow& ventana, int id)
{
    wxCommandEvent evento(wxEVT_MENU, id);
    evento.SetEventObject(&ventana);
    ventana.ProcessWindowEvent(evento);
}

std::unique_ptr<dlgAbonoGrupal> gDialogo;

void ConstruyeDialogo(const Grupo& g)
{
    gDialogo.reset();
    cTransaccion().Limpia();
    gDialogo = std::make_unique<dlgAbonoGrupal>(nullptr, g.cliente, "01B", kDia);
}

void Falla(const std::string& que)
{
    std::fprintf(stderr, "the group payment failed: %s\n", que.c_str());
    std::exit(2);
}

// The program's path, in the window built beforehand.
void PagaConDialogo(const Grupo& g)
{
    dlgAbonoGrupal& d = *gDialogo;
    d.Lista()->SetSelection(0);
    wxCommandEvent elige(wxEVT_COMBOBOX, d.Lista()->GetId());
    elige.SetEventObject(d.Lista());
    d.Lista()->GetEventHandler()->ProcessEvent(elige);
    d.Monto()->ChangeValue(cMoneda(d.TotalDebido()).Texto());
    Ejecuta(d, 10006);   // F5
    Ejecuta(d, 10007);   // F10
    if (gAbonos.size() != static_cast<size_t>(g.miembros))
        Falla("the dialog queued another number of payments");
    cTransaccion t;
    t.fecha = kDia;
    try {
        t.Registra();
    } catch (const cExcepcion& e) {
        Falla(e.what());
    }
    cTransaccion().Limpia();
}

// The bare loop's window: a grid of the dialog's columns (titles, widths,
// the hidden ones at 0) and the four totals, built before the timed part as
// the dialog is.
struct VentanaBucle
{
    struct Columna
    {
        const char* titulo;
        int ancho;
        bool moneda;
        int alineacion;
        bool captura;
    };
    static constexpr Columna kColumnas[dlgAbonoGrupal::kColumnas] = {
        {"", 0, false, wxALIGN_CENTRE, false},         {"#", 25, false, wxALIGN_CENTRE, false},
        {"Clave", 100, false, wxALIGN_LEFT, false},     {"Nombre", 150, false, wxALIGN_LEFT, false},
        {"No", 25, false, wxALIGN_RIGHT, false},        {"Capital", 75, true, wxALIGN_RIGHT, false},
        {"Interes", 75, true, wxALIGN_RIGHT, false},    {"Moratorio", 75, true, wxALIGN_RIGHT, false},
        {"IVA", 75, true, wxALIGN_RIGHT, false},        {"SubTotal", 75, true, wxALIGN_RIGHT, false},
        {"Pago", 75, true, wxALIGN_RIGHT, true},        {"Garantia (GL)", 75, true, wxALIGN_RIGHT, true},
        {"Multa (MS)", 75, true, wxALIGN_RIGHT, true},  {"TOTAL", 75, true, wxALIGN_RIGHT, false},
        {"Clienteid", 0, false, wxALIGN_LEFT, false},   {"Contratoid1", 0, false, wxALIGN_LEFT, false},
        {"Atraso", 50, false, wxALIGN_RIGHT, false},    {"Contratoid2", 0, false, wxALIGN_LEFT, false},
        {"Saldo", 75, true, wxALIGN_RIGHT, false},      {"Prod1", 50, false, wxALIGN_CENTRE, false},
        {"Prod2", 50, false, wxALIGN_CENTRE, false},
    };

    std::unique_ptr<wxDialog> ventana;
    wxGrid* rejilla = nullptr;
    wxTextCtrl* totales[4] = {};

    void Construye()
    {
        ventana = std::make_unique<wxDialog>(nullptr, wxID_ANY, "Abono Grupal");
        auto* principal = new wxBoxSizer(wxVERTICAL);
        rejilla = new wxGrid(ventana.get(), wxID_ANY, wxPoint(0, 0), wxSize(1230, 500), wxWANTS_CHARS);
        rejilla->CreateGrid(21, dlgAbonoGrupal::kColumnas);
        rejilla->SetColMinimalAcceptableWidth(0);
        rejilla->SetRowLabelSize(0);
        for (int c = 0; c < dlgAbonoGrupal::kColumnas; ++c) {
            rejilla->SetColLabelValue(c, kColumnas[c].titulo);
            rejilla->SetColSize(c, kColumnas[c].ancho);
        }
        principal->Add(rejilla, 0);
        auto* pie = new wxBoxSizer(wxHORIZONTAL);
        for (wxTextCtrl*& t : totales) {
            t = new wxTextCtrl(ventana.get(), wxID_ANY, "", wxDefaultPosition, wxSize(90, -1),
                               wxTE_RIGHT | wxTE_READONLY);
            pie->Add(t, 0);
        }
        principal->Add(pie, 0);
        ventana->SetSizerAndFit(principal);
    }

    // Widens each visible column once, to its title or its widest text: the
    // texts are compared by their length and the longest alone is measured.
    void Ajusta()
    {
        wxClientDC dc(rejilla);
        const wxFont letra = rejilla->GetDefaultCellFont(), titulo = rejilla->GetLabelFont();
        for (int c = 0; c < dlgAbonoGrupal::kColumnas; ++c) {
            if (rejilla->GetColSize(c) == 0)
                continue;
            wxString mayor;
            for (int r = 0; r < rejilla->GetNumberRows(); ++r) {
                const wxString texto = rejilla->GetCellValue(r, c);
                if (texto.length() > mayor.length())
                    mayor = texto;
            }
            dc.SetFont(titulo);
            int ancho = dc.GetTextExtent(kColumnas[c].titulo).GetWidth();
            dc.SetFont(letra);
            ancho = std::max(ancho, dc.GetTextExtent(mayor).GetWidth()) + 12;
            if (ancho > rejilla->GetColSize(c))
                rejilla->SetColSize(c, ancho);
        }
    }
};

VentanaBucle gVentana;

std::string Contado(PGconn* admin, const Grupo& g)
{
    return banco::Sql(admin, "select count(*) from abono a join prestamo p using (prestamoid) "
                             "join grupo g using (grupoid) where g.referencia = $1",
                      {g.clave});
}

// The same calls, typed by hand: the dues read by position and shown in the
// grid, each member's SubTotal paid and shown, the payments written in one
// transaction.
void PagaConLibpq(PGconn* c, const Grupo& g)
{
    const std::string cliente = std::to_string(g.cliente), fecha = kDia.textoAmd;
    PGresult* r = Envia(c, "select * from scalculopagogrupo($1::integer, $2::text, $3::date)",
                        {cliente, g.clave, fecha});
    struct Fila
    {
        std::string cliente, prestamo, numero, capital, interes, moratorio, iva, subtotal;
    };
    std::vector<Fila> filas;
    const int n = PQntuples(r);
    wxGrid* rejilla = gVentana.rejilla;
    if (rejilla->GetNumberRows() > 0)
        rejilla->DeleteRows(0, rejilla->GetNumberRows());
    rejilla->AppendRows(n + 1);
    const wxColour amarillo = ColorDe(Color::InputField), rojo = ColorDe(Color::OwedBalance);
    double sumas[4] = {0, 0, 0, 0};
    char cifra[64];
    for (int i = 0; i < n; ++i) {
        for (int col = 0; col < dlgAbonoGrupal::kColumnas; ++col) {
            const VentanaBucle::Columna& k = VentanaBucle::kColumnas[col];
            const char* v = PQgetvalue(r, i, col);
            if (k.moneda) {
                rejilla->SetCellValue(i, col, wxString::FromAscii(cifra, banco::ImporteDirecto(v, cifra)));
                if (col >= dlgAbonoGrupal::colPago && col <= dlgAbonoGrupal::colTotal)
                    sumas[col - dlgAbonoGrupal::colPago] += std::atof(v);
            } else {
                rejilla->SetCellValue(i, col, wxString::FromUTF8(v));
            }
            if (k.alineacion != wxALIGN_LEFT)
                rejilla->SetCellAlignment(i, col, k.alineacion, wxALIGN_CENTRE);
            if (k.captura)
                rejilla->SetCellBackgroundColour(i, col, amarillo);
            if (col == dlgAbonoGrupal::colSaldo)
                rejilla->SetCellBackgroundColour(i, col, rojo);
            rejilla->SetReadOnly(i, col, !k.captura);
        }
        filas.push_back({PQgetvalue(r, i, 14), PQgetvalue(r, i, 0), PQgetvalue(r, i, 1), PQgetvalue(r, i, 5),
                         PQgetvalue(r, i, 6), PQgetvalue(r, i, 7), PQgetvalue(r, i, 8), PQgetvalue(r, i, 9)});
    }
    PQclear(r);
    for (int k = 0; k < 4; ++k) {
        std::snprintf(cifra, sizeof cifra, "%.2f", sumas[k]);
        char texto[64];
        gVentana.totales[k]->SetValue(wxString::FromAscii(texto, banco::ImporteDirecto(cifra, texto)));
    }
    gVentana.Ajusta();
    rejilla->ForceRefresh();
    if (filas.size() != static_cast<size_t>(g.miembros))
        Falla("the bare loop read another number of members");

    // F5: the total due spread, each member paying its SubTotal, shown in
    // the payment and total columns and in the totals.
    double pagado = 0;
    for (int i = 0; i < n; ++i) {
        const wxString pago = wxString::FromAscii(cifra, banco::ImporteDirecto(filas[i].subtotal.c_str(), cifra));
        rejilla->SetCellValue(i, dlgAbonoGrupal::colPago, pago);
        rejilla->SetCellValue(i, dlgAbonoGrupal::colGarantia, "0.00");
        rejilla->SetCellValue(i, dlgAbonoGrupal::colMulta, "0.00");
        rejilla->SetCellValue(i, dlgAbonoGrupal::colTotal, pago);
        pagado += std::atof(filas[i].subtotal.c_str());
    }
    std::snprintf(cifra, sizeof cifra, "%.2f", pagado);
    char texto[64];
    const wxString total = wxString::FromAscii(texto, banco::ImporteDirecto(cifra, texto));
    gVentana.totales[0]->SetValue(total);
    gVentana.totales[1]->SetValue("0.00");
    gVentana.totales[2]->SetValue("0.00");
    gVentana.totales[3]->SetValue(total);
    rejilla->ForceRefresh();

    PQclear(Envia(c, "select * from ssucursal($1::integer)", {"1"}));
    PQclear(Envia(c, "begin", {}));
    const std::string t = Primero(Envia(c, "select * from utransaccionid($1::integer)", {"1"}));
    PQclear(Envia(c, "commit", {}));
    const std::string f = Primero(Envia(c, "select * from ffacturasiguiente($1::text)", {"A01"}));
    PQclear(Envia(c, "begin", {}));
    for (const Fila& m : filas)
        PQclear(Envia(c, "select * from fabonoprestamo($1::integer, $2::integer, $3::integer, $4::integer, "
                         "$5::integer, $6::text, $7::date, $8::numeric, $9::numeric, $10::numeric, $11::numeric, "
                         "$12::numeric, $13::numeric, $14::integer, $15::numeric, $16::numeric, $17::integer)",
                      {t, m.cliente, m.numero, "0", m.prestamo, "A01", fecha, m.capital, m.interes, m.moratorio,
                       m.iva, m.subtotal, m.subtotal, f, "0", "0", "0"}));
    PQclear(Envia(c, "commit", {}));
}

} // namespace

int main(int argc, char** argv)
{
    if (!banco::ArrancaToolkit(argv))
        return 2;
    // The clean-ups, run at the end or when a failure ends the run early,
    // last registered first: the cashier's connections (which may hold a
    // transaction open), the tables put back, the bench's group, the owner's
    // connection.
    PGconn* admin = AdminDemo();
    banco::AlTerminar([admin] { PQfinish(admin); });
    gGrupos[0] = NuevoGrupo(admin, "D", 60);
    gGrupos[1] = NuevoGrupo(admin, "E", 200);
    const std::string grupo = "grupoid in (select grupoid from grupo where referencia in ('" + gGrupos[0].clave +
                              "', '" + gGrupos[1].clave + "'))";
    banco::AlTerminar([admin, grupo] {
        banco::Sql(admin, "delete from prestamo where " + grupo);
        banco::Sql(admin, "delete from cliente where clave like '01B%' and paterno = 'Bench'");
        for (const Grupo& g : gGrupos)
            banco::Sql(admin, "delete from grupo where referencia = $1", {g.clave});
    });
    banco::Estado estado(admin);
    estado.Registros()
        .Cambiadas("prestamo", "prestamoid", grupo)
        .Cambiadas("usuario", "serie", "serie = 'A01'");
    estado.Marca();
    banco::AlTerminar([&estado] { estado.Restaura(); });

    gConexion = CajeroDemo();
    gSucursalId = 1;
    gSerie = "A01";
    gAnchoCaracter = 8;
    PGconn* bare = CajeroDemo();
    banco::AlTerminar([bare] {
        cTransaccion().Limpia();
        PQfinish(bare);
        PQfinish(gConexion);
        gConexion = nullptr;
    });

    banco::AlTerminar([] { gVentana.ventana.reset(); });
    for (const Grupo& g : gGrupos) {
        // What a side registered is counted, untimed: one payment per member.
        auto revisa = [admin, &g] {
            const std::string contado = Contado(admin, g);
            if (contado != std::to_string(g.miembros))
                Falla(contado + " payments registered instead of " + std::to_string(g.miembros));
        };
        banco::Comparacion c;
        c.nombre = "Abono_grupal_" + std::to_string(g.miembros) + "_miembros";
        c.unidad = "pago";
        c.rondas = g.miembros > 100 ? 10 : 20;
        c.restaura = [&estado] { estado.Restaura(); };
        c.preparaProyecto = [&g] { ConstruyeDialogo(g); };
        c.revisaProyecto = revisa;
        c.proyecto = [&g] { PagaConDialogo(g); };
        c.preparaBucle = [] { gVentana.Construye(); };
        c.revisaBucle = revisa;
        c.bucle = [bare, &g] { PagaConLibpq(bare, g); };
        banco::Registra(c);
    }

    // The statement trace is part of the measured path; it goes to nowhere,
    // and the report to the terminal's standard error.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        std::exit(2);
    const int resultado = banco::Ejecuta(argc, argv);

    gDialogo.reset();
    banco::Termina();
    wxEntryCleanup();
    return resultado;
}
