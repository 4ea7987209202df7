#ifndef KAVRO_BENCH_REVISAPDF_H
#define KAVRO_BENCH_REVISAPDF_H

// The check of a PDF a bare loop wrote: a whole file of the pages it drew,
// whose content streams show the texts it drew, in that order.

#include <string>
#include <vector>

namespace banco {

// Ends the run, saying why, unless archivo is a whole PDF of paginas pages
// whose content streams (inflated when compressed) hold each of textos as
// a drawn string "(texto)", in the order given (an empty text, which draws
// nothing, is passed over).
void RevisaPdf(const std::string& archivo, int paginas, const std::vector<std::string>& textos);

} // namespace banco

#endif
