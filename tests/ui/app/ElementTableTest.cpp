// The element table and the value ranges loaded at log-on.
#include "Dao.h"
#include "Fixture.h"
#include "MessageBoxRecorder.h"
#include "app/TarvoApp.h"

#include <gtest/gtest.h>
#include <memory>

// Runs CTarvoApp's loading of elements and line limits against a small database built for each
// test. SetUp creates Tarvo.dat and leaves it open through lines, so that a test can add rows or
// change tables. OpenLines then closes that writer and opens the same file for app, so it has to
// come after the last change and before LoadElements or LoadLineLimits. Results are read from
// app's members, its pane text and, for errors, the recorded message boxes.
class ElementTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.IsValid());
        lines = folder.MakeLinesDb(QStringLiteral("Tarvo.dat"), {}, QString());
        app = std::make_unique<CTarvoApp>(folder.Path());
    }
    void OpenLines()
    {
        lines->Close();
        db = std::make_unique<CDaoDatabase>(nullptr);
        db->Open(folder.FilePath(QStringLiteral("Tarvo.dat")), false, true);
        app->m_pLinesDB = db.get();
    }
    void TearDown() override
    {
        // app holds only a raw pointer to the database that db owns, so it is cleared before db is
        // freed and app's destructor never sees a dangling one.
        app->m_pLinesDB = nullptr;
        db.reset();
        app.reset();
    }

    fixture::TestFolder folder;
    std::unique_ptr<fixture::LinesDb> lines;
    std::unique_ptr<CDaoDatabase> db;
    std::unique_ptr<CTarvoApp> app;
};

TEST_F(ElementTable, SlotsInAscendingAtomicNumber)
{
    // The rows go in unsorted, and the slots are packed rather than indexed by atomic number: 1, 8
    // and 26 end up in slots 0, 1 and 2.
    lines->AddElement(26, QStringLiteral("Fe"), QStringLiteral("Iron"), 8, 4, 2);
    lines->AddElement(1, QStringLiteral("H"), QStringLiteral("Hydrogen"), 1, 1, 0);
    lines->AddElement(8, QStringLiteral("O"), QStringLiteral("Oxygen"), 16, 2, 0);
    OpenLines();
    EXPECT_TRUE(app->LoadElements());
    EXPECT_EQ(app->PaneText(0), QStringLiteral("Done"));
    const ElementInfo& h = app->m_aElements[0];
    EXPECT_EQ(h.z, 1);
    EXPECT_EQ(h.symbol, QStringLiteral("H"));
    EXPECT_EQ(app->m_aElements[1].symbol, QStringLiteral("O"));
    const ElementInfo& fe = app->m_aElements[2];
    EXPECT_EQ(fe.z, 26);
    EXPECT_EQ(fe.name, QStringLiteral("Iron"));
    EXPECT_EQ(fe.group, 8);
    EXPECT_EQ(fe.period, 4);
    EXPECT_EQ(fe.metal, 2);
    EXPECT_TRUE(app->m_aElements[3].symbol.isEmpty());

    std::array<ElementInfo*, kElementSlots> table{};
    // The table receives pointers to app's own entries, not copies, so they are valid only as long
    // as app lives.
    app->GetElementTable(table);
    for (int i = 0; i < kElementSlots; ++i)
        EXPECT_EQ(table[i], &app->m_aElements[i]);
}

TEST_F(ElementTable, MoreThan110RowsFill110Slots)
{
    // 118 rows exceed the slots: atomic number 110 takes the last one, index 109, and the load
    // still succeeds without 111 to 118.
    for (int z = 1; z <= 118; ++z)
        lines->AddElement(z, QStringLiteral("E%1").arg(z), QStringLiteral("Element %1").arg(z), 1, 1, 0);
    OpenLines();
    EXPECT_TRUE(app->LoadElements());
    EXPECT_EQ(app->m_aElements[109].z, 110);
    EXPECT_EQ(app->m_aElements[109].symbol, QStringLiteral("E110"));
}

TEST_F(ElementTable, EmptyTableLeavesSlotsEmptyAndTheStatus)
{
    OpenLines();
    EXPECT_FALSE(app->LoadElements());
    // Without rows the pane keeps its loading text; "Done" appears only after a load that found
    // something.
    EXPECT_EQ(app->PaneText(0), QStringLiteral("Elements loading"));
    for (const ElementInfo& e : app->m_aElements) {
        EXPECT_EQ(e.z, 0);
        EXPECT_TRUE(e.symbol.isEmpty());
    }
}

TEST_F(ElementTable, DatabaseErrorIsShown)
{
    // The table is dropped while the writer is still open, so the load meets a real database error
    // instead of an empty table.
    lines->Exec(QStringLiteral("DROP TABLE Elements"));
    OpenLines();
    MessageBoxRecorder boxes;
    EXPECT_FALSE(app->LoadElements());
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Calls()[0].type, static_cast<unsigned>(MB_ICONEXCLAMATION));
}

struct LimitsCase {
    double minWave, maxWave;
    float expectMin, expectMax;
};

class LineLimitsTest : public ElementTable, public ::testing::WithParamInterface<LimitsCase> {};

// Truncation toward zero of the minimum, of the maximum plus 1.
TEST_P(LineLimitsTest, WavelengthTruncation)
{
    const LimitsCase c = GetParam();
    // Both line tables get the same two wavelengths, so the limits of each must match the same
    // expected pair.
    for (double w : {c.minWave, c.maxWave}) {
        fixture::ElementLine el{QStringLiteral("Fe"), w};
        el.excitation = w / 1000.0;
        lines->AddElementLine(el);
        lines->AddWaveLine({QStringLiteral("Fe"), w});
    }
    OpenLines();
    EXPECT_TRUE(app->LoadLineLimits());
    EXPECT_EQ(app->m_limits.waveMinLines, c.expectMin);
    EXPECT_EQ(app->m_limits.waveMaxLines, c.expectMax);
    EXPECT_EQ(app->m_limits.waveMinWaves, c.expectMin);
    EXPECT_EQ(app->m_limits.waveMaxWaves, c.expectMax);
}

// Negative values tell truncation from rounding down: -2.5 gives -2, not -3, and -1.5 plus 1 is
// -0.5, which gives 0, not -1. For positive values, 3999.7 plus 1 is 4000.7 and gives 4000.
INSTANTIATE_TEST_SUITE_P(Cases, LineLimitsTest,
                         ::testing::Values(LimitsCase{2000.9, 3999.7, 2000.0f, 4000.0f},
                                           LimitsCase{-0.5, 10.2, 0.0f, 11.0f}, LimitsCase{-2.5, -1.5, -2.0f, 0.0f}));

TEST_F(ElementTable, OtherRanges)
{
    fixture::ElementLine a{QStringLiteral("Fe"), 3000.0};
    a.excitation = 1.25;
    a.ionisation = 1;
    // The highest ionisation is sought across the ionisation columns, not just the first: this 3
    // beats the 1 above and the 2 left of 258.
    a.ionisation2 = 3;
    fixture::ElementLine b{QStringLiteral("Fe"), 3100.0};
    b.excitation = 7.75;
    b.ionisation3 = 258; // only the low byte counts: 2
    lines->AddElementLine(a);
    lines->AddElementLine(b);
    fixture::WaveLine w1{QStringLiteral("Cu"), 3247.54};
    // The extremes are spread over both rows: this one has the lowest arc and the highest spark,
    // the other the reverse, so each limit must be found separately.
    w1.arc = 5;
    w1.spark = 40;
    w1.ionisation = 2;
    fixture::WaveLine w2{QStringLiteral("Cu"), 3273.96};
    w2.arc = 900;
    w2.spark = 7;
    w2.ionisation2 = 4;
    lines->AddWaveLine(w1);
    lines->AddWaveLine(w2);
    OpenLines();
    EXPECT_TRUE(app->LoadLineLimits());
    // The excitation range widens to whole numbers, 1.25 down to 1 and 7.75 up to 8.
    EXPECT_EQ(app->m_limits.excitationMin, 1.0f);
    EXPECT_EQ(app->m_limits.excitationMax, 8.0f);
    EXPECT_EQ(app->m_limits.ionisationMaxLines, 3);
    EXPECT_EQ(app->m_limits.arcMin, 5);
    EXPECT_EQ(app->m_limits.arcMax, 900);
    EXPECT_EQ(app->m_limits.sparkMin, 7);
    EXPECT_EQ(app->m_limits.sparkMax, 40);
    EXPECT_EQ(app->m_limits.ionisationMaxWaves, 4);
    EXPECT_EQ(app->PaneText(0), QStringLiteral("Done"));
}

TEST(OpenFilters, CountsPerGroup)
{
    CTarvoApp app(QStringLiteral("/nonexistent"));
    // Releasing a group that was never added must neither create an entry nor take its count below
    // zero.
    app.ReleaseOpenFilter(7);
    EXPECT_TRUE(app.m_mapOpenFilters.isEmpty());
    EXPECT_EQ(app.GetOpenFilterCount(7), 0);
    app.AddOpenFilter(7);
    app.AddOpenFilter(7);
    app.AddOpenFilter(3);
    EXPECT_EQ(app.GetOpenFilterCount(7), 2);
    app.ReleaseOpenFilter(7);
    app.ReleaseOpenFilter(7);
    EXPECT_EQ(app.GetOpenFilterCount(7), 0);
    EXPECT_TRUE(app.m_mapOpenFilters.contains(7)); // the key stays at 0
    EXPECT_EQ(app.GetOpenFilterCount(3), 1);
}
