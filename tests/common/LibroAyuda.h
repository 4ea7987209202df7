#ifndef KAVRO_TESTS_LIBROAYUDA_H
#define KAVRO_TESTS_LIBROAYUDA_H

// The program's help book loaded into a help controller of the test's own,
// put in gAyuda while the object lives (the one before is given back).

#include <gtest/gtest.h>
#include <wx/html/helpctrl.h>
#include <wx/string.h>
#include <wx/toplevel.h>

#include <memory>

class LibroAyuda
{
public:
    explicit LibroAyuda(const wxString& zip);
    ~LibroAyuda();

    bool Cargado() const { return m_cargado; }
    // The page of a section of the book's contents, empty when it has none.
    wxString Pagina(int seccion) const;
    // The page the help window shows, empty when no window is open.
    wxString PaginaAbierta() const;
    // F1 pressed in the window, made active first: success when the help
    // window then shows the page of the section.
    testing::AssertionResult F1Muestra(wxTopLevelWindow& ventana, int seccion) const;

private:
    std::unique_ptr<wxHtmlHelpController> m_controlador;
    wxHtmlHelpController* m_anterior;
    bool m_cargado = false;
};

#endif
