#include "ui/Ayuda.h"

#include "ui/Dialogos.h"

#include <wx/event.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/log.h>
#include <wx/memconf.h>

#include <memory>

wxHtmlHelpController* gAyuda = nullptr;

namespace {

wxConfigBase* gAjustesAyuda = nullptr;

// Whether the page of a section of the book can be read now. A section the
// book does not list is left to the help window.
bool PaginaLegible(int seccion)
{
    const wxString pagina = gAyuda->GetHelpData()->FindPageById(seccion);
    if (pagina.empty())
        return true;
    wxLogNull sinAvisos;
    wxFileSystem archivos;
    std::unique_ptr<wxFSFile> abierta(archivos.OpenFile(pagina));
    return abierta != nullptr && abierta->GetStream() != nullptr && abierta->GetStream()->IsOk();
}

} // namespace

void IniciaAyuda()
{
    static bool conArchivos = false;
    if (!conArchivos) {
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        conArchivos = true;
    }
    gAyuda = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, nullptr);
    // The help window keeps its size and fonts in a store of its own that
    // lives in memory only: the user's configuration store holds the login
    // settings and nothing else.
    if (gAjustesAyuda == nullptr)
        gAjustesAyuda = new wxMemoryConfig;
    gAyuda->UseConfig(gAjustesAyuda);
    // Without the book the help simply has nothing to show.
    wxLogNull sinAvisos;
    if (wxFileExists("ayuda.zip"))
        gAyuda->AddBook(wxFileName("ayuda.zip"), false);
}

void TerminaAyuda()
{
    // The controller writes its window settings into its store as it goes.
    delete gAyuda;
    gAyuda = nullptr;
    delete gAjustesAyuda;
    gAjustesAyuda = nullptr;
}

void MuestraSeccionAyuda(int seccion)
{
    // A book that is missing or could not be read would open an empty
    // window: the cashier is told instead. The book is checked each time:
    // one removed or damaged since the start still lists its sections, but
    // its pages no longer open (and the toolkit would say so in a box of its
    // own over an empty window).
    if (gAyuda == nullptr || gAyuda->GetHelpData()->GetBookRecArray().empty() || !PaginaLegible(seccion)) {
        CajaError(wxString::FromUTF8("No se puede mostrar la ayuda: el archivo ayuda.zip falta en la carpeta del "
                                     "programa o está dañado"));
        return;
    }
    const bool nueva = gAyuda->GetFrame() == nullptr;
    gAyuda->DisplaySection(seccion);
    // A new help window is kept on the screen; later the user places it.
    if (nueva && gAyuda->GetFrame() != nullptr)
        CentraEnPantalla(gAyuda->GetFrame());
}

void OnAyuda(wxCommandEvent&)
{
    MuestraSeccionAyuda(kSeccionAyudaGeneral);
}
