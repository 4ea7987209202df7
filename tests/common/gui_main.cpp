// Test main of the programs whose tests build real windows: starts the
// toolkit's GUI (the test script runs it under Xvfb), then runs the
// GoogleTest cases.

#include "CorrePruebas.h"

#include <wx/app.h>
#include <wx/image.h>

namespace {

class AplicacionDePrueba : public wxApp
{
public:
    bool OnInit() override
    {
        wxInitAllImageHandlers();
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    return CorrePruebas(argc, argv, new AplicacionDePrueba);
}
