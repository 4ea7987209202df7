// The help book built from resources/ayuda: it loads from the zip, and the
// sections the dialogs open are there with their pages.

#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpdata.h>

#include <map>
#include <memory>

namespace {

class LibroAyuda : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
    }
};

TEST_F(LibroAyuda, HoldsTheSectionsTheDialogsOpen)
{
    wxHtmlHelpData libro;
    ASSERT_TRUE(libro.AddBook(KAVRO_AYUDA_ZIP));

    std::map<int, const wxHtmlHelpDataItem*> porId;
    const wxHtmlHelpDataItems& contenido = libro.GetContentsArray();
    for (size_t i = 0; i < contenido.size(); ++i)
        porId[contenido[i].id] = &contenido[i];

    // 41: the capture dialogs, the password change and the synchronisation;
    // 32: the cashier screen; 25: the collection notes.
    const std::map<int, wxString> secciones = {
        {41, L"Ventanas de captura, contraseña y sincronización"},
        {32, "Registro de movimientos"},
        {25, L"Gestión de cobranza"},
    };
    wxFileSystem fs;
    for (const auto& [id, nombre] : secciones) {
        SCOPED_TRACE(id);
        ASSERT_EQ(porId.count(id), 1u);
        EXPECT_EQ(porId[id]->name, nombre);
        std::unique_ptr<wxFSFile> pagina(fs.OpenFile(porId[id]->GetFullPath()));
        ASSERT_TRUE(pagina) << porId[id]->GetFullPath();
        EXPECT_GT(pagina->GetStream()->GetLength(), 500);
    }
    EXPECT_FALSE(libro.GetIndexArray().empty());
}

} // namespace
