/*
 * Set-up and helpers for the capture tests. SetUp builds on PruebaRegistros, fixes the character
 * width and clears the authorization id. It loads the products with their output captured, creates
 * a new client, resets the transaction and marks where the recorded calls begin. TearDown empties
 * the product list before the base tear-down. The queries find authorizations by the digest of
 * their key, and the keyboard helpers show a dialog and move a combo box's selection.
 */
#include "Captura.h"

#include "Teclado.h"

#include "data/Catalogos.h"
#include "data/Sesion.h"
#include "ui/Dialogos.h"

#include <gtest/gtest.h>
#include <wx/ctrlsub.h>
#include <wx/odcombo.h>

#include <cstdlib>

void PruebaCaptura::SetUp()
{
    demo::PruebaRegistros::SetUp();
    gAnchoCaracter = 8;
    gAutorizacionId = 0;
    testing::internal::CaptureStdout();
    CargaProductosP();
    testing::internal::GetCapturedStdout();
    cliente = NuevoCliente();
    claveCliente = Admin("select clave from cliente where clienteid = $1::integer", {std::to_string(cliente)});
    transaccion = cTransaccion();
    // The calls of the set-up are not the test's.
    MarcaInicio();
}

void PruebaCaptura::TearDown()
{
    gProductosP.clear();
    demo::PruebaRegistros::TearDown();
}

int PruebaCaptura::NuevoCliente()
{
    // The clave is 'T' plus twelve upper-case characters of an md5 of a random UUID, so each call
    // makes a distinct client.
    return std::stoi(Admin("insert into cliente(sucursalid, clave, nombre, paterno) "
                           "values (1, 'T' || upper(substr(md5(gen_random_uuid()::text), 1, 12)), 'Cliente', 'De Prueba') "
                           "returning clienteid"));
}

std::string PruebaCaptura::NuevaClave(int clienteid, int prestamo)
{
    return ClaveDe(NuevaAutorizacion(clienteid, prestamo));
}

std::string PruebaCaptura::Estatus(const std::string& clave)
{
    return Admin("select estatus from autorizacion where clavedigest = kavro_digest_clave($1)", {clave});
}

std::string PruebaCaptura::IdDeClave(const std::string& clave)
{
    return Admin("select autorizacionid from autorizacion where clavedigest = kavro_digest_clave($1)", {clave});
}

std::string PruebaCaptura::Numero(int contrato)
{
    return Admin("select numero from contrato where contratoid = $1::integer", {std::to_string(contrato)});
}

std::string PruebaCaptura::Item(int contrato)
{
    // The number is padded to six digits: 7 gives "000007".
    return Admin("select productopid || ' ' || to_char(numero, 'FM000000') from contrato where contratoid = $1::integer",
                 {std::to_string(contrato)});
}

void Muestra(wxDialog& dialogo)
{
    ASSERT_TRUE(teclado::Activa(dialogo)) << dialogo.GetTitle().utf8_string();
}

void EligeConTeclas(wxWindow& lista, int indice)
{
    auto* items = dynamic_cast<wxOwnerDrawnComboBox*>(&lista);
    ASSERT_NE(items, nullptr);
    lista.SetFocus();
    teclado::Espera(50);
    // At most 20 presses, each Down or Up toward the index. The ASSERT after the loop fails if the
    // index was not reached.
    for (int vuelta = 0; vuelta < 20 && items->GetSelection() != indice; ++vuelta)
        teclado::Pulsa(lista, items->GetSelection() < indice ? WXK_DOWN : WXK_UP);
    ASSERT_EQ(items->GetSelection(), indice);
}
