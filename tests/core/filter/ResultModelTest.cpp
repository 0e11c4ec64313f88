// The result columns table and the result model over a real search.
#include "filter/ResultModel.h"
#include "DaoVariant.h"
#include "SearchFixture.h"
#include "filter/ResultColumns.h"
#include "platform/ProgramMessage.h"

#include <QAbstractItemModelTester>
#include <QMap>
#include <limits>

namespace {

using ResultColumns::CellColour;

// A record of named fields; a name it does not hold reads as NULL.
struct Record {
    QMap<QByteArray, CDaoVariant> fields;
    // The reader keeps a pointer to this record, so the record must live as long as the reader is
    // used.
    ResultColumns::FieldReader Reader() const
    {
        return [this](const char* name) { return fields.value(QByteArray(name)); };
    }
};

struct CellCase {
    const char* name;
    bool byWavelengths;
    // The position in the layout of the chosen table; column 3 is Arc in one and Excitation in the
    // other.
    int column;
    Record record;
    bool nanometres;
    const char* text;
};

// GoogleTest finds this by its parameter type and prints the case's name in place of the raw bytes
// of the struct.
void PrintTo(const CellCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResultCellFormat : public ::testing::TestWithParam<CellCase> {};

TEST_P(ResultCellFormat, TextAsTheTableShowsIt)
{
    const CellCase& c = GetParam();
    const ResultColumns::ResultColumn* column = ResultColumns::Column(c.byWavelengths, c.column);
    // Column() gives null for a position outside the layout, so this must stop the test before the
    // call below.
    ASSERT_NE(column, nullptr);
    ResultColumns::FormatOptions options;
    options.nanometres = c.nanometres;
    options.formatSource = [](QString& text) { text = QStringLiteral("(") + text + QStringLiteral(")  -  lamp"); };
    EXPECT_EQ(column->format(c.record.Reader(), options), QString::fromLatin1(c.text));
}

// The blanks are part of the result. A wavelength is padded to 12 characters, or 11 in nanometres,
// behind one blank, and then each blank is doubled: 2288.02 has 7 characters, so 5 blanks of
// padding become 10. A longer number is not cut. In the stages a star marks a reliability of 0 and
// a dash holds the place of a missing earlier stage, as in -, III. A missing Bright reads as 0,
// and one too large for an integer keeps its decimal.
const CellCase kCellCases[] = {
    {"WaveInAngstroms", true, 1, {{{"Wave", CDaoVariant::Double(2288.018)}}}, false, "  2288.02          "},
    {"WaveInNanometres", true, 1, {{{"Wave", CDaoVariant::Double(228.8018)}}}, true, "  228.802        "},
    {"ElementMarkedInKant", true, 0, {{{"Element", "Fe"}, {"Kant", CDaoVariant::Short(1)}}}, false, "Fe*"},
    {"ElementKantZero", true, 0, {{{"Element", "Fe"}, {"Kant", CDaoVariant::Short(0)}}}, false, "Fe"},
    {"TwoStagesUnreliableFirst",
     true,
     2,
     {{{"Ionisation", CDaoVariant::Byte(1)},
       {"Ion_Rely1", CDaoVariant::Byte(0)},
       {"Ionisation2", CDaoVariant::Byte(2)},
       {"Ion_Rely2", CDaoVariant::Byte(1)}}},
     false,
     "   I*, II"},
    {"SecondStageOnly",
     true,
     2,
     {{{"Ionisation2", CDaoVariant::Byte(3)}, {"Ion_Rely2", CDaoVariant::Byte(1)}}},
     false,
     "   -, III"},
    {"StageSixteen",
     true,
     2,
     {{{"Ionisation", CDaoVariant::Byte(16)}, {"Ion_Rely1", CDaoVariant::Byte(1)}}},
     false,
     "      16 "},
    {"WaveWiderThanItsField", true, 1, {{{"Wave", CDaoVariant::Double(12345678901.5)}}}, false, "  12345678901.50"},
    {"ArcNull", true, 3, {}, false, " - "},
    {"ArcNegative", true, 3, {{{"Arc", CDaoVariant::Long(-5)}}}, false, " -5 "},
    {"ArcWide", true, 3, {{{"Arc", CDaoVariant::Long(80000)}}}, false, " 80000 "},
    {"SnoskaLeadingBlanks", true, 6, {{{"Snoska", "  NIST L11631"}}}, false, "NIST L11631"},
    {"ThreeStages",
     false,
     2,
     {{{"Ionisation", CDaoVariant::Byte(1)}, {"Ionisation3", CDaoVariant::Byte(3)}}},
     false,
     " I, -, III"},
    {"ExcitationZeroInTheMiddle",
     false,
     3,
     {{{"Excitation", CDaoVariant::Double(2.5)},
       {"Excitation2", CDaoVariant::Double(0)},
       {"Excitation3", CDaoVariant::Double(3.1)}}},
     false,
     "      2.50;  -;  3.10"},
    {"BrightWhole", false, 4, {{{"Bright", CDaoVariant::Double(150)}}}, false, "  150         "},
    {"BrightFraction", false, 4, {{{"Bright", CDaoVariant::Double(12.34)}}}, false, "  12.3        "},
    {"BrightNull", false, 4, {}, false, "  0           "},
    {"BrightBeyondAnInteger", false, 4, {{{"Bright", CDaoVariant::Double(3e9)}}}, false, "  3000000000.0"},
    {"E1BlanksDoubled", false, 5, {{{"E1", CDaoVariant::Double(1.5)}}}, false, "  1.50    "},
    {"SourceFormatted", false, 6, {{{"Source", "Hg"}}}, false, "(Hg)  -  lamp"},
    {"SourceEmpty", false, 6, {}, false, ""},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, ResultCellFormat, ::testing::ValuesIn(kCellCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The wavelength format is printf's, whatever the value: rounding, signs and
// numbers of any length.
TEST(ResultCellFormat, WavelengthsAsPrintfFormatsThem)
{
    // Turns printf's output into the expected cell, where each blank, leading or padding, is
    // written twice.
    const auto doubled = [](QString s) { return s.replace(QLatin1Char(' '), QLatin1String("  ")); };
    // Chosen for where a formatter of its own could differ from printf: 2.675 is stored slightly
    // below that value and gives 2.67, -0.0004 rounds to zero but keeps its sign, and 1e21 is
    // wider than the field and needs digits beyond a 64-bit integer. NaN and infinity have no
    // digits at all.
    for (double v : {0.005, 0.015, 2.675, 1.0005, 2288.0185, 1e-7, -0.0, -0.001, -0.0004, -3.14159, 1e21, 252381.1983,
                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(ResultColumns::FormatWave(v, false), doubled(QString::asprintf(" %-12.2f", v))) << v;
        EXPECT_EQ(ResultColumns::FormatWave(v, true), doubled(QString::asprintf(" %-11.3f", v))) << v;
    }
}

TEST(ResultCellStyle, ColoursByLayout)
{
    const auto style = [](bool byWavelengths, int column, const Record& r) {
        // The temporary reader and the record both last until the end of this call. Column() is
        // not checked for null here, so the positions must exist in the layout.
        return ResultColumns::Column(byWavelengths, column)->style(r.Reader());
    };
    // In WaveLengths a Harrison of 0 is a mark of its own and must be told apart from NULL, which
    // the next line checks.
    EXPECT_EQ(style(true, 1, {{{"Harrison", CDaoVariant::Short(0)}}}).text, CellColour::Blue);
    EXPECT_EQ(style(true, 1, {}).text, CellColour::Black) << "a NULL Harrison is no mark";
    EXPECT_EQ(style(true, 3, {{{"Self_Reversal_A", CDaoVariant::Byte(1)}}}).text, CellColour::Red);
    EXPECT_EQ(style(true, 4, {{{"Self_Reversal_S", CDaoVariant::Byte(1)}}}).text, CellColour::Red);
    // The reversal flag of the arc must not colour the spark column; the two columns look at
    // different fields.
    EXPECT_EQ(style(true, 4, {{{"Self_Reversal_A", CDaoVariant::Byte(1)}}}).text, CellColour::Black);
    // Asked of the last column on purpose: the mark depends on the record and not on the column.
    // ElementLines has no Kant field, so the same value marks nothing there.
    EXPECT_TRUE(style(true, 6, {{{"Kant", CDaoVariant::Short(2)}}}).markedRow) << "the whole row is marked";
    // In ElementLines Harrison is a letter, and the blanks round it do not count.
    EXPECT_EQ(style(false, 1, {{{"Harrison", " H "}}}).text, CellColour::Red);
    EXPECT_EQ(style(false, 1, {{{"Harrison", "M"}}}).text, CellColour::DarkGreen);
    EXPECT_FALSE(style(false, 0, {{{"Kant", CDaoVariant::Short(1)}}}).markedRow);
}

TEST(ResultColumnsTable, LayoutsAndExportWidths)
{
    QStringList keys;
    for (const auto& c : ResultColumns::Layout(true))
        keys << QLatin1String(c.key);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Element"), QStringLiteral("Wave"), QStringLiteral("Ionisation"),
                                 QStringLiteral("Arc"), QStringLiteral("Spark"), QStringLiteral("Gas"),
                                 QStringLiteral("Snoska")}));
    keys.clear();
    for (const auto& c : ResultColumns::Layout(false))
        keys << QLatin1String(c.key);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("Element"), QStringLiteral("Wave"), QStringLiteral("Ionisation"),
                                 QStringLiteral("Excitation"), QStringLiteral("Bright"), QStringLiteral("E1"),
                                 QStringLiteral("Source"), QStringLiteral("Snoska")}));
    EXPECT_EQ(ResultColumns::ExportWidth(true, 1), 1800);
    EXPECT_EQ(ResultColumns::ExportWidth(false, 5), 0) << "E1 is never exported";
    // The layout has eight columns, 0 to 7, so 8 is outside it and gives a width of 0 instead of
    // an error.
    EXPECT_EQ(ResultColumns::ExportWidth(false, 8), 0);
    EXPECT_EQ(ResultColumns::Column(true, 7), nullptr);
    // Every field behind a column is one the search returns.
    for (bool waves : {true, false}) {
        QStringList fields;
        for (const auto& f : ResultColumns::Fields(waves))
            fields << QLatin1String(f.name);
        EXPECT_EQ(fields.size(), 14);
        // The sort fields are checked too, because they go into the sort clause by name and can be
        // more than the column's own: Ionisation also sorts by Ionisation2.
        for (const auto& c : ResultColumns::Layout(waves))
            for (const QString& f : c.fields + c.sortFields)
                EXPECT_TRUE(fields.contains(f)) << f.toStdString();
    }
}

// The model over the result of an Inclusive Apply of Cu, Fe, Ni.
class ResultModelFixture : public SearchFixture {
protected:
    // Has to run before the other helpers, since it creates the document they read from. An ASSERT
    // in here leaves just this function; the test body goes on after it.
    void Apply()
    {
        MakeDoc();
        ASSERT_TRUE(m_doc->ApplyFilter());
        // A box shown during the search would be an error message, so its text is printed with the
        // failure.
        ASSERT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    }
    CResultModel& Model() { return m_doc->ResultModel(); }
    QString Cell(int row, int column) { return Model().data(Model().index(row, column)).toString(); }
    QStringList Column(int column)
    {
        // The padding is stripped so that the tests compare values; the exact blanks are checked
        // cell by cell elsewhere.
        QStringList cells;
        for (int r = 0; r < Model().rowCount(); ++r)
            cells << Cell(r, column).trimmed();
        return cells;
    }
};

TEST_F(ResultModelFixture, PassesTheItemModelTester)
{
    MakeDoc();
    // Attached while the model is still empty, so it watches the signals of the first search as
    // well as those of the second, the sort and the clearing. Fatal ends the run at the first
    // inconsistency.
    QAbstractItemModelTester tester(&m_doc->ResultModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(m_doc->ApplyFilter());
    EXPECT_EQ(Model().rowCount(), 7);
    EXPECT_EQ(Model().columnCount(), 7);
    m_doc->ApplyFilter();
    Model().ToggleSortMark(1);
    Model().ApplySort();
    // Clearing takes the columns away too, not just the rows.
    m_doc->ClearResultViews(true);
    EXPECT_EQ(Model().columnCount(), 0);
}

TEST_F(ResultModelFixture, CellsReadFromTheResultSetInAnyOrder)
{
    Apply();
    EXPECT_EQ(Model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("  Element  "));
    // The rows come grouped by element, Cu, Fe, Ni, with no sort mark set.
    const QStringList elements = {QStringLiteral("Cu"), QStringLiteral("Cu"), QStringLiteral("Cu"),
                                  QStringLiteral("Fe"), QStringLiteral("Fe"), QStringLiteral("Ni"),
                                  QStringLiteral("Ni")};
    // Backwards, then jumping: each cell moves the set from the row read last.
    for (int r = 6; r >= 0; --r)
        EXPECT_EQ(Cell(r, 0), elements[r]);
    EXPECT_EQ(Cell(3, 1), QStringLiteral("  2599.40          "));
    EXPECT_EQ(Cell(0, 3).trimmed(), QStringLiteral("20"));
    // A NULL arc value shows as a dash.
    EXPECT_EQ(Cell(4, 3), QStringLiteral(" - "));
    EXPECT_EQ(Cell(1, 3).trimmed(), QStringLiteral("500"));
    // The rows run from 0 to 6, so 7 must give an invalid value and, as the next line checks, no
    // message box.
    EXPECT_FALSE(Model().data(Model().index(7, 0)).isValid());
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(ResultModelFixture, AScreenReaderGetsTheValuesWithoutTheirPadding)
{
    Apply();
    struct Case {
        int row, column;
        const char* shown;
        const char* read;
    };
    // The display text keeps its blanks because they place the value in the cell; the accessible
    // text is the same value trimmed.
    for (const Case& c : {Case{3, 1, "  2599.40          ", "2599.40"}, Case{0, 3, " 20 ", "20"},
                          Case{4, 3, " - ", "-"}, Case{0, 2, "       I ", "I"}}) {
        const QModelIndex index = Model().index(c.row, c.column);
        EXPECT_EQ(Model().data(index).toString(), QLatin1String(c.shown));
        EXPECT_EQ(Model().data(index, Qt::AccessibleTextRole).toString(), QLatin1String(c.read));
    }
    EXPECT_EQ(Model().headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(), QStringLiteral("Element"));
    // The header is the caption from the database and not the layout key, which is Wave.
    EXPECT_EQ(Model().headerData(1, Qt::Horizontal, Qt::AccessibleTextRole).toString(), QStringLiteral("Wavelength"));
}

// The view asks for a cell's roles in one request; the answers are those of
// data(), enabled and disabled, in the rows' order and across them.
TEST_F(ResultModelFixture, ManyRolesAtOnceAnswerAsOneAtATime)
{
    Apply();
    // The text roles stand between style roles, so an answer written to the wrong place in the
    // list would show.
    const std::vector<int> roles = {Qt::FontRole,       Qt::TextAlignmentRole, Qt::ForegroundRole,
                                    Qt::CheckStateRole, Qt::DecorationRole,    Qt::DisplayRole,
                                    Qt::BackgroundRole, Qt::ToolTipRole,       Qt::AccessibleTextRole};
    for (bool enabled : {true, false}) {
        Model().SetTableEnabled(enabled);
        // Jumps forwards and backwards, because reading a cell moves the shared result set. A row
        // kept from the cell before would give wrong values here.
        for (int r : {0, 6, 3, 4, 1}) {
            for (int c = 0; c < Model().columnCount(); ++c) {
                const QModelIndex index = Model().index(r, c);
                // Built anew for each cell: multiData writes its answers into these entries, and
                // old ones could hide a role left unanswered.
                std::vector<QModelRoleData> cell(roles.begin(), roles.end());
                Model().multiData(index, cell);
                for (const QModelRoleData& d : cell)
                    EXPECT_EQ(d.data(), Model().data(index, d.role())) << r << "," << c << " role " << d.role();
            }
        }
    }
    std::vector<QModelRoleData> outside(roles.begin(), roles.end());
    // An invalid index must leave the entries without a value, as data() does.
    Model().multiData(QModelIndex(), outside);
    for (const QModelRoleData& d : outside)
        EXPECT_FALSE(d.data().isValid());
}

TEST_F(ResultModelFixture, DisabledTableIsGreyAndBlack)
{
    Apply();
    const QModelIndex wave = Model().index(0, 1);
    EXPECT_EQ(Model().data(wave, Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    Model().SetTableEnabled(false);
    // Just the change from white is checked, so the shade of grey can be altered without touching
    // this test.
    EXPECT_NE(Model().data(wave, Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(Model().data(wave, Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
}

TEST_F(ResultModelFixture, SortMarksAndClauses)
{
    Apply();
    CResultModel& m = Model();
    m.ToggleSortMark(1);
    EXPECT_EQ(m.BuildSortClause(), QStringLiteral("Wave"));
    m.ToggleSortMark(1);
    EXPECT_EQ(m.BuildSortClause(), QStringLiteral("Wave DESC"));
    // A click switches between ascending and descending and does not lead back to no mark; that
    // takes ClearSortMarks.
    m.ToggleSortMark(1);
    EXPECT_EQ(m.GetSortMark(1), CResultModel::kAscending) << "the third click sorts ascending again";
    // Several columns are joined in column order, whatever the order of clicks.
    m.ToggleSortMark(2);
    m.ToggleSortMark(0);
    // The ionisation column brings in two fields, so three marks give four names.
    EXPECT_EQ(m.BuildSortClause(), QStringLiteral("Element, Wave, Ionisation, Ionisation2"));
    // The argument is the column whose mark stays. With -1 no column matches, and all marks go.
    m.ClearSortMarks(2);
    EXPECT_EQ(m.BuildSortClause(), QStringLiteral("Ionisation, Ionisation2"));
    m.ClearSortMarks(-1);
    EXPECT_EQ(m.BuildSortClause(), QString());
}

TEST_F(ResultModelFixture, ApplySortReordersTheRowsAndTellsTheMainWindow)
{
    Apply();
    int announced = 0;
    // Both signals are counted from here on, after the search, so that the checks below see those
    // of the sort alone.
    QObject::connect(&Model(), &CResultModel::sortApplied, [&announced] { ++announced; });
    QList<bool> changes;
    QObject::connect(m_doc.get(), &CTarvoDoc::resultChanged, [&changes](bool rebuild) { changes << rebuild; });
    Model().ToggleSortMark(1);
    // The second click turns the mark to descending.
    Model().ToggleSortMark(1);
    ASSERT_TRUE(Model().ApplySort());
    // The order is by the number, highest first. Both lines at 3000.00 remain, so sorting loses no
    // row.
    EXPECT_EQ(Column(1), (QStringList{QStringLiteral("3414.76"), QStringLiteral("3273.96"), QStringLiteral("3247.54"),
                                      QStringLiteral("3000.05"), QStringLiteral("3000.00"), QStringLiteral("3000.00"),
                                      QStringLiteral("2599.40")}));
    EXPECT_EQ(announced, 1);
    // One signal carrying false: listeners are told to show the rows again without rebuilding the
    // columns.
    EXPECT_EQ(changes, QList<bool>{false}) << "reordered, not changed";
    // The wait cursor must be given back as often as it was taken, or it would stay on after the
    // sort.
    EXPECT_EQ(m_app->WaitCursorDepth(), 0);
    EXPECT_EQ(m_doc->ResultSet().m_strSort, QStringLiteral("Wave DESC"));
}

// A layout column whose key has no caption gets no column; the cells of the
// others still follow their layout columns.
class ResultModelWithoutCaption : public ResultModelFixture {
protected:
    void SetUp() override
    {
        // The base setup comes first, as it provides the database file changed here. The caption
        // must be gone before Apply() makes the document and builds its columns.
        SearchFixture::SetUp();
        fixture::SqliteDb lines(m_folder.FilePath(QLatin1String(fixture::TestFolder::kLinesFile)));
        lines.Exec(QStringLiteral("DELETE FROM TableHeader WHERE [Table]='Ionisation'"));
    }
};

TEST_F(ResultModelWithoutCaption, LeavesTheColumnOut)
{
    Apply();
    ASSERT_EQ(Model().columnCount(), 6);
    // From the gap on, model columns and layout columns differ by one: model column 2 is layout
    // column 3, the arc.
    EXPECT_EQ(Model().LayoutIndex(2), 3);
    EXPECT_EQ(Model().headerData(2, Qt::Horizontal).toString(), QStringLiteral("  Arc  "));
    // The same 500 that stands in column 3 when all captions are there, so the cell follows the
    // layout column and not the model's number.
    EXPECT_EQ(Cell(1, 2).trimmed(), QStringLiteral("500"));
}

} // namespace
