/*
 * Keeps a process-wide list of clean-up steps that runs last-registered-first, either at Termina
 * or through an atexit handler; gLimpiando tells Envia whether a failed statement may still call
 * exit. Envia and Sql send parameterised statements and end the program on failure. Estado
 * records, at Marca, each growing table's highest key and a temporary copy of the rows that
 * change; Restaura then deletes and overwrites back to that point in one transaction.
 * EntraEnCarpetaDeTrabajo makes a working folder whose removal is registered as a clean-up.
 */
#include "Estado.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <filesystem>

namespace banco {

namespace {

std::vector<std::function<void()>>& Limpiezas()
{
    static std::vector<std::function<void()>> limpiezas;
    return limpiezas;
}

bool gLimpiando = false;

// Each step is moved out and popped before it runs, so a second call (Termina, then the exit
// handler) finds the list empty and runs nothing twice. Only std::exception is caught.
void Limpia()
{
    gLimpiando = true;
    std::vector<std::function<void()>>& limpiezas = Limpiezas();
    while (!limpiezas.empty()) {
        const std::function<void()> limpieza = std::move(limpiezas.back());
        limpiezas.pop_back();
        try {
            limpieza();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "a clean-up step failed (%s); what it was to remove stays\n", e.what());
        }
    }
    gLimpiando = false;
}

} // namespace

void AlTerminar(std::function<void()> limpieza)
{
    // The list is made before the handler is registered, so that it is still
    // there when the handler runs at exit.
    std::vector<std::function<void()>>& limpiezas = Limpiezas();
    // Initialised on the first call only, so the handler is registered once however many steps are
    // added.
    static const bool registrado = std::atexit(Limpia) == 0;
    if (!registrado)
        std::fprintf(stderr, "the clean-up at exit could not be registered\n");
    limpiezas.push_back(std::move(limpieza));
}

void Termina()
{
    Limpia();
}

PGresult* Envia(PGconn* c, const std::string& sql, const std::vector<std::string>& valores)
{
    std::vector<const char*> v;
    for (const auto& s : valores)
        v.push_back(s.c_str());
    // Parameters are sent as text with server-inferred types, and the result comes back as text.
    PGresult* r = PQexecParams(c, sql.c_str(), static_cast<int>(v.size()), nullptr, v.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s: %s", sql.c_str(), PQresultErrorMessage(r));
        PQclear(r);
        // Already on the way out: exit may not be called again; the step
        // ends and its transaction, if any, is given up.
        if (gLimpiando) {
            // Ends the aborted transaction so the remaining clean-up steps can still use the
            // connection.
            PQclear(PQexec(c, "rollback"));
            throw std::runtime_error(sql);
        }
        std::exit(2);
    }
    return r;
}

std::string Sql(PGconn* c, const std::string& sql, const std::vector<std::string>& valores)
{
    PGresult* r = Envia(c, sql, valores);
    // A NULL value also gives "", since PQgetvalue returns an empty string for it.
    std::string primera = PQntuples(r) > 0 && PQnfields(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return primera;
}

Estado& Estado::Nuevas(const std::string& tabla, const std::string& clave)
{
    m_nuevas.push_back({tabla, clave, ""});
    return *this;
}

Estado& Estado::Registros()
{
    return Nuevas("movimiento", "movimientoid")
        .Nuevas("abono", "abonoid")
        .Nuevas("tabulacion", "tabulacionid")
        .Nuevas("factura", "factura")
        .Nuevas("folio", "folio")
        .Nuevas("transaccion", "transaccionid")
        .Nuevas("kavro_prueba.bitacora_llamadas", "llamadaid");
}

Estado& Estado::Cambiadas(const std::string& tabla, const std::string& clave, const std::string& condicion)
{
    m_cambiadas.push_back({tabla, clave, condicion, "", ""});
    return *this;
}

void Estado::Marca()
{
    // coalesce makes an empty table's mark 0, so Restaura later deletes every row with a positive
    // key.
    for (Nueva& n : m_nuevas)
        n.marca = Sql(m_admin, "select coalesce(max(" + n.clave + "), 0) from " + n.tabla);
    int i = 0;
    for (Cambiada& c : m_cambiadas) {
        // The copies are temporary tables of m_admin's session, so Restaura must run on the same
        // connection. drop if exists lets Marca be called again.
        c.copia = "banco_copia_" + std::to_string(i++);
        // Quoted column names in attnum order, without dropped columns, so both sides of
        // Restaura's row assignment list the columns in the same order.
        c.columnas = Sql(m_admin, "select string_agg(quote_ident(attname), ', ' order by attnum) from pg_attribute "
                                  "where attrelid = $1::regclass and attnum > 0 and not attisdropped",
                         {c.tabla});
        Sql(m_admin, "drop table if exists " + c.copia);
        Sql(m_admin, "create temporary table " + c.copia + " as select * from " + c.tabla + " where " + c.condicion);
    }
}

void Estado::Restaura() const
{
    Sql(m_admin, "begin");
    for (const Nueva& n : m_nuevas)
        Sql(m_admin, "delete from " + n.tabla + " where " + n.clave + " > " + n.marca);
    for (const Cambiada& c : m_cambiadas)
        Sql(m_admin, "update " + c.tabla + " t set (" + c.columnas + ") = (select " + c.columnas + " from " + c.copia +
                         " k where k." + c.clave + " = t." + c.clave + ") where t." + c.clave + " in (select " +
                         c.clave + " from " + c.copia + ")");
    Sql(m_admin, "commit");
    std::string tablas;
    for (const Nueva& n : m_nuevas)
        tablas += (tablas.empty() ? "" : ", ") + n.tabla;
    for (const Cambiada& c : m_cambiadas)
        tablas += (tablas.empty() ? "" : ", ") + c.tabla;
    // vacuum runs after commit because PostgreSQL refuses it inside a transaction block.
    if (!tablas.empty())
        Sql(m_admin, "vacuum " + tablas);
}

bool EntraEnCarpetaDeTrabajo(const std::string& prefijo, const std::string& recurso)
{
    // CreateTempFileName creates a unique empty file; removing it and making a folder of the same
    // name keeps that unique name.
    const wxString carpeta = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/" + prefijo);
    wxRemoveFile(carpeta);
    if (!wxMkdir(carpeta))
        return false;
    // Registered before the copy, so a failed copy still leaves the folder to be removed. The step
    // first moves out to the temp directory, and it uses the error_code overloads so it throws
    // nothing.
    AlTerminar([ruta = std::string(carpeta.fn_str())] {
        std::error_code error;
        std::filesystem::current_path(std::filesystem::temp_directory_path(error), error);
        std::filesystem::remove_all(ruta, error);
    });
    return wxCopyFile(KAVRO_SOURCE_DIR "/resources/" + recurso, carpeta + "/" + recurso) &&
           wxSetWorkingDirectory(carpeta);
}

} // namespace banco
