#ifndef KAVRO_SHELL_CONFIGURACION_H
#define KAVRO_SHELL_CONFIGURACION_H

// The connection settings in the configuration store, group "/Login": eight
// text keys, one per setting global. No password is ever stored.

// Reads the eight keys into their globals with the store's current path left
// at "/Login"; a missing key is created empty (the store records defaults).
// The store is flushed, so the keys are on disk even when the program ends
// at the login.
void LeeLogin();

// Writes the eight keys from their globals, with absolute paths, and flushes.
void GuardaLogin();

#endif
