/*
 * Keeps the eight connection-setting globals in step with the store's "/Login" group through one
 * table that both the reader and the writer walk, so a key added there is read and saved alike.
 */
#include "shell/Configuracion.h"

#include "data/Sesion.h"

#include <wx/config.h>

namespace {

struct ClaveLogin
{
    const char* nombre;
    wxString* global;
};

// In the order the start-up reads them.
const ClaveLogin kClaves[] = {
    {"Usuario", &gUsuario},   {"Sucursal", &gSucursal},       {"BD", &gBD},
    {"Servidor", &gServidor}, {"Puerto", &gPuerto},           {"BDRemoto", &gBDRemoto},
    {"ServidorRemoto", &gServidorRemoto}, {"PuertoRemoto", &gPuertoRemoto},
};

} // namespace

void LeeLogin()
{
    wxConfigBase* config = wxConfigBase::Get();
    config->SetPath("/Login");
    for (const ClaveLogin& clave : kClaves)
        config->Read(clave.nombre, clave.global, wxString());
    config->Flush();
}

void GuardaLogin()
{
    wxConfigBase* config = wxConfigBase::Get();
    for (const ClaveLogin& clave : kClaves)
        config->Write(wxString("/Login/") + clave.nombre, *clave.global);
    config->Flush();
}
