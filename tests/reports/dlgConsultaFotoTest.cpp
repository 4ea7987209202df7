/*
 * Tests the photo query dialog. For each client the picture shows at 320 by 240 and is written to
 * foto.jpg in the working folder. A client without a photo leaves no file, so a previous client's
 * picture never remains. Esquina samples the pixel at (2, 2) to tell the demo pictures apart. The
 * other tests cover a server failure, which is reported in a box and removes the file, and data
 * that is not JPEG, which leaves the picture empty without a message.
 */
#include "CapturaDialogos.h"
#include "EntornoConsultas.h"
#include "Teclado.h"
#include "data/BloqueTransaccion.h"
#include "reports/dlgConsultaFoto.h"

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/statbmp.h>

namespace {

class PruebaFoto : public PruebaConsultas
{
protected:
    // The colour at the top-left corner of the picture shown.
    static wxColour Esquina(const dlgConsultaFoto& d)
    {
        const wxImage imagen = d.Foto()->GetBitmap().ConvertToImage();
        return wxColour(imagen.GetRed(2, 2), imagen.GetGreen(2, 2), imagen.GetBlue(2, 2));
    }
};

} // namespace

TEST_F(PruebaFoto, CadaTamanoSeMuestraA320x240YNuncaElDeOtroCliente)
{
    // Client 700 comes again after 702, who has no photo, to show that a picture comes back after
    // an empty one. Client 0 makes no server call.
    const struct
    {
        int cliente;
        bool foto;
        wxColour esquina;   // of the demo pictures: blue, teal
    } casos[] = {
        {700, true, wxColour(0x2a, 0x6f, 0xdb)},
        {701, true, wxColour(0x1b, 0x99, 0x8b)},
        {702, false, wxColour()},
        {700, true, wxColour(0x2a, 0x6f, 0xdb)},
        {0, false, wxColour()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cliente);
        // Reset for each case so that Nombres reports only this dialog's calls.
        MarcaInicio();
        CapturaDialogos cajas;
        dlgConsultaFoto d(nullptr, c.cliente);
        EXPECT_EQ(d.GetTitle(), "Consulta de Foto");
        EXPECT_TRUE(cajas.cajas.empty());
        EXPECT_EQ(d.Foto()->GetSize(), wxSize(320, 240));
        EXPECT_EQ(d.Foto()->GetBitmap().IsOk(), c.foto);
        EXPECT_EQ(wxFileExists("foto.jpg"), c.foto);
        if (c.foto) {
            EXPECT_EQ(d.Foto()->GetBitmap().GetSize(), wxSize(320, 240));
            const wxColour e = Esquina(d);
            // Each channel must lie within 24 of the expected colour.
            EXPECT_NEAR(e.Red(), c.esquina.Red(), 24);
            EXPECT_NEAR(e.Green(), c.esquina.Green(), 24);
            EXPECT_NEAR(e.Blue(), c.esquina.Blue(), 24);
        }
        // Client 0 asks the server for nothing.
        EXPECT_EQ(Nombres().empty(), c.cliente == 0);
        if (c.cliente == 701) {
            ASSERT_TRUE(teclado::Activa(d));
            Captura("consulta-foto");
        }
    }
}

TEST_F(PruebaFoto, UnaFallaDeSfotoSeAvisaYLaFotoQuedaVacia)
{
    // The photo of another client is there from before.
    {
        // Scoped so that the dialog is gone but its foto.jpg stays.
        dlgConsultaFoto antes(nullptr, 700);
        ASSERT_TRUE(wxFileExists("foto.jpg"));
    }
    InyectaFalla("sfoto", 1, "Foto no disponible");
    CapturaDialogos cajas;
    dlgConsultaFoto d(nullptr, 701);
    ASSERT_EQ(cajas.cajas.size(), 1u);
    EXPECT_EQ(cajas.cajas[0].titulo, "Error");
    EXPECT_EQ(cajas.cajas[0].mensaje, "Foto no disponible");
    EXPECT_FALSE(d.Foto()->GetBitmap().IsOk());
    EXPECT_FALSE(wxFileExists("foto.jpg"));
    EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(PruebaFoto, UnArchivoQueNoEsJpegDejaLaFotoVacia)
{
    const int cliente = NuevoCliente("Foto", "Rota", "Prueba");
    Admin("insert into fotocliente(clienteid, foto) values ($1::integer, lo_from_bytea(0, 'no es una foto'))",
          {std::to_string(cliente)});
    // The cashier role must be allowed to read the new large object before the dialog can fetch
    // it.
    Admin("do $$ begin execute format('grant select on large object %s to kavro_cajero', "
          "(select foto from fotocliente where clienteid = " + std::to_string(cliente) + ")); end $$");
    CapturaDialogos cajas;
    dlgConsultaFoto d(nullptr, cliente);
    EXPECT_TRUE(cajas.cajas.empty());
    // The bytes reach foto.jpg, but loading them fails without any message.
    EXPECT_TRUE(wxFileExists("foto.jpg"));
    EXPECT_FALSE(d.Foto()->GetBitmap().IsOk());
}
