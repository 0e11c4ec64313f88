// tarvo-mkdb on a database server: --server-init on an empty database and
// --server-import of a local workgroup and filters database, run as a
// laboratory's administrator runs them, and checked by logging on with the
// printed passwords as the program does.
#include "Dao.h"
#include "PgTestServer.h"
#include "ServerSetupSupport.h"
#include "data/BasicLinesContext.h"
#include "filter/FilterStore.h"
#include "groups/GroupStore.h"
#include "identify/IdentifyStore.h"

#include <QMap>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
using namespace servertool;

// The URL tarvo-mkdb takes for the database, as the owner.
QString OwnerUrl(const pgtest::ServerDatabase& db)
{
    const dao::ServerAddress a = db.Address();
    return QStringLiteral("postgresql://%1@%2:%3/%4")
        .arg(db.OwnerName(), QString::fromLatin1(QUrl::toPercentEncoding(a.host)), QString::number(a.port), a.database);
}

// The passwords the run printed: name -> password.
QMap<QString, QString> PrintedPasswords(const QString& out)
{
    QMap<QString, QString> found;
    static const QRegularExpression line(QStringLiteral("^  (\\S+)(?: \\(administrator\\))?  (\\S+)$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        found.insert(m.captured(1), m.captured(2));
    }
    static const QRegularExpression admin(QStringLiteral("The administrator (\\S+) has the password (\\S+) "));
    const auto m = admin.match(out);
    if (m.hasMatch())
        found.insert(m.captured(1), m.captured(2));
    return found;
}

class ServerSetup : public ::testing::Test {};

TEST_F(ServerSetup, InitMakesTheTablesAndAnAdministratorWhoLogsOnWithThePrintedPassword)
{
    TARVO_NEED_SERVER();
    pgtest::ServerDatabase db(pgtest::SuperuserConninfo(), false);
    const QString admin = db.UniqueName(QStringLiteral("boss"));
    db.NoteRole(admin);
    fixture::TestFolder folder;
    folder.MakeLinesDb()->SetVersion(QStringLiteral("1.32 (NIST)"));
    const ToolRun r =
        RunTool({QStringLiteral("--server-init"), OwnerUrl(db), QStringLiteral("--admin"), admin,
                 QStringLiteral("--lines"), folder.FilePath(QLatin1String(fixture::TestFolder::kLinesFile))},
                db.OwnerPassword());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(
        pgtest::RawConnection(db.SuperuserConninfoOfDatabase()).Column(QStringLiteral("SELECT version FROM about")),
        QStringList{QStringLiteral("1.32 (NIST)")});
    const QString password = PrintedPasswords(r.out).value(admin);
    ASSERT_EQ(password.size(), 14) << r.out.toStdString();
    EXPECT_EQ(r.out.count(password), 1) << "printed once";
    EXPECT_FALSE(r.err.contains(password));

    auto ws = db.LogOn(admin, password);
    ASSERT_TRUE(ws && ws->IsOpen());
    EXPECT_NO_THROW(ws->RequireServerAdmin());
    CDaoDatabase filters(ws.get());
    filters.Open(db.Uri());
    CBasicLinesContext context(nullptr, &filters, admin);
    CGroupStore store(context);
    int id = 0;
    EXPECT_TRUE(store.InsertGroup(QStringLiteral("First"), 0, fixture::StateText({1}), id))
        << store.LastError().toStdString();
    try {
        db.LogOn(admin, password + QLatin1Char('x'));
        ADD_FAILURE() << "a wrong password logged on";
    } catch (const CDaoException& e) {
        EXPECT_EQ(e.GetErrorCode(), DaoError::BadAccount);
    }
}

TEST_F(ServerSetup, InitRefusesADatabaseThatHoldsTablesAndChangesNothing)
{
    TARVO_NEED_SERVER();
    for (const bool programsOwn : {false, true}) {
        pgtest::ServerDatabase db(pgtest::SuperuserConninfo(), programsOwn);
        pgtest::RawConnection raw(db.SuperuserConninfoOfDatabase());
        ASSERT_TRUE(raw.IsOk());
        if (!programsOwn) {
            ASSERT_TRUE(raw.Exec(QStringLiteral("CREATE TABLE notes (t text); INSERT INTO notes VALUES ('keep')")));
        }
        const QString sql = QStringLiteral("SELECT string_agg(relname, ',' ORDER BY relname) FROM pg_class c JOIN "
                                           "pg_namespace n ON n.oid=c.relnamespace WHERE n.nspname='public'");
        const QStringList before = raw.Column(sql);
        const QString admin = db.UniqueName(QStringLiteral("boss"));
        db.NoteRole(admin);
        const ToolRun r = RunTool({QStringLiteral("--server-init"), OwnerUrl(db), QStringLiteral("--admin"), admin},
                                  db.OwnerPassword());
        EXPECT_EQ(r.code, 4) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(programsOwn ? QStringLiteral("groupelem") : QStringLiteral("notes")))
            << r.err.toStdString();
        EXPECT_FALSE(r.out.contains(QLatin1String("password")));
        EXPECT_EQ(raw.Column(sql), before);
        EXPECT_TRUE(raw.Column(QStringLiteral("SELECT rolname FROM pg_roles WHERE rolname='%1'").arg(admin)).isEmpty());
    }
}

TEST_F(ServerSetup, AWrongOwnerPasswordOrNoServerIsTheServersRefusal)
{
    TARVO_NEED_SERVER();
    pgtest::ServerDatabase db(pgtest::SuperuserConninfo(), false);
    const ToolRun wrong = RunTool({QStringLiteral("--server-init"), OwnerUrl(db)}, QStringLiteral("not-it"));
    EXPECT_EQ(wrong.code, 5);
    EXPECT_TRUE(wrong.err.contains(QLatin1String("refused the account"))) << wrong.err.toStdString();
    EXPECT_FALSE(wrong.err.contains(QLatin1String("not-it")));
    const ToolRun none =
        RunTool({QStringLiteral("--server-init"), QStringLiteral("postgresql://%2Fnowhere%2Fat%2Fall:1/x")},
                QStringLiteral("pw"));
    EXPECT_EQ(none.code, 5) << none.err.toStdString();
    EXPECT_TRUE(none.err.contains(QLatin1String("/nowhere/at/all"))) << none.err.toStdString();
    const ToolRun noPassword = RunTool({QStringLiteral("--server-init"), OwnerUrl(db)});
    EXPECT_EQ(noPassword.code, 5);
    EXPECT_TRUE(noPassword.err.contains(QLatin1String("PGPASSWORD"))) << noPassword.err.toStdString();
}

// The user's tree as the program loads it: "parent path/name state", and the
// filters under each group as "group/name bytes".
QStringList TreeOf(CGroupStore& store, int parent = 0, const QString& path = QString())
{
    QStringList out;
    std::vector<StoredGroup> rows;
    EXPECT_TRUE(store.LoadChildren(parent, rows)) << store.LastError().toStdString();
    for (const StoredGroup& g : rows) {
        out << path + QLatin1Char('/') + g.name + QLatin1Char(' ') + g.state;
        out << TreeOf(store, g.id, path + QLatin1Char('/') + g.name);
    }
    return out;
}

TEST_F(ServerSetup, ImportCopiesUsersTreesAndFiltersOnceWithNewPasswords)
{
    TARVO_NEED_SERVER();
    pgtest::ServerDatabase db;
    LocalFiles local(db.UniqueName(QStringLiteral("anna")), db.UniqueName(QStringLiteral("bob")));
    for (const QString& name : {local.anna, local.bob})
        db.NoteRole(name);
    // Admin is a user of the server already, as after --server-init (roles
    // belong to the whole server, so it may be there from another test).
    pgtest::RawConnection(db.SuperuserConninfoOfDatabase())
        .Exec(QStringLiteral("CREATE ROLE \"Admin\" LOGIN IN ROLE tarvolin_users, tarvolin_admins"));
    const QStringList args{QStringLiteral("--server-import"), OwnerUrl(db),
                           QStringLiteral("--filters"),       local.Filters(),
                           QStringLiteral("--workgroup"),     local.workgroup,
                           QStringLiteral("--lines"),         local.Lines(QStringLiteral("lab lines 7"))};
    const ToolRun r = RunTool(args, db.OwnerPassword());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QMap<QString, QString> passwords = PrintedPasswords(r.out);
    EXPECT_EQ(passwords.keys(), (QStringList{local.anna, local.bob})) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QLatin1String("Admin is a user of the server already")));
    EXPECT_TRUE(r.out.contains(QLatin1String("Copied 3 users, 5 groups, 2 filters and 1 identifications")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QLatin1String("1 groups whose parent group is not there"))) << r.out.toStdString();
    for (const QString& password : passwords)
        EXPECT_EQ(r.out.count(password), 1);

    // Each user logs on with the new password and finds their tree, their
    // filters and nothing of the other's.
    const auto logOn = [&](const QString& user) {
        auto ws = db.LogOn(user, passwords.value(user));
        EXPECT_TRUE(ws && ws->IsOpen()) << user.toStdString();
        return ws;
    };
    auto annaWs = logOn(local.anna);
    CDaoDatabase annaDb(annaWs.get());
    annaDb.Open(db.Uri());
    CBasicLinesContext anna(nullptr, &annaDb, local.anna);
    CGroupStore annaGroups(anna);
    EXPECT_EQ(TreeOf(annaGroups).join(QLatin1Char('\n')).toStdString(),
              QStringList({QStringLiteral("/Metals ") + fixture::StateText({0, 1, 2}),
                           QStringLiteral("/Metals/Iron's kin ") + fixture::StateText({0, 1}),
                           QStringLiteral("/Metals/Iron's kin/Deep ") + fixture::StateText({1}),
                           QStringLiteral("/Gases ") + fixture::StateText({5})})
                  .join(QLatin1Char('\n'))
                  .toStdString());
    CFilterStore annaFilters(anna);
    QStringList names;
    ASSERT_TRUE(annaFilters.ListFilters(QStringLiteral("Iron's kin"), names)) << annaFilters.LastError().toStdString();
    EXPECT_EQ(names, QStringList{QStringLiteral("Steel")});
    std::vector<StoredGroup> top, below;
    ASSERT_TRUE(annaGroups.LoadChildren(0, top));
    ASSERT_TRUE(annaGroups.LoadChildren(top.at(0).id, below));
    QByteArray contents;
    int revision = -1;
    ASSERT_TRUE(annaFilters.ReadFilter(QStringLiteral("Steel"), below.at(0).id, contents, revision));
    EXPECT_EQ(contents, local.annaFilter);
    EXPECT_TRUE(annaWs->IsOpen());
    EXPECT_NO_THROW(annaWs->RequireServerAdmin()) << "a member of Admins is an administrator";
    CIdentifyStore identifications(anna);
    std::vector<CIdentifyStore::Entry> entries;
    ASSERT_TRUE(identifications.List(entries)) << identifications.LastError().toStdString();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, QStringLiteral("Peaks 1"));
    EXPECT_EQ(entries[0].saved, QStringLiteral("2026-12-01T10:00:00"));
    ASSERT_TRUE(identifications.Read(QStringLiteral("Peaks 1"), contents));
    EXPECT_EQ(contents, QByteArray("\x01\x02"));

    auto bobWs = logOn(local.bob);
    CDaoDatabase bobDb(bobWs.get());
    bobDb.Open(db.Uri());
    CBasicLinesContext bob(nullptr, &bobDb, local.bob);
    CGroupStore bobGroups(bob);
    EXPECT_EQ(TreeOf(bobGroups), QStringList{QStringLiteral("/Metals ") + fixture::StateText({3})});
    EXPECT_THROW(bobWs->RequireServerAdmin(), CDaoException);

    // Every row is its user's, as the server sees it.
    pgtest::RawConnection raw(db.SuperuserConninfoOfDatabase());
    EXPECT_EQ(
        raw.Column(QStringLiteral("SELECT \"user\" || ':' || count(*) FROM groupelem GROUP BY \"user\" ORDER BY 1")),
        (QStringList{local.anna + QStringLiteral(":4"), local.bob + QStringLiteral(":1")}));

    EXPECT_EQ(raw.Column(QStringLiteral("SELECT version FROM about")), QStringList{QStringLiteral("lab lines 7")});

    // A second run copies nothing twice and changes no password.
    const ToolRun again = RunTool(args, db.OwnerPassword());
    EXPECT_EQ(again.code, 4);
    EXPECT_TRUE(again.err.contains(QLatin1String("copied only once"))) << again.err.toStdString();
    EXPECT_TRUE(PrintedPasswords(again.out).isEmpty());
    EXPECT_EQ(raw.Column(QStringLiteral("SELECT count(*) FROM groupelem")), QStringList{QStringLiteral("5")});
    EXPECT_NO_THROW(db.LogOn(local.anna, passwords.value(local.anna)));
}

// A row the server cannot take, copied last: the run fails and leaves the
// server as it was, without the users it had made.
TEST_F(ServerSetup, AFailedImportCopiesNothing)
{
    TARVO_NEED_SERVER();
    pgtest::ServerDatabase db;
    const LocalFiles local(db.UniqueName(QStringLiteral("anna")), db.UniqueName(QStringLiteral("bob")));
    for (const QString& name : {local.anna, local.bob})
        db.NoteRole(name);
    pgtest::RawConnection(db.SuperuserConninfoOfDatabase())
        .Exec(QStringLiteral("CREATE ROLE \"Admin\" LOGIN IN ROLE tarvolin_users, tarvolin_admins"));
    {
        fixture::FiltersDb filters(local.Filters(), fixture::SqliteDb::Mode::ReadWrite);
        const int group =
            filters.Rows(QStringLiteral("SELECT ID FROM GroupElem WHERE Name='Gases'")).at(0).at(0).toInt();
        filters.AddFilter(QString(60, QLatin1Char(0x6e)), group, local.anna, QByteArray("x"));
    }
    const ToolRun r = RunTool({QStringLiteral("--server-import"), OwnerUrl(db), QStringLiteral("--filters"),
                               local.Filters(), QStringLiteral("--workgroup"), local.workgroup},
                              db.OwnerPassword());
    EXPECT_EQ(r.code, 4) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String("Nothing was copied"))) << r.err.toStdString();
    EXPECT_TRUE(PrintedPasswords(r.out).isEmpty()) << r.out.toStdString();
    pgtest::RawConnection raw(db.SuperuserConninfoOfDatabase());
    EXPECT_EQ(raw.Column(QStringLiteral("SELECT count(*) FROM groupelem")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(raw.Column(QStringLiteral("SELECT count(*) FROM filters")), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(
        raw.Column(
               QStringLiteral("SELECT rolname FROM pg_roles WHERE rolname IN ('%1', '%2')").arg(local.anna, local.bob))
            .isEmpty());
}

TEST_F(ServerSetup, ImportNeedsTheSharedTablesAndReadableLocalFiles)
{
    TARVO_NEED_SERVER();
    pgtest::ServerDatabase db(pgtest::SuperuserConninfo(), false);
    const LocalFiles local(db.UniqueName(QStringLiteral("anna")), db.UniqueName(QStringLiteral("bob")));
    const ToolRun noTables = RunTool({QStringLiteral("--server-import"), OwnerUrl(db), QStringLiteral("--filters"),
                                      local.Filters(), QStringLiteral("--workgroup"), local.workgroup},
                                     db.OwnerPassword());
    EXPECT_EQ(noTables.code, 4);
    EXPECT_TRUE(noTables.err.contains(QLatin1String("--server-init first"))) << noTables.err.toStdString();
    const ToolRun noFile =
        RunTool({QStringLiteral("--server-import"), OwnerUrl(db), QStringLiteral("--filters"),
                 local.folder.FilePath(QStringLiteral("none.dat")), QStringLiteral("--workgroup"), local.workgroup},
                db.OwnerPassword());
    EXPECT_EQ(noFile.code, 2);
    EXPECT_TRUE(noFile.err.contains(QLatin1String("none.dat"))) << noFile.err.toStdString();
    pgtest::RawConnection raw(db.SuperuserConninfoOfDatabase());
    EXPECT_TRUE(
        raw.Column(QStringLiteral("SELECT rolname FROM pg_roles WHERE rolname='%1'").arg(local.anna)).isEmpty());
}

} // namespace
