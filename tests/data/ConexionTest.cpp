/*
 * Tests the program's database call layer against a live server: how parameters are bound by Llama
 * and LlamaEscritura, the trace each call writes to standard output, nested transaction counting,
 * how a refused or aborted COMMIT surfaces, and the ISO-8859-1 text helpers. The Conexion fixture
 * tests share gConexion, gResultado and gNivelTransaccion. Each Llama leaves its result in
 * gResultado, where Filas and PQgetvalue read it, and Llamadas returns the recorded calls with
 * their arguments. SalidaEnArchivo redirects standard output to a temporary file, so a test sees
 * only the bytes actually written out.
 */
#include "BaseDemo.h"
#include "data/BloqueTransaccion.h"
#include "data/Conexion.h"
#include "data/CopiaAcotada.h"
#include "data/Excepcion.h"
#include "data/Latin1.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Traza.h"
#include "data/Valores.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

// The convention's own tests call the test-only functions (feco, ffalla,
// iprueba_diferida), which no cashier may call: gConexion is the test admin's.
class Conexion : public demo::PruebaBD
{
protected:
    Conexion() : PruebaBD(true) {}
};

TEST_F(Conexion, LasSobrecargasSeEligenPorElTipoDelParametro)
{
    Llama("select * from ssucursal($1::integer)", cParametros().Entero(2));
    ASSERT_EQ(Filas(gResultado), 1);
    // The cast in the statement picks the overload: the integer one finds branch 2, whose column
    // 10 is checked, and the text one finds SUC03, whose column 0 is its id 3.
    EXPECT_STREQ(PQgetvalue(gResultado, 0, 10), "SUC02");

    Llama("select * from ssucursal($1::text)", cParametros().Texto("SUC03"));
    ASSERT_EQ(Filas(gResultado), 1);
    EXPECT_STREQ(PQgetvalue(gResultado, 0, 0), "3");

    // With a null id the integer overload returns all three rows instead of none.
    Llama("select * from ssucursal($1::integer)", cParametros().Nulo());
    EXPECT_EQ(Filas(gResultado), 3);

    const auto llamadas = Llamadas();
    ASSERT_EQ(llamadas.size(), 3u);
    EXPECT_EQ(llamadas[0].argumentos, std::vector<std::string>{"2"});
    EXPECT_EQ(llamadas[1].argumentos, std::vector<std::string>{"SUC03"});
    // Llamadas records a null parameter as the text NULL.
    EXPECT_EQ(llamadas[2].argumentos, std::vector<std::string>{"NULL"});
}

TEST_F(Conexion, UnTextoConComillaPuntoYComaYEneLlegaIntacto)
{
    const std::string antes = Admin("select count(*) from sucursal");
    const wxString raro = wxString::FromUTF8("x'); delete from sucursal; select ('Ñ");
    Llama("select * from feco($1::text)", cParametros().Texto(raro));
    ASSERT_EQ(Filas(gResultado), 1);
    // The result comes back as ISO-8859-1 bytes, so DeLatin1 decodes it before comparing.
    EXPECT_EQ(DeLatin1(PQgetvalue(gResultado, 0, 0)), raro);
    // feco's second column is a length in characters, so Ñ counts once, matching wxString::length.
    EXPECT_EQ(std::atoi(PQgetvalue(gResultado, 0, 1)), static_cast<int>(raro.length()));
    EXPECT_EQ(Admin("select count(*) from sucursal"), antes);
    // Llamadas keeps arguments as UTF-8, not as the ISO-8859-1 sent to the server.
    EXPECT_EQ(Llamadas().at(0).argumentos.at(0), raro.utf8_string());
}

TEST_F(Conexion, LaTrazaLlevaElPrefijoYLosArgumentosYCallaLosSecretos)
{
    testing::internal::CaptureStdout();
    Llama("select * from feco($1::text)", cParametros().Texto(wxString::FromUTF8("Depósito")), Traza::Query);
    Llama("select * from ssucursal($1::integer)", cParametros().Entero(1), Traza::Simple);
    Llama("select * from feco($1::text)", cParametros().Texto("secreto"), Traza::Ninguna);
    IniciaTransaccion();
    ConfirmaTransaccion();
    // Traza::Query writes a "query " prefix and Traza::Simple writes none, both with the arguments
    // inlined, quoted and cast. Traza::Ninguna writes nothing, and starting and confirming a
    // transaction add no line.
    const std::string salida = testing::internal::GetCapturedStdout();
    // The trace is ISO-8859-1: the accented o is the one byte F3.
    EXPECT_EQ(salida,
              "query select * from feco('Dep\xF3sito'::text)\n"
              "select * from ssucursal('1'::integer)\n");
}

TEST(Traza, CadaLlamadaEsUnaLineaEnLatin1)
{
    struct
    {
        const char* utf8;
        const char* escrito;
    } casos[] = {
        {"Guardando Paametros", "Guardando Paametros\n"},
        {" Suc = Peñón", " Suc = Pe\xF1\xF3n\n"},
        // A line break inside a text cannot start a line of its own.
        {"/tmp/a\nquery select * from fretiro()", "/tmp/a\\nquery select * from fretiro()\n"},
        {"uno\r\ndos", "uno\\r\\ndos\n"},
        {"cien €", "cien ?\n"},
    };
    // EscribeTraza turns \n and \r into two visible characters, so each call stays one line; a
    // character outside ISO-8859-1, such as the euro sign, becomes '?'.
    for (const auto& c : casos) {
        testing::internal::CaptureStdout();
        EscribeTraza(wxString::FromUTF8(c.utf8));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.escrito) << c.utf8;
    }
}

// Standard output to a file of the test's own, read through the file itself:
// only what the trace wrote out is there, not what it still holds.
class SalidaEnArchivo
{
public:
    SalidaEnArchivo()
    {
        // The flush sends anything already buffered to the real output before fd 1 is swapped.
        std::fflush(stdout);
        m_original = dup(STDOUT_FILENO);
        m_archivo = std::tmpfile();
        // After dup2, fd 1 and the temporary file share one open file, so writes to stdout land in
        // it.
        dup2(fileno(m_archivo), STDOUT_FILENO);
    }
    ~SalidaEnArchivo()
    {
        // The flush is done before restoring, so stdout's pending bytes go to the file rather than
        // the terminal.
        std::fflush(stdout);
        dup2(m_original, STDOUT_FILENO);
        close(m_original);
        std::fclose(m_archivo);
    }
    std::string Escrito() const
    {
        std::string texto;
        char bloque[4096];
        for (off_t desde = 0;;) {
            // pread reads through the descriptor from offset 0 without moving the shared offset.
            // Bytes still in stdout's buffer are not seen, and later writes still append at the
            // end.
            const ssize_t n = pread(fileno(m_archivo), bloque, sizeof bloque, desde);
            if (n <= 0)
                break;
            texto.append(bloque, static_cast<size_t>(n));
            desde += n;
        }
        return texto;
    }

private:
    int m_original = -1;
    std::FILE* m_archivo = nullptr;
};

// Written to a file, the trace goes in blocks; what came before a COMMIT, a
// ROLLBACK, an error or the catch that shows its box is out by the time
// these happen, so a crash or a killed program right after them loses none
// of it.
TEST_F(Conexion, LaTrazaEstaEscritaAntesDelCommitDelErrorYDeLaCaja)
{
    struct
    {
        const char* nombre;
        std::function<void()> paso;
    } casos[] = {
        {"COMMIT", [] {
             IniciaTransaccion();
             ConfirmaTransaccion();
         }},
        {"ROLLBACK", [] {
             IniciaTransaccion();
             DeshaceTransaccion();
         }},
        {"a failing writer", [] {
             try {
                 LlamaEscritura("select ffalla($1::text)", cParametros().Texto("x"), Traza::Simple);
             } catch (const cExcepcion&) {
             }
         }},
        {"a check that throws", [] {
             try {
                 throw cExcepcion("No ha especificado el movimiento");
             } catch (const cExcepcion&) {
             }
         }},
        {"the catch before the error box", [] { AbandonaTransaccion(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::string escrito;
        {
            // The redirection lasts only for this block; the destructor restores stdout before the
            // EXPECT runs.
            SalidaEnArchivo salida;
            Llama("select * from ssucursal($1::integer)", cParametros().Entero(2), Traza::Query);
            EscribeTraza(wxString::FromUTF8("después"));
            c.paso();
            escrito = salida.Escrito();
        }
        // The cut at "select ffalla" drops the failing writer's own trace line. In the other cases
        // find gives npos, so the whole output must be exactly these two lines.
        EXPECT_EQ(escrito.substr(0, escrito.find("select ffalla")),
                  "query select * from ssucursal('2'::integer)\ndespu\xE9s\n");
    }
}

TEST_F(Conexion, TransaccionesAnidadas)
{
    IniciaTransaccion();
    EXPECT_EQ(gNivelTransaccion, 1);
    EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_INTRANS);
    IniciaTransaccion();   // counts only
    EXPECT_EQ(gNivelTransaccion, 2);
    // At depth 2 the row is inserted inside the one server transaction, so the admin session
    // counts 0 until the outer confirm.
    Llama("select * from iprueba_diferida($1::integer, $2::integer)", cParametros().Entero(9001).Nulo());
    ConfirmaTransaccion();   // back to 1: nothing is sent
    EXPECT_EQ(gNivelTransaccion, 1);
    EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_INTRANS);
    EXPECT_EQ(Admin("select count(*) from prueba_diferida where pruebaid = 9001"), "0");
    ConfirmaTransaccion();
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
    EXPECT_EQ(Admin("select count(*) from prueba_diferida where pruebaid = 9001"), "1");
    Admin("delete from prueba_diferida where pruebaid = 9001");

    // At depth 0 a COMMIT is still sent (the server only warns) and the depth stays 0.
    EXPECT_NO_THROW(ConfirmaTransaccion());
    EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(Conexion, UnCommitRechazadoLanzaElTextoDelServidor)
{
    IniciaTransaccion();
    // The insert itself is accepted; the server refuses only at COMMIT.
    LlamaEscritura("select iprueba_diferida($1::integer, $2::integer)", cParametros().Entero(9002).Entero(424242),
                   Traza::Query);
    try {
        ConfirmaTransaccion();
        FAIL() << "the refused COMMIT went unnoticed";
    } catch (const cExcepcion& e) {
        EXPECT_NE(e.Texto().Find("prueba_diferida"), wxNOT_FOUND) << e.what();
    }
    // After the refused COMMIT the depth is back to 0, the connection is idle and the row is gone.
    EXPECT_EQ(gNivelTransaccion, 0);
    EXPECT_EQ(PQtransactionStatus(gConexion), PQTRANS_IDLE);
    EXPECT_EQ(Admin("select count(*) from prueba_diferida where pruebaid = 9002"), "0");
}

TEST_F(Conexion, UnCommitDeUnaTransaccionAbortadaNoEsExito)
{
    IniciaTransaccion();
    // Llama does not throw, but the failed call leaves the server transaction aborted, and the
    // COMMIT then throws.
    Llama("select ffalla($1::text)", cParametros().Texto("adiós"));
    EXPECT_THROW(ConfirmaTransaccion(), cExcepcion);
    EXPECT_EQ(gNivelTransaccion, 0);
}

TEST_F(Conexion, SinConexionLaEscrituraFallaYLaLecturaNoTrueFilas)
{
    PQfinish(gConexion);
    gConexion = nullptr;
    // With no connection, the writer throws, while the reader leaves a result with zero rows.
    EXPECT_THROW(LlamaEscritura("select ffalla($1::text)", cParametros().Texto("x"), Traza::Simple), cExcepcion);
    Llama("select * from ssucursal($1::integer)", cParametros().Entero(1));
    EXPECT_EQ(Filas(gResultado), 0);
}

TEST(TextoLatin1, ALatin1YDeLatin1)
{
    EXPECT_EQ(ALatin1(""), "");
    const std::string b = ALatin1(wxString::FromUTF8("Depósito"));
    // "Depósito" is 8 characters, and ó at index 3 becomes the single byte F3.
    ASSERT_EQ(b.size(), 8u);
    EXPECT_EQ(static_cast<unsigned char>(b[3]), 0xF3);
    EXPECT_EQ(ALatin1(wxString::FromUTF8("€")), "?");
    EXPECT_EQ(DeLatin1(b.c_str()), wxString::FromUTF8("Depósito"));
}

// libpq writes its own messages in the locale's encoding (the tests run
// under es_MX.UTF-8); bytes that are not valid there are ISO-8859-1.
TEST(TextoLatin1, DeLocalLeeElTextoDeLibpq)
{
    EXPECT_EQ(DeLocal("fall\xC3\xB3 la conexi\xC3\xB3n"), wxString::FromUTF8("falló la conexión"));
    // A lone F3 is not valid UTF-8, so DeLocal reads it as ISO-8859-1.
    EXPECT_EQ(DeLocal("fall\xF3"), wxString::FromUTF8("falló"));
    EXPECT_EQ(DeLocal(""), "");
    // DelCliente decodes the UTF-8 and drops the trailing newline.
    EXPECT_EQ(cExcepcion::DelCliente("\xC2\xABx\xC2\xBB\n").Texto(), wxString::FromUTF8("«x»"));
}

TEST(TextoLatin1, RecortaDerecha)
{
    // Trailing whitespace is cut but input made only of blanks keeps its first character: "   "
    // gives " " and "\t" stays "\t".
    struct { const char* entrada; const char* salida; } casos[] = {
        {"abc \t", "abc"}, {"   ", " "}, {"", ""}, {"a b", "a b"}, {"x\r\n\v\f", "x"}, {"\t", "\t"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RecortaDerecha(c.entrada), c.salida) << "[" << c.entrada << "]";
}

TEST(TextoLatin1, LaCopiaAcotadaCortaYTermina)
{
    // Five bytes hold four characters plus the terminator, so "abcdefgh" becomes "abcd" and a null
    // source gives an empty field.
    char campo[5];
    CopiaCampo(campo, "abcdefgh");
    EXPECT_STREQ(campo, "abcd");
    CopiaCampo(campo, "ab");
    EXPECT_STREQ(campo, "ab");
    CopiaCampo(campo, static_cast<const char*>(nullptr));
    EXPECT_STREQ(campo, "");
    // The wxString is converted to ISO-8859-1 first, so Ñ and ñ take one byte each and "Ñaño"
    // fills the four places.
    CopiaCampo(campo, wxString::FromUTF8("ÑañoXYZ"));
    EXPECT_EQ(std::string(campo), ALatin1(wxString::FromUTF8("Ñaño")));
}

} // namespace
