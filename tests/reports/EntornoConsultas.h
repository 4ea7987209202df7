#ifndef KAVRO_TESTS_ENTORNOCONSULTAS_H
#define KAVRO_TESTS_ENTORNOCONSULTAS_H

// The balance queries and analytics against the demo database, as cashier
// A01 of branch 1 sees them: a working folder of the test's own (with the
// program's logo) into which the exports go, the desktop's open action
// recorded instead of run, and clients, contracts and movements of the
// test's own.

#include "BaseDemo.h"
#include "LeePdf.h"
#include "PruebaPantalla.h"

#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

class PruebaConsultas : public demo::PruebaRegistros
{
protected:
    void SetUp() override;
    void TearDown() override;

    int NuevoCliente(const std::string& nombre, const std::string& paterno, const std::string& materno);
    int NuevoContrato(int cliente, const std::string& producto, double saldo);
    // Movements of a contract as the counter registered them in the past, in
    // one transaction and folio, with the contract's balance moved by them:
    // tipo "D" or "R", day as year-month-day.
    void Movimiento(int contrato, const std::string& tipo, const std::string& dia, double importe,
                    const std::string& concepto);
    // n deposits of 1.00 each on consecutive days from 2025-01-01.
    void Depositos(int contrato, int n);
    // A deposit registered at the counter today, through cTransaccion::Registra.
    void DepositaHoy(int cliente, int contrato, const char* producto, double importe);

    std::vector<std::string> Nombres() const;

    // The bytes of a file of the working folder; "" when it cannot be read.
    std::string Lee(const std::string& nombre) const;
    std::string Ruta(const std::string& nombre) const { return carpeta->Archivo(nombre); }

    std::unique_ptr<lectura::CarpetaTemporal> carpeta;
    wxString anterior;
    std::vector<wxString> abiertos;   // files handed to the desktop
    std::string clave;                // of the last client made
};


#endif
