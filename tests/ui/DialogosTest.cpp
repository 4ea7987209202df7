#include "CapturaDialogos.h"
#include "ContestaCajas.h"
#include "data/Excepcion.h"
#include "data/Valores.h"
#include "ui/DialogoGuardar.h"
#include "ui/Dialogos.h"

#include <gtest/gtest.h>
#include <wx/datectrl.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/toolbar.h>

#include <functional>
#include <string>

namespace {

// The size each box had when it was shown, beside what the hook keeps.
struct CajaMedida
{
    wxSize tam;
    int anchoCaracter;
};

} // namespace

TEST(Cajas, CadaCajaLlevaSuTituloTextoYBotonesYDevuelveElBotonPulsado)
{
    {
        CapturaDialogos captura(wxID_CANCEL);
        EXPECT_EQ(CajaError("uno", wxOK | wxCANCEL), wxID_CANCEL);
        EXPECT_EQ(MuestraCaja("dos", "Mensaje", wxOK), wxID_CANCEL);
        EXPECT_FALSE(Pregunta("Registrar ?"));
        ASSERT_EQ(captura.cajas.size(), 3u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_EQ(captura.cajas[0].mensaje, "uno");
        EXPECT_EQ(captura.cajas[0].estilo, wxOK | wxCANCEL | wxICON_ERROR);
        EXPECT_EQ(captura.cajas[1].titulo, "Mensaje");
        EXPECT_EQ(captura.cajas[1].estilo, wxOK | wxICON_INFORMATION);
        EXPECT_EQ(captura.cajas[2].titulo, "Pregunta");
        EXPECT_EQ(captura.cajas[2].estilo, wxYES_NO | wxICON_QUESTION);
    }
    CapturaDialogos si(wxID_YES);
    EXPECT_TRUE(Pregunta("Registrar ?"));
}

// Each box on the screen, answered with the real keyboard or mouse: a
// question says Yes only through its Yes button, which is its default
// button unless it names No; Esc and the close box press Cancel where there
// is one.
TEST(Cajas, EscapeYElCierreNoDicenQueSi)
{
    const struct
    {
        const char* caso;
        long estilo;
        Respuesta respuesta;
        int resultado;
    } casos[] = {
        {"question", wxYES_NO | wxICON_QUESTION, Respuesta::Escape, wxID_NO},
        {"question", wxYES_NO | wxICON_QUESTION, Respuesta::Cierre, wxID_NO},
        {"question", wxYES_NO | wxICON_QUESTION, Respuesta::No, wxID_NO},
        {"question", wxYES_NO | wxICON_QUESTION, Respuesta::Enter, wxID_YES},
        {"question, No the default", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, Respuesta::Enter, wxID_NO},
        {"question, No the default", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, Respuesta::Escape, wxID_NO},
        {"question with Cancel", wxYES_NO | wxCANCEL | wxICON_QUESTION, Respuesta::Escape, wxID_CANCEL},
        {"question with Cancel", wxYES_NO | wxCANCEL | wxICON_QUESTION, Respuesta::Cierre, wxID_CANCEL},
        {"OK and Cancel", wxOK | wxCANCEL | wxICON_ERROR, Respuesta::Escape, wxID_CANCEL},
        {"OK and Cancel", wxOK | wxCANCEL | wxICON_ERROR, Respuesta::Enter, wxID_OK},
        {"OK alone", wxOK | wxICON_INFORMATION, Respuesta::Cierre, wxID_OK},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caso) + ", " + NombreDe(c.respuesta));
        ContestaCajas contesta({c.respuesta});
        EXPECT_EQ(MuestraCaja("Registrar ?", "Pregunta", c.estilo), c.resultado);
        ASSERT_EQ(contesta.cajas.size(), 1u);
        EXPECT_EQ(contesta.cajas[0].resultado, c.resultado);
    }
    for (Respuesta r : {Respuesta::Escape, Respuesta::Cierre, Respuesta::No, Respuesta::Enter}) {
        SCOPED_TRACE(NombreDe(r));
        ContestaCajas contesta({r});
        EXPECT_EQ(Pregunta("Registrar ?"), r == Respuesta::Enter);
        ASSERT_EQ(contesta.cajas.size(), 1u);
        EXPECT_EQ(contesta.cajas[0].icono, "pregunta");
    }
}

// The picture drawn beside each box's text: the one its style names, none
// for wxICON_NONE (the success box), and the toolkit's own choice where the
// style names none.
TEST(Cajas, CadaCajaMuestraElIconoQueLePide)
{
    const struct
    {
        const char* caso;
        std::function<void()> muestra;
        const char* titulo;
        const char* icono;
    } casos[] = {
        {"the success box", [] { AvisaExito(); }, "Información", "ninguno"},
        {"wxICON_NONE", [] { MuestraCaja("Folio", "Mensaje", wxOK | wxICON_NONE); }, "Mensaje", "ninguno"},
        {"no icon named, OK", [] { MuestraCaja("Folio A01-000001", "Mensaje", wxOK); }, "Mensaje", "informacion"},
        {"no icon named, Yes and No", [] { MuestraCaja("?", "Pregunta", wxYES_NO); }, "Pregunta", "pregunta"},
        {"information", [] { MuestraCaja("Aviso", "AVISO", wxOK | wxICON_INFORMATION); }, "AVISO", "informacion"},
        {"warning", [] { MuestraCaja("Cuidado", "Mensaje", wxOK | wxICON_WARNING); }, "Mensaje", "aviso"},
        {"error", [] { CajaError("Falla"); }, "Error", "error"},
        {"the catch convention", [] { AtrapaError(cExcepcion("Falla del servidor")); }, "Error", "error"},
        {"question", [] { Pregunta("Registrar ?"); }, "Pregunta", "pregunta"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ContestaCajas contesta({Respuesta::Enter});
        c.muestra();
        ASSERT_EQ(contesta.cajas.size(), 1u);
        EXPECT_EQ(contesta.cajas[0].titulo, wxString::FromUTF8(c.titulo));
        EXPECT_EQ(contesta.cajas[0].icono, c.icono);
    }
}

TEST(Cajas, UnaCajaCortaTieneElAnchoDeSuTituloYUnTextoLargoSeParteEnRenglones)
{
    // The boxes are really shown: they are laid out only then, and closed
    // once measured. A box let through meets the hook twice, before it is
    // laid out and as its modal loop starts.
    std::vector<CajaMedida> medidas;
    bool abierta = false;
    CapturaDialogos captura(wxID_NONE, [&](wxDialog* d) {
        if (!abierta) {
            abierta = true;
            d->CallAfter([d, &medidas, &abierta] {
                medidas.push_back({d->GetSize(), d->GetCharWidth()});
                abierta = false;
                d->EndModal(wxID_OK);
            });
        }
        return wxID_NONE;
    });
    wxString largo;
    for (int i = 0; i < 40; ++i)
        largo += wxString::Format("palabra%02d ", i);
    MuestraCaja("?", "Un titulo bastante largo para una caja", wxOK);
    CajaError(largo);
    ASSERT_EQ(medidas.size(), 2u);
    EXPECT_GE(medidas[0].tam.GetWidth(), AnchoDelTitulo("Un titulo bastante largo para una caja"));
    // About 60 characters a line, the icon and the margins beside them.
    EXPECT_LT(medidas[1].tam.GetWidth(), 90 * medidas[1].anchoCaracter);
    EXPECT_LT(medidas[1].tam.GetWidth(), wxDisplay().GetClientArea().GetWidth());
    // The text itself is whole: only its lines are broken.
    ASSERT_FALSE(captura.cajas.empty());
    EXPECT_EQ(captura.cajas.back().mensaje, largo);
}

TEST(BarraDeHerramientas, LosSeparadoresVanDondeSePiden)
{
    wxFrame marco(nullptr, wxID_ANY, "barra");
    const struct
    {
        Separacion separacion;
        std::string forma;   // H a tool, | a separator
    } casos[] = {
        {Separacion::Ninguna, "HHH"},
        {Separacion::Entre, "H|H|H"},
        {Separacion::TrasCada, "H|H|H|"},
    };
    for (const auto& c : casos) {
        wxToolBar* barra = BarraDialogo(&marco);
        AgregaHerramientas(barra,
                           {{1, "F2-Uno", "Uno", Imagen::Guardar},
                            {2, "F3-Dos", "Dos", Imagen::Pdf},
                            {3, "Tres", "Tres", Imagen::Csv}},
                           c.separacion);
        std::string forma;
        for (size_t i = 0; i < barra->GetToolsCount(); ++i)
            forma += barra->GetToolByPos(static_cast<int>(i))->IsSeparator() ? '|' : 'H';
        EXPECT_EQ(forma, c.forma);
        const wxToolBarToolBase* dos = barra->FindById(2);
        ASSERT_NE(dos, nullptr);
        EXPECT_EQ(dos->GetLabel(), "F3-Dos");
        EXPECT_EQ(dos->GetShortHelp(), "Dos");
        barra->Destroy();
    }
}

TEST(FechaDelSelector, EsElDiaQueMuestraElSelector)
{
    wxFrame marco(nullptr, wxID_ANY, "fecha");
    auto* selector = new wxDatePickerCtrl(&marco, wxID_ANY);
    const struct
    {
        int anio, mes, dia;
        const char* amd;
    } casos[] = {{2026, 1, 1, "2026-01-01"}, {2026, 12, 31, "2026-12-31"}, {2024, 2, 29, "2024-02-29"}};
    for (const auto& c : casos) {
        selector->SetValue(wxDateTime(c.dia, static_cast<wxDateTime::Month>(c.mes - 1), c.anio));
        const cFecha fecha = FechaDelSelector(selector);
        EXPECT_EQ(fecha.anio, c.anio);
        EXPECT_EQ(fecha.mes, c.mes);
        EXPECT_EQ(fecha.dia, c.dia);
        EXPECT_STREQ(fecha.textoAmd, c.amd);
    }
}

// The way back: a date the program keeps shows in the picker and reads back
// the same; one the picker cannot hold leaves it on the day it showed.
TEST(FechaDelSelector, UnaFechaDelProgramaSeMuestraYSeLeeIgual)
{
    wxFrame marco(nullptr, wxID_ANY, "fecha");
    auto* selector = new wxDatePickerCtrl(&marco, wxID_ANY);
    cFecha antes1900;
    antes1900.Fija(1899, 12, 31);
    const struct
    {
        const char* nombre;
        cFecha fecha;
        const char* muestra;   // year-month-day in the picker afterwards
    } casos[] = {
        {"a day", cFecha(2026, 3, 9), "2026-03-09"},
        {"a leap day", cFecha(2024, 2, 29), "2024-02-29"},
        {"no date", cFecha(""), "2025-07-01"},
        {"before 1900", antes1900, "2025-07-01"},
        {"an impossible day", cFecha("31/02/2026"), "2025-07-01"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        selector->SetValue(wxDateTime(1, wxDateTime::Jul, 2025));
        MuestraEnSelector(selector, c.fecha);
        EXPECT_EQ(selector->GetValue().Format("%Y-%m-%d"), c.muestra);
        EXPECT_STREQ(FechaDelSelector(selector).textoAmd, c.muestra);
    }
}
