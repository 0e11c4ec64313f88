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

const FilterState kStates[] = {
    {"ByWavelengthsInclusive", [](FakeReportSource&) {},
     QStringList{QStringLiteral("Table \"Lines Length\", by Admin on 13.06.24 at 14:03:27"),
                 QStringLiteral("Type:\tInclusive"), QStringLiteral("Ticked elements:\tCu, Fe"),
                 QStringLiteral("Wavelengths:\t2000 \u2013 2100 angstroms"),
                 QStringLiteral("Ionisation stages:\tI \u2013 III"), QStringLiteral("Arc intensity:\t10 \u2013 9000"),
                 QStringLiteral("Spark intensity:\t0 \u2013 5000"), QStringLiteral("The first 100 lines of the result"),
                 QStringLiteral("Element\tWave\tIonisation\tArc\tSpark\tGas\t"),
                 QStringLiteral("Cu\t3247.54\tI\t5000\t2000\t")},
     QStringList{QStringLiteral("Local windows"), QStringLiteral("Excitation"), QStringLiteral("Light source"),
                 QStringLiteral("Lines extension"), QStringLiteral("<"), QStringLiteral("does not correspond")}},
    {"ByElementsExclusiveWithExtensionAndWindows",
     [](FakeReportSource& s) {
         LinesOfElements(s);
         s.inclusive = false;
         s.linesExtension = true;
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
         s.table.enabled = false;
         s.byWavelengths = false;
     },
     QStringList{QStringLiteral("Table \"Lines of Elements\""), QStringLiteral("Excitation energy:"),
                 QStringLiteral("Arc intensity:"),
                 QStringLiteral(
                     "The table does not correspond to the filter settings. Please click Apply Filter to update it.")},
     QStringList{QStringLiteral("The first 100 lines"), QStringLiteral("3247.54"), QStringLiteral("<")}},
};

class ShippedTemplates : public ::testing::TestWithParam<FilterState> {
protected:
    void SetUp() override
    {
        engine.SetClock([] { return QDateTime(QDate(2024, 6, 13), QTime(14, 3, 27)); });
        engine.SetLocale(QLocale(QLocale::German, QLocale::Germany));
        GetParam().setUp(source);
    }

    // Fills the template into doc; the filled bytes.
    QByteArray Fill(const QString& title, QTextDocument& doc)
    {
        source.templatePath = TemplatePath(title);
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
    expect(QStringLiteral("Type:"));
    expect(source.inclusive ? QStringLiteral("Inclusive") : QStringLiteral("Exclusive"));
    expect(QStringLiteral("Cu, Fe"));
    expect(source.controls[1010]);
    expect(source.controls[1011]);
    if (source.table.enabled) {
        expect(QStringLiteral("Element"));
        expect(source.resultByWavelengths ? QStringLiteral("3247.54") : QStringLiteral("324.754"));
    } else {
        expect(QStringLiteral("The table does not correspond to the filter settings."));
    }
    if (source.linesExtension)
        expect(QStringLiteral("nonoverlapping lines search"));
}

INSTANTIATE_TEST_SUITE_P(States, ShippedTemplates, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<FilterState>& info) {
                             return std::string(info.param.name);
                         });
