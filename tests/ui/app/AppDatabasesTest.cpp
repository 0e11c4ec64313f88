/*
 * Drives a CTarvoApp from log-on to log-off against real database files in a folder of the test's
 * own. The fixture makes a lines database, a filters database and a workgroup file; a test then
 * damages, replaces or links one of them, logs on and reads what the recorded message boxes say.
 * Log-on has a fixed order: set the workgroup file, create the user's workspace, open the
 * databases. After CloseDatabases the tests compare inode, mode and bytes, since a compaction
 * shows as a new file under the old name. The engine is a single instance shared by the whole
 * process, so settings made on it must not leak from one test into the next.
 */
#include "Dao.h"
#include "Fixture.h"
#include "MessageBoxRecorder.h"
#include "app/TarvoApp.h"
#include "platform/ResourceString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using namespace fixture;

namespace {
// Base of the plain tests here and, by inheritance, of the parameterised fixtures further down,
// which all start from the same three intact files.
class AppDatabasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An earlier test may have left its own system database set on the shared engine, so the
        // reset has to come before anything here uses it.
        CDaoEngine::Instance().Reset();
        CDaoEngine::Instance().SetHashCost(CDaoEngine::HashCost::Minimum);
        // Each database is closed again once it is made, so the program is the first to hold the
        // files open when a test logs on.
        auto lines = folder.MakeLinesDb();
        lines->AddStandardElements();
        lines->Close();
        folder.MakeFiltersDb()->Close();
        folder.MakeWorkgroup();
        app = std::make_unique<CTarvoApp>(folder.Path());
    }

    // Runs the three log-on steps in the order the program needs. The && stops after a refused
    // workspace, so OpenDatabases is not reached then; a false result therefore does not tell
    // which of the two steps failed.
    bool LogOnAsAdmin()
    {
        app->SetWorkgroupFile(app->GetWorkgroupFilePath());
        return app->CreateUserWorkspace(QStringLiteral("Admin"), QString()) && app->OpenDatabases();
    }

    // Stands before app because members are destroyed in reverse order: the program goes first,
    // while its folder still exists.
    TestFolder folder;
    std::unique_ptr<CTarvoApp> app;
};

TEST_F(AppDatabasesTest, FilesAreFoundNextToTheProgram)
{
    // Only an extension of the last path component may be replaced. In the third case the last dot
    // of the whole path is in the directory name, and cutting there would give "/opt/old.mdw"
    // instead of "/opt/old.hlp/tarvo.mdw".
    struct Case {
        QString program;
        QString workgroup;
    } cases[] = {
        {QStringLiteral("/opt/apps/tarvo"), QStringLiteral("/opt/apps/tarvo.mdw")},
        {QStringLiteral("/opt/apps/Tarvo.exe"), QStringLiteral("/opt/apps/Tarvo.mdw")},
        {QStringLiteral("/opt/old.hlp/tarvo"), QStringLiteral("/opt/old.hlp/tarvo.mdw")},
    };
    for (const Case& c : cases) {
        app->SetProgramFile(c.program);
        EXPECT_EQ(app->GetWorkgroupFilePath(), c.workgroup);
    }
    // The current directory is moved away to show that the database paths come from the program's
    // folder. It belongs to the whole process, so it is put back; the checks in between are
    // EXPECT, which does not leave the test early.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(QDir::tempPath());
    EXPECT_EQ(app->LinesDbPath(), folder.Path() + QStringLiteral("/Tarvo.dat"));
    EXPECT_EQ(app->FiltersDbPath(), folder.Path() + QStringLiteral("/Setting.dat"));
    QDir::setCurrent(cwd);
}

TEST_F(AppDatabasesTest, LogOnOpensBothDatabasesAndWrongPasswordSays61282)
{
    MessageBoxRecorder boxes;
    app->SetWorkgroupFile(app->GetWorkgroupFilePath());
    // The refused password brings exactly one message and leaves the program able to try again:
    // the next CreateUserWorkspace succeeds without setting the workgroup file anew.
    EXPECT_FALSE(app->CreateUserWorkspace(QStringLiteral("Admin"), QStringLiteral("wrong")));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("The user name or password are invalid!"));
    // The type holds the buttons as well as the icon, so the mask cuts out the icon bits before
    // the comparison.
    EXPECT_EQ(boxes.Calls().back().type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(app->CreateUserWorkspace(QStringLiteral("Admin"), QString()));
    EXPECT_TRUE(app->OpenDatabases());
    EXPECT_TRUE(app->m_bInSystem);
    EXPECT_TRUE(app->m_pLinesDB->IsOpen());
    // The lines database is opened for reading only, while the filters database must accept
    // changes.
    EXPECT_FALSE(app->m_pLinesDB->CanUpdate());
    EXPECT_TRUE(app->m_pFiltersDB->CanUpdate());
}

TEST_F(AppDatabasesTest, EngineThatCannotStartIsReported)
{
    MessageBoxRecorder boxes;
    // The failure needs to last only for SetWorkgroupFile, as that is the call that starts the
    // engine and shows the message. It is switched off at once because the engine outlives this
    // test.
    CDaoEngine::Instance().SimulateInitFailure(true);
    app->SetWorkgroupFile(app->GetWorkgroupFilePath());
    CDaoEngine::Instance().SimulateInitFailure(false);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Cann't initialize DAO!!! Error!!!"));
    EXPECT_EQ(boxes.Calls().back().caption, QStringLiteral("Tarvolin Error"));
}

// Makes a new set of files for each kind of damage, logs on and expects one message with both
// paths, the user left outside, and a workspace that stays until CloseDatabases.
TEST_F(AppDatabasesTest, AMissingTableOrUnusableFileKeepsTheUserOutside)
{
    enum Damage { NoPropertyRu, ReadOnlySettings, NoLinesFile, WrongLinesPassword };
    const struct {
        Damage damage;
        const char* inDescription;
    } cases[] = {
        {NoPropertyRu, "Item not found"},
        {ReadOnlySettings, "Setting.dat"},
        {NoLinesFile, "Tarvo.dat"},
        {WrongLinesPassword, "Not a valid password"},
    };
    for (const auto& c : cases) {
        // All cases share one test body, so a failure prints the number of the damage: 0 for
        // NoPropertyRu up to 3 for WrongLinesPassword.
        SCOPED_TRACE(c.damage);
        // This folder ends with the turn of the loop, but app belongs to the fixture and lives on.
        // The CloseDatabases at the end of the turn therefore has to come before the folder goes.
        TestFolder fresh;
        // Without a password the argument is nullopt. With "other" the file itself is intact, but
        // the program's attempt to open it is refused.
        fresh
            .MakeLinesDb(QStringLiteral("Tarvo.dat"), {},
                         c.damage == WrongLinesPassword ? std::optional<QString>(QStringLiteral("other"))
                                                        : std::nullopt)
            ->Close();
        fresh.MakeFiltersDb()->Close();
        fresh.MakeWorkgroup();
        // Creating the program opens no file, so the files can still be changed below, with their
        // paths taken from app itself.
        app = std::make_unique<CTarvoApp>(fresh.Path());
        switch (c.damage) {
        case NoPropertyRu:
            // The temporary SqliteDb is destroyed at the end of this statement, before the log-on
            // opens the same file.
            SqliteDb(app->LinesDbPath()).Exec(QStringLiteral("DROP TABLE PropertyRu"));
            break;
        case ReadOnlySettings:
            ::chmod(QFile::encodeName(app->FiltersDbPath()).constData(), 0444);
            break;
        case NoLinesFile:
            QFile::remove(app->LinesDbPath());
            break;
        // Nothing is left to do here: the password was given when the file was made.
        case WrongLinesPassword:
            break;
        }
        MessageBoxRecorder boxes;
        EXPECT_FALSE(LogOnAsAdmin());
        EXPECT_FALSE(app->m_bInSystem);
        ASSERT_EQ(boxes.Count(), 1u);
        const QString text = boxes.LastText();
        // The start of the message is the same for all four kinds of damage and names both files,
        // whichever of them is at fault. The engine's own words follow after "Error:".
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("Error on entering the system!\nLines database or filters file are not "
                           "found or damaged. Please choose lines database.\nDatabase: ") +
            app->LinesDbPath() + QStringLiteral("\nSetting: ") + app->FiltersDbPath() + QStringLiteral("\nError:\n")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.inDescription))) << text.toStdString();
        EXPECT_NE(app->m_pWorkspace, nullptr); // freed by the next CloseDatabases
        app->CloseDatabases();
        EXPECT_EQ(app->m_pWorkspace, nullptr);
    }
}

// A file given to the program that it must refuse at log-on, and must leave
// byte for byte as it was, also after the log-off that follows.
enum class WrongFile {
    // Each value needs a branch in the switch of IsRefusedNamedAndLeftAsItWas, which does the
    // damage, and an entry in the list of cases, which gives the expected text.
    DamagedFiltersPage,
    EmptyFilters,
    LinesAsFilters,
    FiltersAsLines,
    FiltersWithoutGroupElem,
    DamagedLinesPage,
    ZeroedLinesPage,
    FiltersWithoutDocumentContents,
    GroupKeyAsText,
    LinesWithoutArc,
    LinesWavelengthAsText,
    PropertiesWithoutAColumn,
};

// Writes zeros over the first page of the table's own pages.
void ZeroTablePage(const QString& path, const QString& table)
{
    qint64 page = 0;
    qint64 pageSize = 0;
    {
        // The page number and size are read in a block of their own, so the database is closed
        // before its bytes are overwritten as a plain file.
        SqliteDb db(path, SqliteDb::Mode::ReadOnly);
        page = db.Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name='%1'").arg(table)).toLongLong();
        pageSize = db.Scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    }
    QFile f(path);
    // SQLite counts pages from 1, so page 3 with 4096 bytes a page starts at byte 8192. Page 1
    // holds the file header and the schema and must stay readable, or the damage would not be
    // confined to the table. A table that is not found gives page 0 and fails here too. A failed
    // ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(page > 1 && f.open(QIODevice::ReadWrite) && f.seek((page - 1) * pageSize));
    ASSERT_EQ(f.write(QByteArray(static_cast<int>(pageSize), '\0')), pageSize);
}

// Makes the table anew with one column's declaration changed (or dropped,
// for an empty declaration), keeping its rows.
void Redeclare(const QString& path, const QString& table, const QString& column, const QString& declaration)
{
    // Works by renaming the old table, creating a new one and copying the rows across. Only name,
    // type and key are taken over; defaults, NOT NULL and AUTOINCREMENT of the old declaration are
    // lost.
    SqliteDb db(path);
    // Serves only to show that the table exists, which is checked before anything is changed.
    const QString create =
        db.Scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name='%1'").arg(table))
            .toString();
    QStringList columns;
    const auto info = db.Rows(QStringLiteral("SELECT name, type, pk FROM pragma_table_info('%1')").arg(table));
    QStringList kept;
    for (const auto& c : info) {
        const QString name = c.at(0).toString();
        // A dropped column is left out of both lists, the declarations and the names to copy, so
        // it is neither created nor selected.
        if (name == column && declaration.isEmpty())
            continue;
        kept << QStringLiteral("[%1]").arg(name);
        QString type = name == column ? declaration : c.at(1).toString();
        // The key is put back on the other columns but not on the changed one. Redeclaring ID of
        // GroupElem as TEXT(20) thus gives a plain text column that no longer numbers new rows.
        if (name != column && c.at(2).toInt() > 0)
            type += QStringLiteral(" PRIMARY KEY");
        columns << QStringLiteral("[%1] %2").arg(name, type);
    }
    ASSERT_FALSE(create.isEmpty());
    db.Exec(QStringLiteral("ALTER TABLE [%1] RENAME TO [old_%1]").arg(table));
    db.Exec(QStringLiteral("CREATE TABLE [%1] (%2)").arg(table, columns.join(QStringLiteral(", "))));
    // The same list of names stands on both sides, so each value lands in its own column whatever
    // the order.
    db.Exec(
        QStringLiteral("INSERT INTO [%1] (%2) SELECT %2 FROM [old_%1]").arg(table, kept.join(QStringLiteral(", "))));
    db.Exec(QStringLiteral("DROP TABLE [old_%1]").arg(table));
    // Dropping the old table leaves its pages free inside the file; VACUUM rebuilds the file
    // without them.
    db.Exec(QStringLiteral("VACUUM"));
}

struct WrongFileCase {
    // Becomes the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    WrongFile wrong;
    // What the engine part of message 61248 says; %L stands for the lines
    // database's path and %F for the filters database's.
    const char* error;
    bool exactError; // the whole error part, else the start of it
};

class AppDatabasesWrongFile : public AppDatabasesTest, public ::testing::WithParamInterface<WrongFileCase> {};

// Damages one file, logs on, compares the message with the expected text, logs off and compares
// both files with their state before the log-on.
TEST_P(AppDatabasesWrongFile, IsRefusedNamedAndLeftAsItWas)
{
    const WrongFileCase& c = GetParam();
    const QString lines = app->LinesDbPath();
    const QString filters = app->FiltersDbPath();
    {
        // Gives GroupElem thirty rows, so the damage and the redeclaration act on a filled table.
        // The block closes the database before the file is touched.
        auto groups = std::make_unique<FiltersDb>(filters);
        for (int i = 0; i < 30; ++i)
            groups->AddGroup(QStringLiteral("g%1").arg(i), 0, QStringLiteral("Admin"), StateText({1}));
    }
    switch (c.wrong) {
    case WrongFile::DamagedFiltersPage:
        DamageTablePage(filters, QStringLiteral("GroupElem"));
        break;
    case WrongFile::EmptyFilters:
        QFile(filters).resize(0);
        break;
    case WrongFile::LinesAsFilters:
        // QFile::copy does not overwrite an existing file, so the old one has to be removed first.
        QFile::remove(filters);
        QFile::copy(lines, filters);
        break;
    case WrongFile::FiltersAsLines:
        QFile::remove(lines);
        QFile::copy(filters, lines);
        break;
    case WrongFile::FiltersWithoutGroupElem:
        SqliteDb(filters).Exec(QStringLiteral("DROP TABLE GroupElem"));
        break;
    case WrongFile::DamagedLinesPage:
        DamageTablePage(lines, QStringLiteral("Elements"));
        break;
    case WrongFile::ZeroedLinesPage:
        ZeroTablePage(lines, QStringLiteral("PropertyEn"));
        break;
    case WrongFile::FiltersWithoutDocumentContents:
        // The empty declaration makes Redeclare drop the column.
        Redeclare(filters, QStringLiteral("Filters"), QStringLiteral("DocumentContents"), QString());
        break;
    case WrongFile::GroupKeyAsText:
        Redeclare(filters, QStringLiteral("GroupElem"), QStringLiteral("ID"), QStringLiteral("TEXT(20)"));
        break;
    case WrongFile::LinesWithoutArc:
        Redeclare(lines, QStringLiteral("WaveLengths"), QStringLiteral("Arc"), QString());
        break;
    case WrongFile::LinesWavelengthAsText:
        Redeclare(lines, QStringLiteral("ElementLines"), QStringLiteral("Wave"), QStringLiteral("TEXT(20)"));
        break;
    case WrongFile::PropertiesWithoutAColumn:
        Redeclare(lines, QStringLiteral("PropertyEn"), QStringLiteral("Atomic Weight"), QString());
        break;
    }
    // Taken after the damage and before the log-on: "as it was" means the damaged state, which the
    // program must neither repair nor change.
    const QByteArray linesBefore = FileBytes(lines);
    const QByteArray filtersBefore = FileBytes(filters);

    MessageBoxRecorder boxes;
    EXPECT_FALSE(LogOnAsAdmin());
    EXPECT_FALSE(app->m_bInSystem);
    ASSERT_EQ(boxes.Count(), 1u);
    // The fixed text comes from the program's own resource here, so this test follows a change of
    // wording; the paths and the "Error:" line are still checked to the letter.
    const QString head = LoadResString(61248) + QStringLiteral("\nDatabase: ") + lines + QStringLiteral("\nSetting: ") +
                         filters + QStringLiteral("\nError:\n");
    const QString text = boxes.LastText();
    ASSERT_TRUE(text.startsWith(head)) << text.toStdString();
    // The paths are known only at run time, so the table of cases holds markers: '%F' becomes the
    // full path of this test's filters database.
    const QString error =
        QString::fromUtf8(c.error).replace(QLatin1String("%L"), lines).replace(QLatin1String("%F"), filters);
    // For a damaged page further text follows the line break that ends the expected string, so
    // only the start is compared. All other cases compare everything after the head.
    if (c.exactError)
        EXPECT_EQ(text.mid(head.size()), error);
    else
        EXPECT_TRUE(text.mid(head.size()).startsWith(error)) << text.toStdString();
    // A damaged or foreign file must not be reported as a password problem.
    EXPECT_FALSE(text.contains(QLatin1String("Not a valid password"))) << text.toStdString();

    // The log-off after a refusal is part of the test, as it is the moment when the filters
    // database would otherwise be compacted.
    app->CloseDatabases();
    EXPECT_EQ(FileBytes(lines), linesBefore);
    EXPECT_EQ(FileBytes(filters), filtersBefore) << "a refused file is neither compacted nor replaced";
    EXPECT_FALSE(QFileInfo::exists(app->FiltersScratchPath()));
}

// The texts are compared closely, down to the first line: "Item not found in this collection."
// precedes the missing table for FiltersAsLines and FiltersWithoutGroupElem, but not for
// LinesAsFilters. The function at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    AppDatabases, AppDatabasesWrongFile,
    ::testing::Values(
        WrongFileCase{"DamagedFiltersPage", WrongFile::DamagedFiltersPage,
                      "Cannot open database '%F'. The file is truncated or damaged.\n", false},
        WrongFileCase{"EmptyFilters", WrongFile::EmptyFilters, "Unrecognized database format '%F'.", true},
        WrongFileCase{"LinesAsFilters", WrongFile::LinesAsFilters, "The filters database '%F' has no table 'Filters'.",
                      true},
        WrongFileCase{"FiltersAsLines", WrongFile::FiltersAsLines,
                      "Item not found in this collection.\nThe lines database '%L' has no table 'ElementLines'.", true},
        WrongFileCase{"FiltersWithoutGroupElem", WrongFile::FiltersWithoutGroupElem,
                      "Item not found in this collection.\nThe filters database '%F' has no table 'GroupElem'.", true},
        WrongFileCase{"DamagedLinesPage", WrongFile::DamagedLinesPage,
                      "Cannot open database '%L'. The file is truncated or damaged.\n", false},
        WrongFileCase{"ZeroedLinesPage", WrongFile::ZeroedLinesPage,
                      "Cannot open database '%L'. The file is truncated or damaged.\n", false},
        WrongFileCase{"FiltersWithoutDocumentContents", WrongFile::FiltersWithoutDocumentContents,
                      "The filters database '%F' has no column 'DocumentContents' in table 'Filters'.", true},
        WrongFileCase{"GroupKeyAsText", WrongFile::GroupKeyAsText,
                      "In the filters database '%F', column 'ID' of table 'GroupElem' has the wrong type: it must "
                      "hold the key the database gives each new row (declared INTEGER PRIMARY KEY).",
                      true},
        WrongFileCase{"LinesWithoutArc", WrongFile::LinesWithoutArc,
                      "The lines database '%L' has no column 'Arc' in table 'WaveLengths'.", true},
        WrongFileCase{"LinesWavelengthAsText", WrongFile::LinesWavelengthAsText,
                      "In the lines database '%L', column 'Wave' of table 'ElementLines' has the wrong type: it must "
                      "hold numbers.",
                      true},
        WrongFileCase{"PropertiesWithoutAColumn", WrongFile::PropertiesWithoutAColumn,
                      "The lines database '%L' has no column 'Atomic Weight' in table 'PropertyEn'.", true}),
    [](const ::testing::TestParamInfo<WrongFileCase>& info) { return std::string(info.param.name); });

// Fails a log-on in two places, with a log-off after each, and then lets one succeed on the same
// program to show that only this one leads to a compaction.
TEST_F(AppDatabasesTest, NoCompactionAfterAFailedLogOn)
{
    const QString path = app->FiltersDbPath();
    // The table missing from the lines database makes the second log-on fail although both files
    // can be opened.
    SqliteDb(app->LinesDbPath()).Exec(QStringLiteral("DROP TABLE PropertyRu"));
    const auto identity = [&] {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        // A compaction puts a new file in place of the old, so the inode number gives it away even
        // if the bytes should come out equal.
        return std::make_pair(st.st_ino, FileBytes(path));
    };
    const auto before = identity();
    MessageBoxRecorder boxes;

    // A wrong password: the workspace was made, no database opened.
    app->SetWorkgroupFile(app->GetWorkgroupFilePath());
    EXPECT_FALSE(app->CreateUserWorkspace(QStringLiteral("Admin"), QStringLiteral("wrong")));
    app->CloseDatabases();
    EXPECT_EQ(identity(), before);

    // Both files opened, but the log-on failed on a table.
    EXPECT_FALSE(LogOnAsAdmin());
    app->CloseDatabases();
    EXPECT_EQ(identity(), before);
    // One message for the wrong password and one for the missing table; the log-offs add none.
    EXPECT_EQ(boxes.Count(), 2u);

    // A log-on that succeeds is followed by the compaction at log-off.
    SqliteDb(app->LinesDbPath()).Exec(QStringLiteral("CREATE TABLE PropertyRu (Number INTEGER)"));
    // A PropertyRu with nothing but a Number column and no rows is enough for the log-on to pass.
    ASSERT_TRUE(LogOnAsAdmin());
    app->CloseDatabases();
    // The copy exists beside the original before it takes its place, so the two cannot share an
    // inode number.
    EXPECT_NE(identity().first, before.first);
}

TEST_F(AppDatabasesTest, ClosingCompactsTheFiltersDatabaseAndKeepsItsMode)
{
    ASSERT_TRUE(LogOnAsAdmin());
    const QString path = app->FiltersDbPath();
    // The row goes in through the program's own connection, so the count of 1 at the end shows
    // that the replaced file carries what was written in this session.
    app->m_pFiltersDB->Execute(
        QStringLiteral("INSERT INTO GroupElem (Name, Parent_id, [User], State) VALUES ('g', 0, 'Admin', '1')"));
    // A new file would hardly get 0604 by default, so finding it afterwards shows that the mode
    // was carried over to the copy.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0604), 0);
    struct stat before {};
    ::stat(QFile::encodeName(path).constData(), &before);
    app->CloseDatabases();
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "the file was not replaced by its compacted copy";
    // st_mode also holds the file type; the mask 07777 leaves only the permission bits to compare.
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_FALSE(QFileInfo::exists(app->FiltersScratchPath()));
    EXPECT_EQ(SqliteDb(path, SqliteDb::Mode::ReadOnly).Count(QStringLiteral("GroupElem")), 1);
    EXPECT_EQ(app->m_pLinesDB, nullptr);
    EXPECT_EQ(app->m_pFiltersDB, nullptr);
}

// A second connection in the same process plays the other program. With it open, log-off must
// leave the very same file in place.
TEST_F(AppDatabasesTest, CompactionIsSkippedWhileAnotherProgramHoldsTheFile)
{
    ASSERT_TRUE(LogOnAsAdmin());
    const QString path = app->FiltersDbPath();
    CDaoDatabase other;
    other.Open(path);
    struct stat before {};
    ::stat(QFile::encodeName(path).constData(), &before);
    app->CloseDatabases();
    struct stat after {};
    ::stat(QFile::encodeName(path).constData(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
    // The other connection must still be usable after the program has closed. No row was added in
    // this test, so the query opens and is at its end at once.
    CDaoRecordset rs(&other);
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM GroupElem"));
    EXPECT_TRUE(rs.IsEOF());
}

TEST_F(AppDatabasesTest, GrantCreateTablesLetsAnOrdinaryUserMakeTables)
{
    {
        // The program has not set a workgroup file yet, so the engine is started here by hand to
        // let Admin add the user anna. The block ends this workspace before the program logs on as
        // her.
        CDaoEngine::Instance().Init();
        CDaoEngine::Instance().SetSystemDB(app->GetWorkgroupFilePath());
        CDaoWorkspace admin;
        admin.Create(QStringLiteral("w"), QStringLiteral("Admin"), QString());
        admin.Users().Append(
            admin.CreateUser(QStringLiteral("anna"), QStringLiteral("zzzzzzzzzzzzzz"), QStringLiteral("pw")));
    }
    app->SetWorkgroupFile(app->GetWorkgroupFilePath());
    ASSERT_TRUE(app->CreateUserWorkspace(QStringLiteral("anna"), QStringLiteral("pw")));
    ASSERT_TRUE(app->OpenDatabases());
    // Used before and after the grant. The first attempt must throw and leave no Tmp_grant behind,
    // or the second would meet a table of that name.
    const auto makeTable = [&] {
        CDaoTableDef def(app->m_pFiltersDB);
        def.Create(QStringLiteral("Tmp_grant"), dbTemporaryTable);
        def.CreateField(QStringLiteral("Wave"), dbDouble, 8);
        def.Append();
    };
    EXPECT_THROW(makeTable(), CDaoException);
    // Takes effect in the session that is already open: anna does not log on again before the
    // second attempt.
    app->GrantCreateTables();
    EXPECT_NO_THROW(makeTable());
}
} // namespace

namespace {

// A filters database of an earlier version: GroupElem and Filters without
// the columns later versions added.
void MakeOldFiltersDb(const QString& path)
{
    // The fixture has already made a filters database in the present form under this name, so it
    // is removed before the old form is created.
    QFile::remove(path);
    SqliteDb db(path, SqliteDb::Mode::Create);
    db.Exec(QStringLiteral("CREATE TABLE [GroupElem] ([ID] INTEGER PRIMARY KEY AUTOINCREMENT, [Name] TEXT(255), "
                           "[Parent_id] INTEGER, [User] TEXT(50), [State] TEXT(110))"));
    db.Exec(QStringLiteral("CREATE TABLE [Filters] ([FilterName] TEXT(50), [GroupElemID] INTEGER, [User] TEXT(50), "
                           "[DocumentContents] BLOB, [DocSize] INTEGER)"));
    db.Exec(QStringLiteral("CREATE TABLE [About] ([Version] TEXT(50))"));
    db.Exec(QStringLiteral("INSERT INTO GroupElem (Name, Parent_id, User, State) VALUES ('Metals', 0, 'Admin', '1')"));
    // The values agree with each other: group 1 is the number the first row of GroupElem gets, and
    // DocSize 2 is the length of the two-byte document.
    db.Exec(QStringLiteral("INSERT INTO Filters VALUES ('Copper', 1, 'Admin', x'0102', 2)"));
    db.Exec(QStringLiteral("INSERT INTO About VALUES ('1.20')"));
}

} // namespace

TEST_F(AppDatabasesTest, AnOldFiltersDatabaseGetsTheNewColumnsAndKeepsItsRows)
{
    const QString path = app->FiltersDbPath();
    MakeOldFiltersDb(path);
    // Names the old columns one by one, so the results before and after can be compared although
    // GroupElem and Filters gain columns. SELECT * on About also shows that this table gains none.
    // Each call opens and closes the file itself and so does not hold it during log-on or log-off.
    const auto rows = [&path] {
        SqliteDb db(path, SqliteDb::Mode::ReadOnly);
        return std::make_tuple(db.Rows(QStringLiteral("SELECT ID, Name, Parent_id, User, State FROM GroupElem")),
                               db.Rows(QStringLiteral("SELECT FilterName, GroupElemID, User, DocumentContents, "
                                                      "DocSize FROM Filters")),
                               db.Rows(QStringLiteral("SELECT * FROM About")));
    };
    const auto before = rows();
    MessageBoxRecorder boxes;
    ASSERT_TRUE(LogOnAsAdmin()) << boxes.LastText().toStdString();
    EXPECT_EQ(boxes.Count(), 0u);
    app->CloseDatabases();
    EXPECT_EQ(rows(), before);
    SqliteDb db(path, SqliteDb::Mode::ReadOnly);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Revision FROM GroupElem")).toInt(), 0);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Generation FROM GroupElem")).toInt(), 0);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Revision FROM Filters")).toInt(), 0);
    // The three are GroupElem, Filters and About; SQLite's own tables and DaoSysInfo are left out
    // of the count.
    EXPECT_EQ(db.Count(QStringLiteral("sqlite_master"), QStringLiteral("type='table' AND name NOT LIKE 'sqlite%' AND "
                                                                       "name<>'DaoSysInfo'")),
              3)
        << "no table more";
}

// A log-on that finds nobody else in the file raises the number by one, and one that joins another
// connection keeps it. If the first log-on gives 1, the second gives 2, and the third, beside the
// other connection, stays at 2.
TEST_F(AppDatabasesTest, EachLogOnAloneStartsAnOpenGeneration)
{
    ASSERT_TRUE(LogOnAsAdmin());
    const long long first = app->m_pFiltersDB->GetOpenGeneration();
    EXPECT_GE(first, 1);
    app->CloseDatabases();
    ASSERT_TRUE(LogOnAsAdmin());
    EXPECT_EQ(app->m_pFiltersDB->GetOpenGeneration(), first + 1);
    {
        // Another copy has the file open: this log-on joins its generation.
        CDaoDatabase other;
        // The program leaves first, so the other connection is there before the next log-on. Its
        // plain Open does not raise the number, which is why first + 1 is still expected below.
        app->CloseDatabases();
        other.Open(app->FiltersDbPath());
        ASSERT_TRUE(LogOnAsAdmin());
        EXPECT_EQ(app->m_pFiltersDB->GetOpenGeneration(), other.GetOpenGeneration());
        EXPECT_EQ(app->m_pFiltersDB->GetOpenGeneration(), first + 1);
        app->CloseDatabases();
    }
}

// "Setting.dat" as a plain file or as a link to the shared file: the
// compaction at log-off rewrites the file with the data, and a link stays a
// link to it.
struct LinkCase {
    const char* name;
    const char* target; // relative to the program folder; null: a plain file
    bool relative;      // the link names it by a relative path
    // Setting.dat then names shared/current.dat, which in turn names the data file.
    bool viaSecondLink;
};

// GoogleTest finds this by the type's namespace and prints the case's name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

class AppDatabasesLinked : public AppDatabasesTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(AppDatabasesLinked, CompactionKeepsTheLinkAndCompactsTheFileItNames)
{
    const LinkCase& c = GetParam();
    const QString setting = app->FiltersDbPath();
    // From here on setting is the name the program uses and file the place where the data lies.
    // They are the same only for the plain file.
    QString file = setting;
    if (c.target) {
        ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("shared")));
        file = folder.FilePath(QLatin1String(c.target));
        ASSERT_TRUE(QFile::rename(setting, file));
        // A relative target is resolved from the folder that holds the link, which is the program
        // folder, so it reads "shared/lab.dat".
        QString linked = c.relative ? QDir(folder.Path()).relativeFilePath(file) : file;
        if (c.viaSecondLink) {
            const QString middle = folder.FilePath(QStringLiteral("shared/current.dat"));
            // The middle link holds the bare name "lab.dat". As it lies in shared itself, it leads
            // to shared/lab.dat.
            ASSERT_TRUE(QFile::link(QFileInfo(file).fileName(), middle));
            linked = middle;
        }
        ASSERT_EQ(::symlink(QFile::encodeName(linked).constData(), QFile::encodeName(setting).constData()), 0);
    }
    ASSERT_TRUE(LogOnAsAdmin());
    app->m_pFiltersDB->Execute(
        QStringLiteral("INSERT INTO GroupElem (Name, Parent_id, [User], State) VALUES ('g', 0, 'Admin', '1')"));
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0660), 0);
    struct stat before {};
    ::stat(QFile::encodeName(file).constData(), &before);
    app->CloseDatabases();

    // Replacing Setting.dat itself would turn the link into a plain file and leave the shared data
    // uncompacted. The inode check below therefore looks at file, not at setting.
    EXPECT_EQ(QFileInfo(setting).isSymLink(), c.target != nullptr);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "the file was not compacted";
    EXPECT_EQ(after.st_mode & 07777, 0660u);
    EXPECT_EQ(QFileInfo(setting).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
    EXPECT_EQ(SqliteDb(setting, SqliteDb::Mode::ReadOnly).Count(QStringLiteral("GroupElem")), 1);
    // A scratch copy could be left beside the link or beside the data, so both folders are
    // searched.
    for (const QString& dir : {folder.Path(), QFileInfo(file).absolutePath()})
        EXPECT_TRUE(QDir(dir).entryList({QStringLiteral("*.$$$*")}, QDir::Files).isEmpty()) << dir.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, AppDatabasesLinked,
                         ::testing::Values(LinkCase{"PlainFile", nullptr, false, false},
                                           LinkCase{"AbsoluteLink", "shared/lab.dat", false, false},
                                           LinkCase{"RelativeLink", "shared/lab.dat", true, false},
                                           LinkCase{"LinkToALink", "shared/lab.dat", false, true}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// What a compaction killed halfway leaves goes at the next log-off, also
// when another running copy has the file open so that no compaction runs.
class AppDatabasesStaleScratch : public AppDatabasesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AppDatabasesStaleScratch, IsRemovedAtTheNextLogOff)
{
    const bool heldElsewhere = GetParam();
    ASSERT_TRUE(LogOnAsAdmin());
    const QString scratch = app->FiltersScratchPath();
    // Written after the log-on, so only the log-off can remove them. SQLite keeps a rollback
    // journal under the database's name with "-journal" added, so an interrupted compaction can
    // leave both.
    for (const QString& name : {scratch, scratch + QStringLiteral("-journal")}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\x5a'));
    }
    app->m_pFiltersDB->Execute(
        QStringLiteral("INSERT INTO GroupElem (Name, Parent_id, [User], State) VALUES ('g', 0, 'Admin', '1')"));
    CDaoDatabase other;
    if (heldElsewhere)
        other.Open(app->FiltersDbPath());
    app->CloseDatabases();
    EXPECT_FALSE(QFileInfo::exists(scratch));
    EXPECT_FALSE(QFileInfo::exists(scratch + QStringLiteral("-journal")));
    // The row must survive in both variants; the filler written to the scratch file must not end
    // up as the database.
    EXPECT_EQ(SqliteDb(app->FiltersDbPath(), SqliteDb::Mode::ReadOnly).Count(QStringLiteral("GroupElem")), 1);
}

INSTANTIATE_TEST_SUITE_P(AppDatabases, AppDatabasesStaleScratch, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The parameter is heldElsewhere: true opens a second connection and
                             // so prevents the compaction, false lets it run.
                             return std::string(info.param ? "WhileAnotherCopyHasTheFileOpen" : "WhenItIsCompacted");
                         });

// A disk without room for the compacted copy: the compaction fails, the file
// stays as it was and no scratch file is left.
TEST_F(AppDatabasesTest, AFailedCompactionLeavesTheFileAndNoScratchFile)
{
    ASSERT_TRUE(LogOnAsAdmin());
    const QString path = app->FiltersDbPath();
    // Inserts 2000 rows, each with a name of more than 200 characters, as 100 random bytes give
    // 200 hex digits. That makes over 400,000 bytes, which no compaction can bring below the limit
    // set further down.
    app->m_pFiltersDB->Execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO GroupElem (Name, "
        "Parent_id, [User], State) SELECT 'g' || i || hex(randomblob(100)), 0, 'Admin', '1' FROM n"));
    const QByteArray bytes = FileBytes(path);
    struct stat before {};
    ::stat(QFile::encodeName(path).constData(), &before);
    // Makes sure that the file is far larger than the 64 KB allowed later; otherwise the
    // compaction could succeed and the test would show nothing.
    ASSERT_GT(bytes.size(), 256 * 1024);

    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit saved = limit;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error the program can handle, so this comes before the limit is
    // lowered.
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, so the process may raise it again without special rights. It
    // holds for every file the process writes and is restored right after the log-off, before any
    // check can leave the test.
    limit.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    app->CloseDatabases();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(FileBytes(path), bytes);
    // The pattern also catches a journal beside the scratch file, since it allows further
    // characters after the last $.
    EXPECT_TRUE(QDir(folder.Path()).entryList({QStringLiteral("Setting.$$$*")}, QDir::Files).isEmpty())
        << QDir(folder.Path()).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
}
