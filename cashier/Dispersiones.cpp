/*
 * Turns the texts of the disbursement lists back into the records they stand for. Loan items are
 * written as reference, blank and amount, and are split again at their last blank so that
 * references holding blanks survive. The individual disbursement matches the chosen contract by
 * number and the loan by trimmed reference against fresh reads from the server, then throws a
 * message for the first missing piece. The group disbursement builds one record per member loan on
 * a single template record and refuses the whole group when any member lacks a contract.
 */
#include "cashier/Dispersiones.h"

#include "cashier/ListasCaptura.h"

#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Sesion.h"
#include "data/Traza.h"

wxString ElementoPrestamo(const cPrestamoPorDispersar& prestamo)
{
    return DeLatin1(prestamo.referencia.c_str()) + " " + cMoneda(prestamo.monto).Texto();
}

wxString MontoDeElemento(const wxString& elemento)
{
    // The amount is cleared when the text has no blank, since AfterLast then yields the whole
    // text: "I01-000002 5,000.00" gives "5,000.00", "I01" gives "".
    wxString monto = elemento.AfterLast(' ');
    if (!elemento.Contains(" "))
        monto.clear();
    return monto.Trim(true);
}

wxString ReferenciaDeElemento(const wxString& elemento)
{
    // "G0300 GIRASOLES 3,500.00" gives "G0300 GIRASOLES"; a text with no blank is returned whole.
    wxString referencia = elemento.Contains(" ") ? elemento.BeforeLast(' ') : elemento;
    return referencia.Trim(true);
}

void CompletaDispersionIndividual(cDispersion& dispersion, long clienteid, const wxString& contrato,
                                  const wxString& prestamo, bool* delPrestamo)
{
    // Every disbursement built here has product "00".
    CopiaCampo(dispersion.producto, "00");

    const long numero = EnteroDe(ALatin1(DespuesDelBlanco(contrato)).c_str());
    EscribeTraza(wxString::Format("Contrato --> %ld", numero));
    bool contratoEncontrado = false;
    // The first contract with that number wins.
    for (const cFilaContrato& c : ContratosDelCliente(clienteid))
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
        // The server's reference is trimmed on the right before it is compared with the Latin-1
        // bytes of the item's reference.
        if (RecortaDerecha(p.referencia.c_str()) == referencia) {
            EscribeTraza("Prestamo encontrado");
            dispersion.prestamoid = p.prestamoid;
            dispersion.monto = p.monto;
            prestamoEncontrado = true;
            break;
        }
    }
    // The traced amount is the loan's when it was found, otherwise whatever the record already
    // held.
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
    // Each row overwrites the same record and pushes a copy, so the caller's record ends up
    // holding the last member's values.
    for (const cPrestamoGrupoPorDispersar& p : LeePrestamosPorDispersarDelGrupo(DeLatin1(referencia.c_str()))) {
        dispersion.prestamoid = p.prestamoid;
        dispersion.clienteid = p.clienteid;
        CopiaCampo(dispersion.clave, p.clave);
        dispersion.numero = p.numero;
        CopiaCampo(dispersion.serie, gSerie);
        dispersion.fecha = cFecha::Hoy();
        dispersion.monto = p.monto;
        dispersion.contratoid = p.contratoid;
        EscribeTraza(TextoDecimal(dispersion.monto, 6));
        // A contratoid below 1 means the member has no account; their keys are joined as "A, B".
        if (dispersion.contratoid < 1)
            sinCuenta += (sinCuenta.empty() ? "" : ", ") + DeLatin1(dispersion.clave);
        dispersiones.push_back(dispersion);
    }

    if (dispersiones.empty())
        throw cExcepcion(wxString::FromUTF8("El grupo ") + DeLatin1(referencia.c_str()) +
                         wxString::FromUTF8(" no tiene préstamos por dispersar"));
    // Throwing discards the whole vector, so no member is disbursed on its own.
    if (!sinCuenta.empty())
        throw cExcepcion(wxString::FromUTF8("No se dispersó el grupo ") + DeLatin1(referencia.c_str()) +
                         wxString::FromUTF8(": estos integrantes no tienen cuenta para recibir la dispersión: ") +
                         sinCuenta);
    return dispersiones;
}
