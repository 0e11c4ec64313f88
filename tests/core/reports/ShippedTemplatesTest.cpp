// The report templates that ship with the program, filled for filters in
// different states, read back by our reader and by an independent one.
#include "FakeReportSource.h"
#include "MessageBoxRecorder.h"
#include "platform/RtfReader.h"
#include "reports/ReportEngine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {

QDir ReportsDir()
{
    return QDir(QStringLiteral(TARVO_SHIPPED_REPORTS_DIR));
}

QString TemplatePath(const QString& title)
{
    return ReportsDir().filePath(title + QStringLiteral(".wri"));
}

// A filled report or a template is a whole document, so the tests expect 0 here. A backslash takes
// the next byte with it, so \{ and \} do not count.
int BraceBalance(const QByteArray& rtf)
{
    int balance = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\')
            ++i;
        else if (rtf[i] == '{')
            ++balance;
        else if (rtf[i] == '}')
            --balance;
    }
    return balance;
}

// One parameter of the suite. setUp alters a freshly made source before anything is filled; shown
// and hidden are looked up in the full report only, while the other tests read the state back from
// the source.
struct FilterState {
    const char* name;
    std::function<void(FakeReportSource&)> setUp;
    QStringList shown;  // in the full report's text
    QStringList hidden; // not in it
};

void PrintTo(const FilterState& s, std::ostream* os)
{
    *os << s.name;
}

// Switches the criteria and the result to the element layout together and replaces the table, so
// changes to s.table have to come after this call. The lamp text in control 1018 is expected whole
// among the criteria, whereas the table's source cell is expected without its "(HCL)  -  " prefix.
void LinesOfElements(FakeReportSource& s)
{
    s.byWavelengths = false;
    s.resultByWavelengths = false;
    s.nanometres = true;
    s.controls[1010] = QStringLiteral("200.000");
    s.controls[1011] = QStringLiteral("400.000");
    s.controls[1018] = QStringLiteral("(HCL) - hollow cathode lamp");
    s.table = FakeRtfTable::WithColumns(false);
    s.table.AddRow({{QStringLiteral("Cu")},
                    {QStringLiteral("  324.754          "), FakeRtfTable::Colour::Red},
                    {QStringLiteral("        I")},
                    {QStringLiteral("            0.00;  3.82")},
                    {QStringLiteral("  2000        ")},
                    {QStringLiteral(" 0.00 ")},
                    {QStringLiteral("(HCL)  -  hollow cathode lamp")},
                    {QStringLiteral("lamp list")}});
}

// The first state leaves the source at its defaults. A new state needs a name that is unique and
// made of letters, digits or underscores, because it becomes part of the test's name. The "<"
// among the hidden texts catches a tag left unfilled.
const FilterState kStates[] = {
    {"ByWavelengthsInclusive", [](FakeReportSource&) {},
     QStringList{QStringLiteral("Table \"Lines Length\", by Admin on 13.06.24 at 14:03:27"),
                 QStringLiteral("Type:\tInclusive"), QStringLiteral("Ticked elements:\tCu, Fe"),
                 QStringLiteral("Wavelengths:\t2000 \u2013 2100 angstroms"),
                 QStringLiteral("Ionisation stages:\tI \u2013 III"), QStringLiteral("Arc intensity:\t10 \u2013 9000"),
                 QStringLiteral("Spark intensity:\t0 \u2013 5000"),
                 QStringLiteral("2 lines found; the first 2 are listed, in the order of the table:"),
                 QStringLiteral("Element\tWave\tIonisation\tArc\tSpark\tGas\t"),
                 QStringLiteral("Cu\t3247.54\tI\t5000\t2000\t")},
     QStringList{QStringLiteral("Local windows"), QStringLiteral("Excitation"), QStringLiteral("Light source"),
                 QStringLiteral("Lines extension"), QStringLiteral("<"), QStringLiteral("does not correspond")}},
    {"ByElementsExclusiveWithExtensionAndWindows",
     [](FakeReportSource& s) {
         LinesOfElements(s);
         s.inclusive = false;
         s.linesExtension = true;
         // Turns the expected wording into "nonoverlapping lines search"; inclusive = false above
         // likewise gives "Exclusive".
         s.overlapping = false;
         s.localWindows = QStringLiteral("Cu=([324.750;324.760])");
     },
     QStringList{QStringLiteral("Table \"Lines of Elements\""), QStringLiteral("Type:\tExclusive"),
                 QStringLiteral("Local windows:\tCu=([324.750;324.760])"),
                 QStringLiteral("Wavelengths:\t200.000 \u2013 400.000 nanometers"),
                 QStringLiteral("Excitation energy:\t0.00 \u2013 12.50 eV"),
                 QStringLiteral("Light source:\t(HCL) - hollow cathode lamp"),
                 QStringLiteral("Lines extension:\tnonoverlapping lines search, Delta 0.05 nanometers"),
                 QStringLiteral("Element\tWave\tIonisation\tExcitation\tBright\tSource\t"),
                 QStringLiteral("Cu\t324.754\tI\t0.00; 3.82\t2000\thollow cathode lamp\t")},
     QStringList{QStringLiteral("Arc intensity"), QStringLiteral("Spark intensity"), QStringLiteral("E1"),
                 QStringLiteral("lamp list"), QStringLiteral("<")}},
    {"TableOutOfDate",
     [](FakeReportSource& s) {
         // A disabled table makes the message take the place of the rows and of the "lines found"
         // sentence. resultByWavelengths keeps its default here, unlike in LinesOfElements(), and
         // the report is expected to name both excitation energy and arc intensity.
         s.table.enabled = false;
         s.byWavelengths = false;
     },
     QStringList{QStringLiteral("Table \"Lines of Elements\""), QStringLiteral("Excitation energy:"),
                 QStringLiteral("Arc intensity:"),
                 QStringLiteral(
                     "The table does not correspond to the filter settings. Please click Apply Filter to update it.")},
     QStringList{QStringLiteral("lines found"), QStringLiteral("3247.54"), QStringLiteral("<")}},
};

// GoogleTest builds a new fixture per test, so source, engine and recorded message boxes do not
// carry over from one state to the next.
class ShippedTemplates : public ::testing::TestWithParam<FilterState> {
protected:
    void SetUp() override
    {
        // Clock and locale are fixed before the first fill, so that date and time read 13.06.24
        // and 14:03:27 whatever the machine's own settings.
        engine.SetClock([] { return QDateTime(QDate(2024, 6, 13), QTime(14, 3, 27)); });
        engine.SetLocale(QLocale(QLocale::German, QLocale::Germany));
        GetParam().setUp(source);
    }

    // Fills the template into doc; the filled bytes.
    QByteArray Fill(const QString& title, QTextDocument& doc)
    {
        // InitReport() gets the template path through the source, writes the readable report to
        // doc and leaves the filled bytes in m_strReportText, which the next fill overwrites;
        // hence the copy returned.
        source.templatePath = TemplatePath(title);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value; after a failure the caller goes on with what is there.
        EXPECT_TRUE(engine.InitReport(&source, &doc)) << title.toStdString();
        return engine.m_strReportText;
    }

    FakeReportSource source;
    CReportEngine engine;
    MessageBoxRecorder boxes;
};

} // namespace

TEST(ShippedTemplatesFolder, HoldsTheFullReportAndTheLineList)
{
    const QStringList files = ReportsDir().entryList({QStringLiteral("*.wri")}, QDir::Files, QDir::Name);
    EXPECT_TRUE(files.contains(QStringLiteral("Full report.wri"))) << files.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("Line list.wri")));
    EXPECT_LE(files.size(), 10);
}

TEST_P(ShippedTemplates, EveryTemplateFillsCompletely)
{
    const QStringList files = ReportsDir().entryList({QStringLiteral("*.wri")}, QDir::Files, QDir::Name);
    // Without this an empty folder would pass, as the loop would have nothing to check.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        const QString title = QFileInfo(file).completeBaseName();
        QTextDocument doc;
        const QByteArray filled = Fill(title, doc);
        for (const char* tag : {"<begin>", "<end>", "<?", "<%", "<flt_", "<username>", "<time>", "<date>", "<table>"})
            EXPECT_FALSE(filled.contains(tag)) << title.toStdString() << ": " << tag;
        EXPECT_EQ(BraceBalance(filled), 0) << title.toStdString();
        const QString text = doc.toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("Admin"))) << title.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("13.06.24 14:03:27")) ||
                    text.contains(QStringLiteral("13.06.24 at 14:03:27")))
            << title.toStdString();
        EXPECT_TRUE(text.contains(source.controls[1010])) << title.toStdString();
        // The byte search above knows particular tags; this one looks at the visible text and
        // catches any other tag left over.
        EXPECT_FALSE(text.contains(QLatin1Char('<'))) << title.toStdString();
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

TEST_P(ShippedTemplates, FullReportShowsWhatTheFilterHolds)
{
    QTextDocument doc;
    Fill(QStringLiteral("Full report"), doc);
    const QString text = doc.toPlainText();
    for (const QString& s : GetParam().shown)
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    for (const QString& s : GetParam().hidden)
        EXPECT_FALSE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

TEST_P(ShippedTemplates, LineListIsShort)
{
    QTextDocument doc;
    Fill(QStringLiteral("Line list"), doc);
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.startsWith(source.inclusive ? QStringLiteral("Cu, Fe (Inclusive), ")
                                                 : QStringLiteral("Cu, Fe (Exclusive), ")))
        << text.toStdString();
    // Comparing with the flag checks both directions: the phrase must be there when the extension
    // is on and absent when it is off. It is also contained in "nonoverlapping lines search within
    // 0.05", so it fits either kind of search.
    EXPECT_EQ(text.contains(QStringLiteral("overlapping lines search within 0.05")), source.linesExtension)
        << text.toStdString();
    EXPECT_EQ(text.contains(QStringLiteral("local windows Cu=")), !source.localWindows.isEmpty()) << text.toStdString();
}

// An independent RTF reader (Debian's unrtf) shows the criteria and the
// table's lines of a filled report, saved as the program saves it.
TEST_P(ShippedTemplates, FilledReportConvertsWithUnrtf)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    QTextDocument doc;
    const QByteArray filled = Fill(QStringLiteral("Full report"), doc);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile out(dir.filePath(QStringLiteral("Report.wri")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(filled), filled.size());
    // Closing flushes the file, which must be complete on disk before the other process reads it.
    out.close();

    QProcess p;
    p.start(unrtf, {QStringLiteral("--text"), out.fileName()});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const auto expect = [&text](const QString& s) {
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    };
    expect(QStringLiteral("by Admin on 13.06.24 at 14:03:27"));
    // Labels and values are looked up separately from here on, so the result does not depend on
    // how unrtf sets the tab between them.
    expect(QStringLiteral("Type:"));
    expect(source.inclusive ? QStringLiteral("Inclusive") : QStringLiteral("Exclusive"));
    expect(QStringLiteral("Cu, Fe"));
    expect(source.controls[1010]);
    expect(source.controls[1011]);
    if (source.table.enabled) {
        expect(QStringLiteral("Element"));
        // Both are the same copper line, once in angstroms from the default table and once in
        // nanometres from LinesOfElements().
        expect(source.resultByWavelengths ? QStringLiteral("3247.54") : QStringLiteral("324.754"));
    } else {
        expect(QStringLiteral("The table does not correspond to the filter settings."));
    }
    // Holds because the one state that turns the extension on also turns overlapping off; a state
    // with overlapping lines would need other text here.
    if (source.linesExtension)
        expect(QStringLiteral("nonoverlapping lines search"));
}

// Each state runs through all the TEST_P bodies of the fixture, including the one defined further
// down, because GoogleTest expands them when the tests are registered at start-up.
INSTANTIATE_TEST_SUITE_P(States, ShippedTemplates, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<FilterState>& info) {
                             return std::string(info.param.name);
                         });

// The shipped templates are whole rich-text files: a word processor reads
// them to their end before anything is filled in.
TEST(ShippedTemplatesFolder, EveryTemplateIsAWholeRtfFile)
{
    const QStringList files = ReportsDir().entryList({QStringLiteral("*.wri")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        QFile f(ReportsDir().filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(BraceBalance(bytes), 0) << file.toStdString();
        // No group closes before the document's end.
        int depth = 0;
        // Balance alone is not enough: "{a}{b}" balances, yet the document ends after "{a}". The
        // loop stops at the first brace that brings the depth back to 0 and requires that only
        // white space follows.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\\') {
                ++i;
            } else if (bytes[i] == '{') {
                ++depth;
            } else if (bytes[i] == '}' && --depth == 0) {
                EXPECT_EQ(bytes.mid(i + 1).trimmed(), QByteArray()) << file.toStdString();
                break;
            }
        }
        // The tag must be present but not directly behind an opening brace.
        EXPECT_FALSE(bytes.contains("{<table>")) << file.toStdString();
        EXPECT_TRUE(bytes.contains("<table>")) << file.toStdString();
    }
}

// The shipped templates as LibreOffice Writer saves them back (opened and
// saved as "Rich Text Format"): every paragraph begins with its own
// formatting and holds its text in a group. They fill as the shipped ones do.
TEST_P(ShippedTemplates, SavedBackByAWordProcessorTheyFillAlike)
{
    for (const QString& title : {QStringLiteral("Full report"), QStringLiteral("Line list")}) {
        QTextDocument shipped;
        Fill(title, shipped);
        // Set directly, not through Fill(), because these copies lie in the test folder. Source
        // and engine stay the same, so the template is the only thing that differs between the two
        // fills.
        source.templatePath = QStringLiteral(TARVO_TEST_REPORTS_DIR "/%1, saved by LibreOffice.wri").arg(title);
        QTextDocument saved;
        ASSERT_TRUE(engine.InitReport(&source, &saved)) << title.toStdString();
        const QByteArray filled = engine.m_strReportText;
        for (const char* tag : {"<begin>", "<end>", "<?", "<%", "<flt_", "<username>", "<time>", "<date>", "<table>"})
            EXPECT_FALSE(filled.contains(tag)) << title.toStdString() << ": " << tag;
        EXPECT_EQ(BraceBalance(filled), 0) << title.toStdString();
        // The same lines; the word processor adds an empty paragraph at the end.
        const auto lines = [](const QTextDocument& doc) {
            QString text = doc.toPlainText();
            // Trailing line breaks are cut from both texts, so the extra paragraph does not count,
            // while an additional empty line in the middle would.
            while (text.endsWith(QLatin1Char('\n')))
                text.chop(1);
            return text;
        };
        EXPECT_EQ(lines(saved), lines(shipped)) << title.toStdString();
    }
    EXPECT_EQ(boxes.Count(), 0u);
}

// With LibreOffice installed: it opens each shipped template and saves it
// back, the saved copy fills as the template does, and it reads the filled
// report to its end (the table's last line is in its PDF of the report).
TEST(ShippedTemplatesInLibreOffice, OpenedSavedBackAndFilled)
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (office.isEmpty() || pdftotext.isEmpty())
        GTEST_SKIP() << "LibreOffice or poppler-utils are not installed";
    MessageBoxRecorder boxes;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Runs a program inside the temporary directory and returns its standard output followed by
    // its standard error. HOME points into that directory too, so LibreOffice keeps its profile
    // there and leaves the user's alone. A time-out after three minutes is recorded as a failure,
    // but the exit code is not looked at.
    const auto run = [&dir](const QString& program, const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(180000)) << program.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    };
    for (const QString& title : {QStringLiteral("Full report"), QStringLiteral("Line list")}) {
        const QString rtf = dir.filePath(QStringLiteral("template.rtf"));
        // QFile::copy() does not overwrite, so the copy from the first title has to go before the
        // second one is made.
        QFile::remove(rtf);
        ASSERT_TRUE(QFile::copy(TemplatePath(title), rtf));
        const QString back = dir.filePath(QStringLiteral("back"));
        const QString log =
            run(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                         QStringLiteral("rtf:Rich Text Format"), QStringLiteral("--outdir"), back, rtf});
        ASSERT_TRUE(QFileInfo::exists(back + QStringLiteral("/template.rtf"))) << log.toStdString();

        // A fresh source in its default state and an engine without a fixed clock or locale, so
        // the checks below leave date and time out.
        FakeReportSource source;
        CReportEngine engine;
        source.templatePath = back + QStringLiteral("/template.rtf");
        QTextDocument doc;
        ASSERT_TRUE(engine.InitReport(&source, &doc)) << title.toStdString();
        EXPECT_TRUE(doc.toPlainText().contains(QStringLiteral("Fe*\t3719.93\tI\t1000\t700\t")));
        EXPECT_FALSE(engine.m_strReportText.contains("<table>"));

        QFile report(dir.filePath(QStringLiteral("report.rtf")));
        ASSERT_TRUE(report.open(QIODevice::WriteOnly));
        report.write(engine.m_strReportText);
        report.close();
        run(office, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                     QStringLiteral("--outdir"), dir.path(), report.fileName()});
        // The "-" sends the extracted text to standard output, which run() hands back; report.pdf
        // takes its name from report.rtf.
        const QString text = run(
            pdftotext, {QStringLiteral("-layout"), dir.filePath(QStringLiteral("report.pdf")), QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QStringLiteral("Admin"))) << title.toStdString() << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("3719.93"))) << title.toStdString() << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("2 lines found; the first 2 are listed"))) << text.toStdString();
    }
    EXPECT_EQ(boxes.Count(), 0u);
}
