// The database server stops while a save waits for it: the save fails with
// a message that says so, nothing of it is written, and once the server is
// back the same session saves again. The test has a server of its own,
// since it stops it.
#include "Dao.h"
#include "PgTestServer.h"
#include "data/BasicLinesContext.h"
#include "filter/FilterStore.h"
#include "groups/GroupStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string_view>
#include <thread>

namespace {

// A server of this test alone, on a socket in a folder of its own.
class OwnServer {
public:
    OwnServer() : m_strDir(QStringLiteral("/tmp/tarvo-stop-%1").arg(QCoreApplication::applicationPid()))
    {
        m_bOk = Script(QStringLiteral("start")) == 0;
    }
    ~OwnServer() { Script(QStringLiteral("stop")); }
    bool IsOk() const { return m_bOk; }
    QString Conninfo() const { return QStringLiteral("host=%1 port=5432 user=postgres dbname=postgres").arg(m_strDir); }
    int Script(const QString& command) const
    {
        const QString line =
            QStringLiteral("sh '%1' %2 '%3' >/dev/null").arg(QLatin1String(TARVO_PG_SERVER_SCRIPT), command, m_strDir);
        return std::system(line.toLocal8Bit().constData());
    }

private:
    QString m_strDir;
    bool m_bOk = false;
};

// Holds the table locked from another session, and stops the server once
// the user's statement waits for the lock.
class Stopper {
public:
    Stopper(const OwnServer& server, const QString& conninfo, const QString& table) : m_holder(conninfo)
    {
        m_bLocked = m_holder.Exec(QStringLiteral("BEGIN")) &&
                    m_holder.Exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
        m_thread = std::thread([this, &server, conninfo] {
            pgtest::RawConnection watch(conninfo);
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 20000) {
                const QStringList waiting = watch.Column(
                    QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type='Lock' AND "
                                   "application_name='tarvolin'"));
                if (waiting.value(0) == QLatin1String("1")) {
                    m_bStoppedWaiting = true;
                    break;
                }
                QThread::msleep(20);
            }
            server.Script(QStringLiteral("pause"));
        });
    }
    ~Stopper() { Join(); }
    bool Locked() const { return m_bLocked; }
    // True once the server has stopped; whether it stopped while the
    // statement waited.
    bool Join()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_bStoppedWaiting;
    }

private:
    pgtest::RawConnection m_holder;
    bool m_bLocked = false;
    bool m_bStoppedWaiting = false;
    std::thread m_thread;
};

struct Case {
    const char* name;
    const char* table;
    // Writes over the row and answers whether the store wrote it; error
    // gets the store's message.
    std::function<bool(CBasicLinesContext&, int groupId, const QByteArray&, QString& error)> save;
    // The row's contents as stored, read by the user's session.
    std::function<QByteArray(CBasicLinesContext&, int groupId)> read;
};

const Case kCases[] = {
    {"a filter", "filters",
     [](CBasicLinesContext& c, int groupId, const QByteArray& bytes, QString& error) {
         CFilterStore store(c);
         QByteArray old;
         int revision = 0;
         store.ReadFilter(QStringLiteral("Steel"), groupId, old, revision);
         const bool written = store.WriteFilter(QStringLiteral("Steel"), groupId, bytes, false, revision) ==
                              CFilterStore::WriteResult::Written;
         error = store.LastError();
         return written;
     },
     [](CBasicLinesContext& c, int groupId) {
         CFilterStore store(c);
         QByteArray bytes;
         int revision = 0;
         EXPECT_TRUE(store.ReadFilter(QStringLiteral("Steel"), groupId, bytes, revision))
             << store.LastError().toStdString();
         return bytes;
     }},
    {"a group", "groupelem",
     [](CBasicLinesContext& c, int groupId, const QByteArray& bytes, QString& error) {
         CGroupStore store(c);
         std::vector<StoredGroup> rows;
         store.LoadChildren(0, rows);
         int revision = rows.empty() ? 0 : rows[0].revision;
         const bool written =
             store.UpdateGroup(groupId, QStringLiteral("Metals"), 0, QString::fromLatin1(bytes), revision);
         error = store.LastError();
         return written;
     },
     [](CBasicLinesContext& c, int) {
         CGroupStore store(c);
         std::vector<StoredGroup> rows;
         EXPECT_TRUE(store.LoadChildren(0, rows)) << store.LastError().toStdString();
         return rows.size() == 1 ? rows[0].state.toLatin1() : QByteArray();
     }},
};

QByteArray StateBytes(char fill)
{
    QByteArray state(110, '0');
    state[0] = '1';
    state[1] = fill;
    return state;
}

TEST(ServerStop, ASaveTheServerStopsUnderIsRefusedWholeAndTheNextOneWrites)
{
    TARVO_NEED_SERVER();
    OwnServer server;
    ASSERT_TRUE(server.IsOk()) << "the test's own server did not start";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        pgtest::ServerDatabase db(server.Conninfo());
        const QString password = QStringLiteral("anna-pw-2");
        const QString anna = db.NewUser(QStringLiteral("anna"), password);
        auto ws = db.LogOn(anna, password);
        CDaoDatabase filters(ws.get());
        filters.Open(db.Uri());
        CBasicLinesContext context(nullptr, &filters, anna);
        int groupId = 0;
        {
            CGroupStore groups(context);
            ASSERT_TRUE(groups.InsertGroup(QStringLiteral("Metals"), 0, QString::fromLatin1(StateBytes('0')), groupId))
                << groups.LastError().toStdString();
            CFilterStore store(context);
            int revision = 0;
            ASSERT_EQ(store.WriteFilter(QStringLiteral("Steel"), groupId, StateBytes('0'), true, revision),
                      CFilterStore::WriteResult::Written);
        }

        // A large save, so that a half-written one would show.
        const QByteArray before = c.read(context, groupId);
        QByteArray big = std::string_view(c.table) == "filters" ? QByteArray(4 << 20, 'x') : StateBytes('1');
        QString error;
        {
            Stopper stopper(server, db.SuperuserConninfoOfDatabase(), QLatin1String(c.table));
            ASSERT_TRUE(stopper.Locked());
            EXPECT_FALSE(c.save(context, groupId, big, error));
            EXPECT_TRUE(stopper.Join()) << "the server stopped before the save waited for it";
        }
        EXPECT_TRUE(error.contains(db.Address().Display())) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String("nothing was saved"), Qt::CaseInsensitive)) << error.toStdString();
        ASSERT_EQ(server.Script(QStringLiteral("resume")), 0);
        EXPECT_EQ(c.read(context, groupId), before) << "nothing of the refused save is stored";
        EXPECT_TRUE(c.save(context, groupId, big, error)) << error.toStdString();
        EXPECT_EQ(c.read(context, groupId), big);
    }
}

} // namespace
