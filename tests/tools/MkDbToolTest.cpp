#include "Fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

class MkDbTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strTool = QDir(QStringLiteral(TARVO_TOOLS_DIR)).filePath(QStringLiteral("tarvo-mkdb"));
        if (!QFile::exists(m_strTool))
            GTEST_SKIP() << "tarvo-mkdb is not built at " << qPrintable(m_strTool);
    }
    ToolRun Start(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The tool reads the password setting; keep it away from the user's.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.start(m_strTool, args);
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    QString Path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    void Write(const char* name, const QByteArray& text)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QString m_strTool;
    QTemporaryDir m_dir;
};
} // namespace

TEST_F(MkDbTool, HelpAndBadArguments)
{
    const ToolRun help = Start({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--out", "--cache", "--nist-asd", "--csv", "--filters", "--workgroup"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
    const ToolRun bad = Start({QStringLiteral("--frobnicate")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.contains(QLatin1String("frobnicate")));
    EXPECT_EQ(Start({QStringLiteral("stray")}).code, 1);
}

TEST_F(MkDbTool, ImportsCsvListsAndReportsWhatItRead)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("csv"));
    Write("csv/a.csv", "element,wavelength,intensity,acc,state,source,reference,unit\n"
                       "Fe,3719.935,1000,,1,nist,L1,A\n"
                       "Fe,2382.039,500,,2,nist,L2,A\n"
                       "broken line\n");
    const ToolRun r = Start({QStringLiteral("--csv"), Path("csv"), QStringLiteral("--out"), Path("big.dat")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QLatin1String("read 3 lines: 2 imported, 1 skipped as malformed"))) << qPrintable(r.out);
    fixture::SqliteDb db(Path("big.dat"), fixture::SqliteDb::Mode::ReadOnly);
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths")), 2);
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths"), QStringLiteral("Ionisation=2 AND Spark=500 AND Arc IS NULL")), 1);
    EXPECT_EQ(db.Count(QStringLiteral("Elements")), 110);
}

TEST_F(MkDbTool, MissingInputFailsAndKeepsTheExistingDatabase)
{
    Write("Tarvo.dat", "old");
    const ToolRun r = Start({QStringLiteral("--nist-asd"), Path("absent"), QStringLiteral("--out"), Path("Tarvo.dat")});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(Path("absent"))) << qPrintable(r.err);
    QFile f(Path("Tarvo.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

TEST_F(MkDbTool, MakesFiltersDatabaseAndWorkgroupFileButNeverReplacesThem)
{
    const ToolRun r =
        Start({QStringLiteral("--filters"), Path("Setting.dat"), QStringLiteral("--workgroup"), Path("tarvo.mdw")});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_FALSE(QFile::exists(Path("Tarvo.dat"))) << "no lines database was asked for";
    {
        fixture::SqliteDb db(Path("Setting.dat"), fixture::SqliteDb::Mode::ReadOnly);
        EXPECT_TRUE(db.HasTable(QStringLiteral("Filters")));
        EXPECT_TRUE(db.HasTable(QStringLiteral("GroupElem")));
        EXPECT_TRUE(db.HasTable(QStringLiteral("About")));
    }
    EXPECT_TRUE(QFile::exists(Path("tarvo.mdw")));
    EXPECT_EQ(Start({QStringLiteral("--filters"), Path("Setting.dat")}).code, 4);
    EXPECT_EQ(Start({QStringLiteral("--workgroup"), Path("tarvo.mdw")}).code, 4);
}
