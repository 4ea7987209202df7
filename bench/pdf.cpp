// The two report writers beside bare libharu loops that draw the same text
// cells on the same number of pages, with the same compression:
//   ImprimeTabla: a 7-row key/value block and a 5,000-row table (7 columns)
//                 of the savings analytic report;
//   WriteXml:     a 5,000-row table (7 columns, header row repeated on every
//                 page) on the cash-cut page.
// Each writes its file into the system's temporary folder. After the runs the
// ratios of our writers to their bare loops are printed.

#include "reports/pdfReporte.h"
#include "reports/pdfxmll.h"

#include <benchmark/benchmark.h>
#include <hpdf.h>
#include <wx/init.h>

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
    return std::string(P_tmpdir) + "/" + nombre;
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

void BM_ImprimeTabla(benchmark::State& state)
{
    cFilasReporte bloque(7), tabla;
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
    wxArrayString titulos;
    wxArrayDouble anchos;
    wxArrayInt alineaciones;
    for (int i = 0; i < 7; ++i) {
        titulos.Add(kTitulos[i]);
        anchos.Add(kAnchos[i]);
        alineaciones.Add(kAlineaciones[i]);
    }
    wxArrayDouble anchosBloque;
    wxArrayInt alineacionesBloque;
    for (double ancho : {30.0, 50.0}) {
        anchosBloque.Add(ancho);
        alineacionesBloque.Add(wxPDF_ALIGN_LEFT);
    }
    const std::string archivo = Archivo("bench_imprimetabla.pdf");

    for (auto _ : state) {
        pdfReporte reporte("ANALITICO DE MOVIMIENTOS DE HABERES");
        reporte.AliasNbPages("{nb}");
        reporte.lineas = 0;
        reporte.ImprimeDatos(bloque, anchosBloque, alineacionesBloque);
        reporte.ImprimeTabla(tabla, anchos, titulos, alineaciones, 7);
        if (!reporte.SaveAsFile(archivo))
            state.SkipWithError("the file could not be written");
    }
    std::remove(archivo.c_str());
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

void BM_LibharuImprimeTabla(benchmark::State& state)
{
    const std::string archivo = Archivo("bench_libharu_tabla.pdf");
    const auto& filas = Filas();
    const int paginas = static_cast<int>(std::ceil((7.0 + kFilas) / 80));
    for (auto _ : state) {
        HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
        HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
        HPDF_Font normal = HPDF_GetFont(pdf, "Helvetica", "WinAnsiEncoding");
        HPDF_Font negrita = HPDF_GetFont(pdf, "Helvetica-Bold", "WinAnsiEncoding");
        const double altoPagina = 279.4;
        size_t siguiente = 0;
        for (int p = 1; p <= paginas; ++p) {
            HPDF_Page pagina = HPDF_AddPage(pdf);
            HPDF_Page_SetSize(pagina, HPDF_PAGE_SIZE_LETTER, HPDF_PAGE_PORTRAIT);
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
                CeldaDirecta(pagina, altoPagina, x, y, kAnchos[i], 5, kTitulos[i], 1, 8);
                x += kAnchos[i];
            }
            y += 5;
            for (; lineas < 80 && siguiente < filas.size(); ++lineas, ++siguiente) {
                x = 8;
                for (int i = 0; i < 7; ++i) {
                    CeldaDirecta(pagina, altoPagina, x, y, kAnchos[i], 3, filas[siguiente][i].c_str(),
                                 kAlineaciones[i], 8);
                    x += kAnchos[i];
                }
                y += 3;
            }
        }
        if (HPDF_SaveToFile(pdf, archivo.c_str()) != HPDF_OK)
            state.SkipWithError("the file could not be written");
        HPDF_Free(pdf);
    }
    std::remove(archivo.c_str());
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

void BM_WriteXml(benchmark::State& state)
{
    const wxString xml = MarcadoTabla();
    const std::string archivo = Archivo("bench_writexml.pdf");
    for (auto _ : state) {
        pdfxmll doc;
        doc.numeroPagina = false;
        doc.AddPage();
        doc.SetFont("Arial", "", 6);
        doc.SetTopMargin(10);
        if (!doc.WriteXml(xml) || !doc.SaveAsFile(archivo))
            state.SkipWithError("the table was not written");
        state.counters["paginas"] = doc.PageNo();
    }
    std::remove(archivo.c_str());
}

void BM_LibharuWriteXml(benchmark::State& state)
{
    const std::string archivo = Archivo("bench_libharu_xml.pdf");
    const auto& filas = Filas();
    const double alto = 3;   // the page's line height; no padding
    for (auto _ : state) {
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
        if (HPDF_SaveToFile(pdf, archivo.c_str()) != HPDF_OK)
            state.SkipWithError("the file could not be written");
        state.counters["paginas"] = paginas;
        HPDF_Free(pdf);
    }
    std::remove(archivo.c_str());
}

BENCHMARK(BM_ImprimeTabla)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibharuImprimeTabla)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibharuWriteXml)->Unit(benchmark::kMillisecond);

// Prints the runs as usual and keeps each one's time for the ratios: the
// median when the runs are repeated (--benchmark_repetitions), which the
// machine's other work disturbs least.
class InformeConRazones : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const std::string nombre = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medianas[nombre] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                tiempos[nombre] = r.GetAdjustedRealTime();
        }
    }
    double Tiempo(const std::string& nombre) const
    {
        auto m = medianas.find(nombre);
        if (m != medianas.end())
            return m->second;
        auto t = tiempos.find(nombre);
        return t != tiempos.end() ? t->second : 0;
    }
    std::map<std::string, double> tiempos, medianas;
};

} // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    benchmark::Initialize(&argc, argv);
    InformeConRazones informe;
    benchmark::RunSpecifiedBenchmarks(&informe);
    const std::pair<const char*, const char*> pares[] = {{"BM_ImprimeTabla", "BM_LibharuImprimeTabla"},
                                                         {"BM_WriteXml", "BM_LibharuWriteXml"}};
    for (const auto& par : pares) {
        const double a = informe.Tiempo(par.first), b = informe.Tiempo(par.second);
        if (a > 0 && b > 0)
            std::printf("ratio %s / %s: %.2f\n", par.first, par.second, a / b);
    }
    benchmark::Shutdown();
    return 0;
}
