// The server connection over time: change notifications from other
// connections, and a connection lost while the server is down.
#include "Dao.h"
#include "DaoErrors.h"
#include "PgTestServer.h"
#include "QStringPrinter.h"
#include "data/ServerSchema.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using pgtest::RawConnection;
using pgtest::ServerDatabase;

namespace {
const QString kPassword = QStringLiteral("secret-pw");

// Waits until the socket is readable, at most ms milliseconds.
bool WaitReadable(int socket, int ms)
{
    pollfd p{socket, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

// The notifications that reach db within ms milliseconds.
QStringList NotificationsWithin(CDaoDatabase& db, int ms)
{
    QStringList got = db.TakeNotifications();
    if (got.isEmpty() && WaitReadable(db.NotificationSocket(), ms))
        got = db.TakeNotifications();
    return got;
}

QString FirstValue(CDaoDatabase& db, const QString& sql)
{
    CDaoRecordset rs(&db);
    rs.Open(dbOpenSnapshot, sql);
    return rs.GetFieldValue(0).toString();
}

class ServerNotifications : public ::testing::Test {
protected:
    void SetUp() override
    {
        TARVO_NEED_SERVER();
        m_db = std::make_unique<ServerDatabase>();
        m_strAnna = m_db->NewUser(QStringLiteral("anna"), kPassword);
        m_strBob = m_db->NewUser(QStringLiteral("bob"), kPassword);
    }
    std::unique_ptr<CDaoDatabase> Open(CDaoWorkspace& ws)
    {
        auto db = std::make_unique<CDaoDatabase>(&ws);
        db->Open(m_db->Uri());
        return db;
    }
    static QString Insert(const QString& name)
    {
        return QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, State) VALUES ('%1', 0, '1')").arg(name);
    }

    std::unique_ptr<ServerDatabase> m_db;
    QString m_strAnna, m_strBob;
};
} // namespace

TEST_F(ServerNotifications, AChangeOfAnotherConnectionArrivesWithItsOwnerAndOwnChangesDoNot)
{
    auto ws1 = m_db->LogOn(m_strAnna, kPassword);
    auto here = Open(*ws1);
    here->Listen(QLatin1String(ServerSchema::kChangesChannel));
    ASSERT_GE(here->NotificationSocket(), 0);
    EXPECT_TRUE(here->TakeNotifications().isEmpty());

    // Anna on another computer.
    auto ws2 = m_db->LogOn(m_strAnna, kPassword);
    auto there = Open(*ws2);
    there->Execute(Insert(QStringLiteral("Metals")));
    EXPECT_EQ(NotificationsWithin(*here, 5000), QStringList{m_strAnna});
    there->Execute(QStringLiteral("DELETE FROM GroupElem"));
    EXPECT_EQ(NotificationsWithin(*here, 5000), QStringList{m_strAnna});

    // This connection's own change is known here already.
    here->Execute(Insert(QStringLiteral("Mine")));
    EXPECT_TRUE(NotificationsWithin(*here, 200).isEmpty());
}

TEST_F(ServerNotifications, AConnectionTheServerEndedIsMadeAgainAndStillListens)
{
    auto ws1 = m_db->LogOn(m_strAnna, kPassword);
    auto here = Open(*ws1);
    here->Listen(QLatin1String(ServerSchema::kChangesChannel));
    const QString pid = FirstValue(*here, QStringLiteral("SELECT pg_backend_pid()"));
    RawConnection super(pgtest::SuperuserConninfo());
    ASSERT_TRUE(super.Exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid)));
    WaitReadable(here->NotificationSocket(), 2000);

    // Idle, nothing was lost: the next statement simply runs.
    here->Execute(Insert(QStringLiteral("After")));
    EXPECT_NE(FirstValue(*here, QStringLiteral("SELECT pg_backend_pid()")), pid);
    auto ws2 = m_db->LogOn(m_strAnna, kPassword);
    Open(*ws2)->Execute(Insert(QStringLiteral("There")));
    EXPECT_EQ(NotificationsWithin(*here, 5000), QStringList{m_strAnna});
}

namespace {
// The fixture's script on a server of the test's own, which it stops and
// starts again.
bool RunServerScript(const QString& command, const QString& dir, const QStringList& more = {})
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(QStringLiteral("sh"), QStringList{QStringLiteral(TARVO_PG_SERVER_SCRIPT), command, dir} + more);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

class ServerOfItsOwn {
public:
    explicit ServerOfItsOwn(const QString& dir, int port = 5432, bool tls = false) : m_strDir(dir), m_nPort(port)
    {
        QStringList more{QString::number(port)};
        if (tls)
            more << QStringLiteral("tls");
        m_bStarted = RunServerScript(QStringLiteral("start"), dir, more);
    }
    ~ServerOfItsOwn()
    {
        if (m_bStarted)
            RunServerScript(QStringLiteral("stop"), m_strDir);
    }
    bool Started() const { return m_bStarted; }
    QString Conninfo() const
    {
        return QStringLiteral("host=%1 port=%2 user=postgres dbname=postgres").arg(m_strDir).arg(m_nPort);
    }

private:
    QString m_strDir;
    int m_nPort;
    bool m_bStarted = false;
};

// A TCP port of the loopback address that nothing listens on now.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

// The server account (when the test runs as root) goes through the folder.
void OpenToOthers(const QString& path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup);
}
} // namespace

TEST(ServerTls, ALogOnOverTheNetworkIsEncryptedWhenTheServerOffersIt)
{
    TARVO_NEED_SERVER();
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/tarvo-tls-XXXXXX"));
    ASSERT_TRUE(tmp.isValid());
    OpenToOthers(tmp.path());
    const int port = FreePort();
    ASSERT_GT(port, 0);
    ServerOfItsOwn server(tmp.filePath(QStringLiteral("pg")), port, true);
    ASSERT_TRUE(server.Started());
    ServerDatabase db(server.Conninfo());
    const QString anna = db.NewUser(QStringLiteral("anna"), kPassword);
    EXPECT_FALSE(db.LogOn(anna, kPassword)->UsesTls()) << "the Unix socket";
    CDaoWorkspace ws;
    ws.CreateOnServer(QStringLiteral("w"), dao::ServerAddress{QStringLiteral("127.0.0.1"), port, db.Address().database},
                      anna, kPassword);
    EXPECT_TRUE(ws.UsesTls());
    CDaoDatabase filters(&ws);
    filters.Open(ws.Server().Uri());
    filters.Execute(QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, State) VALUES ('Over TLS', 0, '1')"));
    EXPECT_EQ(filters.GetRecordsAffected(), 1);
}

TEST(ServerConnectionLost, SaysTheServerCannotBeReachedSavesNothingAndWorksAgainOnceItIsBack)
{
    TARVO_NEED_SERVER();
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/tarvo-lost-XXXXXX"));
    ASSERT_TRUE(tmp.isValid());
    OpenToOthers(tmp.path());
    ServerOfItsOwn server(tmp.filePath(QStringLiteral("pg")));
    ASSERT_TRUE(server.Started());
    {
        ServerDatabase db(server.Conninfo());
        const QString anna = db.NewUser(QStringLiteral("anna"), kPassword);
        auto ws = db.LogOn(anna, kPassword);
        CDaoDatabase filters(ws.get());
        filters.Open(db.Uri());
        filters.Execute(QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, State) VALUES ('Before', 0, '1')"));

        // The server goes down in the middle of a save of two rows.
        ws->BeginTrans();
        filters.Execute(QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, State) VALUES ('Half', 0, '1')"));
        ASSERT_TRUE(RunServerScript(QStringLiteral("pause"), tmp.filePath(QStringLiteral("pg"))));
        try {
            filters.Execute(QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, State) VALUES ('Other', 0, '1')"));
            ws->CommitTrans();
            FAIL() << "no error";
        } catch (const CDaoException& e) {
            EXPECT_EQ(e.GetErrorCode(), DaoError::ServerConnectionLost);
            EXPECT_TRUE(e.GetDescription().contains(QLatin1String("cannot be reached")))
                << e.GetDescription().toStdString();
            EXPECT_TRUE(e.GetDescription().contains(QLatin1String("nothing was saved")));
            EXPECT_TRUE(e.GetDescription().contains(db.Address().Display()));
        }
        // While it is down every statement says so.
        EXPECT_EQ(DaoErrorOf([&] { FirstValue(filters, QStringLiteral("SELECT count(*) FROM GroupElem")); }),
                  DaoError::ServerConnectionLost);

        ASSERT_TRUE(RunServerScript(QStringLiteral("resume"), tmp.filePath(QStringLiteral("pg"))));
        filters.Execute(QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, State) VALUES ('After', 0, '1')"));
        CDaoRecordset rs(&filters);
        rs.Open(dbOpenSnapshot, QStringLiteral("SELECT Name FROM GroupElem ORDER BY ID"));
        QStringList names;
        for (; !rs.IsEOF(); rs.MoveNext())
            names << rs.GetFieldValue(0).toString();
        EXPECT_EQ(names, (QStringList{QStringLiteral("Before"), QStringLiteral("After")})) << "nothing written half";
    }
}
