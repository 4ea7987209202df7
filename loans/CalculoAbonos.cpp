#include "loans/CalculoAbonos.h"

#include "data/CopiaAcotada.h"
#include "data/Valores.h"

#include <charconv>
#include <cmath>
#include <string>

long long Centavos(double importe)
{
    return static_cast<long long>(std::floor(importe * 100.0 + 0.5));
}

namespace {

double Pesos(long long centavos)
{
    return static_cast<double>(centavos) / 100.0;
}

wxString Cifra(long long centavos)
{
    return wxString::FromAscii(TextoDecimal(Pesos(centavos), 2).c_str());
}

// One interest part of a partial payment with its VAT; resto drops by what
// the part takes. The rate is in hundredths of a percent (1600 for 16 %) and
// every step is whole-cent arithmetic rounding halves up, as the server's
// numeric rounding does, so the split is the server's to the cent: the VAT
// of any part is round(part * rate); a part paid only in part takes the
// largest base that fits with its VAT and lowers the VAT owed on the part
// by no more than the VAT it pays; what it cannot take stays in resto.
long long IvaDe(long long centavos, long long tasa)
{
    return (centavos * tasa + 5000) / 10000;
}

void AplicaParte(long long debe, long long tasa, long long& resto, long long& parte, long long& iva)
{
    if (debe + IvaDe(debe, tasa) <= resto) {
        parte = debe;
    } else {
        const long long divisor = 10000 + tasa;
        long long base = (2 * resto * 10000 + divisor) / (2 * divisor);
        if (base > debe)
            base = debe;
        if (base > resto)
            base = resto;
        while (base > 0 && (base + IvaDe(base, tasa) > resto ||
                            IvaDe(debe, tasa) - IvaDe(debe - base, tasa) > IvaDe(base, tasa)))
            --base;
        parte = base;
    }
    iva = IvaDe(parte, tasa);
    resto -= parte + iva;
}

} // namespace

bool LeeImporteCapturado(const wxString& texto, double& valor, wxString* motivo)
{
    std::string limpio;
    for (wxUniChar c : texto) {
        if (c == ',')
            continue;
        if (!c.IsAscii())
            return false;
        limpio += static_cast<char>(c.GetValue());
    }
    const size_t inicio = limpio.find_first_not_of(" \t");
    if (inicio == std::string::npos) {
        valor = 0;
        return true;
    }
    const size_t fin = limpio.find_last_not_of(" \t") + 1;
    const char* primero = limpio.data() + inicio;
    const char* ultimo = limpio.data() + fin;
    if (*primero < '0' || *primero > '9') {
        if (*primero != '.')
            return false;
    }
    double leido = 0;
    const auto r = std::from_chars(primero, ultimo, leido, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != ultimo || !std::isfinite(leido) || leido < 0)
        return false;
    const wxString regla = RevisaCifraImporte(std::string(primero, ultimo));
    if (!regla.empty()) {
        if (motivo != nullptr)
            *motivo = regla;
        return false;
    }
    valor = RedondeaCentavos(leido);
    return true;
}

bool DistribuyeMonto(double monto, double totalDebido, const std::vector<double>& subtotales,
                     std::vector<double>& pagos)
{
    if (Centavos(totalDebido) < Centavos(monto))
        return false;
    long long resto = Centavos(monto);
    pagos.assign(subtotales.size(), 0.0);
    for (size_t i = 0; i < subtotales.size(); ++i) {
        const long long s = Centavos(subtotales[i]);
        if (resto <= 0 || s <= 0)
            continue;
        const long long toma = resto >= s ? s : resto;
        pagos[i] = Pesos(toma);
        resto -= toma;
    }
    return true;
}

cTotalesGrupo SumaGrupo(const std::vector<cFilaGrupo>& filas)
{
    cTotalesGrupo t;
    for (const cFilaGrupo& f : filas) {
        const double fila = f.garantia + f.pago + f.multa;
        t.pago += f.pago;
        t.garantia += f.garantia;
        t.multa += f.multa;
        t.total += fila;
        t.totales.push_back(fila);
    }
    return t;
}

double TasaIva(double porcentaje)
{
    return RedondeaCentavos(porcentaje) / 100.0;
}

bool PagoCompleto(double pago, double subtotal)
{
    return Centavos(pago) > 0 && Centavos(pago) == Centavos(subtotal);
}

cAplicacionPago AplicaPagoParcial(double pago, double moratorio, double interes, double saldo, double ivaFila,
                                  double tasa, std::vector<wxString>* traza)
{
    auto escribe = [traza](const wxString& palabra, long long centavos) {
        if (traza != nullptr)
            traza->push_back(palabra + Cifra(centavos));
    };
    const long long r = Centavos(ivaFila) > 0 && tasa > 0 ? std::llround(tasa * 10000.0) : 0;
    long long resto = Centavos(pago) > 0 ? Centavos(pago) : 0;
    long long m = 0, i = 0, c = 0, iva = 0;

    const long long debeM = Centavos(moratorio);
    if (debeM > 0) {
        long long v = 0;
        AplicaParte(debeM, r, resto, m, v);
        iva += v;
        escribe("Interes Moratorio ", m);
        escribe("Iva ", v);
        escribe("Abono restante ", resto);
    }
    const long long debeI = Centavos(interes);
    if (debeI > 0) {
        escribe("Abono restante ", resto);
        long long v = 0;
        AplicaParte(debeI, r, resto, i, v);
        iva += v;
        escribe("Interes Normal ", i);
        escribe("Iva ", v);
        escribe("Abono restante ", resto);
    }
    const long long debeC = Centavos(saldo);
    if (debeC > 0) {
        escribe("Abono restante ", resto);
        c = debeC <= resto ? debeC : resto;
        resto -= c;
        escribe("Capital ", c);
        escribe("Abono restante ", resto);
    }
    escribe("Interes Moratorio ", m);
    escribe("Iva ", iva);

    cAplicacionPago a;
    a.moratorio = Pesos(m);
    a.interes = Pesos(i);
    a.capital = Pesos(c);
    a.iva = Pesos(iva);
    a.total = Pesos(m + i + c + iva);
    a.sobrante = Pesos(resto);
    escribe("abono ", m + i + c + iva);
    return a;
}

namespace {

// A guarantee or a fine needs the member's contract for it: the refusal, or
// the empty text.
wxString RevisaContratos(const cMiembroGrupo& m)
{
    if (m.garantia > 0 && m.contratoGarantia <= 0)
        return wxString::Format(wxString::FromUTF8(
            "El integrante %s no tiene contrato de garantía; no se puede capturar su garantía"), m.clave);
    if (m.multa > 0 && m.contratoMulta <= 0)
        return wxString::Format(wxString::FromUTF8(
            "El integrante %s no tiene contrato de multas; no se puede capturar su multa"), m.clave);
    return wxString();
}

// A payment that is not the SubTotal may not go beyond what the member's
// loan takes, since nothing of a row may be queued for less than it shows:
// the refusal naming the member and the most it takes, or the empty text.
wxString RevisaPago(const cMiembroGrupo& m, double tasa)
{
    if (Centavos(m.pago) <= 0 || PagoCompleto(m.pago, m.subtotal))
        return wxString();
    const cAplicacionPago a = AplicaPagoParcial(m.pago, m.moratorio, m.interes, m.saldo, m.iva, tasa);
    if (Centavos(a.sobrante) <= 0)
        return wxString();
    return wxString::Format(wxString::FromUTF8(
        "El pago de %s de %s %s pasa de lo que su préstamo admite: a lo más %s, Verifique !!!"),
        cMoneda(m.pago).Texto(), m.clave, m.nombre, cMoneda(a.total).Texto());
}

} // namespace

cAbonosGrupo ArmaAbonosGrupo(const std::vector<cMiembroGrupo>& miembros, const cDatosGrupo& datos,
                             const cAbonoPrestamo& abono, const cDeposito& deposito)
{
    cAbonosGrupo r;
    // Every row is checked before any item is built, so a refusal queues
    // nothing: first the contracts of every row, then the payments.
    for (size_t i = 0; i < miembros.size(); ++i) {
        const cMiembroGrupo& m = miembros[i];
        r.rechazo = RevisaContratos(m);
        if (!r.rechazo.empty()) {
            r.fila = static_cast<int>(i);
            r.celda = (m.garantia > 0 && m.contratoGarantia <= 0) ? CeldaGrupo::Garantia : CeldaGrupo::Multa;
            return r;
        }
    }
    for (size_t i = 0; i < miembros.size(); ++i) {
        r.rechazo = RevisaPago(miembros[i], datos.tasa);
        if (!r.rechazo.empty()) {
            r.fila = static_cast<int>(i);
            return r;
        }
    }

    // One work record of each kind, rewritten for each item and copied in.
    cAbonoPrestamo a = abono;
    cDeposito d = deposito;
    for (const cMiembroGrupo& m : miembros) {
        auto llenaAbono = [&] {
            a.clienteid = m.clienteid;
            a.prestamoid = m.prestamoid;
            a.numero = m.numero;
            a.campo4 = 0;
            a.autorizacionid = 0;
            CopiaCampo(a.serie, datos.serie);
            a.fecha.Fija(datos.fecha.anio, datos.fecha.mes, datos.fecha.dia);
            CopiaCampo(a.clave, m.clave);
        };
        if (PagoCompleto(m.pago, m.subtotal)) {
            llenaAbono();
            a.capital = m.capital;
            a.interes = m.interes;
            a.moratorio = m.moratorio;
            a.iva = m.iva;
            a.total = m.subtotal;
            r.traza.push_back(wxString::FromAscii(TextoDecimal(a.total, 2).c_str()));
            r.abonos.push_back(a);
        } else if (Centavos(m.pago) > 0) {
            r.traza.push_back("Aplicando pago incompleto ....");
            r.traza.push_back("Abono " + wxString::FromAscii(TextoDecimal(m.pago, 2).c_str()));
            llenaAbono();
            const cAplicacionPago p =
                AplicaPagoParcial(m.pago, m.moratorio, m.interes, m.saldo, m.iva, datos.tasa, &r.traza);
            a.moratorio = p.moratorio;
            a.interes = p.interes;
            a.capital = p.capital;
            a.iva = p.iva;
            a.total = p.total;
            r.abonos.push_back(a);
        }

        auto agregaDeposito = [&](double importe, const wxString& producto, int contratoid) {
            if (Centavos(importe) <= 0 || contratoid <= 0)
                return;
            d.clienteid = m.clienteid;
            CopiaCampo(d.clave, m.clave);
            d.numero = m.numero;
            CopiaCampo(d.serie, datos.serie);
            d.fecha = datos.hoy;
            d.importe = importe;
            CopiaCampo(d.producto, producto);
            d.efectivo = 0;
            d.contratoid = contratoid;
            d.concepto[0] = '\0';
            r.depositos.push_back(d);
        };
        agregaDeposito(m.garantia, m.productoGarantia, m.contratoGarantia);
        agregaDeposito(m.multa, m.productoMulta, m.contratoMulta);
    }
    if (r.abonos.empty() && r.depositos.empty())
        r.rechazo = wxString::FromUTF8("No ha capturado ningún pago, garantía ni multa");
    return r;
}

cAbonoIndividual ArmaAbonoIndividual(const cCapturaIndividual& c, const cAbonoPrestamo& abono)
{
    // Made from the work record by copy, so no new record writes its trace word.
    cAbonoIndividual r{abono, wxString(), CampoIndividual::Pago};
    double pago = 0;
    if (c.prestamoid < 1) {
        r.rechazo = wxString::FromUTF8("No ha seleccionado el préstamo");
        r.campo = CampoIndividual::Prestamo;
        return r;
    }
    wxString motivo;
    if (!LeeImporteCapturado(c.pago, pago, &motivo) || Centavos(pago) <= 0) {
        r.rechazo = motivo.empty() ? wxString::FromUTF8("Capture un pago mayor que cero, Verifique !!!")
                                   : motivo + ", Verifique !!!";
        return r;
    }
    if (!c.distribuido || Centavos(c.total) <= 0) {
        r.rechazo = wxString::FromUTF8("El pago no se pudo distribuir; no se capturó el abono");
        return r;
    }
    if (Centavos(pago) > Centavos(c.total)) {
        // The split applies no more than settles the loan; the rest would be
        // left out of the payment while the screen shows it typed.
        r.rechazo = wxString::Format(wxString::FromUTF8(
            "El pago de %s pasa de lo que liquida el préstamo %s: a lo más %s, Verifique !!!"),
            cMoneda(pago).Texto(), c.prestamo, cMoneda(c.total).Texto());
        return r;
    }
    cAbonoPrestamo& a = r.abono;
    a.clienteid = static_cast<int>(c.clienteid);
    a.prestamoid = static_cast<int>(c.prestamoid);
    a.numero = 0;
    a.campo4 = 0;
    CopiaCampo(a.serie, c.serie);
    a.fecha.Fija(c.fecha.anio, c.fecha.mes, c.fecha.dia);
    a.capital = c.capital;
    a.interes = c.interes;
    a.moratorio = c.moratorio;
    a.iva = c.iva;
    a.total = c.total;
    CopiaCampo(a.clave, c.clave.c_str());
    // The code goes only with the loan it was accepted for, and a bonus only with its code.
    a.autorizacionid = (c.autorizacionid >= 1 && c.prestamoAutorizado == c.prestamoid) ? c.autorizacionid : 0;
    a.bonificacioninteres = a.autorizacionid > 0 ? c.bonoInteres : 0;
    a.bonificacionmoratorio = a.autorizacionid > 0 ? c.bonoMoratorio : 0;
    return r;
}
