/*
 * Builds and drives the group payment dialog: a toolbar with the save tool and the loan list, an
 * amount box with a distribute tool, a member grid laid out by the kColumnas table, and four
 * read-only totals. Choosing a loan calls LlenaGrid, which reloads the grid from
 * LeeCalculoPagoGrupo and sets m_totalDebido and m_cargado. Edits in the Pago, Garantia and Multa
 * columns are checked by OnCambiandoCelda and then summed by Recalcula. F5 spreads the typed
 * amount over the rows through DistribuyeMonto. F10 reads each member row, has ArmaAbonosGrupo
 * build the payments and deposits, and queues them only when nothing was refused.
 */
#include "loans/dlgAbonoGrupal.h"

#include "loans/CalculoAbonos.h"
#include "loans/ListaPrestamos.h"

#include "data/Abonos.h"
#include "data/Catalogos.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "data/Traza.h"
#include "resources/Imagenes.h"
#include "ui/Colores.h"
#include "ui/Dialogos.h"

#include <wx/accel.h>
#include <wx/grid.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

// ID_ETIQUETA is shared by the labels and text boxes that have no handler. The other three ids are
// matched by the event table, and ID_GUARDAR and ID_DISTRIBUIR also by the F10 and F5
// accelerators.
enum
{
    ID_ETIQUETA = 10004,
    ID_PRESTAMO = 10005,
    ID_DISTRIBUIR = 10006,
    ID_GUARDAR = 10007
};

// Formato picks the cell alignment in LlenaGrid; Normal sets none, so the grid's default applies.
// For Contenido, Moneda cells are parsed and rewritten as money, while Texto cells are converted
// from Latin-1.
enum class Formato { Centrado, Normal, Derecha };
enum class Contenido { Texto, Moneda };

struct cColumnaGrupo
{
    const char* titulo;
    // Width in pixels. It is 0 for the id and contract columns, which the constructor allows by
    // setting the minimal acceptable column width to 0.
    int ancho;
    Contenido contenido;
    Formato formato;
    bool captura;     // light yellow input column
    // Passed to SetReadOnly for every cell LlenaGrid fills in this column.
    bool soloLectura;
};

// Indexed by the class's Columna values, so entry c describes grid column c and also result column
// c: LlenaGrid copies field c of each result row into grid column c. The order must match both the
// enum and the query's columns.
const cColumnaGrupo kColumnas[dlgAbonoGrupal::kColumnas] = {
    {"", 0, Contenido::Texto, Formato::Centrado, false, true},
    {"#", 25, Contenido::Texto, Formato::Centrado, false, true},
    {"Clave", 100, Contenido::Texto, Formato::Normal, false, true},
    {"Nombre", 150, Contenido::Texto, Formato::Normal, false, true},
    {"No", 25, Contenido::Texto, Formato::Derecha, false, true},
    {"Capital", 75, Contenido::Moneda, Formato::Derecha, false, true},
    {"Interes", 75, Contenido::Moneda, Formato::Derecha, false, true},
    {"Moratorio", 75, Contenido::Moneda, Formato::Derecha, false, true},
    {"IVA", 75, Contenido::Moneda, Formato::Derecha, false, true},
    {"SubTotal", 75, Contenido::Moneda, Formato::Derecha, false, true},
    {"Pago", 75, Contenido::Moneda, Formato::Derecha, true, false},
    {"Garantia (GL)", 75, Contenido::Moneda, Formato::Derecha, true, false},
    {"Multa (MS)", 75, Contenido::Moneda, Formato::Derecha, true, false},
    {"TOTAL", 75, Contenido::Moneda, Formato::Derecha, false, true},
    {"Clienteid", 0, Contenido::Texto, Formato::Normal, false, false},
    {"Contratoid1", 0, Contenido::Texto, Formato::Normal, false, false},
    {"Atraso", 50, Contenido::Texto, Formato::Derecha, false, false},
    {"Contratoid2", 0, Contenido::Texto, Formato::Normal, false, false},
    {"Saldo", 75, Contenido::Moneda, Formato::Derecha, false, true},
    {"Prod1", 50, Contenido::Texto, Formato::Centrado, false, true},
    {"Prod2", 50, Contenido::Texto, Formato::Centrado, false, true},
};

} // namespace

// F10 and F5 arrive as menu events carrying the tool ids. The grid events have no id, so they come
// from any grid, and m_grid is the only one.
wxBEGIN_EVENT_TABLE(dlgAbonoGrupal, wxDialog)
    EVT_MENU(ID_GUARDAR, dlgAbonoGrupal::OnGuardar)
    EVT_MENU(ID_DISTRIBUIR, dlgAbonoGrupal::OnDistribuir)
    EVT_GRID_CELL_CHANGED(dlgAbonoGrupal::OnCambioCelda)
    EVT_GRID_CELL_CHANGING(dlgAbonoGrupal::OnCambiandoCelda)
    EVT_COMBOBOX(ID_PRESTAMO, dlgAbonoGrupal::OnPrestamo)
wxEND_EVENT_TABLE()

dlgAbonoGrupal::dlgAbonoGrupal(wxWindow* parent, long clienteid, const char* clave, cFecha fecha)
    : wxDialog(parent, wxID_ANY, "Abono Grupal", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_clienteid(clienteid), m_clave(), m_fecha(fecha)
{
    CopiaCampo(m_clave, clave);
    m_fecha.Fija(fecha.anio, fecha.mes, fecha.dia);
    EscribeTraza(DeLatin1(m_clave));

    auto* principal = new wxBoxSizer(wxVERTICAL);

    // The loan list is created with the bar as its parent because AddControl takes a child of the
    // toolbar. Realize runs after all additions so the tools and the list are laid out together.
    wxToolBar* barra = BarraDialogo(this, wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT);
    barra->SetToolBitmapSize(wxSize(27, 27));
    AgregaHerramientas(barra, {{ID_GUARDAR, " F10-Guardar", " Guardar", Imagen::Guardar}});
    // The loan list stands beside the save tool; the bar is realised again with it.
    m_prestamos = CreaListaPrestamos(barra, ID_PRESTAMO, 300, LeePrestamosVigentes(m_clienteid));
    barra->AddControl(m_prestamos);
    barra->AddSeparator();
    barra->Realize();
    principal->Add(barra, 0, wxEXPAND);

    auto* caja = new wxStaticBoxSizer(wxHORIZONTAL, this, "");
    auto* etiqueta = new wxStaticText(this, ID_ETIQUETA, "Abono: ", wxDefaultPosition, wxSize(100, -1),
                                      wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    caja->Add(etiqueta, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_monto = new wxTextCtrl(this, ID_ETIQUETA, "", wxDefaultPosition, wxSize(120, -1), wxTE_RIGHT);
    caja->Add(m_monto, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    wxToolBar* barra2 = BarraDialogo(this, wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT);
    barra2->SetToolBitmapSize(wxSize(27, 27));
    AgregaHerramientas(barra2, {{ID_DISTRIBUIR, " F5-Distribuir", " Distribuir", Imagen::RegistroAbonos}});
    caja->Add(barra2, 0, wxEXPAND);
    principal->Add(caja, 0, wxEXPAND);

    // wxWANTS_CHARS lets the grid receive keys such as Tab and Enter itself instead of the
    // dialog's navigation.
    m_grid = new wxGrid(this, wxID_ANY, wxPoint(0, 0), wxSize(1230, 500), wxWANTS_CHARS);
    m_grid->CreateGrid(0, 0);
    // These placeholder rows exist only until the first loan is chosen. LlenaGrid deletes them,
    // and m_cargado stays false until then, so F10 refuses them.
    m_grid->AppendRows(21);
    m_grid->AppendCols(kColumnas);
    // Lets the hidden columns keep their width of 0.
    m_grid->SetColMinimalAcceptableWidth(0);
    for (int c = 0; c < kColumnas; ++c) {
        // ::kColumnas is the column table; the unqualified kColumnas is the class's column count,
        // 21.
        m_grid->SetColLabelValue(c, ::kColumnas[c].titulo);
        m_grid->SetColSize(c, ::kColumnas[c].ancho);
    }
    m_grid->SetRowLabelSize(0);
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    AnchoDeColumnas(m_grid);
    principal->Add(m_grid, 0);

    auto* pie = new wxStaticBoxSizer(wxVERTICAL, this, "");
    // The first column holds a 650-pixel spacer and is the growable one, so extra width goes there
    // and the caption and four totals stay to the right.
    auto* rejilla = new wxFlexGridSizer(2, 11, 0, 0);
    rejilla->AddGrowableCol(0);
    rejilla->Add(new wxStaticText(this, ID_ETIQUETA, " ", wxDefaultPosition, wxSize(650, -1)), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 2);
    rejilla->Add(new wxStaticText(this, ID_ETIQUETA, "TOTALES:", wxDefaultPosition, wxSize(70, -1)), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 2);
    // Widths of the Pago, Garantia, Multa and TOTAL boxes, in the order Total(i) exposes them.
    const int anchos[4] = {90, 90, 90, 100};
    for (int i = 0; i < 4; ++i) {
        m_totales[i] = new wxTextCtrl(this, ID_ETIQUETA, "", wxDefaultPosition, wxSize(anchos[i], -1),
                                      wxTE_RIGHT | wxTE_READONLY);
        m_totales[i]->SetBackgroundColour(ColorDe(Color::ReadOnlyField));
        m_totales[i]->SetForegroundColour(ColorDe(Color::ReadOnlyText));
        FueraDelTabulador(m_totales[i]);
        rejilla->Add(m_totales[i], 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    }
    pie->Add(rejilla, 1, wxEXPAND);
    principal->Add(pie, 0, wxEXPAND | wxALL, 5);

    wxAcceleratorEntry teclas[2];
    teclas[0].Set(wxACCEL_NORMAL, WXK_F10, ID_GUARDAR);
    teclas[1].Set(wxACCEL_NORMAL, WXK_F5, ID_DISTRIBUIR);
    SetAcceleratorTable(wxAcceleratorTable(2, teclas));

    SetSizerAndFit(principal);
    Centre(wxBOTH);
    // The cashier starts by choosing the loan.
    m_prestamos->SetFocus();
}

int dlgAbonoGrupal::FilasMiembro() const
{
    // The grid always keeps one trailing empty row, which nothing reads.
    const int n = m_grid->GetNumberRows() - 1;
    // Clamped so that an empty grid gives 0 rather than -1 and the callers' loops run no times.
    return n > 0 ? n : 0;
}

// valor starts at 0, so a cell LeeMoneda does not fill counts as 0.
double dlgAbonoGrupal::Importe(int fila, int columna) const
{
    double valor = 0;
    LeeMoneda(valor, m_grid->GetCellValue(fila, columna));
    return valor;
}

// The cell is turned into Latin-1 bytes before EnteroDe reads the number.
int dlgAbonoGrupal::Entero(int fila, int columna) const
{
    return EnteroDe(ALatin1(m_grid->GetCellValue(fila, columna)).c_str());
}

// Each selection reloads the grid from the server, discarding everything typed for the previous
// loan.
void dlgAbonoGrupal::OnPrestamo(wxCommandEvent&)
{
    EscribeTraza(wxString::Format("%d", m_prestamos->GetSelection()));
    LlenaGrid();
}

void dlgAbonoGrupal::LlenaGrid()
{
    EscribeTraza("Llena Grid cuando es Edicion de prestamo");
    // The loan key is the entry's text before the first blank; for the entry "G-12 1,500.00" the
    // server gets "G-12".
    const PGresult* miembros = LeeCalculoPagoGrupo(m_clienteid, ClavePrestamo(m_prestamos->GetValue()), m_fecha);
    const int n = Filas(miembros);

    // Rows of a previous loan are deleted before the new ones are added. DeleteRows is skipped
    // when there are none.
    if (m_grid->GetNumberRows() > 0)
        m_grid->DeleteRows(0, m_grid->GetNumberRows());
    // The extra row is the trailing empty one that FilasMiembro leaves out. With no members the
    // grid holds only that row, and m_cargado becomes false.
    m_grid->AppendRows(n + 1);

    // sumas[k] totals column colPago + k for k from 0 to 3 (Pago, Garantia, Multa, TOTAL),
    // matching the four footer boxes.
    double sumas[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        const cLectorFila fila(miembros, i);
        for (int c = 0; c < kColumnas; ++c) {
            const cColumnaGrupo& col = ::kColumnas[c];
            if (col.contenido == Contenido::Moneda) {
                const double valor = LeeMonedaTexto(fila.Valor(c));
                m_grid->SetCellValue(i, c, cMoneda(valor).Texto());
                if (c >= colPago && c <= colTotal)
                    sumas[c - colPago] += valor;
            } else {
                m_grid->SetCellValue(i, c, DeLatin1(fila.Valor(c)));
            }
            if (col.formato == Formato::Derecha)
                m_grid->SetCellAlignment(i, c, wxALIGN_RIGHT, wxALIGN_CENTRE);
            else if (col.formato == Formato::Centrado)
                m_grid->SetCellAlignment(i, c, wxALIGN_CENTRE, wxALIGN_CENTRE);
            if (col.captura)
                m_grid->SetCellBackgroundColour(i, c, ColorDe(Color::InputField));
            // Set after the capture colour, so the Saldo column always shows the owed-balance
            // colour.
            if (c == colSaldo)
                m_grid->SetCellBackgroundColour(i, c, ColorDe(Color::OwedBalance));
            m_grid->SetReadOnly(i, c, col.soloLectura);
        }
    }
    LimpiaResultado();
    // The sum of the query's Pago column. OnDistribuir passes it to DistribuyeMonto as the limit
    // on the amount it spreads.
    m_totalDebido = sumas[0];
    m_cargado = n > 0;
    for (int k = 0; k < 4; ++k)
        m_totales[k]->SetValue(cMoneda(sumas[k]).Texto());
    // The members' names and figures are read whole.
    AnchoDeColumnas(m_grid);
    m_grid->ForceRefresh();
}

// SumaGrupo totals the three input columns per row and overall. The results are written back to
// the row cells and to the footers, replacing the query sums that LlenaGrid showed.
void dlgAbonoGrupal::Recalcula()
{
    std::vector<cFilaGrupo> filas;
    for (int i = 0; i < FilasMiembro(); ++i)
        filas.push_back({Importe(i, colPago), Importe(i, colGarantia), Importe(i, colMulta)});
    const cTotalesGrupo t = SumaGrupo(filas);
    for (size_t i = 0; i < filas.size(); ++i) {
        const int f = static_cast<int>(i);
        // Only a row with a positive total gets its inputs rewritten as money and its TOTAL
        // filled. A row totalling zero or less keeps its inputs as typed and has TOTAL cleared,
        // e.g. Pago 0, Garantia 0, Multa 0 leaves TOTAL blank.
        if (t.totales[i] > 0) {
            m_grid->SetCellValue(f, colPago, cMoneda(filas[i].pago).Texto());
            m_grid->SetCellValue(f, colGarantia, cMoneda(filas[i].garantia).Texto());
            m_grid->SetCellValue(f, colMulta, cMoneda(filas[i].multa).Texto());
            m_grid->SetCellValue(f, colTotal, cMoneda(t.totales[i]).Texto());
        } else {
            m_grid->SetCellValue(f, colTotal, "");
        }
    }
    m_totales[0]->SetValue(cMoneda(t.pago).Texto());
    m_totales[1]->SetValue(cMoneda(t.garantia).Texto());
    m_totales[2]->SetValue(cMoneda(t.multa).Texto());
    m_totales[3]->SetValue(cMoneda(t.total).Texto());
    m_grid->ForceRefresh();
}

void dlgAbonoGrupal::OnCambiandoCelda(wxGridEvent& event)
{
    // The three input columns take amounts only; anything else is refused
    // and the cell keeps what it held.
    const int c = event.GetCol();
    if (c == colPago || c == colGarantia || c == colMulta) {
        double valor = 0;
        wxString motivo;
        // LeeImporteCapturado may give a reason in motivo. Without one, the message quotes the
        // rejected text.
        if (!LeeImporteCapturado(event.GetString(), valor, &motivo)) {
            // Vetoing the changing event keeps the old value, and no changed event follows, so
            // Recalcula does not run.
            event.Veto();
            CajaError(motivo.empty() ? wxString::Format(wxString::FromUTF8("\"%s\" no es un importe válido, Verifique !!!"),
                                                        event.GetString())
                                     : motivo + ", Verifique !!!");
            return;
        }
    }
    // Letting the event through commits the value, and OnCambioCelda then recalculates.
    event.Skip();
}

// Any accepted edit, in any column, recomputes the row totals and footers.
void dlgAbonoGrupal::OnCambioCelda(wxGridEvent& event)
{
    Recalcula();
    event.Skip();
}

void dlgAbonoGrupal::TerminaEdicion()
{
    if (m_grid->IsCellEditControlEnabled())
        m_grid->SaveEditControlValue();
    m_grid->DisableCellEditControl();
}

void dlgAbonoGrupal::OnDistribuir(wxCommandEvent&)
{
    TerminaEdicion();
    EscribeTraza("Distribuir");
    double monto = 0;
    wxString motivo;
    // Zero and negative amounts are refused along with unreadable text; the message then names the
    // field and its reason.
    if (!LeeImporteCapturado(m_monto->GetValue(), monto, &motivo) || Centavos(monto) <= 0) {
        RechazaEn(m_monto, cExcepcion(motivo.empty()
                                          ? wxString::FromUTF8("Capture una cantidad mayor que cero para distribuir, Verifique !!!")
                                          : motivo + ", Verifique !!!"));
        return;
    }
    // Each member row's SubTotal, in grid order, is what DistribuyeMonto spreads the amount
    // against. The returned pagos are written back to the rows in the same order.
    std::vector<double> subtotales;
    for (int i = 0; i < FilasMiembro(); ++i)
        subtotales.push_back(Importe(i, colSubTotal));
    std::vector<double> pagos;
    // When DistribuyeMonto refuses, e.g. 5,000.00 typed against m_totalDebido 4,200.00 (the
    // message says the amount is above the payment), the grid is left untouched.
    if (!DistribuyeMonto(monto, m_totalDebido, subtotales, pagos)) {
        RechazaEn(m_monto, cExcepcion("La cantidad capturada es mayor que el pago, Verifique !!!"));
        return;
    }
    for (size_t i = 0; i < pagos.size(); ++i)
        m_grid->SetCellValue(static_cast<int>(i), colPago, pagos[i] > 0 ? cMoneda(pagos[i]).Texto() : wxString());
    Recalcula();
}

// The hidden columns supply the loan, client and contract ids, and the money columns go through
// Importe, so empty cells read as 0.
cMiembroGrupo dlgAbonoGrupal::Miembro(int fila) const
{
    cMiembroGrupo m;
    m.prestamoid = Entero(fila, colPrestamo);
    m.numero = Entero(fila, colNumero);
    m.clienteid = Entero(fila, colCliente);
    m.clave = m_grid->GetCellValue(fila, colClave);
    m.nombre = m_grid->GetCellValue(fila, colNombre);
    m.capital = Importe(fila, colCapital);
    m.interes = Importe(fila, colInteres);
    m.moratorio = Importe(fila, colMoratorio);
    m.iva = Importe(fila, colIva);
    m.subtotal = Importe(fila, colSubTotal);
    m.saldo = Importe(fila, colSaldo);
    m.pago = Importe(fila, colPago);
    m.garantia = Importe(fila, colGarantia);
    m.multa = Importe(fila, colMulta);
    m.contratoGarantia = Entero(fila, colContrato1);
    m.contratoMulta = Entero(fila, colContrato2);
    m.productoGarantia = m_grid->GetCellValue(fila, colProd1);
    m.productoMulta = m_grid->GetCellValue(fila, colProd2);
    return m;
}

void dlgAbonoGrupal::OnGuardar(wxCommandEvent&)
{
    TerminaEdicion();
    // The deposits' work record; making it writes its trace word.
    cDeposito deposito;
    // m_cargado is true only after LlenaGrid loaded at least one member.
    if (!m_cargado) {
        RechazaEn(m_prestamos, cExcepcion(wxString::FromUTF8("No ha seleccionado el préstamo del grupo")));
        return;
    }

    cSucursal sucursal;
    sucursal.sucursalid = gSucursalId;
    // nuevo is set before Lee; if it is still true afterwards, the branch is taken as not read.
    sucursal.nuevo = true;
    sucursal.Lee();
    if (sucursal.nuevo) {
        // Without the branch there is no VAT rate, and a partial payment
        // would go without its VAT.
        CajaError(wxString::Format(wxString::FromUTF8(
            "No se pudo leer la sucursal %d para la tasa de IVA; no se capturó el abono grupal"), gSucursalId));
        return;
    }

    cDatosGrupo datos;
    // The branch's IVA value becomes the rate ArmaAbonosGrupo applies to partial payments.
    datos.tasa = TasaIva(sucursal.iva);
    datos.serie = gSerie;
    datos.fecha = m_fecha;
    datos.hoy = cFecha::Hoy();
    std::vector<cMiembroGrupo> miembros;
    for (int i = 0; i < FilasMiembro(); ++i)
        miembros.push_back(Miembro(i));
    // ArmaAbonosGrupo receives m_abono and the deposit record and returns the payments, deposits,
    // trace lines and any refusal. Nothing is queued before the refusal check below.
    const cAbonosGrupo r = ArmaAbonosGrupo(miembros, datos, m_abono, deposito);
    // The trace lines are written even when the capture is refused.
    for (const wxString& linea : r.traza)
        EscribeTraza(linea);
    if (!r.rechazo.empty()) {
        // The grid stays as typed and the pending maps as they were; the
        // keyboard goes to the cell refused (the first row's payment when
        // nothing was captured).
        const int columna = r.celda == CeldaGrupo::Garantia ? colGarantia
                            : r.celda == CeldaGrupo::Multa  ? colMulta
                                                            : colPago;
        if (FilasMiembro() > 0) {
            // A negative r.fila means no row is blamed, so the cursor goes to row 0. The guard
            // skips the cursor move when the grid has no member rows.
            m_grid->SetGridCursor(r.fila >= 0 ? r.fila : 0, columna);
            m_grid->MakeCellVisible(m_grid->GetGridCursorRow(), columna);
        }
        RechazaEn(m_grid, cExcepcion(r.rechazo));
        return;
    }
    // Grid order in each map: a member's payment, then its guarantee and its fine.
    for (const cAbonoPrestamo& a : r.abonos)
        AgregaPendiente(gAbonos, a);
    for (const cDeposito& d : r.depositos)
        AgregaPendiente(gDepositos, d);
    // The dialog closes only after both maps hold the new entries.
    Close(true);
}
