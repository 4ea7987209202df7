// The two report writers beside bare libharu loops that draw the same text
// cells on the same number of pages, with the same compression:
//   ImprimeTabla: a 7-row key/value block and a 5,000-row table (7 columns)
//                 of the savings analytic report;
//   WriteXml:     a 5,000-row table (7 columns, header row repeated on every
//                 page) on the cash-cut page.
// They run in a working folder of their own that holds the program's logo
// ("kavro.png"), as the program's does, and write their files there; the bare
// loops draw what the report draws: the logo on every page and the borders of
// the title cells. Each round runs both sides on the same rows.

#include "data/Conexion.h"
#include "reports/pdfReporte.h"
#include "reports/pdfxmll.h"

#include "Comparacion.h"

#include <hpdf.h>
#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const int kFilas = 5000;
const double kPuntos = 72 / 25.4;   // points per mm

const char* const kTitulos[7] = {"FECHA", "SERIE", "FOLIO", "DEPOSITO", "RETIRO", "SALDO", "CONCEPTO"};
const double kAnchos[7] = {20, 20, 20, 20, 20, 20, 80};
const int kAlineaciones[7] = {0, 0, 0, 2, 2, 2, 0};

std::string Archivo(const char* nombre)
{
    return nombre;
}

// The texts of one table row, as bytes and as the report receives them.
std::vector<std::string> TextosFila(int n)
{
    char folio[16], deposito[32], saldo[32];
    std::snprintf(folio, sizeof folio, "F%06d", n);
    std::snprintf(deposito, sizeof deposito, "%d,%03d.50", n % 97, n % 1000);
    std::snprintf(saldo, sizeof saldo, "%d,%03d.25", n / 3, n % 1000);
    return {"15/12/2025", "A01", folio, deposito, "0.00", saldo, "Dep\xF3sito en efectivo"};
}

const std::vector<std::vector<std::string>>& Filas()
{
    static const std::vector<std::vector<std::string>> filas = [] {
        std::vector<std::vector<std::string>> f;
        for (int n = 1; n <= kFilas; ++n)
            f.push_back(TextosFila(n));
        return f;
    }();
    return filas;
}

// ---- ImprimeTabla ---------------------------------------------------------

struct DatosTabla
{
    cFilasReporte bloque, tabla;
    wxArrayString titulos;
    wxArrayDouble anchos, anchosBloque;
    wxArrayInt alineaciones, alineacionesBloque;
};

DatosTabla PreparaTabla()
{
    DatosTabla d;
    cFilasReporte& bloque = d.bloque;
    cFilasReporte& tabla = d.tabla;
    bloque.resize(7);
    bloque[1].Add("CLAVE:");
    bloque[1].Add("01000037");
    for (auto& fila : bloque) {
        while (fila.GetCount() < 2)
            fila.Add(wxEmptyString);
    }
    for (const auto& textos : Filas()) {
        wxArrayString fila;
        for (const std::string& t : textos)
            fila.Add(wxString(t.c_str(), wxConvISO8859_1));
        tabla.push_back(fila);
    }
    for (int i = 0; i < 7; ++i) {
        d.titulos.Add(kTitulos[i]);
        d.anchos.Add(kAnchos[i]);
        d.alineaciones.Add(kAlineaciones[i]);
    }
    for (double ancho : {30.0, 50.0}) {
        d.anchosBloque.Add(ancho);
        d.alineacionesBloque.Add(wxPDF_ALIGN_LEFT);
    }
    return d;
}

void Falla(const char* que)
{
    std::fprintf(stderr, "%s\n", que);
    std::exit(2);
}

void ImprimeTabla(const DatosTabla& d)
{
    pdfReporte reporte("ANALITICO DE MOVIMIENTOS DE HABERES");
    reporte.AliasNbPages("{nb}");
    reporte.lineas = 0;
    reporte.ImprimeDatos(d.bloque, d.anchosBloque, d.alineacionesBloque);
    reporte.ImprimeTabla(d.tabla, d.anchos, d.titulos, d.alineaciones, 7);
    if (!reporte.SaveAsFile(Archivo("bench_imprimetabla.pdf")))
        Falla("the report could not be written");
}

// One text cell drawn directly, as a careful libharu program would: the
// text placed by its alignment inside the cell, 1 mm from its edge.
void CeldaDirecta(HPDF_Page pagina, double altoPagina, double x, double y, double w, double h, const char* texto,
                  int alineacion, double tam)
{
    double dx = 1;
    if (alineacion == 2)
        dx = w - 1 - HPDF_Page_TextWidth(pagina, texto) / kPuntos;
    else if (alineacion == 1)
        dx = (w - HPDF_Page_TextWidth(pagina, texto) / kPuntos) / 2;
    HPDF_Page_BeginText(pagina);
    HPDF_Page_TextOut(pagina, static_cast<HPDF_REAL>((x + dx) * kPuntos),
                      static_cast<HPDF_REAL>((altoPagina - (y + h / 2 + 0.3 * tam / kPuntos)) * kPuntos), texto);
    HPDF_Page_EndText(pagina);
}

// The logo as a careful libharu program would embed it: decoded once per
// document (libharu's own reader does not take this 16-bit picture) and
// drawn on every page at the report's place and size.
HPDF_Image Logo(HPDF_Doc pdf)
{
    static wxImage imagen;
    if (!imagen.IsOk() && !imagen.LoadFile("kavro.png", wxBITMAP_TYPE_PNG))
        Falla("kavro.png could not be read");
    const HPDF_UINT ancho = static_cast<HPDF_UINT>(imagen.GetWidth()), alto = static_cast<HPDF_UINT>(imagen.GetHeight());
    HPDF_Image logo = HPDF_LoadRawImageFromMem(pdf, imagen.GetData(), ancho, alto, HPDF_CS_DEVICE_RGB, 8);
    if (imagen.HasAlpha())
        HPDF_Image_AddSMask(logo, HPDF_LoadRawImageFromMem(pdf, imagen.GetAlpha(), ancho, alto, HPDF_CS_DEVICE_GRAY, 8));
    return logo;
}

void DibujaLogo(HPDF_Page pagina, HPDF_Image logo, double altoPagina)
{
    const double w = 14, h = w * HPDF_Image_GetHeight(logo) / HPDF_Image_GetWidth(logo);
    HPDF_Page_DrawImage(pagina, logo, static_cast<HPDF_REAL>(10 * kPuntos),
                        static_cast<HPDF_REAL>((altoPagina - 6 - h) * kPuntos), static_cast<HPDF_REAL>(w * kPuntos),
                        static_cast<HPDF_REAL>(h * kPuntos));
}

void Linea(HPDF_Page pagina, double altoPagina, double x1, double y1, double x2, double y2)
{
    HPDF_Page_MoveTo(pagina, static_cast<HPDF_REAL>(x1 * kPuntos), static_cast<HPDF_REAL>((altoPagina - y1) * kPuntos));
    HPDF_Page_LineTo(pagina, static_cast<HPDF_REAL>(x2 * kPuntos), static_cast<HPDF_REAL>((altoPagina - y2) * kPuntos));
    HPDF_Page_Stroke(pagina);
}

void LibharuImprimeTabla()
{
    const std::string archivo = Archivo("bench_libharu_tabla.pdf");
    const auto& filas = Filas();
    const int paginas = static_cast<int>(std::ceil((7.0 + kFilas) / 80));
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    HPDF_Font normal = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
    HPDF_Font negrita = HPDF_GetFont(pdf, "Helvetica-Bold", "WinAnsiEncoding");
    HPDF_Image logo = Logo(pdf);
    const double altoPagina = 279.4;
    size_t siguiente = 0;
    for (int p = 1; p <= paginas; ++p) {
        HPDF_Page pagina = HPDF_AddPage(pdf);
        HPDF_Page_SetSize(pagina, HPDF_PAGE_SIZE_LETTER, HPDF_PAGE_PORTRAIT);
        HPDF_Page_SetLineWidth(pagina, 0.567f);
        DibujaLogo(pagina, logo, altoPagina);
        char numero[32];
        std::snprintf(numero, sizeof numero, "P\xC1GINA: %d/%d", p, paginas);
        HPDF_Page_SetFontAndSize(pagina, normal, 7);
        CeldaDirecta(pagina, altoPagina, 8, 5, 199.9, 10, numero, 2, 7);
        CeldaDirecta(pagina, altoPagina, 8, 10, 199.9, 10, "FECHA: 15/12/2025", 2, 7);
        HPDF_Page_SetFontAndSize(pagina, negrita, 8);
        CeldaDirecta(pagina, altoPagina, 88, 5, 30, 10, "SUCURSAL CENTRO", 1, 8);
        CeldaDirecta(pagina, altoPagina, 88, 10, 30, 10, "ANALITICO DE MOVIMIENTOS DE HABERES", 1, 8);
        double y = 22;
        int lineas = 0;
        if (p == 1) {
            HPDF_Page_SetFontAndSize(pagina, normal, 7);
            CeldaDirecta(pagina, altoPagina, 8, y + 3, 30, 3, "CLAVE:", 0, 7);
            CeldaDirecta(pagina, altoPagina, 38, y + 3, 50, 3, "01000037", 0, 7);
            y += 21;
            lineas = 7;
        }
        HPDF_Page_SetFontAndSize(pagina, normal, 8);
        double x = 8;
        for (int i = 0; i < 7; ++i) {
            Linea(pagina, altoPagina, x + kAnchos[i], y, x + kAnchos[i], y + 5);
            Linea(pagina, altoPagina, x, y + 5, x + kAnchos[i], y + 5);
            CeldaDirecta(pagina, altoPagina, x, y, kAnchos[i], 5, kTitulos[i], 1, 8);
            x += kAnchos[i];
        }
        y += 5;
        for (; lineas < 80 && siguiente < filas.size(); ++lineas, ++siguiente) {
            // Before the last row (the totals): a spacer line with the
            // column rules.
            if (siguiente == filas.size() - 1) {
                x = 8;
                for (int i = 0; i < 7; ++i) {
                    x += kAnchos[i];
                    Linea(pagina, altoPagina, x, y, x, y + 2);
                }
                y += 2;
                HPDF_Page_SetFontAndSize(pagina, negrita, 9);
            }
            x = 8;
            for (int i = 0; i < 7; ++i) {
                CeldaDirecta(pagina, altoPagina, x, y, kAnchos[i], 3, filas[siguiente][i].c_str(), kAlineaciones[i],
                             8);
                x += kAnchos[i];
            }
            y += 3;
        }
    }
    if (HPDF_SaveToFile(pdf, archivo.c_str()) != HPDF_OK)
        Falla("the file could not be written");
    HPDF_Free(pdf);
}

// ---- WriteXml -------------------------------------------------------------

const double kAnchosXml[7] = {25, 20, 25, 30, 30, 30, 100};

wxString MarcadoTabla()
{
    wxString xml = "<table><colgroup>";
    for (double a : kAnchosXml)
        xml += wxString::Format("<col width=\"%g\"/>", a);
    xml += "</colgroup><thead><tr>";
    for (int i = 0; i < 7; ++i)
        xml += wxString::Format("<td%s>%s</td>", kAlineaciones[i] == 2 ? " align=\"right\"" : "", kTitulos[i]);
    xml += "</tr></thead><tbody>";
    for (const auto& textos : Filas()) {
        xml += "<tr>";
        for (int i = 0; i < 7; ++i) {
            xml += kAlineaciones[i] == 2 ? "<td align=\"right\">" : "<td>";
            xml += wxString(textos[i].c_str(), wxConvISO8859_1);
            xml += "</td>";
        }
        xml += "</tr>";
    }
    xml += "</tbody></table>";
    return xml;
}

void WriteXml(const wxString& xml)
{
    pdfxmll doc;
    doc.numeroPagina = false;
    doc.AddPage();
    doc.SetFont("Arial", "", 6);
    doc.SetTopMargin(10);
    if (!doc.WriteXml(xml) || !doc.SaveAsFile(Archivo("bench_writexml.pdf")))
        Falla("the table was not written");
}

void LibharuWriteXml()
{
    const std::string archivo = Archivo("bench_libharu_xml.pdf");
    const auto& filas = Filas();
    const double alto = 3;   // the page's line height; no padding
    {
        HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
        HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
        HPDF_Font normal = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
        const double altoPagina = 210;
        size_t siguiente = 0;
        int paginas = 0;
        for (bool primera = true; siguiente < filas.size(); primera = false) {
            HPDF_Page pagina = HPDF_AddPage(pdf);
            HPDF_Page_SetSize(pagina, HPDF_PAGE_SIZE_A4, HPDF_PAGE_LANDSCAPE);
            HPDF_Page_SetFontAndSize(pagina, normal, 6);
            ++paginas;
            double y = primera ? 10 : 15;
            auto fila = [&](const char* const* textos) {
                double x = 10;
                for (int i = 0; i < 7; ++i) {
                    double dx = 0;
                    if (kAlineaciones[i] == 2)
                        dx = kAnchosXml[i] - HPDF_Page_TextWidth(pagina, textos[i]) / kPuntos;
                    HPDF_Page_BeginText(pagina);
                    HPDF_Page_TextOut(pagina, static_cast<HPDF_REAL>((x + dx) * kPuntos),
                                      static_cast<HPDF_REAL>((altoPagina - (y + alto / 2 + 0.3 * 6 / kPuntos)) * kPuntos),
                                      textos[i]);
                    HPDF_Page_EndText(pagina);
                    x += kAnchosXml[i];
                }
                y += alto;
            };
            fila(kTitulos);
            for (; siguiente < filas.size() && y + alto <= altoPagina - 15 + 1e-9; ++siguiente) {
                const char* textos[7];
                for (int i = 0; i < 7; ++i)
                    textos[i] = filas[siguiente][i].c_str();
                fila(textos);
            }
        }
        if (HPDF_SaveToFile(pdf, archivo.c_str()) != HPDF_OK || paginas == 0)
            Falla("the file could not be written");
        HPDF_Free(pdf);
    }
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    wxInitAllImageHandlers();
    // A working folder like the program's: the logo in, the reports out.
    const wxString carpeta = wxFileName::CreateTempFileName(wxFileName::GetTempDir() + "/kavro-bench-pdf");
    wxRemoveFile(carpeta);
    if (!wxMkdir(carpeta) || !wxCopyFile(KAVRO_SOURCE_DIR "/resources/kavro.png", carpeta + "/kavro.png") ||
        !wxSetWorkingDirectory(carpeta))
        Falla("the working folder could not be prepared");

    // The branch header the report prints under the page number.
    gEncabezadoReporte = "SUCURSAL CENTRO";
    const DatosTabla tabla = PreparaTabla();
    banco::Registra({"ImprimeTabla_5000_filas", nullptr, [&] { ImprimeTabla(tabla); }, LibharuImprimeTabla, 3, "informe"});

    const wxString xml = MarcadoTabla();
    banco::Registra({"WriteXml_5000_filas", nullptr, [&] { WriteXml(xml); }, LibharuWriteXml, 3, "informe"});

    const int resultado = banco::Ejecuta(argc, argv);
    for (const char* f : {"bench_imprimetabla.pdf", "bench_libharu_tabla.pdf", "bench_writexml.pdf",
                          "bench_libharu_xml.pdf", "kavro.png"})
        wxRemoveFile(carpeta + "/" + f);
    wxSetWorkingDirectory(wxFileName::GetTempDir());
    wxRmdir(carpeta);
    return resultado;
}
