// What a search leaves for the views: its lines in the result's order as
// they were written, the overlapping lines of the sweep against a comparison
// of every pair, the intensity each line is drawn with, the unit of the
// result, and the memory and connection it shares with other filters.
#include "SearchFixture.h"
#include "filter/ResultColumns.h"
#include "filter/ResultModel.h"

#include <QRandomGenerator>
#include <algorithm>

namespace {
// Every field of every row of the result set, in its order.
QStringList AllFields(CDaoRecordset& rs)
{
    QStringList rows;
    // A closed or empty set gives an empty list and is never moved, so callers can compare it
    // without asking first whether a search found anything.
    if (!rs.IsOpen() || (rs.IsBOF() && rs.IsEOF()))
        return rows;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        QStringList fields;
        for (short i = 0; i < rs.GetFieldCount(); ++i) {
            const CDaoVariant v = rs.GetFieldValue(i);
            // NULL gets a word of its own, so that a line without an intensity differs from one
            // with an empty or zero value when rows are compared as text.
            fields << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

// The connection matters: the stored lines are read through m_lines, while the search's temporary
// tables can be read only through m_filters, the connection that made them.
QStringList RowsOf(CDaoDatabase& db, const QString& sql)
{
    CDaoRecordset rs(&db);
    rs.Open(dbOpenSnapshot, sql);
    return AllFields(rs);
}

// Takes its own copy and leaves the caller's order alone. Repeated rows stay, so two sorted lists
// are equal only if each row occurs equally often in both.
QStringList Sorted(QStringList rows)
{
    rows.sort();
    return rows;
}

// Elements whose slots (atomic numbers) come in another order than their
// symbols, lines stored out of order, and lines of one element and one
// wavelength that differ in their intensities.
class SearchResultOrder : public SearchFixture {
protected:
    void AddLines(fixture::LinesDb& db) override
    {
        AddWave(db, "Cu", 3000.00, QVariant(), 9);
        // Stored before the other Co line at 3000.00, with arc 7 against 3. A tie settled by
        // intensity instead of by storage order would swap the two.
        AddWave(db, "Co", 3000.00, 7, QVariant());
        AddWave(db, "Cl", 2500.00, 1, 1);
        AddWave(db, "C", 4000.00, 2, 2);
        AddWave(db, "Co", 2999.99, 5, QVariant());
        AddWave(db, "Co", 3000.00, 3, QVariant());
        AddWave(db, "Cs", 2000.00, 4, QVariant());
        AddWave(db, "Ca", 3500.00, 6, 6);
        AddWave(db, "Cd", 3500.00, 8, 8);
        AddWave(db, "C", 1000.00, 1, QVariant());
    }
};
} // namespace

// The result is compared with a plain SQL sort whose last key is rowid. Ten lines come out as C
// 1000, C 4000, Ca, Cd, Cl, Co 2999.99, Co 3000 with arc 7, Co 3000 with arc 3, Cs, Cu, so index 6
// is the first of the tied pair and field 5 is its arc.
TEST_F(SearchResultOrder, LinesComeByElementSymbolThenWavelengthAsTheyAreStoredOnTies)
{
    MakeDoc(false, {});
    ASSERT_TRUE(m_doc->ApplyFilter());
    ASSERT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    // The order a sort of the stored lines gives, the stored order on ties.
    const QStringList expected =
        RowsOf(*m_lines, QStringLiteral("SELECT Element, (Wave*1.000) AS Wave, Ionisation, Ion_Rely1, Harrison, Arc, "
                                        "Spark, Kant, Ionisation2, Ion_Rely2, Self_Reversal_A, Self_Reversal_S, Gas, "
                                        "Snoska FROM WaveLengths ORDER BY Element, Wave, rowid"));
    ASSERT_EQ(expected.size(), 10);
    EXPECT_EQ(AllFields(m_doc->ResultSet()), expected);
    EXPECT_EQ(expected[6].section(QLatin1Char('|'), 0, 0), QStringLiteral("Co"));
    EXPECT_EQ(expected[6].section(QLatin1Char('|'), 5, 5), QStringLiteral("7")) << "stored before the Co line of 3";
    EXPECT_EQ(m_doc->ResultSet().m_strSort, QStringLiteral("Element, Wave"));

    // A sort by another column and back gives the same order.
    CResultModel& model = m_doc->ResultModel();
    model.ClearSortMarks(-1);
    model.ToggleSortMark(3);
    ASSERT_TRUE(model.ApplySort());
    // The detour has to disturb the order, otherwise the return to Element and Wave below would
    // prove nothing about how ties are restored.
    EXPECT_NE(AllFields(m_doc->ResultSet()), expected);
    model.ClearSortMarks(-1);
    model.ToggleSortMark(0);
    model.ToggleSortMark(1);
    ASSERT_TRUE(model.ApplySort());
    EXPECT_EQ(m_doc->ResultSet().m_strSort, QStringLiteral("Element, Wave"));
    EXPECT_EQ(AllFields(m_doc->ResultSet()), expected);

    // The graph's points follow the table's rows.
    ASSERT_EQ(m_views->graph.m_points.size(), 10u);
    // The graph and the table must agree by index, since a row number is used for both. The values
    // are compared exactly because both should come from the same stored number.
    for (int row = 0; row < 10; ++row) {
        double wave = 0, intensity = 0;
        QString element;
        ASSERT_TRUE(model.LineAt(row, wave, intensity, element));
        EXPECT_EQ(m_views->graph.m_points[row].symbol, element) << row;
        EXPECT_EQ(m_views->graph.m_points[row].x, wave) << row;
        EXPECT_EQ(m_views->graph.m_points[row].y, intensity) << row;
    }
}

// With Delta 0.02, Co 2999.99 lies 0.01 from the three lines at 3000.00 and makes all four
// overlap. Ca and Cd share 3500.00, but equal wavelengths do not count as an overlap, so both land
// among the nonoverlapping lines.
TEST_F(SearchResultOrder, OverlappingAndNonoverlappingLinesKeepTheResultsOrder)
{
    MakeDoc(false, {});
    m_views->form.m_criteria.m_bLinesExtension = true;
    m_views->form.m_criteria.m_fDelta = 0.02f;
    ASSERT_TRUE(m_doc->ApplyFilter());
    QStringList elements;
    for (const QString& row : AllFields(m_doc->ResultSet()))
        elements << row.section(QLatin1Char('|'), 0, 1);
    // Both Co lines at 3000 are listed: they differ in arc, so removing duplicate rows must not
    // merge them.
    EXPECT_EQ(elements, (QStringList{QStringLiteral("Co|2999.99"), QStringLiteral("Co|3000"), QStringLiteral("Co|3000"),
                                     QStringLiteral("Cu|3000")}));

    m_views->form.m_criteria.m_bOverlapping = false;
    ASSERT_TRUE(m_doc->ApplyFilter());
    elements.clear();
    for (const QString& row : AllFields(m_doc->ResultSet()))
        elements << row.section(QLatin1Char('|'), 0, 0);
    EXPECT_EQ(elements, (QStringList{QStringLiteral("C"), QStringLiteral("C"), QStringLiteral("Ca"),
                                     QStringLiteral("Cd"), QStringLiteral("Cl"), QStringLiteral("Cs")}));
}

namespace {
// Dense lines on a grid of 0.0025 A, so that many pairs stand exactly Delta
// apart, with lines that stand twice and lines of several elements at one
// wavelength.
class SearchSweep : public SearchFixture {
protected:
    void AddLines(fixture::LinesDb& db) override
    {
        const char* elements[] = {"Cu", "Fe", "Ni", "Ti"};
        // The seed is fixed so that a failing case can be run again on the same lines.
        QRandomGenerator random(1729);
        // One transaction around the inserts spares SQLite a commit for each of the 400 lines.
        db.Exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 400; ++i) {
            // Steps 0 to 3999 give wavelengths from 3000 to 3009.9975. With 400 lines on 4000
            // steps, close neighbours and shared wavelengths are common.
            const double wave = 3000.0 + random.bounded(4000) * 0.0025;
            const QVariant arc = random.bounded(4) == 0 ? QVariant() : QVariant(random.bounded(1000));
            AddWave(db, elements[random.bounded(4)], wave, arc, random.bounded(500));
        }
        // Rows 40, 80 and so on up to 400 are copied, which makes ten lines that stand twice with
        // equal fields.
        db.Exec(QStringLiteral("INSERT INTO WaveLengths SELECT * FROM WaveLengths WHERE rowid % 40 = 0"));
        db.Exec(QStringLiteral("COMMIT"));
    }

    // The statement the lines extension ran before the sweep: every pair of
    // lines compared.
    QString PairwiseOverlap(const QString& table, const char* delta, const char* tolerance) const
    {
        // The tolerance keeps a pair exactly Delta apart inside the range in spite of binary
        // rounding: for 0.0025 and 0.000001 one grid step counts and two steps, 0.005, do not.
        // DISTINCT lists a line once however many neighbours it has, and also merges a line that
        // stands twice.
        return QStringLiteral("SELECT DISTINCT t1.* FROM [%1] as t1, [%1] as t2 WHERE (t2.wave>=t1.wave-%2-%3 AND "
                              "t2.wave<=t1.wave+%2+%3 AND t1.wave<>t2.wave)")
            .arg(table, QLatin1String(delta), QLatin1String(tolerance));
    }
};

// The two texts are pasted into the comparison's SQL, so deltaText must name the same number as
// delta. As decimal text it is free of the rounding a float brings. The tolerance is ten times
// smaller in nanometres, which is the same distance.
struct SweepCase {
    const char* name;
    bool nanometres;
    float delta;
    const char* deltaText;
    const char* toleranceText;
};

class SearchSweepCases : public SearchSweep, public ::testing::WithParamInterface<SweepCase> {};
} // namespace

// Each case runs the search with the sweep, then lets SQL compare every pair of the same found
// lines and expects the same rows. Both the overlapping and the nonoverlapping half are checked,
// along with the order the sweep has to keep.
TEST_P(SearchSweepCases, FindsWhatComparingEveryPairFinds)
{
    const SweepCase& c = GetParam();
    MakeDoc(false, {});
    FilterCriteria& criteria = m_views->form.m_criteria;
    criteria.m_bLinesExtension = true;
    criteria.m_bNanometres = c.nanometres;
    criteria.m_fDelta = c.delta;
    // The window must shrink with the unit: a line at 3000 A is searched as 300 nm and would fall
    // outside a window still given in angstroms.
    if (c.nanometres) {
        criteria.m_fWaveMin /= 10;
        criteria.m_fWaveMax /= 10;
    }
    for (const bool overlapping : {true, false}) {
        criteria.m_bOverlapping = overlapping;
        m_boxes.Clear();
        ASSERT_TRUE(m_doc->ApplyFilter());
        // The first temporary table holds the lines found before the extension, already in the
        // result's unit, so the SQL starts from the same rows as the sweep.
        const QString found = m_doc->Search().TempTables().value(0);
        const QString pairs = PairwiseOverlap(found, c.deltaText, c.toleranceText);
        // A wavelength alone decides the nonoverlapping half, since lines at one wavelength have
        // the same neighbours. There is no DISTINCT here, so a line that stands twice is expected
        // twice.
        const QString oracle =
            overlapping ? pairs
                        : QStringLiteral("SELECT t1.* FROM [%1] as t1 WHERE t1.Wave NOT IN (SELECT Wave FROM (%2))")
                              .arg(found, pairs);
        const QStringList expected = RowsOf(*m_filters, oracle);
        const QStringList rows = AllFields(m_doc->ResultSet());
        // The SQL has no ORDER BY, so both sides are sorted before comparing; the order is checked
        // separately below.
        EXPECT_EQ(Sorted(rows), Sorted(expected)) << (overlapping ? "overlapping" : "nonoverlapping");
        // Delta 0 is left out: lines at different wavelengths are at least 0.0025 apart on the
        // grid, so nothing can overlap there.
        if (c.delta > 0 && overlapping) {
            EXPECT_FALSE(rows.isEmpty());
        }
        // In the result's order: by element, then wavelength.
        for (int i = 1; i < rows.size(); ++i) {
            // Symbols compare as text but wavelengths as numbers, because text order would put
            // 1000 before 999.5.
            const QString a = rows[i - 1].section(QLatin1Char('|'), 0, 0);
            const QString b = rows[i].section(QLatin1Char('|'), 0, 0);
            ASSERT_TRUE(a < b || (a == b && rows[i - 1].section(QLatin1Char('|'), 1, 1).toDouble() <=
                                                rows[i].section(QLatin1Char('|'), 1, 1).toDouble()))
                << i;
        }
        // Only "no lines found", when the sweep found none.
        EXPECT_EQ(m_boxes.Count(), rows.isEmpty() ? 1u : 0u) << m_boxes.LastText().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Deltas, SearchSweepCases,
                         ::testing::Values(SweepCase{"ExactlyOneStep", false, 0.0025f, "0.0025", "0.00000100"},
                                           SweepCase{"FourSteps", false, 0.01f, "0.0100", "0.00000100"},
                                           SweepCase{"Wide", false, 0.1f, "0.1000", "0.00000100"},
                                           SweepCase{"NoneApart", false, 0.0f, "0.0000", "0.00000100"},
                                           SweepCase{"NanometresExactlyTwoSteps", true, 0.0005f, "0.0005",
                                                     "0.00000010"},
                                           SweepCase{"NanometresWide", true, 0.01f, "0.0100", "0.00000010"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchSweep, ALineThatStandsTwiceIsListedOnceAmongTheOverlappingAndTwiceOtherwise)
{
    MakeDoc(false, {});
    ASSERT_TRUE(m_doc->ApplyFilter());
    const QStringList all = AllFields(m_doc->ResultSet());
    // Lines counted minus distinct lines gives the extra copies. The count of ten also confirms
    // that the random draw made no equal rows by itself.
    const qsizetype twice = all.size() - QSet<QString>(all.begin(), all.end()).size();
    ASSERT_EQ(twice, 10);
    m_views->form.m_criteria.m_bLinesExtension = true;
    // All lines lie within 10 A, so a Delta of 5 reaches a line at another wavelength from every
    // one of them, and only the merged copies are missing from the result.
    m_views->form.m_criteria.m_fDelta = 5.0f;
    ASSERT_TRUE(m_doc->ApplyFilter());
    EXPECT_EQ(AllFields(m_doc->ResultSet()).size(), all.size() - twice) << "every line overlaps within 5 A";
}

namespace {
// Lines with an arc intensity, with a spark intensity only, with both and
// with neither.
class SearchIntensity : public SearchFixture {
protected:
    void AddLines(fixture::LinesDb& db) override
    {
        AddWave(db, "Fe", 3000.00, 500, 40);
        AddWave(db, "Fe", 3100.00, QVariant(), 50, 2);
        AddWave(db, "Fe", 3200.00, QVariant(), QVariant());
        // An arc intensity of 0 is still an arc intensity: this line is drawn at 0 and not at its
        // spark 30. Only a missing arc lets the spark in, as for 3100.00.
        AddWave(db, "Fe", 3300.00, 0, 30);
        AddWave(db, "Fe", 3400.00, QVariant(), 0);
    }
};
} // namespace

TEST_F(SearchIntensity, EachLineIsDrawnWithTheIntensityItHas)
{
    MakeDoc(true, {QStringLiteral("Fe")});
    ASSERT_TRUE(m_doc->ApplyFilter());
    ASSERT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    struct Case {
        double wave;
        double drawn; // arc, else spark, else 0
        int row;
    };
    const Case cases[] = {{3000.00, 500, 0}, {3100.00, 50, 1}, {3200.00, 0, 2}, {3300.00, 0, 3}, {3400.00, 0, 4}};
    ASSERT_EQ(m_views->graph.m_points.size(), 5u);
    for (const Case& c : cases) {
        const GraphPoint& p = m_views->graph.m_points[static_cast<size_t>(c.row)];
        EXPECT_EQ(p.x, c.wave);
        EXPECT_EQ(p.y, c.drawn) << c.wave;
        // The table's line for the marker and the line a pick finds agree.
        double wave = 0, intensity = -1;
        QString element;
        ASSERT_TRUE(m_doc->ResultModel().LineAt(c.row, wave, intensity, element));
        EXPECT_EQ(intensity, c.drawn) << c.wave;
        // Emptied before each pick, so that a row selected for the previous line cannot count for
        // this one.
        m_views->table.m_selected.clear();
        m_doc->LocateLine(c.wave, c.drawn);
        EXPECT_EQ(m_views->table.m_selected, std::vector<int>{c.row}) << c.wave;
    }
    // A spark-only line is not found at 0, nor an arc line at its spark.
    for (const Case& miss : {Case{3100.00, 0, 1}, Case{3000.00, 40, 0}, Case{3300.00, 30, 3}}) {
        m_views->table.m_selected.clear();
        m_doc->LocateLine(miss.wave, miss.drawn);
        EXPECT_TRUE(m_views->table.m_selected.empty()) << miss.wave << " at " << miss.drawn;
    }
    EXPECT_EQ(ResultColumns::GraphIntensityCaption(true), QStringLiteral("Arc, else Spark"));
    EXPECT_EQ(ResultColumns::GraphIntensityCaption(false), QStringLiteral("Bright"));
}

TEST_F(SearchIntensity, ThePointsGatheredDuringTheCopyAreThoseReadFromTheResult)
{
    MakeDoc(true, {QStringLiteral("Fe")});
    ASSERT_TRUE(m_doc->ApplyFilter());
    const std::vector<GraphPoint> gathered = m_views->graph.m_points;
    // None of the lines has another within 1 A: the nonoverlapping lines are
    // all of them, and their points are read from the result's table.
    m_views->form.m_criteria.m_bLinesExtension = true;
    m_views->form.m_criteria.m_bOverlapping = false;
    m_views->form.m_criteria.m_fDelta = 1.0f;
    ASSERT_TRUE(m_doc->ApplyFilter());
    ASSERT_EQ(m_doc->Search().TempTables().size(), 3);
    const std::vector<GraphPoint>& read = m_views->graph.m_points;
    ASSERT_EQ(read.size(), gathered.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].x, gathered[i].x) << i;
        EXPECT_EQ(read[i].y, gathered[i].y) << i;
        EXPECT_EQ(read[i].symbol, gathered[i].symbol) << i;
    }
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
}

TEST_F(SearchIntensity, AnApplyDrawsTheGraphOnceWithTheMarkerOfTheSelectedRow)
{
    MakeDoc(true, {QStringLiteral("Fe")});
    m_views->table.m_bReportsSelection = true;
    m_views->log.calls.clear();
    ASSERT_TRUE(m_doc->ApplyFilter());
    EXPECT_EQ(m_views->log.Count(QStringLiteral("Graph.RedrawGraph")), 1)
        << m_views->log.calls.join(u'\n').toStdString();
    const qsizetype marker = m_views->log.calls.indexOf(QStringLiteral("Graph.SetMarker(3000, 500)"));
    ASSERT_GE(marker, 0) << "row 0's line is marked";
    EXPECT_GT(m_views->log.calls.lastIndexOf(QStringLiteral("Graph.RedrawGraph")), marker);
    // Outside a search, picking a line redraws at once.
    m_doc->SetCurrentLine(3100.0, 50.0, QStringLiteral("Fe"));
    EXPECT_EQ(m_views->log.Count(QStringLiteral("Graph.RedrawGraph")), 2);
}

namespace {
class SearchUnit : public SearchFixture {};
} // namespace

TEST_F(SearchUnit, AUnitSwitchLeavesTheResultInTheUnitItWasSearchedIn)
{
    MakeDoc(true, {QStringLiteral("Cu")});
    ASSERT_TRUE(m_doc->ApplyFilter());
    const CResultModel& model = m_doc->ResultModel();
    const QString angstroms = ResultColumns::FormatWave(3000.0, false);
    ASSERT_EQ(m_doc->ResultModel().CellText(0, 1), angstroms);

    // The switch changes the criteria at once, while the result keeps the unit it was searched in
    // until the next Apply. Reading the old rows in the new unit would show 3000 as nanometres.
    m_doc->OnUnitSwitched(0.1f, true);
    EXPECT_TRUE(m_doc->Criteria().m_bNanometres);
    EXPECT_FALSE(m_doc->ResultNanometres());
    EXPECT_EQ(m_doc->ResultModel().CellText(0, 1), angstroms) << "the old table in its own unit";
    EXPECT_EQ(model.rowCount(), 3);

    ASSERT_TRUE(m_doc->ApplyFilter());
    EXPECT_TRUE(m_doc->ResultNanometres());
    EXPECT_EQ(m_doc->ResultModel().CellText(0, 1), ResultColumns::FormatWave(300.0, true));
}

namespace {
// More lines than a result holds in memory, so that the result table reads
// them with a statement that stands on the row it read.
class SearchLarge : public SearchFixture {
protected:
    void AddLines(fixture::LinesDb& db) override
    {
        SearchFixture::AddLines(db);
        // Adds 40000 Ti lines from 4000.00 to 4399.99. With the nine lines of the fixture that
        // makes 40009, and Ti fills the rows from 8 on, after Ag, Cu, Fe and Ni; Zn comes last.
        db.Exec(QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM c WHERE i < 39999) "
                               "INSERT INTO WaveLengths (Element, Wave, Arc, Ionisation, Ion_Rely1) "
                               "SELECT 'Ti', 4000 + i * 0.01, i % 1000, 1, 1 FROM c"));
    }

    long long TemporaryPages()
    {
        // The temporary store belongs to one connection, so its pages must be asked for on
        // m_filters.
        CDaoRecordset rs(m_filters.get());
        rs.Open(dbOpenSnapshot, QStringLiteral("SELECT page_count FROM pragma_page_count('temp')"));
        return rs.GetFieldValue(0).toInt64();
    }
};
} // namespace

TEST_F(SearchLarge, AnotherFilterSearchesWhileTheTableReadsItsLinesInOrder)
{
    MakeDoc(false, {});
    ASSERT_TRUE(m_doc->ApplyFilter());
    CResultModel& model = m_doc->ResultModel();
    ASSERT_EQ(model.rowCount(), 40009);
    // The table paints rows one after the other.
    for (int row = 100; row < 110; ++row)
        ASSERT_FALSE(model.CellText(row, 1).isEmpty());

    // This document has no form to read from, so its mode, element and criteria are set directly.
    // It shares the filters connection with the first one.
    CTarvoDoc other(*m_app);
    other.SetInclusive(true);
    for (const ElementInfo& e : m_app->m_aElements)
        if (e.symbol == QLatin1String("Cu"))
            other.AddElement(e.symbol, e.name, e.z);
    other.SetCriteria(m_doc->Criteria());
    ASSERT_TRUE(other.ApplyFilter());
    // The second Apply drops the tables of the first while the other document's read still stands
    // at row 109. SQLite refuses to drop a table while a read is pending on the same connection,
    // so the two must not get in each other's way.
    ASSERT_TRUE(other.ApplyFilter()) << "its first tables are dropped";
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    EXPECT_EQ(other.ResultSet().GetRecordCount(), 3);

    // Row 110 follows directly on the last row painted, so the interrupted read goes on from
    // there. Ti starts at row 8, which makes it 4000 + 102 * 0.01 = 4001.02.
    EXPECT_EQ(model.CellText(110, 1), ResultColumns::FormatWave(4000 + (110 - 8) * 0.01, false));
    other.ReleaseResult();
}

TEST_F(SearchLarge, TheTemporaryStoreGivesItsMemoryBackWhenAResultIsReleased)
{
    const long long empty = TemporaryPages();
    MakeDoc(false, {});
    ASSERT_TRUE(m_doc->ApplyFilter());
    const long long holding = TemporaryPages();
    EXPECT_GT(holding, empty + 100);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(m_doc->ApplyFilter());
        // The bound stays at the size after the first Apply, so tables left over from any repeat
        // would show as growth.
        EXPECT_LE(TemporaryPages(), holding) << "no growth from one Apply to the next";
    }
    m_doc->ReleaseResult();
    EXPECT_LE(TemporaryPages(), empty + 2);
}

namespace {
class SearchWindows : public SearchFixture {};
} // namespace

TEST_F(SearchWindows, AnElementsOwnWindowsFindItsLinesOutsideAnEmptyGlobalWindow)
{
    MakeDoc();
    CStringTable& cu = m_doc->FilterElements().GetAt(m_doc->FindElement(QStringLiteral("Cu")))->m_localLimits;
    // A window of its own replaces the global one for Cu: only 3247.54 lies in 3240 to 3250.
    cu.AddRow({QStringLiteral("3240"), QStringLiteral("3250")});
    // No line lies between 2000 and 2100.
    m_views->form.m_criteria.m_fWaveMin = 2000;
    m_views->form.m_criteria.m_fWaveMax = 2100;
    ASSERT_TRUE(m_doc->ApplyFilter());
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    EXPECT_EQ(ResultRows(), QStringList{QStringLiteral("Cu 3247.54")});

    // And the global window finds the lines of the others in it.
    m_views->form.m_criteria.m_fWaveMin = 2990;
    m_views->form.m_criteria.m_fWaveMax = 3001;
    ASSERT_TRUE(m_doc->ApplyFilter());
    // Cu 3000.00 lies in the global window but is not listed, because Cu still goes by its own. Fe
    // and Ni have none and follow the global window.
    EXPECT_EQ(ResultRows(),
              (QStringList{QStringLiteral("Cu 3247.54"), QStringLiteral("Fe 3000.00"), QStringLiteral("Ni 3000.05")}));
}
