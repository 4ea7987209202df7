#ifndef KAVRO_REPORTS_EXPORTAANALITICO_H
#define KAVRO_REPORTS_EXPORTAANALITICO_H

// The PDF and CSV exports of a movement analytic: what each report is
// (files, title, columns), the CSV text, and the writing of both files into
// the working folder. A file is handed to the desktop only once it has been
// written whole.

#include "reports/pdfReporte.h"

#include <wx/string.h>

#include <string>
#include <vector>

struct cColumnaInforme
{
    const char* titulo;
    double ancho;    // mm
    int alineacion;  // wxPDF_ALIGN_*
};

struct cDefinicionAnalitico
{
    const char* archivoPdf;
    const char* archivoCsv;
    const char* titulo;
    std::vector<cColumnaInforme> columnas;
};

extern const cDefinicionAnalitico kAnaliticoHaberes;
extern const cDefinicionAnalitico kAnaliticoPrestamos;

// Adds a field as the CSV holds it, in UTF-8: a "|" inside it becomes a
// blank, so that the line keeps its number of fields.
void AgregaCampoCsv(std::string& destino, const wxString& texto);

// The whole CSV file in UTF-8 without signature bytes: the column titles,
// then one line per table row, fields joined with "|", every line ended by
// CR LF.
std::string TextoCsv(const cDefinicionAnalitico& definicion, const cFilasReporte& tabla);

// Writes the bytes as the file's whole content, replacing what it held.
// False, with the reason in error, when the file cannot be written.
bool EscribeArchivo(const wxString& ruta, const std::string& bytes, wxString& error);

// The report with the key/value block and the table, saved over the PDF
// file. False, with the reason in error, when the old file cannot be
// removed or the new one cannot be written.
bool EscribePdf(const cDefinicionAnalitico& definicion, const cFilasReporte& bloque, const cFilasReporte& tabla,
                const wxString& ruta, wxString& error);

// The absolute path of a file of the working folder.
wxString RutaTrabajo(const char* archivo);

// The export handlers' common end: writes the file (the PDF or the CSV),
// then opens it on the desktop; a file that could not be written is
// reported in an "Error" box and is not opened.
void ExportaPdf(const cDefinicionAnalitico& definicion, const cFilasReporte& bloque, const cFilasReporte& tabla);
void ExportaCsv(const cDefinicionAnalitico& definicion, const cFilasReporte& tabla);

#endif
