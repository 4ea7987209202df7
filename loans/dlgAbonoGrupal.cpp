#include "loans/dlgAbonoGrupal.h"

#include "loans/CalculoAbonos.h"
#include "loans/ListaPrestamos.h"

#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/Transaccion.h"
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

enum
{
    ID_ETIQUETA = 10004,
    ID_PRESTAMO = 10005,
    ID_DISTRIBUIR = 10006,
    ID_GUARDAR = 10007
};

enum class Formato { Centrado, Normal, Derecha };
enum class Contenido { Texto, Moneda };

struct cColumnaGrupo
{
    const char* titulo;
    int ancho;
    Contenido contenido;
    Formato formato;
    bool captura;     // light yellow input column
    bool soloLectura;
};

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

    m_grid = new wxGrid(this, wxID_ANY, wxPoint(0, 0), wxSize(1230, 500), wxWANTS_CHARS);
    m_grid->CreateGrid(0, 0);
    m_grid->AppendRows(21);
    m_grid->AppendCols(kColumnas);
    m_grid->SetColMinimalAcceptableWidth(0);
    for (int c = 0; c < kColumnas; ++c) {
        m_grid->SetColLabelValue(c, ::kColumnas[c].titulo);
        m_grid->SetColSize(c, ::kColumnas[c].ancho);
    }
    m_grid->SetRowLabelSize(0);
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    AnchoDeColumnas(m_grid);
    principal->Add(m_grid, 0);

    auto* pie = new wxStaticBoxSizer(wxVERTICAL, this, "");
    auto* rejilla = new wxFlexGridSizer(2, 11, 0, 0);
    rejilla->AddGrowableCol(0);
    rejilla->Add(new wxStaticText(this, ID_ETIQUETA, " ", wxDefaultPosition, wxSize(650, -1)), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 2);
    rejilla->Add(new wxStaticText(this, ID_ETIQUETA, "TOTALES:", wxDefaultPosition, wxSize(70, -1)), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 2);
    const int anchos[4] = {90, 90, 90, 100};
    for (int i = 0; i < 4; ++i) {
        m_totales[i] = new wxTextCtrl(this, ID_ETIQUETA, "", wxDefaultPosition, wxSize(anchos[i], -1),
                                      wxTE_RIGHT | wxTE_READONLY);
        m_totales[i]->SetBackgroundColour(ColorDe(Color::Gris));
        m_totales[i]->SetForegroundColour(ColorDe(Color::Azul));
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
    return n > 0 ? n : 0;
}

double dlgAbonoGrupal::Importe(int fila, int columna) const
{
    double valor = 0;
    LeeMoneda(valor, m_grid->GetCellValue(fila, columna));
    return valor;
}

int dlgAbonoGrupal::Entero(int fila, int columna) const
{
    return EnteroDe(ALatin1(m_grid->GetCellValue(fila, columna)).c_str());
}

void dlgAbonoGrupal::OnPrestamo(wxCommandEvent&)
{
    EscribeTraza(wxString::Format("%d", m_prestamos->GetSelection()));
    LlenaGrid();
}

void dlgAbonoGrupal::LlenaGrid()
{
    EscribeTraza("Llena Grid cuando es Edicion de prestamo");
    const std::string clave = ALatin1(ClavePrestamo(m_prestamos->GetValue()));
    Llama("select * from scalculopagogrupo($1::integer, $2::text, $3::date)",
          cParametros().Entero(m_clienteid).Texto(clave.c_str()).Fecha(m_fecha), Traza::Simple);
    const int n = Filas(gResultado);

    if (m_grid->GetNumberRows() > 0)
        m_grid->DeleteRows(0, m_grid->GetNumberRows());
    m_grid->AppendRows(n + 1);

    double sumas[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; ++i) {
        const cLectorFila fila(gResultado, i);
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
                m_grid->SetCellBackgroundColour(i, c, ColorDe(Color::AmarilloClaro));
            if (c == colSaldo)
                m_grid->SetCellBackgroundColour(i, c, ColorDe(Color::Rojo));
            m_grid->SetReadOnly(i, c, col.soloLectura);
        }
    }
    LimpiaResultado();
    m_totalDebido = sumas[0];
    m_cargado = n > 0;
    for (int k = 0; k < 4; ++k)
        m_totales[k]->SetValue(cMoneda(sumas[k]).Texto());
    // The members' names and figures are read whole.
    AnchoDeColumnas(m_grid);
    m_grid->ForceRefresh();
}

void dlgAbonoGrupal::Recalcula()
{
    std::vector<cFilaGrupo> filas;
    for (int i = 0; i < FilasMiembro(); ++i)
        filas.push_back({Importe(i, colPago), Importe(i, colGarantia), Importe(i, colMulta)});
    const cTotalesGrupo t = SumaGrupo(filas);
    for (size_t i = 0; i < filas.size(); ++i) {
        const int f = static_cast<int>(i);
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
        if (!LeeImporteCapturado(event.GetString(), valor, &motivo)) {
            event.Veto();
            CajaError(motivo.empty() ? wxString::Format(wxString::FromUTF8("\"%s\" no es un importe válido, Verifique !!!"),
                                                        event.GetString())
                                     : motivo + ", Verifique !!!");
            return;
        }
    }
    event.Skip();
}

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
    if (!LeeImporteCapturado(m_monto->GetValue(), monto, &motivo) || Centavos(monto) <= 0) {
        CajaError(motivo.empty() ? wxString::FromUTF8("Capture una cantidad mayor que cero para distribuir, Verifique !!!")
                                 : motivo + ", Verifique !!!");
        return;
    }
    std::vector<double> subtotales;
    for (int i = 0; i < FilasMiembro(); ++i)
        subtotales.push_back(Importe(i, colSubTotal));
    std::vector<double> pagos;
    if (!DistribuyeMonto(monto, m_totalDebido, subtotales, pagos)) {
        CajaError("La cantidad capturada es mayor que el pago, Verifique !!!");
        return;
    }
    for (size_t i = 0; i < pagos.size(); ++i)
        m_grid->SetCellValue(static_cast<int>(i), colPago, pagos[i] > 0 ? cMoneda(pagos[i]).Texto() : wxString());
    Recalcula();
}

void dlgAbonoGrupal::OnGuardar(wxCommandEvent&)
{
    TerminaEdicion();
    cDeposito deposito;
    if (!m_cargado) {
        CajaError(wxString::FromUTF8("No ha seleccionado el préstamo del grupo"));
        return;
    }

    cSucursal sucursal;
    sucursal.sucursalid = gSucursalId;
    sucursal.nuevo = true;
    sucursal.Lee();
    if (sucursal.nuevo) {
        // Without the branch there is no VAT rate, and a partial payment
        // would go without its VAT.
        CajaError(wxString::Format(wxString::FromUTF8(
            "No se pudo leer la sucursal %d para la tasa de IVA; no se capturó el abono grupal"), gSucursalId));
        return;
    }
    const double tasa = TasaIva(sucursal.iva);

    // Everything is checked before anything is queued, so a refusal leaves
    // the pending maps as they were.
    for (int i = 0; i < FilasMiembro(); ++i) {
        const wxString miembro = m_grid->GetCellValue(i, colClave);
        if (Importe(i, colGarantia) > 0 && Entero(i, colContrato1) <= 0) {
            CajaError(wxString::Format(wxString::FromUTF8(
                "El integrante %s no tiene contrato de garantía; no se puede capturar su garantía"), miembro));
            return;
        }
        if (Importe(i, colMulta) > 0 && Entero(i, colContrato2) <= 0) {
            CajaError(wxString::Format(wxString::FromUTF8(
                "El integrante %s no tiene contrato de multas; no se puede capturar su multa"), miembro));
            return;
        }
    }

    // A payment above what the member's loan can take is refused, naming the
    // member and the most it takes, and the grid stays as typed: nothing of a
    // row may be queued for less than it shows.
    for (int i = 0; i < FilasMiembro(); ++i) {
        const double pago = Importe(i, colPago);
        if (Centavos(pago) <= 0 || PagoCompleto(pago, Importe(i, colSubTotal)))
            continue;
        const cAplicacionPago a = AplicaPagoParcial(pago, Importe(i, colMoratorio), Importe(i, colInteres),
                                                    Importe(i, colSaldo), Importe(i, colIva), tasa);
        if (Centavos(a.sobrante) > 0) {
            CajaError(wxString::Format(wxString::FromUTF8(
                "El pago de %s de %s %s pasa de lo que su préstamo admite: a lo más %s, Verifique !!!"),
                cMoneda(pago).Texto(), m_grid->GetCellValue(i, colClave), m_grid->GetCellValue(i, colNombre),
                cMoneda(a.total).Texto()));
            return;
        }
    }

    std::vector<cAbonoPrestamo> abonos;
    std::vector<cDeposito> depositos;
    for (int i = 0; i < FilasMiembro(); ++i) {
        const double pago = Importe(i, colPago);
        auto llenaAbono = [&] {
            m_abono.clienteid = Entero(i, colCliente);
            m_abono.prestamoid = Entero(i, colPrestamo);
            m_abono.numero = Entero(i, colNumero);
            m_abono.campo4 = 0;
            m_abono.autorizacionid = 0;
            CopiaCampo(m_abono.serie, gSerie);
            m_abono.fecha.Fija(m_fecha.anio, m_fecha.mes, m_fecha.dia);
            CopiaCampo(m_abono.clave, m_grid->GetCellValue(i, colClave));
        };
        if (PagoCompleto(pago, Importe(i, colSubTotal))) {
            llenaAbono();
            m_abono.capital = Importe(i, colCapital);
            m_abono.interes = Importe(i, colInteres);
            m_abono.moratorio = Importe(i, colMoratorio);
            m_abono.iva = Importe(i, colIva);
            m_abono.total = Importe(i, colSubTotal);
            EscribeTraza(wxString::FromAscii(TextoDecimal(m_abono.total, 2).c_str()));
            abonos.push_back(m_abono);
        } else if (Centavos(pago) > 0) {
            EscribeTraza("Aplicando pago incompleto ....");
            EscribeTraza("Abono " + wxString::FromAscii(TextoDecimal(pago, 2).c_str()));
            llenaAbono();
            std::vector<wxString> traza;
            const cAplicacionPago a = AplicaPagoParcial(pago, Importe(i, colMoratorio), Importe(i, colInteres),
                                                        Importe(i, colSaldo), Importe(i, colIva), tasa, &traza);
            for (const wxString& linea : traza)
                EscribeTraza(linea);
            m_abono.moratorio = a.moratorio;
            m_abono.interes = a.interes;
            m_abono.capital = a.capital;
            m_abono.iva = a.iva;
            m_abono.total = a.total;
            abonos.push_back(m_abono);
        }

        auto agregaDeposito = [&](int colImporte, int colProducto, int colContrato) {
            const double importe = Importe(i, colImporte);
            if (Centavos(importe) <= 0 || Entero(i, colContrato) <= 0)
                return;
            deposito.clienteid = Entero(i, colCliente);
            CopiaCampo(deposito.clave, m_grid->GetCellValue(i, colClave));
            deposito.numero = Entero(i, colNumero);
            CopiaCampo(deposito.serie, gSerie);
            deposito.fecha = cFecha::Hoy();
            deposito.importe = importe;
            CopiaCampo(deposito.producto, m_grid->GetCellValue(i, colProducto));
            deposito.efectivo = 0;
            deposito.contratoid = Entero(i, colContrato);
            deposito.concepto[0] = '\0';
            depositos.push_back(deposito);
        };
        agregaDeposito(colGarantia, colProd1, colContrato1);
        agregaDeposito(colMulta, colProd2, colContrato2);
    }
    if (abonos.empty() && depositos.empty()) {
        CajaError(wxString::FromUTF8("No ha capturado ningún pago, garantía ni multa"));
        return;
    }
    // Grid order in each map: a member's payment, then its guarantee and its fine.
    for (const cAbonoPrestamo& a : abonos)
        AgregaPendiente(gAbonos, a);
    for (const cDeposito& d : depositos)
        AgregaPendiente(gDepositos, d);
    Close(true);
}
