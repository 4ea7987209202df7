/*
 * The arithmetic of the cash count. It builds the blank count grid from the instrument catalogue,
 * checks a typed cell, and computes the totals and change of a received and a delivered count. It
 * also turns a count into tabulation lines and summarizes the queued movements. A cConteo holds
 * its grid rows as text cells: instrument rows carry pieces and a value, while the check and
 * transfer rows carry an amount. CalculaConteo and ArmaLineasConteo read the same two counts, and
 * ArmaMovimientos reads the global movement maps and keeps no state of its own.
 */
#include "cashier/CuentasCaja.h"

#include "data/Latin1.h"
#include "data/Transaccion.h"
#include "data/Traza.h"
#include "data/Valores.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

cConteo ConteoInicial(const std::map<int, cInstrumento>& instrumentos)
{
    cConteo conteo;
    int posicion = 0;
    // Instruments fill rows in the map's key order, at most kFilasConteo of them. At the check and
    // transfer positions the row becomes that fixed row, and the map entry at that position puts
    // nothing into it.
    for (const auto& par : instrumentos) {
        if (posicion >= kFilasConteo)
            break;
        cFilaConteo& fila = conteo[posicion];
        if (posicion == kFilaCheque || posicion == kFilaTransferencia) {
            const bool cheque = posicion == kFilaCheque;
            fila.tipo = cheque ? TipoFilaConteo::Cheque : TipoFilaConteo::Transferencia;
            // The piece count is fixed at 1 and the amount is typed in cantidad; the value cell
            // holds a label, not a number.
            fila.piezas = "1";
            fila.valor = cheque ? "CH." : "TR.";
            fila.cantidad = "0";
            fila.instrumento = wxString::Format("%d", cheque ? kInstrumentoCheque : kInstrumentoTransferencia);
        } else {
            fila.tipo = TipoFilaConteo::Instrumento;
            fila.piezas = "0";
            fila.valor = cMoneda(par.second.valor).Texto();
            fila.instrumento = wxString::Format("%d", par.second.instrumentoid);
        }
        ++posicion;
    }
    return conteo;
}

long PiezasDe(const wxString& texto)
{
    // strtol reads the leading digits: "12" gives 12, "12x" gives 12, and an empty or blank text
    // gives 0.
    const std::string bytes = texto.ToStdString();
    return std::strtol(bytes.c_str(), nullptr, 10);
}

namespace {

// The text without blanks around it, commas dropped.
std::string Limpio(const wxString& texto)
{
    wxString t = texto;
    t.Trim(true).Trim(false);
    t.Replace(",", "");
    return t.ToStdString();
}

bool SoloDigitos(const std::string& s, size_t desde = 0)
{
    // An empty text, or one with nothing after desde, does not count as all digits.
    if (s.size() <= desde)
        return false;
    for (size_t i = desde; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

double Cantidad(const wxString& texto)
{
    double valor = 0;
    LeeMoneda(valor, texto);
    return valor;
}

} // namespace

wxString RevisaCeldaConteo(TipoFilaConteo tipo, int columna, const wxString& texto)
{
    const std::string s = Limpio(texto);
    // An empty return means the cell is acceptable. For pieces, commas are dropped first, so
    // "1,000" passes; "-3" gets the negative message and "2.5" gets the whole-number one.
    if (tipo == TipoFilaConteo::Instrumento && columna == kColPiezas) {
        if (s.empty() || SoloDigitos(s))
            return "";
        if (s[0] == '-')
            return wxString::FromUTF8("El número de piezas no puede ser negativo");
        return wxString::FromUTF8("El número de piezas debe ser un número entero");
    }
    if ((tipo == TipoFilaConteo::Cheque || tipo == TipoFilaConteo::Transferencia) && columna == kColCantidad) {
        if (s.empty())
            return "";
        if (s[0] == '-')
            return wxString::FromUTF8("El importe no puede ser negativo");
        // The text is split at its first point: ".50" and "12." pass; "1.2.3" fails because its
        // decimals "2.3" hold a point; a lone "." fails because both parts are empty.
        const size_t punto = s.find('.');
        const std::string entero = s.substr(0, punto);
        const std::string decimales = punto == std::string::npos ? "" : s.substr(punto + 1);
        const bool numero = (SoloDigitos(entero) || (entero.empty() && !decimales.empty())) &&
                            (decimales.empty() || SoloDigitos(decimales));
        if (!numero)
            return wxString::FromUTF8("El importe debe ser un número, como 1,250.50");
        // The text has passed the shape check, and RevisaCifraImporte gives the remaining message,
        // or none.
        return RevisaCifraImporte(s);
    }
    return wxString::FromUTF8("Esta celda no se captura");
}

cTotalesConteo CalculaConteo(const cConteo& recibido, const cConteo& entregado, double neto)
{
    cTotalesConteo t;
    for (int r = kPrimeraFilaInstrumento; r < kFilasConteo; ++r) {
        // Each instrument row's amount is its pieces times the value read from its value text; for
        // example, 3 pieces of 500 make 1500.
        const double importeRecibido = PiezasDe(recibido[r].piezas) * Cantidad(recibido[r].valor);
        const double importeEntregado = PiezasDe(entregado[r].piezas) * Cantidad(entregado[r].valor);
        t.recibido += importeRecibido;
        t.entregado += importeEntregado;
        t.cantidadRecibido[r] = cMoneda(importeRecibido).Texto();
        t.cantidadEntregado[r] = cMoneda(importeEntregado).Texto();
    }
    // The check and transfer rows add their typed amounts directly.
    for (int r : {kFilaCheque, kFilaTransferencia}) {
        t.recibido += Cantidad(recibido[r].cantidad);
        t.entregado += Cantidad(entregado[r].cantidad);
    }
    // The totals are rounded once at the end. For example, 1500 received plus a 250 check is 1750,
    // and with neto at 1700 the change is 50.
    t.recibido = RedondeaCentavos(t.recibido);
    t.entregado = RedondeaCentavos(t.entregado);
    t.diferencia = RedondeaCentavos(t.recibido - t.entregado);
    t.cambio = RedondeaCentavos(t.recibido - neto);
    return t;
}

namespace {

cTabulacion Linea(int sucursalid, int instrumentoid, double cantidad, double valor)
{
    cTabulacion t;
    t.sucursalid = sucursalid;
    t.instrumentoid = instrumentoid;
    t.cantidad = cantidad;
    t.valor = valor;
    t.importe = valor * cantidad;
    t.modificado = true;
    return t;
}

} // namespace

cLineasConteo ArmaLineasConteo(const cConteo& recibido, const cConteo& entregado, int sucursalid)
{
    cLineasConteo l;
    double efectivo = 0;
    for (int r = kPrimeraFilaInstrumento; r < kFilasConteo; ++r) {
        for (int lado = 0; lado < 2; ++lado) {
            const cFilaConteo& fila = lado == 0 ? recibido[r] : entregado[r];
            const long piezas = PiezasDe(fila.piezas);
            if (piezas <= 0)
                continue;
            // Delivered pieces are negated, so their line's importe is negative and efectivo comes
            // out as the net cash, received minus delivered.
            const double cantidad = lado == 0 ? piezas : -piezas;
            l.lineas.push_back(Linea(sucursalid, PiezasDe(fila.instrumento), cantidad, Cantidad(fila.valor)));
            efectivo += l.lineas.back().importe;
        }
    }
    // Whole units of cash, cut toward zero once the sum is in whole cents.
    l.efectivo = std::trunc(RedondeaCentavos(efectivo));
    // trunc of a small negative sum such as -0.40 gives -0, which compares equal to 0; assigning 0
    // stores a positive zero instead.
    if (l.efectivo == 0)
        l.efectivo = 0;   // no negative zero

    const struct
    {
        const cConteo& conteo;
        int fila;
        int instrumento;
        double signo;
    } noEfectivo[] = {
        {recibido, kFilaCheque, kInstrumentoCheque, 1},
        {recibido, kFilaTransferencia, kInstrumentoTransferencia, 1},
        {entregado, kFilaCheque, kInstrumentoCheque, -1},
        {entregado, kFilaTransferencia, kInstrumentoTransferencia, -1},
    };
    // Checks and transfers are not cash. Each side with an amount above 0 becomes one line with
    // quantity +1 or -1 at the typed amount, and that line stays out of efectivo.
    for (const auto& n : noEfectivo) {
        const double importe = Cantidad(n.conteo[n.fila].cantidad);
        if (importe > 0)
            l.lineas.push_back(Linea(sucursalid, n.instrumento, n.signo, importe));
    }
    return l;
}

namespace {

// The name of the savings product of a code; not found leaves the cell unwritten.
wxString NombreProducto(const char* producto)
{
    // Compares each entry's productopid with strcmp, visiting entries in map order until one
    // matches.
    for (const auto& p : gProductosP)
        if (std::strcmp(p.second.productopid, producto) == 0) {
            EscribeTraza("Encontrado ");
            return DeLatin1(p.second.nombre);
        }
    return "";
}

} // namespace

cMovimientosCaja ArmaMovimientos()
{
    cMovimientosCaja m;
    for (const auto& d : gDepositos) {
        // A row holds the key, the product, the product name, the deposit column and the
        // withdrawal column. Each amount is rounded before it is added, and the totals are rounded
        // again below.
        m.filas.push_back({DeLatin1(d.second.clave), DeLatin1(d.second.producto), NombreProducto(d.second.producto),
                           cMoneda(d.second.importe).Texto(), ""});
        m.depositos += RedondeaCentavos(d.second.importe);
    }
    for (const auto& r : gRetiros) {
        m.filas.push_back({DeLatin1(r.second.clave), DeLatin1(r.second.producto), NombreProducto(r.second.producto), "",
                           cMoneda(r.second.importe).Texto()});
        m.retiros += RedondeaCentavos(r.second.importe);
    }
    // Dispersions fill the deposit column but add to neither total.
    for (const auto& s : gDispersiones)
        m.filas.push_back({DeLatin1(s.second.clave), DeLatin1(s.second.producto), wxString::FromUTF8("Disperción"),
                           cMoneda(s.second.monto).Texto(), ""});
    EscribeTraza(wxString::Format("Elementos %d", static_cast<int>(gAbonos.size())));
    for (const auto& a : gAbonos) {
        // Loan payments show product "00" and investments show "IN", and both add to the deposits
        // total.
        m.filas.push_back({DeLatin1(a.second.clave), "00", "Abono a Prestamo", cMoneda(a.second.total).Texto(), ""});
        m.depositos += RedondeaCentavos(a.second.total);
    }
    for (const auto& i : gInversiones) {
        m.filas.push_back({DeLatin1(i.second.clave), "IN", wxString::FromUTF8("Inversión "),
                           cMoneda(i.second.importe).Texto(), ""});
        m.depositos += RedondeaCentavos(i.second.importe);
    }
    m.depositos = RedondeaCentavos(m.depositos);
    m.retiros = RedondeaCentavos(m.retiros);
    // neto is deposits minus withdrawals, rounded again after the subtraction.
    m.neto = RedondeaCentavos(m.depositos - m.retiros);
    return m;
}
