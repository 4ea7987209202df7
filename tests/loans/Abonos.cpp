/*
 * Inserts the data each payment test works on into the demo database through Admin, and keeps the
 * bonus codes it issues so that the code dialog's acceptance can be replayed. NuevoGrupo makes one
 * client per entry with NuevoCliente, then that client's loan dated back from kFechaPrueba, then
 * the member's contracts. For a group, the first member's client id also names the group.
 * NuevaAutorizacion stores each code's text by id, so it must run before AceptaCodigo is called
 * with that id.
 */
#include "Abonos.h"

#include "data/Autorizacion.h"
#include "data/Conexion.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "ui/Dialogos.h"


#include <map>

namespace demo {

const char* const kFechaPrueba = "2026-06-30";

namespace {


// These feed the SQL parameters; a double comes out with six decimals, e.g. 1000 as "1000.000000",
// which the queries cast with ::numeric.
std::string N(double v) { return std::to_string(v); }
std::string N(int v) { return std::to_string(v); }

} // namespace

void PruebaAbonos::SetUp()
{
    // The base fixture is set up first, then the globals are set, so that no code accepted in an
    // earlier test reaches this one through gAutorizacionId.
    PruebaRegistros::SetUp();
    gAnchoCaracter = 8;
    gAutorizacionId = 0;
}

cPrestamoPrueba DosCuotasAtrasado()
{
    cPrestamoPrueba p;
    p.monto = 2000;
    p.saldo = 1000;
    p.plazo = 8;
    p.primerPagoHace = 42;
    p.ultimoAbonoHace = 40;
    p.tasa = 72;
    return p;
}

int PruebaAbonos::NuevoCliente()
{
    // The id is drawn once in the CTE, so the key '01T' plus the id and the third surname both
    // repeat it. std::stoi parses the returned clienteid and throws on a non-numeric answer.
    return std::stoi(Admin("with n as (select nextval('cliente_clienteid_seq') as id) "
                           "insert into cliente(clienteid, sucursalid, clave, nombre, paterno, materno) "
                           "select id, 1, '01T' || id, 'Socia', 'Prueba', id::text from n returning clienteid"));
}

std::vector<cMiembroPrueba> PruebaAbonos::NuevoGrupo(const std::vector<cPrestamoPrueba>& miembros, std::string& clave,
                                                     bool grupal)
{
    std::vector<cMiembroPrueba> hechos;
    int grupo = 0;
    for (size_t i = 0; i < miembros.size(); ++i) {
        const cPrestamoPrueba& p = miembros[i];
        cMiembroPrueba m;
        m.cliente = NuevoCliente();
        m.clave = "01T" + N(m.cliente);
        // The first member fixes the group: client 57 gives grupo 100057 and key "T100057". An
        // individual loan keeps grupo 0 and an empty key until its referencia is read back.
        if (i == 0) {
            grupo = grupal ? 100000 + m.cliente : 0;
            clave = grupal ? "T" + N(grupo) : "";
            if (grupal)
                Admin("insert into grupo(grupoid, referencia, nombre) values ($1::integer, $2, 'PRUEBA')",
                      {N(grupo), clave});
        }
        const std::string referencia = grupal ? clave + " PRUEBA" : "";
        // $13 is kFechaPrueba: dispersion falls 200 days before it, and the last payment and first
        // instalment fall the entry's day counts before it. A grupo above 0 picks product G1, else
        // I1. An empty referencia becomes 'P-' plus the loan id, and numero is the entry's
        // position counted from 1.
        m.prestamo = std::stoi(Admin(
            "with n as (select nextval('prestamo_prestamoid_seq') as id) "
            "insert into prestamo(prestamoid, sucursalid, productoaid, tipo, plazo, diasperiodo, clienteid, grupoid, "
            "numero, estatusprestamoid, referencia, monto, saldocapital, fechadispersion, fechaultimoabono, "
            "fechaprimerpago, dispersado, garantialiquidaexigible, tasaanual, tasamoratoria, cuotacapital, "
            "garantialiquida) "
            "select n.id, 1, case when $3::integer > 0 then 'G1' else 'I1' end, 'GRU', $1::integer, $2::integer, "
            "$4::integer, $3::integer, $5::integer, 2, "
            "case when $6 = '' then 'P-' || n.id else $6 end, $7::numeric, $8::numeric, "
            "$13::date - 200, $13::date - $9::integer, $13::date - $10::integer, '1', "
            "case when $14::numeric > 0 then '1' else '0' end, $11::numeric, $12::numeric, $15::numeric, "
            "$14::numeric from n returning prestamoid",
            {N(p.plazo), N(p.diasperiodo), N(grupo), N(m.cliente), N(static_cast<int>(i + 1)), referencia, N(p.monto),
             N(p.saldo), N(p.ultimoAbonoHace), N(p.primerPagoHace), N(p.tasa), N(p.tasamoratoria), kFechaPrueba,
             N(p.garantialiquida), N(p.cuota)}));
        // For individual loans, clave ends up as the last entry's referencia, e.g. "P-123".
        if (!grupal)
            clave = Admin("select referencia from prestamo where prestamoid = $1::integer", {N(m.prestamo)});
        if (p.garantiaContrato)
            m.contratoGarantia = NuevoContrato(m.cliente, "GL", p.saldoGarantia);
        if (p.multaContrato)
            m.contratoMulta = NuevoContrato(m.cliente, "MS", 0);
        hechos.push_back(m);
    }
    return hechos;
}

namespace {
// The codes issued by the tests, by their authorisation id.
std::map<int, std::string>& CodigosEmitidos()
{
    // This is a function-local static, so it lasts the whole test run and no entry is ever
    // removed.
    static std::map<int, std::string> codigos;
    return codigos;
}
} // namespace

int PruebaAbonos::NuevaAutorizacion(int cliente, int prestamo, double bonint, double bonmor)
{
    const int id = PruebaBD::NuevaAutorizacion(cliente, prestamo, bonint, bonmor);
    CodigosEmitidos()[id] = ClaveDe(id);
    return id;
}

// What the code dialog does on acceptance: the code looked up by its text,
// then its status set to used, then the id handed back.
void AceptaCodigo(int autorizacionid, int cliente, int prestamo)
{
    // On failure, ASSERT_TRUE returns from this function, so the status is not updated and
    // gAutorizacionId keeps its old value. operator[] adds a default entry for an id that was
    // never issued.
    ASSERT_TRUE(BuscaClave(gConexion, CodigosEmitidos()[autorizacionid]));
    cAutorizacion a;
    a.Limpia();
    a.autorizacionid = autorizacionid;
    a.clienteid = cliente;
    a.prestamoid = prestamo;
    a.ActualizaEstatus();
    gAutorizacionId = autorizacionid;
}

} // namespace demo
