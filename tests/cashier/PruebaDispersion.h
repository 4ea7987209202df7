#ifndef KAVRO_TESTS_CASHIER_PRUEBADISPERSION_H
#define KAVRO_TESTS_CASHIER_PRUEBADISPERSION_H

// A demo-database test of the disbursements, the bulk import and the folio
// cancellation: cashier A01 of branch 1, with clients, contracts, loans and
// groups of its own made fresh for every test, so tests may run side by side.

#include "Registros.h"

#include "data/Transaccion.h"
#include "ui/Dialogos.h"

#include <gtest/gtest.h>
#include <wx/event.h>
#include <wx/odcombo.h>

#include <string>
#include <vector>

namespace demo {

class PruebaDispersion : public PruebaRegistros
{
protected:
    void SetUp() override
    {
        PruebaRegistros::SetUp();
        gAnchoCaracter = 8;
    }

    // A name unique to this test run: the prefix, the session's pid and a count.
    std::string Unico(const std::string& prefijo)
    {
        return prefijo + std::to_string(pid) + "-" + std::to_string(++m_cuenta);
    }

    // A client of branch 1, with its key; grupo 0 for none.
    int NuevoCliente(const std::string& clave, const std::string& nombre = "Cliente", int grupo = 0)
    {
        return std::stoi(Admin("insert into cliente(sucursalid, clave, nombre, paterno, materno, grupoid) "
                               "values (1, $1, $2, 'Prueba', 'Caja', $3::integer) returning clienteid",
                               {clave, nombre, std::to_string(grupo)}));
    }

    struct Contrato
    {
        int id;
        long numero;
    };
    Contrato NuevoContrato(int cliente, const std::string& producto, double saldo = 0)
    {
        const std::string id = std::to_string(PruebaBD::NuevoContrato(cliente, producto, saldo));
        return {std::stoi(id), std::stol(Admin("select numero from contrato where contratoid = $1::integer", {id}))};
    }

    // A loan of branch 1 waiting for the disbursement of monto in one part.
    int NuevoPrestamo(int cliente, double monto, const std::string& referencia, int grupo = 0, int numero = 0)
    {
        const std::string id =
            Admin("insert into prestamo(sucursalid, productoaid, tipo, clienteid, grupoid, numero, estatusprestamoid, "
                  "referencia, monto) values (1, case when $3::integer > 0 then 'G1' else 'I1' end, 'IND', $1::integer, "
                  "$3::integer, $4::integer, 1, $5, $2::numeric) returning prestamoid",
                  {std::to_string(cliente), std::to_string(monto), std::to_string(grupo), std::to_string(numero),
                   referencia});
        Admin("insert into ministracion(prestamoid, noministracion, fecha, monto, sucursalid) "
              "values ($1::integer, 1, current_date, $2::numeric, 1)",
              {id, std::to_string(monto)});
        return std::stoi(id);
    }

    // A group with an id and reference of this test's own.
    int NuevoGrupo(std::string& referencia)
    {
        const int id = 1000000 + pid * 10 + (++m_grupos);
        referencia = "T" + std::to_string(id);
        Admin("insert into grupo(grupoid, referencia, nombre) values ($1::integer, $2, 'GRUPO DE PRUEBA')",
              {std::to_string(id), referencia});
        return id;
    }

    std::string Valor(const std::string& sql, const std::string& id) { return Admin(sql, {id}); }

    // Calls of one function in the call log, in order.
    std::vector<Llamada> LlamadasDe(const std::string& funcion) const
    {
        std::vector<Llamada> salida;
        for (const Llamada& l : Llamadas())
            if (l.funcion == funcion)
                salida.push_back(l);
        return salida;
    }

    // Chooses an item of a list as the user would, selection event included.
    static void Elige(wxOwnerDrawnComboBox* lista, int indice)
    {
        lista->SetSelection(indice);
        wxCommandEvent evento(wxEVT_COMBOBOX, lista->GetId());
        evento.SetInt(indice);
        evento.SetEventObject(lista);
        lista->GetEventHandler()->ProcessEvent(evento);
    }

    // True when the trace holds these lines in this order, one after another.
    static bool EnOrden(const std::string& traza, const std::vector<std::string>& lineas)
    {
        std::string esperado;
        for (const std::string& l : lineas)
            esperado += l + "\n";
        return ("\n" + traza).find("\n" + esperado) != std::string::npos;
    }

    static std::vector<wxString> Elementos(wxOwnerDrawnComboBox* lista)
    {
        std::vector<wxString> elementos;
        for (unsigned i = 0; i < lista->GetCount(); ++i)
            elementos.push_back(lista->GetString(i));
        return elementos;
    }

private:
    int m_cuenta = 0;
    int m_grupos = 0;
};

} // namespace demo

#endif
