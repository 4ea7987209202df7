#ifndef KAVRO_PLATFORM_PROGRAMAS_H
#define KAVRO_PLATFORM_PROGRAMAS_H

// Outside programs (pdftk): run with an argument list, never through a
// shell, so no file name can change what the command does. The caller waits
// for the program to end and gets its exit status; several may be started
// before the first is waited for.

#include <sys/types.h>

#include <string>
#include <vector>

// Starts argumentos[0] (looked up on PATH when it holds no slash) with the
// remaining arguments and returns at once with the child's id, -1 when it
// could not be started. entorno holds settings "NAME=value" for the program
// alone, in place of the process's own of the same name. entrada is a file
// descriptor the program reads as its standard input, from where it stands
// (-1: standard input closed, reading /dev/null).
pid_t ArrancaPrograma(const std::vector<std::string>& argumentos, const std::vector<std::string>& entorno = {},
                      int entrada = -1);

// Waits until a program started by ArrancaPrograma ends. Returns its exit
// status; -1 when it was not started (pid -1) or did not end by itself (a
// signal).
int EsperaPrograma(pid_t pid);

// ArrancaPrograma, then EsperaPrograma.
int EjecutaPrograma(const std::vector<std::string>& argumentos, const std::vector<std::string>& entorno = {},
                    int entrada = -1);

#endif
