#ifndef KAVRO_TESTS_DISCOLLENO_H
#define KAVRO_TESTS_DISCOLLENO_H

// A disk that takes only so many bytes per file, while the object lives:
// the process's file-size limit is lowered (and the signal it raises is
// ignored), so a write past it fails partway as on a full disk. Programs
// started meanwhile inherit the limit.

#include <sys/resource.h>

#include <csignal>

class DiscoLleno
{
public:
    explicit DiscoLleno(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_anterior);
        m_senal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = m_anterior;
        limite.rlim_cur = bytes;
        m_puesto = setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    ~DiscoLleno()
    {
        setrlimit(RLIMIT_FSIZE, &m_anterior);
        std::signal(SIGXFSZ, m_senal);
    }
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

    bool Puesto() const { return m_puesto; }

private:
    rlimit m_anterior{};
    void (*m_senal)(int) = SIG_DFL;
    bool m_puesto = false;
};

#endif
