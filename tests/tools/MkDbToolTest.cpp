/*
 * Runs the tarvo-mkdb program as a child process and judges it from outside: by its exit code, by
 * the text on its two output streams and by the files it leaves in a temporary folder. A test puts
 * its small inputs there with Write, hands the arguments to Start and then opens the resulting
 * SQLite file read-only. Start runs whatever m_strTool points at, so SetUp has to fill that first,
 * and one test redirects it to a copy. The exit codes expected here are 0 for success, 1 for bad
 * arguments, 2 for missing input and 4 for a refused output file.
 */
#include "AirVacuum.h"
#include "Fixture.h"
#include "ImportTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// Start returns these as a braced list, so the order of the members matters: exit code, standard
// output, standard error.
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

// GoogleTest builds a new fixture object for each TEST_F, so every test has an empty folder of its
// own, and a changed m_strTool does not reach the next test.
class MkDbTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TARVO_TOOLS_DIR has to expand to a string literal, because QStringLiteral accepts
        // nothing else.
        m_strTool = QDir(QStringLiteral(TARVO_TOOLS_DIR)).filePath(QStringLiteral("tarvo-mkdb"));
        // A skip in SetUp also keeps the test body from running, so a build without the tool shows
        // skipped tests instead of failures.
        if (!QFile::exists(m_strTool))
            GTEST_SKIP() << "tarvo-mkdb is not built at " << qPrintable(m_strTool);
    }
    // Blocks until the tool ends, for at most 120,000 ms (two minutes), and then collects the exit
    // code and both streams. QProcess takes in the output while it waits, so a long report does
    // not stall the tool. The arguments go over as a list without a shell, so paths with spaces
    // need no quoting.
    ToolRun Start(const QStringList& args)
    {
        QProcess p;
        // setProcessEnvironment replaces the whole inherited environment. Hence the copy of the
        // system's one with a single entry changed; starting from an empty one would also lose
        // PATH and the library settings.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The tool reads the password setting; keep it away from the user's.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        p.start(m_strTool, args);
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // Only builds the name: neither the file nor its parent folders are created.
    QString Path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    // Replaces a file of that name, but does not make its folder, which is why the tests call
    // mkdir before writing csv/a.csv. The file is closed when f goes out of scope, so the text is
    // on disk before a later Start. ASSERT_TRUE needs a void function and leaves only this one
    // when it fails.
    void Write(const char* name, const QByteArray& text)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    QString m_strTool;
    // Deleted with everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
};
} // namespace

TEST_F(MkDbTool, HelpAndBadArguments)
{
    const ToolRun help = Start({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--out", "--cache", "--nist-asd", "--csv", "--filters", "--workgroup"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
    // An unknown option must be named on the error stream, so that the user sees which word was
    // wrong.
    const ToolRun bad = Start({QStringLiteral("--frobnicate")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.contains(QLatin1String("frobnicate")));
    // The tool takes no positional arguments: a bare word ends with the same code as an unknown
    // option.
    EXPECT_EQ(Start({QStringLiteral("stray")}).code, 1);
}

TEST_F(MkDbTool, ImportsCsvListsAndReportsWhatItRead)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("csv"));
    // Four lines go in, but the report counts three, as the header is not a record: two Fe lines
    // are imported and "broken line" is skipped without failing the run.
    Write("csv/a.csv", "element,wavelength,intensity,acc,state,source,reference,unit\n"
                       "Fe,3719.935,1000,,1,nist,L1,A\n"
                       "Fe,2382.039,500,,2,nist,L2,A\n"
                       "broken line\n");
    const FakeDebianCache cache(Path("cache"));
    const ToolRun r = Start({QStringLiteral("--csv"), Path("csv"), QStringLiteral("--out"), Path("big.dat"),
                             QStringLiteral("--cache"), cache.Folder()});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QLatin1String("read 3 lines: 2 imported, 1 skipped as malformed"))) << qPrintable(r.out);
    fixture::SqliteDb db(Path("big.dat"), fixture::SqliteDb::Mode::ReadOnly);
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths")), 2);
    // The second record has state 2 and intensity 500. Stage 2 puts the intensity in Spark and
    // leaves Arc NULL, where stage 1 would fill Arc.
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths"), QStringLiteral("Ionisation=2 AND Spark=500 AND Arc IS NULL")), 1);
    // Only Fe was imported, yet all 110 elements are there: this table does not depend on the
    // lines read.
    EXPECT_EQ(db.Count(QStringLiteral("Elements")), 110);
    EXPECT_EQ(db.Count(QStringLiteral("PropertyEn")), 110);
}

// The shipped NIST exports and small Debian line lists: H 6562.72 of the
// strong lines and H I 4861.28 of the nebular lines are NIST lines already.
TEST_F(MkDbTool, TheDefaultBuildTakesEverySourceAndALineOfTwoSourcesOnce)
{
    FakeDebianCache cache(Path("cache"));
    // The four texts are the strong lines, the nebular lines, the FeAr lamp and the argon lamp.
    // All but the FeAr list pair an entry that must survive with one that must not: 1234.5 against
    // 6562.72, 5006.84 against 4861.28, and the argon line of intensity 120 against the one marked
    // B.
    cache.AddLineLists(R"(<spectrumdata><spectrum id="e1"><peakList>
  <peak xValue="500" yValue="6562.72" yUnits="units:ang" /><peak xValue="7" yValue="1234.5" yUnits="units:ang" />
</peakList></spectrum></spectrumdata>)",
                       " 4861.28 & H I       & H4\n 5006.84 & [O III]   & F1\n", "3020.6391  FeI\n",
                       "# units Angstroms\n11491.2 120   \n11947.1 B   \n");
    // Neither --nist-asd nor --csv is given, which selects the default set of sources.
    const ToolRun r = Start({QStringLiteral("--out"), Path("Tarvo.dat"), QStringLiteral("--cache"), cache.Folder()});
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    fixture::SqliteDb db(Path("Tarvo.dat"), fixture::SqliteDb::Mode::ReadOnly);

    EXPECT_GE(db.Count(QStringLiteral("WaveLengths")), 200000);
    // UNION drops repeated symbols, so an element counts once even if it has rows in both tables.
    EXPECT_GE(db.Scalar(QStringLiteral("SELECT COUNT(DISTINCT Element) FROM "
                                       "(SELECT Element FROM WaveLengths UNION SELECT Element FROM ElementLines)"))
                  .toInt(),
              95);
    for (const char* element : {"H", "Hg", "W", "Pb", "U", "Th"})
        EXPECT_GT(db.Count(QStringLiteral("WaveLengths"), QStringLiteral("Element='%1'").arg(QLatin1String(element))),
                  0)
            << element;
    EXPECT_EQ(db.Count(QStringLiteral("PropertyEn")), 110);
    EXPECT_TRUE(db.Scalar(QStringLiteral("SELECT Version FROM About")).toString().contains(QLatin1String("NIST")));

    // Fe I 2084.121 Å: the ASD export's line with its level energies, not
    // the CSV export's 2084.1212 Å.
    const auto fe = db.Rows(QStringLiteral("SELECT Snoska FROM WaveLengths WHERE Element='Fe' AND Ionisation=1 "
                                           "AND Wave BETWEEN 2084.0 AND 2084.3"));
    // The two exports differ by only 0.0002 Å here, so a second row would mean that they were not
    // recognised as one line.
    ASSERT_EQ(fe.size(), 1u);
    EXPECT_EQ(fe[0][0].toString(), QStringLiteral("NIST ASD ref. 56; air"));
    EXPECT_EQ(
        db.Count(QStringLiteral("ElementLines"), QStringLiteral("Element='Fe' AND Wave BETWEEN 2084.0 AND 2084.3")), 1);
    // Guards against the opposite error, where merging the sources throws away most of the CSV
    // export.
    EXPECT_GT(db.Count(QStringLiteral("WaveLengths"), QStringLiteral("Snoska LIKE 'NIST ASD (CSV list)%'")), 150000);

    const auto strong =
        db.Rows(QStringLiteral("SELECT Wave, Ionisation FROM WaveLengths WHERE Snoska LIKE 'NIST strong%'"));
    // Of the two peaks only 1234.5 is left. A peak names no ionisation stage, so the column stays
    // NULL instead of getting a default.
    ASSERT_EQ(strong.size(), 1u);
    EXPECT_DOUBLE_EQ(strong[0][0].toDouble(), 1234.5);
    EXPECT_TRUE(strong[0][1].isNull());
    const auto nebular = db.Rows(QStringLiteral("SELECT Element, Wave FROM WaveLengths WHERE Snoska LIKE 'neat%'"));
    ASSERT_EQ(nebular.size(), 1u);
    // The element is taken out of the forbidden-line notation "[O III]".
    EXPECT_EQ(nebular[0][0].toString(), QStringLiteral("O"));

    // Lamp lines stay beside the NIST lines: they name their light source.
    EXPECT_EQ(db.Count(QStringLiteral("ElementLines"), QStringLiteral("Source='FeAr' AND Element='Fe'")), 1);
    const auto argon = db.Rows(QStringLiteral("SELECT Wave, Ionisation, Bright, Snoska FROM ElementLines "
                                              "WHERE Source='Ar' AND Element='Ar'"));
    ASSERT_EQ(argon.size(), 1u) << "the blend is left out";
    // The argon list gives vacuum wavelengths. Conversion shortens this one by about 3 Å, so the
    // tolerance of 1e-4 would expose an unconverted value at once.
    EXPECT_NEAR(argon[0][0].toDouble(), AirVacuum::VacuumToAir(11491.2), 1e-4);
    EXPECT_TRUE(argon[0][1].isNull()) << "the list gives no stage";
    EXPECT_DOUBLE_EQ(argon[0][2].toDouble(), 120.0);
    EXPECT_EQ(argon[0][3].toString(), QStringLiteral("iraf-noao argon.dat; air, converted from vacuum"));
    EXPECT_EQ(db.Count(QStringLiteral("Source"), QStringLiteral("Name='Ar'")), 1);
}

TEST_F(MkDbTool, AReadOnlyTargetIsRefusedAndAReplacedOneKeepsItsMode)
{
    const FakeDebianCache cache(Path("cache"));
    QDir(m_dir.path()).mkdir(QStringLiteral("csv"));
    Write("csv/a.csv", "Fe,3719.935,1000,,1,nist,L1,A\n");
    const QStringList args = {QStringLiteral("--csv"),   Path("csv"),   QStringLiteral("--out"), Path("Tarvo.dat"),
                              QStringLiteral("--cache"), cache.Folder()};
    const QByteArray target = QFile::encodeName(Path("Tarvo.dat"));

    Write("Tarvo.dat", "old");
    // The folder stays writable, so a rename over the file would still succeed. The refusal has to
    // come from the mode of the file itself.
    ASSERT_EQ(::chmod(target.constData(), 0444), 0);
    const ToolRun refused = Start(args);
    EXPECT_EQ(refused.code, 4);
    EXPECT_TRUE(refused.err.contains(QLatin1String("read-only"))) << qPrintable(refused.err);
    EXPECT_TRUE(refused.err.contains(Path("Tarvo.dat"))) << qPrintable(refused.err);
    {
        QFile f(Path("Tarvo.dat"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old"));
    }

    // 0620 is a mode that a newly created file would hardly get by chance, so finding it
    // afterwards shows that it was carried over from the old file.
    ASSERT_EQ(::chmod(target.constData(), 0620), 0);
    const ToolRun replaced = Start(args);
    ASSERT_EQ(replaced.code, 0) << qPrintable(replaced.err);
    struct stat st {};
    ASSERT_EQ(::stat(target.constData(), &st), 0);
    // The mask strips the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0620u);
    fixture::SqliteDb db(Path("Tarvo.dat"), fixture::SqliteDb::Mode::ReadOnly);
    // This a.csv has no header line, and its only record still has to be imported.
    EXPECT_EQ(db.Count(QStringLiteral("WaveLengths")), 1);
}

TEST_F(MkDbTool, AMissingFolderIsNamed)
{
    const FakeDebianCache cache(Path("cache"));
    QDir(m_dir.path()).mkdir(QStringLiteral("csv"));
    Write("csv/a.csv", "Fe,3719.935,1000,,1,nist,L1,A\n");
    const QString folder = Path("no-such-folder");
    const QString file = folder + QStringLiteral("/file.dat");
    // Each of the three output options gets the same path in a folder that does not exist. The
    // message must name the folder, not just the file.
    for (const QStringList& args :
         {QStringList{QStringLiteral("--workgroup"), file}, QStringList{QStringLiteral("--filters"), file},
          QStringList{QStringLiteral("--csv"), Path("csv"), QStringLiteral("--out"), file, QStringLiteral("--cache"),
                      cache.Folder()}}) {
        const ToolRun r = Start(args);
        EXPECT_EQ(r.code, 4) << qPrintable(args.first());
        EXPECT_TRUE(r.err.contains(QStringLiteral("the folder %1 does not exist").arg(folder))) << qPrintable(r.err);
    }
    // The tool must not create the folder on its own either.
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(MkDbTool, MissingInputFailsAndKeepsTheExistingDatabase)
{
    Write("Tarvo.dat", "old");
    const ToolRun r = Start({QStringLiteral("--nist-asd"), Path("absent"), QStringLiteral("--out"), Path("Tarvo.dat")});
    // Input that is not there has a code of its own, apart from the 4 of a refused output, and the
    // old file must keep its bytes.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(Path("absent"))) << qPrintable(r.err);
    QFile f(Path("Tarvo.dat"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

TEST_F(MkDbTool, MakesFiltersDatabaseAndWorkgroupFileButNeverReplacesThem)
{
    // The umask belongs to the whole process and is inherited by the child. With 022 a file asked
    // for as 0666 ends up as 0644, the value expected below. It is put back before the first
    // assertion, since a failing ASSERT leaves the test at once.
    const mode_t mask = ::umask(022);
    const ToolRun r =
        Start({QStringLiteral("--filters"), Path("Setting.dat"), QStringLiteral("--workgroup"), Path("tarvo.mdw")});
    ::umask(mask);
    ASSERT_EQ(r.code, 0) << qPrintable(r.err);
    // The workgroup file holds the password hashes: its owner's alone. The
    // filters database is shared as the umask says.
    const auto mode = [this](const char* name) {
        // A file that cannot be examined yields 0, which matches neither expected mode, so the
        // check fails instead of passing unnoticed.
        struct stat st {};
        return ::stat(QFile::encodeName(Path(name)).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    EXPECT_EQ(mode("tarvo.mdw"), 0600u);
    EXPECT_EQ(mode("Setting.dat"), 0644u);
    EXPECT_FALSE(QFile::exists(Path("Tarvo.dat"))) << "no lines database was asked for";
    {
        fixture::SqliteDb db(Path("Setting.dat"), fixture::SqliteDb::Mode::ReadOnly);
        EXPECT_TRUE(db.HasTable(QStringLiteral("Filters")));
        EXPECT_TRUE(db.HasTable(QStringLiteral("GroupElem")));
        EXPECT_TRUE(db.HasTable(QStringLiteral("About")));
    }
    EXPECT_TRUE(QFile::exists(Path("tarvo.mdw")));
    // Both files exist now, so asking for either again must be refused.
    EXPECT_EQ(Start({QStringLiteral("--filters"), Path("Setting.dat")}).code, 4);
    EXPECT_EQ(Start({QStringLiteral("--workgroup"), Path("tarvo.mdw")}).code, 4);
}

TEST_F(MkDbTool, AnInstalledCopyWritesNoLinesDatabaseBesideItself)
{
    // The tool as a package installs it: <prefix>/bin beside <prefix>/share/tarvolin.
    ASSERT_TRUE(QDir().mkpath(Path("usr/bin")));
    ASSERT_TRUE(QDir().mkpath(Path("usr/share/tarvolin")));
    // QFile::copy carries the permissions over, so the copy can be executed.
    ASSERT_TRUE(QFile::copy(m_strTool, Path("usr/bin/tarvo-mkdb")));
    m_strTool = Path("usr/bin/tarvo-mkdb");

    const ToolRun bare = Start({});
    EXPECT_EQ(bare.code, 1);
    EXPECT_TRUE(bare.err.contains(QLatin1String("--out FILE"))) << qPrintable(bare.err);
    // A cache folder alone names no output, so this counts as a bad call too.
    EXPECT_EQ(Start({QStringLiteral("--cache"), Path("cache")}).code, 1);
    // The program must still be the only file in its folder after both refused calls.
    EXPECT_EQ(QDir(Path("usr/bin")).entryList(QDir::Files), QStringList{QStringLiteral("tarvo-mkdb")});

    // What a laboratory makes with it for a shared folder.
    const ToolRun shared =
        Start({QStringLiteral("--filters"), Path("Setting.dat"), QStringLiteral("--workgroup"), Path("tarvolin.mdw")});
    EXPECT_EQ(shared.code, 0) << qPrintable(shared.err);
    EXPECT_TRUE(QFile::exists(Path("Setting.dat")));
    EXPECT_TRUE(QFile::exists(Path("tarvolin.mdw")));
}
