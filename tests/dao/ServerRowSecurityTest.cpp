// Each user's rows on the server are theirs whatever SQL a client sends:
// row-level security, the owner column the server fills, the revision the
// server raises, and the roles that may manage accounts.
#include "Dao.h"
#include "DaoErrors.h"
#include "PgTestServer.h"
#include "QStringPrinter.h"
#include "data/SchemaCheck.h"
#include "data/ServerSchema.h"

#include <gtest/gtest.h>

using pgtest::RawConnection;
using pgtest::ServerDatabase;

namespace {
const QString kAnnaPassword = QStringLiteral("anna-pw");
const QString kBobPassword = QStringLiteral("bob-pw");

class ServerRowSecurity : public ::testing::Test {
protected:
    void SetUp() override
    {
        TARVO_NEED_SERVER();
        m_db = std::make_unique<ServerDatabase>();
        m_strAnna = m_db->NewUser(QStringLiteral("anna"), kAnnaPassword);
        m_strBob = m_db->NewUser(QStringLiteral("bob"), kBobPassword);
        // Anna's rows, written by the program.
        m_annaWs = m_db->LogOn(m_strAnna, kAnnaPassword);
        m_anna = std::make_unique<CDaoDatabase>(m_annaWs.get());
        m_anna->Open(m_db->Uri());
        m_anna->Execute(QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, User, State) VALUES ('Metals', 0, "
                                       "'%1', '1')")
                            .arg(SqlQuote(m_strAnna)));
        m_nAnnaGroup = static_cast<int>(m_anna->GetLastInsertId());
        m_anna->Execute(QStringLiteral("INSERT INTO Filters (FilterName, GroupElemID, User, DocumentContents, DocSize) "
                                       "VALUES ('Copper', %1, '%2', X'0102', 2)")
                            .arg(m_nAnnaGroup)
                            .arg(SqlQuote(m_strAnna)));
    }
    void TearDown() override
    {
        m_anna.reset();
        m_annaWs.reset();
        m_db.reset();
    }

    // What the owner sees: every row.
    QStringList OwnerColumn(const QString& sql) const
    {
        RawConnection owner(m_db->Conninfo(m_db->OwnerName(), m_db->OwnerPassword()));
        return owner.Column(sql);
    }

    std::unique_ptr<ServerDatabase> m_db;
    QString m_strAnna, m_strBob;
    std::unique_ptr<CDaoWorkspace> m_annaWs;
    std::unique_ptr<CDaoDatabase> m_anna;
    int m_nAnnaGroup = 0;
};
} // namespace

TEST_F(ServerRowSecurity, AnotherUserSeesAndChangesNoneOfTheRowsThroughRawSql)
{
    RawConnection bob(m_db->Conninfo(m_strBob, kBobPassword));
    ASSERT_TRUE(bob.IsOk()) << bob.Error().toStdString();
    const QString id = QString::number(m_nAnnaGroup);
    EXPECT_EQ(bob.Column(QStringLiteral("SELECT count(*) FROM groupelem")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(bob.Column(QStringLiteral("SELECT count(*) FROM filters")), QStringList{QStringLiteral("0")});
    // Statements that would reach Anna's rows reach nothing.
    struct Case {
        const char* sql;
    };
    for (const Case& c :
         {Case{"UPDATE groupelem SET name='taken' WHERE id=%1"},
          Case{"UPDATE groupelem SET \"user\"=current_user WHERE id=%1"}, Case{"DELETE FROM groupelem WHERE id=%1"},
          Case{"DELETE FROM filters"}, Case{"UPDATE filters SET documentcontents='\\x00'"}}) {
        const QString sql = QString::fromLatin1(c.sql).arg(id);
        EXPECT_EQ(bob.Column(sql + QStringLiteral(" RETURNING 1")), QStringList()) << c.sql;
    }
    // A row written in Anna's name is Bob's.
    ASSERT_TRUE(bob.Exec(QStringLiteral("INSERT INTO groupelem (name, parent_id, \"user\", state) VALUES ('Forged', 0, "
                                        "'%1', '0')")
                             .arg(m_strAnna)));
    EXPECT_EQ(OwnerColumn(QStringLiteral("SELECT \"user\" FROM groupelem WHERE name='Forged'")), QStringList{m_strBob});
    // Nor can Bob turn the rules off or take the tables.
    QString error;
    for (const char* sql : {"ALTER TABLE groupelem DISABLE ROW LEVEL SECURITY", "DROP POLICY own_rows ON groupelem",
                            "DROP TABLE filters", "CREATE TABLE public.mine (x int)"}) {
        EXPECT_FALSE(bob.Exec(QString::fromLatin1(sql), &error)) << sql;
    }
    EXPECT_FALSE(bob.Exec(QStringLiteral("SET ROLE %1").arg(m_db->OwnerName()), &error));
    // Without row security a query fails rather than showing more.
    ASSERT_TRUE(bob.Exec(QStringLiteral("SET row_security = off")));
    EXPECT_FALSE(bob.Exec(QStringLiteral("SELECT * FROM groupelem"), &error));

    EXPECT_EQ(OwnerColumn(QStringLiteral("SELECT name FROM groupelem WHERE id=%1").arg(id)),
              QStringList{QStringLiteral("Metals")});
    EXPECT_EQ(OwnerColumn(QStringLiteral("SELECT count(*) FROM filters")), QStringList{QStringLiteral("1")});
}

TEST_F(ServerRowSecurity, TheProgramOfAnotherUserFindsNoneOfTheRowsWhateverItAsks)
{
    auto ws = m_db->LogOn(m_strBob, kBobPassword);
    CDaoDatabase bob(ws.get());
    bob.Open(m_db->Uri());
    // Even a statement naming Anna.
    CDaoRecordset rs(&bob);
    rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM GroupElem WHERE User='%1'").arg(SqlQuote(m_strAnna)));
    EXPECT_TRUE(rs.IsBOF() && rs.IsEOF());
    bob.Execute(QStringLiteral("DELETE FROM Filters"));
    EXPECT_EQ(bob.GetRecordsAffected(), 0);
    // An administrator is a user like any other here.
    const QString admin = m_db->NewUser(QStringLiteral("chief"), QStringLiteral("chief-pw"), true);
    RawConnection chief(m_db->Conninfo(admin, QStringLiteral("chief-pw")));
    EXPECT_EQ(chief.Column(QStringLiteral("SELECT count(*) FROM groupelem")), QStringList{QStringLiteral("0")});
}

TEST_F(ServerRowSecurity, AnyChangeOfARowRaisesItsRevision)
{
    RawConnection anna(m_db->Conninfo(m_strAnna, kAnnaPassword));
    const QString where = QStringLiteral(" FROM groupelem WHERE id=%1").arg(m_nAnnaGroup);
    EXPECT_EQ(anna.Column(QStringLiteral("SELECT revision") + where), QStringList{QStringLiteral("0")});
    // A client that does not raise it itself...
    ASSERT_TRUE(anna.Exec(QStringLiteral("UPDATE groupelem SET name='Heavy' WHERE id=%1").arg(m_nAnnaGroup)));
    EXPECT_EQ(anna.Column(QStringLiteral("SELECT revision") + where), QStringList{QStringLiteral("1")});
    // ...and the store, which does, by one each time.
    m_anna->Execute(QStringLiteral("UPDATE GroupElem SET Name='Metals', Revision=Revision+1 WHERE ID=%1 AND "
                                   "Revision=1")
                        .arg(m_nAnnaGroup));
    EXPECT_EQ(m_anna->GetRecordsAffected(), 1);
    EXPECT_EQ(anna.Column(QStringLiteral("SELECT revision") + where), QStringList{QStringLiteral("2")});
    // A save over the revision read before another's change writes nothing.
    m_anna->Execute(QStringLiteral("UPDATE GroupElem SET Name='Stale', Revision=Revision+1 WHERE ID=%1 AND "
                                   "Revision=1")
                        .arg(m_nAnnaGroup));
    EXPECT_EQ(m_anna->GetRecordsAffected(), 0);
}

TEST_F(ServerRowSecurity, AnAdministratorRegistersAUserWhoThenLogsOn)
{
    const QString admin = m_db->NewUser(QStringLiteral("chief"), QStringLiteral("chief-pw"), true);
    auto ws = m_db->LogOn(admin, QStringLiteral("chief-pw"));
    const QString name = m_db->UniqueName(QStringLiteral("carla"));
    m_db->NoteRole(name);
    // As the New User dialog does it.
    bool found = false;
    CDaoGroups groups = ws->Groups();
    for (short i = 0; i < groups.GetCount(); ++i)
        found = found || groups.Item(i).GetName() == QLatin1String("Tarvo users");
    if (!found)
        groups.Append(ws->CreateGroup(QStringLiteral("Tarvo users"), QStringLiteral("91xkwmtr55820bqnvzpl")));
    CDaoUser user = ws->CreateUser(name, QStringLiteral("pid0123456789a"), QStringLiteral("carla-pw"));
    ws->Users().Append(user);
    user.Groups().Append(user.CreateGroup(QStringLiteral("Tarvo users"), QStringLiteral("91xkwmtr55820bqnvzpl")));

    EXPECT_TRUE(ws->Users().GetCount() >= 3);
    EXPECT_EQ(user.Groups().GetCount(), 1);
    EXPECT_EQ(user.Groups().Item(0).GetName(), QLatin1String(ServerSchema::kUsersRole));
    auto carla = m_db->LogOn(name, QStringLiteral("carla-pw"));
    EXPECT_TRUE(carla->IsOpen());
    // The server keeps a verifier of the password, never the password.
    RawConnection super(pgtest::SuperuserConninfo());
    const QStringList stored =
        super.Column(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname='%1'").arg(name));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_TRUE(stored[0].startsWith(QLatin1String("SCRAM-SHA-256$"))) << stored[0].toStdString();
    EXPECT_FALSE(stored[0].contains(QLatin1String("carla-pw")));
    // A name taken, in any case, is refused.
    EXPECT_EQ(DaoErrorOf([&] { ws->Users().Append(ws->CreateUser(name.toUpper(), QString(), QStringLiteral("x1"))); }),
              DaoError::AccountExists);
}

TEST_F(ServerRowSecurity, AUserWhoIsNoAdministratorRegistersNobody)
{
    const QString name = m_db->UniqueName(QStringLiteral("mallory"));
    m_db->NoteRole(name);
    EXPECT_EQ(DaoErrorOf([&] { m_annaWs->Groups().GetCount(); }), DaoError::NoPermission);
    EXPECT_EQ(
        DaoErrorOf([&] { m_annaWs->Users().Append(m_annaWs->CreateUser(name, QString(), QStringLiteral("pw"))); }),
        DaoError::NoPermission);
    // Nor through raw SQL.
    RawConnection anna(m_db->Conninfo(m_strAnna, kAnnaPassword));
    QString error;
    EXPECT_FALSE(anna.Exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'pw'").arg(name), &error));
    EXPECT_FALSE(anna.Exec(QStringLiteral("SET ROLE tarvolin_admins"), &error));
    RawConnection super(pgtest::SuperuserConninfo());
    EXPECT_EQ(super.Column(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname='%1'").arg(name)),
              QStringList{QStringLiteral("0")});
}

TEST_F(ServerRowSecurity, AnAdministratorManagesTheProgramsUsersOnlyAndCannotTakeOverTheOwner)
{
    const QString admin = m_db->NewUser(QStringLiteral("chief"), QStringLiteral("chief-pw"), true);
    auto ws = m_db->LogOn(admin, QStringLiteral("chief-pw"));
    // A user's password, by an administrator.
    ws->SetPassword(m_strBob, QString(), QStringLiteral("reset-pw"));
    EXPECT_TRUE(m_db->LogOn(m_strBob, QStringLiteral("reset-pw"))->IsOpen());
    // Not the owner's, nor a role that is not the program's.
    EXPECT_EQ(DaoErrorOf([&] { ws->SetPassword(m_db->OwnerName(), QString(), QStringLiteral("mine-now")); }),
              DaoError::NoPermission);
    EXPECT_EQ(DaoErrorOf([&] { ws->SetPassword(QStringLiteral("postgres"), QString(), QStringLiteral("x-pw")); }),
              DaoError::NoPermission);
    EXPECT_TRUE(m_db->LogOn(m_db->OwnerName(), m_db->OwnerPassword(), true)->IsOpen());
    RawConnection chief(m_db->Conninfo(admin, QStringLiteral("chief-pw")));
    QString error;
    for (const QString& sql :
         {QStringLiteral("GRANT %1 TO %2").arg(m_db->OwnerName(), admin),
          QStringLiteral("ALTER ROLE %1 PASSWORD 'x'").arg(m_db->OwnerName()),
          QStringLiteral("SET ROLE %1").arg(m_db->OwnerName()),
          QStringLiteral("SELECT tarvolin_add_membership('%1', '%2')").arg(admin, m_db->OwnerName()),
          QStringLiteral("SELECT tarvolin_create_user('plain', 'clear text', false)"),
          QStringLiteral("CREATE ROLE %1 LOGIN").arg(m_db->UniqueName(QStringLiteral("sneaky")))})
        EXPECT_FALSE(chief.Exec(sql, &error)) << sql.toStdString();
    EXPECT_EQ(chief.Column(QStringLiteral("SELECT count(*) FROM groupelem")), QStringList{QStringLiteral("0")});
    // Making another user an administrator is the administrators' too.
    CDaoUser bob(ws.get(), m_strBob, QString(), QString());
    bob.Groups().Append(CDaoGroup(QLatin1String(ServerSchema::kAdminsRole), QString()));
    EXPECT_TRUE(bob.Groups().GetCount() == 2);
}

TEST_F(ServerRowSecurity, AUserChangesTheirOwnPasswordOnlyWithTheOldOne)
{
    EXPECT_EQ(DaoErrorOf([&] { m_annaWs->SetPassword(m_strAnna, QStringLiteral("wrong"), QStringLiteral("new-pw")); }),
              DaoError::BadAccount);
    m_annaWs->SetPassword(m_strAnna, kAnnaPassword, QStringLiteral("new-pw"));
    EXPECT_EQ(DaoErrorOf([&] { m_db->LogOn(m_strAnna, kAnnaPassword); }), DaoError::BadAccount);
    EXPECT_TRUE(m_db->LogOn(m_strAnna, QStringLiteral("new-pw"))->IsOpen());
    // Another's only as an administrator.
    EXPECT_EQ(DaoErrorOf([&] { m_annaWs->SetPassword(m_strBob, QString(), QStringLiteral("x-pw")); }),
              DaoError::NoPermission);
}

TEST_F(ServerRowSecurity, TheSchemaIsMadeOnlyInAnEmptyDatabase)
{
    auto ws = m_db->LogOn(m_db->OwnerName(), m_db->OwnerPassword(), true);
    CDaoDatabase owner(ws.get());
    owner.Open(m_db->Uri());
    try {
        CreateServerSchema(owner);
        FAIL() << "made twice";
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.GetErrorCode(), DaoError::TableExists);
        EXPECT_TRUE(e.GetDescription().contains(QLatin1String("groupelem"))) << e.GetDescription().toStdString();
    }
    // The lines database's version, written by the owner, read by the users.
    EXPECT_EQ(ServerLinesVersion(*m_anna), QString());
    SetServerLinesVersion(owner, QStringLiteral("NIST ASD 5.11"));
    EXPECT_EQ(ServerLinesVersion(*m_anna), QStringLiteral("NIST ASD 5.11"));
    EXPECT_EQ(DaoErrorOf([&] { SetServerLinesVersion(*m_anna, QStringLiteral("mine")); }), DaoError::NoPermission);
}

TEST_F(ServerRowSecurity, TheServerTablesPassTheLogOnsCheckOfTheFiltersColumns)
{
    EXPECT_NO_THROW(SchemaCheck::CheckFiltersColumns(*m_anna, m_anna->GetName()));
    EXPECT_NO_THROW(SchemaCheck::AddMissingColumns(*m_anna));
    CDaoTableDefInfo info;
    EXPECT_NO_THROW(m_anna->GetTableDefInfo(QStringLiteral("GroupElem"), info));
    EXPECT_EQ(info.m_strName.toLower(), QStringLiteral("groupelem"));
    EXPECT_EQ(DaoErrorOf([&] { m_anna->GetTableDefInfo(QStringLiteral("Nowhere"), info); }), DaoError::ItemNotFound);
}

TEST_F(ServerRowSecurity, TheOwnersSessionCopiesRowsInUnderTheirUsersNames)
{
    // As the import of a local workgroup does it.
    auto ws = m_db->LogOn(m_db->OwnerName(), m_db->OwnerPassword(), true);
    CDaoDatabase owner(ws.get());
    owner.Open(m_db->Uri());
    owner.Execute(QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, User, State) VALUES ('Imported', 0, '%1', "
                                 "'1')")
                      .arg(SqlQuote(m_strBob)));
    CDaoRecordset all(&owner);
    all.Open(dbOpenSnapshot, QStringLiteral("SELECT Name FROM GroupElem"));
    all.MoveLast();
    EXPECT_EQ(all.GetRecordCount(), 2) << "the owner sees every user's rows";

    RawConnection bob(m_db->Conninfo(m_strBob, kBobPassword));
    EXPECT_EQ(bob.Column(QStringLiteral("SELECT name FROM groupelem")), QStringList{QStringLiteral("Imported")});
}
