#include "Captura.h"
#include "CapturaDialogos.h"
#include "DialogosReales.h"
#include "Teclado.h"

#include "cashier/dlgDepositoNormal.h"
#include "cashier/dlgInversion.h"
#include "cashier/dlgRetiroi.h"
#include "cashier/wxPenStyleComboBox.h"
#include "data/Latin1.h"

#include <gtest/gtest.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

using RechazosCaptura = PruebaCaptura;

struct CasoRechazo
{
    const char* importe;
    bool conContrato;
    const char* mensaje;
};

const CasoRechazo kRechazos[] = {
    {"250", false, "No ha seleccionado el contrato"},
    {"", true, "No ha especificado la cantidad"},
    {"abc", true, "La cantidad \"abc\" no es un número válido"},
    {"0", true, "La cantidad debe ser mayor que cero"},
    {"-5", true, "La cantidad debe ser mayor que cero"},
};

// Every refusal shows its text in the "Error" box, queues nothing, asks for
// no code and leaves the dialog open with what was typed.
template <class Dialogo, class Mapa>
void RevisaRechazos(Dialogo& d, const Mapa& pendientes, const char* nombre)
{
    Muestra(d);
    ASSERT_GE(d.Contratos()->GetCount(), 1u);
    for (const auto& c : kRechazos) {
        d.Importe()->ChangeValue(c.importe);
        d.Contratos()->SetSelection(c.conContrato ? 0 : wxNOT_FOUND);
        d.Concepto()->ChangeValue("concepto escrito");
        CapturaDialogos captura(wxID_OK);
        teclado::Pulsa(d, WXK_F10);
        ASSERT_EQ(captura.titulos.size(), 1u) << nombre << " " << c.importe;
        ASSERT_EQ(captura.cajas.size(), 1u) << nombre << " " << c.importe;
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_EQ(captura.cajas[0].mensaje, wxString::FromUTF8(c.mensaje)) << nombre << " " << c.importe;
        EXPECT_TRUE(pendientes.empty()) << nombre << " " << c.importe;
        EXPECT_TRUE(d.IsShown());
        EXPECT_EQ(d.Importe()->GetValue(), c.importe);
        EXPECT_EQ(d.Concepto()->GetValue(), "concepto escrito");
        EXPECT_EQ(d.Contratos()->GetSelection(), c.conContrato ? 0 : wxNOT_FOUND);
    }
}

TEST_F(RechazosCaptura, DepositoYRetiroSinContratoOConCantidadInvalidaNoSeEncolan)
{
    NuevoContrato(cliente, "04", 500);   // its withdrawals need a code
    {
        dlgDepositoNormal d(nullptr, cliente, &transaccion, claveCliente.c_str());
        RevisaRechazos(d, gDepositos, "deposito");
    }
    {
        dlgRetiroi d(nullptr, cliente, &transaccion, claveCliente.c_str());
        RevisaRechazos(d, gRetiros, "retiro");
    }
    // Nothing reached the authorisation look-up.
    for (const auto& l : Llamadas())
        EXPECT_NE(l.funcion, "sautorizacion");
}

TEST_F(RechazosCaptura, UnaInversionSinContratoOSinImporteNoSeEncola)
{
    const int sinImporte = NuevoContrato(cliente, "03", 0, 0);
    dlgInversion d(nullptr, cliente, &transaccion, claveCliente.c_str());
    Muestra(d);
    ASSERT_EQ(d.Contratos()->GetCount(), 1u);
    const struct
    {
        int eleccion;
        std::string mensaje;
    } casos[] = {
        {wxNOT_FOUND, "No ha seleccionado el contrato"},
        {0, "El contrato " + Item(sinImporte).substr(3) + " no tiene importe por invertir"},
    };
    for (const auto& c : casos) {
        d.Contratos()->SetSelection(c.eleccion);
        CapturaDialogos captura(wxID_OK);
        teclado::Pulsa(d, WXK_F10);
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_EQ(captura.cajas[0].mensaje.utf8_string(), c.mensaje);
        EXPECT_TRUE(gInversiones.empty());
        EXPECT_TRUE(d.IsShown());
    }
}

// The amount as the cashier types it, key by key, against the server's
// columns: what the server would round or refuse is refused at F10 with the
// reason, and the dialog keeps what was typed.
TEST_F(RechazosCaptura, UnImporteTecleadoQueElServidorNoGuardariaSeRechazaConSuMotivo)
{
    NuevoContrato(cliente, "01", 100);
    const struct
    {
        const char* tecleado;
        const char* mensaje;
    } casos[] = {
        {"1.005", "El importe admite a lo más dos decimales"},
        // The field takes 15 characters: 15 nines stay of the 40 typed.
        {"9999999999999999999999999999999999999999",
         "El importe no puede pasar de 999,999,999,999.99, lo más que guarda el servidor"},
        {"-300", "La cantidad debe ser mayor que cero"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        dlgDepositoNormal d(nullptr, cliente, &transaccion, claveCliente.c_str());
        Muestra(d);
        teclado::Escribe(c.tecleado);
        EligeConTeclas(*d.Contratos(), 0);
        CapturaDialogos captura(wxID_OK);
        teclado::Pulsa(d, WXK_F10);
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].titulo, "Error");
        EXPECT_EQ(captura.cajas[0].mensaje, wxString::FromUTF8(c.mensaje));
        EXPECT_TRUE(gDepositos.empty());
        EXPECT_TRUE(d.IsShown());
        EXPECT_EQ(wxString(c.tecleado).StartsWith(d.Importe()->GetValue()), true) << d.Importe()->GetValue();
    }
}

// A concept is one line of ISO-8859-1, as the server keeps it: a typed line
// break becomes a blank, and a character the server cannot hold is refused
// by name instead of being stored as "?".
TEST_F(RechazosCaptura, ElConceptoEsUnaLineaEnLatin1)
{
    NuevoContrato(cliente, "01", 100);
    {
        dlgDepositoNormal d(nullptr, cliente, &transaccion, claveCliente.c_str());
        Muestra(d);
        teclado::Escribe("250");
        EligeConTeclas(*d.Contratos(), 0);
        // One Tab from the contract list reaches the concept, as the cashier goes.
        teclado::Pulsa(d, WXK_TAB);
        teclado::Escribe("linea uno");
        teclado::Pulsa(*d.Concepto(), WXK_RETURN);
        teclado::Escribe("linea dos");
        ASSERT_NE(d.Concepto()->GetValue().Find('\n'), wxNOT_FOUND) << "Enter made no line break";
        CapturaDialogos captura(wxID_OK);
        teclado::Pulsa(d, WXK_F10);
        EXPECT_TRUE(captura.cajas.empty());
        ASSERT_EQ(gDepositos.size(), 1u);
        EXPECT_STREQ(gDepositos.begin()->second.concepto, "linea uno linea dos");
    }
    gDepositos.clear();

    // Characters the keyboard simulator cannot type arrive as a paste does.
    const struct
    {
        const char* texto;
        const char* caracter;
        const char* codigo;
    } casos[] = {
        {"Pago de 100 €", "€", "U+20AC"},
        {"Abono 😀", "😀", "U+1F600"},
        {"Cliente 王", "王", "U+738B"},
        {"Fase Ω", "Ω", "U+03A9"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        dlgRetiroi d(nullptr, cliente, &transaccion, claveCliente.c_str());
        Muestra(d);
        teclado::Escribe("50");
        EligeConTeclas(*d.Contratos(), 0);
        // One Tab from the contract list reaches the concept, as the cashier goes.
        teclado::Pulsa(d, WXK_TAB);
        teclado::Escribe("Retiro ");
        d.Concepto()->WriteText(wxString::FromUTF8(c.texto));
        CapturaDialogos captura(wxID_OK);
        teclado::Pulsa(d, WXK_F10);
        ASSERT_EQ(captura.cajas.size(), 1u);
        EXPECT_EQ(captura.cajas[0].mensaje,
                  wxString::FromUTF8("El concepto tiene el carácter \"") + wxString::FromUTF8(c.caracter) + "\" (" +
                      c.codigo + wxString::FromUTF8("), que el servidor no puede guardar; quítelo o cámbielo por otro"));
        EXPECT_TRUE(gRetiros.empty());
        EXPECT_TRUE(d.IsShown());
        EXPECT_EQ(d.Concepto()->GetValue(), wxString::FromUTF8("Retiro ") + wxString::FromUTF8(c.texto));
    }
    // Spanish letters and signs of ISO-8859-1 go through.
    dlgRetiroi d(nullptr, cliente, &transaccion, claveCliente.c_str());
    Muestra(d);
    teclado::Escribe("50");
    EligeConTeclas(*d.Contratos(), 0);
    // One Tab from the contract list reaches the concept, as the cashier goes.
    teclado::Pulsa(d, WXK_TAB);
    d.Concepto()->WriteText(wxString::FromUTF8("Señora Núñez ¿pagó? ½ °"));
    CapturaDialogos captura(wxID_OK);
    teclado::Pulsa(d, WXK_F10);
    EXPECT_TRUE(captura.cajas.empty() || captura.cajas[0].titulo != "Error");
    EXPECT_EQ(gRetiros.size(), 1u);
    if (!gRetiros.empty()) {
        EXPECT_EQ(std::string(gRetiros.begin()->second.concepto), ALatin1(wxString::FromUTF8("Señora Núñez ¿pagó? ½ °")));
    }
}


// F10 pressed in the concept: after the "Error" box, shown and closed with
// Enter for real, the keyboard is on the field refused, not where F10 was.
template <class Dialogo>
void ElFocoVuelveAlCampoRechazado(Dialogo& d, const char* nombre)
{
    Muestra(d);
    ASSERT_TRUE(teclado::Activa(d));
    ASSERT_GE(d.Contratos()->GetCount(), 1u);
    const struct
    {
        const char* importe;
        bool conContrato;
        wxWindow* rechazado;
    } casos[] = {
        {"250", false, d.Contratos()},
        {"abc", true, d.Importe()},
        {"", true, d.Importe()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(nombre) + " " + c.importe);
        d.Importe()->ChangeValue(c.importe);
        d.Contratos()->SetSelection(c.conContrato ? 0 : wxNOT_FOUND);
        d.Concepto()->SetFocus();
        teclado::Espera(100);
        ASSERT_TRUE(d.IsActive());
        EXPECT_EQ(PulsaConDialogosReales(WXK_F10), std::vector<wxString>{"Error"});
        EXPECT_TRUE(d.IsActive());
        EXPECT_TRUE(teclado::TieneFoco(*c.rechazado));
    }
}

TEST_F(RechazosCaptura, TrasElRechazoElFocoEstaEnElCampoRechazado)
{
    NuevoContrato(cliente, "01", 500);
    {
        dlgDepositoNormal d(nullptr, cliente, &transaccion, claveCliente.c_str());
        ElFocoVuelveAlCampoRechazado(d, "deposito");
    }
    {
        dlgRetiroi d(nullptr, cliente, &transaccion, claveCliente.c_str());
        ElFocoVuelveAlCampoRechazado(d, "retiro");
    }
    EXPECT_TRUE(gDepositos.empty());
    EXPECT_TRUE(gRetiros.empty());
}

} // namespace
