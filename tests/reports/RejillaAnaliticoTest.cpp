/*
 * Tests the analytic grid without a server. Resultado builds libpq results in memory,
 * CreaRejillaAnalitico makes the grid inside a shown frame, and LlenaRejillaAnalitico fills it and
 * hands back the rows as shown. Celdas reads what the grid displays, and Textos turns the returned
 * rows into the same shape, so both compare against one table. The test fills with three rows,
 * one, none and three again. After each fill it checks that the column layout is untouched and
 * that rows returned by an earlier fill are unchanged.
 */
#include "reports/Consultas.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <wx/frame.h>
#include <wx/grid.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Serie has width 0, and Clave carries an extra true flag. The test expects Importe and Clave
// right-aligned and every other column left-aligned.
const std::vector<cColumna> kColumnas = {
    {"Fecha", 90, Forma::Fecha},
    {"Serie", 0, Forma::Texto},
    {"Importe", 110, Forma::Moneda},
    {"Clave", 60, Forma::Texto, true},
    {"Concepto", 200, Forma::Texto},
};

// A result as the server would send it, made without a server: every value
// text, one row per entry.
std::unique_ptr<PGresult, void (*)(PGresult*)> Resultado(const std::vector<std::vector<std::string>>& filas)
{
    // PQclear is the deleter, so the result is freed when the pointer goes out of scope.
    std::unique_ptr<PGresult, void (*)(PGresult*)> r(PQmakeEmptyPGresult(nullptr, PGRES_TUPLES_OK), PQclear);
    std::vector<PGresAttDesc> atributos(kColumnas.size());
    for (size_t c = 0; c < kColumnas.size(); ++c) {
        atributos[c] = PGresAttDesc{};
        atributos[c].name = const_cast<char*>(kColumnas[c].titulo);
        atributos[c].typid = 25;   // text
        atributos[c].typlen = -1;
        atributos[c].atttypmod = -1;
    }
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions that
    // return void.
    EXPECT_TRUE(PQsetResultAttrs(r.get(), static_cast<int>(atributos.size()), atributos.data()));
    for (size_t f = 0; f < filas.size(); ++f)
        for (size_t c = 0; c < filas[f].size(); ++c)
            EXPECT_TRUE(PQsetvalue(r.get(), static_cast<int>(f), static_cast<int>(c),
                                   const_cast<char*>(filas[f][c].c_str()), static_cast<int>(filas[f][c].size())));
    return r;
}

class RejillaAnalitico : public testing::Test
{
protected:
    void SetUp() override
    {
        marco = new wxFrame(nullptr, wxID_ANY, "rejilla");
        rejilla = CreaRejillaAnalitico(marco, wxSize(600, 200), kColumnas, true);
        marco->Show();
    }
    // Destroying the frame also destroys the grid it owns.
    void TearDown() override { marco->Destroy(); }

    // Every cell of the grid, as it shows it.
    std::vector<std::vector<wxString>> Celdas() const
    {
        std::vector<std::vector<wxString>> celdas(static_cast<size_t>(rejilla->GetNumberRows()));
        for (int r = 0; r < rejilla->GetNumberRows(); ++r)
            for (int c = 0; c < rejilla->GetNumberCols(); ++c)
                celdas[static_cast<size_t>(r)].push_back(rejilla->GetCellValue(r, c));
        return celdas;
    }

    static std::vector<std::vector<wxString>> Textos(const cFilasReporte& tabla)
    {
        std::vector<std::vector<wxString>> textos;
        for (const wxArrayString& fila : tabla)
            textos.emplace_back(fila.begin(), fila.end());
        return textos;
    }

    // What the columns look like, which no fill may change.
    void RevisaColumnas()
    {
        ASSERT_EQ(rejilla->GetNumberCols(), static_cast<int>(kColumnas.size()));
        for (size_t c = 0; c < kColumnas.size(); ++c) {
            const int col = static_cast<int>(c);
            EXPECT_EQ(rejilla->GetColLabelValue(col), kColumnas[c].titulo);
            EXPECT_EQ(rejilla->GetColSize(col), kColumnas[c].ancho) << c;
        }
        EXPECT_EQ(rejilla->GetRowLabelSize(), 0);
        EXPECT_EQ(rejilla->GetSelectionMode(), wxGrid::wxGridSelectRows);
    }

    wxFrame* marco = nullptr;
    wxGrid* rejilla = nullptr;
};

} // namespace

TEST_F(RejillaAnalitico, MuestraLasFilasQueDevuelveYSoloEsas)
{
    // Before any fill: one empty row.
    RevisaColumnas();
    // Before the first fill the grid shows a single empty row, whereas an empty fill leaves no
    // rows at all.
    ASSERT_EQ(rejilla->GetNumberRows(), 1);
    for (int c = 0; c < rejilla->GetNumberCols(); ++c)
        EXPECT_EQ(rejilla->GetCellValue(0, c), "");

    const auto tres = Resultado({
        {"2026-12-01", "A01", "1234567.5", "7", "Dep\xf3sito"},
        {"0000-00-00", "SUB-TOTAL", "-0.4", "", ""},
        {"", "B02", "", "12", "Retiro | caja"},
    });
    // Worked conversions: 1234567.5 becomes 1,234,567.50 and -0.4 becomes -0.40. An empty amount
    // becomes 0.00, and both the zero date and the empty date become a single space.
    const std::vector<std::vector<wxString>> esperadas = {
        {"01/12/2026", "A01", "1,234,567.50", "7", wxString::FromUTF8("Depósito")},
        {" ", "SUB-TOTAL", "-0.40", "", ""},
        {" ", "B02", "0.00", "12", "Retiro | caja"},
    };
    // Kept until the end to show that later fills leave these rows as they were.
    const std::shared_ptr<const cFilasReporte> primera = LlenaRejillaAnalitico(rejilla, tres.get(), kColumnas);
    ASSERT_TRUE(primera);
    EXPECT_EQ(Textos(*primera), esperadas);
    EXPECT_EQ(Celdas(), esperadas);
    rejilla->Update();   // drawn from the rows kept
    RevisaColumnas();
    EXPECT_FALSE(rejilla->IsEditable());
    for (int c = 0; c < rejilla->GetNumberCols(); ++c) {
        int h = 0, v = 0;
        rejilla->GetCellAlignment(2, c, &h, &v);
        EXPECT_EQ(h, c == 2 || c == 3 ? wxALIGN_RIGHT : wxALIGN_LEFT) << c;
    }

    // A fill with fewer rows, then with none: the grid follows, and the rows
    // handed out before stay as they were.
    const auto una = Resultado({{"2025-01-31", "C03", "10", "1", "Otro"}});
    const auto segunda = LlenaRejillaAnalitico(rejilla, una.get(), kColumnas);
    const std::vector<std::vector<wxString>> sola = {{"31/01/2025", "C03", "10.00", "1", "Otro"}};
    EXPECT_EQ(Celdas(), sola);
    EXPECT_EQ(Textos(*segunda), sola);
    EXPECT_EQ(Textos(*primera), esperadas);
    rejilla->Update();

    const auto ninguna = Resultado({});
    EXPECT_TRUE(LlenaRejillaAnalitico(rejilla, ninguna.get(), kColumnas)->empty());
    EXPECT_EQ(rejilla->GetNumberRows(), 0);
    rejilla->Update();
    RevisaColumnas();

    // And more again.
    EXPECT_EQ(LlenaRejillaAnalitico(rejilla, tres.get(), kColumnas)->size(), 3u);
    EXPECT_EQ(Celdas(), esperadas);
}
