#ifndef KAVRO_DATA_CORTECAJA_H
#define KAVRO_DATA_CORTECAJA_H

// The reads of the cash cut of one day: its summary by movement type, its
// cash count by instrument, the detail of every movement, and the layout of
// its printed report.

#include "data/Valores.h"

#include <libpq-fe.h>
#include <wx/string.h>

#include <optional>

class cExcepcion;

// Which cut: a branch (0 for all of them), a day and a series.
struct cFiltroCorte
{
    int sucursalid = 0;
    cFecha fecha;
    wxString serie;
};

// Each part of the cut leaves its rows in gResultado, where its grid reads
// them from; the next call replaces them. A read the server refuses gives no
// rows, and its failure goes into falla unless falla holds an earlier one
// (the first failure is the one told).
// rcortecajaresumen, rcortecajatabulacion and rcortecajadetalle.
const PGresult* LeeCorteResumen(const cFiltroCorte& filtro, std::optional<cExcepcion>& falla);
const PGresult* LeeCorteTabulacion(const cFiltroCorte& filtro, std::optional<cExcepcion>& falla);
const PGresult* LeeCorteDetalle(const cFiltroCorte& filtro, std::optional<cExcepcion>& falla);

// The markup of the cut's report as the server lays it out (fcortecajaxml,
// its fourth column): the empty text when the server gives no row. Throws
// the server's text when the call fails.
wxString LeeCorteXml(const cFiltroCorte& filtro);

#endif
