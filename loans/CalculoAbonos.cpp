#include "loans/CalculoAbonos.h"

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
// numeric rounding does, so the split is the server's to the cent.
void AplicaParte(long long debe, long long tasa, long long& resto, long long& parte, long long& iva)
{
    const long long ivaCompleto = (debe * tasa + 5000) / 10000;
    if (debe + ivaCompleto <= resto) {
        parte = debe;
        iva = ivaCompleto;
    } else {
        const long long divisor = 10000 + tasa;
        long long base = (2 * resto * 10000 + divisor) / (2 * divisor);
        if (base > debe)
            base = debe;
        if (base > resto)
            base = resto;
        parte = base;
        iva = resto - base;
    }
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
