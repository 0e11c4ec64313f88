#include "Dao.h"
#include "Fixture.h"
#include "MessageBoxRecorder.h"
#include "app/TarvoApp.h"
#include "platform/ResourceString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace fixture;

namespace {
class AppDatabasesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CDaoEngine::Instance().Reset();
        CDaoEngine::Instance().SetHashCost(CDaoEngine::HashCost::Minimum);
        auto lines = folder.MakeLinesDb();
        lines->AddStandardElements();
        lines->Close();
        folder.MakeFiltersDb()->Close();
        folder.MakeWorkgroup();
        app = std::make_unique<CTarvoApp>(folder.Path());
    }

    bool LogOnAsAdmin()
    {
        app->SetWorkgroupFile(app->GetWorkgroupFilePath());
        return app->CreateUserWorkspace(QStringLiteral("Admin"), QString()) && app->OpenDatabases();
    }

    TestFolder folder;
    std::unique_ptr<CTarvoApp> app;
};

TEST_F(AppDatabasesTest, FilesAreFoundNextToTheProgram)
{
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
    EXPECT_FALSE(app->CreateUserWorkspace(QStringLiteral("Admin"), QStringLiteral("wrong")));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("The user name or password are invalid!"));
    EXPECT_EQ(boxes.Calls().back().type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
    EXPECT_TRUE(app->CreateUserWorkspace(QStringLiteral("Admin"), QString()));
    EXPECT_TRUE(app->OpenDatabases());
    EXPECT_TRUE(app->m_bInSystem);
    EXPECT_TRUE(app->m_pLinesDB->IsOpen());
    EXPECT_FALSE(app->m_pLinesDB->CanUpdate());
    EXPECT_TRUE(app->m_pFiltersDB->CanUpdate());
}

TEST_F(AppDatabasesTest, EngineThatCannotStartIsReported)
{
    MessageBoxRecorder boxes;
    CDaoEngine::Instance().SimulateInitFailure(true);
    app->SetWorkgroupFile(app->GetWorkgroupFilePath());
    CDaoEngine::Instance().SimulateInitFailure(false);
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("Cann't initialize DAO!!! Error!!!"));
    EXPECT_EQ(boxes.Calls().back().caption, QStringLiteral("Tarvolin Error"));
}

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
        SCOPED_TRACE(c.damage);
        TestFolder fresh;
        fresh
            .MakeLinesDb(QStringLiteral("Tarvo.dat"), {},
                         c.damage == WrongLinesPassword ? std::optional<QString>(QStringLiteral("other"))
                                                        : std::nullopt)
            ->Close();
        fresh.MakeFiltersDb()->Close();
        fresh.MakeWorkgroup();
        app = std::make_unique<CTarvoApp>(fresh.Path());
        switch (c.damage) {
        case NoPropertyRu:
            SqliteDb(app->LinesDbPath()).Exec(QStringLiteral("DROP TABLE PropertyRu"));
            break;
        case ReadOnlySettings:
            ::chmod(QFile::encodeName(app->FiltersDbPath()).constData(), 0444);
            break;
        case NoLinesFile:
            QFile::remove(app->LinesDbPath());
            break;
        case WrongLinesPassword:
            break;
        }
        MessageBoxRecorder boxes;
        EXPECT_FALSE(LogOnAsAdmin());
        EXPECT_FALSE(app->m_bInSystem);
        ASSERT_EQ(boxes.Count(), 1u);
        const QString text = boxes.LastText();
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
enum class WrongFile { DamagedFiltersPage, EmptyFilters, LinesAsFilters, FiltersAsLines, FiltersWithoutGroupElem };

struct WrongFileCase {
    const char* name;
    WrongFile wrong;
    // What the engine part of message 61248 says; %L stands for the lines
    // database's path and %F for the filters database's.
    const char* error;
    bool exactError; // the whole error part, else the start of it
};

class AppDatabasesWrongFile : public AppDatabasesTest, public ::testing::WithParamInterface<WrongFileCase> {};

TEST_P(AppDatabasesWrongFile, IsRefusedNamedAndLeftAsItWas)
{
    const WrongFileCase& c = GetParam();
    const QString lines = app->LinesDbPath();
    const QString filters = app->FiltersDbPath();
    {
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
    }
    const QByteArray linesBefore = FileBytes(lines);
    const QByteArray filtersBefore = FileBytes(filters);

    MessageBoxRecorder boxes;
    EXPECT_FALSE(LogOnAsAdmin());
    EXPECT_FALSE(app->m_bInSystem);
    ASSERT_EQ(boxes.Count(), 1u);
    const QString head = LoadResString(61248) + QStringLiteral("\nDatabase: ") + lines + QStringLiteral("\nSetting: ") +
                         filters + QStringLiteral("\nError:\n");
    const QString text = boxes.LastText();
    ASSERT_TRUE(text.startsWith(head)) << text.toStdString();
    const QString error =
        QString::fromUtf8(c.error).replace(QLatin1String("%L"), lines).replace(QLatin1String("%F"), filters);
    if (c.exactError)
        EXPECT_EQ(text.mid(head.size()), error);
    else
        EXPECT_TRUE(text.mid(head.size()).startsWith(error)) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Not a valid password"))) << text.toStdString();

    app->CloseDatabases();
    EXPECT_EQ(FileBytes(lines), linesBefore);
    EXPECT_EQ(FileBytes(filters), filtersBefore) << "a refused file is neither compacted nor replaced";
    EXPECT_FALSE(QFileInfo::exists(app->FiltersScratchPath()));
}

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
                      "Item not found in this collection.\nThe filters database '%F' has no table 'GroupElem'.", true}),
    [](const ::testing::TestParamInfo<WrongFileCase>& info) { return std::string(info.param.name); });

TEST_F(AppDatabasesTest, NoCompactionAfterAFailedLogOn)
{
    const QString path = app->FiltersDbPath();
    SqliteDb(app->LinesDbPath()).Exec(QStringLiteral("DROP TABLE PropertyRu"));
    const auto identity = [&] {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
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
    EXPECT_EQ(boxes.Count(), 2u);

    // A log-on that succeeds is followed by the compaction at log-off.
    SqliteDb(app->LinesDbPath()).Exec(QStringLiteral("CREATE TABLE PropertyRu (Number INTEGER)"));
    ASSERT_TRUE(LogOnAsAdmin());
    app->CloseDatabases();
    EXPECT_NE(identity().first, before.first);
}

TEST_F(AppDatabasesTest, ClosingCompactsTheFiltersDatabaseAndKeepsItsMode)
{
    ASSERT_TRUE(LogOnAsAdmin());
    const QString path = app->FiltersDbPath();
    app->m_pFiltersDB->Execute(
        QStringLiteral("INSERT INTO GroupElem (Name, Parent_id, [User], State) VALUES ('g', 0, 'Admin', '1')"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0604), 0);
    struct stat before {};
    ::stat(QFile::encodeName(path).constData(), &before);
    app->CloseDatabases();
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "the file was not replaced by its compacted copy";
    EXPECT_EQ(after.st_mode & 07777, 0604u);
    EXPECT_FALSE(QFileInfo::exists(app->FiltersScratchPath()));
    EXPECT_EQ(SqliteDb(path, SqliteDb::Mode::ReadOnly).Count(QStringLiteral("GroupElem")), 1);
    EXPECT_EQ(app->m_pLinesDB, nullptr);
    EXPECT_EQ(app->m_pFiltersDB, nullptr);
}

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
    CDaoRecordset rs(&other);
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM GroupElem"));
    EXPECT_TRUE(rs.IsEOF());
}

TEST_F(AppDatabasesTest, GrantCreateTablesLetsAnOrdinaryUserMakeTables)
{
    {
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
    const auto makeTable = [&] {
        CDaoTableDef def(app->m_pFiltersDB);
        def.Create(QStringLiteral("Tmp_grant"), dbTemporaryTable);
        def.CreateField(QStringLiteral("Wave"), dbDouble, 8);
        def.Append();
    };
    EXPECT_THROW(makeTable(), CDaoException);
    app->GrantCreateTables();
    EXPECT_NO_THROW(makeTable());
}
} // namespace
