/*
 * Builds the window shared by the receipt dialogs and prints from it. The constructor stacks a
 * tool bar with the text and PDF commands over a boxed two-column grid of date, folio and series,
 * styled from cDisenoFolio: editable designs get the dialog font and active fields, the others
 * read-only colours, read-only text fields and a disabled date. Both print handlers read the three
 * fields at the moment of the click, return without printing when ConexionLista returns false, and
 * pass the values to the receipt printing.
 */
#include "cashier/DialogoFolio.h"

#include "cashier/Recibos.h"
#include "data/Sesion.h"
#include "data/Valores.h"
#include "resources/Imagenes.h"
#include "ui/Colores.h"
#include "ui/DialogoGuardar.h"
#include "ui/Dialogos.h"
#include "ui/EnLinea.h"

#include <wx/datectrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

// A field of exactly ancho characters' width.
void FijaAncho(wxWindow* control, int ancho)
{
    const int pixeles = ancho * gAnchoCaracter;
    control->SetMinSize(wxSize(pixeles, -1));
    control->SetMaxSize(wxSize(pixeles, -1));
}

} // namespace

wxBEGIN_EVENT_TABLE(DialogoFolio, wxDialog)
    EVT_MENU(ID_IMPRIMIR_TEXTO, DialogoFolio::OnImprimirTexto)
    EVT_MENU(ID_IMPRIMIR_PDF, DialogoFolio::OnImprimirPdf)
wxEND_EVENT_TABLE()

DialogoFolio::DialogoFolio(wxWindow* parent, const cDisenoFolio& diseno, const cFecha& fecha,
                           const wxString& folio)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(diseno.titulo), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* principal = new wxBoxSizer(wxVERTICAL);

    wxToolBar* barra = BarraDialogo(this, wxTB_HORIZONTAL | wxTB_TEXT | diseno.estiloBarra);
    barra->SetToolBitmapSize(wxSize(27, 27));
    AgregaHerramientas(barra,
                       {
                           {ID_IMPRIMIR_TEXTO, " Texto", " Imprimir en texto", Imagen::Reimprimir},
                           {ID_IMPRIMIR_PDF, " PDF", " Imprimir en pdf", Imagen::Pdf},
                       },
                       Separacion::Entre);
    principal->Add(barra, 0, wxEXPAND);

    m_fecha = new wxDatePickerCtrl(this, wxID_ANY, wxDateTime::Today(), wxDefaultPosition, wxDefaultSize,
                                   wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    // Dates before 1 January 1900 cannot be picked; wxInvalidDateTime leaves the range without an
    // upper bound.
    m_fecha->SetRange(wxDateTime(1, wxDateTime::Jan, 1900), wxInvalidDateTime);
    MuestraEnSelector(m_fecha, fecha);
    FijaAncho(m_fecha, 14);
    m_fecha->Enable(diseno.editable);

    // A style of 0 leaves folio and series open to typing.
    const long soloLectura = diseno.editable ? 0 : wxTE_READONLY;
    m_folio = new wxTextCtrl(this, wxID_ANY, folio, wxDefaultPosition, wxDefaultSize, soloLectura);
    // The folio takes at most 10 characters and the series 5.
    m_folio->SetMaxLength(10);
    // The series starts from the session's gSerie, not from a parameter.
    m_serie = new wxTextCtrl(this, wxID_ANY, gSerie, wxDefaultPosition, wxDefaultSize, soloLectura);
    m_serie->SetMaxLength(5);
    // The font first: the fields' height follows it, and the widths fixed
    // afterwards keep that height.
    for (wxTextCtrl* campo : {m_folio, m_serie}) {
        if (diseno.editable) {
            campo->SetFont(LetraDialogo());
        } else {
            campo->SetBackgroundColour(ColorDe(Color::ReadOnlyField));
            campo->SetForegroundColour(ColorDe(Color::ReadOnlyText));
        }
    }
    FijaAncho(m_folio, diseno.anchoFolio);
    FijaAncho(m_serie, diseno.anchoSerie);

    // Two columns, the labels' growing; an empty row above each line.
    auto* rejilla = new wxFlexGridSizer(2, 0, 0);
    rejilla->AddGrowableCol(0);
    // The spacers are half the pixel height of the font the fields use, the dialog font when
    // editable and the window's own otherwise; a 16-pixel font gives 8-pixel spacers.
    const int filaVacia = (diseno.editable ? LetraDialogo() : GetFont()).GetPixelSize().GetHeight() / 2;
    auto linea = [&](const char* etiqueta, wxWindow* control) {
        // One spacer per column makes a whole empty row above each label and control pair.
        rejilla->AddSpacer(filaVacia);
        rejilla->AddSpacer(filaVacia);
        wxStaticText* texto = diseno.editable ? EtiquetaDialogo(this, wxID_ANY, etiqueta)
                                              : new wxStaticText(this, wxID_ANY, etiqueta);
        rejilla->Add(texto, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
        rejilla->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    };
    linea("Fecha:", m_fecha);
    linea("Folio:", m_folio);
    linea("Serie:", m_serie);
    AgregaCaja(this, principal, rejilla);

    AjustaDialogo(this, principal);
    AjustaAlMostrarse(this);
}

void DialogoFolio::OnImprimirTexto(wxCommandEvent&)
{
    // The date is read before the connection check, as it stands when the button is pressed, so
    // edits made after opening count.
    const cFecha fecha = FechaDelSelector(m_fecha);
    if (!ConexionLista())
        return;
    ImprimeRecibosTexto(this, fecha, m_folio->GetValue(), m_serie->GetValue());
}

void DialogoFolio::OnImprimirPdf(wxCommandEvent&)
{
    const cFecha fecha = FechaDelSelector(m_fecha);
    if (!ConexionLista())
        return;
    ImprimeRecibosPdf(this, fecha, m_folio->GetValue(), m_serie->GetValue());
}
