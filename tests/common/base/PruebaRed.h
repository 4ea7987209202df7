#ifndef KAVRO_TESTS_PRUEBARED_H
#define KAVRO_TESTS_PRUEBARED_H

// A demo-database test (Base: demo::PruebaRegistros or demo::PruebaPantalla)
// whose cashier session goes through a relay that can fail like a network.
// The trace is held while the test runs and written out only when it failed,
// with the failures reported meanwhile; the reply limit, the branch and any
// registration left in doubt are put back afterwards.

#include "Intermediario.h"
#include "data/Desenlace.h"
#include "data/Espera.h"
#include "data/Sesion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

template <class Base>
class PruebaRed : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure())
            return;
        Prepara();
        this->pid = SesionPorIntermediario(red);
        ASSERT_NE(this->pid, 0);
        testing::internal::CaptureStdout();
    }

    void TearDown() override
    {
        const std::string salida = testing::internal::GetCapturedStdout();
        if (this->HasFailure())
            std::fputs(salida.c_str(), stdout);
        gEsperaRespuesta = 30;
        gSucursal.clear();
        OlvidaRegistroDudoso();
        Base::TearDown();
    }

    // What the test prepares before the trace is held (loading catalogues,
    // which hold their own).
    virtual void Prepara() {}

    Intermediario red;
};

#endif
