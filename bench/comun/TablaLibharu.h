#ifndef KAVRO_BENCH_TABLALIBHARU_H
#define KAVRO_BENCH_TABLALIBHARU_H

// The bare libharu side of the savings-analytic report: the same pages,
// header, key/value block, title lines and table cells as pdfReporte draws,
// drawn directly with libharu.

#include <hpdf.h>

#include <string>
#include <vector>

namespace banco {

const double kPuntos = 72 / 25.4;   // points per mm

// The savings analytic's columns: titles, widths (mm), alignments.
extern const char* const kTitulos[7];
extern const double kAnchos[7];
extern const int kAlineaciones[7];

// The report of a 7-row key/value block and the rows (seven ISO-8859-1
// texts each) into archivo; "kavro.png" of the working folder is the logo.
// Saves the document as the program saves every file it writes: to a
// temporary name beside archivo, flushed to the disk, then renamed over it.
// False, with nothing left behind, when any step fails.
bool GuardaPdfSeguro(HPDF_Doc pdf, const std::string& archivo);

void LibharuImprimeTabla(const std::vector<std::vector<std::string>>& filas, const std::string& archivo);

// The pages LibharuImprimeTabla draws for so many rows.
int PaginasTabla(size_t filas);

// One column's texts of every row, in order: what a check looks for.
std::vector<std::string> Columna(const std::vector<std::vector<std::string>>& filas, size_t columna);

} // namespace banco

#endif
