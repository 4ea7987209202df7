#ifndef KAVRO_DATA_BUSQUEDA_H
#define KAVRO_DATA_BUSQUEDA_H

// The client search by key, name, surnames and group.

#include <wx/string.h>

#include <vector>

// The five filters, as typed: not trimmed, case kept.
struct cFiltroBusqueda
{
    wxString clave, nombre, paterno, materno, grupo;
};

// A client the search finds: key, name, surnames, group and status.
struct cClienteEncontrado
{
    wxString clave, nombre, paterno, materno, grupo, estatus;
};

// The clients the filters find (sbusquedacliente), in the server's order;
// none when the call fails.
std::vector<cClienteEncontrado> BuscaClientes(const cFiltroBusqueda& filtro);

#endif
