#include "ui/TextoDeCaja.h"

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
