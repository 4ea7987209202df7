/*
 * Builds and drives the single-loan payment dialog. It shows a loan list, the owed amount per
 * concept beside the split of the payment, two bonus fields, the payment field, and the Bonificar
 * and Liquidar buttons. Choosing a loan has cPrestamo::CalculaAbono fill the owed amounts;
 * DistribuyeAbono then asks for the split of the payment and writes it into the distributed
 * fields. m_cargando mutes OnCambioPago while the code itself writes the payment, and any other
 * change to it redistributes. F10 hands the captured fields to ArmaAbonoIndividual and queues the
 * payment only when nothing was refused.
 */
#include "loans/dlgAbonoIndividual.h"

#include "loans/CalculoAbonos.h"
#include "loans/ListaPrestamos.h"

#include "data/Abonos.h"
#include "data/Autorizacion.h"
#include "data/Clientes.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Llamada.h"
#include "data/Sesion.h"
#include "data/Transaccion.h"
#include "data/Traza.h"
#include "resources/Imagenes.h"
#include "ui/Colores.h"
#include "ui/Dialogos.h"
#include "ui/dlgPideAutorizacion.h"

#include <algorithm>
#include <optional>

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

// ID_PAGO is the only text id with a handler, so only the payment box reaches OnCambioPago. Every
// other field shares ID_CAMPO.
enum
{
    ID_ETIQUETA = 10004,
    ID_CAMPO = 10005,
    ID_PRESTAMO = 10006,
    ID_BONIFICAR = 10007,
    ID_DISTRIBUIR = 10008,
    ID_GUARDAR = 10009,
    ID_LIQUIDAR = 10010,
    ID_PAGO = 10011
};

} // namespace

wxBEGIN_EVENT_TABLE(dlgAbonoIndividual, wxDialog)
    EVT_MENU(ID_GUARDAR, dlgAbonoIndividual::OnGuardar)
    EVT_COMBOBOX(ID_PRESTAMO, dlgAbonoIndividual::OnPrestamo)
    EVT_BUTTON(ID_BONIFICAR, dlgAbonoIndividual::OnBonificar)
    EVT_BUTTON(ID_LIQUIDAR, dlgAbonoIndividual::OnLiquidar)
    EVT_BUTTON(ID_DISTRIBUIR, dlgAbonoIndividual::OnDistribuir)
    EVT_TEXT(ID_PAGO, dlgAbonoIndividual::OnCambioPago)
wxEND_EVENT_TABLE()

dlgAbonoIndividual::dlgAbonoIndividual(wxWindow* parent, long clienteid, const char* clave, cFecha fecha)
    : wxDialog(parent, wxID_ANY, "Abono individual", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_clienteid(clienteid), m_clave(), m_fecha(fecha)
{
    CopiaCampo(m_clave, clave);
    m_fecha.Fija(fecha.anio, fecha.mes, fecha.dia);
    EscribeTraza(DeLatin1(m_clave));
    m_cargando = 1;   // no distribution while the window is built

    auto* principal = new wxBoxSizer(wxVERTICAL);
    wxToolBar* barra = BarraDialogo(this);
    barra->SetToolBitmapSize(wxSize(27, 27));
    AgregaHerramientas(barra, {{ID_GUARDAR, " F10-Guardar", " Guardar", Imagen::Guardar}});
    principal->Add(barra, 0, wxEXPAND);

    auto* libro = new wxNotebook(this, wxID_ANY);
    auto* pagina = new wxPanel(libro, wxID_ANY);
    libro->AddPage(pagina, "Abono");
    auto* caja = new wxStaticBoxSizer(wxVERTICAL, pagina, "");
    // Four columns per row: a label, the owed field, a spacer or second label, then the
    // distributed field. Widgets fill the cells in the order they are added, so inserting one
    // shifts every later cell.
    auto* rejilla = new wxFlexGridSizer(11, 4, 0, 0);
    caja->Add(rejilla, 1, wxEXPAND);
    auto* sizerPagina = new wxBoxSizer(wxVERTICAL);
    sizerPagina->Add(caja, 1, wxEXPAND);
    pagina->SetSizer(sizerPagina);

    const wxFont grande(24, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const int normal = wxALIGN_CENTER_VERTICAL | wxALL;
    const int r5 = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL;
    // derecha right-aligns the widget with a 5-pixel border; otherwise it is vertically centred
    // with a 2-pixel border.
    auto etiqueta = [&](const char* texto, bool derecha = false, bool letraGrande = false) {
        auto* t = new wxStaticText(pagina, ID_ETIQUETA, wxString::FromUTF8(texto));
        if (letraGrande)
            t->SetFont(grande);
        rejilla->Add(t, 0, derecha ? r5 : normal, derecha ? 5 : 2);
    };
    // An empty cell that keeps the four-column pattern when a row has nothing in that place.
    auto vacio = [&] { rejilla->Add(0, 0, 0, r5, 5); };
    // Only the Pago field is editable, gets ID_PAGO and stays in the Tab order. Each field is
    // stored in m_campos at its Campo index, which Lee and Escribe use.
    auto campo = [&](enum Campo c, const wxColour& fondo, const wxColour& letra, bool derecha = false) {
        const bool pago = c == Pago;
        auto* t = new wxTextCtrl(pagina, pago ? ID_PAGO : ID_CAMPO, "", wxDefaultPosition, wxDefaultSize,
                                 wxTE_RIGHT | (pago ? 0 : wxTE_READONLY));
        // Each field takes at most 15 characters, and its width is fixed at 20 character widths by
        // equal minimum and maximum sizes.
        t->SetMaxLength(15);
        t->SetMinSize(wxSize(20 * gAnchoCaracter, -1));
        t->SetMaxSize(wxSize(20 * gAnchoCaracter, -1));
        t->SetBackgroundColour(fondo);
        if (letra.IsOk())
            t->SetForegroundColour(letra);
        if (!pago)
            FueraDelTabulador(t);
        if (pago) {
            t->SetFont(grande);
            // In the large font the common width would cut the amount off.
            AnchoDeTexto(t, std::max(20 * gAnchoCaracter, t->GetTextExtent("99,999,999.99").GetWidth()));
        }
        m_campos[c] = t;
        rejilla->Add(t, 0, derecha ? r5 : normal, derecha ? 5 : 2);
    };
    // A default-constructed colour is not IsOk, so the payment field keeps the default text
    // colour.
    const wxColour porDefecto;

    etiqueta("Prestamo:", false, true);
    m_prestamos = CreaListaPrestamos(pagina, ID_PRESTAMO, 250, LeePrestamosVigentes(m_clienteid));
    m_prestamos->SetFont(grande);
    // In the large font the list's width would cut the loans off.
    AnchoDeElementos(m_prestamos, m_prestamos->GetStrings());
    rejilla->Add(m_prestamos, 0, normal, 2);
    etiqueta("Saldo Capital:");
    campo(SaldoCapital, ColorDe(Color::OwedBalance), ColorDe(Color::OwedBalanceText));

    etiqueta("Ult.Abono:");
    campo(UltimoAbono, ColorDe(Color::ReadOnlyField), ColorDe(Color::OwedText));
    etiqueta("Dias:");
    campo(Dias, ColorDe(Color::ReadOnlyField), ColorDe(Color::OwedText));

    // Each entry gives one grid row: label, owed field, spacer, and the distributed field for the
    // same concept.
    const struct
    {
        const char* texto;
        enum Campo debido, distribuido;
    } filas[] = {
        {"Capital:", Capital, CapitalD},
        {"Int. Normal:", Interes, InteresD},
        {"Int. Moratorio:", Moratorio, MoratorioD},
        {"Gto. Cobranza:", Cobranza, CobranzaD},
        {"IVA:", Iva, IvaD},
    };
    for (const auto& f : filas) {
        etiqueta(f.texto);
        campo(f.debido, ColorDe(Color::ReadOnlyField), ColorDe(Color::OwedText));
        vacio();
        campo(f.distribuido, ColorDe(Color::ReadOnlyField), ColorDe(Color::ReadOnlyText), true);
    }

    etiqueta("Bon. Int. Normal:");
    campo(BonoInteres, ColorDe(Color::ReadOnlyField), ColorDe(Color::ReadOnlyText));
    etiqueta("Total a pagar:");
    campo(TotalD, ColorDe(Color::ReadOnlyField), ColorDe(Color::ReadOnlyText));

    etiqueta("Bon. Int. Morat.:");
    campo(BonoMoratorio, ColorDe(Color::ReadOnlyField), ColorDe(Color::ReadOnlyText));
    vacio();
    vacio();

    // Pago goes on its own row with the two buttons, so the last cell of the previous row is
    // filled by the two vacio calls.
    etiqueta("Pago:", true, true);
    campo(Pago, ColorDe(Color::InputField), porDefecto);
    m_bonificar = new wxButton(pagina, ID_BONIFICAR, "Bonificar");
    rejilla->Add(m_bonificar, 0, normal, 2);
    m_liquidar = new wxButton(pagina, ID_LIQUIDAR, "Liquidar");
    rejilla->Add(m_liquidar, 0, normal, 2);

    principal->Add(libro, 0, wxEXPAND);

    wxAcceleratorEntry tecla;
    tecla.Set(wxACCEL_NORMAL, WXK_F10, ID_GUARDAR);
    SetAcceleratorTable(wxAcceleratorTable(1, &tecla));

    AjustaDialogo(this, principal);
    // The cashier starts by choosing the loan; from there Tab goes to the payment.
    m_campos[Pago]->MoveAfterInTabOrder(m_prestamos);
    m_prestamos->SetFocus();
    // gAutorizacionId is global and OnGuardar reads it, so a code left by an earlier dialog must
    // not reach this payment.
    gAutorizacionId = 0;
    m_cargando = 0;
}

// valor starts at 0, so a field LeeMoneda does not fill reads as 0.
double dlgAbonoIndividual::Lee(enum Campo c) const
{
    double valor = 0;
    LeeMoneda(valor, m_campos[c]->GetValue());
    return valor;
}

void dlgAbonoIndividual::Escribe(enum Campo c, double valor)
{
    m_campos[c]->SetValue(cMoneda(valor).Texto());
}

void dlgAbonoIndividual::Vacia()
{
    // m_cargando keeps the clearing of the payment field from starting a distribution.
    m_cargando = 1;
    for (wxTextCtrl* c : m_campos)
        c->SetValue("");
    m_cargando = 0;
    // The cleared fields are not a split, so F10 must not take them as one.
    m_distribuido = false;
}

void dlgAbonoIndividual::QuitaBonificacion()
{
    // gAutorizacionId is not touched here; OnBonificar zeroes it before asking for a code.
    Escribe(BonoInteres, 0);
    Escribe(BonoMoratorio, 0);
    m_abono.autorizacionid = 0;
    m_prestamoAutorizado = 0;
}

void dlgAbonoIndividual::OnPrestamo(wxCommandEvent&)
{
    EscribeTraza(wxString::Format("%d", m_prestamos->GetSelection()));
    // The loan id is found by matching the selected text against each current loan's entry, read
    // again from the server.
    for (const cPrestamoVigente& p : LeePrestamosVigentes(m_clienteid))
        if (EntradaPrestamo(p) == m_prestamos->GetValue()) {
            m_prestamoid = p.prestamoid;
            break;
        }

    cPrestamo prestamo;
    try {
        // CalculaAbono reports failure by throwing cExcepcion for the loan on the dialog's date.
        prestamo.CalculaAbono(m_fecha, static_cast<int>(m_prestamoid));
    } catch (const cExcepcion& error) {
        // Nothing of the previous loan may stay on screen as if it were this one's.
        LimpiaResultado();
        AtrapaError(error);
        Vacia();
        m_prestamoid = 0;
        m_prestamos->SetSelection(wxNOT_FOUND);
        return;
    }
    Escribe(SaldoCapital, prestamo.saldocapital);
    Escribe(Capital, prestamo.capital);
    Escribe(Interes, prestamo.interes);
    Escribe(Moratorio, prestamo.moratorio);
    Escribe(Iva, prestamo.iva);
    // The suggested payment is written muted, because DistribuyeAbono runs once at the end after
    // all fields are set.
    m_cargando = 1;
    Escribe(Pago, prestamo.pago);
    m_cargando = 0;
    m_campos[UltimoAbono]->SetValue(FechaVisible(prestamo.fechaultimoabono.textoDma));
    m_campos[Dias]->SetValue(wxString::Format("Hace %li dias", static_cast<long>(prestamo.diasultimoabono)));
    // Bonuses and collection costs restart at 0 on every loan change.
    Escribe(BonoInteres, 0);
    Escribe(BonoMoratorio, 0);
    Escribe(Cobranza, 0);
    Escribe(CobranzaD, 0);
    DistribuyeAbono();
}

// Reads the owed concepts, the bonuses and the payment. On success it writes the six distributed
// fields and sets m_distribuido; on refusal it clears them.
void dlgAbonoIndividual::DistribuyeAbono()
{
    cConceptosAbono conceptos;
    conceptos.capital = Lee(Capital);
    conceptos.interes = Lee(Interes);
    conceptos.moratorio = Lee(Moratorio);
    conceptos.cobranza = Lee(Cobranza);
    conceptos.iva = Lee(Iva);
    conceptos.bonoInteres = Lee(BonoInteres);
    conceptos.bonoMoratorio = Lee(BonoMoratorio);
    conceptos.pago = Lee(Pago);
    const std::optional<cAbonoDistribuido> d = ::DistribuyeAbono(m_prestamoid, conceptos);
    // destino and valores below share one order, so entry i of the split lands in field
    // destino[i].
    const enum Campo destino[6] = {CapitalD, InteresD, MoratorioD, CobranzaD, IvaD, TotalD};
    if (!d) {
        // A split the server refused must not stay on screen nor be saved.
        for (enum Campo c : destino)
            m_campos[c]->SetValue("");
        m_distribuido = false;
        return;
    }
    const double valores[6] = {d->capital, d->interes, d->moratorio, d->cobranza, d->iva, d->total};
    for (int i = 0; i < 6; ++i)
        Escribe(destino[i], valores[i]);
    m_distribuido = true;
}

void dlgAbonoIndividual::OnCambioPago(wxCommandEvent&)
{
    if (m_cargando == 1)
        return;
    // Zeroes four split fields before asking for a new split; CobranzaD and TotalD are left to
    // DistribuyeAbono.
    Escribe(CapitalD, 0);
    Escribe(InteresD, 0);
    Escribe(MoratorioD, 0);
    Escribe(IvaD, 0);
    DistribuyeAbono();
}

void dlgAbonoIndividual::OnBonificar(wxCommandEvent&)
{
    if (m_prestamoid < 1) {
        // A code is consumed as soon as it is accepted: never for no loan.
        RechazaEn(m_prestamos, cExcepcion(wxString::FromUTF8("Seleccione primero el préstamo que se bonifica")));
        return;
    }
    cAutorizacion autorizacion;
    autorizacion.Limpia();
    // Zeroed before the modal dialog, so a value of 1 or more afterwards can only come from it.
    gAutorizacionId = 0;
    {
        // The block destroys the dialog before gAutorizacionId is read.
        dlgPideAutorizacion pide(this, m_clienteid, m_prestamoid);
        pide.ShowModal();
    }
    autorizacion.autorizacionid = gAutorizacionId;
    if (gAutorizacionId >= 1) {
        // Lee loads the code's record, whose bonus amounts go into the two bonus fields.
        autorizacion.Lee();
        Escribe(BonoInteres, autorizacion.bonificacioninteres);
        Escribe(BonoMoratorio, autorizacion.bonificacionmoratorio);
        m_abono.autorizacionid = gAutorizacionId;
        m_prestamoAutorizado = m_prestamoid;
        DistribuyeAbono();
        return;
    }
    // No code, no bonus: amounts an earlier code allowed go with it.
    const bool habiaBono = Centavos(Lee(BonoInteres)) != 0 || Centavos(Lee(BonoMoratorio)) != 0;
    QuitaBonificacion();
    if (habiaBono)
        DistribuyeAbono();
}

// Fills the payment that settles the loan: the owed capital becomes the whole capital balance, and
// the payment is capital plus interest, moratorium and IVA. E.g. a balance of 1,000.00, interest
// 50.00, moratorium 0 and IVA 8.00 gives 1,058.00. Writing Pago also raises OnCambioPago, since
// m_cargando is 0 here, and DistribuyeAbono then runs again.
void dlgAbonoIndividual::OnLiquidar(wxCommandEvent&)
{
    Escribe(BonoInteres, 0);
    Escribe(BonoMoratorio, 0);
    Escribe(Cobranza, 0);
    Escribe(CobranzaD, 0);
    m_campos[Capital]->SetValue(m_campos[SaldoCapital]->GetValue());
    Escribe(Pago, Lee(Capital) + Lee(Interes) + Lee(Moratorio) + Lee(Iva));
    DistribuyeAbono();
}

void dlgAbonoIndividual::OnDistribuir(wxCommandEvent&)
{
    DistribuyeAbono();
}

void dlgAbonoIndividual::OnGuardar(wxCommandEvent&)
{
    // Gathers the fields and the session globals into one capture. ArmaAbonoIndividual checks it
    // and builds the payment from m_abono.
    cCapturaIndividual c;
    c.clienteid = m_clienteid;
    c.prestamoid = m_prestamoid;
    c.prestamo = ClavePrestamo(m_prestamos->GetValue());
    // The payment is passed as typed text, so ArmaAbonoIndividual parses it and can refuse it
    // itself.
    c.pago = m_campos[Pago]->GetValue();
    c.distribuido = m_distribuido;
    c.capital = Lee(CapitalD);
    c.interes = Lee(InteresD);
    c.moratorio = Lee(MoratorioD);
    c.iva = Lee(IvaD);
    c.total = Lee(TotalD);
    c.bonoInteres = Lee(BonoInteres);
    c.bonoMoratorio = Lee(BonoMoratorio);
    c.autorizacionid = gAutorizacionId;
    c.prestamoAutorizado = m_prestamoAutorizado;
    c.clave = m_clave;
    c.serie = gSerie;
    c.fecha = m_fecha;
    const cAbonoIndividual r = ArmaAbonoIndividual(c, m_abono);
    if (!r.rechazo.empty()) {
        // The keyboard goes to the loan list or to the payment field, whichever the refusal names.
        RechazaEn(r.campo == CampoIndividual::Prestamo ? static_cast<wxWindow*>(m_prestamos) : m_campos[Pago],
                  cExcepcion(r.rechazo));
        return;
    }
    // m_abono keeps the built payment, and the copy queued in gAbonos is taken from it.
    m_abono = r.abono;
    AgregaPendiente(gAbonos, m_abono);
    Close(true);
}
