#include "BaseDemo.h"
#include "data/Abonos.h"
#include "data/Busqueda.h"
#include "data/Consultas.h"
#include "data/CorteCaja.h"
#include "data/Excepcion.h"
#include "data/Gestiones.h"
#include "data/Lectura.h"
#include "data/Llamada.h"
#include "data/Prestamos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The typed calls the screens make: each sends its stored function the
// arguments in the order the server declares them, reads the columns in
// their place, and meets a refusal the way its screen expects.

namespace {

using LlamadasTipadas = demo::PruebaBD;

// Amounts are compared as numbers: the server logs them as it received them.
std::string Normaliza(const std::string& texto)
{
    char* fin = nullptr;
    const double valor = std::strtod(texto.c_str(), &fin);
    if (texto.empty() || *fin != '\0' || texto.find('-') != std::string::npos)
        return texto;
    char cifra[64];
    std::snprintf(cifra, sizeof cifra, "%.2f", valor);
    return cifra;
}

// A payment of 130.00 on dues whose every part differs, the bonuses too.
// The capital handed in is not what the server splits by: it takes the rest.
cConceptosAbono Conceptos()
{
    cConceptosAbono c;
    c.capital = 1;
    c.interes = 20;
    c.moratorio = 5;
    c.cobranza = 3;
    c.bonoInteres = 2;
    c.bonoMoratorio = 1;
    c.pago = 130;
    return c;
}

TEST_F(LlamadasTipadas, CadaUnaEnviaSusArgumentosEnElOrdenDelServidor)
{
    const int prestamo = NuevoPrestamoVigente(1, 1000);
    const std::string p = std::to_string(prestamo);
    const std::string clave =
        Admin("select split_part(referencia, ' ', 1) from prestamo where prestamoid = $1::integer", {p});
    const int contrato = NuevoContrato(1, "01", 100);
    const std::string k = std::to_string(contrato);
    const cFecha dia = cFecha::Hoy();
    const std::string amd = dia.textoAmd, dma = dia.textoDma;
    cFiltroCorte corte;
    corte.sucursalid = 1;
    corte.fecha = dia;
    corte.serie = "A01";
    std::optional<cExcepcion> falla;
    const cConceptosAbono conceptos = Conceptos();

    struct Caso
    {
        const char* funcion;
        std::function<void()> llama;
        std::vector<std::string> argumentos;
    };
    const Caso casos[] = {
        {"sprestamosvigentes", [] { LeePrestamosVigentes(1); }, {"1"}},
        {"scalculopagogrupo", [&] { LeeCalculoPagoGrupo(1, wxString::FromUTF8(clave), dia); }, {"1", clave, amd}},
        {"fdistribuirabono", [&] { DistribuyeAbono(prestamo, conceptos); },
         {p, "1", "20", "5", "3", "0", "2", "1", "130"}},
        {"sgestioncliente", [] { LeeGestionesCliente(1); }, {"1"}},
        {"rgestiontexto", [] { LeeTextoGestion(9); }, {"9"}},
        {"sconsultasaldo", [&] { LeeSaldosHaberes(1, dia); }, {"1", dma}},
        {"sconsultasaldod", [&] { LeeAnaliticoHaberes(1, "01", contrato); }, {"1", "01", k}},
        {"sconsultasaldoprestamos", [&] { LeeSaldosPrestamos(1, dia); }, {"1", dma}},
        {"sconsultasaldoprestamosd", [&] { LeeAnaliticoPrestamo(prestamo); }, {p}},
        {"rcortecajaresumen", [&] { LeeCorteResumen(corte, falla); }, {"1", amd, "A01"}},
        {"rcortecajatabulacion", [&] { LeeCorteTabulacion(corte, falla); }, {"1", amd, "A01"}},
        {"rcortecajadetalle", [&] { LeeCorteDetalle(corte, falla); }, {"1", amd, "A01"}},
        {"fcortecajaxml", [&] { LeeCorteXml(corte); }, {"1", amd, "A01"}},
        {"sbusquedacliente", [] { BuscaClientes({"01", wxString::FromUTF8("maría"), "b", "c ", "d"}); },
         {"01", "maría", "b", "c ", "d"}},
    };
    for (const Caso& c : casos) {
        MarcaInicio();
        testing::internal::CaptureStdout();
        EXPECT_NO_THROW(c.llama()) << c.funcion;
        testing::internal::GetCapturedStdout();
        LimpiaResultado();
        // The first call logged is the typed call's own; the server's
        // functions may call others after it.
        const auto llamadas = Llamadas();
        ASSERT_GE(llamadas.size(), 1u) << c.funcion;
        EXPECT_EQ(llamadas[0].funcion, c.funcion);
        ASSERT_EQ(llamadas[0].argumentos.size(), c.argumentos.size()) << c.funcion;
        for (size_t i = 0; i < c.argumentos.size(); ++i)
            EXPECT_EQ(Normaliza(llamadas[0].argumentos[i]), Normaliza(c.argumentos[i])) << c.funcion << " " << i;
    }
    EXPECT_FALSE(falla.has_value()) << falla->Texto();
}

// Each part of the split comes from its own column: the debts after the
// bonuses are all covered and the capital takes the rest.
TEST_F(LlamadasTipadas, LaDistribucionLeeCadaParteDeSuColumna)
{
    const int prestamo = NuevoPrestamoVigente(1, 1000);
    testing::internal::CaptureStdout();
    const std::optional<cAbonoDistribuido> d = DistribuyeAbono(prestamo, Conceptos());
    const std::vector<cPrestamoVigente> prestamos = LeePrestamosVigentes(1);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(d.has_value());
    EXPECT_DOUBLE_EQ(d->capital, 105);
    EXPECT_DOUBLE_EQ(d->interes, 18);
    EXPECT_DOUBLE_EQ(d->moratorio, 4);
    EXPECT_DOUBLE_EQ(d->cobranza, 3);
    EXPECT_DOUBLE_EQ(d->iva, 0);
    EXPECT_DOUBLE_EQ(d->total, 130);

    const auto nuevo = std::find_if(prestamos.begin(), prestamos.end(),
                                    [&](const cPrestamoVigente& v) { return v.prestamoid == prestamo; });
    ASSERT_NE(nuevo, prestamos.end());
    EXPECT_DOUBLE_EQ(nuevo->saldo, 1000);
    const std::string referencia =
        Admin("select referencia from prestamo where prestamoid = $1::integer", {std::to_string(prestamo)});
    EXPECT_EQ(nuevo->referencia, wxString::FromUTF8(referencia));
}

// A refusal is never an empty answer where the screen must tell them apart:
// the split and the note's text give none, the notes no result, the cash
// cut's parts no rows and the first failure, its report the server's text.
TEST_F(LlamadasTipadas, UnaNegativaNoPasaPorRespuestaVacia)
{
    testing::internal::CaptureStdout();
    InyectaFalla("fdistribuirabono", 1, "sin reparto");
    EXPECT_FALSE(DistribuyeAbono(NuevoPrestamoVigente(1, 1000), cConceptosAbono{}).has_value());
    InyectaFalla("sgestioncliente", 1);
    EXPECT_EQ(LeeGestionesCliente(1), nullptr);
    InyectaFalla("rgestiontexto", 1);
    EXPECT_FALSE(LeeTextoGestion(1).has_value());

    cFiltroCorte corte;
    corte.sucursalid = 1;
    corte.fecha = cFecha(2025, 11, 3);
    corte.serie = "A01";
    InyectaFalla("rcortecajaresumen", 1, "primera");
    InyectaFalla("rcortecajadetalle", 1, "tercera");
    std::optional<cExcepcion> falla;
    EXPECT_EQ(Filas(LeeCorteResumen(corte, falla)), 0);
    LeeCorteTabulacion(corte, falla);
    EXPECT_EQ(Filas(LeeCorteDetalle(corte, falla)), 0);
    ASSERT_TRUE(falla.has_value());
    EXPECT_EQ(falla->Texto(), "primera");

    InyectaFalla("fcortecajaxml", 1, "sin corte");
    try {
        LeeCorteXml(corte);
        ADD_FAILURE() << "the report's refusal was not thrown";
    } catch (const cExcepcion& e) {
        EXPECT_EQ(e.Texto(), "sin corte");
    }
    LimpiaResultado();
    testing::internal::GetCapturedStdout();
}

} // namespace
