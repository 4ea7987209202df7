/*
 * Tests the text helpers used for sending keys, then `cCliente` reads and photo export, then
 * `cPrestamo` loading and payment calculation against the demo database. Client photos come back
 * as large objects: `ExportaFoto` returns the object id and writes the bytes to `foto.jpg`, and
 * the fixture compares that file with the object read through `lo_get`. `cPrestamo::Carga` fills
 * the global lists of guarantors, guarantees and disbursements beside the loan, which later loads
 * replace or keep. Most tests capture stdout because each call prints its query trace.
 */
#include "BaseDemo.h"
#include "data/BloqueTransaccion.h"
#include "data/Clientes.h"
#include "data/Conexion.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

TEST(Mayusculas, LetrasLatinasConAcentoSinDependerDelLocale)
{
    // `ÿ`, `ß` and `µ` stay as they are because their upper-case forms are not single Latin-1
    // letters, and `÷` is not a letter. Digits, punctuation and `€` pass through unchanged.
    EXPECT_EQ(Mayusculas(wxString::FromUTF8("señora pagó ü à ÿ ß µ ÷ 1,000.00 €")),
              wxString::FromUTF8("SEÑORA PAGÓ Ü À ÿ ß µ ÷ 1,000.00 €"));
}

TEST(ClaveEnviada, EnMayusculasLatin1YCortadaALaClave)
{
    EXPECT_EQ(ClaveEnviada("01abc"), "01ABC");
    EXPECT_EQ(ClaveEnviada(" 01x "), " 01X ");   // not trimmed
    // `ñé` are upper-cased and sent as the single Latin-1 bytes of `Ñ` and `É`.
    EXPECT_EQ(ClaveEnviada(wxString::FromUTF8("01ñé")), "01\xD1\xC9");
    // A 22-character key is cut to its first 20 characters.
    EXPECT_EQ(ClaveEnviada("0123456789012345678901"), "01234567890123456789");
    EXPECT_EQ(ClaveEnviada(""), "");
}

class Clientes : public demo::PruebaBD
{
protected:
    void TearDown() override
    {
        // Removes the exported file so that no test finds one left by another.
        std::remove("foto.jpg");
        demo::PruebaBD::TearDown();
    }

    static std::string Archivo(const char* nombre)
    {
        std::ifstream f(nombre, std::ios::binary);
        // A missing file yields an empty string, because the stream fails and both iterators are
        // at the end.
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    static void Escribe(const char* nombre, const std::string& contenido)
    {
        std::ofstream(nombre, std::ios::binary) << contenido;
    }
    std::string Foto(int oid)
    {
        // `lo_get` returns the large object's bytes. Hex encoding carries them through `Admin`'s
        // text result, two digits per byte, and the loop below turns each pair back into a byte.
        const std::string hex = Admin("select encode(lo_get($1::oid), 'hex')", {std::to_string(oid)});
        std::string bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        return bytes;
    }
};

TEST_F(Clientes, LeePorIdYPorClaveLlenaLasColumnasEnSuLugar)
{
    testing::internal::CaptureStdout();
    cCliente c;
    c.clienteid = 1;
    // Both flags start true so the test can show that a successful read clears them.
    c.modificado = c.nuevo = true;
    c.Lee();
    EXPECT_EQ(c.clienteid, 1);
    EXPECT_EQ(c.entero1, 1);
    EXPECT_STREQ(c.texto3, "F");
    EXPECT_STREQ(c.fecha25.textoAmd, "1982-05-14");
    EXPECT_STREQ(c.clave, "0100001");
    EXPECT_EQ(DeLatin1(c.nombre), wxString::FromUTF8("María Guadalupe"));
    EXPECT_EQ(DeLatin1(c.paterno), wxString::FromUTF8("Hernández"));
    // The surname is compared as the raw Latin-1 byte, without converting through `DeLatin1`.
    EXPECT_STREQ(c.materno, "L\xF3pez");
    EXPECT_STREQ(c.texto30, "HELG820514AB1");
    EXPECT_STREQ(c.fecha34.textoDma, "02/03/2019");
    EXPECT_EQ(DeLatin1(c.texto43), wxString::FromUTF8("Oaxaca de Juárez"));
    EXPECT_STREQ(c.texto44, "mghernandez@correo.mx");
    EXPECT_DOUBLE_EQ(c.importe48, 12500);
    EXPECT_EQ(DeLatin1(c.texto63), wxString::FromUTF8("Cliente puntual; comerciante de artesanías."));
    EXPECT_FALSE(c.modificado || c.nuevo);

    cCliente p;
    p.LeePorClave("0100002");
    EXPECT_EQ(p.clienteid, 2);
    EXPECT_EQ(DeLatin1(p.paterno), wxString::FromUTF8("Martínez"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "query select * from scliente('1'::integer)\nquery select * from scliente('0100002'::text)\n");
}

TEST_F(Clientes, UnaClaveQueNoExisteMarcaNoEncontradoYUnIdCeroNoEnviaNada)
{
    testing::internal::CaptureStdout();
    cCliente c;
    c.clienteid = 1;
    c.Lee();
    // Unlike a branch, a client missed by code is marked `nuevo`, while the fields of client 1 are
    // kept.
    c.LeePorClave("0199999");
    EXPECT_TRUE(c.nuevo);
    EXPECT_EQ(c.clienteid, 1);
    EXPECT_STREQ(c.clave, "0100001");

    cCliente cero;
    cero.Limpia();
    cero.nuevo = false;
    CopiaCampo(cero.nombre, "sin leer");
    // The id 0 left by `Limpia` sends nothing, so `nombre` and `nuevo` keep their set values. Only
    // the two reads above reach `scliente`.
    cero.Lee();
    EXPECT_FALSE(cero.nuevo);
    EXPECT_STREQ(cero.nombre, "sin leer");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(NombresLlamados(), (std::vector<std::string>{"scliente", "scliente"}));
}

TEST_F(Clientes, LaFotoSeExportaAFotoJpgYSeReescribe)
{
    // An older file shows that the export overwrites `foto.jpg` rather than keeping what is there.
    Escribe("foto.jpg", "una foto vieja de otro cliente");
    testing::internal::CaptureStdout();
    const int oid = cCliente::ExportaFoto(1);
    const std::string salida = testing::internal::GetCapturedStdout();
    ASSERT_GT(oid, 0);
    const std::string foto = Foto(oid);
    EXPECT_EQ(foto.substr(0, 3), "\xFF\xD8\xFF");   // a JPEG
    EXPECT_EQ(Archivo("foto.jpg"), foto);
    EXPECT_EQ(salida, "query select * from sfoto('1'::integer)\nResultado i \n");

    // Another client's photo replaces it; a client without one leaves no file.
    testing::internal::CaptureStdout();
    const int otra = cCliente::ExportaFoto(2);
    EXPECT_EQ(Archivo("foto.jpg"), Foto(otra));
    EXPECT_NE(Foto(otra), foto);
    // Client 4 has no photo. The export returns 0 and leaves no `foto.jpg`, even though the
    // previous export had written one.
    EXPECT_EQ(cCliente::ExportaFoto(4), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(std::ifstream("foto.jpg").good());
    // The export ends the transaction it used, so the connection is idle again.
    EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
}

TEST_F(Clientes, LaFotoNoCierraUnaTransaccionAbiertaYUnErrorDelServidorSeLanza)
{
    testing::internal::CaptureStdout();
    IniciaTransaccion();
    Llama("select * from utransaccionid($1::integer)", cParametros().Entero(1));
    // The id taken inside the open transaction, or `"0"` if no row came back, lets the rollback
    // below be checked.
    const std::string tomada = Filas(gResultado) == 1 ? PQgetvalue(gResultado, 0, 0) : "0";
    EXPECT_GT(cCliente::ExportaFoto(3), 0);
    // The transaction opened by the test is still open after the export, so `DeshaceTransaccion`
    // discards the taken id and the count below is 0.
    EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_INTRANS);
    DeshaceTransaccion();
    EXPECT_EQ(Admin("select count(*) from transaccion where transaccionid = $1::integer", {tomada}), "0");

    // The injected server error reaches the caller as a `cExcepcion` carrying the server's own
    // text.
    InyectaFalla("sfoto", 1, "sin acceso a las fotos");
    try {
        cCliente::ExportaFoto(1);
        ADD_FAILURE() << "the failed call was not reported";
    } catch (const cExcepcion& e) {
        EXPECT_EQ(e.Texto(), "sin acceso a las fotos");
    }
    testing::internal::GetCapturedStdout();
}

// An export that cannot write the file is reported, not taken for a photo,
// and the transaction around it is ended all the same.
TEST_F(Clientes, UnaFotoQueNoSePuedeEscribirSeReporta)
{
    // A folder that is not empty stands where the file goes.
    std::filesystem::create_directory("foto.jpg");
    // A folder that holds a file cannot be replaced by a file named `foto.jpg`.
    Escribe("foto.jpg/ocupado", "x");
    testing::internal::CaptureStdout();
    try {
        cCliente::ExportaFoto(1);
        ADD_FAILURE() << "the failed export was not reported";
    } catch (const cExcepcion& e) {
        EXPECT_NE(e.Texto().Find("foto.jpg"), wxNOT_FOUND) << e.Texto();
    }
    // The query and its result line are still printed, so the failure comes after the server has
    // answered.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "query select * from sfoto('1'::integer)\nResultado i \n");
    EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
    // `remove_all` is needed because the teardown's `std::remove` cannot delete a folder that
    // still holds a file.
    std::filesystem::remove_all("foto.jpg");
}

TEST_F(Clientes, CargaElPrestamoConSusAvalesGarantiasYMinistracionesEnOrden)
{
    testing::internal::CaptureStdout();
    cPrestamo p;
    p.prestamoid = 1;
    p.Carga();
    EXPECT_STREQ(p.productoaid, "I1");
    EXPECT_STREQ(p.texto3, "IND");
    EXPECT_EQ(p.clienteid, 1);
    EXPECT_STREQ(p.referencia, "I01-000001");
    EXPECT_DOUBLE_EQ(p.importe19, 20000);
    EXPECT_DOUBLE_EQ(p.importe20, 15000);
    EXPECT_STREQ(p.fecha23.textoAmd, "2025-10-01");
    EXPECT_STREQ(p.fechaultimoabono.textoAmd, "2025-12-10");
    EXPECT_TRUE(p.indicador27);
    EXPECT_DOUBLE_EQ(p.importe32, 48);
    EXPECT_STREQ(p.texto38, "CM-2025-0001");
    EXPECT_EQ(DeLatin1(p.texto52), wxString::FromUTF8("Elena Vásquez"));
    EXPECT_EQ(p.entero56, 1);
    ASSERT_EQ(gAvales.size(), 2u);
    // Guarantors and guarantees are keyed from 0, disbursements by their number starting at 1.
    EXPECT_EQ(gAvales.begin()->first, 0);
    EXPECT_EQ(DeLatin1(gAvales.at(0).texto5), wxString::FromUTF8("Tomás"));
    EXPECT_DOUBLE_EQ(gAvales.at(1).importe22, 18300);
    ASSERT_EQ(gGarantias.size(), 2u);
    EXPECT_STREQ(gGarantias.at(0).texto7, "Nissan");
    EXPECT_STREQ(gGarantias.at(1).fecha19.textoAmd, "2025-09-15");
    ASSERT_EQ(gMinistraciones.size(), 1u);
    EXPECT_EQ(gMinistraciones.begin()->first, 1);

    // The schedule keeps the order of its numbers, whatever order the server gives.
    p.prestamoid = 3;
    p.Carga();
    ASSERT_EQ(gMinistraciones.size(), 2u);
    EXPECT_EQ(gMinistraciones.at(1).entero2, 1);
    EXPECT_EQ(gMinistraciones.at(2).entero2, 2);
    EXPECT_DOUBLE_EQ(gMinistraciones.at(2).importe4, 15000);
    EXPECT_EQ(gMinistraciones.at(2).entero5, 0);
    ASSERT_EQ(gAvales.size(), 1u);
    EXPECT_TRUE(gGarantias.empty());

    // A loan that is not there leaves the lists of the one before.
    p.prestamoid = 999999;
    p.Carga();
    // A loan that is not found marks the record `nuevo` but keeps the fields of loan 3.
    EXPECT_TRUE(p.nuevo);
    EXPECT_STREQ(p.referencia, "I01-000003");
    EXPECT_EQ(gMinistraciones.size(), 2u);
    EXPECT_EQ(gAvales.size(), 1u);

    // A loan without guarantors empties them.
    p.prestamoid = 7;
    p.Carga();
    EXPECT_TRUE(gAvales.empty());
    const std::string salida = testing::internal::GetCapturedStdout();
    // Only the trace of loan 1 is compared: the loan first, then its guarantors, guarantees and
    // disbursements in number order.
    EXPECT_EQ(salida.substr(0, salida.find("select * from sprestamo('3")),
              "select * from sprestamo('1'::integer)\nselect * from savales('1'::integer)\n"
              "select * from sgarantias('1'::integer)\n"
              "select * from sministraciones('1'::integer) order by noministracion\n");

    cPrestamo cero;
    cero.Carga();
    // Loans 1, 3 and 7 make four calls each, which gives 12. Loan 999999 adds one `sprestamo`
    // call, which gives 13. The loan with id 0 sends nothing.
    EXPECT_EQ(Llamadas().size(), 13u);   // loans 1, 3, 7 with their lists, and 999999
}

TEST_F(Clientes, CalculaAbonoDaLoQueSeDebeALaFecha)
{
    struct Caso
    {
        int prestamo;
        cFecha fecha;
        double saldo, capital, interes, moratorio, iva, pago;
        const char* ultimo;
        int dias;
    };
    // The expected figures add up: for loan 1, 1000 + 280 + 0 + 44.8 = 1324.8 with IVA at 16% of
    // 280. For loan 7, 16% of 379.17 + 218.75 is 95.67 and the total is 3693.59. Days are counted
    // from the last payment: 14 from December 10, 35 from November 19. A date equal to the last
    // payment gives 0 days and all amounts zero.
    const Caso casos[] = {
        {1, cFecha(2025, 12, 24), 15000, 1000, 280, 0, 44.8, 1324.8, "2025-12-10", 14},
        {7, cFecha(2025, 12, 24), 6500, 3000, 379.17, 218.75, 95.67, 3693.59, "2025-11-19", 35},
        {1, cFecha(2025, 12, 10), 15000, 0, 0, 0, 0, 0, "2025-12-10", 0},
    };
    for (const auto& caso : casos) {
        testing::internal::CaptureStdout();
        cPrestamo p;
        p.CalculaAbono(caso.fecha, caso.prestamo);
        const std::string salida = testing::internal::GetCapturedStdout();
        EXPECT_DOUBLE_EQ(p.saldocapital, caso.saldo) << caso.prestamo;
        EXPECT_DOUBLE_EQ(p.capital, caso.capital) << caso.prestamo;
        EXPECT_DOUBLE_EQ(p.interes, caso.interes) << caso.prestamo;
        EXPECT_DOUBLE_EQ(p.moratorio, caso.moratorio) << caso.prestamo;
        EXPECT_DOUBLE_EQ(p.iva, caso.iva) << caso.prestamo;
        EXPECT_DOUBLE_EQ(p.pago, caso.pago) << caso.prestamo;
        EXPECT_STREQ(p.fechaultimoabono.textoAmd, caso.ultimo) << caso.prestamo;
        EXPECT_EQ(p.diasultimoabono, caso.dias) << caso.prestamo;
        // Each calculation prints its query and then the interest with two decimals.
        EXPECT_EQ(salida, "select * from scalculoabono('" + std::to_string(caso.prestamo) + "'::integer, '" +
                              caso.fecha.textoAmd + "'::date)\nInteres -> " + TextoDecimal(caso.interes, 2) + "\n");
    }
}

TEST_F(Clientes, CalculaAbonoLanzaLoQueNoPuedeCalcular)
{
    struct Caso
    {
        int prestamo;
        cFecha fecha;
        const char* texto;
    };
    const Caso casos[] = {
        {2, cFecha(2026, 1, 15), "no ha sido dispersado"},
        {10, cFecha(2026, 1, 15), "está liquidado"},
        {1, cFecha(2025, 12, 1), "anterior al último abono"},
        {999999, cFecha(2026, 1, 15), "el préstamo 999999 no existe"},
    };
    testing::internal::CaptureStdout();
    for (const auto& caso : casos) {
        cPrestamo p;
        try {
            p.CalculaAbono(caso.fecha, caso.prestamo);
            ADD_FAILURE() << caso.prestamo << " did not throw";
        } catch (const cExcepcion& e) {
            // Only a substring of the message is checked, so wording around it may change.
            EXPECT_NE(e.Texto().Find(wxString::FromUTF8(caso.texto)), wxNOT_FOUND) << e.what();
        }
    }
    testing::internal::GetCapturedStdout();
}

TEST_F(Clientes, CopiaYLimpiaNoTocanElCalculo)
{
    testing::internal::CaptureStdout();
    cPrestamo origen;
    origen.prestamoid = 1;
    origen.Carga();
    origen.CalculaAbono(cFecha(2025, 12, 24), 1);
    cPrestamo destino;
    destino.CalculaAbono(cFecha(2025, 12, 24), 7);
    testing::internal::GetCapturedStdout();

    // `Copia` carries the loan's fields into `destino` but not the payment figures it calculated
    // itself.
    origen.Copia(destino);
    EXPECT_STREQ(destino.referencia, "I01-000001");
    EXPECT_DOUBLE_EQ(destino.interes, 379.17);   // its own calculation stays
    EXPECT_EQ(destino.diasultimoabono, 35);

    // `Limpia` resets the loan fields, with dates at `1900-01-01`, but leaves `entero56` and the
    // calculated interest as they were.
    origen.Limpia();
    EXPECT_EQ(origen.prestamoid, 0);
    EXPECT_STREQ(origen.referencia, "");
    EXPECT_STREQ(origen.fecha21.textoAmd, "1900-01-01");
    EXPECT_EQ(origen.entero56, 1);
    EXPECT_DOUBLE_EQ(origen.interes, 280);
}

} // namespace
