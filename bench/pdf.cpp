// The two report writers beside bare libharu loops that draw the same text
// cells on the same number of pages, with the same compression:
//   ImprimeTabla: a 7-row key/value block and a 5,000-row table (7 columns)
//                 of the savings analytic report;
//   WriteXml:     a 5,000-row and a 50,000-row table (7 columns, header row
//                 repeated on every page) on the cash-cut page.
// They run in a working folder of their own that holds the program's logo
// ("kavro.png"), as the program's does, and write their files there; the bare
// loops draw what the report draws: the logo on every page and the borders of
// the title cells. Each round runs both sides on the same rows. The WriteXml
// comparisons ending "_primero_del_proceso" measure each side's first
// document in a process started for it.

#include "data/Lectura.h"
#include "data/Sesion.h"
#include "reports/pdfReporte.h"
#include "reports/pdfxmll.h"

#include "Comparacion.h"
#include "Estado.h"
#include "RevisaPdf.h"
#include "TablaLibharu.h"

#include <hpdf.h>
#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

const int kFilas = 5000;

using banco::kAlineaciones;
using banco::kAnchos;
using banco::kPuntos;
using banco::kTitulos;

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

const std::vector<std::vector<std::string>>& Filas(int cuantas = kFilas)
{
    static std::map<int, std::vector<std::vector<std::string>>> filas;
    std::vector<std::vector<std::string>>& f = filas[cuantas];
    if (f.empty()) {
        for (int n = 1; n <= cuantas; ++n)
            f.push_back(TextosFila(n));
    }
    return f;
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

void LibharuImprimeTabla()
{
    banco::LibharuImprimeTabla(Filas(), Archivo("bench_libharu_tabla.pdf"));
}

// ---- WriteXml -------------------------------------------------------------

const double kAnchosXml[7] = {25, 20, 25, 30, 30, 30, 100};

wxString MarcadoTabla(int cuantas)
{
    wxString xml = "<table><colgroup>";
    for (double a : kAnchosXml)
        xml += wxString::Format("<col width=\"%g\"/>", a);
    xml += "</colgroup><thead><tr>";
    for (int i = 0; i < 7; ++i)
        xml += wxString::Format("<td%s>%s</td>", kAlineaciones[i] == 2 ? " align=\"right\"" : "", kTitulos[i]);
    xml += "</tr></thead><tbody>";
    for (const auto& textos : Filas(cuantas)) {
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

// The pages the last bare WriteXml drew, for its check.
int gPaginasXml = 0;

void LibharuWriteXml(int cuantas)
{
    const std::string archivo = Archivo("bench_libharu_xml.pdf");
    const auto& filas = Filas(cuantas);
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
        if (!banco::GuardaPdfSeguro(pdf, archivo) || paginas == 0)
            Falla("the file could not be written");
        gPaginasXml = paginas;
        HPDF_Free(pdf);
    }
}

} // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    wxInitAllImageHandlers();
    // A working folder like the program's: the logo in, the reports out.
    // The folder goes whole at the end, also when a failure ends the run
    // early (a filtered run writes only some of the files).
    if (!banco::EntraEnCarpetaDeTrabajo("kavro-bench-pdf"))
        Falla("the working folder could not be prepared");

    // The branch header the report prints under the page number.
    gEncabezadoReporte = "SUCURSAL CENTRO";
    const DatosTabla tabla = PreparaTabla();
    // Each bare file is checked, untimed: its pages, and every row's folio
    // drawn in order.
    banco::Comparacion tablas{"ImprimeTabla_5000_filas", nullptr, [&] { ImprimeTabla(tabla); }, LibharuImprimeTabla,
                              3, "informe"};
    tablas.revisaBucle = [] {
        banco::RevisaPdf(Archivo("bench_libharu_tabla.pdf"), banco::PaginasTabla(Filas().size()),
                         banco::Columna(Filas(), 2));
    };
    banco::Registra(tablas);
    auto revisaXml = [](int filas) {
        return [filas] { banco::RevisaPdf(Archivo("bench_libharu_xml.pdf"), gPaginasXml, banco::Columna(Filas(filas), 2)); };
    };

    const wxString xml = MarcadoTabla(kFilas);
    banco::Comparacion xml5{"WriteXml_5000_filas", nullptr, [&] { WriteXml(xml); }, [] { LibharuWriteXml(kFilas); }, 3,
                            "informe"};
    xml5.revisaBucle = revisaXml(kFilas);
    banco::Registra(xml5);
    const wxString xml50 = MarcadoTabla(10 * kFilas);
    banco::Comparacion xml50c{"WriteXml_50000_filas", nullptr, [&] { WriteXml(xml50); },
                              [] { LibharuWriteXml(10 * kFilas); }, 1, "informe"};
    xml50c.revisaBucle = revisaXml(10 * kFilas);
    banco::Registra(xml50c);

    // The first document of a process: each side in a process of its own.
    for (const auto& [nombre, markup, filas] :
         {std::tuple{"WriteXml_5000_filas_primero_del_proceso", &xml, kFilas},
          std::tuple{"WriteXml_50000_filas_primero_del_proceso", &xml50, 10 * kFilas}}) {
        banco::Comparacion c({nombre, nullptr, [m = markup] { WriteXml(*m); },
                              [f = filas] { LibharuWriteXml(f); }, 1, "informe"});
        c.revisaBucle = revisaXml(filas);
        c.procesosNuevos = true;
        banco::Registra(c);
    }

    const int resultado = banco::Ejecuta(argc, argv);
    banco::Termina();
    return resultado;
}
