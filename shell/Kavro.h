#ifndef KAVRO_SHELL_KAVRO_H
#define KAVRO_SHELL_KAVRO_H

// The application: names the configuration store, creates the main window
// (which runs the login), loads the help book and shows the splash screen
// with the main window.

#include <wx/app.h>

#include <memory>

class wxHtmlHelpController;
class wxLocale;

// The help controller on the book "ayuda.zip" of the working folder; the
// dialogs show their sections through it.
extern wxHtmlHelpController* gAyuda;

// Creates gAyuda and adds the book; a missing book shows nothing. The help
// window's settings live in memory only, never in the configuration store.
void IniciaAyuda();
// Deletes gAyuda, with its help window, at the end of the program.
void TerminaAyuda();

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
