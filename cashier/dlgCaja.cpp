/*
 * The cashier's main screen. The cashier finds a client by key (F3) and opens the deposit and
 * withdrawal capture dialogs with the screen's transaction; afterwards LlenaMovimientos redraws
 * the movements grid and the totals from that data. Cash received and handed out is counted in two
 * grids that share one row plan, m_filas, and every edit runs RecalculaConteo to update the totals
 * and the change. Each command that talks to the server first passes EnLinea, which settles a
 * registration left in doubt before anything else, reconnects, and reads the date right again when
 * the session changed. F10 builds the count lines, registers the transaction, and then either
 * records an uncertain outcome to be resolved or shows the folio and clears the screen.
 */
#include "cashier/dlgCaja.h"

#include "cashier/dlgCancelarFolio.h"
#include "cashier/dlgDepositoi.h"
#include "cashier/dlgImprimirF.h"
#include "cashier/dlgReimprimir.h"
#include "cashier/dlgRetiroi.h"
#include "data/Autorizacion.h"
#include "data/Caja.h"
#include "data/Catalogos.h"
#include "data/Clientes.h"
#include "data/Conexion.h"
#include "data/Desenlace.h"
#include "data/Espera.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Llamada.h"
#include "data/Sesion.h"
#include "data/Traza.h"
#include "reports/dlgConsultaFoto.h"
#include "reports/dlgConsultaH.h"
#include "reports/dlgConsultaPR.h"
#include "resources/Imagenes.h"
#include "ui/Ayuda.h"
#include "ui/Colores.h"
#include "ui/DialogoGuardar.h"
#include "ui/Dialogos.h"
#include "ui/dlgBusqueda.h"

#include <wx/accel.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/grid.h>
#include <wx/utils.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace {

// The number of empty rows the movements grid returns to on each Limpia. LlenaMovimientos appends
// more rows when the items outnumber these.
constexpr int kFilasMovimientos = 16;

const wxString kSinCliente = "Debe seleccionar primeramente al cliente !!!";

// Built from UTF-8 on each call because the text has an accented letter; kSinCliente is plain
// ASCII and stays a constant.
wxString SinAcceso()
{
    return wxString::FromUTF8("No tiene acceso a la opción !!!");
}

// A grid with its column titles left-aligned and vertically centred and no
// row labels.
wxGrid* CreaRejilla(wxWindow* padre, int filas, const std::vector<std::pair<wxString, int>>& columnas)
{
    auto* rejilla = new wxGrid(padre, wxID_ANY);
    rejilla->CreateGrid(filas, static_cast<int>(columnas.size()));
    rejilla->SetRowLabelSize(0);
    rejilla->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE_VERTICAL);
    for (size_t c = 0; c < columnas.size(); ++c) {
        // A column with an empty title keeps the grid's default label. The count grids' fourth
        // column is one of these and is also given width 0.
        if (!columnas[c].first.empty())
            rejilla->SetColLabelValue(static_cast<int>(c), columnas[c].first);
        rejilla->SetColSize(static_cast<int>(c), columnas[c].second);
    }
    return rejilla;
}

// A total field: right-aligned, read-only, twelve characters at most and
// thirteen character widths wide.
wxTextCtrl* CampoTotal(wxWindow* padre, const wxColour& fondo = ColorDe(Color::ReadOnlyField),
                       const wxColour& letra = ColorDe(Color::ReadOnlyText))
{
    auto* campo = new wxTextCtrl(padre, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxTE_RIGHT | wxTE_READONLY);
    campo->SetMaxLength(12);
    // The minimum and maximum are the same width, so the sizer never stretches or shrinks the
    // field. The field is one character width wider than its 12-character limit.
    const int ancho = 13 * gAnchoCaracter;
    campo->SetMinSize(wxSize(ancho, -1));
    campo->SetMaxSize(wxSize(ancho, -1));
    campo->SetBackgroundColour(fondo);
    campo->SetForegroundColour(letra);
    return campo;
}

wxStaticText* Etiqueta(wxWindow* padre, const wxString& texto, int ancho, long alineacion)
{
    // wxST_NO_AUTORESIZE keeps the width given even when the text is a single blank, so the blank
    // labels work as fixed spacers in the totals table.
    return new wxStaticText(padre, wxID_ANY, texto, wxDefaultPosition, wxSize(ancho, -1),
                            alineacion | wxST_NO_AUTORESIZE);
}

} // namespace

// The tools and their function-key accelerators all arrive as menu events. Clicks are passed on,
// so the grids keep their own selection and editing. The changing, changed and Tab events drive
// the checks on the count, its totals and the focus.
wxBEGIN_EVENT_TABLE(dlgCaja, wxDialog)
    EVT_MENU(ID_CAJA_BUSCAR, dlgCaja::OnBuscar)
    EVT_MENU(ID_CAJA_DEPOSITO, dlgCaja::OnDeposito)
    EVT_MENU(ID_CAJA_RETIRO, dlgCaja::OnRetiro)
    EVT_MENU(ID_CAJA_EDITAR, dlgCaja::OnEditar)
    EVT_MENU(ID_CAJA_CANCELAR, dlgCaja::OnCancelar)
    EVT_MENU(ID_CAJA_PRESTAMOS, dlgCaja::OnVerPrestamos)
    EVT_MENU(ID_CAJA_HABERES, dlgCaja::OnVerHaberes)
    EVT_MENU(ID_CAJA_FOTO, dlgCaja::OnVerFoto)
    EVT_MENU(ID_CAJA_FIRMA, dlgCaja::OnVerFirma)
    EVT_MENU(ID_CAJA_REGISTRAR, dlgCaja::OnRegistrar)
    EVT_MENU(ID_CAJA_REIMPRIMIR, dlgCaja::OnReimprimir)
    EVT_MENU(ID_CAJA_AYUDA, dlgCaja::OnAyuda)
    EVT_GRID_LABEL_LEFT_CLICK(dlgCaja::OnDejaPasar)
    EVT_GRID_CELL_LEFT_CLICK(dlgCaja::OnDejaPasar)
    EVT_GRID_CELL_RIGHT_CLICK(dlgCaja::OnDejaPasar)
    EVT_GRID_CELL_CHANGING(dlgCaja::OnCambiandoCelda)
    EVT_GRID_CELL_CHANGED(dlgCaja::OnCambioCelda)
    EVT_GRID_TABBING(dlgCaja::OnTabulador)
wxEND_EVENT_TABLE()

dlgCaja::dlgCaja(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Registro de movimientos", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      hoy(wxDateTime::Today())
{
    const wxFont letra = LetraDialogo();
    auto* principal = new wxBoxSizer(wxVERTICAL);

    // Client band.
    auto* banda = new wxStaticBoxSizer(wxHORIZONTAL, this, "");
    auto* etiquetaClave = new wxStaticText(this, wxID_ANY, "Clave:", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    etiquetaClave->SetFont(letra);
    banda->Add(etiquetaClave, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_clave = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(180, -1));
    m_clave->SetFont(letra);
    // Client keys hold 20 characters; a longer entry cannot be typed.
    m_clave->SetMaxLength(kLargoClaveCliente);
    SinSeleccionAlEnfocar(m_clave);
    banda->Add(m_clave, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_nombre = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(420, -1), wxTE_READONLY);
    m_nombre->SetFont(letra);
    m_nombre->SetBackgroundColour(ColorDe(Color::ReadOnlyField));
    m_nombre->SetForegroundColour(ColorDe(Color::ReadOnlyText));
    // A client's whole name (given names and two surnames) is read whole.
    AnchoDeTexto(m_nombre, std::max(420, AnchoConHolgura(m_nombre, wxString::FromUTF8(kMuestraNombre))));
    banda->Add(m_nombre, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_fecha = new wxDatePickerCtrl(this, wxID_ANY, hoy, wxDefaultPosition, wxDefaultSize,
                                   wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    // Dates before 1900 cannot be picked; there is no upper bound.
    m_fecha->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxDefaultDateTime);
    const int anchoFecha = 14 * gAnchoCaracter;
    m_fecha->SetMinSize(wxSize(anchoFecha, -1));
    m_fecha->SetMaxSize(wxSize(anchoFecha, -1));
    banda->Add(m_fecha, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    principal->Add(banda, 0, wxEXPAND | wxALL, 5);

    // Tool bar.
    wxToolBar* barra = BarraDialogo(this);
    barra->SetToolBitmapSize(wxSize(27, 27));
    AgregaHerramientas(barra,
                       {
                           {ID_CAJA_BUSCAR, "F3-Buscar", "Buscar", Imagen::Buscar},
                           {ID_CAJA_DEPOSITO, "F4-Depósito", "Depósito", Imagen::Deposito},
                           {ID_CAJA_RETIRO, "F5-Retiro", "Retiro", Imagen::Retiro},
                           {ID_CAJA_CANCELAR, "F7-Cancelar", "Cancelar", Imagen::Cancelar},
                           {ID_CAJA_PRESTAMOS, "F8-Ver Prest.", "Consulta Prestamos", Imagen::VerPrestamos},
                           {ID_CAJA_HABERES, "F9-Ver Haberes", "Consulta haberes", Imagen::VerHaberes},
                           {ID_CAJA_REIMPRIMIR, "Reimprimir", "Reimprimir", Imagen::Reimprimir},
                           {ID_CAJA_FOTO, "Foto", "Ver Foto", Imagen::Foto},
                           {ID_CAJA_REGISTRAR, "F10-Registrar", "Realizar el registro de la transacción",
                            Imagen::Registrar},
                       });
    principal->Add(barra, 0, wxEXPAND);

    // Grid band: the movements, the cash received and the cash handed out.
    auto* rejillas = new wxBoxSizer(wxHORIZONTAL);
    // LlenaMovimientos writes columns 0 to 4 in this order: key, TM, movement name, deposit,
    // withdrawal. It right-aligns columns 3 and 4.
    m_movimientos = CreaRejilla(this, kFilasMovimientos,
                                {{"Clave", 100}, {"TM", 50}, {"Movimiento", 200}, {"Deposito  ", 100}, {"Retiro    ", 100}});
    rejillas->Add(m_movimientos, 0, wxALL, 2);
    // Both count grids use the same columns and the same m_filas, so a row index stands for the
    // same instrument in each grid.
    for (wxGrid** g : {&m_recibido, &m_entregado}) {
        *g = CreaRejilla(this, kFilasConteo, {{"#", 40}, {"Valor", 70}, {"Cantidad", 100}, {"", 0}});
        (*g)->SetColMinimalWidth(kColInstrumento, 0);
        (*g)->SetColSize(kColInstrumento, 0);
        rejillas->Add(*g, 0, wxALL, 2);
    }
    principal->Add(rejillas, 1, wxEXPAND);

    // Totals band.
    auto* totales = new wxStaticBoxSizer(wxVERTICAL, this, "");
    // Two rows of eleven cells. Each of the arrays below must hold exactly 11 windows, or cells
    // shift into the wrong row and column; m_neto sits under m_retiros and m_cambio under
    // m_totalEntregado.
    auto* tabla = new wxFlexGridSizer(2, 11, 0, 0);
    // The month's cash deposits and the IDE collected use the alert colours. The other totals are
    // ordinary read-only fields.
    m_depositosMes = CampoTotal(this, ColorDe(Color::CashAlert), ColorDe(Color::CashAlertText));
    m_ide = CampoTotal(this, ColorDe(Color::CashAlert), ColorDe(Color::CashAlertText));
    m_depositos = CampoTotal(this);
    m_retiros = CampoTotal(this);
    m_neto = CampoTotal(this);
    m_totalRecibido = CampoTotal(this);
    m_diferencia = CampoTotal(this);
    m_totalEntregado = CampoTotal(this);
    m_cambio = CampoTotal(this, ColorDe(Color::ChangeField), ColorDe(Color::ChangeText));
    wxWindow* fila1[] = {
        Etiqueta(this, "Deps. Efectivo:", 100, wxALIGN_RIGHT), m_depositosMes, Etiqueta(this, " ", 120, wxALIGN_LEFT),
        m_depositos, m_retiros, Etiqueta(this, " ", 45, wxALIGN_LEFT), Etiqueta(this, " ", 45, wxALIGN_LEFT),
        m_totalRecibido, Etiqueta(this, " ", 50, wxALIGN_LEFT), Etiqueta(this, " ", 50, wxALIGN_LEFT), m_totalEntregado,
    };
    wxWindow* fila2[] = {
        Etiqueta(this, "IDE Cobrado:", 100, wxALIGN_RIGHT), m_ide, Etiqueta(this, " ", 120, wxALIGN_LEFT),
        Etiqueta(this, "Total ....", 100, wxALIGN_RIGHT), m_neto, Etiqueta(this, " ", 45, wxALIGN_LEFT),
        Etiqueta(this, " ", 45, wxALIGN_LEFT), m_diferencia, Etiqueta(this, " ", 50, wxALIGN_LEFT),
        Etiqueta(this, "Cambio", 50, wxALIGN_LEFT), m_cambio,
    };
    for (wxWindow* w : fila1)
        tabla->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    for (wxWindow* w : fila2)
        tabla->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    totales->Add(tabla, 0);
    principal->Add(totales, 0, wxEXPAND | wxALL, 5);

    // Tab goes from the key to the movements and on to the two counts, the
    // grids every transaction needs; the name and the totals only show.
    FueraDelTabulador(m_nombre);
    for (TotalCaja t : {TotalCaja::DepositosMes, TotalCaja::IdeCobrado, TotalCaja::Depositos, TotalCaja::Retiros,
                        TotalCaja::Neto, TotalCaja::Recibido, TotalCaja::Entregado, TotalCaja::Diferencia,
                        TotalCaja::Cambio})
        FueraDelTabulador(Total(t));
    // These calls give the order key, movements, received, handed out. Each grid is placed after
    // the one set just before it, so the order of the calls matters.
    m_movimientos->MoveAfterInTabOrder(m_clave);
    m_recibido->MoveAfterInTabOrder(m_movimientos);
    m_entregado->MoveAfterInTabOrder(m_recibido);

    AjustaDialogo(this, principal);
    CentreOnScreen(wxBOTH);

    // Each key sends the same id as its tool, so the key and the tool run the same handler.
    // Reimprimir and Foto have no key, and F1 has no tool.
    wxAcceleratorEntry teclas[] = {
        {wxACCEL_NORMAL, WXK_F3, ID_CAJA_BUSCAR},     {wxACCEL_NORMAL, WXK_F4, ID_CAJA_DEPOSITO},
        {wxACCEL_NORMAL, WXK_F5, ID_CAJA_RETIRO},     {wxACCEL_NORMAL, WXK_F7, ID_CAJA_CANCELAR},
        {wxACCEL_NORMAL, WXK_F8, ID_CAJA_PRESTAMOS},  {wxACCEL_NORMAL, WXK_F9, ID_CAJA_HABERES},
        {wxACCEL_NORMAL, WXK_F10, ID_CAJA_REGISTRAR}, {wxACCEL_NORMAL, WXK_F1, ID_CAJA_AYUDA},
    };
    SetAcceleratorTable(wxAcceleratorTable(WXSIZEOF(teclas), teclas));

    // Limpia focuses the key and puts the caret at its end. The branch prefix is written
    // afterwards, and the caret moves again, so the cashier types after the prefix.
    Limpia();
    transaccion.Limpia();
    m_clave->SetFocus();
    gBusquedaClave.clear();
    // The key begins with the branch's initial part: the cashier types the rest.
    m_clave->ChangeValue(gClaveInicial);
    m_clave->SetInsertionPointEnd();
    m_focoTrasModal = std::make_unique<cFocoTrasModal>(this, m_clave);

    // The screen opens on a live connection where it can, and reads its
    // rights on it; what it could not open is told once it shows.
    try {
        // A failure here is only stored, because the constructor shows no box. AlAbrir reports it
        // once the dialog shows.
        AseguraConexion();
    } catch (const cExcepcion& error) {
        m_sinConexion = error.Texto();
    }
    // This runs even when the connection failed. In that case the read counts as unanswered and
    // LeeDerechoFecha disables the date picker.
    LeeDerechoFecha();
    // CallAfter delays AlAbrir until the event loop runs again, which is after the dialog has
    // appeared.
    CallAfter(&dlgCaja::AlAbrir);
}

dlgCaja::~dlgCaja() = default;

// Maps each of the nine totals to its field. Callers loop over all nine values; a value outside
// the enum gives nullptr.
wxTextCtrl* dlgCaja::Total(TotalCaja total) const
{
    switch (total) {
    case TotalCaja::DepositosMes: return m_depositosMes;
    case TotalCaja::IdeCobrado: return m_ide;
    case TotalCaja::Depositos: return m_depositos;
    case TotalCaja::Retiros: return m_retiros;
    case TotalCaja::Neto: return m_neto;
    case TotalCaja::Recibido: return m_totalRecibido;
    case TotalCaja::Entregado: return m_totalEntregado;
    case TotalCaja::Diferencia: return m_diferencia;
    case TotalCaja::Cambio: return m_cambio;
    }
    return nullptr;
}

// Only an answer of exactly 1 allows the module, unless distintoDeCero is set, in which case any
// non-zero answer does. For example, an answer of 2 is refused by default and allowed with
// distintoDeCero.
bool dlgCaja::Permite(int modulo, bool distintoDeCero)
{
    cPermisoModulo permiso;
    const int respuesta = permiso.Consulta(modulo, ALatin1(gSerie).c_str());
    return distintoDeCero ? respuesta != 0 : respuesta == 1;
}

// Tells three causes of a refusal apart, so the cashier is never told "no access" when the server
// simply did not answer.
bool dlgCaja::Autoriza(int modulo, bool distintoDeCero)
{
    if (Permite(modulo, distintoDeCero))
        return true;
    // A check that got no answer is no refusal.
    if (ConexionCaida())
        AvisaSinConexion(TextoConexionPerdida() +
                         wxString::FromUTF8("\nIntente de nuevo: el programa volverá a conectarse."));
    else if (RespuestaTardia())
        AvisaSinConexion(TextoRespuestaTardia() + wxString::FromUTF8("\nEspere un momento e intente de nuevo."));
    else
        CajaError(SinAcceso());
    return false;
}

void dlgCaja::LeeDerechoFecha()
{
    // Only a series with module 315 may register on another date than today.
    const bool permite = Permite(kModuloFecha);
    const bool leido = !ConexionCaida() && !RespuestaTardia();
    // The session number is stored only when the read got an answer, and 0 otherwise.
    // DerechosDeLaSesion then reads again as soon as a session with a different number is running.
    m_sesionDerechos = leido ? ProcesoDeLaSesion() : 0;
    // Without it the movements go on today's date: another day chosen while
    // the right held would only be refused again.
    if (leido && !permite)
        m_fecha->SetValue(wxDateTime::Today());
    // The picker is enabled only when the read got an answer and the right was granted. A read
    // without an answer disables it but leaves its date as it was.
    m_fecha->Enable(leido && permite);
}

void dlgCaja::DerechosDeLaSesion()
{
    // A reconnection can start a new server session with other rights, so the date right is read
    // again only when the session process has changed. While the connection is down nothing is
    // asked.
    if (!ConexionCaida() && ProcesoDeLaSesion() != m_sesionDerechos)
        LeeDerechoFecha();
}

bool dlgCaja::HayPendientes() const
{
    // True when any of the five global pending lists holds an item. OnRegistrar stops when all
    // five are empty, and a message about a lost connection then leaves out the "still pending"
    // line.
    return !(gDepositos.empty() && gRetiros.empty() && gDispersiones.empty() && gAbonos.empty() &&
             gInversiones.empty());
}

void dlgCaja::AvisaSinConexion(const wxString& texto)
{
    CajaError(texto + (HayPendientes() ? wxString::FromUTF8("\nLos movimientos capturados siguen pendientes.")
                                   : wxString()));
}

bool dlgCaja::EnLinea()
{
    // A doubtful registration comes first. ResuelveDudosa returns false whenever one exists, so
    // the command stops and nothing new reaches the server until the outcome is settled.
    if (RegistroDudoso())
        return ResuelveDudosa();
    try {
        AseguraConexion();
    } catch (const cExcepcion& error) {
        AvisaSinConexion(error.Texto());
        return false;
    }
    // A reconnection may have opened a new session, so its date right is checked here.
    DerechosDeLaSesion();
    return true;
}

namespace {

// What a failed registration means for a supervisor's code already spent on
// a pending item.
wxString AvisoAutorizacion()
{
    // True when any pending withdrawal or payment carries a non-zero authorization id. When none
    // does, the text is empty, so callers can always append it.
    bool conCodigo = false;
    for (const auto& r : gRetiros)
        conCodigo = conCodigo || r.second.autorizacionid != 0;
    for (const auto& a : gAbonos)
        conCodigo = conCodigo || a.second.autorizacionid != 0;
    if (!conCodigo)
        return wxString();
    return wxString::FromUTF8("\nEl código de autorización del supervisor ya quedó usado: sirve sólo para "
                              "registrar estos movimientos. Si no los registra, tendrá que pedirle uno nuevo.");
}

} // namespace

namespace {

// A registration left in doubt by an earlier screen or run, as the cashier
// knows it: its number and its client.
wxString Nombrada(const cRegistroDudoso& dudoso, bool alPrincipio = true)
{
    // With transaction 512 and an empty client this gives "La transacción 512"; with alPrincipio
    // false it gives "la transacción 512" for use inside a sentence.
    wxString texto = wxString::Format(wxString::FromUTF8("%s transacción %d"), alPrincipio ? "La" : "la",
                                      dudoso.transaccionid);
    if (!dudoso.cliente.empty())
        texto += wxString::FromUTF8(" (cliente ") + dudoso.cliente + ")";
    return texto;
}

// What the cashier does while the outcome is not known.
wxString TodaviaEnDuda(const cRegistroDudoso& dudoso, bool aqui)
{
    return wxString::FromUTF8("\nNo se sabe todavía si ") +
           (aqui ? wxString::FromUTF8("la transacción anterior") : Nombrada(dudoso, false)) +
           wxString::FromUTF8(" quedó registrada. No la capture de nuevo: cuando vuelva la conexión presione F10 y se "
                              "le dirá si quedó registrada.");
}

} // namespace

void dlgCaja::AlAbrir()
{
    const std::optional<cRegistroDudoso> dudoso = RegistroDudoso();
    // Without a connection the doubt is only mentioned. The server is asked when the cashier next
    // presses a command key, through EnLinea.
    if (!m_sinConexion.empty()) {
        // Asked again only when the cashier presses a key.
        CajaError(m_sinConexion + (dudoso ? TodaviaEnDuda(*dudoso, false)
                                          : wxString::FromUTF8("\nCuando vuelva la conexión presione F3: el programa "
                                                               "volverá a conectarse.")));
        // Cleared so that the box shows once only.
        m_sinConexion.clear();
        return;
    }
    if (dudoso)
        ResuelveDudosa();
}

bool dlgCaja::ResuelveDudosa()
{
    const std::optional<cRegistroDudoso> dudoso = RegistroDudoso();
    if (!dudoso)
        return true;
    const int id = dudoso->transaccionid;
    // Whether its items are the ones pending on this screen.
    const bool aqui = transaccion.transaccionid == id && HayPendientes();
    cDesenlace desenlace;
    {
        // While it waits the screen says so, in its title (which the window
        // manager draws, though the screen cannot paint until the answer
        // comes) and in the client's field.
        const wxString titulo = GetTitle();
        const wxString nombre = m_nombre->GetValue();
        // The cursor comes back at the end of the block. The title and the name are restored there
        // too, before any message box opens.
        const wxBusyCursor ocupado;
        SetTitle(titulo + " - " +
                 wxString::Format(wxString::FromUTF8("Esperando a que el servidor diga si la transacción %d "
                                                     "quedó registrada…"),
                                  id));
        m_nombre->ChangeValue(wxString::Format(wxString::FromUTF8("Esperando al servidor (transacción %d)…"), id));
        // Repaints the field now, because no paint events are handled while the server is awaited.
        m_nombre->Update();
        desenlace = DecideRegistroDudoso(*dudoso, EsperaDesenlace());
        SetTitle(titulo);
        m_nombre->ChangeValue(nombre);
    }
    // The session may have changed while the screen waited, so its date right is checked again.
    DerechosDeLaSesion();
    switch (desenlace.estado) {
    case Desenlace::Registrada:
        // Registrada clears the client and the pending items, so they cannot be registered a
        // second time.
        Registrada(id,
                   aqui ? wxString::FromUTF8("La transacción sí quedó registrada.\n")
                        : Nombrada(*dudoso) + wxString::FromUTF8(" sí quedó registrada: no la capture de nuevo.\n"),
                   dudoso->fecha, desenlace.folio);
        break;
    case Desenlace::NoRegistrada:
        if (aqui)
            CajaError(wxString::FromUTF8("La transacción no quedó registrada: el servidor no la guardó.\n"
                                         "Los movimientos siguen pendientes; presione F10 para registrarlos.") +
                      AvisoAutorizacion());
        else
            CajaError(Nombrada(*dudoso) +
                      wxString::FromUTF8(" no quedó registrada: el servidor no la guardó.\nCapture de nuevo sus "
                                         "movimientos para registrarlos."));
        break;
    case Desenlace::EnEspera:
        CajaError(wxString::FromUTF8("El servidor todavía no termina ") +
                  (aqui ? wxString::FromUTF8("la transacción") : Nombrada(*dudoso, false)) +
                  wxString::FromUTF8(": no se sabe aún si quedó registrada.\nNo la capture de nuevo: espere un "
                                     "momento y presione F10; se le dirá si quedó registrada."));
        break;
    case Desenlace::Desconocido:
        CajaError(desenlace.causa + TodaviaEnDuda(*dudoso, aqui));
        break;
    }
    // Returns false in every case, so the command that asked stops and the cashier sees the
    // outcome before doing anything else.
    return false;
}

void dlgCaja::Registrada(int id, const wxString& encabezado, const cFecha& fecha, const cFolioRegistrado& folio)
{
    try {
        // Without a folio, the receipt dialog is skipped and the cashier is told to reprint it
        // later. With a folio, its text is shown, the receipt dialog opens, and the PLD alert
        // shows only when the transaction has one and the series holds that module.
        if (!folio.Leido()) {
            wxString porque;
            if (folio.conexionPerdida)
                porque = wxString::FromUTF8(": se perdió la conexión con el servidor");
            else if (folio.respuestaTardia)
                porque = wxString::FromUTF8(": el servidor no respondió a tiempo");
            MuestraCaja(encabezado +
                     wxString::Format(wxString::FromUTF8(
                                          "La transacción quedó registrada (número %d), pero no se pudo leer su "
                                          "folio%s.\nImprima el recibo con «Reimprimir» cuando lo tenga "
                                          "(el folio aparece en el corte de caja)."),
                                      id, porque),
                 "Mensaje", wxOK | wxICON_WARNING);
        } else {
            MuestraCaja(encabezado + folio.texto, "Mensaje", wxOK);
            AbreRecibo(folio.inicial, fecha);

            if (TieneAlertaPld(id) && Permite(kModuloAlertaPld))
                MuestraCaja("Registro de operacion en PLD, Verifique !!!", "*** Alerta ***", wxOK);
        }
    } catch (const cExcepcion& error) {
        LimpiaResultado();
        AtrapaError(error);
    }

    // The items are registered: none may be registered again.
    clienteid = 0;
    m_claveCliente.clear();
    transaccion.Limpia();
    Limpia();
    // After the focus has come back: the caret at the end of the branch's
    // initial part, nothing selected, so the cashier types only the rest.
    m_clave->ChangeValue(gClaveInicial);
    m_clave->SetInsertionPointEnd();
}

void dlgCaja::LlenaConteo(wxGrid* g)
{
    // An open editor is closed before its rows are deleted.
    if (g->IsCellEditControlEnabled())
        g->DisableCellEditControl();
    if (g->GetNumberRows() > 0)
        g->DeleteRows(0, g->GetNumberRows());
    // The rows are deleted and added again, so each row's read-only flags, colours and alignment
    // come only from this pass.
    g->AppendRows(kFilasConteo);
    for (int r = 0; r < kFilasConteo; ++r) {
        const cFilaConteo& f = m_filas[r];
        g->SetCellValue(r, kColPiezas, f.piezas);
        g->SetCellValue(r, kColValor, f.valor);
        g->SetCellValue(r, kColCantidad, f.cantidad);
        g->SetCellValue(r, kColInstrumento, f.instrumento);
        // Only the pieces of an instrument and the cheque and transfer
        // amounts are typed; everything else is the screen's.
        const bool instrumento = f.tipo == TipoFilaConteo::Instrumento;
        const bool importe = f.tipo == TipoFilaConteo::Cheque || f.tipo == TipoFilaConteo::Transferencia;
        // Instrument rows take typed pieces, and their amount is computed. Cheque and transfer
        // rows take a typed amount. The value and instrument columns are always locked.
        g->SetReadOnly(r, kColPiezas, !instrumento);
        g->SetReadOnly(r, kColValor, true);
        g->SetReadOnly(r, kColCantidad, !importe);
        g->SetReadOnly(r, kColInstrumento, true);
        if (instrumento)
            g->SetCellBackgroundColour(r, kColPiezas, ColorDe(Color::InputField));
        if (importe)
            g->SetCellBackgroundColour(r, kColCantidad, ColorDe(Color::InputField));
        if (f.tipo != TipoFilaConteo::Vacia) {
            g->SetCellAlignment(r, kColValor, importe ? wxALIGN_LEFT : wxALIGN_RIGHT, wxALIGN_CENTRE_VERTICAL);
            g->SetCellAlignment(r, kColCantidad, wxALIGN_RIGHT, wxALIGN_CENTRE_VERTICAL);
        }
    }
    // Reached by Tab, a count grid is ready for the pieces of its first bill.
    if (m_filas[kPrimeraFilaInstrumento].tipo == TipoFilaConteo::Instrumento)
        g->SetGridCursor(kPrimeraFilaInstrumento, kColPiezas);
}

void dlgCaja::Limpia()
{
    // m_filas is rebuilt from gInstrumentos on every clear. Limpia leaves the transaction,
    // clienteid and the key text alone; callers reset those themselves.
    m_filas = ConteoInicial(gInstrumentos);
    LlenaConteo(m_recibido);
    LlenaConteo(m_entregado);

    if (m_movimientos->GetNumberRows() > 0)
        m_movimientos->DeleteRows(0, m_movimientos->GetNumberRows());
    // Whatever LlenaMovimientos appended, the grid goes back to kFilasMovimientos empty rows.
    m_movimientos->AppendRows(kFilasMovimientos);
    m_movimientos->ForceRefresh();

    m_nombre->Clear();
    for (TotalCaja t : {TotalCaja::DepositosMes, TotalCaja::IdeCobrado, TotalCaja::Depositos, TotalCaja::Retiros,
                        TotalCaja::Neto, TotalCaja::Recibido, TotalCaja::Entregado, TotalCaja::Diferencia,
                        TotalCaja::Cambio})
        Total(t)->Clear();
    // Focused again while it had the focus, the field has its whole text
    // selected by the toolkit: the caret goes back to the end of the key.
    m_clave->SetFocus();
    m_clave->SetInsertionPointEnd();
}

void dlgCaja::LlenaMovimientos()
{
    const cMovimientosCaja m = ArmaMovimientos();
    // Rows are written from the top, and a row is appended whenever the items pass the current row
    // count.
    for (size_t k = 0; k < m.filas.size(); ++k) {
        const int r = static_cast<int>(k);
        if (m_movimientos->GetNumberRows() < r + 1)
            m_movimientos->AppendRows(1);
        const cFilaMovimiento& f = m.filas[k];
        const wxString celdas[] = {f.clave, f.tm, f.movimiento, f.deposito, f.retiro};
        for (int c = 0; c < 5; ++c) {
            // A product the catalogue does not know leaves its name cell as it was.
            if (c != 2 || !celdas[c].empty())
                m_movimientos->SetCellValue(r, c, celdas[c]);
            m_movimientos->SetReadOnly(r, c, true);
        }
        m_movimientos->SetCellAlignment(r, 3, wxALIGN_RIGHT, wxALIGN_CENTRE_VERTICAL);
        m_movimientos->SetCellAlignment(r, 4, wxALIGN_RIGHT, wxALIGN_CENTRE_VERTICAL);
    }
    m_movimientos->ForceRefresh();
    m_depositos->ChangeValue(cMoneda(m.depositos).Texto());
    m_retiros->ChangeValue(cMoneda(m.retiros).Texto());
    m_neto->ChangeValue(cMoneda(m.neto).Texto());
    // The change follows the new net total at once.
    RecalculaConteo();
}

cConteo dlgCaja::LeeConteo(const wxGrid* g) const
{
    // Starts from m_filas, so each row keeps its type. Only the four texts come from the grid, and
    // rows the grid lacks keep the texts of m_filas.
    cConteo conteo = m_filas;
    for (int r = 0; r < kFilasConteo && r < g->GetNumberRows(); ++r) {
        conteo[r].piezas = g->GetCellValue(r, kColPiezas);
        conteo[r].valor = g->GetCellValue(r, kColValor);
        conteo[r].cantidad = g->GetCellValue(r, kColCantidad);
        conteo[r].instrumento = g->GetCellValue(r, kColInstrumento);
    }
    return conteo;
}

void dlgCaja::RecalculaConteo()
{
    double neto = 0;
    // The net total is read back from the text of m_neto, so LlenaMovimientos writes that field
    // before it calls this. neto starts at 0 before it is read.
    LeeMoneda(neto, m_neto->GetValue());
    const cTotalesConteo t = CalculaConteo(LeeConteo(m_recibido), LeeConteo(m_entregado), neto);
    for (int r = kPrimeraFilaInstrumento; r < kFilasConteo; ++r) {
        // Only instrument rows get their computed amount written back. The amounts typed for
        // cheques and transfers are left as the cashier entered them.
        if (m_filas[r].tipo != TipoFilaConteo::Instrumento)
            continue;
        m_recibido->SetCellValue(r, kColCantidad, t.cantidadRecibido[r]);
        m_entregado->SetCellValue(r, kColCantidad, t.cantidadEntregado[r]);
    }
    m_totalRecibido->ChangeValue(cMoneda(t.recibido).Texto());
    m_totalEntregado->ChangeValue(cMoneda(t.entregado).Texto());
    m_diferencia->ChangeValue(cMoneda(t.diferencia).Texto());
    m_cambio->ChangeValue(cMoneda(t.cambio).Texto());
    m_recibido->ForceRefresh();
    m_entregado->ForceRefresh();
}

void dlgCaja::OnCambioCelda(wxGridEvent& event)
{
    RecalculaConteo();
    event.Skip();
}

void dlgCaja::OnCambiandoCelda(wxGridEvent& event)
{
    const wxObject* origen = event.GetEventObject();
    // Only the count grids are checked; the movements grid is read-only anyway.
    if (origen != m_recibido && origen != m_entregado) {
        event.Skip();
        return;
    }
    const int fila = event.GetRow();
    // A row outside the count range is checked as an empty row.
    const TipoFilaConteo tipo = fila >= 0 && fila < kFilasConteo ? m_filas[fila].tipo : TipoFilaConteo::Vacia;
    const wxString rechazo = RevisaCeldaConteo(tipo, event.GetCol(), event.GetString());
    if (rechazo.empty()) {
        event.Skip();
        return;
    }
    // The cell keeps what it held; the box comes once the grid has closed its editor.
    event.Veto();
    // Tells TerminaEdicion that closing an editor met a refused text.
    m_celdaRechazada = true;
    CallAfter([rechazo] { CajaError(rechazo); });
}

void dlgCaja::OnDejaPasar(wxGridEvent& event)
{
    // Clicks are skipped, so the grid's own selection and editing still happen.
    event.Skip();
}

void dlgCaja::OnTabulador(wxGridEvent& event)
{
    // Tab leaves a grid for the next field (Shift+Tab for the one before)
    // instead of walking its cells: the arrows and Enter move inside it.
    auto* rejilla = wxDynamicCast(event.GetEventObject(), wxGrid);
    if (rejilla == nullptr) {
        event.Skip();
        return;
    }
    // Focus moves by the tab order set in the constructor. The event is not skipped, so the grid
    // cursor stays where it was.
    rejilla->Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
}

bool dlgCaja::TerminaEdicion()
{
    // Reset first, so an earlier refusal does not stop this call. Closing an open editor commits
    // its text, which raises the changing event; if OnCambiandoCelda vetoes it there, the flag is
    // set again.
    m_celdaRechazada = false;
    for (wxGrid* g : {m_recibido, m_entregado})
        if (g->IsCellEditControlEnabled())
            g->DisableCellEditControl();
    return !m_celdaRechazada;
}

std::string dlgCaja::ClaveTecleada() const
{
    return ClaveEnviada(m_clave->GetValue());
}

cFecha dlgCaja::FechaElegida() const
{
    return FechaDelSelector(m_fecha);
}

void dlgCaja::MuestraCliente(bool avisos)
{
    // The month's totals are refreshed every time, also for client 0 after a search that found
    // nobody. Notices show only when avisos is true.
    const cEfectivoDelMes efectivo = EfectivoDelMes(clienteid);
    EscribeTraza("Depositos en efectivo");
    m_depositosMes->ChangeValue(cMoneda(efectivo.depositos).Texto());
    m_ide->ChangeValue(cMoneda(efectivo.ide).Texto());
    if (!avisos)
        return;

    for (const wxString& texto : AvisosVigentes(clienteid)) {
        EscribeTraza("Encontro aviso Mostrarlo");
        MuestraCaja(texto, "AVISO", wxOK | wxICON_INFORMATION);
    }
}

void dlgCaja::OnBuscar(wxCommandEvent&)
{
    // Without a server nothing is dropped.
    if (!EnLinea())
        return;
    // The screen is cleared only after EnLinea succeeds, and before the search.
    Limpia();
    transaccion.Limpia();
    clienteid = 0;
    m_claveCliente.clear();

    EscribeTraza("Buscar cliente en base a la captura ");
    EscribeTraza("Busca cliente");
    std::string clave = ClaveTecleada();
    EscribeTraza(DeLatin1(clave.c_str()));
    m_nombre->Clear();

    cClienteDeClave cliente;
    // An empty key goes straight on to the search dialog, unless the connection has fallen.
    if (!clave.empty() && BuscaClientePorClave(clave, cliente)) {
        EscribeTraza("Encontro cliente");
        clienteid = cliente.id;
        m_claveCliente = cliente.clave;
        m_nombre->ChangeValue(cliente.nombre);
        MuestraCliente(true);
        return;
    }
    // A search that got no answer found nobody: the key is not unknown.
    if (ConexionCaida()) {
        AvisaSinConexion(TextoConexionPerdida() +
                         wxString::FromUTF8("\nPresione F3 de nuevo: el programa volverá a conectarse."));
        return;
    }
    if (RespuestaTardia()) {
        AvisaSinConexion(TextoRespuestaTardia() + wxString::FromUTF8("\nEspere un momento y presione F3 de nuevo."));
        return;
    }

    // The search dialog returns an empty key when nothing was chosen, and the screen then has no
    // client.
    clave = ClaveDeLaBusqueda(this, m_clave);
    if (!clave.empty()) {
        BuscaClientePorClave(clave, cliente);
        EscribeTraza("Encontro cliente");
        clienteid = cliente.id;
        // The key is kept only for an id of 1 or more. With no key, deposits and withdrawals are
        // still refused.
        m_claveCliente = cliente.id >= 1 ? cliente.clave : std::string();
        m_nombre->ChangeValue(cliente.nombre);
        MuestraCliente(true);
    } else {
        clienteid = 0;
        m_nombre->Clear();
        MuestraCliente(false);
    }
}

void dlgCaja::OnDeposito(wxCommandEvent&)
{
    EscribeTraza("Deposito");
    if (clienteid < 1)
        CajaError(kSinCliente);
    else if (EnLinea())
        AbreDepositos(RecortaDerecha(m_claveCliente.c_str()).c_str(), FechaElegida());
    // Runs even when the command was refused, so the grid always shows the transaction's current
    // items.
    LlenaMovimientos();
}

void dlgCaja::OnRetiro(wxCommandEvent&)
{
    EscribeTraza("Retiro");
    if (clienteid < 1)
        CajaError(kSinCliente);
    else if (EnLinea())
        AbreRetiro(RecortaDerecha(m_claveCliente.c_str()).c_str());
    LlenaMovimientos();
}

void dlgCaja::OnEditar(wxCommandEvent&)
{
    EscribeTraza("Editar");
}

void dlgCaja::OnCancelar(wxCommandEvent&)
{
    EscribeTraza("Cancelar");
    // The connection is checked before the right, because Autoriza asks the server.
    if (EnLinea() && Autoriza(kModuloCancelacion))
        AbreCancelacion();
}

void dlgCaja::OnVerPrestamos(wxCommandEvent&)
{
    EscribeTraza("consulta haberes");
    // The right is checked before the client, so a cashier without the module is told so even when
    // no client is chosen.
    if (!EnLinea() || !Autoriza(kModuloPrestamos))
        return;
    if (clienteid < 1)
        CajaError(kSinCliente);
    else
        AbreConsultaPrestamos();
}

void dlgCaja::OnVerHaberes(wxCommandEvent&)
{
    if (!EnLinea() || !Autoriza(kModuloHaberes))
        return;
    if (clienteid < 1)
        CajaError(kSinCliente);
    else
        AbreConsultaHaberes();
}

void dlgCaja::OnVerFoto(wxCommandEvent&)
{
    EscribeTraza("Ver foto");
    // Uses the typed key rather than the screen's client. There is no search dialog, so an unknown
    // key does nothing.
    const std::string clave = ClaveTecleada();
    if (clave.empty() || !EnLinea())
        return;
    EscribeTraza("Ver foto");
    // The photo's own client: the screen's client and its items stay as they are.
    cClienteDeClave cliente;
    BuscaClientePorClave(clave, cliente);
    EscribeTraza("Encontro cliente");
    if (cliente.id >= 1)
        AbreFoto(cliente.id);
}

void dlgCaja::OnVerFirma(wxCommandEvent&)
{
    EscribeTraza("Ver firma");
}

void dlgCaja::OnReimprimir(wxCommandEvent&)
{
    EscribeTraza("Reimprimir");
    if (EnLinea())
        AbreReimpresion();
}

void dlgCaja::OnAyuda(wxCommandEvent&)
{
    MuestraSeccionAyuda(kSeccionAyudaCaja);
}

void dlgCaja::OnRegistrar(wxCommandEvent&)
{
    EscribeTraza("Registrar");
    // What is being typed in a count cell counts; a refused text stops here.
    if (!TerminaEdicion())
        return;
    if (!EnLinea() || !Autoriza(kModuloRegistro, true))
        return;
    if (!HayPendientes())
        return;

    // Cleared on every press, so F10 pressed again after a "no" to the confirmation does not add
    // the count lines twice.
    gTabulaciones.clear();
    const cLineasConteo conteo = ArmaLineasConteo(LeeConteo(m_recibido), LeeConteo(m_entregado), gSucursalId);
    for (const cTabulacion& linea : conteo.lineas)
        AgregaPendiente(gTabulaciones, linea);
    transaccion.efectivo = conteo.efectivo;

    // Answering no leaves the count lines built, but nothing is sent.
    if (!Pregunta("Registrar ?"))
        return;

    try {
        EscribeTraza("Registrando transaccion");
        transaccion.fecha = FechaElegida();
        transaccion.Registra();
    } catch (const cExcepcion& error) {
        LimpiaResultado();
        if (error.Tipo() == TipoFalla::ConfirmacionIncierta) {
            // Only the server knows: it is asked once the old session can no
            // longer commit, and before anything can be registered again,
            // also from a screen opened later or after a restart.
            cRegistroDudoso dudoso;
            dudoso.transaccionid = transaccion.transaccionid;
            dudoso.sesion = transaccion.sesion;
            dudoso.fecha = transaccion.fecha;
            // The client as the cashier knows it: the screen's key, a comma and the name shown.
            dudoso.cliente = DeLatin1(m_claveCliente.c_str()) + ", " + m_nombre->GetValue();
            GuardaRegistroDudoso(dudoso);
            // The server is asked at once. When it answers Registrada, the screen is cleared
            // through Registrada.
            ResuelveDudosa();
            return;
        }
        wxString texto = error.Texto();
        if (error.SinConexion())
            texto += wxString::FromUTF8("\nNo se registró nada; los movimientos siguen pendientes: presione F10 "
                                        "para volver a conectar y registrarlos.");
        else if (error.Estado() == kEstadoCancelada)
            texto += wxString::FromUTF8("\nNo se registró nada; los movimientos siguen pendientes: espere un "
                                        "momento y presione F10 para registrarlos.");
        // The error keeps the server's state and gets the longer text, with the authorization
        // notice when a code was spent.
        AtrapaError(cExcepcion(texto + AvisoAutorizacion(), error.Estado()));
        // A right the server refused may have been taken away since the
        // screen read it: the screen reads it again, so the date follows
        // what the server grants now.
        if (error.SinPermiso())
            LeeDerechoFecha();
        return;
    }
    // The folio is read by transaction id only after Registra has returned normally.
    Registrada(transaccion.transaccionid, wxString(), transaccion.fecha,
               LeeFolioRegistrado(transaccion.transaccionid));
}

// The capture dialogs of the cashier's commands, each opened after the
// checks above.

void dlgCaja::AbreDepositos(const char* clave, const cFecha& fecha)
{
    // The dialog gets the screen's client id and a pointer to its transaction. OnDeposito redraws
    // the grid after the dialog closes.
    dlgDepositoi dialogo(this, clienteid, &transaccion, clave, fecha);
    dialogo.ShowModal();
}

void dlgCaja::AbreRetiro(const char* clave)
{
    // The withdrawal dialog gets the client id and a pointer to the transaction, like the deposit
    // dialog, but no date.
    dlgRetiroi dialogo(this, clienteid, &transaccion, clave);
    dialogo.ShowModal();
}

void dlgCaja::AbreCancelacion()
{
    dlgCancelarFolio dialogo(this);
    dialogo.ShowModal();
}

void dlgCaja::AbreConsultaPrestamos()
{
    dlgConsultaPR consulta(this, clienteid);
    consulta.ShowModal();
}

void dlgCaja::AbreConsultaHaberes()
{
    dlgConsultaH consulta(this, clienteid);
    consulta.ShowModal();
}

void dlgCaja::AbreFoto(int cliente)
{
    dlgConsultaFoto foto(this, cliente);
    foto.ShowModal();
}

void dlgCaja::AbreRecibo(int folio, const cFecha& fecha)
{
    // Registrada opens this with the folio's initial number and the registration date.
    dlgImprimirF dialogo(this, folio, fecha);
    dialogo.ShowModal();
}

void dlgCaja::AbreReimpresion()
{
    dlgReimprimir dialogo(this);
    dialogo.ShowModal();
}
