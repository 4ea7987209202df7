#include "cashier/Dispersiones.h"

#include "cashier/ListasCaptura.h"

#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Sesion.h"
#include "data/Traza.h"

std::vector<cPrestamoPorDispersar> LeePrestamosPorDispersar(long clienteid)
{
    std::vector<cPrestamoPorDispersar> prestamos;
    Llama("select * from sprestamosxdispersar($1::integer)", cParametros().Entero(clienteid));
    for (int fila = 0; fila < Filas(gResultado); ++fila) {
        const cLectorFila l(gResultado, fila);
        cPrestamoPorDispersar p;
        l(0, p.prestamoid);
        p.referencia = l.Valor(1);
        l.Moneda(2, p.monto);
        prestamos.push_back(p);
    }
    LimpiaResultado();
    return prestamos;
}

std::vector<cContratoCliente> LeeContratosCliente(long clienteid)
{
    std::vector<cContratoCliente> contratos;
    Llama("select * from scontratoxcliente($1::integer)", cParametros().Entero(clienteid));
    for (int fila = 0; fila < Filas(gResultado); ++fila) {
        const cLectorFila l(gResultado, fila);
        cContratoCliente c;
        l(0, c.contratoid);
        c.producto = RecortaDerecha(l.Valor(3));
        l(8, c.numero);
        contratos.push_back(c);
    }
    LimpiaResultado();
    return contratos;
}

wxString ElementoPrestamo(const cPrestamoPorDispersar& prestamo)
{
    return DeLatin1(prestamo.referencia.c_str()) + " " + cMoneda(prestamo.monto).Texto();
}

wxString MontoDeElemento(const wxString& elemento)
{
    wxString monto = elemento.AfterLast(' ');
    if (!elemento.Contains(" "))
        monto.clear();
    return monto.Trim(true);
}

wxString ReferenciaDeElemento(const wxString& elemento)
{
    wxString referencia = elemento.Contains(" ") ? elemento.BeforeLast(' ') : elemento;
    return referencia.Trim(true);
}

void CompletaDispersionIndividual(cDispersion& dispersion, long clienteid, const wxString& contrato,
                                  const wxString& prestamo, bool* delPrestamo)
{
    CopiaCampo(dispersion.producto, "00");

    const long numero = EnteroDe(ALatin1(DespuesDelBlanco(contrato)).c_str());
    EscribeTraza(wxString::Format("Contrato --> %ld", numero));
    bool contratoEncontrado = false;
    for (const cContratoCliente& c : LeeContratosCliente(clienteid))
        if (c.numero == numero) {
            EscribeTraza("contratoid encontrado ");
            dispersion.contratoid = c.contratoid;
            contratoEncontrado = true;
            break;
        }

    const std::string referencia = ALatin1(ReferenciaDeElemento(prestamo));
    EscribeTraza("Buscar -" + DeLatin1(referencia.c_str()) + "-");
    bool prestamoEncontrado = false;
    for (const cPrestamoPorDispersar& p : LeePrestamosPorDispersar(clienteid)) {
        EscribeTraza("-" + DeLatin1(p.referencia.c_str()) + "-");
        if (RecortaDerecha(p.referencia.c_str()) == referencia) {
            EscribeTraza("Prestamo encontrado");
            dispersion.prestamoid = p.prestamoid;
            dispersion.monto = p.monto;
            prestamoEncontrado = true;
            break;
        }
    }
    EscribeTraza(TextoDecimal(dispersion.monto, 6));

    // A record without its contract or its loan would be refused only when
    // the whole transaction is registered.
    if (delPrestamo != nullptr)
        *delPrestamo = prestamo.empty() || !prestamoEncontrado;
    if (prestamo.empty())
        throw cExcepcion(wxString::FromUTF8("Seleccione el préstamo que se va a dispersar"));
    if (!prestamoEncontrado)
        throw cExcepcion(wxString::FromUTF8("El préstamo ") + DeLatin1(referencia.c_str()) +
                         wxString::FromUTF8(" ya no está entre los préstamos por dispersar del cliente"));
    if (contrato.empty())
        throw cExcepcion(wxString::FromUTF8("Seleccione el contrato que recibe la dispersión"));
    if (!contratoEncontrado)
        throw cExcepcion(wxString::FromUTF8("El contrato ") + contrato +
                         wxString::FromUTF8(" ya no está entre los contratos del cliente"));
}

std::vector<cDispersion> DispersionesDelGrupo(cDispersion& dispersion, const wxString& grupo)
{
    CopiaCampo(dispersion.producto, "00");
    const std::string referencia = ALatin1(AntesDelBlanco(grupo));
    EscribeTraza("Buscar -" + DeLatin1(referencia.c_str()) + "-");

    std::vector<cDispersion> dispersiones;
    wxString sinCuenta;
    Llama("select * from sprestamosxdispersarg($1::text)", cParametros().Texto(referencia.c_str()));
    for (int fila = 0; fila < Filas(gResultado); ++fila) {
        const cLectorFila l(gResultado, fila);
        l(0, dispersion.prestamoid);
        l(1, dispersion.clienteid);
        l(2, dispersion.clave);
        l(3, dispersion.numero);
        CopiaCampo(dispersion.serie, gSerie);
        dispersion.fecha = cFecha::Hoy();
        l.Moneda(5, dispersion.monto);
        l(6, dispersion.contratoid);
        EscribeTraza(TextoDecimal(dispersion.monto, 6));
        if (dispersion.contratoid < 1)
            sinCuenta += (sinCuenta.empty() ? "" : ", ") + DeLatin1(dispersion.clave);
        dispersiones.push_back(dispersion);
    }
    LimpiaResultado();

    if (dispersiones.empty())
        throw cExcepcion(wxString::FromUTF8("El grupo ") + DeLatin1(referencia.c_str()) +
                         wxString::FromUTF8(" no tiene préstamos por dispersar"));
    if (!sinCuenta.empty())
        throw cExcepcion(wxString::FromUTF8("No se dispersó el grupo ") + DeLatin1(referencia.c_str()) +
                         wxString::FromUTF8(": estos integrantes no tienen cuenta para recibir la dispersión: ") +
                         sinCuenta);
    return dispersiones;
}
