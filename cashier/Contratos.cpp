/*
 * Helpers that the contract capture dialogs share. They find a contract row by id, and write and
 * read back the product-and-number text of a list item. They look products up in gProductosP, keep
 * each contract id as the item's client data, and check a typed amount. ContratoElegido reads back
 * the id that LlenaListaContratos stored.
 */
#include "cashier/Contratos.h"

#include "data/Catalogos.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"

#include <wx/ctrlsub.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>

const cFilaContrato* BuscaContrato(const std::vector<cFilaContrato>& filas, int contratoid)
{
    // The pointer points into filas and stays valid only while that vector is unchanged.
    for (const auto& f : filas)
        if (f.contratoid == contratoid)
            return &f;
    return nullptr;
}

wxString TextoItemContrato(const char* producto, long numero)
{
    return DeLatin1(producto) + wxString::Format(" %06li", numero);
}

cItemContrato LeeItemContrato(const wxString& item)
{
    cItemContrato r;
    // With no blank, BeforeFirst returns the whole text, so "01" gives product "01" and number 0.
    r.producto = item.BeforeFirst(' ');
    const int blanco = item.Find(' ');
    if (blanco != wxNOT_FOUND)
        r.numero = std::strtol(item.Mid(blanco + 1).utf8_string().c_str(), nullptr, 10);
    return r;
}

bool EsProductoInversion(const char* producto)
{
    const auto p = gProductosP.find(producto);
    return p != gProductosP.end() && p->second.tipo == 2;
}

wxString NombreProducto(const wxString& producto)
{
    const auto p = gProductosP.find(ALatin1(producto));
    return p == gProductosP.end() ? wxString() : DeLatin1(p->second.nombre);
}

void LlenaListaContratos(wxItemContainer& lista, const std::vector<cFilaContrato>& filas)
{
    for (const auto& f : filas)
        lista.Append(TextoItemContrato(f.producto, f.numero),
                     reinterpret_cast<void*>(static_cast<std::intptr_t>(f.contratoid)));
}

int ContratoElegido(const wxItemContainer& lista, int seleccion)
{
    // A selection of -1 (nothing chosen), or one past the end, gives 0.
    if (seleccion < 0 || static_cast<unsigned>(seleccion) >= lista.GetCount())
        return 0;
    return static_cast<int>(reinterpret_cast<std::intptr_t>(lista.GetClientData(seleccion)));
}

double ImporteCapturado(const wxString& texto)
{
    wxString limpio = texto;
    limpio.Trim(true).Trim(false);
    limpio.Replace(",", "");
    if (limpio.empty())
        throw cExcepcion("No ha especificado la cantidad");

    // Only a plain decimal number: a sign, digits and at most one point.
    const std::string bytes = limpio.utf8_string();
    // Commas are already gone, so "1,250.50" is checked as "1250.50". A second point, a letter, or
    // a sign after the first character stops the scan short of the end and throws, and so does "."
    // with no digits.
    size_t i = (bytes[0] == '-' || bytes[0] == '+') ? 1 : 0;
    int digitos = 0, puntos = 0;
    for (; i < bytes.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(bytes[i])))
            ++digitos;
        else if (bytes[i] == '.' && puntos == 0)
            ++puntos;
        else
            break;
    }
    if (digitos == 0 || i != bytes.size())
        throw cExcepcion(wxString::FromUTF8("La cantidad \"") + texto + wxString::FromUTF8("\" no es un número válido"));
    const bool negativo = bytes[0] == '-';
    const wxString regla = RevisaCifraImporte(bytes.substr(bytes[0] == '-' || bytes[0] == '+' ? 1 : 0));
    // For a negative amount, the rule's message is passed over and the not-above-zero check below
    // throws instead.
    if (!negativo && !regla.empty())
        throw cExcepcion(regla);

    double importe = 0;
    LeeMoneda(importe, limpio);
    if (!(importe > 0))
        throw cExcepcion("La cantidad debe ser mayor que cero");
    return importe;
}

void ExigeContrato(int contratoid)
{
    if (contratoid < 1)
        throw cExcepcion("No ha seleccionado el contrato");
}
