/*
 * Builds and reads the window shared by the savings-contract capture dialogs. The constructor lays
 * out the amount, the read-only contract list, the product echo and the concept on one capture
 * page, and fills the list with the client's contracts that are not investment products.
 * RevisaCaptura checks the choice and the amount, recording each field in m_revisado as it goes so
 * that Rechaza can return the keyboard to the refused field. LeeCaptura then reads the client's
 * contracts again and copies the checked values into a deposit record, and OnContrato keeps the
 * product echo in step with the list.
 */
#include "cashier/DialogoContrato.h"

#include "cashier/ListasCaptura.h"
#include "cashier/wxPenStyleComboBox.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Traza.h"

#include "ui/Colores.h"
#include "ui/DialogoGuardar.h"
#include "ui/Dialogos.h"

#include <wx/accel.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxFlexGridSizer* CreaPaginaCaptura(wxDialog* dialogo, wxSizer* principal, int id, const wxString& pagina,
                                   wxPanel*& panel)
{
    principal->Add(CreaBarraGuardar(dialogo, wxNO_BORDER, id), 0, wxEXPAND);
    // F10 is bound to the same command id the bar is built with, so key and bar reach one handler;
    // SetAcceleratorTable replaces any table the dialog already had.
    wxAcceleratorEntry tecla(wxACCEL_NORMAL, WXK_F10, id);
    dialogo->SetAcceleratorTable(wxAcceleratorTable(1, &tecla));

    const cPaginaCaptura hoja(dialogo, principal, pagina);
    panel = hoja.Panel();
    return hoja.Rejilla();
}

wxBEGIN_EVENT_TABLE(DialogoContrato, wxDialog)
    EVT_COMBOBOX(ID_CONTRATOS_CAPTURA, DialogoContrato::OnContrato)
    EVT_COMBOBOX(ID_SELECCION_CAPTURA, DialogoContrato::OnSeleccion)
    EVT_BUTTON(ID_BOTON_CAPTURA, DialogoContrato::OnNada)
wxEND_EVENT_TABLE()

DialogoContrato::DialogoContrato(wxWindow* parent, const wxString& titulo, long clienteid_, cTransaccion* transaccion_,
                                 const char* clave_)
    : wxDialog(parent, wxID_ANY, titulo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      transaccion(transaccion_), clienteid(clienteid_)
{
    // A null clave_ is stored as the empty field.
    CopiaCampo(clave, clave_ ? clave_ : "");
    const wxFont letra = LetraDialogo();
    auto* principal = new wxBoxSizer(wxVERTICAL);
    wxPanel* panel = nullptr;
    wxFlexGridSizer* rejilla = CreaPaginaCaptura(this, principal, ID_GUARDAR_CAPTURA, titulo, panel);

    auto etiqueta = [&](const wxString& texto) {
        auto* e = new wxStaticText(panel, ID_ETIQUETA_CAPTURA, texto, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
        e->SetFont(letra);
        rejilla->Add(e, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    };
    // Equal minimum and maximum widths keep the sizer from shrinking or stretching the field; a
    // height of -1 leaves the height to the control.
    auto fijo = [](wxWindow* campo, int ancho) {
        campo->SetMinSize(wxSize(ancho, -1));
        campo->SetMaxSize(wxSize(ancho, -1));
    };

    etiqueta("Cantidad:");
    m_importe = new wxTextCtrl(panel, ID_CAMPO_CAPTURA, "", wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
    m_importe->SetFont(letra);
    m_importe->SetMaxLength(15);
    fijo(m_importe, 20 * gAnchoCaracter);
    rejilla->Add(m_importe, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);

    etiqueta("Aplicar A:");
    m_contratos = new wxPenStyleComboBox();
    m_contratos->Create(panel, ID_CONTRATOS_CAPTURA, "", wxDefaultPosition, wxSize(300, -1), 0, nullptr, wxCB_READONLY);
    m_contratos->SetFont(letra);
    FijaBotonesLista(m_contratos);
    rejilla->Add(m_contratos, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);

    auto soloLectura = [&](int largo, int ancho) {
        auto* campo = new wxTextCtrl(panel, ID_CAMPO_CAPTURA, "", wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
        campo->SetFont(letra);
        campo->SetMaxLength(largo);
        campo->SetBackgroundColour(ColorDe(Color::AmountField));
        campo->SetForegroundColour(ColorDe(Color::AmountText));
        fijo(campo, ancho * gAnchoCaracter);
        FueraDelTabulador(campo);
        return campo;
    };
    // The product and name take a grid row with no label: the product number sits right-aligned in
    // the label column and the name beside it in the field column.
    m_producto = soloLectura(4, 10);
    rejilla->Add(m_producto, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_nombre = soloLectura(40, 51);
    rejilla->Add(m_nombre, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);

    etiqueta("Concepto:");
    m_concepto = new wxTextCtrl(panel, ID_CAMPO_CAPTURA, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    m_concepto->SetFont(letra);
    fijo(m_concepto, 500);
    rejilla->Add(m_concepto, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The multiline concept is held to kLargoConcepto, 120 characters.
    LimitaLargo(m_concepto, kLargoConcepto);

    AjustaDialogo(this, principal);

    // The contracts of investment products are not deposited to nor
    // withdrawn from at the counter.
    std::vector<cFilaContrato> filas;
    for (const auto& f : ContratosDelCliente(clienteid, FiltroContratos::Todos))
        if (!EsProductoInversion(f.producto))
            filas.push_back(f);
    LlenaListaContratos(*m_contratos, filas);

    // Capture starts on the amount, the first field of the grid.
    m_importe->SetFocus();
}

DialogoContrato::cEleccion DialogoContrato::RevisaCaptura() const
{
    cEleccion e;
    // m_revisado is set before each check, so when one throws it names that field; the order is
    // contract, amount, concept, and it is mutable because this method is const.
    m_revisado = m_contratos;
    e.contratoid = ContratoElegido(*m_contratos, m_contratos->GetSelection());
    ExigeContrato(e.contratoid);
    m_revisado = m_importe;
    e.importe = ImporteCapturado(m_importe->GetValue());
    m_revisado = m_concepto;
    // The concept is only checked here; LeeCaptura converts and stores it.
    ExigeLatin1(m_concepto->GetValue(), "El concepto");
    return e;
}

void DialogoContrato::Rechaza(const cExcepcion& error)
{
    // Before any check has run the recorded field is null.
    RechazaEn(m_revisado, error);
}

void DialogoContrato::LeeCaptura(cDeposito& movimiento, const cEleccion& eleccion) const
{
    // What can still fail here is the contract.
    m_revisado = m_contratos;
    const cItemContrato item = LeeItemContrato(m_contratos->GetValue());
    EscribeTraza("Contrato --> " + m_contratos->GetValue().AfterFirst(' '));
    const std::vector<cFilaContrato> filas = ContratosDelCliente(clienteid, FiltroContratos::Todos);
    const cFilaContrato* fila = BuscaContrato(filas, eleccion.contratoid);
    if (fila == nullptr)
        throw cExcepcion(wxString::Format("El contrato %06li ya no es del cliente o fue cancelado", item.numero));
    CopiaCampo(movimiento.producto, item.producto);
    movimiento.contratoid = fila->contratoid;
    movimiento.importe = eleccion.importe;
    movimiento.efectivo = 0;
    // The concept is one line on the receipts and in the queries.
    CopiaCampo(movimiento.concepto, RecortaDerecha(ALatin1(EnUnaLinea(m_concepto->GetValue())).c_str()).c_str());
}

void DialogoContrato::OnContrato(wxCommandEvent& event)
{
    // The selection is traced first, as for any list; with no selection the echo keeps its
    // previous values.
    OnSeleccion(event);
    const int n = m_contratos->GetSelection();
    if (n == wxNOT_FOUND)
        return;
    const wxString producto = LeeItemContrato(m_contratos->GetString(n)).producto;
    m_producto->ChangeValue(producto);
    m_nombre->ChangeValue(NombreProducto(producto));
}

void DialogoContrato::OnSeleccion(wxCommandEvent& event)
{
    TrazaSeleccion(event);
}

void DialogoContrato::OnNada(wxCommandEvent&)
{
}
