// The program's entry: the toolkit creates the one Kavro object.

#include "shell/Kavro.h"

wxIMPLEMENT_APP(Kavro);
