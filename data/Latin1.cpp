/*
 * Converts texts between wxString and the ISO-8859-1 bytes the server keeps, one byte per
 * character each way. It also applies the clean-ups typed texts need: capitals, a single line and
 * no trailing blanks. On the way out, a character above 0xFF or NUL becomes '?', or ExigeLatin1
 * refuses it before sending.
 */
#include "data/Latin1.h"

#include "data/Excepcion.h"

#include <cstring>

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
        // Code 0 is replaced as well, the same as anything above 0xFF.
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
    // The conversion gives an empty string for bytes that are invalid in the locale; a non-empty
    // input is then read as ISO-8859-1, which accepts every byte.
    if (texto.empty() && bytes[0] != '\0')
        return DeLatin1(bytes);
    return texto;
}

std::string RecortaDerecha(const char* texto)
{
    std::string copia = texto ? texto : "";
    // size() > 1 keeps the first byte even when it is blank: "  " becomes " ".
    while (copia.size() > 1 && std::strchr(" \t\n\v\f\r", copia.back()) != nullptr)
        copia.pop_back();
    return copia;
}
