/*
 * Starts outside programs with posix_spawnp and waits for them to end. ArrancaPrograma builds the
 * argument vector and the environment as pointers into the caller's strings and the process's own
 * `environ`, so these must stay unchanged until posix_spawnp returns. EsperaPrograma reaps the
 * child by its id, and EjecutaPrograma chains the two calls.
 */
#include "platform/Programas.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

pid_t ArrancaPrograma(const std::vector<std::string>& argumentos, const std::vector<std::string>& entorno,
                      int entrada)
{
    if (argumentos.empty() || argumentos[0].empty())
        return -1;
    std::vector<char*> argv;
    argv.reserve(argumentos.size() + 1);
    for (const std::string& a : argumentos)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The process's environment, with the given settings in place of the
    // ones of the same name; the program's own environment is not touched.
    std::vector<char*> variables;
    for (char** e = environ; *e != nullptr; ++e) {
        const char* igual = std::strchr(*e, '=');
        // The length taken includes the '='. For example, "PATH=/bin" gives 5, so only a setting
        // that begins with "PATH=" replaces it, and "PATHX=1" does not. An entry with no '=' is
        // compared over its whole length.
        const size_t largo = igual ? static_cast<size_t>(igual - *e) + 1 : std::strlen(*e);
        bool reemplazada = false;
        for (const std::string& v : entorno)
            reemplazada = reemplazada || v.compare(0, largo, *e, largo) == 0;
        if (!reemplazada)
            variables.push_back(*e);
    }
    for (const std::string& v : entorno)
        variables.push_back(const_cast<char*>(v.c_str()));
    variables.push_back(nullptr);

    // The program reads nothing from the cashier's terminal: only the file
    // it is given, if any.
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    if (entrada >= 0)
        posix_spawn_file_actions_adddup2(&acciones, entrada, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&acciones, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns an error number instead of setting errno, so any nonzero result means
    // no child was started.
    const int error = posix_spawnp(&pid, argv[0], &acciones, nullptr, argv.data(), variables.data());
    posix_spawn_file_actions_destroy(&acciones);
    return error == 0 ? pid : -1;
}

int EsperaPrograma(pid_t pid)
{
    if (pid <= 0)
        return -1;
    int estado = 0;
    // A wait cut short by a signal (EINTR) is retried, and any other failure gives -1.
    while (waitpid(pid, &estado, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

int EjecutaPrograma(const std::vector<std::string>& argumentos, const std::vector<std::string>& entorno,
                    int entrada)
{
    return EsperaPrograma(ArrancaPrograma(argumentos, entorno, entrada));
}
