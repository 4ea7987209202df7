#include "reports/CorteCaja.h"

#include "platform/Archivos.h"

#include "data/Conexion.h"

#include <wx/filefn.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

const char* const kTitulosDetalleCsv = "TP|CLAVE|SERIE|FOLIO|FACTURA|POLIZA|DEPOSITO|RETIRO|INTERES|MORATORIO|IVA|ISR|IDE|TOTAL";

cFilaCorte FilaTitulosResumen()
{
    return FilaResumen("TP", wxString::FromUTF8("DESCRIPCIÓN"), "DEPOSITO", "RETIRO", "SALDO");
}

cFilaCorte FilaResumen(const wxString& tp, const wxString& descripcion, const wxString& deposito,
                       const wxString& retiro, const wxString& saldo)
{
    cFilaCorte fila;
    fila[0] = tp;
    fila[1] = descripcion;
    fila[6] = deposito;
    fila[7] = retiro;
    fila[8] = saldo;
    return fila;
}

cFilaCorte FilaSeparador()
{
    return cFilaCorte();
}

cFilaCorte FilaTitulosTabulacion()
{
    return FilaTabulacion("INSTRUMENTO", "CANTIDAD", "TOTAL");
}

cFilaCorte FilaTabulacion(const wxString& instrumento, const wxString& cantidad, const wxString& total)
{
    cFilaCorte fila;
    fila[0] = instrumento;
    fila[6] = cantidad;
    fila[7] = total;
    return fila;
}

namespace {

// The row's texts in ISO-8859-1, in one pass over their characters: '?'
// for one outside it (as ALatin1 does), a blank for "|".
void AgregaLinea(std::string& texto, const cFilaCorte& fila)
{
    for (size_t i = 0; i < fila.size(); ++i) {
        if (i > 0)
            texto += '|';
        const wxString& campo = fila[i];
        const wchar_t* c = campo.wc_str();
        for (size_t k = 0, n = campo.length(); k < n; ++k) {
            const wchar_t v = c[k];
            texto += v == L'|' ? ' ' : (v >= 1 && v <= 0xFF) ? static_cast<char>(v) : '?';
        }
    }
    texto += "\r\n";
}

} // namespace

std::string TextoCsvCorte(const std::vector<cFilaCorte>& resumen, const std::vector<cFilaCorte>& detalle)
{
    std::string texto;
    texto.reserve((resumen.size() + detalle.size() + 1) * 120);
    for (const cFilaCorte& fila : resumen)
        AgregaLinea(texto, fila);
    texto += kTitulosDetalleCsv;
    texto += "\r\n";
    for (const cFilaCorte& fila : detalle)
        AgregaLinea(texto, fila);
    return texto;
}

bool QuitaArchivo(const wxString& nombre, wxString& error)
{
    if (!wxFileExists(nombre) && !wxDirExists(nombre))
        return true;
    // The reason is told in the program's own words below, not in the
    // toolkit's log.
    wxLogNull sinLog;
    if (wxFileExists(nombre) && wxRemoveFile(nombre))
        return true;
    error = wxString::Format(wxString::FromUTF8("No se pudo reemplazar el archivo %s: ciérrelo si otro programa "
                                                "lo tiene abierto e intente de nuevo"),
                             nombre);
    return false;
}

bool ReemplazaArchivo(const wxString& nombre, const std::string& bytes, wxString& error)
{
    if (!QuitaArchivo(nombre, error))
        return false;
    return EscribeArchivoEntero(nombre, bytes, error);
}

int EntradaDeSucursal(const wxArrayString& entradas, const wxString& nombreSucursal)
{
    const wxString buscado = Mayusculas(nombreSucursal);
    for (size_t i = 0; i < entradas.size(); ++i)
        if (Mayusculas(entradas[i]) == buscado)
            return static_cast<int>(i);
    return -1;
}
