#include "Programas.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int EjecutaPrograma(const std::vector<std::string>& argumentos)
{
    if (argumentos.empty() || argumentos[0].empty())
        return -1;
    std::vector<char*> argv;
    argv.reserve(argumentos.size() + 1);
    for (const std::string& a : argumentos)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The program reads nothing from the cashier's terminal.
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], &acciones, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acciones);
    if (error != 0)
        return -1;

    int estado = 0;
    while (waitpid(pid, &estado, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}
