#ifndef KAVRO_REPORTS_CORTECAJA_H
#define KAVRO_REPORTS_CORTECAJA_H

// What the cash cut does without a window: the rows it exports, the CSV
// text of "cortecaja.csv", the writing of a report file in place of the last
// one, and the choice of the starting branch.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <array>
#include <string>
#include <vector>

// One export row of the cash cut: 14 texts as the file holds them, in
// ISO-8859-1 (the server's own bytes), empty where nothing goes.
using cFilaCorte = std::array<std::string, 14>;

// The rows of the summary and cash-count part of the CSV file.
cFilaCorte FilaTitulosResumen();                       // TP, DESCRIPCIÓN, DEPOSITO, RETIRO, SALDO
cFilaCorte FilaResumen(const std::string& tp, const std::string& descripcion, const std::string& deposito,
                       const std::string& retiro, const std::string& saldo);
cFilaCorte FilaSeparador();                            // 14 empty texts
cFilaCorte FilaTitulosTabulacion();                    // INSTRUMENTO, CANTIDAD, TOTAL
cFilaCorte FilaTabulacion(const std::string& instrumento, const std::string& cantidad, const std::string& total);

// The title line between the two groups of the CSV file.
extern const char* const kTitulosDetalleCsv;

// The file's bytes: the summary rows, the detail title line and the detail
// rows, each row's texts joined with "|" and every line ended by CR LF. A
// "|" inside a text becomes a blank so every line keeps its 14 fields.
std::string TextoCsvCorte(const std::vector<cFilaCorte>& resumen, const std::vector<cFilaCorte>& detalle);

// Writes bytes as the file nombre of the working folder, in place of the one
// there, which stays as it was until the new one is whole. False, with the
// reason in error, when something that is not a file holds the name or the
// new one cannot be written (the disk's own reason).
bool ReemplazaArchivo(const wxString& nombre, const std::string& bytes, wxString& error);

// Whether a new file can take the name nombre: nothing is there, or a file
// is. False, with the reason in error, when a folder (or anything but a
// file) holds the name.
bool PuedeReemplazarse(const wxString& nombre, wxString& error);

// Removes the file nombre when it is there. False, with the reason in error,
// when it is there and cannot be removed.
bool QuitaArchivo(const wxString& nombre, wxString& error);

// The entry whose text equals the login branch's name, both in capitals
// (accented letters too, whatever the locale); -1 when none does.
int EntradaDeSucursal(const wxArrayString& entradas, const wxString& nombreSucursal);

#endif
