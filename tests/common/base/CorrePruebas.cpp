#include "CorrePruebas.h"

#include "platform/Idioma.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cstdio>
#include <memory>

namespace {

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

int CorrePruebas(int argc, char** argv, wxAppConsole* aplicacion)
{
    testing::InitGoogleTest(&argc, argv);
    wxSetAssertHandler(AsercionDelToolkit);
    if (aplicacion)
        wxAppConsole::SetInstance(aplicacion);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "the toolkit did not start (is DISPLAY set?)\n");
        return 2;
    }
    int resultado = 2;
    {
        // The program's own language: Spanish stock buttons and libpq texts.
        const std::unique_ptr<wxLocale> idioma = IniciaIdioma();
        wxAppConsole* aplicacionIniciada = wxAppConsole::GetInstance();
        if (aplicacionIniciada->CallOnInit()) {
            // Toolkit log messages go to standard error: a log window or box
            // at the end of the run would wait for an answer nobody gives.
            delete wxLog::SetActiveTarget(new wxLogStderr);
            resultado = RUN_ALL_TESTS();
            aplicacionIniciada->OnExit();
        } else {
            std::fprintf(stderr, "the test application did not start\n");
        }
    }
    wxEntryCleanup();
    return resultado;
}
