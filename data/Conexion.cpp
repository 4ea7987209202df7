#include "Conexion.h"

#include "Valores.h"

#include <wx/msgdlg.h>

#include <cstdio>
#include <charconv>
#include <cstdlib>

PGconn* gConexion = nullptr;
PGresult* gResultado = nullptr;
PGresult* gResultadoMovimientos = nullptr;
bool gConectado = false;
int gNivelTransaccion = 0;
int gSucursalId = 0;
int gAutorizacionId = 0;
wxString gUsuario, gSucursal, gBD, gServidor, gPuerto;
wxString gBDRemoto, gServidorRemoto, gPuertoRemoto;
wxString gSerie, gNombreSucursal, gEncabezadoReporte, gClaveInicial;
wxString gBusquedaClave;

cExcepcion::cExcepcion(const wxString& texto)
    : m_texto(texto), m_utf8(texto.utf8_string())
{
}

cExcepcion cExcepcion::DelServidor(const char* latin1)
{
    // The server ends its messages with a line break; the box does not need it.
    std::string texto = latin1 ? latin1 : "";
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r'))
        texto.pop_back();
    return cExcepcion(DeLatin1(texto.c_str()));
}

cExcepcion cExcepcion::DelCliente(const char* local)
{
    std::string texto = local ? local : "";
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r'))
        texto.pop_back();
    return cExcepcion(DeLocal(texto.c_str()));
}

cParametros& cParametros::Entero(long long valor)
{
    m_valores.emplace_back(std::to_string(valor));
    return *this;
}

cParametros& cParametros::Importe(double valor)
{
    m_valores.emplace_back(TextoDecimal(valor, 6));
    return *this;
}

cParametros& cParametros::Fecha(const cFecha& fecha)
{
    m_valores.emplace_back(std::string(fecha.textoAmd));
    return *this;
}

cParametros& cParametros::Texto(const char* latin1)
{
    m_valores.emplace_back(std::string(latin1 ? latin1 : ""));
    return *this;
}

cParametros& cParametros::Texto(const wxString& texto)
{
    m_valores.emplace_back(ALatin1(texto));
    return *this;
}

cParametros& cParametros::Nulo()
{
    m_valores.emplace_back(std::nullopt);
    return *this;
}

void EscribeTraza(const wxString& linea)
{
    std::string bytes;
    for (const char c : ALatin1(linea)) {
        if (c == '\n')
            bytes += "\\n";
        else if (c == '\r')
            bytes += "\\r";
        else
            bytes += c;
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

wxString TextoTraza(const char* sentencia, const cParametros& parametros)
{
    const auto& valores = parametros.Valores();
    wxString linea;
    for (const char* p = sentencia; *p; ++p) {
        if (*p == '$' && p[1] >= '0' && p[1] <= '9') {
            char* fin = nullptr;
            const long n = std::strtol(p + 1, &fin, 10);
            if (n >= 1 && static_cast<size_t>(n) <= valores.size()) {
                const auto& v = valores[n - 1];
                if (!v)
                    linea += "NULL";
                else
                    linea += "'" + DeLatin1(v->c_str()) + "'";
                p = fin - 1;
                continue;
            }
        }
        linea += wxUniChar(static_cast<wxUint32>(static_cast<unsigned char>(*p)));
    }
    return linea;
}

void FijaResultado(PGresult*& destino, PGresult* nuevo)
{
    if (destino != nullptr && destino != nuevo)
        PQclear(destino);
    destino = nuevo;
}

void LimpiaResultado()
{
    FijaResultado(gResultado, nullptr);
}

PGresult* Llama(const char* sentencia, const cParametros& parametros, Traza traza)
{
    if (traza == Traza::Simple)
        EscribeTraza(TextoTraza(sentencia, parametros));
    else if (traza == Traza::Query)
        EscribeTraza("query " + TextoTraza(sentencia, parametros));

    const auto& valores = parametros.Valores();
    std::vector<const char*> punteros;
    punteros.reserve(valores.size());
    for (const auto& v : valores)
        punteros.push_back(v ? v->c_str() : nullptr);

    PGresult* r = nullptr;
    if (gConexion != nullptr)
        r = PQexecParams(gConexion, sentencia, static_cast<int>(punteros.size()), nullptr,
                         punteros.data(), nullptr, nullptr, 0);
    FijaResultado(gResultado, r);
    return gResultado;
}

bool ResultadoCorrecto(const PGresult* r)
{
    if (r == nullptr)
        return false;
    const ExecStatusType s = PQresultStatus(r);
    return s == PGRES_TUPLES_OK || s == PGRES_COMMAND_OK;
}

cExcepcion ErrorDe(const PGresult* r)
{
    // The server's own message, word for word, with its detail when it sends
    // one; the severity prefix and the PL/pgSQL context are not for the cashier.
    const char* primario = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (primario != nullptr && primario[0] != '\0') {
        std::string texto = primario;
        const char* detalle = PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL);
        if (detalle != nullptr && detalle[0] != '\0')
            texto += std::string("\n") + detalle;
        return cExcepcion::DelServidor(texto.c_str());
    }
    // Without the server's fields the text is libpq's own, written in the
    // locale's language and encoding.
    const char* texto = r ? PQresultErrorMessage(r) : "";
    if ((texto == nullptr || texto[0] == '\0') && gConexion != nullptr)
        texto = PQerrorMessage(gConexion);
    if (texto == nullptr || texto[0] == '\0')
        return cExcepcion(wxString::FromUTF8("Sin conexión con el servidor"));
    return cExcepcion::DelCliente(texto);
}

PGresult* LlamaEscritura(const char* sentencia, const cParametros& parametros, Traza traza)
{
    PGresult* r = Llama(sentencia, parametros, traza);
    if (!ResultadoCorrecto(r))
        throw ErrorDe(r);
    return r;
}

namespace {

// The transaction commands have a result of their own and are not traced.
PGresult* Comando(const char* comando)
{
    if (gConexion == nullptr)
        return nullptr;
    return PQexecParams(gConexion, comando, 0, nullptr, nullptr, nullptr, nullptr, 0);
}

} // namespace

void ComandoSinTraza(const char* comando)
{
    PQclear(Comando(comando));
}

void IniciaTransaccion()
{
    if (gNivelTransaccion == 0)
        PQclear(Comando("BEGIN;"));
    ++gNivelTransaccion;
}

void ConfirmaTransaccion()
{
    if (gNivelTransaccion > 1) {
        --gNivelTransaccion;
        return;
    }
    PGresult* r = Comando("COMMIT;");
    gNivelTransaccion = 0;
    // A transaction that failed on the server answers COMMIT with the tag
    // ROLLBACK: nothing was stored, and the caller must know it.
    const bool confirmado = r != nullptr && PQresultStatus(r) == PGRES_COMMAND_OK &&
                            std::strcmp(PQcmdStatus(r), "COMMIT") == 0;
    if (confirmado) {
        PQclear(r);
        return;
    }
    cExcepcion error = (r != nullptr && PQresultStatus(r) == PGRES_COMMAND_OK)
                           ? cExcepcion(wxString::FromUTF8("El servidor deshizo la transacción; no se guardó nada"))
                           : ErrorDe(r);
    PQclear(r);
    throw error;
}

void DeshaceTransaccion()
{
    PQclear(Comando("ROLLBACK;"));
    gNivelTransaccion = 0;
}

void AtrapaError(const cExcepcion& error, const wxString& titulo)
{
    if (gNivelTransaccion >= 1)
        DeshaceTransaccion();
    else
        gNivelTransaccion = 0;
    wxMessageDialog caja(nullptr, TextoDeCaja(error.Texto()), titulo, wxOK | wxICON_ERROR);
    caja.ShowModal();
}

wxString TextoDeCaja(const wxString& texto)
{
    // The box wraps at blanks only: a long run without one (a server name,
    // a path) is broken into lines, and a text of many such lines is cut.
    constexpr size_t kLargoLinea = 60;
    constexpr size_t kLargoTotal = 1200;
    wxString caja;
    size_t corrido = 0;
    for (const wxUniChar c : texto) {
        if (caja.length() >= kLargoTotal) {
            caja += wxString::FromUTF8("…");
            break;
        }
        if (c == ' ' || c == '\n' || c == '\t') {
            corrido = 0;
        } else if (++corrido > kLargoLinea) {
            caja += '\n';
            corrido = 1;
        }
        caja += c;
    }
    return caja;
}

wxString Mayusculas(const wxString& texto)
{
    wxString mayusculas;
    mayusculas.reserve(texto.length());
    for (const wxUniChar c : texto) {
        const wxUint32 v = c.GetValue();
        // a-z, and the ISO-8859-1 small letters with a capital beside them
        // (0xF7 is the division sign).
        if ((v >= 'a' && v <= 'z') || (v >= 0xE0 && v <= 0xFE && v != 0xF7))
            mayusculas += wxUniChar(v - 0x20);
        else
            mayusculas += c;
    }
    return mayusculas;
}

std::string ALatin1(const wxString& texto)
{
    std::string bytes;
    bytes.reserve(texto.length());
    for (wxUniChar c : texto) {
        const wxUint32 v = c.GetValue();
        bytes += (v >= 1 && v <= 0xFF) ? static_cast<char>(v) : '?';
    }
    return bytes;
}

void ExigeLatin1(const wxString& texto, const wxString& campo)
{
    for (wxUniChar c : texto) {
        const wxUint32 v = c.GetValue();
        if (v >= 1 && v <= 0xFF)
            continue;
        // Named by itself and by its code, since the box's font may not
        // draw it (an emoji, a letter of another script).
        throw cExcepcion(wxString::Format(wxString::FromUTF8("%s tiene el carácter \"%s\" (U+%04X), que el servidor "
                                                             "no puede guardar; quítelo o cámbielo por otro"),
                                          campo, wxString(c), static_cast<unsigned>(v)));
    }
}

wxString EnUnaLinea(const wxString& texto)
{
    wxString linea = texto;
    linea.Replace("\r\n", " ");
    linea.Replace("\r", " ");
    linea.Replace("\n", " ");
    return linea;
}

wxString DeLatin1(const char* latin1)
{
    wxString texto;
    if (latin1 == nullptr)
        return texto;
    const size_t largo = std::strlen(latin1);
    texto.reserve(largo);
    for (size_t i = 0; i < largo; ++i)
        texto += wxUniChar(static_cast<wxUint32>(static_cast<unsigned char>(latin1[i])));
    return texto;
}

wxString DeLocal(const char* bytes)
{
    if (bytes == nullptr)
        return wxString();
    const wxString texto(bytes, wxConvLibc);
    if (texto.empty() && bytes[0] != '\0')
        return DeLatin1(bytes);
    return texto;
}

std::string RecortaDerecha(const char* texto)
{
    std::string copia = texto ? texto : "";
    while (copia.size() > 1 && std::strchr(" \t\n\v\f\r", copia.back()) != nullptr)
        copia.pop_back();
    return copia;
}

void CopiaAcotada(char* destino, size_t tam, const char* origen)
{
    if (tam == 0)
        return;
    size_t i = 0;
    if (origen != nullptr)
        for (; i + 1 < tam && origen[i] != '\0'; ++i)
            destino[i] = origen[i];
    destino[i] = '\0';
}

int Filas(const PGresult* r)
{
    return (r != nullptr && PQresultStatus(r) == PGRES_TUPLES_OK) ? PQntuples(r) : 0;
}

int EnteroDe(const char* texto)
{
    return texto ? static_cast<int>(std::strtol(texto, nullptr, 10)) : 0;
}

double DecimalDe(const char* texto)
{
    if (texto == nullptr)
        return 0.0;
    while (*texto == ' ')
        ++texto;
    if (*texto == '+')
        ++texto;
    double valor = 0.0;
    std::from_chars(texto, texto + std::strlen(texto), valor);
    return valor;
}

const char* cLectorFila::Valor(int columna) const
{
    if (m_r == nullptr || m_fila < 0 || m_fila >= PQntuples(m_r) || columna < 0 ||
        columna >= PQnfields(m_r))
        return "";
    return PQgetvalue(m_r, m_fila, columna);
}

void cLectorFila::operator()(int columna, int& destino) const { destino = EnteroDe(Valor(columna)); }
void cLectorFila::operator()(int columna, long& destino) const { destino = std::strtol(Valor(columna), nullptr, 10); }
void cLectorFila::operator()(int columna, double& destino) const { destino = DecimalDe(Valor(columna)); }
void cLectorFila::operator()(int columna, bool& destino) const { destino = std::strcmp(Valor(columna), "1") == 0; }
void cLectorFila::operator()(int columna, cFecha& destino) const { destino = cFecha(Valor(columna)); }
void cLectorFila::Moneda(int columna, double& destino) const { destino = LeeMonedaTexto(Valor(columna)); }

void cLectorFila::Caracter(int columna, char (&destino)[2]) const
{
    destino[0] = static_cast<char>(EnteroDe(Valor(columna)));
    destino[1] = '\0';
}
