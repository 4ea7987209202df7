// Test main of the programs whose tests open no window: the toolkit's base
// library only, no display needed.

#include "CorrePruebas.h"

int main(int argc, char** argv)
{
    return CorrePruebas(argc, argv, nullptr);
}
