/*
 * Turns a bulk-deposit file into import-grid rows, and those rows into pending deposits.
 * CargaArchivoDepositos reads the raw bytes and DecodificaTexto picks their encoding.
 * LineasDeTexto then splits the text at line ends, and CamposDeLinea splits each line at "|".
 * FilasDeCarga fills one row per line through LlenaCampo, asking ContratoParaDeposito for a
 * contract after every field. The current client and contract travel through the cliente and
 * contrato references, so a client found on one line stays current for the look-ups after it.
 * DepositosDeCarga runs over the finished rows and either returns every deposit or throws.
 */
#include "cashier/CargaDepositos.h"

#include "data/Clientes.h"
#include "data/Contratos.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Sesion.h"
#include "data/Traza.h"

#include <wx/strconv.h>

#include <charconv>
#include <fstream>
#include <iterator>

namespace {

// True when bytes begin with every byte of marca, in order; a text shorter than the mark never
// matches.
bool Empieza(const std::string& bytes, std::initializer_list<unsigned char> marca)
{
    if (bytes.size() < marca.size())
        return false;
    size_t i = 0;
    for (unsigned char b : marca)
        if (static_cast<unsigned char>(bytes[i++]) != b)
            return false;
    return true;
}

// Decodes the bytes from desde on into texto. An empty remainder is a valid empty text; for a
// non-empty remainder, an empty result counts as a failed conversion.
bool Convierte(const std::string& bytes, size_t desde, const wxMBConv& conversion, wxString& texto)
{
    const size_t largo = bytes.size() - desde;
    if (largo == 0) {
        texto.clear();
        return true;
    }
    texto = wxString(bytes.data() + desde, conversion, largo);
    return !texto.empty();
}

// The leading digits of a piece of a text, 0 when it starts with none.
int Digitos(const wxString& texto, size_t desde, size_t cuantos)
{
    int valor = 0;
    // Reads at most cuantos characters and stops early at the text's end or at the first
    // non-digit: on "15/12/2025", from 6 for 4 gives 2025 and from 0 for 2 gives 15; on
    // "5/12/2025", from 0 for 2 gives 5.
    for (size_t i = desde; i < desde + cuantos && i < texto.length(); ++i) {
        const wxUniChar c = texto[i];
        if (c < '0' || c > '9')
            break;
        valor = valor * 10 + static_cast<int>(c.GetValue() - '0');
    }
    return valor;
}

// A whole number as text. The import writes several for every line of the
// file; wxString::Format, or a narrow text converted through the locale,
// costs more than the look-ups' own work. (Dates go through DeLatin1 and the
// trace lines below are wide literals for the same reason.)
wxString Numero(long n)
{
    char cifras[24];
    *std::to_chars(cifras, cifras + sizeof cifras - 1, n).ptr = '\0';
    return DeLatin1(cifras);
}

// The contract of the current client for the product the row holds now.
void BuscaContrato(cFilaCarga& fila, long cliente, int& contrato)
{
    // This runs after every field, so before the product field the look-up gets the row's product
    // cell as it stands, possibly empty; the product field's call and the ones after it overwrite
    // the id with the one for the real product.
    contrato = ContratoParaDeposito(cliente, fila.celdas[kCargaProducto]);
    const wxString numero = Numero(contrato);
    EscribeTraza(L"ContratoID " + numero);
    fila.Fija(kCargaContratoId, numero);
}

void LlenaCampo(cFilaCarga& fila, int campo, const wxString& texto, int linea, long& cliente)
{
    // campo counts fields from 1, and the caller keeps it between 1 and 5, so the default case is
    // the fifth field, the concept.
    switch (campo) {
    case 1: {
        cCliente c;
        // The key is looked up as Latin-1 bytes. The client read fills the id, line, key and name
        // cells, and its id becomes the import's current client for the look-ups that follow.
        c.LeePorClave(ALatin1(texto).c_str());
        EscribeTraza(L"Cliente-> " + DeLatin1(c.clave));
        EscribeTraza(L"   ClienteID  " + Numero(c.clienteid));
        cliente = c.clienteid;
        fila.Fija(kCargaClienteId, Numero(cliente));
        fila.Fija(kCargaLinea, Numero(linea));
        fila.Fija(kCargaClave, DeLatin1(c.clave));
        fila.Fija(kCargaNombre, DeLatin1(c.nombre) + L" " + DeLatin1(c.paterno) + L" " + DeLatin1(c.materno));
        break;
    }
    case 2:
        fila.Fija(kCargaProducto, texto);
        break;
    case 3: {
        EscribeTraza(L"EL DEPOSI ES " + texto);
        double importe = 0;
        // The amount is parsed and written back through cMoneda, so the cell, and DepositosDeCarga
        // when it reads it later, see cMoneda's text rather than the file's.
        LeeMoneda(importe, texto);
        const wxString formateado = cMoneda(importe).Texto();
        EscribeTraza(formateado);
        fila.Fija(kCargaImporte, formateado);
        break;
    }
    case 4: {
        // The date is read by character position and is then shown through FechaVisible from its
        // day-month-year text.
        const cFecha leida = FechaPorPosicion(texto);
        const wxString fecha = FechaVisible(DeLatin1(leida.textoDma));
        EscribeTraza(L"Fecha --> " + fecha);
        fila.Fija(kCargaFecha, fecha);
        break;
    }
    default:
        fila.Fija(kCargaConcepto, texto);
        break;
    }
}

} // namespace

bool DecodificaTexto(const std::string& bytes, wxString& texto)
{
    // Overlapping marks are tested longest first: FF FE 00 00 begins with the UTF-16 LE mark FF
    // FE, so testing UTF-16 first would read a UTF-32 LE file as UTF-16.
    if (Empieza(bytes, {0xEF, 0xBB, 0xBF}))
        return Convierte(bytes, 3, wxConvUTF8, texto);
    if (Empieza(bytes, {0xFF, 0xFE, 0x00, 0x00}))
        return Convierte(bytes, 4, wxMBConvUTF32LE(), texto);
    if (Empieza(bytes, {0x00, 0x00, 0xFE, 0xFF}))
        return Convierte(bytes, 4, wxMBConvUTF32BE(), texto);
    if (Empieza(bytes, {0xFF, 0xFE}))
        return Convierte(bytes, 2, wxMBConvUTF16LE(), texto);
    if (Empieza(bytes, {0xFE, 0xFF}))
        return Convierte(bytes, 2, wxMBConvUTF16BE(), texto);
    // With no mark, UTF-8 is tried over the whole text; empty bytes also succeed here, as an empty
    // text.
    if (Convierte(bytes, 0, wxConvUTF8, texto))
        return true;
    // When UTF-8 fails, each byte becomes the code point of the same value, which is ISO-8859-1.
    // This path cannot fail, so false comes only from a marked file that does not decode.
    texto.clear();
    texto.reserve(bytes.size());
    for (unsigned char b : bytes)
        texto += wxUniChar(static_cast<wxUint32>(b));
    return true;
}

std::vector<wxString> LineasDeTexto(const wxString& texto)
{
    std::vector<wxString> lineas;
    wxString actual;
    bool abierta = false;
    // A CR followed directly by LF is a single line end, so "a\r\n\rb" gives "a", "" and "b".
    // abierta records whether characters followed the last end, so "a\n" gives only "a" and an
    // empty text gives no lines.
    for (auto i = texto.begin(); i != texto.end(); ++i) {
        const wxUniChar c = *i;
        if (c == '\r' || c == '\n') {
            lineas.push_back(actual);
            actual.clear();
            abierta = false;
            auto siguiente = i + 1;
            if (c == '\r' && siguiente != texto.end() && *siguiente == '\n')
                ++i;
            continue;
        }
        actual += c;
        abierta = true;
    }
    if (abierta)
        lineas.push_back(actual);
    return lineas;
}

std::vector<wxString> CamposDeLinea(const wxString& linea)
{
    std::vector<wxString> campos;
    if (linea.empty())
        return campos;
    wxString actual;
    // Every "|" closes a field, empty ones included: "a||b|" gives "a", "" and "b", and a lone "|"
    // gives one empty field.
    for (wxUniChar c : linea) {
        if (c == '|') {
            campos.push_back(actual);
            actual.clear();
        } else {
            actual += c;
        }
    }
    if (linea.Last() != '|')
        campos.push_back(actual);
    return campos;
}

cFecha FechaPorPosicion(const wxString& texto)
{
    // The arguments go in the order of the year piece, the month piece and the day piece.
    return cFecha(Digitos(texto, 6, 4), Digitos(texto, 3, 2), Digitos(texto, 0, 2));
}

std::vector<cFilaCarga> FilasDeCarga(const std::vector<wxString>& lineas, long& cliente, int& contrato)
{
    // The vector starts with one row, and each pass makes sure row i + 1 exists, so n lines give n
    // + 2 rows; for example, 1 line gives rows 0, 1 and 2.
    std::vector<cFilaCarga> filas(1);
    filas.reserve(lineas.size() + 2);
    // Only the first line goes to the trace.
    if (!lineas.empty())
        EscribeTraza(lineas.front());
    // After the last line one more, empty, line goes into the next row.
    for (size_t i = 0; i <= lineas.size(); ++i) {
        if (filas.size() <= i)
            filas.emplace_back();
        if (i < lineas.size()) {
            int campo = 0;
            for (const wxString& texto : CamposDeLinea(lineas[i])) {
                // A sixth field is a client key again and fills the same row once more.
                campo = campo % 5 + 1;
                // The row gets line number i + 1, so the file's first line shows as 1. The
                // contract is looked up again after every field, with whatever client and product
                // are current at that point.
                LlenaCampo(filas[i], campo, texto, static_cast<int>(i) + 1, cliente);
                BuscaContrato(filas[i], cliente, contrato);
            }
        }
        if (filas.size() <= i + 1)
            filas.emplace_back();
    }
    return filas;
}

bool CargaArchivoDepositos(const wxString& ruta, std::vector<cFilaCarga>& filas, long& cliente, int& contrato)
{
    std::ifstream archivo(ruta.fn_str(), std::ios::binary);
    if (!archivo)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(archivo)), std::istreambuf_iterator<char>());
    if (archivo.bad())
        return false;
    wxString texto;
    if (!DecodificaTexto(bytes, texto))
        return false;
    // filas is assigned only after reading and decoding succeed, so on every false return the
    // caller's rows stay as they were.
    filas = FilasDeCarga(LineasDeTexto(texto), cliente, contrato);
    return true;
}

std::vector<cDeposito> DepositosDeCarga(const std::vector<cFilaCarga>& filas)
{
    // One cDeposito is reused for every row; the fields below are set again each time, and each
    // accepted row is copied into depositos by push_back.
    cDeposito deposito;
    std::vector<cDeposito> depositos;
    wxString rechazos;
    // The condition i + 1 < size leaves out the last row, the extra empty one FilasDeCarga adds;
    // with no rows at all, the loop does not run.
    for (size_t i = 0; i + 1 < filas.size(); ++i) {
        const cFilaCarga& fila = filas[i];
        double importe = 0;
        // The amount cell holds cMoneda's text. A row whose amount reads as 0 or less, or as not a
        // number, is passed over without a rejection.
        LeeMoneda(importe, fila.celdas[kCargaImporte]);
        if (!(importe > 0))
            continue;
        deposito.clienteid = EnteroDe(ALatin1(fila.celdas[kCargaClienteId]).c_str());
        deposito.contratoid = EnteroDe(ALatin1(fila.celdas[kCargaContratoId]).c_str());
        deposito.numero = 0;
        CopiaCampo(deposito.serie, gSerie);
        CopiaCampo(deposito.clave, fila.celdas[kCargaClave]);
        CopiaCampo(deposito.producto, fila.celdas[kCargaProducto]);
        CopiaCampo(deposito.concepto, fila.celdas[kCargaConcepto]);
        deposito.fecha = FechaPorPosicion(fila.celdas[kCargaFecha]);
        deposito.importe = importe;
        deposito.efectivo = 0;

        // Both ids must be at least 1. Otherwise the row adds a line to rechazos, numbered i + 1,
        // which is the same as its line number in the file.
        if (deposito.clienteid >= 1 && deposito.contratoid >= 1) {
            depositos.push_back(deposito);
            continue;
        }
        rechazos += wxString::FromUTF8("\nRenglón ") + Numero(static_cast<long>(i + 1)) + ": ";
        if (deposito.clienteid < 1)
            rechazos += wxString::FromUTF8("la clave no corresponde a ningún cliente");
        else
            rechazos += "el cliente " + fila.celdas[kCargaClave] + " no tiene contrato del producto " +
                        fila.celdas[kCargaProducto];
    }
    // Any rejected row discards the valid rows as well, so nothing is returned until every row is
    // corrected.
    if (!rechazos.empty())
        throw cExcepcion(wxString::FromUTF8("No se agregó ningún depósito; corrija el archivo y cárguelo de nuevo:") +
                         rechazos);
    return depositos;
}
