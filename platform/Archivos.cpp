/*
 * Writes files so that a final path is only ever replaced by a complete copy that has been flushed
 * to disk, and checks whether a PDF is whole and how many pages it has. EscribeArchivoEntero
 * drives the writing. CreaTemporalJunto makes a hidden file in the same folder, the bytes are
 * written and flushed with fsync, and InstalaTemporal renames that file over the target, removing
 * it if the rename fails. Because the temporary file sits in the same folder, the final rename is
 * a single step on the same filesystem. Failure texts carry the system's errno reason through
 * MotivoSistema. PaginasPdf reads a file whole and hands it to PaginasPdfEn, which checks the
 * header, the end marker and the startxref offset before counting page objects.
 */
#include "platform/Archivos.h"

#include <wx/filename.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

wxString MotivoSistema(int numero)
{
    return wxString(std::strerror(numero), wxConvLocal);
}

// mkstemp replaces the six trailing X's in place, so the template is copied into a writable,
// null-terminated buffer. For example, "/out/informe.pdf" becomes something like
// "/out/.informe.pdf.a1B2c3". The descriptor is closed at once, and the empty file stays on disk
// for the caller to fill and then install or remove.
wxString CreaTemporalJunto(const wxString& ruta, wxString& error)
{
    const wxFileName final(ruta);
    wxFileName temporal(final);
    temporal.SetFullName("." + final.GetFullName() + ".XXXXXX");
    std::string plantilla(temporal.GetFullPath().fn_str());
    std::vector<char> nombre(plantilla.begin(), plantilla.end());
    nombre.push_back('\0');
    const int fd = mkstemp(nombre.data());
    if (fd < 0) {
        error = wxString::Format("No se pudo escribir el archivo %s: %s", ruta, MotivoSistema(errno));
        return wxString();
    }
    close(fd);
    return wxString(nombre.data(), wxConvFile);
}

bool EnDisco(const wxString& ruta)
{
    const int fd = open(ruta.fn_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // An EINVAL from fsync means the file cannot be synced at all, so it counts as written. errno
    // is saved before close, which may overwrite it, and is then set to 0 on success or back to
    // the fsync reason on failure.
    const bool escrito = fsync(fd) == 0 || errno == EINVAL;
    const int numero = errno;
    close(fd);
    errno = escrito ? 0 : numero;
    return escrito;
}

int MotivoDeArchivoCorto(const wxString& ruta)
{
    const int fd = open(ruta.fn_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const char byte = '\n';
    int numero = 0;
    ssize_t n;
    // The single byte is retried while a signal interrupts the write.
    do
        n = write(fd, &byte, 1);
    while (n < 0 && errno == EINTR);
    // A failed write gives its own errno. Otherwise the byte is flushed, so a disk that accepted
    // it into cache but not onto the device still reports why.
    if (n < 0)
        numero = errno;
    else if (fsync(fd) != 0 && errno != EINVAL)
        numero = errno;
    close(fd);
    return numero;
}

bool InstalaTemporal(const wxString& temporal, const wxString& ruta, wxString& error)
{
    // The new file gets the permissions a file created the ordinary way
    // would have, not mkstemp's owner-only ones.
    const mode_t mascara = umask(0);
    umask(mascara);
    chmod(temporal.fn_str(), 0666 & ~mascara);
    if (std::rename(temporal.fn_str(), ruta.fn_str()) == 0)
        return true;
    error = wxString::Format("No se pudo escribir el archivo %s: %s", ruta, MotivoSistema(errno));
    std::remove(temporal.fn_str());
    return false;
}

bool EscribeArchivoEntero(const wxString& ruta, const std::string& bytes, wxString& error)
{
    const wxString temporal = CreaTemporalJunto(ruta, error);
    if (temporal.empty())
        return false;
    // If the open fails, numero holds its errno and the write loop never runs.
    const int fd = open(temporal.fn_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    int numero = fd < 0 ? errno : 0;
    size_t escrito = 0;
    // write may take fewer bytes than asked, so the loop goes on from escrito. A write that
    // returns 0 counts as ENOSPC, which keeps the loop from spinning.
    while (numero == 0 && escrito < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + escrito, bytes.size() - escrito);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            numero = n < 0 ? errno : ENOSPC;
        else
            escrito += static_cast<size_t>(n);
    }
    // A full disk may show only when the data reach it.
    if (numero == 0 && fsync(fd) != 0 && errno != EINVAL)
        numero = errno;
    // A close error is kept only when nothing failed before it, so the first reason is the one
    // reported.
    if (fd >= 0 && close(fd) != 0 && numero == 0)
        numero = errno;
    if (numero != 0) {
        error = wxString::Format("No se pudo escribir el archivo %s: %s", ruta, MotivoSistema(numero));
        // The temporary file is removed and ruta is never touched, so the old file survives a
        // failed write.
        std::remove(temporal.fn_str());
        return false;
    }
    return InstalaTemporal(temporal, ruta, error);
}

namespace {

bool EsDigito(char c)
{
    return c >= '0' && c <= '9';
}

bool EsBlanco(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == '\0';
}

// Page objects: "/Type /Page" not followed by the letter of "/Pages".
int CuentaPaginas(const std::string& pdf)
{
    int paginas = 0;
    // The search restarts 5 bytes past each "/Type", so no match is counted twice. Blanks between
    // "/Type" and "/Page" are skipped.
    for (size_t p = pdf.find("/Type"); p != std::string::npos; p = pdf.find("/Type", p + 5)) {
        size_t q = p + 5;
        while (q < pdf.size() && EsBlanco(pdf[q]))
            ++q;
        if (pdf.compare(q, 5, "/Page") != 0)
            continue;
        q += 5;
        // A letter right after "/Page" means a longer name such as "/Pages", which is not a page;
        // "/Page>>" and "/Page /Parent" are counted.
        if (q < pdf.size() && ((pdf[q] >= 'a' && pdf[q] <= 'z') || (pdf[q] >= 'A' && pdf[q] <= 'Z')))
            continue;
        ++paginas;
    }
    return paginas;
}

} // namespace

int PaginasPdf(const wxString& ruta)
{
    // Read whole, in one call: a report runs to megabytes.
    std::ifstream archivo(std::string(ruta.fn_str()), std::ios::binary | std::ios::ate);
    if (!archivo)
        return -1;
    const std::streamoff largo = archivo.tellg();
    if (largo < 0 || !archivo.seekg(0))
        return -1;
    std::string pdf(static_cast<size_t>(largo), '\0');
    if (!archivo.read(&pdf[0], largo))
        return -1;
    return PaginasPdfEn(pdf);
}

int PaginasPdfEn(const std::string& pdf)
{
    // compare against a shorter string is nonzero, so anything under 5 bytes is rejected.
    if (pdf.compare(0, 5, "%PDF-") != 0)
        return -1;
    // The end-of-file marker closes the file, save for blanks after it.
    size_t fin = pdf.size();
    // Trailing blanks are trimmed. For example, "...%%EOF\r\n" leaves fin just after the F.
    while (fin > 0 && EsBlanco(pdf[fin - 1]))
        --fin;
    if (fin < 5 || pdf.compare(fin - 5, 5, "%%EOF") != 0)
        return -1;
    // This is the last "startxref" that begins before the end marker.
    const size_t startxref = pdf.rfind("startxref", fin - 5);
    if (startxref == std::string::npos)
        return -1;
    size_t p = startxref + 9;
    while (p < fin && EsBlanco(pdf[p]))
        ++p;
    if (p >= fin || !EsDigito(pdf[p]))
        return -1;
    const unsigned long long desplazamiento = std::strtoull(pdf.c_str() + p, nullptr, 10);
    // The offset must fall before the startxref keyword. A file cut short, or an offset past the
    // end, is rejected here, which also keeps xref inside the string for the compares that follow.
    if (desplazamiento >= startxref)
        return -1;
    // A cross-reference table, or the object that holds a cross-reference
    // stream ("12 0 obj").
    const size_t xref = static_cast<size_t>(desplazamiento);
    // A stream cross-reference starts with digits and spaces followed by "obj", as in "12 0 obj".
    // If q == xref, no digits were found.
    if (pdf.compare(xref, 4, "xref") != 0) {
        size_t q = xref;
        while (q < startxref && (EsDigito(pdf[q]) || pdf[q] == ' '))
            ++q;
        if (q == xref || pdf.compare(q, 3, "obj") != 0)
            return -1;
    }
    return CuentaPaginas(pdf);
}
