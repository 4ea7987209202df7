#include "Captura.h"
#include "CapturaDialogos.h"
#include "Teclado.h"

#include "cashier/dlgDepositoNormal.h"
#include "cashier/dlgInversion.h"
#include "cashier/dlgRetiroi.h"
#include "cashier/wxPenStyleComboBox.h"

#include <gtest/gtest.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>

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

} // namespace
