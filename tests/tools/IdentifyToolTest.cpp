// tarvo-identify as a script runs it: its help, its refusals with their exit
// codes, and a ranking and per-peak table that are exactly those the program
// makes of the same list.
#include "Dao.h"
#include "Fixture.h"
#include "QStringPrinter.h"
#include "data/AirVacuum.h"
#include "data/LinesInfo.h"
#include "identify/Identification.h"
#include "identify/IdentifyText.h"
#include "identify/LineStore.h"
#include "identify/PeakIdentifier.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

class IdentifyTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strTool = QDir(QStringLiteral(TARVO_TOOLS_DIR)).filePath(QStringLiteral("tarvo-identify"));
        if (!QFile::exists(m_strTool))
            GTEST_SKIP() << "tarvo-identify is not built at " << qPrintable(m_strTool);
        ASSERT_TRUE(m_folder.IsValid());
        auto lines = m_folder.MakeLinesDb();
        lines->AddStandardElements();
        for (int i = 0; i < 12; ++i) {
            Wave(*lines, "Fe", 3010.11 + 80 * i, 1000 / (i + 1));
            Wave(*lines, "Cr", 3033.37 + 80 * i, 1000 / (i + 1));
            Wave(*lines, "Ni", 3051.23 + 80 * i, 1000 / (i + 1));
        }
        lines->Close();
        m_strLines = m_folder.FilePath(QLatin1String(fixture::TestFolder::kLinesFile));
        QByteArray peaks = "# Fe and Cr\nwavelength,counts\n";
        for (int i = 0; i < 8; ++i)
            peaks += QByteArray::number(3010.11 + 80 * i, 'f', 2) + "," + QByteArray::number(50 + i) + "\n" +
                     QByteArray::number(3033.37 + 80 * i, 'f', 2) + "\n";
        m_peaks = peaks;
    }

    static void Wave(fixture::LinesDb& db, const char* element, double wave, int arc)
    {
        fixture::WaveLine l;
        l.element = QLatin1String(element);
        l.wave = wave;
        l.ionisation = 1;
        l.ionRely1 = 1;
        l.arc = arc;
        db.AddWaveLine(l);
    }

    QString Write(const char* name, const QByteArray& text)
    {
        const QString path = m_folder.FilePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }

    ToolRun Run(const QStringList& args, const QByteArray& input = QByteArray())
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password setting stays the default.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_folder.FilePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.start(m_strTool, args);
        if (!input.isEmpty())
            p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(60000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // The identification the program makes of the text.
    CIdentification Program(const QByteArray& text, const QString& source, const IdentifyParams& params,
                            PeakListFormat format = PeakListFormat{})
    {
        CDaoDatabase db;
        db.Open(m_strLines, false, true, QStringLiteral(";pwd=") + TarvoSettings::LinesDbPassword());
        EXPECT_TRUE(LoadElementTable(db, m_elements));
        auto store = std::make_shared<CLineStore>();
        EXPECT_TRUE(store->Load(db, m_elements, params.table, params.minIntensity, nullptr));
        CPeakList list;
        list.Parse(QString::fromUtf8(text), format);
        list.SetSourceName(source);
        return CIdentification(list, CPeakIdentifier(store).Identify(list.Angstroms(), params));
    }

    QString m_strTool;
    QString m_strLines;
    QByteArray m_peaks;
    fixture::TestFolder m_folder;
    ElementSlotTable m_elements;
};

TEST_F(IdentifyTool, HelpSaysItAll)
{
    const ToolRun help = Run({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"PEAKS", "--unit", "--medium", "--tolerance", "--elements", "--lines", "--out",
                               "--table", "--min-intensity", "Exit codes", "docs/IDENTIFY.md"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
}

TEST_F(IdentifyTool, BadInputIsRefusedWithTheMessageAndItsExitCode)
{
    const QString peaks = Write("peaks.csv", m_peaks);
    const QString lines = QStringLiteral("--lines=") + m_strLines;
    const struct {
        QStringList args;
        int code;
        QString message;
    } cases[] = {
        {{}, 1, QStringLiteral("give one peak list")},
        {{peaks, QStringLiteral("--frobnicate")}, 1, QStringLiteral("frobnicate")},
        {{peaks, lines, QStringLiteral("--unit=um")}, 1, QStringLiteral("unknown unit \"um\": A or nm")},
        {{peaks, lines, QStringLiteral("--medium=water")}, 1, QStringLiteral("unknown medium \"water\"")},
        {{peaks, lines, QStringLiteral("--tolerance=0,1")}, 1, QStringLiteral("the tolerance \"0,1\"")},
        {{peaks, lines, QStringLiteral("--tolerance=-1")}, 1, QStringLiteral("the tolerance \"-1\"")},
        {{peaks, lines, QStringLiteral("--elements=Fe,Qq")}, 1, QStringLiteral("unknown element \"Qq\"")},
        {{peaks, lines, QStringLiteral("--table=gases")}, 1, QStringLiteral("unknown table \"gases\"")},
        {{m_folder.FilePath(QStringLiteral("none.csv")), lines},
         2,
         QStringLiteral("The peak list %1 cannot be read: ")
             .arg(QDir::toNativeSeparators(m_folder.FilePath(QStringLiteral("none.csv"))))},
        {{Write("empty.csv", "wavelength\n# none\n"), lines},
         2,
         QStringLiteral("The peak list %1 holds no peaks.")
             .arg(QDir::toNativeSeparators(m_folder.FilePath(QStringLiteral("empty.csv"))))},
        {{peaks, QStringLiteral("--lines=") + m_folder.FilePath(QStringLiteral("no.dat"))},
         2,
         QStringLiteral("the lines database %1 cannot be opened")
             .arg(QDir::toNativeSeparators(m_folder.FilePath(QStringLiteral("no.dat"))))},
    };
    for (const auto& c : cases) {
        const ToolRun run = Run(c.args);
        EXPECT_EQ(run.code, c.code) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

TEST_F(IdentifyTool, TheRankingAndThePerPeakTableAreThoseOfTheProgram)
{
    const QString peaks = Write("peaks.csv", m_peaks + "3500.x,2\n");
    const QString csv = m_folder.FilePath(QStringLiteral("table.csv"));
    const ToolRun run = Run({peaks, QStringLiteral("--lines"), m_strLines, QStringLiteral("--tolerance"),
                             QStringLiteral("0.02"), QStringLiteral("--out"), csv});
    // A row was left out: reported, and the exit code says so.
    EXPECT_EQ(run.code, 3);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Line 19: \"3500.x\" is not a number; the row is left out.")))
        << run.err.toStdString();
    IdentifyParams params;
    params.tolerance = 0.02;
    const CIdentification program = Program(m_peaks + "3500.x,2\n", QDir::toNativeSeparators(peaks), params);
    ASSERT_GE(program.m_result.elements.size(), 2u);
    EXPECT_EQ(run.out, QStringLiteral("# ") + program.Summary() + QStringLiteral("\nRank  El     Score  Evidence\n") +
                           IdentifyText::RankingText(program.m_result, m_elements, false));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), program.PeaksCsv(m_elements));
}

TEST_F(IdentifyTool, TheTableOnStandardOutputAndTheListFromStandardInput)
{
    const ToolRun run = Run({QStringLiteral("-"), QStringLiteral("--lines"), m_strLines, QStringLiteral("--out"),
                             QStringLiteral("-"), QStringLiteral("--elements"), QStringLiteral("fe,Cr")},
                            m_peaks);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    IdentifyParams params;
    params.considered = {23, 25};
    params.elementsName = QStringLiteral("fe,Cr");
    const CIdentification program = Program(m_peaks, QStringLiteral("from standard input"), params);
    EXPECT_EQ(run.out.toUtf8(), program.PeaksCsv(m_elements));
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("# 16 peaks (from standard input, \u00c5, air)")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(IdentifyText::RankingText(program.m_result, m_elements, false)));
}

TEST_F(IdentifyTool, NanometresInVacuumAreConvertedAsTheProgramConvertsThem)
{
    QByteArray nm;
    for (int i = 0; i < 8; ++i)
        nm += QByteArray::number(AirVacuum::AirToVacuum(3010.11 + 80 * i) / 10, 'f', 6) + "\n";
    const QString peaks = Write("vacuum.txt", nm);
    const ToolRun run = Run({peaks, QStringLiteral("--lines"), m_strLines, QStringLiteral("--unit"),
                             QStringLiteral("nm"), QStringLiteral("--medium"), QStringLiteral("vacuum"),
                             QStringLiteral("--tolerance"), QStringLiteral("0.001")});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[2].contains(QStringLiteral("Fe: 8 of 8 peaks matched"))) << run.out.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("nm, vacuum")));
}
} // namespace
