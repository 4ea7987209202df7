#include "reports/dlgCorteCaja.h"

#include "data/Catalogos.h"
#include "data/CorteCaja.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Sesion.h"
#include "data/Traza.h"
#include "data/Valores.h"
#include "reports/pdfxmll.h"
#include "resources/Imagenes.h"
#include "ui/Ayuda.h"
#include "ui/Dialogos.h"
#include "ui/EnLinea.h"

#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <cstdint>
#include <optional>

extern int gAnchoCaracter;

namespace {

const char* const kArchivoPdf = "cortecaja.pdf";
const char* const kArchivoCsv = "cortecaja.csv";
// The help book's page on the cash cut.
constexpr int kSeccionAyudaCorte = 54;

// How a result column is shown in its grid column.
enum class Forma
{
    Texto,      // converted from ISO-8859-1
    Centrado,   // the same, centred
    Moneda      // read as money and shown with thousands separators, right-aligned
};

struct Columna
{
    const char* titulo;   // UTF-8
    int ancho;            // pixels
    Forma forma;
};

const Columna kResumen[] = {
    {"TP", 40, Forma::Texto},         {"Descripción", 295, Forma::Texto}, {"Depósito", 110, Forma::Moneda},
    {"Retiro", 110, Forma::Moneda},   {"Saldo", 110, Forma::Moneda},
};

const Columna kTabulacion[] = {
    {"Instrumento", 180, Forma::Texto}, {"Cantidad", 150, Forma::Centrado}, {"Total", 150, Forma::Moneda},
};

const Columna kDetalle[] = {
    {"TP", 50, Forma::Texto},         {"Clave", 110, Forma::Texto},      {"Serie", 80, Forma::Texto},
    {"Folio", 85, Forma::Texto},      {"Factura", 85, Forma::Texto},     {"Póliza", 80, Forma::Texto},
    {"Depósito", 100, Forma::Moneda}, {"Retiro", 100, Forma::Moneda},    {"Interes", 95, Forma::Moneda},
    {"Moratorio", 95, Forma::Moneda}, {"IVA", 95, Forma::Moneda},        {"ISR", 95, Forma::Moneda},
    {"IDE", 95, Forma::Moneda},       {"Total", 100, Forma::Moneda},
};

template <size_t N>
wxGrid* CreaRejilla(wxWindow* padre, const wxSize& tam, const Columna (&columnas)[N], const char* nombre)
{
    wxGrid* rejilla = new wxGrid(padre, wxID_ANY, wxPoint(0, 0), tam, wxWANTS_CHARS, nombre);
    rejilla->CreateGrid(0, static_cast<int>(N), wxGrid::wxGridSelectRows);
    rejilla->SetRowLabelSize(0);
    rejilla->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    for (size_t c = 0; c < N; ++c) {
        const int col = static_cast<int>(c);
        rejilla->SetColLabelValue(col, wxString::FromUTF8(columnas[c].titulo));
        rejilla->SetColSize(col, columnas[c].ancho);
        if (columnas[c].forma != Forma::Texto) {
            wxGridCellAttr* atributo = new wxGridCellAttr;
            if (columnas[c].forma == Forma::Moneda)
                atributo->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
            else
                atributo->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
            rejilla->SetColAttr(col, atributo);
        }
    }
    return rejilla;
}

// The amount's text as bytes: its digits, commas, point and sign are all
// ASCII.
void AsciiDe(std::string& bytes, const wxString& texto)
{
    const wchar_t* c = texto.wc_str();
    bytes.resize(texto.length());
    for (size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<char>(c[k]);
}

// Puts every row of a result into the grid, in its columns' forms, and
// hands each row's texts to exporta as the CSV file holds them (the
// server's ISO-8859-1 bytes, the amounts as shown); exporta may take them.
template <size_t N, class Exporta>
void LlenaRejilla(wxGrid* rejilla, const PGresult* resultado, const Columna (&columnas)[N], Exporta exporta)
{
    rejilla->BeginBatch();
    if (rejilla->GetNumberRows() > 0)
        rejilla->DeleteRows(0, rejilla->GetNumberRows());
    const int filas = Filas(resultado);
    if (filas > 0)
        rejilla->AppendRows(filas);
    wxString texto;
    std::array<std::string, N> bytes;
    for (int f = 0; f < filas; ++f) {
        const cLectorFila lector(resultado, f);
        for (size_t c = 0; c < N; ++c) {
            const char* valor = lector.Valor(static_cast<int>(c));
            if (columnas[c].forma == Forma::Moneda) {
                texto = cMoneda(LeeMonedaTexto(valor)).Texto();
                AsciiDe(bytes[c], texto);
            } else {
                texto = DeLatin1(valor);
                bytes[c] = valor;
            }
            rejilla->SetCellValue(f, static_cast<int>(c), texto);
        }
        exporta(bytes);
    }
    rejilla->EnableEditing(false);
    rejilla->EndBatch();
    rejilla->ForceRefresh();
}

} // namespace

wxBEGIN_EVENT_TABLE(dlgCorteCaja, wxDialog)
    EVT_MENU(dlgCorteCaja::ID_PDF, dlgCorteCaja::OnGenerarPdf)
    EVT_MENU(dlgCorteCaja::ID_CSV, dlgCorteCaja::OnGenerarCsv)
    EVT_MENU(dlgCorteCaja::ID_ACTUALIZAR, dlgCorteCaja::OnActualizar)
    EVT_MENU(dlgCorteCaja::ID_AYUDA, dlgCorteCaja::OnAyuda)
    EVT_COMBOBOX(dlgCorteCaja::ID_SUCURSAL, dlgCorteCaja::OnSucursal)
    EVT_KEY_DOWN(dlgCorteCaja::OnTecla)
wxEND_EVENT_TABLE()

dlgCorteCaja::dlgCorteCaja(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Corte de caja", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* principal = new wxBoxSizer(wxVERTICAL);

    // Filters: branch, date and series.
    auto* cajaFiltro = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxEmptyString), wxVERTICAL);
    auto* filtro = new wxFlexGridSizer(1, 6, 0, 0);
    filtro->AddGrowableCol(0);
    filtro->Add(new wxStaticText(this, ID_FILTRO, "Sucursal:", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 0,
                wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Each entry keeps its branch's id; "<CONSOLIDADO>" keeps 0.
    wxArrayString entradas;
    std::vector<int> ids;
    entradas.Add("<CONSOLIDADO>");
    ids.push_back(0);
    for (const auto& s : gSucursales) {
        entradas.Add(DeLatin1(s.second.nombre));
        ids.push_back(s.second.sucursalid);
    }
    m_sucursal = new wxOwnerDrawnComboBox(this, ID_SUCURSAL, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                          nullptr, wxCB_READONLY, wxDefaultValidator, "sucursal");
    for (size_t i = 0; i < entradas.size(); ++i)
        m_sucursal->Append(entradas[i], reinterpret_cast<void*>(static_cast<std::intptr_t>(ids[i])));
    FijaBotonesLista(m_sucursal);
    // The list is as wide as its longest name.
    int ancho = 0;
    for (const wxString& e : entradas)
        ancho = std::max(ancho, m_sucursal->GetTextExtent(e).GetWidth());
    m_sucursal->SetMinSize(wxSize(ancho + 48, -1));
    const int inicial = EntradaDeSucursal(entradas, gNombreSucursal);
    if (inicial >= 0)
        m_sucursal->SetSelection(inicial);
    filtro->Add(m_sucursal, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);

    filtro->Add(new wxStaticText(this, ID_FILTRO, "     Fecha:", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_fecha = new wxDatePickerCtrl(this, ID_FECHA, wxDateTime::Today(), wxDefaultPosition,
                                   wxSize(14 * gAnchoCaracter, -1), wxDP_DROPDOWN | wxDP_SHOWCENTURY,
                                   wxDefaultValidator, "fecha");
    m_fecha->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxDefaultDateTime);
    filtro->Add(m_fecha, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);

    filtro->Add(new wxStaticText(this, ID_FILTRO, "     Serie:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_serie = new wxTextCtrl(this, ID_FILTRO, gSerie, wxDefaultPosition, wxSize(4 * gAnchoCaracter, -1), 0,
                             wxDefaultValidator, "serie");
    m_serie->SetMaxLength(3);
    // Four characters' room for the text itself; the field's frame comes on top.
    AnchoDeTexto(m_serie, 4 * gAnchoCaracter);
    filtro->Add(m_serie, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    cajaFiltro->Add(filtro);
    principal->Add(cajaFiltro, 0, wxALIGN_CENTER | wxALL, 5);

    wxToolBar* barra = BarraDialogo(this, wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT);
    AgregaHerramientas(barra,
                       {
                           {ID_ACTUALIZAR, " F2-Actualizar", "Actualizar", Imagen::Actualizar},
                           {ID_PDF, " PDF", "PDF", Imagen::Pdf},
                           {ID_CSV, " CSV", "CSV", Imagen::Csv},
                       },
                       Separacion::Entre);
    principal->Add(barra, 0, wxEXPAND);

    m_resumen = CreaRejilla(this, wxSize(795, 200), kResumen, "resumen");
    m_tabulacion = CreaRejilla(this, wxSize(500, 200), kTabulacion, "tabulacion");
    auto* fila = new wxBoxSizer(wxHORIZONTAL);
    fila->Add(m_resumen, 1, wxEXPAND);
    fila->Add(m_tabulacion, 0, wxEXPAND);
    principal->Add(fila);

    m_detalle = CreaRejilla(this, wxSize(1295, 300), kDetalle, "detalle");
    auto* cajaDetalle = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxEmptyString), wxVERTICAL);
    auto* rejillaDetalle = new wxFlexGridSizer(2, 11, 0, 0);
    rejillaDetalle->AddGrowableCol(0);
    rejillaDetalle->Add(m_detalle, 0, wxEXPAND);
    cajaDetalle->Add(rejillaDetalle);
    principal->Add(cajaDetalle, 0, wxALL, 5);

    SetSizerAndFit(principal);
    SetMinSize(GetSize());
    CentreOnScreen();

    LlenaGrid();

    wxAcceleratorEntry teclas[] = {
        wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F2, ID_ACTUALIZAR),
        wxAcceleratorEntry(wxACCEL_NORMAL, WXK_F1, ID_AYUDA),
    };
    SetAcceleratorTable(wxAcceleratorTable(2, teclas));
}

int dlgCorteCaja::SucursalElegida() const
{
    const int i = m_sucursal->GetSelection();
    if (i == wxNOT_FOUND)
        return 0;
    return static_cast<int>(reinterpret_cast<std::intptr_t>(m_sucursal->GetClientData(i)));
}

cFiltroCorte dlgCorteCaja::FiltroElegido() const
{
    cFiltroCorte filtro;
    filtro.sucursalid = SucursalElegida();
    filtro.fecha = FechaDelSelector(m_fecha);
    filtro.serie = m_serie->GetValue();
    return filtro;
}

void dlgCorteCaja::LlenaGrid()
{
    m_filasResumen.clear();
    m_filasDetalle.clear();
    EscribeTraza("Llena Grid");

    const cFiltroCorte filtro = FiltroElegido();
    sucursalid = filtro.sucursalid;
    // A read the server refuses (a series it does not know, above all) is
    // told once, so that an empty cut is never taken for an empty day.
    std::optional<cExcepcion> falla;

    m_filasResumen.push_back(FilaTitulosResumen());
    LlenaRejilla(m_resumen, LeeCorteResumen(filtro, falla), kResumen,
                 [&](const auto& t) { m_filasResumen.push_back(FilaResumen(t[0], t[1], t[2], t[3], t[4])); });

    m_filasResumen.push_back(FilaSeparador());
    m_filasResumen.push_back(FilaTitulosTabulacion());
    LlenaRejilla(m_tabulacion, LeeCorteTabulacion(filtro, falla), kTabulacion,
                 [&](const auto& t) { m_filasResumen.push_back(FilaTabulacion(t[0], t[1], t[2])); });
    m_filasResumen.push_back(FilaSeparador());
    // The cash in the box, the figure the day is closed with, is the last
    // line: the grid grows taller than its first 200 pixels to show every
    // line, "FOLIOS CANCELADOS" and "TOTAL EN CAJA" included, without a scroll.
    MuestraRejillaEntera(m_tabulacion, wxVERTICAL);

    const PGresult* detalle = LeeCorteDetalle(filtro, falla);
    m_filasDetalle.reserve(static_cast<size_t>(Filas(detalle)));
    LlenaRejilla(m_detalle, detalle, kDetalle, [&](cFilaCorte& t) { m_filasDetalle.push_back(std::move(t)); });

    // A cut that got no answer is no empty day.
    if (falla && !AvisaSiSeCayo(PresioneDeNuevo("F2")))
        AtrapaError(cExcepcion(falla->Texto()));
}

void dlgCorteCaja::OnActualizar(wxCommandEvent&)
{
    if (!ConexionLista())
        return;
    LlenaGrid();
    EscribeTraza("Actualizando datos");
}

void dlgCorteCaja::OnSucursal(wxCommandEvent&)
{
    EscribeTraza("Sucursal");
}

void dlgCorteCaja::OnTecla(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
        EscribeTraza("return presionado");
    event.Skip();
}

void dlgCorteCaja::OnAyuda(wxCommandEvent&)
{
    MuestraSeccionAyuda(kSeccionAyudaCorte);
}

void dlgCorteCaja::OnGenerarPdf(wxCommandEvent&)
{
    if (!ConexionLista())
        return;
    // The old cut stays until the new one is whole (it is saved beside it and
    // renamed over it), and a failure below opens nothing.
    wxString error;
    if (!PuedeReemplazarse(kArchivoPdf, error)) {
        AtrapaError(cExcepcion(error));
        return;
    }

    // The PDF asks the server with the filters on screen, whatever the last
    // refresh showed.
    const cFiltroCorte filtro = FiltroElegido();
    sucursalid = filtro.sucursalid;
    wxString xml;
    try {
        xml = LeeCorteXml(filtro);
    } catch (const cExcepcion& falla) {
        AtrapaError(falla);
        return;
    }
    if (xml.find_first_not_of(" \t\r\n") == wxString::npos) {
        AtrapaError(cExcepcion(wxString::FromUTF8("El servidor no devolvió el corte de caja; no se generó el PDF")));
        return;
    }

    pdfxmll documento;
    documento.AddPage();
    documento.SetFont("Arial", "", 6);
    documento.SetTopMargin(10);
    if (!documento.WriteXml(xml)) {
        AtrapaError(cExcepcion(wxString::FromUTF8("El corte de caja que devolvió el servidor no se puede leer; no se generó el PDF")));
        return;
    }
    if (!documento.SaveAsFile(kArchivoPdf)) {
        AtrapaError(cExcepcion(documento.SaveError()));
        return;
    }
    MuestraEnEscritorio(kArchivoPdf);
}

void dlgCorteCaja::OnGenerarCsv(wxCommandEvent&)
{
    // The rows of the last refresh, as the grids show them.
    wxString error;
    if (!ReemplazaArchivo(kArchivoCsv, TextoCsvCorte(m_filasResumen, m_filasDetalle), error)) {
        AtrapaError(cExcepcion(error));
        return;
    }
    MuestraEnEscritorio(kArchivoCsv);
}
