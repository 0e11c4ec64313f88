// Where the program's files are: the portable layout beside the program, the
// installed one under a prefix with the user's files in the data folder, and
// what the first start of an installed program makes there.
#include "data/ProgramFiles.h"
#include "Dao.h"
#include "Fixture.h"
#include "ScopedSettings.h"
#include "Workgroup.h"
#include "platform/ResourceString.h"
#include "platform/Settings.h"
#include "reports/ReportTemplates.h"
#include "resources/ResourceIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Creates or overwrites a small file. The folder must exist already, otherwise opening fails and
// the test is marked as failed.
void Touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("{\\rtf1 x}");
}

QStringList Entries(const QString& folder)
{
    // Hidden entries are listed too, so a stray file can't slip by the tests that compare a
    // folder's whole contents.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A prefix with bin/ and, when asked, share/tarvolin/ with a lines database,
// and a data home of its own.
class ProgramFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        prefix = root.filePath(QStringLiteral("opt/lab tools"));
        ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/bin")));
        program = prefix + QStringLiteral("/bin/tarvolin");
        Touch(program);
        share = prefix + QStringLiteral("/share/tarvolin");
        // Not created here: making it, with its parents, is left to the first start under test.
        dataHome = root.filePath(QStringLiteral("home/.local/share"));
    }

    void MakeShare()
    {
        ASSERT_TRUE(QDir().mkpath(share + QStringLiteral("/Reports")));
        // Its contents are no database; that the file exists is enough for these tests.
        Touch(share + QStringLiteral("/Tarvo.dat"));
    }

    CProgramFiles Installed(const QString& sharedFolder = QString()) const
    {
        // Both places are passed in, so the real home folder and system settings stay out of it.
        // In spite of the method's name the layout may come out portable, as it does when there is
        // no share folder.
        return CProgramFiles::Locate(program, {dataHome, sharedFolder});
    }

    QTemporaryDir root;
    QString prefix;
    QString program;
    QString share;
    QString dataHome;
};

} // namespace

TEST_F(ProgramFilesTest, TheProgramFolderDecidesTheLayout)
{
    // Each row says which files to lay out and the layout that must follow: a lines database
    // beside the program decides first, then a real share folder, and with neither the layout is
    // portable.
    const struct Case {
        const char* name;
        bool linesBesideProgram;
        bool shareFolder;
        bool shareIsAFile;
        CProgramFiles::Layout layout;
    } cases[] = {
        {"a lines database beside the program wins over a share folder", true, true, false,
         CProgramFiles::Layout::Portable},
        {"no lines database beside it and a share folder", false, true, false, CProgramFiles::Layout::Installed},
        {"neither: a build folder before the set-up", false, false, false, CProgramFiles::Layout::Portable},
        {"share/tarvolin is a file, not a folder", false, false, true, CProgramFiles::Layout::Portable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case made, which would otherwise decide this one.
        QDir(prefix + QStringLiteral("/share")).removeRecursively();
        QFile::remove(prefix + QStringLiteral("/bin/Tarvo.dat"));
        if (c.linesBesideProgram)
            Touch(prefix + QStringLiteral("/bin/Tarvo.dat"));
        if (c.shareFolder)
            MakeShare();
        if (c.shareIsAFile) {
            ASSERT_TRUE(QDir().mkpath(prefix + QStringLiteral("/share")));
            Touch(share);
        }
        // Located after the files are in place, since the layout follows from what is on disk.
        const CProgramFiles files = Installed();
        EXPECT_EQ(files.GetLayout(), c.layout);
        if (c.layout == CProgramFiles::Layout::Portable) {
            // Exactly the portable paths: everything beside the program.
            EXPECT_EQ(files.LinesDbPath(), prefix + QStringLiteral("/bin/Tarvo.dat"));
            EXPECT_EQ(files.FiltersDbPath(), prefix + QStringLiteral("/bin/Setting.dat"));
            EXPECT_EQ(files.FiltersScratchPath(), prefix + QStringLiteral("/bin/Setting.$$$"));
            EXPECT_EQ(files.WorkgroupFilePath(), prefix + QStringLiteral("/bin/tarvolin.mdw"));
        }
    }
}

TEST_F(ProgramFilesTest, InstalledReadsTheShareFolderAndKeepsUserFilesInTheDataFolder)
{
    MakeShare();
    const CProgramFiles files = Installed();
    ASSERT_TRUE(files.IsInstalled());
    EXPECT_FALSE(files.IsSharedDataFolder());
    EXPECT_EQ(files.ShareFolder(), share);
    EXPECT_EQ(files.DataFolder(), dataHome + QStringLiteral("/tarvolin"));
    EXPECT_EQ(files.LinesDbPath(), share + QStringLiteral("/Tarvo.dat"));
    EXPECT_EQ(files.FiltersDbPath(), dataHome + QStringLiteral("/tarvolin/Setting.dat"));
    EXPECT_EQ(files.FiltersScratchPath(), dataHome + QStringLiteral("/tarvolin/Setting.$$$"));
    EXPECT_EQ(files.WorkgroupFilePath(), dataHome + QStringLiteral("/tarvolin/tarvolin.mdw"));
    // The start-up folder has no say: the user's templates, then the shipped ones.
    EXPECT_EQ(files.ReportsFolders(root.path() + QStringLiteral("/")),
              (QStringList{dataHome + QStringLiteral("/tarvolin/Reports/"), share + QStringLiteral("/Reports/")}));
}

TEST_F(ProgramFilesTest, PortableTemplatesAreThoseOfTheStartFolderOrOfTheProgramFolder)
{
    const QString folder = prefix + QStringLiteral("/bin");
    const CProgramFiles files = CProgramFiles::Portable(folder, folder + QStringLiteral("/tarvo"));
    // This folder is never made, so the search finds no templates there and falls back on the
    // program's folder.
    const QString start = root.filePath(QStringLiteral("start/"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Reports")));
    Touch(folder + QStringLiteral("/Reports/Full report.wri"));
    // The first check ties the result to FindFolder, the second to the path itself, so an error
    // shared by both calls would still show.
    EXPECT_EQ(files.ReportsFolders(start), QStringList{ReportTemplates::FindFolder(start, folder)});
    EXPECT_EQ(files.ReportsFolders(start), QStringList{folder + QStringLiteral("/Reports/")});
    // A portable program has nothing to prepare: the folder still holds just the templates and the
    // program afterwards.
    EXPECT_EQ(files.PrepareDataFolder(), QString());
    EXPECT_EQ(Entries(folder), (QStringList{QStringLiteral("Reports"), QStringLiteral("tarvolin")}));
}

TEST_F(ProgramFilesTest, TheLaboratorysFolderSettingMustBeAbsolute)
{
    MakeShare();
    const QString lab = root.filePath(QStringLiteral("srv/tarvolin"));
    // The setting ends in a slash and the folder comes back without it, so that paths joined to it
    // have a single separator.
    const CProgramFiles shared = Installed(lab + QStringLiteral("/"));
    EXPECT_TRUE(shared.IsSharedDataFolder());
    EXPECT_EQ(shared.DataFolder(), lab);
    EXPECT_EQ(shared.WorkgroupFilePath(), lab + QStringLiteral("/tarvolin.mdw"));
    EXPECT_EQ(shared.ReportsFolders(QString()).first(), lab + QStringLiteral("/Reports/"));

    // A relative folder would change with the start-up folder: the user's own
    // folder is used, and the first start says so.
    const CProgramFiles relative = Installed(QStringLiteral("srv/tarvolin"));
    EXPECT_FALSE(relative.IsSharedDataFolder());
    EXPECT_EQ(relative.DataFolder(), dataHome + QStringLiteral("/tarvolin"));
    // The message is a notice and not a failure: the user's files are made all the same, as the
    // last check shows.
    EXPECT_EQ(
        relative.PrepareDataFolder(),
        LoadResString(IDS_DATA_FOLDER_SETTING_RELATIVE).arg(QStringLiteral("srv/tarvolin"), relative.DataFolder()));
    EXPECT_TRUE(QFileInfo::exists(relative.FiltersDbPath()));
}

TEST_F(ProgramFilesTest, FirstStartMakesTheUserFilesAsTheSetUpDoes)
{
    MakeShare();
    const CProgramFiles files = Installed();
    EXPECT_EQ(files.PrepareDataFolder(), QString());

    // The folder holds password hashes: the user's alone; nothing else is left there.
    EXPECT_EQ(QFileInfo(files.DataFolder()).permissions() &
                  ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              kOwnerOnly);
    EXPECT_EQ(Entries(files.DataFolder()),
              (QStringList{QStringLiteral("Setting.dat"), QStringLiteral("tarvolin.mdw")}));
    // Qt reports the current user's rights in the User flags beside the owner's, so those are
    // masked out; owner read and write must be all that remains, with nothing for group or others.
    EXPECT_EQ(QFileInfo(files.WorkgroupFilePath()).permissions() &
                  ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);

    // The filters database has the tables the log-on checks and the version.
    {
        fixture::FiltersDb filters(files.FiltersDbPath(), fixture::SqliteDb::Mode::ReadOnly);
        for (const char* table : {"Filters", "GroupElem", "About"})
            EXPECT_TRUE(filters.HasTable(QLatin1String(table))) << table;
        EXPECT_EQ(filters.Scalar(QStringLiteral("SELECT Version FROM About")).toString(), QLatin1String(TARVO_VERSION));
    }
    // Admin with an empty password, in Admins.
    CDaoWorkgroup workgroup(files.WorkgroupFilePath());
    // Logging on as admin returns the stored spelling, Admin: names are matched without regard to
    // case.
    EXPECT_EQ(workgroup.Authenticate(QStringLiteral("admin"), QString()), QStringLiteral("Admin"));
    EXPECT_TRUE(workgroup.IsAdmin(QStringLiteral("Admin")));
}

TEST_F(ProgramFilesTest, LaterStartsKeepTheFilesThatAreThere)
{
    MakeShare();
    const CProgramFiles files = Installed();
    ASSERT_EQ(files.PrepareDataFolder(), QString());
    {
        fixture::FiltersDb filters(files.FiltersDbPath());
        // This row marks the file: a second start that made the database anew would lose it. The
        // block closes the database before that start.
        filters.AddGroup(QStringLiteral("Metals"), 0, QStringLiteral("Admin"), fixture::StateText({25}));
    }
    // With one file gone and the other kept, the second start must judge each by itself: it makes
    // the missing one and leaves the database alone.
    QFile::remove(files.WorkgroupFilePath());
    EXPECT_EQ(files.PrepareDataFolder(), QString());
    fixture::FiltersDb filters(files.FiltersDbPath(), fixture::SqliteDb::Mode::ReadOnly);
    EXPECT_EQ(filters.Scalar(QStringLiteral("SELECT Name FROM GroupElem")).toString(), QStringLiteral("Metals"));
    EXPECT_TRUE(QFileInfo::exists(files.WorkgroupFilePath()));
    EXPECT_EQ(Entries(files.DataFolder()).size(), 2);
}

TEST_F(ProgramFilesTest, AFolderThatCannotBeMadeIsNamed)
{
    MakeShare();
    // A file where a folder must go stops every user, root included.
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("home/.local"))));
    // The data folder lies below this path, and nothing can be made below a plain file.
    Touch(dataHome);
    const CProgramFiles files = Installed();
    const QString problem = files.PrepareDataFolder();
    // The second argument is left empty and just the beginning is compared, so any text that
    // follows is free to vary.
    EXPECT_TRUE(problem.startsWith(LoadResString(IDS_DATA_FOLDER_NOT_MADE).arg(files.DataFolder(), QString())))
        << problem.toStdString();

    // A laboratory's folder is never made by the program.
    const QString lab = root.filePath(QStringLiteral("srv/tarvolin"));
    // The same call gives a message while the folder is missing and succeeds once somebody has
    // made it; then both user files are put there.
    EXPECT_EQ(Installed(lab).PrepareDataFolder(), LoadResString(IDS_SHARED_DATA_FOLDER_MISSING).arg(lab));
    EXPECT_FALSE(QFileInfo::exists(lab));
    ASSERT_TRUE(QDir().mkpath(lab));
    EXPECT_EQ(Installed(lab).PrepareDataFolder(), QString());
    EXPECT_EQ(Entries(lab), (QStringList{QStringLiteral("Setting.dat"), QStringLiteral("tarvolin.mdw")}));
}

TEST_F(ProgramFilesTest, TheSettingIsReadFromTheSystemWideFile)
{
    ScopedSettings user;
    QTemporaryDir system;
    // The path is set for the whole process and must come before the settings object that uses it;
    // the last line points it back to the usual system folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, system.path());
    {
        // Leaving the block destroys the object, which writes the value to disk before it is read
        // back below.
        QSettings lab(QSettings::SystemScope, QStringLiteral("Quorvex"), QStringLiteral("Tarvolin"));
        lab.setValue(QStringLiteral("Settings/DataFolder"), QStringLiteral(" /srv/tarvolin "));
    }
    EXPECT_EQ(CProgramFiles::SystemDataPlaces().sharedFolder, QStringLiteral("/srv/tarvolin"));
    EXPECT_TRUE(QDir::isAbsolutePath(CProgramFiles::SystemDataPlaces().userDataHome));
    // Removing the file takes the setting away, so the shared folder must come back empty; the
    // value is read anew at each call.
    QFile::remove(system.filePath(QStringLiteral("Quorvex/Tarvolin.conf")));
    EXPECT_EQ(CProgramFiles::SystemDataPlaces().sharedFolder, QString());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("/etc/xdg"));
}
