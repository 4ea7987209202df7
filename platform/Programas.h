#ifndef KAVRO_PLATFORM_PROGRAMAS_H
#define KAVRO_PLATFORM_PROGRAMAS_H

// Outside programs (pdftk): run with an argument list, never through a
// shell, so no file name can change what the command does. The caller waits
// for the program to end and gets its exit status.

#include <string>
#include <vector>

// Runs argumentos[0] (looked up on PATH when it holds no slash) with the
// remaining arguments, standard input closed, and waits until it ends.
// Returns its exit status; -1 when it could not be started or did not end
// by itself (a signal). entorno holds settings "NAME=value" for the program
// alone, in place of the process's own of the same name.
int EjecutaPrograma(const std::vector<std::string>& argumentos, const std::vector<std::string>& entorno = {});

#endif
