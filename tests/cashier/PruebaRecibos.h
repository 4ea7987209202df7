#ifndef KAVRO_TESTS_CASHIER_PRUEBARECIBOS_H
#define KAVRO_TESTS_CASHIER_PRUEBARECIBOS_H

// Receipt tests against the demo database: cashier A01 of branch 1, working
// in a throwaway folder that holds the receipt form, with the desktop's
// "open" recorded instead of done. Folios are made by registering real
// transactions.

#include "LeePdf.h"
#include "PruebaPantalla.h"
#include "Raton.h"
#include "RegistroEscritorio.h"
#include "data/Valores.h"

#include <wx/string.h>
#include <wx/toolbar.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class wxWindow;

// One deposit of the transaction: client, member number, contract, amount.
struct cDepositoPrueba
{
    int cliente;
    int numero;
    int contrato;
    double importe;
};

class PruebaRecibos : public demo::PruebaRegistros
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers what llena puts into the pending maps in one transaction of
    // that date and returns its first folio.
    int Registra(const cFecha& fecha, const std::function<void()>& llena);
    // Registers the deposits in one transaction of that date and returns its
    // first folio.
    int RegistraDepositos(const std::vector<cDepositoPrueba>& depositos, const cFecha& fecha = cFecha::Hoy());
    // Registers the disbursement of a new loan of client 4 into contract 12.
    int RegistraDispersion(const cFecha& fecha = cFecha::Hoy());

    // A file of the working folder.
    std::string Archivo(const std::string& nombre) const { return carpeta.Archivo(nombre); }
    bool Existe(const std::string& nombre) const;
    void Escribe(const std::string& nombre, const std::string& contenido) const;
    std::string Lee(const std::string& nombre) const;

    // The text of a receipt function called on the cashier's own connection,
    // as the bytes the server sends (ISO-8859-1).
    std::string TextoDelServidor(const std::string& funcion, int folio, int clave);

    // Puts a program named pdftk that runs the shell script cuerpo first on
    // PATH while the test lasts.
    void PdftkFalso(const std::string& cuerpo);
    void QuitaPdftkFalso();

    lectura::CarpetaTemporal carpeta;
    RegistroEscritorio escritorio;

private:
    wxString m_anterior;
    std::string m_path;
    lectura::CarpetaTemporal m_programas;
};

// The folio as the receipts show it: "A01-001234".
std::string NumeroFolio(int folio);

// The fields of every page of a PDF as pdftk reads them: page n (from 1) ->
// field name -> value. pdftk names the fields of the second and later copies
// of the form "<n-1>.<name>".
std::vector<std::map<std::string, std::string>> CamposPorPagina(const std::string& pdf, int paginas);

#endif
