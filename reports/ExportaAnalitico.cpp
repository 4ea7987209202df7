/*
 * Describes the two movement analytics and writes them as files in the working folder. TextoCsv
 * and EscribePdf read the same column list of a cDefinicionAnalitico, so both files show the same
 * fields in the same order. ExportaPdf and ExportaCsv resolve the file name against the current
 * folder, refuse a path held by anything but a file, and write the file. They hand it to the
 * desktop only on success, and any failure ends in an error box.
 */
#include "reports/ExportaAnalitico.h"

#include "data/Traza.h"
#include "platform/Archivos.h"
#include "ui/Dialogos.h"

#include <wx/filefn.h>
#include <wx/filename.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// The seven widths add up to 200 mm (six of 20 plus 80), and the loan report's nine add up to 200
// mm as well (three of 25, five of 20 and one of 25).
const cDefinicionAnalitico kAnaliticoHaberes = {
    "detallemovimientos.pdf",
    "detallemovimientos.csv",
    "ANALITICO DE MOVIMIENTOS DE HABERES",
    {{"FECHA", 20, wxPDF_ALIGN_LEFT},
     {"SERIE", 20, wxPDF_ALIGN_LEFT},
     {"FOLIO", 20, wxPDF_ALIGN_LEFT},
     {"DEPOSITO", 20, wxPDF_ALIGN_RIGHT},
     {"RETIRO", 20, wxPDF_ALIGN_RIGHT},
     {"SALDO", 20, wxPDF_ALIGN_RIGHT},
     {"CONCEPTO", 80, wxPDF_ALIGN_LEFT}},
};

const cDefinicionAnalitico kAnaliticoPrestamos = {
    "detalleprestamos.pdf",
    "detalleprestamos.csv",
    "ANALITICO DE MOVIMIENTOS DE PRESTAMOS",
    {{"FECHA", 25, wxPDF_ALIGN_LEFT},
     {"SERIE", 25, wxPDF_ALIGN_LEFT},
     {"FOLIO", 25, wxPDF_ALIGN_LEFT},
     {"CAPITAL", 20, wxPDF_ALIGN_RIGHT},
     {"INTERES", 20, wxPDF_ALIGN_RIGHT},
     {"MORATORIO", 20, wxPDF_ALIGN_RIGHT},
     {"IVA", 20, wxPDF_ALIGN_RIGHT},
     {"TOTAL", 20, wxPDF_ALIGN_RIGHT},
     {"SALDO", 25, wxPDF_ALIGN_RIGHT}},
};

void AgregaCampoCsv(std::string& destino, const wxString& texto)
{
    // In UTF-8 the byte of "|" never occurs inside another character.
    const wxScopedCharBuffer utf8 = texto.utf8_str();
    for (const char* p = utf8.data(); *p != '\0'; ++p)
        destino += *p == '|' ? ' ' : *p;
}

std::string TextoCsv(const cDefinicionAnalitico& definicion, const cFilasReporte& tabla)
{
    std::string texto;
    // A rough guess of 96 bytes per row; a larger table only makes the string grow.
    texto.reserve(64 + tabla.size() * 96);
    for (size_t i = 0; i < definicion.columnas.size(); ++i) {
        if (i > 0)
            texto += '|';
        texto += definicion.columnas[i].titulo;
    }
    texto += "\r\n";
    const size_t campos = definicion.columnas.size();
    for (const wxArrayString& fila : tabla) {
        // Every line gets exactly as many fields as the report has columns: a short row is padded
        // with empty fields and extra fields are dropped, so a two-field row under three columns
        // gives "a|b|".
        for (size_t i = 0; i < campos; ++i) {
            if (i > 0)
                texto += '|';
            if (i < fila.GetCount())
                AgregaCampoCsv(texto, fila[i]);
        }
        texto += "\r\n";
    }
    return texto;
}

wxString RutaTrabajo(const char* archivo)
{
    wxFileName nombre(archivo);
    // Resolved against the process's current folder, so the file lands wherever that folder is
    // when the export runs.
    nombre.MakeAbsolute();
    return nombre.GetFullPath();
}

namespace {

wxString Motivo(const wxString& ruta, int numero)
{
    return wxString::Format("No se pudo escribir el archivo %s: %s", ruta, wxString::FromUTF8(std::strerror(numero)));
}

// A folder in the file's place is not replaced. An old file stays until the
// new one, written whole beside it, is renamed over it.
bool AdmiteArchivo(const wxString& ruta, wxString& error)
{
    if (!wxFileName::Exists(ruta, wxFILE_EXISTS_ANY) || wxFileExists(ruta))
        return true;
    error = Motivo(ruta, EISDIR);
    return false;
}

} // namespace

bool EscribeArchivo(const wxString& ruta, const std::string& bytes, wxString& error)
{
    return AdmiteArchivo(ruta, error) && EscribeArchivoEntero(ruta, bytes, error);
}

bool EscribePdf(const cDefinicionAnalitico& definicion, const cFilasReporte& bloque, const cFilasReporte& tabla,
                const wxString& ruta, wxString& error)
{
    // Checked before the document is built, so no PDF is laid out for a path it could never be
    // saved to.
    if (!AdmiteArchivo(ruta, error))
        return false;
    pdfReporte reporte(definicion.titulo);
    wxArrayString titulos;
    wxArrayDouble anchos, anchosBloque;
    wxArrayInt alineaciones, alineacionesBloque;
    for (const cColumnaInforme& c : definicion.columnas) {
        titulos.Add(c.titulo);
        anchos.Add(c.ancho);
        alineaciones.Add(c.alineacion);
    }
    // The key/value block has two left-aligned columns: 30 mm for the label and 50 mm for its
    // value.
    anchosBloque.Add(30);
    anchosBloque.Add(50);
    alineacionesBloque.Add(wxPDF_ALIGN_LEFT);
    alineacionesBloque.Add(wxPDF_ALIGN_LEFT);
    // wxPdfDocument replaces "{nb}" with the total number of pages when the document is closed.
    reporte.AliasNbPages("{nb}");
    reporte.lineas = 0;
    reporte.ImprimeDatos(bloque, anchosBloque, alineacionesBloque);
    reporte.ImprimeTabla(tabla, anchos, titulos, alineaciones, static_cast<int>(definicion.columnas.size()));
    if (!reporte.SaveAsFile(ruta)) {
        error = reporte.SaveError();
        return false;
    }
    return true;
}

void ExportaPdf(const cDefinicionAnalitico& definicion, const cFilasReporte& bloque, const cFilasReporte& tabla)
{
    const wxString ruta = RutaTrabajo(definicion.archivoPdf);
    wxString error;
    if (EscribePdf(definicion, bloque, tabla, ruta, error))
        MuestraEnEscritorio(ruta);
    else
        CajaError(error);
}

void ExportaCsv(const cDefinicionAnalitico& definicion, const cFilasReporte& tabla)
{
    EscribeTraza("Generar Archivo CSV");
    const wxString ruta = RutaTrabajo(definicion.archivoCsv);
    wxString error;
    // The CSV carries only the table; the key/value block goes into the PDF alone.
    if (EscribeArchivo(ruta, TextoCsv(definicion, tabla), error))
        MuestraEnEscritorio(ruta);
    else
        CajaError(error);
}
