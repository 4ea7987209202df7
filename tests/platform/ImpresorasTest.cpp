/*
 * Checks cImpresoraRaw, which sends bytes to a CUPS queue through the steps Abre, IniciaDocumento,
 * IniciaPagina, Escribe and Cierra, and checks DestinosDeImpresion, the list of the scheduler's
 * queues. A cColaDePrueba provides a test queue whose received data can be read back, and the
 * scheduler's job records are polled for each job's final state, title and format. The cases cover
 * raw bytes arriving unchanged, bad names not falling back to the default queue, unfinished jobs
 * cancelled on close, out-of-order steps doing nothing, a rejecting queue's reason, and no
 * connection to the scheduler.
 */
#include "ColaDePrueba.h"
#include "platform/Impresoras.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The scheduler's record of one job, once it has reached one of the final
// states (completed, cancelled, aborted); nothing when it does not.
std::optional<cTrabajoVisto> TrabajoTerminado(int id)
{
    // Polls every 50 ms for up to 30 seconds, because jobs reach their final state after the call
    // returns.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < limite) {
        for (const auto& t : TrabajosDelPlanificador())
            if (t.id == id && t.estado >= IPP_JSTATE_CANCELED)
                return t;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

struct Pasos
{
    bool abre, documento, pagina, escribe;
};

// Runs every step even after one fails and records each result, so tests can see which steps
// refused; Cierra is always called.
Pasos Imprime(cImpresoraRaw& impresora, const std::string& nombre, const std::string& datos)
{
    Pasos p;
    p.abre = impresora.Abre(nombre);
    p.documento = impresora.IniciaDocumento("Recibo");
    p.pagina = impresora.IniciaPagina();
    p.escribe = impresora.Escribe(datos.data(), datos.size());
    impresora.Cierra();
    return p;
}

TEST(ImpresoraRaw, LosBytesLleganSinTocarComoTrabajoRawConSuTitulo)
{
    cColaDePrueba cola;
    ASSERT_TRUE(cola.Lista());
    // Every byte value, printer codes and line ends included: a filter on
    // the way would change some of them.
    std::string datos = "\x1b@Caja 1\r\n";
    // All 256 byte values follow the printer codes, so any change on the way shows as a mismatch.
    for (int b = 0; b < 256; ++b)
        datos.push_back(static_cast<char>(b));

    cImpresoraRaw impresora;
    const Pasos p = Imprime(impresora, cola.Nombre(), datos);
    EXPECT_TRUE(p.abre && p.documento && p.pagina && p.escribe);

    const auto recibido = cola.Recibido(0);
    ASSERT_TRUE(recibido.has_value()) << "nothing reached the printer";
    EXPECT_EQ(*recibido, datos);

    // UltimoTrabajo gives the newest job id, which belongs to the job just printed.
    const auto trabajo = TrabajoTerminado(UltimoTrabajo());
    ASSERT_TRUE(trabajo.has_value());
    EXPECT_EQ(trabajo->cola, cola.Nombre());
    EXPECT_EQ(trabajo->titulo, "Recibo");
    // The raw format shows the job went through without a filter.
    EXPECT_EQ(trabajo->formato, CUPS_FORMAT_RAW);
    EXPECT_EQ(trabajo->estado, IPP_JSTATE_COMPLETED);
}

TEST(ImpresoraRaw, UnNombreVacioODesconocidoNoAbreNadaNiCaeEnLaPredeterminada)
{
    ASSERT_FALSE(ColaPredeterminada().empty()) << "the test scheduler has no default queue";
    // An empty name, an unknown name, a bare slash and a name with a slash must all fail at Abre,
    // and every later step must refuse too.
    for (const std::string nombre : {"", "no-existe", "/", "no-existe/copia"}) {
        SCOPED_TRACE("name \"" + nombre + "\"");
        const int antes = UltimoTrabajo();
        cImpresoraRaw impresora;
        // The two bytes include a NUL, so the data is passed by size rather than as a C string.
        const Pasos p = Imprime(impresora, nombre, std::string("x\0", 2));
        EXPECT_FALSE(p.abre);
        EXPECT_FALSE(p.documento);
        EXPECT_FALSE(p.pagina);
        EXPECT_FALSE(p.escribe);
        // An unchanged newest job id means no job was created.
        EXPECT_EQ(UltimoTrabajo(), antes) << "a job was made";
    }
}

TEST(ImpresoraRaw, UnTrabajoQueNoSeCompletoSeCancelaAlCerrar)
{
    cColaDePrueba cola;
    ASSERT_TRUE(cola.Lista());
    // Closes once with only the job started and once after a page was started; both jobs end
    // cancelled and the queue receives nothing.
    for (const bool conDocumento : {false, true}) {
        SCOPED_TRACE(conDocumento ? "document started" : "job only");
        cImpresoraRaw impresora;
        ASSERT_TRUE(impresora.Abre(cola.Nombre()));
        ASSERT_TRUE(impresora.IniciaDocumento("Recibo"));
        if (conDocumento) {
            ASSERT_TRUE(impresora.IniciaPagina());
        }
        // The id is read before Cierra, while the job still exists as the newest.
        const int id = UltimoTrabajo();
        impresora.Cierra();
        const auto trabajo = TrabajoTerminado(id);
        ASSERT_TRUE(trabajo.has_value());
        EXPECT_EQ(trabajo->estado, IPP_JSTATE_CANCELED);
    }
    EXPECT_EQ(cola.Recibidos(), 0u);
}

TEST(ImpresoraRaw, UnPasoFueraDeOrdenNoHaceNada)
{
    cColaDePrueba cola;
    ASSERT_TRUE(cola.Lista());
    const int antes = UltimoTrabajo();
    cImpresoraRaw impresora;
    // Before Abre every step fails; after Abre, Escribe still fails until a document is started,
    // and no job is made.
    EXPECT_FALSE(impresora.IniciaDocumento("Recibo"));
    EXPECT_FALSE(impresora.IniciaPagina());
    EXPECT_FALSE(impresora.Escribe("x", 1));
    ASSERT_TRUE(impresora.Abre(cola.Nombre()));
    EXPECT_FALSE(impresora.Escribe("x", 1)) << "written before the document";
    EXPECT_EQ(UltimoTrabajo(), antes);
}

TEST(DestinosDeImpresion, SonLasColasDelPlanificadorConLaPredeterminadaMarcada)
{
    const auto destinos = DestinosDeImpresion();
    std::vector<std::string> nombres, predeterminados;
    for (const auto& d : destinos) {
        nombres.push_back(d.nombre);
        if (d.predeterminado)
            predeterminados.push_back(d.nombre);
    }
    auto colas = ColasDelPlanificador();
    std::sort(colas.begin(), colas.end());
    std::sort(nombres.begin(), nombres.end());
    EXPECT_EQ(nombres, colas);
    EXPECT_EQ(predeterminados, std::vector<std::string>{ColaPredeterminada()});

    const auto recibos = std::find_if(destinos.begin(), destinos.end(),
                                      [](const cDestinoImpresion& d) { return d.nombre == "Recibos"; });
    ASSERT_NE(recibos, destinos.end());
    EXPECT_EQ(recibos->descripcion, "Impresora de recibos");
    EXPECT_EQ(recibos->ubicacion, "Caja 1");
}

} // namespace

namespace {

TEST(ImpresoraRaw, UnaColaQueRechazaTrabajosDaElMotivoDelPlanificador)
{
    cColaDePrueba cola;
    ASSERT_TRUE(cola.Lista());
    cImpresoraRaw impresora;
    // While the queue takes jobs there is no reason to give.
    EXPECT_TRUE(Imprime(impresora, cola.Nombre(), std::string("x\0", 2)).escribe);
    EXPECT_EQ(impresora.Motivo(), "");

    // From here the queue refuses jobs: Abre still succeeds, but IniciaDocumento fails and no job
    // is created.
    ASSERT_TRUE(cola.Rechaza());
    const int antes = UltimoTrabajo();
    const Pasos p = Imprime(impresora, cola.Nombre(), std::string("x\0", 2));
    EXPECT_TRUE(p.abre);
    EXPECT_FALSE(p.documento);
    EXPECT_FALSE(p.escribe);
    EXPECT_EQ(UltimoTrabajo(), antes);
    // The first failed step, with the scheduler's own words after it.
    const std::string paso = "La impresora no aceptó el trabajo: ";
    // Motivo starts with the failed step's phrase and has the scheduler's text after it.
    EXPECT_EQ(impresora.Motivo().rfind(paso, 0), 0u) << impresora.Motivo();
    EXPECT_GT(impresora.Motivo().size(), paso.size()) << impresora.Motivo();
}

TEST(DestinosDeImpresion, SinPlanificadorLaListaVaciaDiceQueNoHayConexion)
{
    // A sentinel value shows that a successful call clears the reason.
    std::string motivo = "sin tocar";
    ASSERT_FALSE(DestinosDeImpresion(&motivo).empty());
    EXPECT_EQ(motivo, "");

    const std::string servidor = cupsServer();
    // Points CUPS at a socket path that does not exist, then restores the saved server before any
    // check, so a failing assertion cannot leave later tests without a scheduler.
    cupsSetServer("/no-existe/cups.sock");
    const auto destinos = DestinosDeImpresion(&motivo);
    cImpresoraRaw impresora;
    const bool abre = impresora.Abre("Recibos");
    cupsSetServer(servidor.c_str());

    EXPECT_TRUE(destinos.empty());
    // With no connection, the list is empty, the reason is this exact message, and Abre fails with
    // a non-empty Motivo.
    EXPECT_EQ(motivo, "No hay conexión con el servidor de impresión (CUPS)");
    EXPECT_FALSE(abre);
    EXPECT_FALSE(impresora.Motivo().empty());
}

} // namespace
