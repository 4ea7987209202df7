#include "platform/Impresoras.h"

namespace {

// How long opening a queue may wait to reach the scheduler.
constexpr int kEsperaConexionMs = 30000;

bool Correcto(ipp_status_t estado)
{
    return estado <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

std::string Opcion(const cups_dest_t& destino, const char* nombre)
{
    const char* valor = cupsGetOption(nombre, destino.num_options, destino.options);
    return valor ? valor : "";
}

} // namespace

std::vector<cDestinoImpresion> DestinosDeImpresion(std::string* motivo)
{
    cups_dest_t* destinos = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinos);
    if (motivo != nullptr) {
        motivo->clear();
        if (n <= 0) {
            // cupsGetDests2 gives no list both when there is none and when
            // the scheduler does not answer; its last error tells them apart.
            const ipp_status_t estado = cupsLastError();
            if (estado == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || estado == IPP_STATUS_ERROR_INTERNAL)
                *motivo = "No hay conexión con el servidor de impresión (CUPS)";
            else
                *motivo = "El servidor de impresión (CUPS) no tiene impresoras";
        }
    }
    std::vector<cDestinoImpresion> lista;
    lista.reserve(n > 0 ? n : 0);
    for (int i = 0; i < n; ++i) {
        const cups_dest_t& d = destinos[i];
        cDestinoImpresion destino;
        destino.nombre = d.name;
        if (d.instance != nullptr && *d.instance)
            destino.nombre += std::string("/") + d.instance;
        destino.descripcion = Opcion(d, "printer-info");
        destino.ubicacion = Opcion(d, "printer-location");
        destino.predeterminado = d.is_default != 0;
        lista.push_back(destino);
    }
    cupsFreeDests(n, destinos);
    return lista;
}

bool cImpresoraRaw::Falla(const char* paso)
{
    if (m_motivo.empty()) {
        const char* texto = cupsLastErrorString();
        m_motivo = paso;
        if (texto != nullptr && *texto)
            m_motivo += std::string(": ") + texto;
    }
    return false;
}

bool cImpresoraRaw::Abre(const std::string& nombre)
{
    Cierra();
    m_motivo.clear();
    // cupsGetNamedDest takes a null name as the default printer, so the
    // empty name is refused here; "queue/instance" is split for it.
    if (nombre.empty()) {
        m_motivo = "No se eligió impresora";
        return false;
    }
    const size_t barra = nombre.find('/');
    const std::string cola = nombre.substr(0, barra);
    const std::string instancia = barra == std::string::npos ? "" : nombre.substr(barra + 1);
    if (cola.empty()) {
        m_motivo = "No se eligió impresora";
        return false;
    }

    m_destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, cola.c_str(), instancia.empty() ? nullptr : instancia.c_str());
    if (m_destino == nullptr)
        return Falla(("No se encontró la impresora " + nombre).c_str());
    // The job goes through the scheduler that holds the queue, on a
    // connection of its own.
    m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kEsperaConexionMs,
                          nullptr);
    if (m_http == nullptr) {
        Falla("No hay conexión con el servidor de impresión (CUPS)");
        Cierra();
        return false;
    }
    return true;
}

bool cImpresoraRaw::IniciaDocumento(const char* titulo)
{
    if (m_http == nullptr || m_trabajo > 0)
        return false;
    m_titulo = titulo;
    // The options of the destination (an instance's own among them) go with
    // the job, as the print commands send them.
    m_trabajo = cupsCreateJob(m_http, m_destino->name, m_titulo.c_str(), m_destino->num_options,
                              m_destino->options);
    return m_trabajo > 0 || Falla("La impresora no aceptó el trabajo");
}

bool cImpresoraRaw::IniciaPagina()
{
    if (m_trabajo <= 0 || m_documentoAbierto || m_completo)
        return false;
    m_documentoAbierto = cupsStartDocument(m_http, m_destino->name, m_trabajo, m_titulo.c_str(), CUPS_FORMAT_RAW,
                                           1) == HTTP_STATUS_CONTINUE;
    return m_documentoAbierto || Falla("La impresora no aceptó el documento");
}

bool cImpresoraRaw::Escribe(const void* datos, size_t tam)
{
    if (!m_documentoAbierto)
        return false;
    const bool escrito = cupsWriteRequestData(m_http, static_cast<const char*>(datos), tam) == HTTP_STATUS_CONTINUE;
    // The document is ended in any case, so the connection is free for the
    // cancel that Cierra sends when the scheduler did not take it.
    m_documentoAbierto = false;
    const bool aceptado = Correcto(cupsFinishDocument(m_http, m_destino->name));
    m_completo = escrito && aceptado;
    return m_completo || Falla("La impresora no recibió el texto completo");
}

void cImpresoraRaw::Cierra()
{
    if (m_documentoAbierto) {
        cupsFinishDocument(m_http, m_destino->name);
        m_documentoAbierto = false;
    }
    if (m_trabajo > 0 && !m_completo)
        cupsCancelJob2(m_http, m_destino->name, m_trabajo, 0);
    if (m_http != nullptr)
        httpClose(m_http);
    if (m_destino != nullptr)
        cupsFreeDests(1, m_destino);
    m_http = nullptr;
    m_destino = nullptr;
    m_titulo.clear();
    m_trabajo = 0;
    m_completo = false;
}
