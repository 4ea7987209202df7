#include "Anchos.h"
#include "CapturaDialogos.h"
#include "ContestaCajas.h"
#include "LibroAyuda.h"
#include "PruebaGestion.h"
#include "Teclado.h"
#include "data/BloqueTransaccion.h"
#include "data/Catalogos.h"
#include "data/Conexion.h"
#include "data/Latin1.h"
#include "data/Sesion.h"
#include "loans/dlgGestion.h"
#include "ui/Dialogos.h"

#include <gtest/gtest.h>
#include <wx/datectrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>

namespace {

const wxString kRegistrar = "Registrar ?";
const wxString kExito = "Registro Exitoso";

class PruebaEditor : public PruebaGestion
{
protected:
    // The note as the list hands it to the editor: read by its id.
    cGestion Leida(int id)
    {
        cGestion nota;
        nota.Limpia();
        nota.gestionid = id;
        testing::internal::CaptureStdout();
        nota.Lee();
        testing::internal::GetCapturedStdout();
        return nota;
    }

    // Chooses the n-th entry of a list with the keyboard, as the cashier does.
    static void Elige(wxOwnerDrawnComboBox* lista, int n)
    {
        lista->SetFocus();
        teclado::Espera(50);
        for (int i = 0; i < 20 && lista->GetSelection() != n; ++i)
            teclado::Pulsa(*lista, lista->GetSelection() < n ? WXK_DOWN : WXK_UP);
        ASSERT_EQ(lista->GetSelection(), n);
    }

    // Types the text at the end of the field. The key simulator has no keys
    // for letters outside ASCII, so those (and a long tail) come after it
    // as a paste would put them in.
    static void Teclea(wxTextCtrl* campo, const wxString& texto, const wxString& pegado = "")
    {
        campo->SetFocus();
        campo->SetInsertionPointEnd();
        teclado::Espera(50);
        teclado::Escribe(texto);
        if (!pegado.empty())
            campo->WriteText(pegado);
        teclado::Espera(50);
    }

    // The editor of a new note of the client, its loans those of the client.
    std::unique_ptr<dlgGestion> EditorNuevo()
    {
        cGestion nueva;
        nueva.Limpia();
        testing::internal::CaptureStdout();
        auto d = std::make_unique<dlgGestion>(nullptr, cliente, nota1, nueva);
        testing::internal::GetCapturedStdout();
        return d;
    }

    static wxString Dma(const wxDateTime& f) { return f.Format("%d/%m/%Y"); }
};

TEST_F(PruebaEditor, NotaNuevaEmpiezaHoyF10DiceLoQueFaltaEnOrdenYSoloElSiLaGuarda)
{
    gSerie = "Z99";   // a user the catalogue does not hold: no gestor
    cGestion nueva;
    nueva.Limpia();
    dlgGestion d(nullptr, cliente, 0, nueva);
    ASSERT_TRUE(teclado::Activa(d));
    EXPECT_EQ(d.GetTitle(), "Gestion de cobranza");
    EXPECT_EQ(Dma(d.FechaGestion()->GetValue()), Dma(wxDateTime::Today()));
    EXPECT_EQ(Dma(d.FechaVigencia()->GetValue()), Dma(wxDateTime::Today()));
    EXPECT_EQ(d.Gestor()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(d.Evento()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(d.Prestamo()->GetSelection(), wxNOT_FOUND);
    // Only the collectors the server accepts: the users of the cashier's branch.
    wxArrayString gestores;
    for (const auto& u : gUsuarios)
        if (u.second.entero1 == gSucursalId)
            gestores.Add(DeLatin1(u.second.nombre));
    ASSERT_EQ(gestores.size(), 2u);
    EXPECT_EQ(d.Gestor()->GetStrings(), gestores);
    EXPECT_EQ(d.Gestor()->FindString(wxString::FromUTF8("Sofía Ibáñez Orozco")), wxNOT_FOUND);
    EXPECT_EQ(d.Evento()->GetCount(), gEventos.size());
    // The current loans only, as "<reference> <balance>".
    ASSERT_EQ(d.Prestamo()->GetCount(), 2u);
    EXPECT_EQ(d.Prestamo()->GetString(0), referencia1 + " 1,500.50");
    EXPECT_EQ(d.Prestamo()->GetString(1), referencia2 + " 20,000.00");
    EXPECT_EQ(d.Texto()->GetValue(), "");
    EXPECT_EQ(d.Texto()->GetMinSize().GetWidth(), 71 * gAnchoCaracter);
    EXPECT_EQ(d.FechaGestion()->GetMinSize().GetWidth(), 14 * gAnchoCaracter);

    const struct
    {
        wxOwnerDrawnComboBox* lista;
        int entrada;
        const char* mensaje;   // of F10 before the entry is chosen
    } pasos[] = {
        {d.Evento(), 2, "No ha especificado el evento"},
        {d.Gestor(), 1, "No ha especificado la serie"},
        {d.Prestamo(), 0, "No ha especificado el prestamo"},
    };
    for (const auto& p : pasos) {
        CapturaDialogos cajas;
        teclado::Pulsa(d, WXK_F10);
        EXPECT_EQ(Vistas(cajas), (Cajas{{"Error", p.mensaje}}));
        Elige(p.lista, p.entrada);
    }
    EXPECT_EQ(d.Nota().eventoid, 3);
    EXPECT_STREQ(d.Nota().serie, "A02");
    EXPECT_EQ(d.PrestamoId(), prestamo1);

    // Complete: the question, answered on the keyboard or with the mouse.
    // Esc, the close box and No leave everything as it is.
    for (Respuesta respuesta : kRespuestasNo) {
        SCOPED_TRACE(NombreDe(respuesta));
        ContestaCajas cajas({respuesta});
        teclado::Pulsa(d, WXK_F10);
        EXPECT_TRUE(SoloLaPreguntaConNo(cajas, kRegistrar));
        EXPECT_TRUE(d.IsShown());
        EXPECT_EQ(d.Evento()->GetSelection(), 2);
        // Only the loan list was read, nothing written.
        for (const std::string& nombre : Nombres())
            EXPECT_EQ(nombre, "sprestamosvigentes");
        EXPECT_EQ(gNivelTransaccion, 0);
    }
    // Enter answers the default button, Yes: the note is saved, and the
    // success box has no icon.
    ContestaCajas cajas({Respuesta::Enter, Respuesta::Enter});
    testing::internal::CaptureStdout();
    teclado::Pulsa(d, WXK_F10);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(cajas.cajas.size(), 2u);
    EXPECT_EQ(cajas.cajas[0].resultado, wxID_YES);
    EXPECT_EQ(cajas.cajas[1].mensaje, kExito);
    EXPECT_EQ(cajas.cajas[1].titulo, wxString::FromUTF8("Información"));
    EXPECT_EQ(cajas.cajas[1].icono, "ninguno");
    EXPECT_FALSE(d.IsShown());
    const std::vector<std::string> nombres = Nombres();
    EXPECT_NE(std::find(nombres.begin(), nombres.end(), "igestion"), nombres.end());
}

TEST_F(PruebaEditor, NotaNuevaSeGuardaEnMayusculasConAcentosYAcotada)
{
    cGestion nueva;
    nueva.Limpia();
    testing::internal::CaptureStdout();
    dlgGestion d(nullptr, cliente, nota1, nueva);
    const std::string traza = testing::internal::GetCapturedStdout();
    EXPECT_NE(traza.find("GestorA01"), std::string::npos);
    ASSERT_TRUE(teclado::Activa(d));
    EXPECT_EQ(d.Gestor()->GetValue(), wxString::FromUTF8("María Fernanda Núñez Peña"));
    Captura("gestion-editor-nueva");

    Elige(d.Evento(), 4);      // "Convenio de pago", id 5
    Elige(d.Prestamo(), 1);
    Teclea(d.Texto(), "convenio con la ", wxString::FromUTF8("señora; pagará el día 15"));
    Teclea(d.Resultado(), "resultado ", wxString(300, 'r'));
    Captura("gestion-editor-capturada");
    MarcaInicio();
    {
        CapturaDialogos cajas(wxID_YES);
        teclado::Pulsa(d, WXK_F10);
        EXPECT_EQ(Vistas(cajas), (Cajas{{"Pregunta", kRegistrar}, {wxString::FromUTF8("Información"), kExito}}));
    }
    EXPECT_FALSE(d.IsShown());
    EXPECT_EQ(gNivelTransaccion, 0);
    const auto llamadas = Llamadas();
    ASSERT_EQ(Nombres(), std::vector<std::string>{"igestion"});
    const std::string hoy = wxDateTime::Today().FormatISODate().utf8_string();
    EXPECT_EQ(llamadas[0].argumentos,
              (std::vector<std::string>{"0", "5", "A01", std::to_string(prestamo2), hoy,
                                        "CONVENIO CON LA SEÑORA; PAGARÁ EL DÍA 15", "RESULTADO " + std::string(247, 'R'), hoy, "1",
                                        "0"}));
    const int nueva_id = d.Nota().gestionid;
    ASSERT_GE(nueva_id, 1);
    EXPECT_EQ(Columna(nueva_id, "texto"), "CONVENIO CON LA SEÑORA; PAGARÁ EL DÍA 15");
    EXPECT_EQ(Columna(nueva_id, "length(resultado)"), "257");
    EXPECT_EQ(Columna(nueva_id, "prestamoid"), std::to_string(prestamo2));
}

// The gestors' names and the loans show whole in their lists.
TEST_F(PruebaEditor, LosNombresYLosPrestamosDeLasListasSeLeenEnteros)
{
    auto editor = EditorNuevo();
    dlgGestion& d = *editor;
    ASSERT_TRUE(teclado::Activa(d));
    for (wxOwnerDrawnComboBox* lista : {d.Gestor(), d.Prestamo(), d.Evento()}) {
        ASSERT_GT(lista->GetCount(), 0u);
        for (unsigned i = 0; i < lista->GetCount(); ++i)
            EXPECT_TRUE(CabeEntero(lista, lista->GetString(i)));
    }
}

// The note's texts stop at what the note stores, as they are typed or
// pasted: nothing the cashier sees is cut when it is saved.
TEST_F(PruebaEditor, LosTextosNoPasanDeLoQueLaNotaGuarda)
{
    auto editor = EditorNuevo();
    dlgGestion& d = *editor;
    ASSERT_TRUE(teclado::Activa(d));
    const struct
    {
        wxTextCtrl* campo;
        size_t largo;
    } campos[] = {{d.Texto(), 255}, {d.Resultado(), 257}};
    for (const auto& c : campos) {
        Teclea(c.campo, "visita ", wxString(300, 'x'));
        EXPECT_EQ(c.campo->GetValue().length(), c.largo);
        EXPECT_TRUE(c.campo->GetValue().StartsWith("visita x"));
        // At the limit a typed letter is refused too.
        Teclea(c.campo, "z");
        EXPECT_EQ(c.campo->GetValue().length(), c.largo);
        EXPECT_FALSE(c.campo->GetValue().Contains("z"));
    }
}

// A character the server cannot keep is refused by name before the
// question, instead of being stored as "?"; the note stays as typed.
TEST_F(PruebaEditor, UnCaracterFueraDeLatin1SeRechazaAntesDePreguntar)
{
    const struct
    {
        bool enTexto;
        const char* pegado;
        const char* mensaje;
    } casos[] = {
        {true, "cita 📅 el lunes",
         "El texto tiene el carácter \"📅\" (U+1F4C5), que el servidor no puede guardar; quítelo o cámbielo por otro"},
        {false, "pagó € 200",
         "El resultado tiene el carácter \"€\" (U+20AC), que el servidor no puede guardar; quítelo o cámbielo por otro"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pegado);
        cGestion nueva;
        nueva.Limpia();
        testing::internal::CaptureStdout();
        dlgGestion d(nullptr, cliente, nota1, nueva);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(teclado::Activa(d));
        Elige(d.Evento(), 4);
        Elige(d.Prestamo(), 1);
        Teclea(d.Texto(), "visita ", c.enTexto ? wxString::FromUTF8(c.pegado) : wxString());
        Teclea(d.Resultado(), "ok ", c.enTexto ? wxString() : wxString::FromUTF8(c.pegado));
        MarcaInicio();
        CapturaDialogos cajas(wxID_YES);
        teclado::Pulsa(d, WXK_F10);
        EXPECT_EQ(Vistas(cajas), (Cajas{{"Error", wxString::FromUTF8(c.mensaje)}}));
        EXPECT_TRUE(d.IsShown());
        EXPECT_TRUE(Nombres().empty());
        EXPECT_TRUE((c.enTexto ? d.Texto() : d.Resultado())->GetValue().EndsWith(wxString::FromUTF8(c.pegado)));
    }
}

TEST_F(PruebaEditor, NotaEditadaSinCambiosNoMandaNadaYUnaFallaDelServidorLaDejaAbierta)
{
    {
        dlgGestion d(nullptr, cliente, nota2, Leida(nota2));
        ASSERT_TRUE(teclado::Activa(d));
        EXPECT_EQ(d.Gestor()->GetValue(), wxString::FromUTF8("José Ángel Ruiz Cortés"));
        EXPECT_EQ(d.Evento()->GetValue(), "Promesa de pago");
        EXPECT_EQ(d.Prestamo()->GetValue(), referencia2 + " 20,000.00");
        EXPECT_EQ(Dma(d.FechaGestion()->GetValue()), "05/11/2025");
        EXPECT_EQ(Dma(d.FechaVigencia()->GetValue()), "01/12/2025");
        EXPECT_EQ(d.Texto()->GetValue(), "VISITA AL NEGOCIO");
        EXPECT_EQ(d.Resultado()->GetValue(), wxString::FromUTF8("PAGÓ LA MITAD"));
        Captura("gestion-editor-editada");
        MarcaInicio();
        CapturaDialogos cajas(wxID_YES);
        teclado::Pulsa(d, WXK_F10);
        EXPECT_EQ(Vistas(cajas), (Cajas{{"Pregunta", kRegistrar}, {wxString::FromUTF8("Información"), kExito}}));
        EXPECT_TRUE(Llamadas().empty());
        EXPECT_FALSE(d.IsShown());
    }

    dlgGestion d(nullptr, cliente, nota2, Leida(nota2));
    ASSERT_TRUE(teclado::Activa(d));
    Teclea(d.Texto(), " y se ", wxString::FromUTF8("dejó recado"));
    InyectaFalla("ugestion", 1, "La gestión no se pudo guardar");
    MarcaInicio();
    {
        CapturaDialogos cajas(wxID_YES);
        teclado::Pulsa(d, WXK_F10);
        EXPECT_EQ(Vistas(cajas), (Cajas{{"Pregunta", kRegistrar}, {"Error", wxString::FromUTF8("La gestión no se pudo guardar")}}));
    }
    EXPECT_TRUE(d.IsShown());
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
    EXPECT_EQ(d.Texto()->GetValue(), wxString::FromUTF8("VISITA AL NEGOCIO y se dejó recado"));
    EXPECT_EQ(Columna(nota2, "texto"), "VISITA AL NEGOCIO");

    // No: nothing is sent and the dialog stays as typed.
    MarcaInicio();
    {
        CapturaDialogos cajas(wxID_NO);
        teclado::Pulsa(d, WXK_F10);
    }
    EXPECT_TRUE(Llamadas().empty());
    EXPECT_TRUE(d.IsShown());

    // Once the server takes it, the same F10 saves the change.
    Admin("delete from fallas_inyectadas where funcion = 'ugestion' and pid = $1::integer", {std::to_string(pid)});
    {
        CapturaDialogos cajas(wxID_YES);
        teclado::Pulsa(d, WXK_F10);
        EXPECT_EQ(Vistas(cajas).back(), (std::pair<wxString, wxString>{wxString::FromUTF8("Información"), kExito}));
    }
    EXPECT_EQ(Nombres(), std::vector<std::string>{"ugestion"});
    EXPECT_EQ(Llamadas()[0].argumentos[0], std::to_string(nota2));
    EXPECT_EQ(Columna(nota2, "texto"), "VISITA AL NEGOCIO Y SE DEJÓ RECADO");
    EXPECT_EQ(Columna(nota2, "serie"), "A02");
    EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(PruebaEditor, NotaDeUnPrestamoPagadoYDeUnEventoRetiradoLosConserva)
{
    const int nota = NuevaNota(pagado, 6, "A01", "2024-05-01", "VISITA AL AVAL", "LIQUIDÓ", "2024-05-29");
    const auto eventos = gEventos;
    gEventos.erase(6);
    dlgGestion d(nullptr, cliente, nota, Leida(nota));
    gEventos = eventos;
    ASSERT_TRUE(teclado::Activa(d));
    EXPECT_EQ(d.Evento()->GetSelection(), wxNOT_FOUND);
    // Not a current loan: shown by its reference, after the current ones.
    ASSERT_EQ(d.Prestamo()->GetCount(), 3u);
    EXPECT_EQ(d.Prestamo()->GetSelection(), 2);
    EXPECT_EQ(d.Prestamo()->GetValue(), referencia3);
    // Choosing it again keeps the note's loan.
    Elige(d.Prestamo(), 1);
    Elige(d.Prestamo(), 2);
    EXPECT_EQ(d.PrestamoId(), pagado);
    Teclea(d.Resultado(), " con descuento");
    MarcaInicio();
    {
        CapturaDialogos cajas(wxID_YES);
        teclado::Pulsa(d, WXK_F10);
        EXPECT_EQ(Vistas(cajas).back().second, kExito);
    }
    const auto llamadas = Llamadas();
    ASSERT_EQ(Nombres(), std::vector<std::string>{"ugestion"});
    EXPECT_EQ(llamadas[0].argumentos[1], "6");
    EXPECT_EQ(llamadas[0].argumentos[3], std::to_string(pagado));
    EXPECT_EQ(Columna(nota, "resultado"), "LIQUIDÓ CON DESCUENTO");
}

TEST_F(PruebaEditor, F1AbreLaSeccion41)
{
    LibroAyuda libro(KAVRO_AYUDA_ZIP);
    ASSERT_TRUE(libro.Cargado());
    cGestion nueva;
    nueva.Limpia();
    dlgGestion d(nullptr, cliente, 0, nueva);
    EXPECT_TRUE(libro.F1Muestra(d, 41));
}


// Height of one entry of a drop-down's list opened as the cashier opens it,
// drawn in the font the list took for it.
int AltoDeEntrada(wxOwnerDrawnComboBox* lista)
{
    if (lista->GetCount() == 0)
        return 0;
    lista->Popup();
    teclado::Espera(200);
    auto* abierta = dynamic_cast<wxVListBoxComboPopup*>(lista->GetPopupControl());
    const int alto = abierta == nullptr ? 0 : abierta->GetItemRect(0).GetHeight();
    lista->Dismiss();
    teclado::Espera(100);
    return alto;
}

// The three lists open in the 18-point font of "Gestor:" and "Evento:",
// the loan list too, before and after a loan is chosen.
TEST_F(PruebaEditor, LaListaDePrestamosAbreEnLaLetraDeLasOtras)
{
    cGestion nueva;
    nueva.Limpia();
    testing::internal::CaptureStdout();
    dlgGestion d(nullptr, cliente, 0, nueva);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(teclado::Activa(d));
    ASSERT_GE(d.Prestamo()->GetCount(), 1u);
    const int alto = AltoDeEntrada(d.Evento());
    ASSERT_GT(alto, 0);
    // A pixel apart at most, as the entries' own letters are.
    EXPECT_NEAR(AltoDeEntrada(d.Gestor()), alto, 1);
    EXPECT_NEAR(AltoDeEntrada(d.Prestamo()), alto, 1);
    Elige(d.Prestamo(), 1);
    EXPECT_NEAR(AltoDeEntrada(d.Prestamo()), alto, 1);
    EXPECT_EQ(d.Prestamo()->GetFont().GetPointSize(), 18);
}

} // namespace
