// The lines near a typed wavelength and the lines read into memory, from a
// small lines database: tolerance edges in ångströms and nanometres, each
// line's own precision with and without the column of stated decimals,
// elements, intensities, stepping, and the columns of both tables.
#include "identify/LinesNear.h"
#include "Dao.h"
#include "Fixture.h"
#include "QStringPrinter.h"
#include "data/ElementInfo.h"
#include "data/LinesInfo.h"
#include "data/Schema.h"
#include "identify/LineStore.h"

#include <gtest/gtest.h>

namespace {
// Writes a small lines database into a test folder, reopens it through CDaoDatabase and checks
// what CLinesNear and CLineStore read from it. A test first calls Build, which fills the shared
// m_lines and m_elements; its flag decides whether the tables hold the column WaveDecimals. The
// helpers then make a query, run it and reduce the lines to their element symbols. The expected
// results rest on the rows Build inserts, so a row changed or added there shifts them. Element
// slots are atomic numbers less one, so iron, 26, is 25.
constexpr int kFe = 25;

class LinesNearFixture : public ::testing::Test {
protected:
    // The columns are settled before the first insert, whichever way the tables come, because Wave
    // names WaveDecimals by the same flag. Returns void because the ASSERT macros need that.
    void Build(bool withDecimals)
    {
        ASSERT_TRUE(m_folder.IsValid());
        auto db = m_folder.MakeLinesDb(QLatin1String(fixture::TestFolder::kLinesFile), {}, QString());
        db->AddStandardElements();
        for (const char* table : {Schema::kWaveLengths, Schema::kElementLines}) {
            const auto columns = db->Columns(QLatin1String(table));
            const bool has = std::any_of(columns.begin(), columns.end(),
                                         [](const auto& c) { return c.first == QLatin1String(Schema::kWaveDecimals); });
            if (withDecimals && !has)
                db->Exec(
                    QStringLiteral("ALTER TABLE [%1] ADD COLUMN [WaveDecimals] SMALLINT").arg(QLatin1String(table)));
            if (!withDecimals && has)
                db->Exec(QStringLiteral("ALTER TABLE [%1] DROP COLUMN [WaveDecimals]").arg(QLatin1String(table)));
        }
        // Around 3247.6 Å: lines exactly 0.06 Å away and just beyond.
        Wave(*db, "Cu", 3247.54, 1, 500, QVariant(), 2, withDecimals);
        Wave(*db, "Fe", 3247.66, 1, 40, QVariant(), 2, withDecimals);
        Wave(*db, "Ni", 3247.53999, 1, 900, QVariant(), 5, withDecimals);
        Wave(*db, "Ag", 3247.66001, 2, QVariant(), 300, 5, withDecimals);
        // Stated to four decimals (±0.001 Å), though its value shows two.
        Wave(*db, "Cr", 3247.61, 2, QVariant(), 70, 4, withDecimals);
        // One stated decimal: ±1 Å.
        Wave(*db, "Ti", 3248.5, 1, 10, QVariant(), 1, withDecimals);
        // At distance 0 it heads the results of Find, which does not ask for a known symbol;
        // CLineStore leaves it out.
        Wave(*db, "Xx", 3247.6, 1, 10, QVariant(), 2, withDecimals); // no such element
        Wave(*db, "Fe", 3719.94, 1, 1000, QVariant(), 2, withDecimals);
        fixture::ElementLine l;
        l.element = QStringLiteral("Fe");
        l.wave = 3719.935;
        l.ionisation = 1;
        l.excitation = 3.33;
        l.bright = 800.0;
        l.source = QStringLiteral("FeAr");
        l.snoska = QStringLiteral("  iraf-noao fear.dat; air");
        db->AddElementLine(l);
        // Ionisation, excitation and snoska carry over from the first line. Without a source this
        // one belongs to a spectrum other than FeAr.
        l.wave = 3720.0;
        l.bright = 20.0;
        l.source = QVariant();
        db->AddElementLine(l);
        db->Close();
        m_lines = std::make_unique<CDaoDatabase>(nullptr);
        m_lines->Open(m_folder.FilePath(QLatin1String(fixture::TestFolder::kLinesFile)), false, true, QString());
        ASSERT_TRUE(LoadElementTable(*m_lines, m_elements));
    }

    // Inserts one row of WaveLengths; an empty QVariant as arc or spark stands for no intensity.
    // withDecimals must agree with Build, since the row may name the column only where the table
    // has it.
    static void Wave(fixture::LinesDb& db, const char* element, double wave, int stage, const QVariant& arc,
                     const QVariant& spark, int decimals, bool withDecimals)
    {
        fixture::Row row{{QStringLiteral("Element"), QLatin1String(element)},
                         {QStringLiteral("Wave"), wave},
                         {QStringLiteral("Ionisation"), stage},
                         {QStringLiteral("Ion_Rely1"), 1},
                         {QStringLiteral("Arc"), arc},
                         {QStringLiteral("Spark"), spark},
                         {QStringLiteral("Snoska"), QStringLiteral("NIST ASD ref. 1; air")}};
        if (withDecimals)
            row.push_back({QStringLiteral("WaveDecimals"), decimals});
        db.Insert(QStringLiteral("WaveLengths"), row);
    }

    // Expects success and shows the error text otherwise, so a query meant to fail has to call
    // CLinesNear itself.
    std::vector<NearLine> Find(NearQuery query)
    {
        std::vector<NearLine> out;
        QString error;
        EXPECT_TRUE(CLinesNear(*m_lines).Find(query, out, &error)) << error.toStdString();
        return out;
    }

    // Wave and tolerance are both in unit: 324.76 and 0.006 in nm ask the same as 3247.6 and 0.06
    // in Å. An empty tolerance leaves each line its own.
    static NearQuery At(double wave, std::optional<double> tolerance, WaveUnit unit = WaveUnit::Angstrom)
    {
        NearQuery q;
        q.wave = wave;
        q.tolerance = tolerance;
        q.unit = unit;
        return q;
    }

    // Keeps the order of the lines, so one comparison checks both which were found and how they
    // are sorted.
    static QStringList Elements(const std::vector<NearLine>& lines)
    {
        QStringList out;
        for (const NearLine& l : lines)
            out << l.element;
        return out;
    }

    fixture::TestFolder m_folder;
    // Declared after m_folder and so destroyed before it, while the folder with its file still
    // exists.
    std::unique_ptr<CDaoDatabase> m_lines;
    ElementSlotTable m_elements;
};

TEST_F(LinesNearFixture, ALineExactlyAtTheToleranceCountsInBothUnits)
{
    Build(true);
    const std::vector<NearLine> lines = Find(At(3247.6, 0.06));
    EXPECT_EQ(Elements(lines),
              (QStringList{QStringLiteral("Xx"), QStringLiteral("Cr"), QStringLiteral("Cu"), QStringLiteral("Fe")}));
    const std::vector<NearLine> nm = Find(At(324.76, 0.006, WaveUnit::Nanometre));
    EXPECT_EQ(Elements(nm), Elements(lines));
    // Signed distances, nearest first; equal distances by wavelength.
    ASSERT_EQ(lines.size(), 4u);
    // A distance is the line's wavelength less the one asked for, so Cu at 3247.54 is negative.
    // The differences are inexact in binary, hence NEAR.
    EXPECT_NEAR(lines[1].distance, 0.01, 1e-9);
    EXPECT_NEAR(lines[2].distance, -0.06, 1e-9);
    EXPECT_NEAR(lines[3].distance, 0.06, 1e-9);
    // Just beyond in both directions.
    EXPECT_EQ(Elements(Find(At(3247.6, 0.05999))), (QStringList{QStringLiteral("Xx"), QStringLiteral("Cr")}));
}

TEST_F(LinesNearFixture, EachLinesOwnPrecisionFromItsStatedDecimals)
{
    Build(true);
    // Cu and Fe lie 0.06 Å away within ±0.1 (two decimals), Ni and Ag have
    // five (±0.0001), Cr four (±0.001) though its value shows two, Ti one
    // (±1 Å) 0.9 Å away.
    const std::vector<NearLine> lines = Find(At(3247.6, std::nullopt));
    EXPECT_EQ(Elements(lines),
              (QStringList{QStringLiteral("Xx"), QStringLiteral("Cu"), QStringLiteral("Fe"), QStringLiteral("Ti")}));
    // Ten units of the last stated digit: one decimal gives 10 * 0.1 = 1 Å, enough for Ti's 0.9 Å.
    EXPECT_DOUBLE_EQ(lines.back().tolerance, 1.0);
    EXPECT_EQ(lines.back().decimals, 1);
}

TEST_F(LinesNearFixture, WithoutTheColumnThePrecisionComesFromTheStoredDigits)
{
    Build(false);
    // Cr now shows two decimals (±0.1 Å) and Ti one.
    const std::vector<NearLine> lines = Find(At(3247.6, std::nullopt));
    // Cr, 0.01 Å away, is the one line gained over the stated decimals. Ni still shows five, so
    // its 0.06001 Å stays beyond 0.0001.
    EXPECT_EQ(Elements(lines), (QStringList{QStringLiteral("Xx"), QStringLiteral("Cr"), QStringLiteral("Cu"),
                                            QStringLiteral("Fe"), QStringLiteral("Ti")}));
    EXPECT_EQ(lines[1].decimals, 2);
}

TEST_F(LinesNearFixture, ElementsAndMinimumIntensity)
{
    Build(true);
    NearQuery q = At(3247.6, 0.1);
    // The apostrophe would end a quoted SQL string early; Find must still succeed, with no line
    // for that name.
    q.symbols = {QStringLiteral("Cu"), QStringLiteral("Ag"), QStringLiteral("O'Neil")};
    EXPECT_EQ(Elements(Find(q)), (QStringList{QStringLiteral("Cu"), QStringLiteral("Ag")}));
    q.symbols.clear();
    // An arc or a spark intensity of at least 70.
    q.minIntensity = 70;
    // 70 itself counts, as Cr's spark shows, while Xx with 10 and Fe with 40 drop out. Ni and Ag
    // are equally far away, so the shorter wavelength comes first.
    EXPECT_EQ(Elements(Find(q)),
              (QStringList{QStringLiteral("Cr"), QStringLiteral("Cu"), QStringLiteral("Ni"), QStringLiteral("Ag")}));
}

TEST_F(LinesNearFixture, TheColumnsOfLinesLength)
{
    Build(true);
    NearQuery q = At(3247.6, 0.02);
    const std::vector<NearLine> lines = Find(q);
    ASSERT_EQ(Elements(lines), (QStringList{QStringLiteral("Xx"), QStringLiteral("Cr")}));
    const NearLine& cr = lines[1];
    EXPECT_EQ(cr.stage, 2);
    EXPECT_FALSE(cr.arc.has_value());
    EXPECT_EQ(cr.spark, 70);
    EXPECT_EQ(cr.snoska, QStringLiteral("NIST ASD ref. 1; air"));
    EXPECT_DOUBLE_EQ(cr.wave, 3247.61);
}

TEST_F(LinesNearFixture, TheColumnsOfLinesOfElements)
{
    Build(true);
    NearQuery q = At(3719.94, 0.1);
    // WaveLengths has a line at exactly 3719.94; the two results, 3719.935 and 3720.0, show that
    // it does not mix in.
    q.table = LineTable::ElementLines;
    const std::vector<NearLine> lines = Find(q);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(lines[0].wave, 3719.935);
    EXPECT_EQ(lines[0].excitation, 3.33);
    EXPECT_EQ(lines[0].bright, 800.0);
    EXPECT_EQ(lines[0].source, QStringLiteral("FeAr"));
    EXPECT_EQ(lines[0].snoska, QStringLiteral("iraf-noao fear.dat; air"));
    // For this table the minimum applies to bright: 800 passes, 20 does not.
    q.minIntensity = 100;
    EXPECT_EQ(Find(q).size(), 1u);
}

TEST_F(LinesNearFixture, UpAndDownStepToTheNextLine)
{
    Build(true);
    CLinesNear near(*m_lines);
    // Step succeeds even where the lines end; an empty wave, not a false result, says that there
    // is no further line.
    const auto step = [&](double from, bool up, WaveUnit unit = WaveUnit::Angstrom) {
        NearQuery q = At(from, 0.1, unit);
        std::optional<double> wave;
        int decimals = 0;
        EXPECT_TRUE(near.Step(q, up, wave, decimals, nullptr));
        return wave;
    };
    EXPECT_EQ(step(3247.6, true), 3247.61);
    // From a line's own wavelength, also typed in nm, to the next one.
    EXPECT_EQ(step(3247.61, true), 3247.66);
    // 324.761 * 10 need not equal 3247.61 in binary. It must still count as that line, or the step
    // would return the line it starts from. The result is in Å although the query is in nm.
    EXPECT_EQ(step(324.761, true, WaveUnit::Nanometre), 3247.66);
    // The neighbour is just 0.00001 Å away, so the margin within which two wavelengths count as
    // the same has to be smaller than that.
    EXPECT_EQ(step(3247.54, false), 3247.53999);
    EXPECT_EQ(step(3719.94, true), std::nullopt);
    EXPECT_EQ(step(1000, false), std::nullopt);
    // Only among the lines shown.
    NearQuery q = At(3247.6, 0.1);
    q.symbols = {QStringLiteral("Fe")};
    std::optional<double> wave;
    int decimals = 0;
    // Cr at 3247.61 comes first on the way up, but it is not among the symbols and is passed over.
    near.Step(q, true, wave, decimals, nullptr);
    EXPECT_EQ(wave, 3247.66);
    EXPECT_EQ(decimals, 2);
}

TEST_F(LinesNearFixture, AClosedDatabaseIsAnErrorNotACrash)
{
    Build(true);
    m_lines->Close();
    std::vector<NearLine> out;
    QString error;
    EXPECT_FALSE(CLinesNear(*m_lines).Find(At(3247.6, 0.1), out, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(LinesNearFixture, TheLinesReadIntoMemory)
{
    Build(true);
    CLineStore store;
    QString error;
    ASSERT_TRUE(store.Load(*m_lines, m_elements, LineTable::WaveLengths, std::nullopt, &error));
    // Xx is no element of the table.
    EXPECT_EQ(store.Size(), 7u);
    EXPECT_TRUE(store.HasStatedDecimals());
    const size_t cr = store.LowerBound(3247.61);
    EXPECT_EQ(store.Decimals(cr), 4);
    EXPECT_EQ(store.Stage(cr), 2);
    // Cr II's only line, by its spark intensity: the strongest of its spectrum.
    EXPECT_NEAR(store.Strength(cr), 1.0, 1e-3);
    const size_t fe = store.LowerBound(3247.66);
    EXPECT_EQ(store.Slot(fe), kFe);
    EXPECT_NEAR(store.Strength(fe), 0.04, 1e-3); // 40 of Fe I's 1000
    // A minimum intensity leaves weaker lines out.
    ASSERT_TRUE(store.Load(*m_lines, m_elements, LineTable::WaveLengths, 100.0, &error));
    // Cu 500, Ni 900, Ag 300 and Fe 1000 remain. The second Load replaces the lines of the first,
    // or there would be eleven.
    EXPECT_EQ(store.Size(), 4u);
    // Lines of Elements: a lamp's lines are a spectrum of their own.
    ASSERT_TRUE(store.Load(*m_lines, m_elements, LineTable::ElementLines, std::nullopt, &error));
    ASSERT_EQ(store.Size(), 2u);
    EXPECT_EQ(store.Group(0).source, QStringLiteral("FeAr"));
    EXPECT_NEAR(store.Strength(0), 1.0, 1e-3);
    // If both lines shared a spectrum this would be 20 / 800 = 0.025; the line without a source is
    // measured against itself.
    EXPECT_NEAR(store.Strength(1), 1.0, 1e-3);
}

TEST_F(LinesNearFixture, TheLinesReadIntoMemoryWithoutTheColumn)
{
    Build(false);
    CLineStore store;
    ASSERT_TRUE(store.Load(*m_lines, m_elements, LineTable::WaveLengths, std::nullopt, nullptr));
    EXPECT_FALSE(store.HasStatedDecimals());
    EXPECT_EQ(store.Decimals(store.LowerBound(3247.61)), 2);
    EXPECT_EQ(store.Decimals(store.LowerBound(3247.53999)), 5);
}
} // namespace
