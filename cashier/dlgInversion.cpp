/*
 * Builds the investment capture page and queues one investment into gInversiones. The constructor
 * fills a read-only list with the client's contracts under the Inversiones filter. Choosing one
 * shows that contract's amount in a field that cannot be typed into. OnGuardar runs on the save
 * command and fetches the list again. It checks that the chosen contract is still there, has a
 * positive amount and is not already pending, then fills inversion from that row and closes. The
 * saved amount never comes from the field.
 */
#include "cashier/dlgInversion.h"

#include "cashier/Contratos.h"
#include "cashier/DialogoContrato.h"
#include "cashier/ListasCaptura.h"

#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Transaccion.h"
#include "ui/Colores.h"
#include "ui/Dialogos.h"

#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace {

// Command id that links the save action of the page built by CreaPaginaCaptura to OnGuardar in the
// event table.
constexpr int ID_GUARDAR_INVERSION = 10007;

} // namespace

wxBEGIN_EVENT_TABLE(dlgInversion, wxDialog)
    EVT_MENU(ID_GUARDAR_INVERSION, dlgInversion::OnGuardar)
    EVT_COMBOBOX(ID_CONTRATOS_CAPTURA, dlgInversion::OnContrato)
wxEND_EVENT_TABLE()

dlgInversion::dlgInversion(wxWindow* parent, long clienteid_, cTransaccion* transaccion_, const char* clave_)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Inversión"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      transaccion(transaccion_), clienteid(clienteid_)
{
    // A null clave is taken as empty, and the copy is kept within the 24-char member.
    CopiaCampo(clave, clave_ ? clave_ : "");
    auto* principal = new wxBoxSizer(wxVERTICAL);
    wxPanel* panel = nullptr;
    // The controls must be children of the panel handed back through panel; the returned grid
    // takes the label and field pairs.
    wxFlexGridSizer* rejilla = CreaPaginaCaptura(this, principal, ID_GUARDAR_INVERSION, "Deposito", panel);

    auto etiqueta = [&](const wxString& texto) {
        rejilla->Add(new wxStaticText(panel, ID_ETIQUETA_CAPTURA, texto, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT),
                     0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);
    };
    etiqueta("Cantidad:");
    // Read-only and taken out of the tab order, because the amount is only shown from the chosen
    // contract and never typed.
    m_importe = new wxTextCtrl(panel, ID_CAMPO_CAPTURA, "", wxDefaultPosition, wxDefaultSize, wxTE_RIGHT | wxTE_READONLY);
    m_importe->SetBackgroundColour(ColorDe(Color::AmountField));
    m_importe->SetForegroundColour(ColorDe(Color::AmountText));
    m_importe->SetMaxLength(15);
    // Equal minimum and maximum widths fix the field at 16 character widths, one more than the
    // 15-character limit.
    m_importe->SetMinSize(wxSize(16 * gAnchoCaracter, -1));
    m_importe->SetMaxSize(wxSize(16 * gAnchoCaracter, -1));
    FueraDelTabulador(m_importe);
    rejilla->Add(m_importe, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);

    etiqueta("Aplicar A:");
    m_contratos = new wxOwnerDrawnComboBox(panel, ID_CONTRATOS_CAPTURA, "", wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                           wxCB_READONLY);
    FijaBotonesLista(m_contratos);
    rejilla->Add(m_contratos, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);

    // Every contract waiting for its money is listed, whatever its product;
    // the list is filled before the fit so that its items are seen whole.
    LlenaListaContratos(*m_contratos, ContratosDelCliente(clienteid, FiltroContratos::Inversiones));
    AnchoDeElementos(m_contratos, m_contratos->GetStrings());
    AjustaDialogo(this, principal);
    // inversion gets the client and clave here, so OnGuardar only has to add the contract's own
    // fields.
    PreparaMovimiento(inversion, clienteid, clave);
    // The amount only shows the chosen contract's: the first key chooses it.
    m_contratos->SetFocus();
}

void dlgInversion::OnContrato(wxCommandEvent& event)
{
    TrazaSeleccion(event);
    // The list is fetched again on each choice; a contract that no longer appears leaves the field
    // as it was.
    const int contratoid = ContratoElegido(*m_contratos, m_contratos->GetSelection());
    const std::vector<cFilaContrato> filas = ContratosDelCliente(clienteid, FiltroContratos::Inversiones);
    if (const cFilaContrato* fila = BuscaContrato(filas, contratoid))
        m_importe->ChangeValue(cMoneda(fila->monto).Texto());
}

void dlgInversion::OnGuardar(wxCommandEvent&)
{
    try {
        const int contratoid = ContratoElegido(*m_contratos, m_contratos->GetSelection());
        ExigeContrato(contratoid);
        // The number is read from the item's text and is used only in the refusal messages.
        const long numero = LeeItemContrato(m_contratos->GetValue()).numero;
        // The amount comes from the server now, whatever the field shows.
        const std::vector<cFilaContrato> filas = ContratosDelCliente(clienteid, FiltroContratos::Inversiones);
        const cFilaContrato* fila = BuscaContrato(filas, contratoid);
        if (fila == nullptr)
            throw cExcepcion(wxString::Format("El contrato %06li ya no espera una inversión", numero));
        // Written as a negated comparison so that a NaN amount is refused as well as zero and
        // negative ones.
        if (!(fila->monto > 0))
            throw cExcepcion(wxString::Format("El contrato %06li no tiene importe por invertir", numero));
        // An investment is opened once, with its amount: a second capture of
        // the same contract would pay its amount in twice.
        for (const auto& pendiente : gInversiones)
            if (pendiente.second.contratoid == fila->contratoid)
                throw cExcepcion(wxString::Format(
                    wxString::FromUTF8("La inversión del contrato %06li ya está capturada en esta transacción"), numero));
        // The server row decides everything stored. For example, a contract with monto 5000 queues
        // importe 5000 and efectivo 0.
        inversion.contratoid = fila->contratoid;
        inversion.importe = fila->monto;
        inversion.efectivo = 0;
        CopiaCampo(inversion.producto, fila->producto);
    } catch (const cExcepcion& error) {
        // Every refusal here is about the chosen contract.
        RechazaEn(m_contratos, error);
        return;
    }
    // Reached only after every check has passed; any refusal returns early and leaves the dialog
    // open.
    AgregaPendiente(gInversiones, inversion);
    Close(true);
}
