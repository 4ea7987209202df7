/*
 * Tests of the collection-notes list dialog dlgGGestion, driven by keyboard, mouse and captured
 * dialogs against the data that the PruebaGestion fixture sets up. Most tests build the dialog and
 * find the test client by key with F3. They then check the grid of notes, the server calls seen
 * since the last MarcaInicio (Llamadas, Nombres) and the boxes recorded while a CapturaDialogos is
 * alive. F4 opens the dlgGestion editor on a new note, F5 or a double click opens the chosen note,
 * and the print tool sends the server-composed text to a test print queue. The free helpers read
 * the grid, count print jobs, find the printer list and fill the editor.
 */
#include "Anchos.h"
#include "CapturaDialogos.h"
#include "ColaDePrueba.h"
#include "DialogosReales.h"
#include "LibroAyuda.h"
#include "PruebaGestion.h"
#include "Raton.h"
#include "Teclado.h"
#include "data/Conexion.h"
#include "data/Lectura.h"
#include "data/Sesion.h"
#include "loans/dlgGGestion.h"
#include "loans/dlgGestion.h"

#include <gtest/gtest.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

// Texts of the three error boxes: F4 with no client, F5 with no row chosen, and the print tool
// with no row chosen, in the order the first test triggers them.
const wxString kSinCliente = "Debe seleccionar primeramente al cliente !!!";
const wxString kEditar = "Seleccione el registro a Editar";
const wxString kImprimir = "Seleccione el registro a imprimir";

using Filas = std::vector<std::vector<wxString>>;

// Copies the grid row by row and column by column, so a whole grid compares with one EXPECT_EQ
// against a Filas literal; an empty grid gives an empty vector.
Filas Contenido(const wxGrid* g)
{
    Filas filas;
    for (int r = 0; r < g->GetNumberRows(); ++r) {
        std::vector<wxString> fila;
        for (int c = 0; c < g->GetNumberCols(); ++c)
            fila.push_back(g->GetCellValue(r, c));
        filas.push_back(fila);
    }
    return filas;
}

// The jobs the scheduler took on one queue (other tests print at the same
// time on queues of their own).
size_t TrabajosEn(const std::string& cola)
{
    size_t n = 0;
    // Every job on this queue must carry the title "Recibo"; jobs on other queues are neither
    // counted nor checked.
    for (const cTrabajoVisto& t : TrabajosDelPlanificador())
        if (t.cola == cola) {
            EXPECT_EQ(t.titulo, "Recibo");
            ++n;
        }
    return n;
}

// Returns the first direct child that is a wxListView, or nullptr; the printer-choice dialog is
// searched this way to pick the test queue by name.
wxListView* ListaDe(wxDialog* dialogo)
{
    for (wxWindow* hijo : dialogo->GetChildren())
        if (auto* lista = dynamic_cast<wxListView*>(hijo))
            return lista;
    return nullptr;
}

// The editor's event "Carta de cobranza" and the client's second loan,
// chosen as the lists tell it.
void EligeEventoYPrestamo(dlgGestion* e)
{
    // SetSelection alone sends no event in wxWidgets, so the matching combobox event is built and
    // processed by hand, with SetInt carrying the same index the control now shows.
    e->Evento()->SetSelection(3);
    wxCommandEvent evento(wxEVT_COMBOBOX, ID_GESTION_EVENTO);
    evento.SetInt(3);
    e->ProcessWindowEvent(evento);
    // The same pairing for the loan list: index 1 is the client's second current loan.
    e->Prestamo()->SetSelection(1);
    wxCommandEvent prestamo(wxEVT_COMBOBOX, ID_GESTION_PRESTAMO);
    prestamo.SetInt(1);
    e->ProcessWindowEvent(prestamo);
}

// Fixture for the list dialog; it inherits the client, key, notes and loans from PruebaGestion.
class PruebaGGestion : public PruebaGestion
{
protected:
    // The list open with the test's client found by its key, typed in
    // small letters after the initial "01".
    void AbreConCliente(dlgGGestion& d)
    {
        // Keys reach the dialog only once it is active, so the test stops here if activation
        // fails.
        ASSERT_TRUE(teclado::Activa(d));
        d.Clave()->SetFocus();
        d.Clave()->SetInsertionPointEnd();
        // The field already holds "01", so only the rest of the key is typed, in lower case. For
        // example, a key "01ABC" is typed as "abc", which shows the lookup accepts lower case.
        teclado::Escribe(wxString(clave.substr(2)).Lower());
        teclado::Pulsa(d, WXK_F3);
        // F3 must have found the client before MarcaInicio, so later call checks see only what
        // follows the opening.
        ASSERT_EQ(d.ClienteId(), cliente);
        MarcaInicio();
    }

    // Builds an expected grid row in column order ID, Serie, Fecha, Prestamo, Vigencia, Evento;
    // the event is read as UTF-8 because names such as "Llamada telefónica" carry accents.
    std::vector<wxString> Fila(int nota, const char* serie, const char* fecha, const std::string& prestamo,
                               const char* vigencia, const char* evento)
    {
        return {wxString::Format("%d", nota), serie, fecha, prestamo, vigencia, wxString::FromUTF8(evento)};
    }
};

TEST_F(PruebaGGestion, AlAbrirNoHayClienteYNuevoEditarEImprimirLoDicen)
{
    dlgGGestion d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    EXPECT_EQ(d.GetTitle(), "Gestion de cobranza");
    EXPECT_EQ(d.Clave()->GetValue(), "01");
    EXPECT_TRUE(d.Clave()->HasFocus());
    EXPECT_EQ(d.Nombre()->GetValue(), "");
    EXPECT_EQ(d.Nombre()->GetBackgroundColour(), wxColour(237, 236, 235));
    EXPECT_EQ(d.Nombre()->GetForegroundColour(), wxColour(0, 0, 255));
    wxGrid* g = d.Notas();
    EXPECT_EQ(g->GetNumberRows(), 0);
    ASSERT_EQ(g->GetNumberCols(), 6);
    // Label and width of each column; the ID column has width 0, so it holds the note id without
    // showing it.
    const std::pair<const char*, int> columnas[] = {{"ID", 0},       {"Serie", 100},    {"Fecha", 100},
                                                    {"Prestamo", 100}, {"Vigencia", 100}, {"Evento", 250}};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(g->GetColLabelValue(c), columnas[c].first);
        EXPECT_EQ(g->GetColSize(c), columnas[c].second);
    }
    EXPECT_FALSE(g->IsEditable());

    {
        // Boxes are recorded only while this object lives; the block limits it to the three
        // presses below.
        CapturaDialogos cajas;
        teclado::Pulsa(d, WXK_F4);
        teclado::Pulsa(d, WXK_F5);
        ASSERT_TRUE(ClicHerramienta(*d.Barra(), ID_GGESTION_IMPRIMIR));
        EXPECT_EQ(Vistas(cajas), (Cajas{{"Error", kSinCliente}, {"Error", kEditar}, {"Error", kImprimir}}));
        ASSERT_EQ(cajas.cajas.size(), 3u);
        // The no-client box has no Cancel button, while the edit and print boxes do.
        EXPECT_EQ(cajas.cajas[0].estilo & wxCANCEL, 0);
        EXPECT_NE(cajas.cajas[1].estilo & wxCANCEL, 0);
        EXPECT_NE(cajas.cajas[2].estilo & wxCANCEL, 0);
        // titulos holds every dialog shown; exactly three means neither the editor nor the printer
        // choice opened.
        EXPECT_EQ(cajas.titulos.size(), 3u);   // no editor, no printer choice
    }
    EXPECT_TRUE(Llamadas().empty());
}

// The client's name shows whole, as on the cashier screen.
TEST_F(PruebaGGestion, ElNombreDelClienteSeLeeEntero)
{
    dlgGGestion d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    for (const char* nombre : {"María Guadalupe Hernández López de la Rosa", "Artesanías del Valle S.A. de C.V."})
        EXPECT_TRUE(CabeEntero(d.Nombre(), wxString::FromUTF8(nombre)));
}

TEST_F(PruebaGGestion, BuscarConClaveEnMinusculasMuestraLasNotasYSinElegirFilaNoSeEditaNiImprime)
{
    dlgGGestion d(nullptr);
    ASSERT_TRUE(teclado::Activa(d));
    d.Clave()->SetFocus();
    d.Clave()->SetInsertionPointEnd();
    const wxString minusculas = wxString(clave).Lower();
    teclado::Escribe(minusculas.Mid(2));
    {
        // A key that names a client shows no dialog at all on F3.
        CapturaDialogos ninguno;
        teclado::Pulsa(d, WXK_F3);
        EXPECT_TRUE(ninguno.titulos.empty());
    }
    EXPECT_EQ(d.ClienteId(), cliente);
    // The field keeps the lowercase text as typed, while the lookup receives clave itself.
    EXPECT_EQ(d.Clave()->GetValue(), minusculas);
    EXPECT_EQ(d.Nombre()->GetValue(), wxString::FromUTF8("Prueba Gestión Demo"));
    EXPECT_EQ(Contenido(d.Notas()),
              (Filas{Fila(nota1, "A01", "03/11/2025", referencia1, "10/11/2025", "Llamada telefónica"),
                     Fila(nota2, "A02", "05/11/2025", referencia2, "01/12/2025", "Promesa de pago")}));
    const auto llamadas = Llamadas();
    // Two calls in this order: the client by its key, then the client's notes by the client id.
    ASSERT_EQ(Nombres(), (std::vector<std::string>{"fclientexclave", "sgestioncliente"}));
    EXPECT_EQ(llamadas[0].argumentos, std::vector<std::string>{clave});
    EXPECT_EQ(llamadas[1].argumentos, std::vector<std::string>{std::to_string(cliente)});
    Captura("gestion-lista");

    // Notes are listed but none is chosen yet.
    CapturaDialogos cajas;
    teclado::Pulsa(d, WXK_F5);
    ASSERT_TRUE(ClicHerramienta(*d.Barra(), ID_GGESTION_IMPRIMIR));
    EXPECT_EQ(Vistas(cajas), (Cajas{{"Error", kEditar}, {"Error", kImprimir}}));
    // GestionId 0 means no note is chosen; a listed grid alone does not choose one.
    EXPECT_EQ(d.GestionId(), 0);
}

TEST_F(PruebaGGestion, BuscarSinClaveOSinClienteAbreLaBusquedaYNoQuedaNadaDelClienteAnterior)
{
    dlgGGestion d(nullptr);
    AbreConCliente(d);
    // Clicking a cell of row 1 chooses that row's note, nota2.
    ClicCelda(*d.Notas(), 1, 2);
    ASSERT_EQ(d.GestionId(), nota2);

    // A key that names nobody opens the search; cancelling it gives the
    // initial key back, and no note of the client before is left.
    d.Clave()->ChangeValue("01nadie");
    {
        CapturaDialogos busqueda(wxID_CANCEL);
        teclado::Pulsa(d, WXK_F3);
        EXPECT_EQ(busqueda.titulos, std::vector<wxString>{"Busqueda"});
    }
    // The cancelled search clears the client, the chosen note, the key back to "01", the name and
    // every grid row.
    EXPECT_EQ(d.ClienteId(), 0);
    EXPECT_EQ(d.GestionId(), 0);
    EXPECT_EQ(d.Clave()->GetValue(), "01");
    EXPECT_EQ(d.Nombre()->GetValue(), "");
    EXPECT_EQ(d.Notas()->GetNumberRows(), 0);
    EXPECT_EQ(Nombres(), std::vector<std::string>{"fclientexclave"});
    // Only the client lookup ran, and it received the key in upper case.
    EXPECT_EQ(Llamadas()[0].argumentos, std::vector<std::string>{"01NADIE"});
    {
        CapturaDialogos cajas;
        teclado::Pulsa(d, WXK_F5);
        ASSERT_TRUE(ClicHerramienta(*d.Barra(), ID_GGESTION_IMPRIMIR));
        teclado::Pulsa(d, WXK_F4);
        // The boxes come in the order of the presses; F4 now finds no client.
        EXPECT_EQ(Vistas(cajas), (Cajas{{"Error", kEditar}, {"Error", kImprimir}, {"Error", kSinCliente}}));
    }

    // An empty key opens the search at once; the client chosen there is
    // looked up and listed.
    MarcaInicio();
    d.Clave()->ChangeValue("");
    {
        // The callback leaves the lowercase key in gBusquedaClave, where the search hands back its
        // choice, and the dialog ends with wxID_OK.
        CapturaDialogos busqueda(wxID_OK, [this](wxDialog*) {
            gBusquedaClave = wxString(clave).Lower();
            return wxID_NONE;
        });
        teclado::Pulsa(d, WXK_F3);
        EXPECT_EQ(busqueda.titulos, std::vector<wxString>{"Busqueda"});
    }
    EXPECT_EQ(d.ClienteId(), cliente);
    EXPECT_EQ(d.Notas()->GetNumberRows(), 2);
    EXPECT_EQ(Nombres(), (std::vector<std::string>{"fclientexclave", "sgestioncliente"}));
    // The key taken from the search reaches the lookup as clave, in upper case.
    EXPECT_EQ(Llamadas()[0].argumentos, std::vector<std::string>{clave});
}

TEST_F(PruebaGGestion, ClicEligeLaNotaYF5OElDobleClicLaAbrenEnElEditor)
{
    dlgGGestion d(nullptr);
    AbreConCliente(d);
    std::vector<cGestion> abiertas;
    // Each editor that opens has its note recorded and is closed with Cancel.
    CapturaDialogos editor(wxID_CANCEL, [&](wxDialog* dialogo) {
        if (auto* e = dynamic_cast<dlgGestion*>(dialogo))
            abiertas.push_back(e->Nota());
        return wxID_NONE;
    });
    ClicCelda(*d.Notas(), 1, 3);
    EXPECT_EQ(d.GestionId(), nota2);
    teclado::Pulsa(d, WXK_F5);
    // The double click on row 0 both chooses nota1 and opens it.
    DobleClicCelda(*d.Notas(), 0, 5);
    EXPECT_EQ(d.GestionId(), nota1);
    ASSERT_EQ(abiertas.size(), 2u);
    EXPECT_EQ(abiertas[0].gestionid, nota2);
    EXPECT_FALSE(abiertas[0].nuevo);
    EXPECT_STREQ(abiertas[0].texto, "VISITA AL NEGOCIO");
    EXPECT_EQ(abiertas[1].gestionid, nota1);
    EXPECT_EQ(abiertas[1].prestamoid, prestamo1);
    // Each editor closes into a refresh of the client and its notes.
    const auto nombres = Nombres();
    // Each editor, even a cancelled one, is followed by a fresh read of the client's notes, which
    // is also the last call.
    EXPECT_EQ(std::count(nombres.begin(), nombres.end(), "sgestioncliente"), 2);
    EXPECT_EQ(nombres.back(), "sgestioncliente");
    EXPECT_EQ(d.Notas()->GetNumberRows(), 2);
}

TEST_F(PruebaGGestion, TrasElEditorLaListaMuestraLaNotaNuevaYSoloLasQueHay)
{
    dlgGGestion d(nullptr);
    AbreConCliente(d);

    // F4 opens a new note; saved there, it shows in the list.
    {
        // wxID_YES answers the "Registrar ?" question. The callback fills the editor and saves
        // through its menu event, then returns wxID_OK to close the editor.
        CapturaDialogos editor(wxID_YES, [&](wxDialog* dialogo) {
            auto* e = dynamic_cast<dlgGestion*>(dialogo);
            if (e == nullptr)
                return wxID_NONE;
            EXPECT_TRUE(e->Nota().nuevo);
            EligeEventoYPrestamo(e);
            e->Texto()->ChangeValue("carta entregada");
            wxCommandEvent guardar(wxEVT_MENU, ID_GESTION_GUARDAR);
            e->ProcessWindowEvent(guardar);
            return wxID_OK;
        });
        teclado::Pulsa(d, WXK_F4);
        EXPECT_EQ(Vistas(editor), (Cajas{{"Pregunta", "Registrar ?"},
                                         {wxString::FromUTF8("Información"), "Registro Exitoso"}}));
    }
    // The new note is the highest gestionid among the notes of the client's loans, read straight
    // from the server.
    const std::string nueva = Admin("select max(gestionid) from gestion g join prestamo p using (prestamoid) "
                                    "where p.clienteid = $1::integer",
                                    {std::to_string(cliente)});
    const wxString hoy = wxDateTime::Today().Format("%d/%m/%Y");
    ASSERT_EQ(d.Notas()->GetNumberRows(), 3);
    // The new note is the last row, dated today for both dates, on the second loan, with the event
    // chosen by EligeEventoYPrestamo.
    EXPECT_EQ(Contenido(d.Notas())[2], Fila(std::stoi(nueva), "A01", hoy.c_str(), referencia2, hoy.c_str(),
                                            "Carta de cobranza"));
    // The text typed in lower case is stored in upper case.
    EXPECT_EQ(Columna(std::stoi(nueva), "texto"), "CARTA ENTREGADA");

    // Closed without saving, the list is the same; a note gone from the
    // server is gone from a list that had more rows.
    Admin("delete from gestion where gestionid = $1::integer", {std::to_string(nota1)});
    {
        CapturaDialogos editor(wxID_CANCEL);
        teclado::Pulsa(d, WXK_F4);
        EXPECT_EQ(editor.titulos, std::vector<wxString>{"Gestion de cobranza"});
    }
    EXPECT_EQ(d.Notas()->GetNumberRows(), 2);
    EXPECT_EQ(d.Notas()->GetCellValue(0, 0), wxString::Format("%d", nota2));

    // A refresh whose key names nobody says so and keeps the client.
    d.Clave()->ChangeValue("01NADIE");
    {
        CapturaDialogos editor(wxID_CANCEL);
        teclado::Pulsa(d, WXK_F4);
    }
    // With a key that names nobody, the refresh shows "NO ENCONTRADO" but keeps the client id and
    // its rows.
    EXPECT_EQ(d.Nombre()->GetValue(), "NO ENCONTRADO");
    EXPECT_EQ(d.ClienteId(), cliente);
    EXPECT_EQ(d.Notas()->GetNumberRows(), 2);
}

TEST_F(PruebaGGestion, ImprimirMandaElTextoDelServidorEnUnSoloTrabajo)
{
    // A print queue of the test's own; the test cannot go on unless it is ready.
    cColaDePrueba cola;
    ASSERT_TRUE(cola.Lista());
    dlgGGestion d(nullptr);
    AbreConCliente(d);
    ClicCelda(*d.Notas(), 1, 1);
    ASSERT_EQ(d.GestionId(), nota2);

    // What the server composes, as ISO-8859-1 bytes.
    PGresult* r = PQexecParams(gConexion, "select texto from rgestiontexto($1::integer)", 1, nullptr,
                               std::vector<const char*>{std::to_string(nota2).c_str()}.data(), nullptr, nullptr, 0);
    ASSERT_EQ(PQntuples(r), 1);
    // A trailing zero byte is appended because the job received by the queue ends with one.
    const std::string esperado = std::string(PQgetvalue(r, 0, 0)) + std::string(1, '\0');
    PQclear(r);
    EXPECT_NE(esperado.find("Prueba Gesti\xF3n Demo"), std::string::npos);
    EXPECT_NE(esperado.find("PAG\xD3 LA MITAD"), std::string::npos);
    MarcaInicio();

    // Selects the row whose text is the test queue's name and leaves the dialog's result to the
    // capture.
    auto eligeCola = [&](wxDialog* dialogo) {
        if (wxListView* lista = ListaDe(dialogo))
            for (long i = 0; i < lista->GetItemCount(); ++i)
                if (lista->GetItemText(i) == wxString(cola.Nombre()))
                    lista->Select(i);
        return wxID_NONE;
    };
    {
        CapturaDialogos impresora(wxID_OK, eligeCola);
        // stdout is captured to read the print trace, which reports success or failure only there.
        testing::internal::CaptureStdout();
        ASSERT_TRUE(ClicHerramienta(*d.Barra(), ID_GGESTION_IMPRIMIR));
        const std::string traza = testing::internal::GetCapturedStdout();
        EXPECT_EQ(impresora.titulos, std::vector<wxString>{"Imprimir"});
        EXPECT_NE(traza.find("se mando a la impresora correctamente"), std::string::npos) << traza;
    }
    const auto recibido = cola.Recibido(0);
    ASSERT_TRUE(recibido.has_value());
    EXPECT_EQ(*recibido, esperado);
    // One click gives exactly one job on this queue.
    EXPECT_EQ(TrabajosEn(cola.Nombre()), 1u);
    const auto llamadas = Llamadas();
    ASSERT_EQ(Nombres(), std::vector<std::string>{"rgestiontexto"});
    EXPECT_EQ(llamadas[0].argumentos, std::vector<std::string>{std::to_string(nota2)});

    // A cancelled printer choice prints nothing.
    {
        // Cancelling the printer choice logs "no se pudo abrir impresora" and sends no job.
        CapturaDialogos impresora(wxID_CANCEL);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(ClicHerramienta(*d.Barra(), ID_GGESTION_IMPRIMIR));
        const std::string traza = testing::internal::GetCapturedStdout();
        EXPECT_NE(traza.find("no se pudo abrir impresora"), std::string::npos) << traza;
    }
    EXPECT_EQ(TrabajosEn(cola.Nombre()), 1u);
    EXPECT_EQ(cola.Recibidos(), 1u);

    // A note the server no longer has prints as one zero byte.
    Admin("delete from gestion where gestionid = $1::integer", {std::to_string(nota2)});
    {
        CapturaDialogos impresora(wxID_OK, eligeCola);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(ClicHerramienta(*d.Barra(), ID_GGESTION_IMPRIMIR));
        testing::internal::GetCapturedStdout();
    }
    const auto vacio = cola.Recibido(1);
    ASSERT_TRUE(vacio.has_value());
    EXPECT_EQ(*vacio, std::string(1, '\0'));
    EXPECT_EQ(cola.Recibidos(), 2u);
    EXPECT_EQ(TrabajosEn(cola.Nombre()), 2u);

    // A queue that refuses the job: one "Error" box with the print system's
    // reason, not the silence of a success.
    ASSERT_TRUE(cola.Rechaza());
    {
        CapturaDialogos impresora(wxID_OK, eligeCola);
        testing::internal::CaptureStdout();
        ASSERT_TRUE(ClicHerramienta(*d.Barra(), ID_GGESTION_IMPRIMIR));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(impresora.titulos, (std::vector<wxString>{"Imprimir", "Error"}));
        ASSERT_EQ(impresora.cajas.size(), 1u);
        const wxString& mensaje = impresora.cajas[0].mensaje;
        // The box names the queue and then gives the print system's reason.
        EXPECT_TRUE(mensaje.StartsWith(wxString::FromUTF8("No se imprimió el texto en ") + cola.Nombre())) << mensaje;
        EXPECT_NE(mensaje.Find(wxString::FromUTF8("La impresora no aceptó el trabajo: ")), wxNOT_FOUND) << mensaje;
    }
    // The refused job adds nothing to the count.
    EXPECT_EQ(TrabajosEn(cola.Nombre()), 2u);
}

// Note after note saved with the keyboard: the editor, its question and its
// success box open and close for real, and the list has the keyboard after
// each save, so the next F4 works without a click.
TEST_F(PruebaGGestion, LaListaTieneElTecladoTrasCadaNotaGuardada)
{
    dlgGGestion d(nullptr);
    AbreConCliente(d);
    const int antes = d.Notas()->GetNumberRows();
    for (int vez = 1; vez <= 4; ++vez) {
        SCOPED_TRACE(vez);
        // Each dialog runs for real and is answered with keys. The editor is filled and saved with
        // F10, the question gets Yes by focus and space, and any other box (the success box) gets
        // Enter.
        DialogosReales reales([](wxDialog* dialogo) {
            if (auto* e = dynamic_cast<dlgGestion*>(dialogo)) {
                EligeEventoYPrestamo(e);
                e->Texto()->SetFocus();
                DialogosReales::Tecla(WXK_F10);
            } else if (wxWindow* si = dialogo->FindWindow(wxID_YES)) {
                si->SetFocus();
                DialogosReales::Tecla(WXK_SPACE);
            } else {
                DialogosReales::Tecla(WXK_RETURN);
            }
        });
        // The simulated F4 goes to whatever has the focus, so the list must be active before it is
        // sent.
        ASSERT_TRUE(d.IsActive()) << "the list lost the keyboard";
        wxUIActionSimulator().Char(WXK_F4);
        // Allows 1500 ms for the editor, the question and the success box to open and close.
        teclado::Espera(1500);
        EXPECT_EQ(reales.titulos, (std::vector<wxString>{"Gestion de cobranza", "Pregunta",
                                                         wxString::FromUTF8("Información")}));
        // Each pass adds exactly one row to the count taken before the loop.
        EXPECT_EQ(d.Notas()->GetNumberRows(), antes + vez);
        EXPECT_TRUE(d.IsActive());
        wxWindow* foco = wxWindow::FindFocus();
        // The focus must sit in a window of the list dialog, not in a closed dialog or nowhere.
        EXPECT_TRUE(foco != nullptr && wxGetTopLevelParent(foco) == &d);
    }
}

TEST_F(PruebaGGestion, F1AbreLaSeccion25)
{
    // Loads the help book; F1 on the list must show section 25.
    LibroAyuda libro(KAVRO_AYUDA_ZIP);
    ASSERT_TRUE(libro.Cargado());
    dlgGGestion d(nullptr);
    EXPECT_TRUE(libro.F1Muestra(d, 25));
}

} // namespace
