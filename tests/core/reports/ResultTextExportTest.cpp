// The found lines as CSV and as tab-separated text, from a real search with
// more lines than a report shows.
#include "reports/ResultTextExport.h"
#include "SearchFixture.h"
#include "filter/ResultModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class ResultTextExportTest : public SearchFixture {
protected:
    // Besides the fixture's nine lines, 240 of Ni from 4000 angstroms on.
    void AddLines(fixture::LinesDb& db) override
    {
        // The base class's lines must stay, as the tests expect its Cu, Fe and Ni lines ahead of
        // the ones added here.
        SearchFixture::AddLines(db);
        // Line i has wavelength 4000 + i and arc 10 + i, with no spark: the last, i = 239, is 4239
        // with arc 249.
        for (int i = 0; i < kExtraLines; ++i)
            AddWave(db, "Ni", 4000.0 + i, 10 + i, QVariant());
    }

    void Apply()
    {
        MakeDoc();
        ASSERT_TRUE(m_doc->ApplyFilter());
        ASSERT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    }

    // Splits the file into its lines, the header first. Each line ends with a break, so the split
    // leaves an empty text after the last one, which is removed; otherwise the counts would be one
    // too high.
    QStringList CsvLines(const std::vector<int>& columns)
    {
        const QByteArray csv = ResultTextExport::ResultCsv(*m_doc, columns);
        EXPECT_TRUE(csv.endsWith("\r\n"));
        QStringList lines = QString::fromUtf8(csv).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }

    static constexpr int kExtraLines = 240;
    // Cu, Fe and Ni of the fixture.
    static constexpr int kFoundLines = 7 + kExtraLines;
};

} // namespace

TEST_F(ResultTextExportTest, EveryFoundLineWithCaptionsAndUnit)
{
    Apply();
    const QStringList lines = CsvLines(ResultTextExport::AllColumns(m_doc->ResultModel()));
    // The header and 7 + 240 = 247 rows, so no limit like the report's hundred lines applies.
    ASSERT_EQ(lines.size(), 1 + kFoundLines);
    EXPECT_EQ(lines[0], QStringLiteral("Element,Wavelength (\u00c5),Ionisation,Arc,Spark,Gas,Reference"));
    // By element, then wavelength, as the list shows them.
    EXPECT_EQ(lines[1], QStringLiteral("Cu,3000,I,20,10,,"));
    // Spark, gas and reference are missing here. Each is an empty field with its comma kept, so
    // the row still has seven fields.
    EXPECT_EQ(lines[3], QStringLiteral("Cu,3273.96,I,300,,,"));
    EXPECT_EQ(lines[4], QStringLiteral("Fe,2599.4,I,100,1000,,"));
    EXPECT_EQ(lines[6], QStringLiteral("Ni,3000.05,I,50,60,,"));
    EXPECT_EQ(lines[7], QStringLiteral("Ni,3414.76,I,1000,300,,"));
    EXPECT_EQ(lines[8], QStringLiteral("Ni,4000,I,10,,,"));
    EXPECT_EQ(lines.last(), QStringLiteral("Ni,4239,I,249,,,"));
}

TEST_F(ResultTextExportTest, ColumnsInTheListsOrderAndRowsInItsSortOrder)
{
    Apply();
    CResultModel& model = m_doc->ResultModel();
    // Two toggles followed by ApplySort put the longest wavelength first: 4239 opens the rows
    // below and 2599.4 closes them.
    model.ToggleSortMark(1);
    model.ToggleSortMark(1);
    ASSERT_TRUE(model.ApplySort());
    // Spark shown before the wavelength, Element and the rest hidden.
    const QStringList lines = CsvLines({4, 1});
    ASSERT_EQ(lines.size(), 1 + kFoundLines);
    EXPECT_EQ(lines[0], QStringLiteral("Spark,Wavelength (\u00c5)"));
    // The line has no spark value, so the row begins with an empty field.
    EXPECT_EQ(lines[1], QStringLiteral(",4239"));
    EXPECT_EQ(lines.last(), QStringLiteral("1000,2599.4"));
    // Columns the model does not have are left out.
    EXPECT_EQ(CsvLines({0, 99, -1})[0], QStringLiteral("Element"));
}

TEST_F(ResultTextExportTest, NanometresInTheHeaderAndTheCells)
{
    MakeDoc();
    FilterCriteria c = m_doc->Criteria();
    c.m_bNanometres = true;
    // In nanometres now: 200 to 350 is 2000 to 3500 angstroms, which takes in Cu at 3000 and
    // leaves out the added Ni lines from 4000 on.
    c.m_fWaveMin = 200;
    c.m_fWaveMax = 350;
    m_doc->SetCriteria(c);
    // The document and the form get the same criteria, so they agree on unit and range when the
    // filter is applied.
    m_views->form.m_criteria = c;
    ASSERT_TRUE(m_doc->ApplyFilter());
    const QStringList lines = CsvLines({0, 1});
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Element,Wavelength (nm)"));
    EXPECT_EQ(lines[1], QStringLiteral("Cu,300"));
}

namespace {
// Lines whose values the table's cells round or show as "-" and 0: two Cu
// lines the cells cannot tell apart, a line with no arc and no spark, and
// lines of elements with an unknown lower level, a true ground state and a
// brightness that is not whole.
class ResultCsvValues : public ResultTextExportTest {
protected:
    void AddLines(fixture::LinesDb& db) override
    {
        // At two decimals this line and the next both read 3217.64; only the stored digits tell
        // them apart.
        AddWave(db, "Cu", 3217.6407, 100, QVariant());
        AddWave(db, "Cu", 3217.641, QVariant(), 40, 2);
        AddWave(db, "Ni", 3099.1206, QVariant(), QVariant());
        AddElementLine(db, "Sc", 3107.37, 3.99, 0.0, 12.5);
        AddElementLine(db, "Fe", 3734.864, 4.177546, QVariant(), QVariant());
        AddElementLine(db, "Cu", 3247.5371, 3.8167, 0.0, 2000);
    }
    // A null e1 or bright stands for a value that is not known, which is not the same as 0.0. All
    // these lines get ionisation 1.
    static void AddElementLine(fixture::LinesDb& db, const char* element, double wave, double excitation,
                               const QVariant& e1, const QVariant& bright)
    {
        fixture::ElementLine l;
        l.element = QLatin1String(element);
        l.wave = wave;
        l.excitation = excitation;
        l.ionisation = 1;
        l.e1 = e1;
        l.bright = bright;
        db.AddElementLine(l);
    }
    // Makes a new document and searches the whole range of one of the two kinds of search, so a
    // test can call it again and again with other settings.
    void Search(bool byWavelengths, bool nanometres)
    {
        MakeDoc(true, {QStringLiteral("Cu"), QStringLiteral("Fe"), QStringLiteral("Ni"), QStringLiteral("Sc")});
        FilterCriteria c = m_doc->Criteria();
        const LineLimits& l = m_app->m_limits;
        c.m_bByWavelengths = byWavelengths;
        // One angstrom is 0.1 nanometres. The limits are in angstroms, so both ends of the range
        // are scaled along with the unit.
        const float factor = nanometres ? 0.1f : 1.0f;
        c.m_fWaveMin = (byWavelengths ? l.waveMinWaves : l.waveMinLines) * factor;
        c.m_fWaveMax = (byWavelengths ? l.waveMaxWaves : l.waveMaxLines) * factor;
        c.m_nIonisationMax = byWavelengths ? l.ionisationMaxWaves : l.ionisationMaxLines;
        c.m_bNanometres = nanometres;
        m_doc->SetCriteria(c);
        m_views->form.m_criteria = c;
        ASSERT_TRUE(m_doc->ApplyFilter());
        ASSERT_EQ(m_boxes.Count(), 0u) << m_boxes.LastText().toStdString();
    }
};
} // namespace

TEST_F(ResultCsvValues, EveryStoredDigitAndNothingForAMissingValue)
{
    struct Case {
        bool byWavelengths;
        bool nanometres;
        // The same number means another column in each kind of search: 3 is the arc in one and the
        // excitation in the other.
        std::vector<int> columns;
        QStringList rows;
    };
    const Case cases[] = {
        // Element, wavelength, arc, spark, gas.
        {true,
         false,
         {0, 1, 3, 4, 5},
         {QStringLiteral("Cu,3217.6407,100,,"), QStringLiteral("Cu,3217.641,,40,"), QStringLiteral("Ni,3099.1206,,,")}},
        {true,
         true,
         {0, 1},
         {QStringLiteral("Cu,321.76407"), QStringLiteral("Cu,321.7641"), QStringLiteral("Ni,309.91206")}},
        // Element, wavelength, excitation, brightness, lower level.
        {false,
         false,
         {0, 1, 3, 4, 5},
         {QStringLiteral("Cu,3247.5371,3.8167,2000,0"), QStringLiteral("Fe,3734.864,4.177546,,"),
          QStringLiteral("Sc,3107.37,3.99,12.5,0")}},
        {false,
         true,
         {0, 1},
         {QStringLiteral("Cu,324.75371"), QStringLiteral("Fe,373.4864"), QStringLiteral("Sc,310.737")}},
    };
    for (const Case& c : cases) {
        Search(c.byWavelengths, c.nanometres);
        // Without the header, which the tests of the captions cover. The rows come by element, so
        // Sc is last although it was added before Fe and Cu. Its lower level of 0 is written as 0,
        // while the unknown one of Fe stays empty.
        EXPECT_EQ(CsvLines(c.columns).mid(1), c.rows) << c.byWavelengths << c.nanometres;
    }
}

TEST_F(ResultCsvValues, AUnitSwitchAfterTheSearchLeavesTheFileInTheUnitSearched)
{
    for (bool nanometres : {false, true}) {
        Search(true, nanometres);
        // Changed without applying the filter again, so the criteria now name another unit than
        // the one the rows were found in. Header and cells must both stay with the search, or the
        // numbers would be off by a factor of ten.
        m_doc->Criteria().m_bNanometres = !nanometres;
        const QStringList lines = CsvLines({0, 1});
        EXPECT_EQ(lines[0], nanometres ? QStringLiteral("Element,Wavelength (nm)")
                                       : QStringLiteral("Element,Wavelength (\u00c5)"));
        EXPECT_EQ(lines[1], nanometres ? QStringLiteral("Cu,321.76407") : QStringLiteral("Cu,3217.6407"));
    }
}

TEST_F(ResultCsvValues, TheCopiedRowsKeepTheTablesTexts)
{
    // Copied text differs from the CSV on purpose: it takes the rounded cells, with "-" for a
    // missing value, where the file has 3217.6407 and an empty field.
    Search(true, false);
    // The two Cu lines, as the table shows them.
    EXPECT_EQ(ResultTextExport::RowsText(m_doc->ResultModel(), {0, 1}, {0, 1, 3, 4}),
              QStringLiteral("Cu\t3217.64\t100\t-\nCu\t3217.64\t-\t40\n"));
}

TEST(ResultCsvField, QuotedWhenItHoldsSeparatorsQuotesOrBreaks)
{
    // A comma, a quote, a line feed or a carriage return each calls for quotes, and quotes inside
    // are doubled: say "hi" becomes "say ""hi""". Blanks, brackets and accented letters do not,
    // and an empty text stays empty.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("a,b"), QStringLiteral("\"a,b\"")},
        {QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
        {QStringLiteral("two\nlines"), QStringLiteral("\"two\nlines\"")},
        {QStringLiteral("cr\r"), QStringLiteral("\"cr\r\"")},
        {QStringLiteral("(HCL) - \u00e9tincelle"), QStringLiteral("(HCL) - \u00e9tincelle")},
    };
    for (const auto& [text, field] : cases)
        EXPECT_EQ(ResultTextExport::CsvField(text), field) << text.toStdString();
}

TEST_F(ResultTextExportTest, SavedFileHoldsTheCsv)
{
    Apply();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.csv"));
    QString error;
    ASSERT_TRUE(ResultTextExport::SaveCsv(*m_doc, {0, 1}, path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Byte for byte the same, so the line ends and the UTF-8 text reach the disk unchanged.
    EXPECT_EQ(f.readAll(), ResultTextExport::ResultCsv(*m_doc, {0, 1}));
    // The busy count is back at 0 once the file is saved.
    EXPECT_EQ(m_app->m_nBusy, 0);
}

TEST_F(ResultTextExportTest, FolderThatCannotBeWrittenWritesNothing)
{
    Apply();
    QTemporaryDir dir;
    // An ordinary file, which the second target below uses as if it were a folder; the first
    // target names a folder that does not exist.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString targets[] = {dir.filePath(QStringLiteral("missing/lines.csv")),
                               dir.filePath(QStringLiteral("plain/lines.csv"))};
    for (const QString& path : targets) {
        QString error;
        EXPECT_FALSE(ResultTextExport::SaveCsv(*m_doc, {0, 1}, path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    // Looks at the whole folder, not just the targets, so a leftover temporary file or a newly
    // made "missing" folder would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("plain")});
    // The failing ways out must release the busy count as well.
    EXPECT_EQ(m_app->m_nBusy, 0);
}

TEST_F(ResultTextExportTest, SelectedRowsAsTabSeparatedLines)
{
    Apply();
    // Row numbers here start at 0 without a header, so row 3 is the first Fe line, which is
    // lines[4] in the CSV. The last valid row is 246, one below kFoundLines.
    CResultModel& model = m_doc->ResultModel();
    // Chosen in any order, twice, and beyond the table: in the list's order, once.
    const QString text = ResultTextExport::RowsText(model, {3, 0, 3, kFoundLines, -1}, {0, 1, 3});
    EXPECT_EQ(text, QStringLiteral("Cu\t3000.00\t20\nFe\t2599.40\t100\n"));
    // No rows give an empty text, not a lone line break.
    EXPECT_EQ(ResultTextExport::RowsText(model, {}, {0, 1}), QString());
    const QString last = ResultTextExport::RowsText(model, {kFoundLines - 1}, ResultTextExport::AllColumns(model));
    // The cells' texts differ between columns: missing spark and gas read "-", while an absent
    // reference is empty and leaves a tab right before the line break.
    EXPECT_EQ(last, QStringLiteral("Ni\t4239.00\tI\t249\t-\t-\t\n"));
}
