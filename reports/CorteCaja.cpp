#include "reports/CorteCaja.h"

#include "platform/Archivos.h"

#include "data/Latin1.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

const char* const kTitulosDetalleCsv = "TP|CLAVE|SERIE|FOLIO|FACTURA|POLIZA|DEPOSITO|RETIRO|INTERES|MORATORIO|IVA|ISR|IDE|TOTAL";

cFilaCorte FilaTitulosResumen()
{
    return FilaResumen("TP", "DESCRIPCI\xD3N", "DEPOSITO", "RETIRO", "SALDO");
}

cFilaCorte FilaResumen(const std::string& tp, const std::string& descripcion, const std::string& deposito,
                       const std::string& retiro, const std::string& saldo)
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

cFilaCorte FilaTabulacion(const std::string& instrumento, const std::string& cantidad, const std::string& total)
{
    cFilaCorte fila;
    fila[0] = instrumento;
    fila[6] = cantidad;
    fila[7] = total;
    return fila;
}

namespace {

// The length of the row's line: its texts, 13 separators and CR LF.
size_t LargoLinea(const cFilaCorte& fila)
{
    size_t largo = fila.size() + 1;
    for (const std::string& campo : fila)
        largo += campo.size();
    return largo;
}

// The row's line written at p, each text copied whole with a blank for a
// "|" of its own. Returns where the line ends.
char* EscribeLinea(char* p, const cFilaCorte& fila)
{
    for (size_t i = 0; i < fila.size(); ++i) {
        if (i > 0)
            *p++ = '|';
        const char* c = fila[i].data();
        const size_t n = fila[i].size();
        for (size_t k = 0; k < n; ++k)
            p[k] = c[k] == '|' ? ' ' : c[k];
        p += n;
    }
    *p++ = '\r';
    *p++ = '\n';
    return p;
}

} // namespace

std::string TextoCsvCorte(const std::vector<cFilaCorte>& resumen, const std::vector<cFilaCorte>& detalle)
{
    const size_t titulos = std::strlen(kTitulosDetalleCsv);
    size_t largo = titulos + 2;
    for (const cFilaCorte& fila : resumen)
        largo += LargoLinea(fila);
    for (const cFilaCorte& fila : detalle)
        largo += LargoLinea(fila);
    // Sized once and written in place: a busy day's file is most of a megabyte.
    std::string texto(largo, '\0');
    char* p = texto.data();
    for (const cFilaCorte& fila : resumen)
        p = EscribeLinea(p, fila);
    p = std::copy(kTitulosDetalleCsv, kTitulosDetalleCsv + titulos, p);
    *p++ = '\r';
    *p++ = '\n';
    for (const cFilaCorte& fila : detalle)
        p = EscribeLinea(p, fila);
    return texto;
}

namespace {

wxString NoSeReemplaza(const wxString& nombre)
{
    return wxString::Format(wxString::FromUTF8("No se pudo reemplazar el archivo %s: ciérrelo si otro programa "
                                               "lo tiene abierto e intente de nuevo"),
                            nombre);
}

} // namespace

bool QuitaArchivo(const wxString& nombre, wxString& error)
{
    if (!wxFileExists(nombre) && !wxDirExists(nombre))
        return true;
    // The reason is told in the program's own words below, not in the
    // toolkit's log.
    wxLogNull sinLog;
    if (wxFileExists(nombre) && wxRemoveFile(nombre))
        return true;
    error = NoSeReemplaza(nombre);
    return false;
}

bool PuedeReemplazarse(const wxString& nombre, wxString& error)
{
    if (!wxFileName::Exists(nombre, wxFILE_EXISTS_ANY) || wxFileExists(nombre))
        return true;
    error = NoSeReemplaza(nombre);
    return false;
}

bool ReemplazaArchivo(const wxString& nombre, const std::string& bytes, wxString& error)
{
    // The new file is renamed over the old one once it is whole: a failed
    // write leaves the old file as it was.
    return PuedeReemplazarse(nombre, error) && EscribeArchivoEntero(nombre, bytes, error);
}

int EntradaDeSucursal(const wxArrayString& entradas, const wxString& nombreSucursal)
{
    const wxString buscado = Mayusculas(nombreSucursal);
    for (size_t i = 0; i < entradas.size(); ++i)
        if (Mayusculas(entradas[i]) == buscado)
            return static_cast<int>(i);
    return -1;
}
