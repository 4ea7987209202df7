/*
 * Runs SQL statements over libpq and turns each outcome into a Respuesta that tests can compare as
 * text. When a connection speaks LATIN1, parameters are converted from UTF-8 before sending, and
 * results and messages are converted back to UTF-8. The PruebaServidor helpers build on Ejecuta:
 * Huellas snapshots per-table digests, Cambiadas compares two snapshots, and TransaccionPropia
 * takes a transaction id as demo cashier 1.
 */
#include "Servidor.h"

namespace demo {

namespace {

// Widens each byte of 0x80 or above into a two-byte UTF-8 sequence. For example 0xF1 becomes 0xC3
// (0xC0 | 3) and 0xB1 (0x80 | 0x31). ASCII bytes are copied unchanged, and reading stops at the
// first NUL.
std::string Utf8DeLatin1(const char* texto)
{
    std::string r;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(texto); *p; ++p) {
        if (*p < 0x80) {
            r += static_cast<char>(*p);
        } else {
            r += static_cast<char>(0xC0 | (*p >> 6));
            r += static_cast<char>(0x80 | (*p & 0x3F));
        }
    }
    return r;
}

// Collapses each lead byte of the form 110xxxxx and its following byte into one byte. For example
// 0xC3 0xB1 gives (0x03 << 6) | 0x31 = 0xF1. Any other byte, including a lead byte in the last
// position, is copied as it is.
std::string Latin1DeUtf8(const std::string& texto)
{
    std::string r;
    for (size_t i = 0; i < texto.size(); ++i) {
        const unsigned char c = texto[i];
        if ((c & 0xE0) == 0xC0 && i + 1 < texto.size()) {
            r += static_cast<char>(((c & 0x1F) << 6) | (texto[i + 1] & 0x3F));
            ++i;
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

} // namespace

// Every row ends in "\n", even the last one, so a single count comes back as "0\n". No rows gives
// "".
std::string Respuesta::Texto() const
{
    std::string t;
    for (const auto& fila : filas) {
        for (size_t i = 0; i < fila.size(); ++i)
            t += (i ? "|" : "") + fila[i];
        t += "\n";
    }
    return t;
}

Respuesta Ejecuta(PGconn* c, const std::string& sql, const std::vector<Parametro>& parametros, bool latin1)
{
    // All converted texts are built before any pointer is taken, so that the c_str pointers in
    // valores stay valid when PQexecParams reads them.
    std::vector<std::string> textos;
    for (const auto& p : parametros)
        textos.push_back(p ? (latin1 ? Latin1DeUtf8(*p) : *p) : "");
    std::vector<const char*> valores;
    for (size_t i = 0; i < parametros.size(); ++i)
        valores.push_back(parametros[i] ? textos[i].c_str() : nullptr);
    // All parameters go as text with no declared types, so the server infers each type from the
    // casts in the SQL itself.
    PGresult* r = PQexecParams(c, sql.c_str(), static_cast<int>(valores.size()), nullptr, valores.data(), nullptr,
                               nullptr, 0);
    Respuesta respuesta;
    const ExecStatusType s = PQresultStatus(r);
    // Any status other than rows or a completed command counts as a failure. A failure leaves
    // filas empty and estado non-empty.
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) {
        const char* estado = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        respuesta.estado = estado ? estado : "?????";
        const char* mensaje = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        respuesta.mensaje = mensaje ? (latin1 ? Utf8DeLatin1(mensaje) : mensaje) : PQerrorMessage(c);
    } else {
        for (int i = 0; i < PQntuples(r); ++i) {
            std::vector<std::string> fila;
            for (int j = 0; j < PQnfields(r); ++j)
                fila.push_back(PQgetisnull(r, i, j) ? "NULL"
                                                     : latin1 ? Utf8DeLatin1(PQgetvalue(r, i, j)) : PQgetvalue(r, i, j));
            respuesta.filas.push_back(fila);
        }
    }
    // The result is freed on both paths once its texts have been copied into the Respuesta.
    PQclear(r);
    return respuesta;
}

std::map<std::string, std::string> PruebaServidor::Huellas() const
{
    std::map<std::string, std::string> huellas;
    // Runs on the admin connection with no LATIN1 conversion. Column 0 is the table name and
    // column 1 is its digest.
    for (const auto& fila : Ejecuta(admin, "select * from kavro_prueba.huellas()", {}, false).filas)
        huellas[fila.at(0)] = fila.at(1);
    // A failed call returns no rows, so an empty map is flagged here instead of letting later
    // comparisons pass with nothing to compare.
    EXPECT_FALSE(huellas.empty());
    return huellas;
}

std::vector<std::string> PruebaServidor::Cambiadas(const std::map<std::string, std::string>& antes,
                                                   const std::map<std::string, std::string>& despues)
{
    std::vector<std::string> cambiadas;
    // Only tables present in despues are checked, and the result follows the map's name order. A
    // table missing from antes counts as changed.
    for (const auto& [tabla, huella] : despues) {
        auto a = antes.find(tabla);
        if (a == antes.end() || a->second != huella)
            cambiadas.push_back(tabla);
    }
    return cambiadas;
}

std::string PruebaServidor::TransaccionPropia()
{
    const Respuesta r = Cajero("select * from utransaccionid($1::integer)", {"1"});
    EXPECT_TRUE(r.Bien()) << r.mensaje;
    // Returns "0" when the call failed, so callers still get a numeric text to pass as a
    // parameter.
    return r.filas.empty() ? "0" : r.filas[0][0];
}

} // namespace demo
