#include "Workgroup.h"
#include "Dao.h"
#include "DaoErrors.h"
#include "Fixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace fixture;

namespace {
class WorkgroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxDaoInit();
        path = folder.MakeWorkgroup();
        AfxDaoGetEngine()->SetSystemDB(path);
    }
    TestFolder folder;
    QString path;
};

TEST_F(WorkgroupTest, NewFileHoldsAdminWithEmptyPasswordAndRefusesBadLogons)
{
    CDaoWorkspace ws;
    ws.Create(QStringLiteral("Current user workspace"), QStringLiteral("admin"), QString());
    EXPECT_TRUE(ws.IsOpen());
    EXPECT_EQ(ws.GetUserName(), QStringLiteral("Admin")); // the registered spelling
    EXPECT_EQ(DaoErrorOf([] {
                  CDaoWorkspace w;
                  w.Create(QStringLiteral("w"), QStringLiteral("Admin"), QStringLiteral("x"));
              }),
              DaoError::BadAccount);
    EXPECT_EQ(DaoErrorOf([] {
                  CDaoWorkspace w;
                  w.Create(QStringLiteral("w"), QStringLiteral("nobody"), QString());
              }),
              DaoError::BadAccount);
    QStringList groups;
    CDaoGroups all = ws.Groups();
    for (short i = 0; i < all.GetCount(); ++i)
        groups << all.Item(i).GetName();
    EXPECT_TRUE(groups.contains(QStringLiteral("Admins")));
    EXPECT_EQ(DaoErrorOf([&] { all.Item(99); }), DaoError::ItemNotFound);
}

TEST_F(WorkgroupTest, AccountsNeedAnAdministratorAndUniqueNames)
{
    CDaoWorkspace admin;
    admin.Create(QStringLiteral("w"), QStringLiteral("Admin"), QString());
    const QString pid = QStringLiteral("91xkwmtr55820bqnvzpl");
    admin.Groups().Append(admin.CreateGroup(QStringLiteral("Tarvo users"), pid));
    CDaoUser anna =
        admin.CreateUser(QStringLiteral("anna"), QStringLiteral("Ab3dEf6hIj9kLm"), QStringLiteral("s3cret"));
    admin.Users().Append(anna);
    anna.Groups().Append(anna.CreateGroup(QStringLiteral("Tarvo users"), pid));
    EXPECT_EQ(DaoErrorOf([&] {
                  admin.Users().Append(
                      admin.CreateUser(QStringLiteral("ANNA"), QStringLiteral("zzzzzzzzzzzzzz"), QString()));
              }),
              DaoError::AccountExists);
    EXPECT_EQ(DaoErrorOf([&] {
                  admin.Users().Append(admin.CreateUser(QString(), QStringLiteral("zzzzzzzzzzzzzz"), QString()));
              }),
              DaoError::BadAccountName);

    CDaoWorkspace user;
    user.Create(QStringLiteral("w"), QStringLiteral("Anna"), QStringLiteral("s3cret"));
    EXPECT_EQ(user.GetUserName(), QStringLiteral("anna"));
    EXPECT_EQ(DaoErrorOf([&] { user.Groups().GetCount(); }), DaoError::NoPermission);
    EXPECT_EQ(DaoErrorOf([&] {
                  user.Users().Append(
                      user.CreateUser(QStringLiteral("bob"), QStringLiteral("zzzzzzzzzzzzzz"), QString()));
              }),
              DaoError::NoPermission);
    CDaoWorkgroup wg(path);
    EXPECT_TRUE(wg.IsMemberOf(QStringLiteral("anna"), QStringLiteral("Tarvo users")));
    EXPECT_FALSE(wg.IsAdmin(QStringLiteral("anna")));
}

TEST_F(WorkgroupTest, PasswordsAndPidsAreNeverStoredInClear)
{
    CDaoWorkspace admin;
    admin.Create(QStringLiteral("w"), QStringLiteral("Admin"), QString());
    const QString pid = QStringLiteral("PidInClearText42");
    admin.Groups().Append(admin.CreateGroup(QStringLiteral("Tarvo users"), pid));
    admin.Users().Append(
        admin.CreateUser(QStringLiteral("carl"), QStringLiteral("UserPidXYZ1234"), QStringLiteral("Pa55wordInClear")));
    admin.Close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("Pa55wordInClear"));
    EXPECT_FALSE(bytes.contains("PidInClearText42"));
    EXPECT_FALSE(bytes.contains("UserPidXYZ1234"));
    EXPECT_TRUE(bytes.contains("$argon2id$"));
}

TEST_F(WorkgroupTest, DamagedOrMissingWorkgroupFileIsAnEngineError)
{
    QFile f(folder.FilePath(QStringLiteral("bad.mdw")));
    f.open(QIODevice::WriteOnly);
    f.write("garbage garbage garbage");
    f.close();
    for (const QString& p : {f.fileName(), folder.FilePath(QStringLiteral("missing.mdw"))}) {
        AfxDaoGetEngine()->SetSystemDB(p);
        EXPECT_EQ(DaoErrorOf([] {
                      CDaoWorkspace w;
                      w.Create(QStringLiteral("w"), QStringLiteral("Admin"), QString());
                  }),
                  DaoError::NoWorkgroup);
    }
}

TEST_F(WorkgroupTest, CreatingTablesNeedsTheTablesContainerPermission)
{
    folder.MakeFiltersDb()->Close();
    {
        CDaoWorkspace admin;
        admin.Create(QStringLiteral("w"), QStringLiteral("Admin"), QString());
        admin.Users().Append(admin.CreateUser(QStringLiteral("dora"), QStringLiteral("zzzzzzzzzzzzzz"), QString()));
    }
    CDaoWorkspace ws;
    ws.Create(QStringLiteral("w"), QStringLiteral("dora"), QString());
    CDaoDatabase db(&ws);
    db.Open(folder.FilePath(QStringLiteral("Setting.dat")));
    const auto create = [&] {
        CDaoTableDef def(&db);
        def.Create(QStringLiteral("Tmp_%1").arg(QRandomGenerator::global()->bounded(100000)), dbTemporaryTable);
        def.CreateField(QStringLiteral("Wave"), dbDouble, 8);
        def.Append();
    };
    EXPECT_EQ(DaoErrorOf(create), DaoError::NoPermission);
    for (short i = 0; i < db.GetContainerCount(); ++i) {
        CDaoContainer c = db.GetContainer(i);
        if (c.GetName() == QLatin1String("Tables")) {
            c.SetInherit(true);
            c.SetPermissions(dbSecCreate);
            EXPECT_TRUE(c.GetInherit());
        }
    }
    EXPECT_EQ(DaoErrorOf(create), 0);
}
} // namespace

namespace {
// The cost part of an encoded Argon2id hash: "$argon2id$v=19$m=65536,t=2,p=1".
QString CostOf(const QString& hash)
{
    return hash.section(QLatin1Char('$'), 0, 3);
}
} // namespace

// A refused log-on costs one password verification whether the name exists
// or not, so that its time does not tell which.
TEST_F(WorkgroupTest, AnUnknownNameCostsTheVerificationAKnownOneDoes)
{
    for (CDaoEngine::HashCost cost : {CDaoEngine::HashCost::Minimum, CDaoEngine::HashCost::Interactive}) {
        CDaoEngine::Instance().SetHashCost(cost);
        EXPECT_EQ(CostOf(CDaoWorkgroup::DummyHash()), CostOf(CDaoWorkgroup::HashPassword(QStringLiteral("x"))));
    }
    CDaoEngine::Instance().SetHashCost(CDaoEngine::HashCost::Minimum);
    CDaoWorkgroup wg(path);
    struct Attempt {
        const char* user;
        const char* password;
    };
    for (const Attempt& a :
         {Attempt{"Admin", "wrong"}, Attempt{"nobody", ""}, Attempt{"Admins", ""}, Attempt{"nobody", "wrong"}}) {
        const long before = CDaoWorkgroup::VerificationCount();
        EXPECT_EQ(DaoErrorOf([&] { wg.Authenticate(QLatin1String(a.user), QLatin1String(a.password)); }),
                  DaoError::BadAccount)
            << a.user;
        EXPECT_EQ(CDaoWorkgroup::VerificationCount(), before + 1) << a.user;
    }
    const long before = CDaoWorkgroup::VerificationCount();
    EXPECT_EQ(wg.Authenticate(QStringLiteral("admin"), QString()), QStringLiteral("Admin"));
    EXPECT_EQ(CDaoWorkgroup::VerificationCount(), before + 1);
}

TEST_F(WorkgroupTest, ANewFileIsItsOwnersAlone)
{
    const QString other = folder.FilePath(QStringLiteral("other.mdw"));
    const mode_t mask = ::umask(0);
    CDaoWorkgroup::CreateFile(other);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // Accounts written later keep it so.
    CDaoWorkgroup wg(other);
    wg.CreateUser(QStringLiteral("Admin"), QStringLiteral("anna"), QStringLiteral("zzzzzzzzzzzzzz"), QString());
    ASSERT_EQ(::stat(QFile::encodeName(other).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(DaoErrorOf([&] { CDaoWorkgroup::CreateFile(other); }), DaoError::DatabaseExists);
}
