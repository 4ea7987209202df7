/*
 * Loads a zipped help book into a controller owned by the object, and puts that controller in
 * gAyuda until the object is destroyed, when the earlier controller is restored. F1Muestra looks
 * up a section's page in the book's contents, presses F1 in the activated window and compares that
 * page with the one the help window then shows.
 */
#include "LibroAyuda.h"

#include "Teclado.h"

#include "ui/Ayuda.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>

LibroAyuda::LibroAyuda(const wxString& zip)
    : m_controlador(std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE, nullptr)), m_anterior(gAyuda)
{
    // The archive handler is registered only once per process, so that wxFileSystem can open pages
    // inside the zip.
    static bool conArchivos = false;
    if (!conArchivos) {
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        conArchivos = true;
    }
    m_cargado = m_controlador->AddBook(wxFileName(zip), false);
    gAyuda = m_controlador.get();
}

LibroAyuda::~LibroAyuda()
{
    // The help frame is destroyed first; the controller itself is released with the object.
    if (m_controlador->GetFrame())
        m_controlador->GetFrame()->Destroy();
    gAyuda = m_anterior;
}

wxString LibroAyuda::Pagina(int seccion) const
{
    const wxHtmlHelpDataItems& contenido = m_controlador->GetHelpData()->GetContentsArray();
    for (size_t i = 0; i < contenido.size(); ++i)
        if (contenido[i].id == seccion)
            return contenido[i].page;
    return wxString();
}

wxString LibroAyuda::PaginaAbierta() const
{
    wxHtmlHelpWindow* ventana = m_controlador->GetHelpWindow();
    return ventana ? ventana->GetHtmlWindow()->GetOpenedPage() : wxString();
}

testing::AssertionResult LibroAyuda::F1Muestra(wxTopLevelWindow& ventana, int seccion) const
{
    const wxString pagina = Pagina(seccion);
    if (pagina.empty())
        return testing::AssertionFailure() << "the book has no section " << seccion;
    if (!teclado::Activa(ventana))
        return testing::AssertionFailure() << "the window never became active";
    teclado::Pulsa(ventana, WXK_F1);
    teclado::Espera(200);
    const wxString abierta = PaginaAbierta();
    // Compared by its ending, because the opened location may carry a prefix before the page name.
    if (!abierta.EndsWith(pagina))
        return testing::AssertionFailure() << "the help shows \"" << abierta.utf8_string() << "\", not "
                                           << pagina.utf8_string();
    return testing::AssertionSuccess();
}
