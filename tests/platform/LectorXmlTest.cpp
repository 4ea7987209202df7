#include "platform/LectorXml.h"

#include "MarcadoPdf.h"

#include <gtest/gtest.h>

using marcado::Escribe;
using marcado::Escrito;
using marcado::TodoElTexto;

namespace {

// Entities, character references, CDATA sections, comments and processing
// instructions, as the page shows what the reader made of them.
TEST(LectorXml, ReferenciasSeccionesYComentarios)
{
    const marcado::TextoEsperado casos[] = {
        {L"&lt;menor&gt; &amp; &quot;&apos; &#233;xito &#xF1;and&#250;", {"<menor> & \"' éxito ñandú"}, {}},
        {L"<![CDATA[<b>literal</b>]]><!-- comentario --><?proceso algo?>", {"<b>literal</b>"}, {"comentario", "proceso"}},
        {L"Depósito ÑANDÚ acción", {"Depósito ÑANDÚ acción"}, {}},
        {L"[uno] ]]dos a]b <b>x]</b>]", {"[uno] ]]dos a]b x]]"}, {}},
        // One text from pieces that lie apart in the markup.
        {L"uno<!-- fuera -->dos<?pi?>tres y <![CDATA[cuatro]]>&#x21;", {"unodostres y cuatro!"}, {"fuera"}},
        {L"&amp;antes<![CDATA[ y ]]>despu&#233;s <b>fin</b>", {"&antes y después fin"}, {}},
        {L"", {}, {}},
    };
    marcado::CompruebaTextos(casos);
}

// Character references inside attribute values, in either kind of quotes.
TEST(LectorXml, ReferenciasEnValoresDeAtributos)
{
    const marcado::FuenteEsperada casos[] = {
        {L"<font face=\"co&#117;r&#x69;er\">referencias</font>", "Courier WinAnsi"},
        {L"<font face='t&#105;mes'>comillas</font>", "Times-Roman WinAnsi"},
    };
    marcado::CompruebaFuentes(casos);
}

// An ill-formed text is refused whole: the document is left empty and the
// page gets nothing of it, not even what came before the fault.
TEST(LectorXml, TextoMalFormadoNoEscribeNada)
{
    std::wstring profundo;
    for (int i = 0; i < 5000; ++i)
        profundo += L"<b>";
    profundo += L"FUGA";
    for (int i = 0; i < 5000; ++i)
        profundo += L"</b>";
    const std::wstring casos[] = {
        L"<p>FUGA",
        L"<b>FUGA<i></b></i>",
        L"<p>FUGA</p></p>",
        L"</p>FUGA",
        L"<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><p>FUGA &e;</p>",
        L"<!DOCTYPE r [<!ENTITY e \"FUGA\">]><p>&e;</p>",
        L"<p>FUGA&nbsp;</p>",
        L"<p>FUGA &e;</p>",
        L"<td align=right>FUGA</td>",
        L"<p align=\"1\" align=\"2\">FUGA</p>",
        L"<p align=\"a<b\">FUGA</p>",
        L"FUGA & suelto",
        L"FUGA <",
        L"<p>FUGA &#0;</p>",
        L"<p>FUGA y m\x01s</p>",
        L"<p>FUGA]]>m\u00e1s</p>",
        L"<p>FUGA &#x110000;</p>",
        L"<p>FUGA <![CDATA[ abierto</p>",
        L"<p>FUGA <!-- abierto</p>",
        profundo,
    };
    lectura::CarpetaTemporal carpeta;
    for (const std::wstring& c : casos) {
        SCOPED_TRACE(wxString(c).utf8_string().substr(0, 80));
        cDocumentoXml xml;
        EXPECT_FALSE(xml.Lee(c));
        EXPECT_EQ(xml.Raiz().PrimerHijo(), -1);
        const Escrito e = Escribe(carpeta, c);
        EXPECT_FALSE(e.correcto);
        EXPECT_EQ(lectura::Paginas(e.pdf), 1);
        EXPECT_EQ(TodoElTexto(e.pdf).find("FUGA"), std::string::npos);
    }
}

} // namespace
