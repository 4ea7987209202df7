/*
 * Cancels one registered folio, chosen by date, number and series. OnCancelar checks the typed
 * number with FolioDeTexto and the concept with ExigeLatin1. It then asks the server for the
 * folio's type, and CancelacionDelTipo maps that type to a trace line and to the function that
 * undoes it. That function runs inside GuardaYCierra only after the user confirms. Separately,
 * OnConcepto keeps the concept within kLargoConcepto characters while it is typed.
 */
#include "cashier/dlgCancelarFolio.h"

#include "data/Excepcion.h"
#include "data/Folios.h"
#include "data/Latin1.h"
#include "data/Sesion.h"
#include "data/Traza.h"
#include "data/Valores.h"
#include "resources/Imagenes.h"
#include "ui/DialogoGuardar.h"
#include "ui/Dialogos.h"

#include <wx/datectrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <climits>

namespace {

// Tool id of the toolbar's only button; the event table routes it to OnCancelar.
const int ID_CANCELAR = 1;
// Number of characters the concept may hold; OnConcepto cuts off anything past it.
const size_t kLargoConcepto = 120;

// Minimum and maximum width are set to the same value so the sizer can neither widen nor narrow
// the control; the -1 leaves its height at the default.
void AnchoFijo(wxWindow* control, int ancho)
{
    control->SetMinSize(wxSize(ancho, -1));
    control->SetMaxSize(wxSize(ancho, -1));
}

} // namespace

// Reads digits until the first non-digit, so "12A" gives 12 and "" gives 0. The check after each
// digit stops the value before it can grow further. For example, "2147483648" reaches INT_MAX + 1
// on its last digit and returns -1.
long long FolioDeTexto(const wxString& texto)
{
    long long folio = 0;
    for (wxUniChar c : texto) {
        if (c < '0' || c > '9')
            break;
        folio = folio * 10 + (c.GetValue() - '0');
        if (folio > INT_MAX)
            return -1;
    }
    return folio;
}

const cCancelacion* CancelacionDelTipo(int tipo)
{
    static const cCancelacion kTipos[] = {
        {"Cancelando dispercion ", CancelaDispersion},
        {"Cancelando recibo normal ", CancelaFolio},
        {"Cancelando abono a prestamo grupal ", CancelaDispersion},
    };
    // Types are 1-based: type 2 maps to kTipos[1], the ordinary receipt. Type 0, negative types
    // and types from 4 upward give nullptr.
    return (tipo >= 1 && tipo <= 3) ? &kTipos[tipo - 1] : nullptr;
}

wxBEGIN_EVENT_TABLE(dlgCancelarFolio, wxDialog)
    EVT_MENU(ID_CANCELAR, dlgCancelarFolio::OnCancelar)
wxEND_EVENT_TABLE()

dlgCancelarFolio::dlgCancelarFolio(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Cancelar Folio", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    const wxFont fuente = LetraDialogo();
    auto* principal = new wxBoxSizer(wxVERTICAL);

    wxToolBar* barra = BarraDialogo(this);
    barra->SetToolBitmapSize(wxSize(27, 27));
    AgregaHerramientas(barra, {{ID_CANCELAR, " Cancelar", " Cancelar", Imagen::Cancelar}});
    principal->Add(barra, 0, wxEXPAND);

    // Two columns, label then control; column 0, the labels, takes any extra width when the dialog
    // is resized.
    auto* rejilla = new wxFlexGridSizer(2, 0, 0);
    rejilla->AddGrowableCol(0);
    // Adds a spacer to each column so that a whole empty row is taken and the next label still
    // lands in column 0; the gap is half the font's pixel height.
    auto filaVacia = [&] {
        rejilla->AddSpacer(fuente.GetPixelSize().GetHeight() / 2);
        rejilla->AddSpacer(0);
    };
    auto fila = [&](const wxString& etiqueta, wxWindow* control, int borde) {
        auto* texto = new wxStaticText(this, wxID_ANY, etiqueta);
        texto->SetFont(fuente);
        rejilla->Add(texto, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, borde);
    };

    filaVacia();
    m_fecha = new wxDatePickerCtrl(this, wxID_ANY, wxDateTime::Today(), wxDefaultPosition, wxDefaultSize,
                                   wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    // wxDefaultDateTime as the end leaves the range with no upper bound.
    m_fecha->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxDefaultDateTime);
    AnchoFijo(m_fecha, 14 * gAnchoCaracter);
    fila("Fecha:", m_fecha, 2);

    filaVacia();
    m_folio = new wxTextCtrl(this, wxID_ANY, "");
    m_folio->SetFont(fuente);
    // Ten characters allow every folio up to INT_MAX; longer values that still fit are turned into
    // -1 by FolioDeTexto.
    m_folio->SetMaxLength(10);
    AnchoFijo(m_folio, 21 * gAnchoCaracter);
    fila("Folio:", m_folio, 2);

    filaVacia();
    // Starts out holding gSerie, so usually only the date and the folio need typing.
    m_serie = new wxTextCtrl(this, wxID_ANY, gSerie);
    m_serie->SetFont(fuente);
    m_serie->SetMaxLength(5);
    AnchoFijo(m_serie, 10 * gAnchoCaracter);
    fila("Serie:", m_serie, 2);

    m_concepto = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(500, -1), wxTE_MULTILINE);
    m_concepto->SetFont(fuente);
    // Bound here rather than in the event table, so only this field's text events reach
    // OnConcepto.
    m_concepto->Bind(wxEVT_TEXT, &dlgCancelarFolio::OnConcepto, this);
    fila("Concepto:", m_concepto, 5);

    AgregaCaja(this, principal, rejilla);
    AjustaDialogo(this, principal);
    AjustaAlMostrarse(this);
}

// The toolkit does not hold the maximum length of a multi-line field on
// every platform; the text event cuts what goes beyond it.
void dlgCancelarFolio::OnConcepto(wxCommandEvent& event)
{
    const wxString texto = m_concepto->GetValue();
    if (texto.length() > kLargoConcepto) {
        const long punto = m_concepto->GetInsertionPoint();
        // ChangeValue sends no new text event, so the cut does not re-enter this handler. Example:
        // a paste that makes 130 characters with the caret at 130 leaves 120 characters and the
        // caret at 120.
        m_concepto->ChangeValue(texto.Left(kLargoConcepto));
        m_concepto->SetInsertionPoint(std::min<long>(punto, kLargoConcepto));
    }
    // Lets the event carry on to any other handler.
    event.Skip();
}

void dlgCancelarFolio::OnCancelar(wxCommandEvent&)
{
    EscribeTraza("Cancelando folio");
    const cFecha fecha = FechaDelSelector(m_fecha);
    const wxString serie = m_serie->GetValue();
    const long long folio = FolioDeTexto(m_folio->GetValue());
    // -1 is FolioDeTexto's overflow result; a 0 from a field with no leading digits goes on to the
    // look-up.
    if (folio < 0) {
        AtrapaError(cExcepcion("El folio " + m_folio->GetValue() + wxString::FromUTF8(" no es un número de folio válido")));
        return;
    }
    try {
        // Checked before the server look-up, so a concept that would be refused costs no query.
        ExigeLatin1(m_concepto->GetValue(), "El concepto");
    } catch (const cExcepcion& error) {
        AtrapaError(error);
        return;
    }

    // TipoDeFolio looks up the type by number, series and date; any type outside 1 to 3 yields
    // nullptr below.
    const cCancelacion* cancelacion = CancelacionDelTipo(TipoDeFolio(folio, serie, fecha).tipo);
    if (cancelacion == nullptr) {
        // Nothing to cancel; the user learns why instead of seeing nothing happen.
        AtrapaError(cExcepcion(wxString::Format(wxString::FromUTF8("No se encontró el folio %lld de la serie %s "
                                                                   "con fecha %s"),
                                                folio, serie, wxString(fecha.textoDma))));
        return;
    }
    EscribeTraza(cancelacion->traza);

    // Declining leaves the dialog open with its fields as typed.
    if (!Pregunta("Cancelar Folio ?"))
        return;
    // The server says when the cut of an earlier day changes.
    wxString aviso;
    // The lambda stores the cancellation function's returned text in aviso, the same variable
    // given as GuardaYCierra's last argument. The concept passes through EnUnaLinea before it is
    // sent.
    GuardaYCierra(this, [&] {
        aviso = cancelacion->cancela(fecha, serie, folio, EnUnaLinea(m_concepto->GetValue()));
    }, aviso);
}
