/*
 * Answers message boxes through the real keyboard and mouse. Enter records each box as the modal
 * hook announces it and starts a 50 ms timer. Mira runs on each tick and waits until the box is
 * shown and active, then reads its icon and sends the chosen key or click. Exit stores the code
 * the modal loop returned and stops the timer. m_caja, the answer flag and the tick counters are
 * reset for each new box, so only one box is watched at a time.
 */
#include "ContestaCajas.h"

#include "Raton.h"

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/uiaction.h>

#include <cstring>
#include <utility>

namespace {

// Ticks of the watch, and how many of them a box may take to become active
// and then to close once answered.
constexpr int kTic = 50;
// Three ticks of 50 ms (about 150 ms of being active) pass before the answer is sent. After 200
// ticks (about 10 s) the box is ended with wxID_ABORT.
constexpr int kTicsAntesDeContestar = 3;
constexpr int kTicsComoMaximo = 200;

// Compares two images pixel by pixel. Size and the presence of alpha must match, then the RGB
// bytes (three per pixel) and, only when both images have alpha, the alpha plane. A 32x32 image
// compares 3072 RGB bytes and 1024 alpha bytes.
bool MismaImagen(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize() || a.HasAlpha() != b.HasAlpha())
        return false;
    const size_t puntos = static_cast<size_t>(a.GetWidth()) * static_cast<size_t>(a.GetHeight());
    if (std::memcmp(a.GetData(), b.GetData(), puntos * 3) != 0)
        return false;
    return !a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), puntos) == 0;
}

} // namespace

const char* NombreDe(Respuesta respuesta)
{
    switch (respuesta) {
    case Respuesta::Escape:
        return "Esc";
    case Respuesta::Cierre:
        return "Alt+F4";
    case Respuesta::Enter:
        return "Enter";
    case Respuesta::No:
        return "click on No";
    }
    // Reached only for a value outside the enumeration.
    return "?";
}

std::string IconoDe(wxDialog& caja)
{
    // Only the first static bitmap among the box's children is judged: it gives a named icon or
    // "otro", and later bitmaps are never looked at.
    for (wxWindow* hijo : caja.GetChildren()) {
        auto* imagen = dynamic_cast<wxStaticBitmap*>(hijo);
        if (imagen == nullptr)
            continue;
        const wxImage vista = imagen->GetBitmap().ConvertToImage();
        const std::pair<long, const char*> iconos[] = {{wxICON_INFORMATION, "informacion"},
                                                       {wxICON_WARNING, "aviso"},
                                                       {wxICON_ERROR, "error"},
                                                       {wxICON_QUESTION, "pregunta"}};
        for (const auto& [estilo, nombre] : iconos) {
            // Each of the toolkit's four message-box icons is converted to an image and compared
            // in full; the first match names the icon.
            const wxBitmap muestra(wxArtProvider::GetMessageBoxIcon(static_cast<int>(estilo)));
            if (MismaImagen(vista, muestra.ConvertToImage()))
                return nombre;
        }
        return "otro";
    }
    return "ninguno";
}

ContestaCajas::ContestaCajas(std::vector<Respuesta> respuestas, int otros)
    : m_respuestas(std::move(respuestas)), m_otros(otros)
{
    m_reloj.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Mira(); });
    Register();
}

ContestaCajas::~ContestaCajas()
{
    m_reloj.Stop();
    Unregister();
}

int ContestaCajas::Enter(wxDialog* dialogo)
{
    auto* caja = dynamic_cast<wxMessageDialogBase*>(dialogo);
    // A dialog that is not a message box is recorded by title and answered at once with m_otros,
    // without being shown.
    if (caja == nullptr) {
        otros.push_back(dialogo->GetTitle());
        return m_otros;
    }
    // The generic box meets the hook twice: before it builds itself, and as
    // its modal loop starts.
    if (dialogo == m_caja)
        return wxID_NONE;
    m_caja = dialogo;
    const size_t n = cajas.size();
    // The answer is picked by how many boxes came before. With respuestas {Escape, No}, the first
    // box gets Escape, the second No, and the third and later ones Enter.
    m_respuesta = n < m_respuestas.size() ? m_respuestas[n] : Respuesta::Enter;
    m_contestada = false;
    m_vueltas = 0;
    m_activa = 0;
    // icono and resultado are filled in later, by Mira and Exit. Returning wxID_NONE lets the box
    // really be shown.
    cajas.push_back({caja->GetTitle(), caja->GetMessage(), caja->GetMessageDialogStyle(), "", wxID_NONE});
    m_reloj.Start(kTic);
    return wxID_NONE;
}

void ContestaCajas::Exit(wxDialog* dialogo)
{
    if (dialogo != m_caja)
        return;
    m_reloj.Stop();
    // Records the code whether it came from the answer or from the time-out's wxID_ABORT.
    cajas.back().resultado = dialogo->GetReturnCode();
    m_caja = nullptr;
}

void ContestaCajas::Mira()
{
    wxDialog* caja = m_caja;
    if (caja == nullptr) {
        m_reloj.Stop();
        return;
    }
    ++m_vueltas;
    // This also ends a box answered with Respuesta::No that has no No button: nothing is clicked,
    // so the box stays open until this limit.
    if (m_vueltas > kTicsComoMaximo) {
        m_reloj.Stop();
        if (caja->IsModal())
            caja->EndModal(wxID_ABORT);
        return;
    }
    // m_activa counts only the ticks in which the box is shown and active, and it is not reset if
    // the box loses activity in between.
    if (m_contestada || !caja->IsShown() || !caja->IsActive())
        return;
    // Active for a moment, so that the focus has settled on the default
    // button.
    if (++m_activa < kTicsAntesDeContestar)
        return;
    m_contestada = true;
    // The icon is read just before answering, while the box is still shown.
    cajas.back().icono = IconoDe(*caja);
    wxUIActionSimulator simulador;
    switch (m_respuesta) {
    case Respuesta::Escape:
        simulador.Char(WXK_ESCAPE);
        break;
    case Respuesta::Cierre:
        simulador.Char(WXK_F4, wxMOD_ALT);
        break;
    case Respuesta::Enter:
        simulador.Char(WXK_RETURN);
        break;
    case Respuesta::No:
        if (wxWindow* no = caja->FindWindow(wxID_NO))
            Clic(*no);
        break;
    }
}

testing::AssertionResult SoloLaPreguntaConNo(const ContestaCajas& contesta, const wxString& texto)
{
    // Checks the count, then the title and text, then the icon, then the result, and reports the
    // first mismatch.
    if (contesta.cajas.size() != 1)
        return testing::AssertionFailure() << contesta.cajas.size() << " boxes were shown instead of the question";
    const CajaContestada& c = contesta.cajas[0];
    if (c.titulo != "Pregunta" || c.mensaje != texto)
        return testing::AssertionFailure() << "the box was \"" << c.titulo.utf8_string() << "\": \""
                                           << c.mensaje.utf8_string() << "\"";
    if (c.icono != "pregunta")
        return testing::AssertionFailure() << "the question showed the icon " << c.icono;
    if (c.resultado != wxID_NO)
        return testing::AssertionFailure() << "the answer pressed " << c.resultado << " instead of No";
    return testing::AssertionSuccess();
}
