#include "ui/Dialogos.h"

#include "data/BloqueTransaccion.h"
#include "data/Valores.h"
#include "ui/TextoDeCaja.h"
#include "ui/Escritorio.h"

#include <wx/combo.h>
#include <wx/datectrl.h>
#include <wx/dialog.h>
#include <wx/generic/msgdlgg.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

int gAnchoCaracter = 0;

const char* const kMuestraNombre = "María Guadalupe Hernández López de la Rosa";

wxFont LetraDialogo()
{
    return wxFont(18, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}

wxToolBar* BarraDialogo(wxWindow* padre, long estilo)
{
    return new wxToolBar(padre, wxID_ANY, wxDefaultPosition, wxDefaultSize, estilo, "toolbar");
}

wxStaticText* EtiquetaDialogo(wxWindow* padre, int id, const wxString& texto)
{
    wxStaticText* etiqueta = new wxStaticText(padre, id, texto, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    etiqueta->SetFont(LetraDialogo());
    return etiqueta;
}

void CierraConEscape(wxDialog* dialogo)
{
    dialogo->Bind(wxEVT_CHAR_HOOK, [dialogo](wxKeyEvent& tecla) {
        if (tecla.GetKeyCode() == WXK_ESCAPE && tecla.GetModifiers() == wxMOD_NONE)
            dialogo->Close();
        else
            tecla.Skip();
    });
}

void CentraEnPantalla(wxTopLevelWindow* ventana)
{
    // Moving or sizing a window while the window manager places it can leave
    // it at a size of the window manager's, and until then the toolkit may
    // not know the window's size either: it is taken now, and the window
    // goes to the centre once the window manager has placed it and made it
    // the active window.
    const wxSize tam = ventana->GetSize();
    auto centra = [ventana, tam] {
        const wxRect area = wxDisplay(ventana).GetClientArea();
        const wxSize cabe(std::min(tam.GetWidth(), area.GetWidth()), std::min(tam.GetHeight(), area.GetHeight()));
        const wxRect centrada(area.GetX() + (area.GetWidth() - cabe.GetWidth()) / 2,
                              area.GetY() + (area.GetHeight() - cabe.GetHeight()) / 2, cabe.GetWidth(),
                              cabe.GetHeight());
        if (ventana->GetScreenRect() != centrada)
            ventana->SetSize(centrada);
    };
    // Made active already (the toolkit may have let the window manager do it
    // while it filled the window): it goes now.
    if (ventana->IsActive()) {
        ventana->CallAfter(centra);
        return;
    }
    auto colocada = std::make_shared<bool>(false);
    ventana->Bind(wxEVT_ACTIVATE, [ventana, colocada, centra](wxActivateEvent& evento) {
        evento.Skip();
        if (*colocada || !evento.GetActive())
            return;
        *colocada = true;
        ventana->CallAfter(centra);
    });
}

void AnchoDeColumnas(wxGrid* rejilla)
{
    // The grid's own margins around a text, on both sides.
    constexpr int kMargen = 12;
    wxClientDC dc(rejilla);
    // Measuring a text is the costly part. Each character's width is
    // measured once per font; their sum picks a column's widest text, and
    // that text alone is then measured whole. The sum stands in for it when
    // it is wider (a pair of letters may sit closer than apart), so no text
    // of the column is left cut.
    struct cAnchos
    {
        wxFont fuente;
        std::unordered_map<wxUniChar::value_type, int> letras;
    };
    std::vector<cAnchos> fuentes;
    auto estima = [&](const wxFont& fuente, const wxString& texto) {
        auto f = std::find_if(fuentes.begin(), fuentes.end(), [&](const cAnchos& a) { return a.fuente == fuente; });
        if (f == fuentes.end())
            f = fuentes.insert(fuentes.end(), cAnchos{fuente, {}});
        int suma = 0;
        bool medida = false;
        for (const wxUniChar letra : texto) {
            auto [i, nueva] = f->letras.try_emplace(letra.GetValue(), 0);
            if (nueva) {
                if (!medida)
                    dc.SetFont(fuente);
                medida = true;
                i->second = dc.GetTextExtent(wxString(letra)).GetWidth();
            }
            suma += i->second;
        }
        return suma;
    };
    for (int c = 0; c < rejilla->GetNumberCols(); ++c) {
        if (rejilla->GetColSize(c) == 0)
            continue;
        int estimado = -1, fila = -1;
        wxString mayor;
        wxFont fuenteMayor;
        for (int r = 0; r < rejilla->GetNumberRows(); ++r) {
            const wxString texto = rejilla->GetCellValue(r, c);
            if (texto.empty())
                continue;
            const wxFont fuente = rejilla->GetCellFont(r, c);
            const int ancho = estima(fuente, texto);
            if (ancho > estimado) {
                estimado = ancho;
                fila = r;
                mayor = texto;
                fuenteMayor = fuente;
            }
        }
        dc.SetFont(rejilla->GetLabelFont());
        int ancho = dc.GetTextExtent(rejilla->GetColLabelValue(c)).GetWidth();
        if (fila >= 0) {
            dc.SetFont(fuenteMayor);
            ancho = std::max({ancho, estimado, dc.GetTextExtent(mayor).GetWidth()});
        }
        if (ancho + kMargen > rejilla->GetColSize(c))
            rejilla->SetColSize(c, ancho + kMargen);
    }
}

int AnchoDelTitulo(const wxString& titulo)
{
    // The window manager's title font is its own: the bold system font and
    // room for the window's icon and three buttons stand for it.
    wxScreenDC dc;
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
    return dc.GetTextExtent(titulo).GetWidth() + 120;
}

namespace {

// The toolkit's generic box, whose sizer the program can reach: a blank
// as wide as the title goes under the text, and the text's lines are
// wrapped at about 60 characters.
class cCaja : public wxGenericMessageDialog
{
public:
    cCaja(wxWindow* padre, const wxString& texto, const wxString& titulo, long estilo)
        : wxGenericMessageDialog(padre, texto, titulo, estilo)
    {
        // The generic box draws a picture for any icon flag, the error
        // picture for wxICON_NONE among them, and none when the style names
        // no icon. It gets the one icon the toolkit's own boxes show: none
        // for wxICON_NONE, and where the style names none, the question for
        // Yes and No and the information otherwise.
        const long icono = GetEffectiveIcon();
        SetMessageDialogStyle((GetMessageDialogStyle() & ~wxICON_MASK) | (icono == wxICON_NONE ? 0 : icono));
        // A question without a Cancel button: Esc and the close box answer
        // No. The toolkit would press the affirmative button, Yes.
        if ((estilo & wxYES_NO) == wxYES_NO && (estilo & wxCANCEL) == 0)
            SetEscapeId(wxID_NO);
    }

protected:
    void AddMessageDialogDetails(wxSizer* sizer) override
    {
        constexpr int kCaracteresLinea = 60;
        for (wxWindow* hijo : GetChildren())
            if (auto* texto = dynamic_cast<wxStaticText*>(hijo))
                texto->Wrap(kCaracteresLinea * texto->GetCharWidth());
        sizer->Add(AnchoDelTitulo(GetTitle()), 0);
    }
};

} // namespace

int MuestraCaja(const wxString& texto, const wxString& titulo, long estilo, wxWindow* padre)
{
    cCaja caja(padre, texto, titulo, estilo);
    return caja.ShowModal();
}

int CajaError(const wxString& texto, long botones, wxWindow* padre)
{
    return MuestraCaja(texto, "Error", botones | wxICON_ERROR, padre);
}

bool Pregunta(const wxString& texto)
{
    return MuestraCaja(texto, "Pregunta", wxYES_NO | wxICON_QUESTION) == wxID_YES;
}

void AjustaDialogo(wxDialog* dialogo, wxSizer* sizer)
{
    dialogo->SetSizerAndFit(sizer);
    const int titulo = AnchoDelTitulo(dialogo->GetTitle());
    if (dialogo->GetSize().GetWidth() < titulo)
        dialogo->SetSize(wxSize(titulo, dialogo->GetSize().GetHeight()));
    dialogo->SetMinSize(dialogo->GetSize());
    dialogo->Centre(wxBOTH);
}

cFecha FechaDelSelector(const wxDatePickerCtrl* selector)
{
    // The picker's year is the whole year: no two-digit rule.
    const wxDateTime dia = selector->GetValue();
    cFecha fecha;
    fecha.Fija(dia.GetYear(), static_cast<int>(dia.GetMonth()) + 1, dia.GetDay());
    return fecha;
}

void MuestraEnSelector(wxDatePickerCtrl* selector, const cFecha& fecha)
{
    if (fecha.EsValida() && fecha.anio >= 1900)
        selector->SetValue(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(fecha.dia),
                                      static_cast<wxDateTime::Month>(fecha.mes - 1), fecha.anio));
}

void AnchoDeTexto(wxTextCtrl* campo, int pixeles)
{
    const wxSize tamano(campo->GetSizeFromTextSize(pixeles).GetWidth(), -1);
    campo->SetMinSize(tamano);
    campo->SetMaxSize(tamano);
    campo->SetSize(wxSize(tamano.GetWidth(), campo->GetSize().GetHeight()));
}

void AnchoDeElementos(wxComboCtrl* lista, const wxArrayString& elementos)
{
    int ancho = 0;
    for (const wxString& e : elementos)
        ancho = std::max(ancho, lista->GetTextExtent(e).GetWidth());
    if (ancho == 0)
        return;
    // The drop button and the toolkit's frame and padding beside the text.
    const int necesario = ancho + lista->GetButtonSize().GetWidth() + 16;
    const int actual = std::max(lista->GetSize().GetWidth(), lista->GetMinSize().GetWidth());
    if (necesario > actual) {
        lista->SetMinSize(wxSize(necesario, -1));
        lista->SetSize(wxSize(necesario, lista->GetSize().GetHeight()));
    }
}

int AnchoConHolgura(wxTextCtrl* campo, const wxString& texto)
{
    return campo->GetTextExtent(texto).GetWidth() + 2 * campo->GetCharWidth();
}

void AgregaHerramientas(wxToolBar* barra, std::initializer_list<cHerramienta> herramientas, Separacion separacion)
{
    size_t quedan = herramientas.size();
    for (const cHerramienta& h : herramientas) {
        barra->AddTool(h.id, wxString::FromUTF8(h.etiqueta), ImagenIncorporada(h.imagen),
                       wxString::FromUTF8(h.ayuda));
        --quedan;
        if (separacion == Separacion::TrasCada || (separacion == Separacion::Entre && quedan > 0))
            barra->AddSeparator();
    }
    barra->Realize();
}

void FijaBotonesLista(wxComboCtrl* lista)
{
    lista->SetButtonBitmaps(ImagenIncorporada(Imagen::BotonNormal), true, ImagenIncorporada(Imagen::BotonPresionado),
                            ImagenIncorporada(Imagen::BotonEncima));
}

void LimitaLargo(wxTextCtrl* campo, size_t largo)
{
    if (!campo->IsMultiLine()) {
        campo->SetMaxLength(static_cast<unsigned long>(largo));
        return;
    }
    // Cut once the toolkit has finished inserting: changing the text inside
    // its own notice of the change would pull it from under the insertion.
    auto corta = [campo, largo] {
        wxString texto = campo->GetValue();
        if (texto.length() <= largo)
            return;
        // What was just typed or pasted before the cursor is what goes.
        const size_t exceso = texto.length() - largo;
        const size_t punto = static_cast<size_t>(std::max<long>(campo->GetInsertionPoint(), 0));
        size_t cursor = largo;
        if (punto >= exceso && punto <= texto.length()) {
            texto.Remove(punto - exceso, exceso);
            cursor = punto - exceso;
        } else {
            texto.Truncate(largo);
        }
        campo->ChangeValue(texto);
        campo->SetInsertionPoint(static_cast<long>(cursor));
        wxBell();
    };
    campo->Bind(wxEVT_TEXT, [campo, largo, corta](wxCommandEvent& evento) {
        if (campo->GetValue().length() > largo)
            campo->CallAfter(corta);
        evento.Skip();
    });
}

void FueraDelTabulador(wxWindow* campo)
{
    campo->SetCanFocus(false);
}

cFocoTrasModal::cFocoTrasModal(wxTopLevelWindow* ventana, wxWindow* porDefecto)
    : m_ventana(ventana), m_porDefecto(porDefecto)
{
    m_otraVez.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Recupera(); });
    Register();
}

cFocoTrasModal::~cFocoTrasModal()
{
    Unregister();
}

int cFocoTrasModal::Enter(wxDialog* dialogo)
{
    if (dialogo != m_ventana) {
        ++m_abiertos;
        wxWindow* foco = wxWindow::FindFocus();
        if (foco != nullptr && wxGetTopLevelParent(foco) == m_ventana)
            m_foco = foco;
    }
    return wxID_NONE;
}

void cFocoTrasModal::Exit(wxDialog* dialogo)
{
    if (dialogo == m_ventana)
        return;
    if (m_abiertos > 0)
        --m_abiertos;
    // Once the dialog is gone and its modal loop has ended: a dialog closing
    // its opener right after (a chooser) ends another loop first.
    m_intentos = 10;
    m_ventana->CallAfter([this] { Recupera(); });
}

void cFocoTrasModal::Recupera()
{
    m_otraVez.Stop();
    // Not while another dialog is open over the window.
    if (m_abiertos > 0 || !m_ventana->IsShown() || !m_ventana->IsEnabled())
        return;
    if (!m_ventana->IsActive()) {
        // Once active again the window focuses the control it last had, or
        // the one the program has given it since.
        m_ventana->Raise();
        if (m_intentos-- > 0)
            m_otraVez.StartOnce(100);
        return;
    }
    wxWindow* actual = wxWindow::FindFocus();
    if (actual != nullptr && wxGetTopLevelParent(actual) == m_ventana)
        return;
    wxWindow* foco = m_foco ? m_foco.get() : m_porDefecto.get();
    if (foco != nullptr && foco->IsShownOnScreen() && foco->IsEnabled())
        foco->SetFocus();
}

void AtrapaError(const cExcepcion& error, const wxString& titulo)
{
    AbandonaTransaccion();
    MuestraCaja(TextoDeCaja(error.Texto()), titulo, wxOK | wxICON_ERROR);
}

bool MuestraEnEscritorio(const wxString& ruta)
{
    if (AbreEnEscritorio(ruta))
        return true;
    MuestraCaja(wxString::Format(wxString::FromUTF8("El archivo %s quedó en la carpeta de trabajo, pero no hay "
                                                    "un programa que lo abra"),
                                 wxFileName(ruta).GetFullName()),
                wxString::FromUTF8("Información"), wxOK | wxICON_INFORMATION);
    return false;
}

void SinSeleccionAlEnfocar(wxTextCtrl* campo)
{
    campo->Bind(wxEVT_SET_FOCUS, [campo](wxFocusEvent& evento) {
        evento.Skip();
        // Once the toolkit has done its own selecting.
        campo->CallAfter([campo] {
            long desde = 0, hasta = 0;
            campo->GetSelection(&desde, &hasta);
            if (desde != hasta && desde == 0 && hasta == campo->GetLastPosition())
                campo->SetInsertionPointEnd();
        });
    });
}

void RechazaEn(wxWindow* campo, const cExcepcion& error)
{
    AtrapaError(error);
    if (campo == nullptr)
        return;
    campo->SetFocus();
    // The window manager may hand the dialog its keyboard back only after
    // the box has gone, to the control that had it before.
    wxWeakRef<wxWindow> rechazado(campo);
    campo->CallAfter([rechazado] {
        if (rechazado && rechazado->IsShownOnScreen())
            rechazado->SetFocus();
    });
}

namespace {

// Grows the window, never shrinks it, to what its sizer needs now, and
// takes that as its minimum.
void CrecePara(wxTopLevelWindow* ventana)
{
    if (ventana->GetSizer() == nullptr)
        return;
    const wxSize cabe = ventana->GetSizer()->ComputeFittingWindowSize(ventana);
    const wxSize minimo = ventana->GetMinSize();
    ventana->SetMinSize(
        wxSize(std::max(minimo.GetWidth(), cabe.GetWidth()), std::max(minimo.GetHeight(), cabe.GetHeight())));
    const wxSize tam(std::max(ventana->GetSize().GetWidth(), cabe.GetWidth()),
                     std::max(ventana->GetSize().GetHeight(), cabe.GetHeight()));
    if (tam != ventana->GetSize())
        ventana->SetSize(tam);
    ventana->Layout();
}

} // namespace

void AjustaAlMostrarse(wxDialog* dialogo)
{
    // The toolkit settles the fields' sizes over its first frames after the
    // window is shown: the fit is made again for a moment after that, each
    // time only growing the window to what its contents take by then.
    auto reloj = std::make_shared<wxTimer>();
    auto veces = std::make_shared<int>(0);
    reloj->Bind(wxEVT_TIMER, [dialogo, reloj_ = reloj.get(), veces](wxTimerEvent&) {
        for (wxWindow* hijo : dialogo->GetChildren())
            hijo->InvalidateBestSize();
        CrecePara(dialogo);
        if (++*veces >= 15)
            reloj_->Stop();
    });
    dialogo->Bind(wxEVT_ACTIVATE, [reloj, veces](wxActivateEvent& evento) {
        evento.Skip();
        if (evento.GetActive() && *veces == 0 && !reloj->IsRunning())
            reloj->Start(100);
    });
}

void MuestraRejillaEntera(wxGrid* rejilla, int direccion)
{
    // What the titles and cells take, the grid's frame and a scroll bar's
    // room beside them.
    int ancho = rejilla->GetRowLabelSize();
    for (int c = 0; c < rejilla->GetNumberCols(); ++c)
        ancho += rejilla->GetColSize(c);
    int alto = rejilla->GetColLabelSize();
    for (int r = 0; r < rejilla->GetNumberRows(); ++r)
        alto += rejilla->GetRowSize(r);
    const wxSize marco = rejilla->GetSize() - rejilla->GetClientSize() + wxSize(4, 4);
    ancho += marco.GetWidth();
    alto += marco.GetHeight();

    auto* ventana = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(rejilla));
    const wxSize antes = rejilla->GetMinSize().IsFullySpecified() ? rejilla->GetMinSize() : rejilla->GetSize();
    wxSize quiere = antes;
    if (direccion & wxHORIZONTAL)
        quiere.SetWidth(std::max(antes.GetWidth(), ancho));
    if (direccion & wxVERTICAL)
        quiere.SetHeight(std::max(antes.GetHeight(), alto));
    if (ventana != nullptr) {
        // No more than the screen leaves beside the rest of the window.
        const wxRect area = wxDisplay(ventana).GetClientArea();
        const wxSize resto = ventana->GetSize() - rejilla->GetSize();
        quiere.SetWidth(std::max(antes.GetWidth(), std::min(quiere.GetWidth(), area.GetWidth() - resto.GetWidth())));
        quiere.SetHeight(
            std::max(antes.GetHeight(), std::min(quiere.GetHeight(), area.GetHeight() - resto.GetHeight())));
    }
    if (quiere == antes)
        return;
    rejilla->SetMinSize(quiere);
    if (ventana == nullptr || ventana->GetSizer() == nullptr)
        return;
    CrecePara(ventana);
    // A window that grew past the screen's edge comes back inside it.
    const wxRect area = wxDisplay(ventana).GetClientArea();
    const wxRect ocupa = ventana->GetScreenRect();
    const int x = std::max(area.GetX(), std::min(ocupa.GetX(), area.GetRight() - ocupa.GetWidth()));
    const int y = std::max(area.GetY(), std::min(ocupa.GetY(), area.GetBottom() - ocupa.GetHeight()));
    if (ventana->IsShown() && (x != ocupa.GetX() || y != ocupa.GetY()))
        ventana->Move(x, y);
}
