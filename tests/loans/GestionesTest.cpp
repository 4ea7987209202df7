/*
 * Tests two routines of the collection notes. CeldasGestion turns one row of a query result into
 * the grid's text cells. AplicaCaptura copies a dialog capture onto a stored note and sets
 * modificado only when something really changes. The first test runs a literal values query
 * through Llama and reads its rows back from gResultado. The second starts from a saved note and a
 * capture that matches it, changes one thing per case, and checks which cases mark the note, which
 * entero fields are forced, and how texts are uppercased, converted to ISO-8859-1 and cut.
 */
#include "BaseDemo.h"
#include "data/CopiaAcotada.h"
#include "data/Latin1.h"
#include "data/Llamada.h"
#include "loans/Gestiones.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using CeldasGestionTest = demo::PruebaBD;

// The cells come from the columns by position; a missing date is a blank.
TEST_F(CeldasGestionTest, ColumnasEnSuLugarYFechasVisibles)
{
    // The second row has null dates and an event converted from Latin-1 on the server, so the cell
    // must come back as the UTF-8 text the test expects.
    Llama("select * from (values (7, 'A01', date '2025-11-03', 'I01-000001', date '2025-12-05', 'Llamada'), "
          "(8, 'B01', null, 'I01-000002', null, convert_from('\\x436172746120f3'::bytea, 'LATIN1'))) "
          "as t(id, serie, fecha, prestamo, vigencia, evento)");
    using Celdas = std::array<wxString, kColumnasGestion>;
    // Dates are shown day first: the stored 2025-11-03 becomes "03/11/2025".
    EXPECT_EQ(CeldasGestion(gResultado, 0), (Celdas{"7", "A01", "03/11/2025", "I01-000001", "05/12/2025", "Llamada"}));
    EXPECT_EQ(CeldasGestion(gResultado, 1),
              (Celdas{"8", "B01", " ", "I01-000002", " ", wxString::FromUTF8("Carta ó")}));
    // A row that is not there gives empty cells and blank dates.
    EXPECT_EQ(CeldasGestion(gResultado, 2), (Celdas{"", "", " ", "", " ", ""}));
    // Releases the result held in gResultado once every row has been read.
    LimpiaResultado();
}

// A note as the server keeps it after a save: what a save of the same
// capture leaves unchanged.
cGestion NotaGuardada()
{
    // Limpia runs first so the fields the test does not set, such as entero1, entero3 and
    // entero14, start from what Limpia leaves and not from garbage.
    cGestion n;
    n.Limpia();
    n.gestionid = 5;
    n.eventoid = 1;
    n.prestamoid = 9;
    // Stored as 1 because AplicaCaptura leaves entero11 at 1, so the unchanged capture finds
    // nothing to mark.
    n.entero11 = 1;
    CopiaCampo(n.serie, "A01");
    n.fechagestion = cFecha(2025, 11, 3);
    n.fechavigencia = cFecha(2025, 11, 10);
    CopiaCampo(n.texto, "LLAMADA");
    CopiaCampo(n.resultado, "PROMETE PAGAR");
    // Both flags start false, so any true value afterwards can only come from AplicaCaptura.
    n.modificado = n.nuevo = false;
    return n;
}

cCapturaGestion CapturaIgual()
{
    cCapturaGestion c;
    c.prestamoid = 9;
    c.fechagestion = cFecha(2025, 11, 3);
    c.fechavigencia = cFecha(2025, 11, 10);
    // Lowercase on purpose: it still matches the stored "LLAMADA" because the text is uppercased
    // before it is compared, which is why "the same capture" expects no mark.
    c.texto = "llamada";
    c.resultado = "Promete pagar";
    return c;
}

// Each case changes one value, either in the stored note or in the capture, and says whether the
// note must end up marked.
TEST(AplicaCaptura, SoloUnValorQueCambiaMarcaLaNotaYLosTextosVanEnMayusculasYAcotados)
{
    const std::string largo(300, 'x');
    const struct Caso
    {
        const char* nombre;
        // A plain function pointer is enough because none of the lambdas capture anything.
        void (*cambia)(cGestion&, cCapturaGestion&);
        bool modificado;
    } casos[] = {
        {"the same capture", [](cGestion&, cCapturaGestion&) {}, false},
        {"another loan", [](cGestion&, cCapturaGestion& c) { c.prestamoid = 10; }, true},
        {"another date", [](cGestion&, cCapturaGestion& c) { c.fechagestion = cFecha(2025, 11, 4); }, true},
        {"another validity", [](cGestion&, cCapturaGestion& c) { c.fechavigencia = cFecha(2026, 11, 10); }, true},
        {"another text", [](cGestion&, cCapturaGestion& c) { c.texto = "visita"; }, true},
        {"another result", [](cGestion&, cCapturaGestion& c) { c.resultado = "pagó"; }, true},
        {"entero1 not 0", [](cGestion& n, cCapturaGestion&) { n.entero1 = 2; }, true},
        {"entero3 not 0", [](cGestion& n, cCapturaGestion&) { n.entero3 = 2; }, true},
        {"entero11 not 1", [](cGestion& n, cCapturaGestion&) { n.entero11 = 0; }, true},
        {"entero14 not 0", [](cGestion& n, cCapturaGestion&) { n.entero14 = 4; }, true},
        {"a stored empty date", [](cGestion& n, cCapturaGestion&) { n.fechagestion = cFecha(""); }, true},
    };
    // Whatever a case changed, the entero fields come out as 0, 0, 1 and 0, and the loan, date and
    // text follow the capture; a case that had changed one of them is still marked.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cGestion nota = NotaGuardada();
        cCapturaGestion captura = CapturaIgual();
        c.cambia(nota, captura);
        AplicaCaptura(nota, captura);
        EXPECT_EQ(nota.modificado, c.modificado);
        EXPECT_EQ(nota.entero1, 0);
        EXPECT_EQ(nota.entero3, 0);
        EXPECT_EQ(nota.entero11, 1);
        EXPECT_EQ(nota.entero14, 0);
        EXPECT_EQ(nota.prestamoid, captura.prestamoid);
        // Dates are compared through their textoAmd text.
        EXPECT_STREQ(nota.fechagestion.textoAmd, captura.fechagestion.textoAmd);
        EXPECT_STREQ(nota.texto, ALatin1(Mayusculas(captura.texto)).c_str());
    }

    // Accents stay, as ISO-8859-1 capitals.
    cGestion nota = NotaGuardada();
    cCapturaGestion captura = CapturaIgual();
    captura.resultado = wxString::FromUTF8("pagó a la señora");
    AplicaCaptura(nota, captura);
    EXPECT_STREQ(nota.resultado, "PAG\xD3 A LA SE\xD1ORA");

    // Texts of up to 2000 characters are cut to the note's widths, and the
    // same long text again is no change.
    captura.texto = wxString(2000, 'a');
    captura.resultado = wxString(2000, 'b');
    AplicaCaptura(nota, captura);
    // The 2000 characters are cut to 255 for texto and to 257 for resultado.
    EXPECT_EQ(std::strlen(nota.texto), 255u);
    EXPECT_EQ(std::strlen(nota.resultado), 257u);
    EXPECT_EQ(std::string(nota.texto), std::string(255, 'A'));
    // The flag is cleared so that only the second apply is measured: the cut capture equals the
    // cut text already stored, so nothing is marked.
    nota.modificado = false;
    AplicaCaptura(nota, captura);
    EXPECT_FALSE(nota.modificado);
}

} // namespace
