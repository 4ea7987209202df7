#ifndef KAVRO_PLATFORM_RENGLONESXML_H
#define KAVRO_PLATFORM_RENGLONESXML_H

// The markup layout's line breaking.

#include "platform/ComposicionXml.h"

#include <string>
#include <string_view>
#include <vector>

// The pieces of the line being written and of the word being read, kept
// from one box to the next so that a cell costs no new memory.
struct cComposicionXml::cBorrador
{
    struct cPieza
    {
        cEstiloXml estilo;
        uint32_t desde, largo;   // its bytes in the line's or the word's buffer
        double ancho;
    };
    std::vector<cPieza> linea, palabra;
    std::string bytesLinea, bytesPalabra;
};

// The lines of one box (the page's width, a list item, a table cell): text
// runs are gathered into words, words into lines that fit the box, and each
// finished line becomes a band of the box's canvas.
class cRenglones
{
public:
    cRenglones(cComposicionXml& comp, double x0, double ancho, double sangria, cLienzo& salida);
    ~cRenglones() { --m_comp.m_nivelRenglones; }
    cRenglones(const cRenglones&) = delete;
    cRenglones& operator=(const cRenglones&) = delete;
    double X0() const { return m_x0; }
    double Ancho() const { return m_ancho; }
    cLienzo& Salida() { return m_salida; }
    int alineacion = wxPDF_ALIGN_LEFT;

    // The marker of a list item, written left of the item's first line.
    void Marcador(const std::string& texto, const cEstiloXml& estilo, double separacion);
    void Texto(std::wstring_view texto, const cEstiloXml& estilo);

    // Ends the line being written, when it holds anything.
    void Termina();

    // A line break: ends the line, also an empty one.
    void Salto();
    void LineaVacia();

private:
    using cPieza = cComposicionXml::cBorrador::cPieza;
    double Disponible() const { return m_ancho - (m_lineas == 0 ? m_sangria : 0); }
    double AnchoDe(const char* bytes, size_t largo, const cEstiloXml& e) const;
    void Agrega(const char* bytes, size_t largo, const cEstiloXml& estilo, double ancho);
    void CierraPalabra();
    cPrimitiva TextoEn(double x, double base, const cEstiloXml& e, const char* bytes, size_t largo);
    void EmiteLinea();

    cComposicionXml& m_comp;
    wxPdfDocument& m_doc;
    const double m_x0, m_ancho, m_sangria;
    cLienzo& m_salida;
    cComposicionXml::cBorrador* m_b;
    double m_anchoLinea = 0;
    bool m_espacio = false;
    cEstiloXml m_estiloEspacio;
    int m_lineas = 0;

    bool m_hayMarcador = false;
    std::string m_marcador;
    cEstiloXml m_estiloMarcador;
    double m_separacionMarcador = 0;
};

#endif
