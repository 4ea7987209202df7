#ifndef KAVRO_TESTS_CORREPRUEBAS_H
#define KAVRO_TESTS_CORREPRUEBAS_H

// The body of every test program's main: starts the toolkit with the given
// application object (nullptr: the toolkit's own console one, for the tests
// that need no window), in the program's Spanish locale, turns toolkit
// assertions into test failures and its log into standard error, runs the
// GoogleTest cases and shuts the toolkit down.

class wxAppConsole;

int CorrePruebas(int argc, char** argv, wxAppConsole* aplicacion);

#endif
