#include "data/Transaccion.h"

#include "data/BloqueTransaccion.h"
#include "data/Catalogos.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Sesion.h"
#include "data/Traza.h"

std::map<int, cDeposito> gDepositos;
std::map<int, cRetiro> gRetiros;
std::map<int, cTabulacion> gTabulaciones;
std::map<int, cDispersion> gDispersiones;
std::map<int, cAbonoPrestamo> gAbonos;
std::map<int, cInversion> gInversiones;

namespace {

// The cash of one item, taken from what is left to spread.
double TomaEfectivo(double& porRepartir, double importe, double capturado)
{
    if (porRepartir <= 0)
        return capturado;
    if (porRepartir > importe) {
        // Kept in whole cents so that no fraction of a cent reaches the next item.
        porRepartir = RedondeaCentavos(porRepartir - importe);
        return importe;
    }
    const double todo = porRepartir;
    porRepartir = 0;
    return todo;
}

} // namespace

cRepartoEfectivo ReparteEfectivo(double efectivo, const std::map<int, cDeposito>& depositos,
                                 const std::map<int, cInversion>& inversiones)
{
    cRepartoEfectivo reparto;
    double porRepartir = efectivo;
    for (const auto& d : depositos)
        reparto.depositos.push_back(TomaEfectivo(porRepartir, d.second.importe, d.second.efectivo));
    for (const auto& i : inversiones)
        reparto.inversiones.push_back(TomaEfectivo(porRepartir, i.second.importe, i.second.efectivo));
    reparto.sobrante = porRepartir > 0 ? porRepartir : 0;
    return reparto;
}

namespace {

// Keeps why a call that should have given a number gave none.
void GuardaFalla(std::optional<cExcepcion>* falla)
{
    if (falla != nullptr && !ResultadoCorrecto(gResultado))
        falla->emplace(ErrorDe(gResultado));
}

} // namespace

int cSucursal::SiguienteTransaccion(std::optional<cExcepcion>* falla)
{
    transaccionid = 0;
    if (sucursalid < 1)
        return transaccionid;
    cBloqueTransaccion bloque;
    Llama("select * from utransaccionid($1::integer)", cParametros().Entero(sucursalid), Traza::Query);
    if (Filas(gResultado) >= 1)
        transaccionid = EnteroDe(cLectorFila(gResultado, 0).Valor(0));
    GuardaFalla(falla);
    LimpiaResultado();
    try {
        bloque.Confirma();
    } catch (const cExcepcion& error) {
        // The server ended the transaction without keeping the id.
        transaccionid = 0;
        if (falla != nullptr && !*falla)
            falla->emplace(error);
    }
    return transaccionid;
}

int cUsuario::FacturaSiguiente(const char* codigo, std::optional<cExcepcion>* falla)
{
    Llama("select * from ffacturasiguiente($1::text)", cParametros().Texto(codigo), Traza::Simple);
    if (Filas(gResultado) >= 1)
        factura = EnteroDe(cLectorFila(gResultado, 0).Valor(0));
    GuardaFalla(falla);
    LimpiaResultado();
    return factura;
}

namespace {

wxString NadaRegistrado()
{
    return wxString::FromUTF8("No se registró nada.");
}

// A number the registration needs could not be taken: the server's own
// refusal when it gave one (retrying cannot help), a lost connection as such,
// and "try again" only when nothing says why.
[[noreturn]] void SinNumero(const std::optional<cExcepcion>& falla, const wxString& cual)
{
    // Lost with the connection: nothing of the transaction was sent yet, so
    // nothing is in doubt (whatever the number's own COMMIT left), and the
    // caller says what is pending.
    if (falla && falla->SinConexion())
        throw cExcepcion(TextoConexionPerdida(), TipoFalla::ConexionPerdida);
    if (falla && !falla->Texto().empty())
        throw cExcepcion(falla->Texto() + "\n" + NadaRegistrado(), falla->Estado());
    throw cExcepcion(wxString::FromUTF8("No se pudo obtener ") + cual +
                     wxString::FromUTF8("; no se registró nada, intente de nuevo"));
}

} // namespace

void cTransaccion::Limpia()
{
    transaccionid = 0;
    factura = 0;
    gDepositos.clear();
    gRetiros.clear();
    gTabulaciones.clear();
    gDispersiones.clear();
    gAbonos.clear();
    gInversiones.clear();
}

// Writes a copy of every pending item of one map, in key order, through the
// work record, completed with the transaction's id and date.
template <class Registro, class Completa>
void cTransaccion::RegistraCada(const std::map<int, Registro>& pendientes, Registro& trabajo, Completa completa)
{
    for (const auto& p : pendientes) {
        trabajo.Copia(p.second);
        trabajo.transaccionid = transaccionid;
        trabajo.fecha = fecha;
        completa(trabajo);
        trabajo.Registra();
    }
}

void cTransaccion::Registra()
{
    cDeposito deposito;
    cRetiro retiro;
    cDispersion dispersion;
    cAbonoPrestamo abono;
    cInversion inversion;

    cSucursal sucursal;
    sucursal.sucursalid = gSucursalId;
    std::optional<cExcepcion> falla;
    transaccionid = sucursal.SiguienteTransaccion(&falla);
    // Items registered under id 0 would belong to no transaction.
    if (transaccionid < 1)
        SinNumero(falla, wxString::FromUTF8("el número de transacción"));

    factura = 0;
    if (!gAbonos.empty()) {
        cUsuario usuario;
        factura = usuario.FacturaSiguiente(ALatin1(gSerie).c_str(), &falla);
        if (factura < 1)
            SinNumero(falla, wxString::FromUTF8("el número de factura de la serie ") + gSerie);
    }

    const cRepartoEfectivo reparto = ReparteEfectivo(efectivo, gDepositos, gInversiones);
    sesion = SesionActual();

    // Every item or none: a failure anywhere rolls back what went before.
    cBloqueTransaccion bloque;
    try {
        EscribeTraza("Registrando Depositos");
        size_t n = 0;
        RegistraCada(gDepositos, deposito, [&](cDeposito& d) { d.efectivo = reparto.depositos[n++]; });

        // Withdrawals get no share of the cash: theirs stays as captured.
        EscribeTraza("Registrando Retiros");
        RegistraCada(gRetiros, retiro, [](cRetiro&) {});

        for (const auto& t : gTabulaciones) {
            cTabulacion linea;
            linea.Copia(t.second);
            if (linea.transaccionid != transaccionid) {
                linea.transaccionid = transaccionid;
                linea.modificado = true;
            }
            linea.Registra();
        }

        RegistraCada(gDispersiones, dispersion, [](cDispersion&) {});
        RegistraCada(gAbonos, abono, [this](cAbonoPrestamo& a) { a.factura = factura; });
        n = 0;
        RegistraCada(gInversiones, inversion, [&](cInversion& i) { i.efectivo = reparto.inversiones[n++]; });
    } catch (const cExcepcion& error) {
        // A refusal (the server's or a record's own) rolls every item back
        // with the block, and the cashier is told so; a lost connection is
        // told by the caller, who knows what stays pending.
        if (error.SinConexion())
            throw;
        throw cExcepcion(error.Texto() + "\n" + NadaRegistrado(), error.Estado());
    }

    bloque.Confirma();
}

const char* cTransaccion::LeeFolio(int transaccion)
{
    folio[0] = '\0';
    Llama("select * from sfoliotransaccion($1::integer)", cParametros().Entero(transaccion), Traza::Simple);
    if (Filas(gResultado) >= 1)
        CopiaCampo(folio, cLectorFila(gResultado, 0).Valor(0));
    LimpiaResultado();
    return folio;
}

int cTransaccion::LeeFolioInicial(int transaccion)
{
    // A transaction without folios must not show the folio of the one before.
    folioinicial = 0;
    Llama("select * from ftransaccionfolioinicial($1::integer)", cParametros().Entero(transaccion), Traza::Simple);
    if (Filas(gResultado) >= 1)
        folioinicial = EnteroDe(cLectorFila(gResultado, 0).Valor(0));
    LimpiaResultado();
    return folioinicial;
}
