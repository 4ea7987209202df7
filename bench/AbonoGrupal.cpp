// A 60-member group payment from the window to the database: once the window
// is built (untimed: the toolkit's work, which the bare loop has no part of),
// the dialog loads the group's dues into its grid, F5 spreads the total due
// over the members, F10 queues one payment per member and
// cTransaccion::Registra registers them, beside a bare libpq loop that makes
// the same calls and reads the same rows. Both sides pay the same group on
// the same day from the same state: the payments, the loans' balances and the
// invoice counter are put back before each side. Needs the demo database
// (KAVRO_DB_* from scripts/demo-db env) and a display.

#include "BancoBD.h"
#include "data/Conexion.h"
#include "data/Transaccion.h"
#include "loans/dlgAbonoGrupal.h"
#include "ui/Dialogos.h"

#include "Comparacion.h"
#include "Estado.h"

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kMiembros = 60;

using banco::Envia;

std::string Primero(PGresult* r)
{
    std::string v = PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
}

// A group of kMiembros members, each with a current loan whose capital due
// is covered, so that a payment day by day owes that day's interest only.
struct Grupo
{
    int cliente = 0;
    std::string clave;
};

Grupo NuevoGrupo(PGconn* admin, const char* marca)
{
    Grupo g;
    const std::string grupo = Primero(Envia(admin, "select coalesce(max(grupoid), 0) + 1000 from grupo", {}));
    g.clave = std::string("B") + marca + grupo;
    Primero(Envia(admin, "insert into grupo(grupoid, referencia, nombre) values ($1::integer, $2, 'BENCH')",
                  {grupo, g.clave}));
    for (int i = 1; i <= kMiembros; ++i) {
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

Grupo gGrupo;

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

void ConstruyeDialogo()
{
    gDialogo.reset();
    cTransaccion().Limpia();
    gDialogo = std::make_unique<dlgAbonoGrupal>(nullptr, gGrupo.cliente, "01B", kDia);
}

void Falla(const std::string& que)
{
    std::fprintf(stderr, "the group payment failed: %s\n", que.c_str());
    std::exit(2);
}

// The program's path, in the window built beforehand.
void PagaConDialogo()
{
    dlgAbonoGrupal& d = *gDialogo;
    d.Lista()->SetSelection(0);
    wxCommandEvent elige(wxEVT_COMBOBOX, d.Lista()->GetId());
    elige.SetEventObject(d.Lista());
    d.Lista()->GetEventHandler()->ProcessEvent(elige);
    d.Monto()->ChangeValue(cMoneda(d.TotalDebido()).Texto());
    Ejecuta(d, 10006);   // F5
    Ejecuta(d, 10007);   // F10
    if (gAbonos.size() != static_cast<size_t>(kMiembros))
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

// The same calls, typed by hand: the dues read by position, each member's
// SubTotal paid, the payments written in one transaction.
void PagaConLibpq(PGconn* c)
{
    const std::string cliente = std::to_string(gGrupo.cliente), fecha = kDia.textoAmd;
    PGresult* r = Envia(c, "select * from scalculopagogrupo($1::integer, $2::text, $3::date)",
                        {cliente, gGrupo.clave, fecha});
    struct Fila
    {
        std::string cliente, prestamo, numero, capital, interes, moratorio, iva, subtotal;
    };
    std::vector<Fila> filas;
    for (int i = 0; i < PQntuples(r); ++i)
        filas.push_back({PQgetvalue(r, i, 14), PQgetvalue(r, i, 0), PQgetvalue(r, i, 1), PQgetvalue(r, i, 5),
                         PQgetvalue(r, i, 6), PQgetvalue(r, i, 7), PQgetvalue(r, i, 8), PQgetvalue(r, i, 9)});
    PQclear(r);
    if (filas.size() != static_cast<size_t>(kMiembros))
        Falla("the bare loop read another number of members");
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
    gGrupo = NuevoGrupo(admin, "D");
    const std::string grupo = "grupoid = (select grupoid from grupo where referencia = '" + gGrupo.clave + "')";
    banco::AlTerminar([admin, grupo] {
        banco::Sql(admin, "delete from prestamo where " + grupo);
        banco::Sql(admin, "delete from cliente where clave like '01B%' and paterno = 'Bench'");
        banco::Sql(admin, "delete from grupo where referencia = $1", {gGrupo.clave});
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

    banco::Comparacion c;
    c.nombre = "Abono_grupal_60_miembros";
    c.unidad = "pago";
    c.rondas = 20;
    c.restaura = [&] { estado.Restaura(); };
    c.preparaProyecto = ConstruyeDialogo;
    c.proyecto = PagaConDialogo;
    c.bucle = [bare] { PagaConLibpq(bare); };
    banco::Registra(c);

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
