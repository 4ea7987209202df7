#ifndef KAVRO_SHELL_KAVRO_H
#define KAVRO_SHELL_KAVRO_H

// The application: names the configuration store, creates the main window
// (which runs the login), loads the help book and shows the splash screen
// with the main window.

#include <wx/app.h>

#include <memory>

class wxLocale;

class Kavro : public wxApp
{
public:
    ~Kavro() override;
    bool OnInit() override;
    // The help controller goes before the store it keeps its window
    // settings in.
    int OnExit() override;

private:
    std::unique_ptr<wxLocale> m_idioma;
};

#endif
