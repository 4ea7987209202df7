// The markup layout's working buffers, lent from one document to the next
// so that a document does not build its room up again.

#include "platform/ComposicionXml.h"
#include "platform/RenglonesXml.h"
#include "platform/TablaXml.h"

struct cComposicionXml::cReserva
{
    bool enUso = false;
    std::string textos;
    std::vector<std::unique_ptr<cBorrador>> borradores;
    std::vector<std::unique_ptr<cLienzo>> lienzos;
    std::vector<std::unique_ptr<cTabla>> tablas;
    cLienzo principal, cabeceras;
};

cComposicionXml::cReserva& cComposicionXml::Reserva()
{
    static thread_local cReserva reserva;
    return reserva;
}

void cComposicionXml::Intercambia(cReserva& reserva)
{
    m_textos.swap(reserva.textos);
    m_borradores.swap(reserva.borradores);
    m_lienzos.swap(reserva.lienzos);
    m_tablasAbiertas.swap(reserva.tablas);
    std::swap(m_principal, reserva.principal);
    std::swap(m_cabeceras, reserva.cabeceras);
}

cComposicionXml::cComposicionXml(wxPdfDocument& doc) : m_doc(doc)
{
    cReserva& reserva = Reserva();
    if (!reserva.enUso) {
        reserva.enUso = true;
        m_prestada = true;
        Intercambia(reserva);
    }
}

cComposicionXml::~cComposicionXml()
{
    if (!m_prestada)
        return;
    // Emptied, their room kept; the canvases and drafts are emptied by
    // whoever takes them up next.
    m_textos.clear();
    m_principal.prims.clear();
    m_principal.bandas.clear();
    m_principal.cortes.clear();
    m_cabeceras.prims.clear();
    m_cabeceras.bandas.clear();
    m_cabeceras.cortes.clear();
    for (const std::unique_ptr<cTabla>& t : m_tablasAbiertas)
        t->Empieza();
    cReserva& reserva = Reserva();
    Intercambia(reserva);
    reserva.enUso = false;
}
