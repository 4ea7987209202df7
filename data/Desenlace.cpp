#include "data/Desenlace.h"

#include "data/Conexion.h"
#include "data/Espera.h"
#include "data/Excepcion.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Sesion.h"
#include "data/Traza.h"

#include <wx/config.h>

#include <algorithm>

namespace {

// The session's identity as last read, and the connection it was read on.
PGconn* gConexionLeida = nullptr;
cSesionServidor gSesionLeida;

// Without a settings store the registration in doubt lives in memory only.
std::optional<cRegistroDudoso> gEnMemoria;

// The settings store's group of the session's user.
wxString Grupo()
{
    wxString usuario = gUsuario.empty() ? wxString("_") : gUsuario;
    usuario.Replace("/", "_");
    return "/TransaccionDudosa/" + usuario;
}

// A notice processor that drops what the server says besides its answer
// (the warning of a session that did not end within the wait).
void Calla(void*, const char*) {}

} // namespace

cSesionServidor SesionActual()
{
    if (ConexionCaida())
        return {};
    const int pid = PQbackendPID(gConexion);
    if (gConexionLeida == gConexion && gSesionLeida.pid == pid && !gSesionLeida.inicio.empty())
        return gSesionLeida;
    // Part of the session's set-up, as the search path is: not traced.
    Llama("select extract(epoch from a.backend_start)::text from pg_stat_activity a where a.pid = pg_backend_pid()",
          cParametros(), Traza::Ninguna);
    cSesionServidor sesion;
    if (Filas(gResultado) >= 1) {
        sesion.pid = pid;
        sesion.inicio = cLectorFila(gResultado, 0).Valor(0);
    }
    LimpiaResultado();
    if (!sesion.inicio.empty()) {
        gConexionLeida = gConexion;
        gSesionLeida = sesion;
    }
    return sesion;
}

int EsperaDesenlace()
{
    return std::max(1, gEsperaRespuesta) * 1000 / 3;
}

namespace {

// What a failed step of the resolution means: a late reply or a lost
// connection leaves the question open, and so does a refusal (its words are
// the cause).
cDesenlace Fallo(const PGresult* r)
{
    cDesenlace d;
    d.causa = ErrorDe(r).Texto();
    return d;
}

} // namespace

cDesenlace ResuelveConfirmacion(const cRegistroDudoso& dudoso, int espera)
{
    try {
        AseguraConexion();
    } catch (const cExcepcion& error) {
        return {Desenlace::Desconocido, error.Texto(), {}};
    }

    // The session that sent the COMMIT is ended, when it still lives, and
    // waited for: once its process is gone, nothing it received can be
    // committed any more. It is known by its process id and its start, so
    // that no other session that got the same id is touched.
    if (dudoso.sesion.pid > 0 && !dudoso.sesion.inicio.empty()) {
        const PQnoticeProcessor antes = PQsetNoticeProcessor(gConexion, Calla, nullptr);
        Llama("select pg_terminate_backend(a.pid, $3::bigint) from pg_stat_activity a "
              "where a.pid = $1::integer and extract(epoch from a.backend_start) = $2::numeric "
              "and a.usename = session_user and a.pid <> pg_backend_pid()",
              cParametros().Entero(dudoso.sesion.pid).Texto(dudoso.sesion.inicio.c_str()).Entero(espera));
        if (gConexion != nullptr)
            PQsetNoticeProcessor(gConexion, antes, nullptr);
        if (!ResultadoCorrecto(gResultado)) {
            const cDesenlace d = Fallo(gResultado);
            LimpiaResultado();
            return d;
        }
        // No row: it was gone already. "f": it is still there after the wait.
        const bool sigue = Filas(gResultado) >= 1 && std::string(cLectorFila(gResultado, 0).Valor(0)) == "f";
        LimpiaResultado();
        if (sigue)
            return {Desenlace::EnEspera, wxString(), {}};
    }

    // The server's answer waits on the transaction's row for any database
    // transaction that still holds it.
    Llama("select * from fdesenlacetransaccion($1::integer, $2::integer)",
          cParametros().Entero(dudoso.transaccionid).Entero(espera));
    if (!ResultadoCorrecto(gResultado)) {
        const char* estado = PQresultErrorField(gResultado, PG_DIAG_SQLSTATE);
        const bool bloqueada = estado != nullptr && std::string(estado) == "55P03";
        const cDesenlace d = bloqueada ? cDesenlace{Desenlace::EnEspera, wxString(), {}} : Fallo(gResultado);
        LimpiaResultado();
        return d;
    }
    const int folios = EnteroDe(cLectorFila(gResultado, 0).Valor(0));
    LimpiaResultado();
    return {folios > 0 ? Desenlace::Registrada : Desenlace::NoRegistrada, wxString(), {}};
}

cDesenlace DecideRegistroDudoso(const cRegistroDudoso& dudoso, int espera)
{
    cDesenlace desenlace = ResuelveConfirmacion(dudoso, espera);
    if (desenlace.estado == Desenlace::Registrada || desenlace.estado == Desenlace::NoRegistrada)
        OlvidaRegistroDudoso();
    if (desenlace.estado == Desenlace::Registrada)
        desenlace.folio = LeeFolioRegistrado(dudoso.transaccionid);
    return desenlace;
}

std::optional<cRegistroDudoso> RegistroDudoso()
{
    wxConfigBase* ajustes = wxConfigBase::Get(false);
    if (ajustes == nullptr)
        return gEnMemoria;
    // Looked for before anything is read: reading a key of a group that is
    // not there would make the group.
    const wxString grupo = Grupo();
    long transaccion = 0;
    if (!ajustes->HasGroup(grupo) || !ajustes->Read(grupo + "/Transaccion", &transaccion) || transaccion < 1)
        return std::nullopt;
    // Another server or database would answer for another transaction of
    // the same number.
    if (ajustes->Read(grupo + "/Servidor", wxString()) != gServidor ||
        ajustes->Read(grupo + "/Puerto", wxString()) != gPuerto || ajustes->Read(grupo + "/BD", wxString()) != gBD)
        return std::nullopt;
    cRegistroDudoso dudoso;
    dudoso.transaccionid = static_cast<int>(transaccion);
    long pid = 0;
    ajustes->Read(grupo + "/Sesion", &pid);
    dudoso.sesion.pid = static_cast<int>(pid);
    dudoso.sesion.inicio = ajustes->Read(grupo + "/InicioSesion", wxString()).ToStdString();
    dudoso.fecha = cFecha(ajustes->Read(grupo + "/Fecha", wxString()).ToStdString().c_str());
    dudoso.cliente = ajustes->Read(grupo + "/Cliente", wxString());
    return dudoso;
}

void GuardaRegistroDudoso(const cRegistroDudoso& dudoso)
{
    wxConfigBase* ajustes = wxConfigBase::Get(false);
    if (ajustes == nullptr) {
        gEnMemoria = dudoso;
        return;
    }
    const wxString grupo = Grupo();
    ajustes->Write(grupo + "/Transaccion", static_cast<long>(dudoso.transaccionid));
    ajustes->Write(grupo + "/Sesion", static_cast<long>(dudoso.sesion.pid));
    ajustes->Write(grupo + "/InicioSesion", wxString(dudoso.sesion.inicio));
    ajustes->Write(grupo + "/Fecha", wxString(dudoso.fecha.textoAmd));
    ajustes->Write(grupo + "/Cliente", dudoso.cliente);
    ajustes->Write(grupo + "/Servidor", gServidor);
    ajustes->Write(grupo + "/Puerto", gPuerto);
    ajustes->Write(grupo + "/BD", gBD);
    // On disk at once: the program may not end normally.
    ajustes->Flush();
}

void OlvidaRegistroDudoso()
{
    gEnMemoria.reset();
    wxConfigBase* ajustes = wxConfigBase::Get(false);
    if (ajustes == nullptr)
        return;
    ajustes->DeleteGroup(Grupo());
    // The group above it goes with its last user.
    if (ajustes->HasGroup("/TransaccionDudosa")) {
        const wxString antes = ajustes->GetPath();
        ajustes->SetPath("/TransaccionDudosa");
        const bool vacio = ajustes->GetNumberOfGroups() == 0 && ajustes->GetNumberOfEntries() == 0;
        ajustes->SetPath(antes);
        if (vacio)
            ajustes->DeleteGroup("/TransaccionDudosa");
    }
    ajustes->Flush();
}
