#ifndef KAVRO_TESTS_CONTESTACAJAS_H
#define KAVRO_TESTS_CONTESTACAJAS_H

// Answers the message boxes as the cashier does: each box is really shown,
// and once the window manager has made it the active window it is answered
// with the real keyboard or mouse (through the X server): Esc, the close
// box (Alt+F4, which the window manager turns into a close request), Enter
// (the default button) or a click on No. What each box showed is kept: its
// title, text and style, the icon drawn beside its text, and the button its
// answer pressed. Other modal dialogs are answered unseen, as CapturaDialogos
// answers them.

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <ostream>
#include <string>
#include <vector>

enum class Respuesta
{
    Escape,   // the Esc key
    Cierre,   // Alt+F4: the window manager closes the box, as its close box does
    Enter,    // the Enter key: the default button
    No        // a click on the No button
};

const char* NombreDe(Respuesta respuesta);
inline void PrintTo(Respuesta respuesta, std::ostream* salida)
{
    *salida << NombreDe(respuesta);
}

// The icon a box draws beside its text: "ninguno", "informacion", "aviso",
// "error", "pregunta", or "otro" for a picture that is none of the toolkit's
// four message-box icons.
std::string IconoDe(wxDialog& caja);

struct CajaContestada
{
    wxString titulo;
    wxString mensaje;
    long estilo = 0;
    std::string icono;
    // What the box's modal loop returned (wxID_YES, wxID_NO, ...); wxID_ABORT
    // when the box never became active or the answer did not close it, and
    // the test's process ended it.
    int resultado = wxID_NONE;
};

class ContestaCajas : public wxModalDialogHook
{
public:
    // respuestas: one for each message box, in the order they are shown; a
    // box beyond them is answered with Enter. otros: the code every other
    // modal dialog returns, unseen.
    explicit ContestaCajas(std::vector<Respuesta> respuestas, int otros = wxID_CANCEL);
    ~ContestaCajas() override;
    ContestaCajas(const ContestaCajas&) = delete;
    ContestaCajas& operator=(const ContestaCajas&) = delete;

    std::vector<CajaContestada> cajas;
    std::vector<wxString> otros;   // the titles of the other dialogs

protected:
    int Enter(wxDialog* dialogo) override;
    void Exit(wxDialog* dialogo) override;

private:
    void Mira();

    std::vector<Respuesta> m_respuestas;
    int m_otros;
    wxDialog* m_caja = nullptr;
    Respuesta m_respuesta = Respuesta::Enter;
    bool m_contestada = false;
    int m_vueltas = 0;   // ticks since the box was shown
    int m_activa = 0;    // ticks it has been the active window
    wxTimer m_reloj;
};

// The answers to a question that are not Yes.
inline constexpr Respuesta kRespuestasNo[] = {Respuesta::Escape, Respuesta::Cierre, Respuesta::No};

// Success when exactly one box was shown, the question titled "Pregunta"
// with this text and the question icon, and its answer pressed No.
testing::AssertionResult SoloLaPreguntaConNo(const ContestaCajas& contesta, const wxString& texto);

#endif
