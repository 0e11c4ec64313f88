// Log-on to the server, statements on it and the server's accounts.
#include "Dao.h"
#include "DaoErrors.h"
#include "PgTestServer.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

using pgtest::ServerDatabase;

namespace {
class ServerWorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TARVO_NEED_SERVER();
        m_db = std::make_unique<ServerDatabase>();
        m_strAnna = m_db->NewUser(QStringLiteral("anna"), QStringLiteral("anna-pw"));
    }

    std::unique_ptr<ServerDatabase> m_db;
    QString m_strAnna;
};
} // namespace

TEST_F(ServerWorkspaceTest, LogOnWithTheRightPasswordOpensTheDatabase)
{
    auto ws = m_db->LogOn(m_strAnna, QStringLiteral("anna-pw"));
    EXPECT_TRUE(ws->IsOpen());
    EXPECT_TRUE(ws->IsServer());
    EXPECT_EQ(ws->GetUserName(), m_strAnna);
    EXPECT_EQ(ws->Server(), m_db->Address());
    EXPECT_FALSE(ws->UsesTls()); // a Unix socket
    CDaoDatabase db(ws.get());
    db.Open(m_db->Uri());
    EXPECT_TRUE(db.IsServer());
    db.Execute(QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, User, State, Revision) "
                              "VALUES ('Metals', 0, 'someone else', '0', 0)"));
    EXPECT_EQ(db.GetRecordsAffected(), 1);
    EXPECT_GT(db.GetLastInsertId(), 0);
}

TEST_F(ServerWorkspaceTest, WrongPasswordOrUnknownUserIsABadAccount)
{
    struct Case {
        QString user;
        QString password;
    };
    for (const Case& c : {Case{m_strAnna, QStringLiteral("wrong")}, Case{m_strAnna, QString()},
                          Case{m_db->UniqueName(QStringLiteral("nobody")), QStringLiteral("anna-pw")}}) {
        CDaoWorkspace ws;
        EXPECT_EQ(DaoErrorOf([&] { ws.CreateOnServer(QStringLiteral("w"), m_db->Address(), c.user, c.password); }),
                  DaoError::BadAccount)
            << c.user.toStdString() << " / " << c.password.toStdString();
        EXPECT_FALSE(ws.IsOpen());
    }
}

TEST_F(ServerWorkspaceTest, NoServerIsUnreachableAndNamesTheServer)
{
    dao::ServerAddress nowhere{QStringLiteral("/nonexistent-socket-dir"), 5999, QStringLiteral("tarvo")};
    CDaoWorkspace ws;
    try {
        ws.CreateOnServer(QStringLiteral("w"), nowhere, m_strAnna, QStringLiteral("anna-pw"));
        FAIL() << "no error";
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.GetErrorCode(), DaoError::ServerUnreachable);
        EXPECT_TRUE(e.GetDescription().contains(nowhere.Display())) << e.GetDescription().toStdString();
        // libpq's own reason follows.
        EXPECT_TRUE(e.GetDescription().contains(QLatin1String("socket"))) << e.GetDescription().toStdString();
    }
}

TEST_F(ServerWorkspaceTest, TheOwnerOfTheTablesCannotLogOnAsAUser)
{
    CDaoWorkspace ws;
    EXPECT_EQ(DaoErrorOf([&] {
                  ws.CreateOnServer(QStringLiteral("w"), m_db->Address(), m_db->OwnerName(), m_db->OwnerPassword());
              }),
              DaoError::NoPermission);
    EXPECT_FALSE(ws.IsOpen());
}

TEST_F(ServerWorkspaceTest, ARoleThatIsNoUserOfTheProgramCannotLogOn)
{
    const QString stranger = m_db->UniqueName(QStringLiteral("stranger"));
    m_db->NoteRole(stranger);
    pgtest::RawConnection super(pgtest::SuperuserConninfo());
    ASSERT_TRUE(super.Exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'stranger-pw'").arg(stranger)));
    const auto logOn = [&](CDaoWorkspace& ws) {
        ws.CreateOnServer(QStringLiteral("w"), m_db->Address(), stranger, QStringLiteral("stranger-pw"));
    };
    // The server keeps it out of the database...
    CDaoWorkspace ws;
    EXPECT_EQ(DaoErrorOf([&] { logOn(ws); }), DaoError::NoPermission);
    EXPECT_TRUE(DaoDescriptionOf([&] { logOn(ws); }).contains(m_db->Address().Display()));
    EXPECT_FALSE(ws.IsOpen());
    // ...and the program, where the database lets everyone in.
    ASSERT_TRUE(super.Exec(QStringLiteral("GRANT CONNECT ON DATABASE %1 TO PUBLIC").arg(m_db->Address().database)));
    const QString why = DaoDescriptionOf([&] { logOn(ws); });
    EXPECT_TRUE(why.contains(QLatin1String("tarvolin_users"))) << why.toStdString();
    EXPECT_FALSE(ws.IsOpen());
}
