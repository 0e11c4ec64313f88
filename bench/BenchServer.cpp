// The same work of a user on the local files and on a database server on
// this machine, each pair in one run:
//   BM_LogOn/server vs BM_LogOn/files: the log-on (the account checked and
//     the filters database opened and checked) with the workgroup file's
//     real password cost on one side and the server's scram-sha-256 on the
//     other; the goal is at most twice the local log-on;
//   BM_SaveGroup: a changed group of a tree of 30 written as the Groups
//     dialog's OK writes it; goal at most 20 ms on the server;
//   BM_OpenFilterList: the Open Filter dialog's tree and the filter list of
//     its first group read anew; goal at most 20 ms on the server.
// The server is a throwaway one that the benchmark starts on a Unix socket
// (tests/support/pg-server.sh, then again with the server's default
// durability: every commit written to disk), or the one whose superuser's
// connection string TARVO_BENCH_PG gives ("host=DIR port=N user=postgres").
#include "Dao.h"
#include "PgConnection.h"
#include "ServerAddress.h"
#include "Workgroup.h"
#include "data/BasicLinesContext.h"
#include "data/Schema.h"
#include "data/ServerSchema.h"
#include "filter/FilterStore.h"
#include "groups/GroupStore.h"
#include "groups/GroupTreeModel.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Roles belong to the whole server: a name of this run's own.
QString UserName()
{
    return QStringLiteral("bench%1").arg(QCoreApplication::applicationPid());
}
constexpr auto kPassword = "bench-pw-4711";
constexpr int kGroups = 30;
constexpr int kFiltersPerGroup = 2;

QString State(int slot)
{
    QString state(Schema::kStateLength, QLatin1Char('0'));
    state[slot] = QLatin1Char('1');
    state[slot + 1] = QLatin1Char('1');
    return state;
}

// The user's groups and filters, written as the program writes them.
void FillTree(CBasicLinesContext& context)
{
    CGroupStore groups(context);
    CFilterStore filters(context);
    int parent = 0;
    for (int g = 0; g < kGroups; ++g) {
        int id = 0;
        // Every fifth group starts a new top-level branch.
        groups.InsertGroup(QStringLiteral("Group %1").arg(g), g % 5 == 0 ? 0 : parent, State(g % 50), id);
        parent = id;
        for (int f = 0; f < kFiltersPerGroup; ++f) {
            int revision = 0;
            filters.WriteFilter(QStringLiteral("Filter %1-%2").arg(g).arg(f), id, QByteArray(600, char(f)), true,
                                revision);
        }
    }
}

struct Setup {
    QString why;
    QTemporaryDir dir;
    // The local side.
    QString workgroup;
    QString filtersPath;
    // The server side.
    QString serverDir;
    std::unique_ptr<dao::PgConnection> super;
    dao::ServerAddress server;

    Setup()
    {
        SetMessageBoxResponder([](const MessageBoxCall&) { return IDOK; });
        CDaoEngine::Instance().SetHashCost(CDaoEngine::HashCost::Interactive);
        try {
            workgroup = dir.filePath(QStringLiteral("tarvo.mdw"));
            CDaoWorkgroup::CreateFile(workgroup);
            CDaoWorkgroup(workgroup).CreateUser(QStringLiteral("Admin"), UserName(), QStringLiteral("zzzzzzzzzzzzzz"),
                                                QLatin1String(kPassword));
            filtersPath = dir.filePath(QStringLiteral("Setting.dat"));
            CDaoDatabase filters(nullptr);
            filters.Create(filtersPath);
            for (const QString& sql : Schema::FiltersDatabaseStatements())
                filters.Execute(sql);
            CBasicLinesContext context(nullptr, &filters, UserName());
            FillTree(context);
        } catch (const CDaoException& e) {
            why = QStringLiteral("the local files: ") + e.GetDescription();
            return;
        }
        StartServer();
    }

    ~Setup()
    {
        super.reset();
        if (!serverDir.isEmpty())
            QProcess::execute(QStringLiteral("sh"),
                              {QStringLiteral(TARVO_PG_SERVER_SCRIPT), QStringLiteral("stop"), serverDir});
    }

    void StartServer()
    {
        QString conninfo = qEnvironmentVariable("TARVO_BENCH_PG");
        if (conninfo.isEmpty()) {
            serverDir = QStringLiteral("/tmp/tarvo-bench-pg-%1").arg(QCoreApplication::applicationPid());
            QProcess start;
            start.start(QStringLiteral("sh"), {QStringLiteral(TARVO_PG_SERVER_SCRIPT), QStringLiteral("start"),
                                               serverDir, QStringLiteral("5432")});
            if (!start.waitForFinished(120000) || start.exitCode() != 0) {
                why = QStringLiteral("no test server: ") + QString::fromLocal8Bit(start.readAllStandardError());
                serverDir.clear();
                return;
            }
            // The test server trades durability for speed (no fsync); the
            // benchmark's runs as a laboratory's does, so it is started
            // again with the server's defaults.
            QProcess durable;
            durable.start(QStringLiteral("sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("sh \"$0\" pause \"$1\" && bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | "
                                          "tail -n 1) && run=; [ \"$(id -u)\" = 0 ] && run=\"runuser -u postgres --\"; "
                                          "$run \"$bin/pg_ctl\" -D \"$1/data\" -l \"$1/server.log\" -w -o \"-c "
                                          "listen_addresses='' -k $1 -p 5432\" start"),
                           QStringLiteral(TARVO_PG_SERVER_SCRIPT), serverDir});
            if (!durable.waitForFinished(120000) || durable.exitCode() != 0) {
                why = QStringLiteral("the server did not start again: ") +
                      QString::fromLocal8Bit(durable.readAllStandardError() + durable.readAllStandardOutput());
                return;
            }
            conninfo = QStringLiteral("host=%1 port=5432 user=postgres").arg(serverDir);
        }
        const auto value = [&conninfo](const char* key, const QString& otherwise) {
            const QRegularExpression re(QStringLiteral("(?:^|\\s)%1=(\\S+)").arg(QLatin1String(key)));
            const auto m = re.match(conninfo);
            return m.hasMatch() ? m.captured(1) : otherwise;
        };
        try {
            const dao::ServerAddress postgres{value("host", QString()), value("port", QStringLiteral("5432")).toInt(),
                                              QStringLiteral("postgres")};
            // The superuser logs on over the socket by its account (peer):
            // the password is asked for by no one.
            super = std::make_unique<dao::PgConnection>(postgres, value("user", QStringLiteral("postgres")),
                                                        QStringLiteral("peer"));
            const QString suffix = QString::number(QCoreApplication::applicationPid());
            const QString database = QStringLiteral("tarvo_bench_") + suffix;
            const QString owner = QStringLiteral("tarvo_bench_owner_") + suffix;
            const QString ownerPassword = QStringLiteral("owner-pw-") + suffix;
            super->Exec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD %2")
                            .arg(owner, dao::PgQuoteLiteral(super->EncryptPassword(owner, ownerPassword))));
            super->Exec(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(database, owner));
            server = {postgres.host, postgres.port, database};

            CDaoWorkspace ownerWs;
            ownerWs.CreateOnServer(QStringLiteral("bench"), server, owner, ownerPassword, true);
            CDaoDatabase ownerDb(&ownerWs);
            ownerDb.Open(server.Uri());
            CreateServerSchema(ownerDb);
            CreateServerUser(ownerDb, UserName(), QLatin1String(kPassword));

            CDaoWorkspace ws;
            ws.CreateOnServer(QStringLiteral("bench"), server, UserName(), QLatin1String(kPassword));
            CDaoDatabase filters(&ws);
            filters.Open(server.Uri());
            CBasicLinesContext context(nullptr, &filters, UserName());
            FillTree(context);
        } catch (const CDaoException& e) {
            why = QStringLiteral("the server: ") + e.GetDescription();
        }
    }
};

Setup& Bench()
{
    static Setup setup;
    return setup;
}

// A log-on of the user, as the program makes it on either side, with the
// filters database open and its tables checked.
struct Session {
    std::unique_ptr<CDaoWorkspace> ws = std::make_unique<CDaoWorkspace>();
    std::unique_ptr<CDaoDatabase> filters;
    std::unique_ptr<CBasicLinesContext> context;

    explicit Session(bool onServer)
    {
        Setup& b = Bench();
        if (onServer) {
            ws->CreateOnServer(QStringLiteral("Current user workspace"), b.server, UserName(),
                               QLatin1String(kPassword));
        } else {
            CDaoEngine::Instance().SetSystemDB(b.workgroup);
            ws->Create(QStringLiteral("Current user workspace"), UserName(), QLatin1String(kPassword));
        }
        filters = std::make_unique<CDaoDatabase>(ws.get());
        filters->Open(onServer ? b.server.Uri() : b.filtersPath);
        CDaoTableDefInfo info;
        filters->GetTableDefInfo(QLatin1String(Schema::kFilters), info);
        filters->GetTableDefInfo(QLatin1String(Schema::kGroupElem), info);
        context = std::make_unique<CBasicLinesContext>(nullptr, filters.get(), UserName());
    }
};

bool Ready(benchmark::State& state)
{
    if (!Bench().why.isEmpty()) {
        state.SkipWithError(Bench().why.toStdString().c_str());
        return false;
    }
    return true;
}

const char* Side(benchmark::State& state)
{
    return state.range(0) ? "server" : "files";
}

void BM_LogOn(benchmark::State& state)
{
    if (!Ready(state))
        return;
    try {
        for (auto _ : state) {
            Session session(state.range(0) != 0);
            benchmark::DoNotOptimize(session.filters->IsOpen());
        }
    } catch (const CDaoException& e) {
        state.SkipWithError(e.GetDescription().toStdString().c_str());
    }
    state.SetLabel(Side(state));
}
BENCHMARK(BM_LogOn)->ArgName("server")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveGroup(benchmark::State& state)
{
    if (!Ready(state))
        return;
    try {
        Session session(state.range(0) != 0);
        CGroupTreeModel model(*session.context);
        model.Init(false);
        GroupNode* group = model.FindItem(QStringLiteral("Group 7"));
        if (!group) {
            state.SkipWithError("no group to save");
            return;
        }
        model.SelectItem(group);
        const int revision = group->storedRevision;
        for (auto _ : state) {
            state.PauseTiming();
            model.ToggleElements({60});
            state.ResumeTiming();
            if (!model.SaveAll()) {
                state.SkipWithError("the save failed");
                return;
            }
        }
        // Every save wrote the row.
        if (group->storedRevision - revision != static_cast<int>(state.iterations()))
            state.SkipWithError("a save wrote nothing");
    } catch (const CDaoException& e) {
        state.SkipWithError(e.GetDescription().toStdString().c_str());
    }
    state.SetLabel(Side(state));
}
BENCHMARK(BM_SaveGroup)->ArgName("server")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenFilterList(benchmark::State& state)
{
    if (!Ready(state))
        return;
    try {
        Session session(state.range(0) != 0);
        CFilterStore store(*session.context);
        for (auto _ : state) {
            CGroupTreeModel model(*session.context);
            model.Init(false);
            QStringList names;
            GroupNode* first = model.Root()->children.empty() ? nullptr : model.Root()->children.front().get();
            if (!first || !store.ListFilters(first->text, names) || names.size() != kFiltersPerGroup) {
                state.SkipWithError("no filter list");
                return;
            }
        }
    } catch (const CDaoException& e) {
        state.SkipWithError(e.GetDescription().toStdString().c_str());
    }
    state.SetLabel(Side(state));
}
BENCHMARK(BM_OpenFilterList)->ArgName("server")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
