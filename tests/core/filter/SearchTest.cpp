#include "SearchFixture.h"
#include "platform/Helpers.h"
#include "platform/ResourceString.h"

#include <cstdlib>

namespace {
// The fixture's lines of Cu, Fe and Ni, the elements of a document made without arguments, by
// symbol and then wavelength. Tests below rely on the positions: index 1 is Cu 3247.54 and index 4
// is Fe 3000.00.
const QStringList kGroupLines = {QStringLiteral("Cu 3000.00"), QStringLiteral("Cu 3247.54"),
                                 QStringLiteral("Cu 3273.96"), QStringLiteral("Fe 2599.40"),
                                 QStringLiteral("Fe 3000.00"), QStringLiteral("Ni 3000.05"),
                                 QStringLiteral("Ni 3414.76")};

class Search : public SearchFixture {};
} // namespace

TEST_F(Search, InclusiveFilterFindsItsTickedElementsSortedByElementAndWave)
{
    MakeDoc();
    ASSERT_TRUE(m_doc->ApplyFilter());
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    EXPECT_EQ(ResultRows(), kGroupLines);
    EXPECT_EQ(m_doc->ResultSet().m_strSort, QStringLiteral("Element, Wave"));
    EXPECT_EQ(m_app->PaneText(2), QStringLiteral("7 lines found"));
    EXPECT_TRUE(m_views->table.m_bEnabled);
    EXPECT_TRUE(m_doc->ResultModel().IsTableEnabled());
    // A filled result clears the request to build the columns again; an empty, failed or cancelled
    // one sets it.
    EXPECT_FALSE(m_doc->RebuildsColumns());
    EXPECT_EQ(m_app->WaitCursorDepth(), 0);

    // What the views show: the table enabled and active on its first line,
    // with the seven columns of the layout by wavelengths, one row per line
    // and the stored column layout; the graph taking input, laid out over
    // its points, without a selected element; the criteria read from the form.
    const CResultModel& model = m_doc->ResultModel();
    EXPECT_EQ(model.columnCount(), 7);
    EXPECT_EQ(model.rowCount(), 7);
    EXPECT_TRUE(m_views->table.m_bActive);
    EXPECT_EQ(m_views->table.m_selected, std::vector<int>{0});
    EXPECT_EQ(m_views->table.m_nOrderRestores, 1);
    EXPECT_EQ(m_views->table.m_nWidthRestores, 1);
    EXPECT_TRUE(m_views->graph.m_bActive);
    EXPECT_TRUE(m_views->graph.m_bRanges);
    EXPECT_FALSE(m_views->graph.m_bShowElement);
    EXPECT_EQ(m_views->log.Count(QStringLiteral("Form.ReadCriteria")), 1);

    // One point per line; the line without an arc intensity stands at its
    // spark intensity.
    const auto& points = m_views->graph.m_points;
    ASSERT_EQ(points.size(), 7u);
    // Point 4 is Fe 3000.00, which has no arc intensity and so stands at spark 50. Point 1, Cu
    // 3247.54, has an arc and stands at 500.
    EXPECT_TRUE(points[4].set);
    EXPECT_DOUBLE_EQ(points[4].x, 3000.0);
    EXPECT_EQ(points[4].y, 50.0);
    EXPECT_EQ(points[4].symbol, QStringLiteral("Fe"));
    EXPECT_DOUBLE_EQ(points[1].y, 500.0);
}

TEST_F(Search, TheSecondApplyKeepsTheColumns)
{
    MakeDoc();
    m_doc->ApplyFilter();
    // Only the calls of the second Apply are of interest, so those of the first are removed.
    m_views->log.calls.clear();
    m_doc->ApplyFilter();
    const QStringList resets = m_views->log.calls.filter(QStringLiteral("Model.Reset"));
    ASSERT_FALSE(resets.isEmpty());
    // The numbers are columns and rows. The model is first emptied to no rows with its seven
    // columns in place, then filled with seven rows, so a column order chosen by the user is not
    // restored over.
    EXPECT_EQ(resets.first(), QStringLiteral("Model.Reset(7,0)")) << "the columns stay";
    EXPECT_EQ(m_views->log.Count(QStringLiteral("Model.Reset(7,7)")), 1);
    EXPECT_EQ(m_views->log.Count(QStringLiteral("Table.RestoreColumnOrder")), 0);
}

// The tables add up by step: one for the lines found, a second for the overlapping ones, and a
// third when the nonoverlapping ones are wanted, which are what remains of the first without the
// second.
struct SequenceCase {
    bool extension;
    bool overlapping;
    int tables;
    QStringList rows;
};

class SearchTableSequence : public SearchFixture, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(SearchTableSequence, TablesInTheTemporaryStoreAndTheResultOverTheLast)
{
    const SequenceCase& c = GetParam();
    MakeDoc();
    m_views->form.m_criteria.m_bLinesExtension = c.extension;
    m_views->form.m_criteria.m_bOverlapping = c.overlapping;
    ASSERT_TRUE(m_doc->ApplyFilter());
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    ASSERT_EQ(m_doc->Search().TempTables().size(), c.tables);
    EXPECT_EQ(ResultRows(), c.rows);
    // The result must read the last table; the earlier ones are only steps towards it.
    EXPECT_EQ(m_doc->ResultSet().GetSQL(),
              QStringLiteral("SELECT * FROM [%1]").arg(m_doc->Search().TempTables().last()));

    // Temporary tables belong to the connection that made them, so a second connection to the same
    // file must not see them.
    fixture::SqliteDb other(m_folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)),
                            fixture::SqliteDb::Mode::ReadOnly);
    for (const QString& name : m_doc->Search().TempTables()) {
        EXPECT_TRUE(name.startsWith(QLatin1String("Tmp_")));
        // Four characters of prefix and five random ones.
        EXPECT_EQ(name.size(), 9);
        CDaoTableDefInfo info;
        m_filters->GetTableDefInfo(name, info);
        // Masked, because other attributes may be set beside the temporary one.
        EXPECT_EQ(info.m_lAttributes & dbTemporaryTable, dbTemporaryTable) << name.toStdString();
        EXPECT_FALSE(other.HasTable(name)) << "another connection sees " << name.toStdString();
    }
}

// The last two cases share out the seven lines: three overlap around 3000 and the other four do
// not.
INSTANTIATE_TEST_SUITE_P(
    Extension, SearchTableSequence,
    ::testing::Values(
        SequenceCase{false, true, 1, kGroupLines},
        // Cu and Fe at 3000.00 do not overlap each other; Ni 0.05 away overlaps both.
        SequenceCase{
            true, true, 2, {QStringLiteral("Cu 3000.00"), QStringLiteral("Fe 3000.00"), QStringLiteral("Ni 3000.05")}},
        SequenceCase{true,
                     false,
                     3,
                     {QStringLiteral("Cu 3247.54"), QStringLiteral("Cu 3273.96"), QStringLiteral("Fe 2599.40"),
                      QStringLiteral("Ni 3414.76")}}));

TEST_F(Search, TemporaryTablesTakeTheColumnsOfTheSearchedTable)
{
    MakeDoc();
    m_doc->ApplyFilter();
    CDaoRecordset rs(m_filters.get());
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM [%1]").arg(m_doc->Search().TempTables().value(0)));
    // The order counts as well as the names, since rows are read by position elsewhere: field 0 as
    // the element and field 1 as the wavelength.
    const QStringList names = {QStringLiteral("Element"),
                               QStringLiteral("Wave"),
                               QStringLiteral("Ionisation"),
                               QStringLiteral("Ion_Rely1"),
                               QStringLiteral("Harrison"),
                               QStringLiteral("Arc"),
                               QStringLiteral("Spark"),
                               QStringLiteral("Kant"),
                               QStringLiteral("Ionisation2"),
                               QStringLiteral("Ion_Rely2"),
                               QStringLiteral("Self_Reversal_A"),
                               QStringLiteral("Self_Reversal_S"),
                               QStringLiteral("Gas"),
                               QStringLiteral("Snoska")};
    ASSERT_EQ(rs.GetFieldCount(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        CDaoFieldInfo info;
        rs.GetFieldInfo(i, info);
        EXPECT_EQ(info.m_strName, names[i]);
    }
    CDaoFieldInfo wave, arc, element;
    rs.GetFieldInfo(QStringLiteral("Wave"), wave);
    rs.GetFieldInfo(QStringLiteral("Arc"), arc);
    rs.GetFieldInfo(QStringLiteral("Element"), element);
    EXPECT_EQ(wave.m_nType, dbDouble);
    // A long, because intensities go beyond 16 bits; the wide intensity tests below store 80000 as
    // an arc value.
    EXPECT_EQ(arc.m_nType, dbLong);
    EXPECT_EQ(element.m_nType, dbText);
    EXPECT_EQ(element.m_lSize, 3);
}

TEST_F(Search, TwoLinesOfTheSameWavelengthDoNotOverlap)
{
    MakeDoc();
    // Without Ni, Cu and Fe at 3000.00 are the only close pair left, and equal wavelengths do not
    // overlap. The overlap step still makes its table, an empty one, so two tables remain.
    m_views->list.m_checks = {true, true, false}; // Cu, Fe; Ni unticked
    m_views->form.m_criteria.m_bLinesExtension = true;
    m_doc->ApplyFilter();
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.LastText(), LoadResString(61303));
    EXPECT_EQ(m_doc->Search().TempTables().size(), 2);
}

TEST_F(Search, OverlapWithDeltaZeroFindsNothing)
{
    MakeDoc();
    m_views->form.m_criteria.m_bLinesExtension = true;
    // A range of no width holds only lines at the same wavelength, and those are excluded, so even
    // the group around 3000 gives nothing.
    m_views->form.m_criteria.m_fDelta = 0;
    m_doc->ApplyFilter();
    EXPECT_EQ(m_boxes.LastText(), LoadResString(61303));
    EXPECT_TRUE(ResultRows().isEmpty());
}

// The warning about the missing tick comes first and the search still runs, finding nothing and
// saying so in a second box. The warning also ticks the first element in the list, but too late
// for this search. The result set is open over an empty table, which disables the view and asks
// for new columns.
TEST_F(Search, InclusiveWithNoTickedElement)
{
    MakeDoc();
    m_views->list.m_checks = {false, false, false};
    m_doc->ApplyFilter();
    ASSERT_EQ(m_boxes.Count(), 2u);
    EXPECT_EQ(m_boxes.Calls()[0].text, LoadResString(61241));
    EXPECT_EQ(m_boxes.Calls()[0].type, unsigned(MB_ICONEXCLAMATION));
    EXPECT_EQ(m_boxes.Calls()[1].text, LoadResString(61303));
    EXPECT_EQ(m_boxes.Calls()[1].type, unsigned(MB_ICONINFORMATION));
    EXPECT_EQ(m_views->log.Count(QStringLiteral("List.SetCheck(0,1)")), 1);
    EXPECT_TRUE(m_doc->ResultSet().IsOpen());
    EXPECT_FALSE(m_views->table.m_bEnabled);
    EXPECT_TRUE(m_doc->RebuildsColumns());
    EXPECT_EQ(m_app->PaneText(2), LoadResString(61237));

    // The tick takes effect at the next Apply.
    m_boxes.Clear();
    m_views->log.calls.clear();
    m_doc->ApplyFilter();
    EXPECT_EQ(m_boxes.Count(), 0u);
    // Row 0 of the list is Cu, so the tick set by the warning now gives its three lines.
    EXPECT_EQ(ResultRows(),
              (QStringList{QStringLiteral("Cu 3000.00"), QStringLiteral("Cu 3247.54"), QStringLiteral("Cu 3273.96")}));
    EXPECT_EQ(m_views->log.Count(QStringLiteral("Model.Reset(7,3)")), 1) << "columns made again";
    EXPECT_TRUE(m_views->table.m_bEnabled);
}

// In an exclusive filter a tick leaves an element out, so without ticks nothing is left out and
// all nine lines are found, with only the warning shown. The warning ticks Cu, and the next Apply
// therefore finds the six lines of the others.
TEST_F(Search, ExclusiveWithNoTickedElementSearchesAllSlots)
{
    MakeDoc(false);
    m_views->list.m_checks = {false, false, false};
    m_doc->ApplyFilter();
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.LastText(), LoadResString(61241));
    EXPECT_EQ(ResultRows(),
              (QStringList{QStringLiteral("Ag 3280.68")} + kGroupLines + QStringList{QStringLiteral("Zn 3302.59")}));

    m_boxes.Clear();
    m_doc->ApplyFilter();
    EXPECT_EQ(m_boxes.Count(), 0u);
    EXPECT_EQ(ResultRows(),
              (QStringList{QStringLiteral("Ag 3280.68"), QStringLiteral("Fe 2599.40"), QStringLiteral("Fe 3000.00"),
                           QStringLiteral("Ni 3000.05"), QStringLiteral("Ni 3414.76"), QStringLiteral("Zn 3302.59")}));
}

TEST_F(Search, EmptyArcValuesOnlyAtTheDatabaseMinimum)
{
    MakeDoc(true, {QStringLiteral("Fe")});
    // Fe 3000.00 has no arc value. A lower bound equal to the smallest arc in the database, 20,
    // restricts nothing and lets such lines through; at 21 it is a real bound, and a line without
    // a value cannot meet it.
    ASSERT_EQ(m_app->m_limits.arcMin, 20);
    m_doc->ApplyFilter();
    EXPECT_EQ(ResultRows(), (QStringList{QStringLiteral("Fe 2599.40"), QStringLiteral("Fe 3000.00")}));
    m_views->form.m_criteria.m_nArcMin = 21;
    m_doc->ApplyFilter();
    EXPECT_EQ(ResultRows(), (QStringList{QStringLiteral("Fe 2599.40")}));
}

namespace {
// Relative intensities far above 16 bits, as NIST gives them.
class WideIntensitySearch : public SearchFixture {
protected:
    void AddLines(fixture::LinesDb& db) override
    {
        SearchFixture::AddLines(db);
        // Each of the two lines carries only one of the intensities, so a bound on arc can find
        // just the Fe line and a bound on spark just the Ni line. Both values would be cut or
        // wrapped in a 16-bit field.
        AddWave(db, "Fe", 3100.00, 80000, QVariant());
        AddWave(db, "Ni", 3200.00, QVariant(), 2000000, 2);
    }
};

struct WideCase {
    bool arc; // the bound is on Arc, else on Spark
    int lowerBound;
    const char* row;
    long intensity;
};

// GoogleTest finds this by the namespace of WideCase and uses it to print the parameter; without
// it a failure would show the raw bytes.
void PrintTo(const WideCase& c, std::ostream* os)
{
    *os << (c.arc ? "Arc >= " : "Spark >= ") << c.lowerBound;
}

class WideIntensityBound : public WideIntensitySearch, public ::testing::WithParamInterface<WideCase> {};
} // namespace

TEST_F(WideIntensitySearch, TheValueRangesAtLogOnHoldTheWholeIntensities)
{
    // The ranges are taken from the stored lines, so they must hold 80000 and 2000000 whole. A cut
    // maximum would later work as an upper bound that hides these lines.
    EXPECT_EQ(m_app->m_limits.arcMax, 80000);
    EXPECT_EQ(m_app->m_limits.sparkMax, 2000000);
    EXPECT_EQ(m_app->m_limits.arcMin, 20);
}

TEST_P(WideIntensityBound, FindsTheLineAndKeepsItsIntensityInTheResult)
{
    const WideCase& c = GetParam();
    MakeDoc(true, {QStringLiteral("Fe"), QStringLiteral("Ni")});
    FilterCriteria& criteria = m_views->form.m_criteria;
    (c.arc ? criteria.m_nArcMin : criteria.m_nSparkMin) = c.lowerBound;
    ASSERT_TRUE(m_doc->ApplyFilter());
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    ASSERT_EQ(ResultRows(), QStringList{QLatin1String(c.row)});
    m_doc->ResultSet().MoveFirst();
    // Finding the line is not enough: the copy into the temporary table must keep its intensity as
    // well.
    EXPECT_EQ(m_doc->ResultSet().GetFieldValue(QLatin1String(c.arc ? "Arc" : "Spark")).toLong(), c.intensity);
}

INSTANTIATE_TEST_SUITE_P(Bounds, WideIntensityBound,
                         ::testing::Values(WideCase{true, 50000, "Fe 3100.00", 80000},
                                           WideCase{false, 1000000, "Ni 3200.00", 2000000}));

TEST_F(Search, NanometresScaleTheWindowAndTheFoundWavelengths)
{
    MakeDoc(true, {QStringLiteral("Cu")});
    FilterCriteria& c = m_views->form.m_criteria;
    c.m_bNanometres = true;
    // The window is given in nanometres and stands for 3240 to 3300 A. Cu 3247.54 and 3273.96 lie
    // in it and are shown as 324.75 and 327.40, rounded to two decimals; Cu 3000.00 lies below it.
    c.m_fWaveMin = 324.0f;
    c.m_fWaveMax = 330.0f;
    m_doc->ApplyFilter();
    EXPECT_EQ(ResultRows(), (QStringList{QStringLiteral("Cu 324.75"), QStringLiteral("Cu 327.40")}));
    EXPECT_EQ(m_doc->UnitFactor(), 0.1f);
}

TEST_F(Search, ARejectedCriterionStopsTheSearchAndKeepsThePresentResult)
{
    MakeDoc();
    m_doc->ApplyFilter();
    const QString first = m_doc->Search().TempTables().value(0);
    // The form refuses its input, so the 999 set next must not reach the document.
    m_views->form.m_bReject = true;
    m_views->form.m_criteria.m_nArcMin = 999;
    m_views->log.calls.clear();
    // True here does not mean that a search ran: a rejected field returns it too, with the old
    // result untouched.
    EXPECT_TRUE(m_doc->ApplyFilter());
    EXPECT_EQ(m_boxes.Count(), 0u);
    EXPECT_EQ(m_views->log.Count(QStringLiteral("Table.ActivateTable")), 0) << "the rejected field keeps the focus";
    // The same table name as before shows that no new search replaced the result, not even by an
    // equal one.
    EXPECT_EQ(m_doc->Search().TempTables(), QStringList{first});
    EXPECT_TRUE(TableExists(first));
    EXPECT_EQ(ResultRows(), kGroupLines);
    EXPECT_EQ(m_doc->ResultModel().rowCount(), 7);
    EXPECT_TRUE(m_views->table.m_bEnabled);
    EXPECT_EQ(m_views->graph.m_points.size(), 7u);
    EXPECT_EQ(m_app->PaneText(2), QStringLiteral("7 lines found"));
    EXPECT_FALSE(m_doc->RebuildsColumns());
    EXPECT_NE(m_doc->Criteria().m_nArcMin, 999);
    EXPECT_EQ(m_app->WaitCursorDepth(), 0);
}

TEST_F(Search, TemporaryTablesGoAtTheNextApplyAndWithTheDocument)
{
    MakeDoc();
    m_views->form.m_criteria.m_bLinesExtension = true;
    // The nonoverlapping lines take the most tables, three, so each step's table is checked for
    // being dropped.
    m_views->form.m_criteria.m_bOverlapping = false;
    m_doc->ApplyFilter();
    const QStringList first = m_doc->Search().TempTables();
    ASSERT_EQ(first.size(), 3);
    m_doc->ApplyFilter();
    for (const QString& name : first)
        EXPECT_FALSE(TableExists(name)) << name.toStdString();
    const QStringList second = m_doc->Search().TempTables();
    for (const QString& name : second)
        EXPECT_TRUE(TableExists(name));
    // The views go before the document they show; the document then drops its tables itself.
    m_views.reset();
    m_doc.reset();
    for (const QString& name : second)
        EXPECT_FALSE(TableExists(name)) << name.toStdString();
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(Search, TemporaryTablesNeverOutliveTheConnection)
{
    MakeDoc();
    m_views->form.m_criteria.m_bLinesExtension = true;
    m_doc->ApplyFilter();
    ASSERT_EQ(m_doc->Search().TempTables().size(), 2);
    const QString name = m_doc->Search().TempTables().value(0);
    ASSERT_TRUE(TableExists(name));
    // The connection goes as with a program that ends without closing its documents.
    m_doc->ResultSet().Close();
    m_filters->Close();
    // The same file is opened again. The temporary store lived only as long as the old connection,
    // so the table is gone without anyone dropping it.
    m_filters->Open(m_folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)), false, false, QString());
    EXPECT_FALSE(TableExists(name));
    fixture::SqliteDb file(m_folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)),
                           fixture::SqliteDb::Mode::ReadOnly);
    EXPECT_EQ(file.Count(QStringLiteral("sqlite_master"), QStringLiteral("name LIKE 'Tmp_%'")), 0);
    // The document still holds names of tables that went with the connection. It drops its tables
    // when it is destroyed, and dropping a missing one shows an error box, so the names are
    // forgotten first.
    m_doc->Search().ForgetTempTables();
}

TEST_F(Search, ATakenRandomNameIsDrawnAgain)
{
    MakeDoc();
    // The same seed is set twice: the first time to learn which name the generator gives, the
    // second so that the search draws that very name and has to draw again.
    std::srand(4242);
    const QString taken = QStringLiteral("Tmp_") + MakeRandomName(5);
    m_filters->Execute(QStringLiteral("CREATE TABLE [%1] (x INTEGER)").arg(taken));
    std::srand(4242);
    ASSERT_TRUE(m_doc->ApplyFilter());
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    ASSERT_EQ(m_doc->Search().TempTables().size(), 1);
    EXPECT_NE(m_doc->Search().TempTables()[0], taken);
    EXPECT_EQ(ResultRows(), kGroupLines);
    // The table that held the name is not the search's own and must survive.
    EXPECT_TRUE(TableExists(taken));
}

TEST_F(Search, AFailingStepEndsTheSearchAndItsTablesGoAtTheNextApply)
{
    MakeDoc();
    m_views->form.m_criteria.m_bLinesExtension = true;
    // Once the first table exists, every name the overlap step draws for its
    // table is taken, so that step fails.
    bool done = false;
    m_views->list.m_onGetCheck = [&] {
        // The ticks are read while the search runs, also before the first table exists. Filling
        // the names too early would make the first step fail instead of the overlap step.
        if (done || m_doc->Search().TempTables().isEmpty())
            return;
        // Set once, because a second CREATE TABLE with the same name would fail.
        done = true;
        m_filters->Execute(QStringLiteral("CREATE TABLE Tmp_taken (x INTEGER)"));
        // A taken name is drawn again, so a single entry would only cause one more draw; twenty
        // outlast the attempts.
        for (int i = 0; i < 20; ++i)
            m_app->m_astrRandomNames << QStringLiteral("taken");
    };
    m_doc->ApplyFilter();
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Calls()[0].type, unsigned(MB_ICONEXCLAMATION));
    EXPECT_FALSE(m_boxes.LastText().isEmpty());
    // The first table stays after the failure and is still listed, so that the next Apply knows
    // what to drop.
    ASSERT_EQ(m_doc->Search().TempTables().size(), 1);
    const QString left = m_doc->Search().TempTables()[0];
    EXPECT_TRUE(TableExists(left));
    EXPECT_FALSE(m_doc->ResultSet().IsOpen());
    EXPECT_FALSE(m_views->table.m_bEnabled);
    EXPECT_TRUE(m_doc->RebuildsColumns());

    m_boxes.Clear();
    m_doc->ApplyFilter();
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    EXPECT_FALSE(TableExists(left));
    EXPECT_EQ(ResultRows(),
              (QStringList{QStringLiteral("Cu 3000.00"), QStringLiteral("Fe 3000.00"), QStringLiteral("Ni 3000.05")}));
}

TEST_F(Search, LocateLineFindsTheLineWithoutArcIntensityAtItsSparkIntensity)
{
    MakeDoc();
    m_doc->ApplyFilter();
    CDaoRecordset& rs = m_doc->ResultSet();
    // Puts the result set on a row the pick does not concern, to show below that searching for the
    // line does not move it.
    rs.SetAbsolutePosition(1);
    m_views->log.calls.clear();
    m_doc->LocateLine(3000.0, 0.0);
    EXPECT_EQ(m_views->log.calls, QStringList{QStringLiteral("Table.ClearSelection")})
        << "Fe 3000.00 is drawn at its spark intensity, not at 0";
    m_views->log.calls.clear();
    m_doc->LocateLine(3000.0, 50.0);
    // The old selection is cleared before the search for the line, so a miss leaves nothing
    // selected. A hit scrolls to the row, selects it and then gives the table the focus.
    EXPECT_EQ(m_views->log.calls,
              (QStringList{QStringLiteral("Table.ClearSelection"), QStringLiteral("Table.ScrollRowToTop(4)"),
                           QStringLiteral("Table.SelectAndFocusRow(4)"), QStringLiteral("Table.ActivateTable")}));
    EXPECT_EQ(rs.GetAbsolutePosition(), 1) << "the result set stays where the table left it";
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
}

// Wavelength and intensity must both match exactly: 0.0000001 off the wavelength or 1 off the
// intensity finds no row. Points carry the stored numbers themselves, so a pick needs no
// tolerance.
TEST_F(Search, LocateLineNeedsTheExactWavelength)
{
    MakeDoc();
    m_doc->ApplyFilter();
    m_views->log.calls.clear();
    m_doc->LocateLine(3247.54, 500);
    EXPECT_EQ(m_views->table.m_selected, std::vector<int>{1});
    m_views->log.calls.clear();
    m_doc->LocateLine(3247.5400001, 500);
    EXPECT_EQ(m_views->log.calls, QStringList{QStringLiteral("Table.ClearSelection")});
    m_doc->LocateLine(3247.54, 499);
    // The log was not cleared between the two misses, so this covers both.
    EXPECT_EQ(m_views->log.Count(QStringLiteral("Table.SelectAndFocusRow")), 0);
    EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
}

TEST_F(Search, LocateLineWithoutResultDoesNothing)
{
    MakeDoc();
    m_doc->LocateLine(3000.0, 0.0);
    // Not even the selection is cleared when no search has run yet.
    EXPECT_TRUE(m_views->log.calls.isEmpty());
}

namespace {
// A lines database without ElementLines: searching that table fails.
class SearchWithoutElementLines : public SearchFixture {
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which builds the databases and must already know what to
        // leave out.
        m_withoutTables = {QStringLiteral("ElementLines")};
        SearchFixture::SetUp();
        m_app->m_limits.ionisationMaxWaves = 1;
    }
};
} // namespace

// The failing query is the one that reads the lines, so no temporary table is made and one box
// with the engine's text appears. The layout has already changed to that of the other line table,
// and the wait cursor is taken back in spite of the error.
TEST_F(SearchWithoutElementLines, ADatabaseErrorShowsTheEnginesDescription)
{
    MakeDoc();
    m_views->form.m_criteria.m_bByWavelengths = false;
    m_doc->ApplyFilter();
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Calls()[0].type, unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(m_boxes.LastText().contains(QLatin1String("ElementLines"))) << m_boxes.LastText().toStdString();
    EXPECT_TRUE(m_doc->Search().TempTables().isEmpty());
    EXPECT_FALSE(m_doc->ResultSet().IsOpen());
    EXPECT_FALSE(m_doc->ResultByWavelengths());
    EXPECT_EQ(m_app->WaitCursorDepth(), 0);
}

namespace {
// Lines of elements with light sources.
class ElementLinesSearch : public SearchFixture {
protected:
    void AddLines(fixture::LinesDb& db) override
    {
        db.AddSource(QStringLiteral("Arc"), QStringLiteral("Arc Discharge"));
        // The stored key has a trailing blank while the line below uses Spark without one, so the
        // two match only if blanks are trimmed.
        db.AddSource(QStringLiteral("Spark "), QStringLiteral("Condensed Spark"));
        AddElementLine(db, "Cu", 3247.54, 3.82, 900, QStringLiteral("Arc"));
        // A line without a source, found under all sources and under the item for a source that
        // was not set.
        AddElementLine(db, "Cu", 3273.96, 3.79, 450, QVariant());
        AddElementLine(db, "Fe", 3000.00, 4.1, 12.5, QStringLiteral("Spark"));
        AddWave(db, "Cu", 3247.54, 500, 200);
    }
    static void AddElementLine(fixture::LinesDb& db, const char* element, double wave, double excitation, double bright,
                               const QVariant& source)
    {
        fixture::ElementLine l;
        l.element = QLatin1String(element);
        l.wave = wave;
        l.excitation = excitation;
        l.ionisation = 1;
        l.bright = bright;
        l.source = source;
        db.AddElementLine(l);
    }
    // Both line tables have value ranges of their own. Changing the flag alone would leave the
    // window and the ionisation bound of the other table in the criteria and could hide lines.
    void UseElementLines()
    {
        FilterCriteria& c = m_views->form.m_criteria;
        c.m_bByWavelengths = false;
        c.m_fWaveMin = m_app->m_limits.waveMinLines;
        c.m_fWaveMax = m_app->m_limits.waveMaxLines;
        c.m_nIonisationMax = m_app->m_limits.ionisationMaxLines;
    }
};
} // namespace

TEST_F(ElementLinesSearch, SourcesAreLoadedAndFormatted)
{
    MakeDoc();
    QString spark = QStringLiteral("Spark");
    // The text is rewritten in place: trimmed, put in brackets, and followed by the description in
    // lower case.
    m_doc->FormatSource(spark);
    EXPECT_EQ(spark, QStringLiteral("(Spark)  -  condensed spark")) << "the description of the loaded row";
    struct Case {
        const char* text;
        const char* shown;
    };
    // An empty text stays empty, blanks around a source are ignored, and a source that was not
    // loaded gets question marks for its description.
    for (const Case& c : {Case{"", ""}, Case{" Arc ", "(Arc)  -  arc discharge"},
                          Case{"Spark", "(Spark)  -  condensed spark"}, Case{"Gas", "(Gas)  -  ???????"}}) {
        QString text = QLatin1String(c.text);
        m_doc->FormatSource(text);
        EXPECT_EQ(text, QLatin1String(c.shown));
    }
}

TEST_F(ElementLinesSearch, SourceAndBrightness)
{
    MakeDoc(true, {QStringLiteral("Cu"), QStringLiteral("Fe")});
    UseElementLines();
    // The criterion is an index into these items: 0 is all sources, 1 finds lines whose source is
    // NULL, and the loaded sources start at 2.
    m_views->form.m_sourceItems = {QStringLiteral("<All sources>"), QStringLiteral("<Source was not set>"),
                                   QStringLiteral("Arc - Arc Discharge"), QStringLiteral("Spark  - Condensed Spark")};
    struct Case {
        int source;
        QStringList rows;
    };
    for (const Case& c :
         {Case{0, {QStringLiteral("Cu 3247.54"), QStringLiteral("Cu 3273.96"), QStringLiteral("Fe 3000.00")}},
          Case{1, {QStringLiteral("Cu 3273.96")}}, Case{2, {QStringLiteral("Cu 3247.54")}}}) {
        m_views->form.m_criteria.m_nSource = c.source;
        m_boxes.Clear();
        m_doc->ApplyFilter();
        EXPECT_EQ(ResultRows(), c.rows) << c.source;
        EXPECT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    }
    EXPECT_FALSE(m_doc->ResultByWavelengths());
    // The last case left only Cu 3247.54. Lines of this table are drawn at their brightness, here
    // 900, as they have neither arc nor spark.
    ASSERT_EQ(m_views->graph.m_points.size(), 1u);
    EXPECT_DOUBLE_EQ(m_views->graph.m_points[0].y, 900.0);

    // Back to all sources, so that Fe 3000.00 is in the result again, at row 2; its brightness
    // 12.5 takes the place of the arc intensity in the pick.
    m_views->form.m_criteria.m_nSource = 0;
    m_doc->ApplyFilter();
    m_views->log.calls.clear();
    m_doc->LocateLine(3000.0, 12.5);
    EXPECT_EQ(m_views->table.m_selected, std::vector<int>{2});
}

TEST_F(ElementLinesSearch, WithoutTheFormTheSourceComesFromTheDocumentsList)
{
    MakeDoc(true, {QStringLiteral("Cu"), QStringLiteral("Fe")});
    m_doc->Criteria().m_bByWavelengths = false;
    m_doc->SetResultByWavelengths(false);
    // Index 2 is the first loaded source, after the two fixed entries. With the views gone there
    // are no form items to look in, so the clause must take the name from the document's own list.
    m_doc->Criteria().m_nSource = 2;
    m_views.reset();
    EXPECT_EQ(m_doc->Query().SourceClause(), QStringLiteral("(Source LIKE 'Arc')"));
}

TEST_F(Search, AFailedCopyLeavesNoRowsAndNoOpenTransaction)
{
    MakeDoc();
    CDaoTableDef small(m_filters.get());
    small.Create(QStringLiteral("Tmp_small"), dbTemporaryTable);
    // Two characters fit a plain symbol such as Cu, but not one lengthened by the query below.
    small.CreateField(QStringLiteral("Element"), dbText, 2);
    small.CreateField(QStringLiteral("Wave"), dbDouble, 8);
    small.Append();
    // Rows after the first ones carry a symbol too long for the table.
    CDaoRecordset source(m_lines.get());
    // Sorted by wavelength, the seven lines up to Ag 3280.68 fit, and Znxx at 3302.59 is the first
    // that does not. The copy thus fails with rows already written, which is the case the rollback
    // must undo.
    source.Open(dbOpenDynaset,
                QStringLiteral("SELECT (Element || CASE WHEN Wave > 3300 THEN 'xx' ELSE '' END) AS Element, Wave "
                               "FROM WaveLengths ORDER BY Wave"));
    EXPECT_FALSE(m_doc->Search().AppendRows(source, QStringLiteral("Tmp_small")));
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Calls()[0].type, unsigned(MB_ICONEXCLAMATION));
    CDaoRecordset copied(m_filters.get());
    copied.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM [Tmp_small]"));
    EXPECT_EQ(copied.GetRecordCount(), 0);
    copied.Close();

    fixture::FiltersDb other(m_folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)));
    // A second connection can write to the file only if the failed copy left no transaction open
    // that locks it.
    EXPECT_NO_THROW(other.AddFilter(QStringLiteral("f"), 1, QStringLiteral("u"), QByteArray("x")));
    m_boxes.Clear();
    EXPECT_TRUE(m_doc->ApplyFilter());
    EXPECT_EQ(ResultRows(), kGroupLines);
    EXPECT_EQ(m_boxes.Count(), 0u);
}

// Both helpers report failure twice over, by returning false and by one box each. A caller should
// not add a message of its own.
TEST_F(Search, AppendingToAMissingTableFails)
{
    MakeDoc();
    CDaoRecordset source(m_lines.get());
    source.Open(dbOpenDynaset, QStringLiteral("SELECT Element, Wave FROM WaveLengths"));
    EXPECT_FALSE(m_doc->Search().AppendRows(source, QStringLiteral("Tmp_none")));
    EXPECT_EQ(m_boxes.Count(), 1u);
    EXPECT_FALSE(m_doc->Search().DropTempTable(QStringLiteral("Tmp_none")));
    EXPECT_EQ(m_boxes.Count(), 2u);
}

// Lines exactly Delta apart overlap in either unit, whatever the binary
// rounding of their wavelengths; a pair 0.0001 farther apart does not.
class SearchExactDelta : public SearchFixture, public ::testing::WithParamInterface<bool> {
protected:
    void AddLines(fixture::LinesDb& db) override
    {
        AddWave(db, "Cu", 3000.00, 10, 10);
        AddWave(db, "Fe", 3000.05, 10, 10);
        AddWave(db, "Ni", 4999.95, 10, 10);
        AddWave(db, "Cu", 5000.00, 10, 10);
        AddWave(db, "Fe", 2288.018, 10, 10);
        AddWave(db, "Ni", 2288.068, 10, 10);
        // Binary rounding puts these two a little more than 0.05 apart.
        AddWave(db, "Ni", 2000.08, 10, 10);
        AddWave(db, "Cu", 2000.13, 10, 10);
        AddWave(db, "Cu", 6000.00, 10, 10);
        // The distance to Cu 6000.00 is 0.0501, so a tolerance that is too generous would show up
        // as two extra lines.
        AddWave(db, "Fe", 6000.0501, 10, 10);
    }
};

// Four pairs lie 0.05 apart and give eight lines; the pair at 6000 stays out. Both units run on
// the same stored lines, so the conversion must not shift a pair across the limit.
TEST_P(SearchExactDelta, PairsExactlyDeltaApartOverlap)
{
    const bool nanometres = GetParam();
    MakeDoc();
    FilterCriteria& c = m_views->form.m_criteria;
    c.m_bLinesExtension = true;
    c.m_bOverlapping = true;
    c.m_bNanometres = nanometres;
    // 0.005 nm is the same distance as 0.05 A.
    c.m_fDelta = nanometres ? 0.005f : 0.05f;
    if (nanometres) {
        c.m_fWaveMin /= 10;
        c.m_fWaveMax /= 10;
    }
    ASSERT_TRUE(m_doc->ApplyFilter());
    ASSERT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    QStringList found;
    CDaoRecordset& rs = m_doc->ResultSet();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        found << QStringLiteral("%1 %2")
                     .arg(rs.GetFieldValue(0).toString())
                     .arg(rs.GetFieldValue(1).toDouble() * (nanometres ? 10 : 1), 0, 'f', 3);
    // Nanometre results were multiplied by 10 above, so one list in angstroms serves both units.
    EXPECT_EQ(found,
              (QStringList{QStringLiteral("Cu 2000.130"), QStringLiteral("Cu 3000.000"), QStringLiteral("Cu 5000.000"),
                           QStringLiteral("Fe 2288.018"), QStringLiteral("Fe 3000.050"), QStringLiteral("Ni 2000.080"),
                           QStringLiteral("Ni 2288.068"), QStringLiteral("Ni 4999.950")}));
}

INSTANTIATE_TEST_SUITE_P(Units, SearchExactDelta, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Nanometres" : "Angstroms"; });

namespace {
// Lines at the bounds a user types with every digit of the data, and lines
// just outside them, in both tables.
class SearchAtTheBounds : public SearchFixture {
protected:
    void AddLines(fixture::LinesDb& db) override
    {
        // Cu 3217.6407 has more digits than a float criterion holds. Near
        // 2040 angstroms a float tells values 0.000122 apart, so the lines
        // beside Fe 2040.5497 are two such units or more away.
        for (double wave : {2040.5493, 2040.5497, 2040.5499, 2040.5501, 3217.6407, 3217.641})
            AddWave(db, wave < 3000 ? "Fe" : "Cu", wave, 10, QVariant());
        // The excitations lie just below, at and just above 3.3325, so a bound that is off by a
        // rounding error picks up or loses a line.
        AddElementLine(db, "Fe", 2040.5497, 3.3325);
        AddElementLine(db, "Fe", 2040.5499, 3.33202);
        AddElementLine(db, "Fe", 2100.0, 3.3326);
    }
    static void AddElementLine(fixture::LinesDb& db, const char* element, double wave, double excitation)
    {
        fixture::ElementLine l;
        l.element = QLatin1String(element);
        l.wave = wave;
        l.excitation = excitation;
        l.ionisation = 1;
        l.bright = 10;
        db.AddElementLine(l);
    }
    // The stored wavelengths of the lines found, each with every digit.
    QStringList Found(bool nanometres)
    {
        QStringList found;
        CDaoRecordset& rs = m_doc->ResultSet();
        // An empty list for a closed or empty result, so that a case that finds nothing fails by
        // comparison instead of on the move.
        if (!rs.IsOpen() || (rs.IsBOF() && rs.IsEOF()))
            return found;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
            found << QString::number(rs.GetFieldValue(1).toDouble() * (nanometres ? 10 : 1), 'f', 4);
        return found;
    }
};
} // namespace

// The criteria are floats and the stored values doubles, so a typed 2040.5497 does not equal the
// stored one bit for bit. A window with both ends on that value must still find the line, in
// either unit, and without its neighbours.
TEST_F(SearchAtTheBounds, AtLeastAndAtMostHoldForTheTypedValues)
{
    struct Case {
        bool byWavelengths;
        bool nanometres;
        float waveMin, waveMax;
        float excitationMin, excitationMax;
        QStringList found;
    };
    const QStringList one = {QStringLiteral("2040.5497")};
    // The window from 2040.5496 to 2040.5498 leaves out the neighbours at 2040.5493 and 2040.5499.
    // From 321.76407 to 321.7641 nm both Cu lines are found, each lying on one of the bounds.
    const Case cases[] = {
        {true, false, 2040.5497f, 2040.5497f, 0, 0, one},
        {true, true, 204.05497f, 204.05497f, 0, 0, one},
        {true, false, 2040.5496f, 2040.5498f, 0, 0, one},
        {true, true, 204.05496f, 204.05498f, 0, 0, one},
        {true, false, 3217.6407f, 3217.6407f, 0, 0, {QStringLiteral("3217.6407")}},
        {true, true, 321.76407f, 321.7641f, 0, 0, {QStringLiteral("3217.6407"), QStringLiteral("3217.6410")}},
        // The excitation bounds, as typed; 3.33202 is below 3.3325.
        {false, false, 2000, 2200, 3.3325f, 3.3325f, one},
        {false, true, 200, 220, 3.3325f, 3.3326f, {QStringLiteral("2040.5497"), QStringLiteral("2100.0000")}},
        {false,
         false,
         2040.5497f,
         2040.5499f,
         3.3320f,
         3.3325f,
         {QStringLiteral("2040.5497"), QStringLiteral("2040.5499")}},
    };
    for (const Case& k : cases) {
        // A new document for each case, so that bounds set for one do not carry over into the
        // next.
        MakeDoc(true, {QStringLiteral("Fe"), QStringLiteral("Cu")});
        FilterCriteria& c = m_views->form.m_criteria;
        c.m_bByWavelengths = k.byWavelengths;
        c.m_bNanometres = k.nanometres;
        c.m_fWaveMin = k.waveMin;
        c.m_fWaveMax = k.waveMax;
        // The two tables have different ionisation ranges, and the bound must be the one of the
        // table searched.
        c.m_nIonisationMax = k.byWavelengths ? m_app->m_limits.ionisationMaxWaves : m_app->m_limits.ionisationMaxLines;
        // The cases by wavelengths carry zeros as excitation bounds; these are placeholders and
        // are not handed to the criteria.
        if (!k.byWavelengths) {
            c.m_fExcitationMin = k.excitationMin;
            c.m_fExcitationMax = k.excitationMax;
        }
        m_boxes.Clear();
        m_doc->ApplyFilter();
        EXPECT_EQ(Found(k.nanometres), k.found)
            << k.byWavelengths << k.nanometres << ' ' << k.waveMin << ' ' << k.waveMax << ' ' << k.excitationMin;
    }
}

TEST_F(SearchAtTheBounds, LocalWindowsKeepTheTypedDigitsInBothUnits)
{
    MakeDoc(true, {QStringLiteral("Fe")});
    CStringTable& windows = m_doc->FilterElements().GetAt(0)->m_localLimits;
    // Both ends are the same value, so the window holds a single wavelength and loses its line if
    // the text drops a digit.
    windows.AddRow({CTarvoDoc::FormatLocalLimit(2040.5497, false), CTarvoDoc::FormatLocalLimit(2040.5497, false)});
    EXPECT_EQ(windows.GetRowCount(), 1);
    QString cell;
    windows.GetCell(0, 0, cell);
    EXPECT_EQ(cell, QStringLiteral("2040.5497"));
    m_doc->ApplyFilter();
    EXPECT_EQ(Found(false), QStringList{QStringLiteral("2040.5497")});
    // Switched to nanometres the window keeps its digits and its line.
    m_doc->OnUnitSwitched(0.1f, true);
    // The search reads its criteria from the form, which does not follow the switch here. Without
    // this copy it would search in angstroms with a window already turned into nanometres.
    m_views->form.m_criteria = m_doc->Criteria();
    windows.GetCell(0, 1, cell);
    // One more decimal than in angstroms: dividing by ten moves the digits, and four decimals
    // would round the window off its line.
    EXPECT_EQ(cell, QStringLiteral("204.05497"));
    m_doc->ApplyFilter();
    EXPECT_EQ(Found(true), QStringList{QStringLiteral("2040.5497")});
}
