// Test main shared by every test program: starts the toolkit (the test
// script runs it under Xvfb) so that tests may build real windows, then runs
// the GoogleTest cases.

#include "platform/Idioma.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <clocale>
#include <cstdio>

namespace {

class AplicacionDePrueba : public wxApp
{
public:
    bool OnInit() override
    {
        // The program's own language: Spanish stock buttons and libpq texts.
        m_idioma = IniciaIdioma();
        wxInitAllImageHandlers();
        return true;
    }

private:
    std::unique_ptr<wxLocale> m_idioma;
};

// A toolkit assertion fails the running test instead of opening a dialog
// that nobody would answer.
void AsercionDelToolkit(const wxString& archivo, int linea, const wxString& funcion, const wxString& condicion,
                        const wxString& mensaje)
{
    ADD_FAILURE_AT(archivo.utf8_string().c_str(), linea)
        << "toolkit assertion " << condicion.utf8_string() << " in " << funcion.utf8_string() << ": "
        << mensaje.utf8_string();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    wxSetAssertHandler(AsercionDelToolkit);
    wxApp::SetInstance(new AplicacionDePrueba);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "the toolkit did not start (is DISPLAY set?)\n");
        return 2;
    }
    // Toolkit log messages go to standard error: a log window or box at the
    // end of the run would wait for an answer nobody gives.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const int resultado = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return resultado;
}
