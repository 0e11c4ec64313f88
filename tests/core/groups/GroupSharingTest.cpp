// Several running copies of the program on one filters database, as real
// processes: every group and filter that each copy saved is there exactly
// once afterwards, under the key that copy was given; no copy's save
// overwrites a state it had not read; and nothing is left stored where no
// tree shows it, also after a copy was killed.
#include "Fixture.h"
#include "PgTestServer.h"

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr int kCopies = 4;
constexpr int kOperations = 30;
constexpr int kTimeoutMs = 240000;

struct Saved {
    QMap<QString, int> groups;  // name -> key
    QMap<QString, int> filters; // name -> group key
};

// A program folder whose lines database has lines of the first ten elements.
void MakeFolder(fixture::TestFolder& folder)
{
    auto lines = folder.MakeLinesDb(QLatin1String(fixture::TestFolder::kLinesFile), {}, QString());
    lines->AddStandardElements();
    const auto symbols = lines->Rows(QStringLiteral("SELECT symbol FROM Elements ORDER BY z LIMIT 10"));
    for (const auto& symbol : symbols) {
        fixture::WaveLine line;
        line.element = symbol.at(0).toString();
        line.wave = 3000.0;
        lines->AddWaveLine(line);
    }
}

// The group "Shared" of Anna at the top level, holding the first ten elements.
[[maybe_unused]] int AddShared(fixture::TestFolder& folder)
{
    QString state(110, QLatin1Char('2'));
    for (int i = 0; i < 10; ++i)
        state[i] = QLatin1Char('1');
    return folder.MakeFiltersDb()->AddGroup(QStringLiteral("Shared"), 0, QStringLiteral("Anna"), state);
}

std::unique_ptr<QProcess> StartCopy(const QStringList& args,
                                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->start(QStringLiteral(TARVO_GROUP_SHARING_DRIVER), args);
    return process;
}

// Waits for the copy; its standard output's lines.
QStringList Finished(QProcess& process, const char* what)
{
    EXPECT_TRUE(process.waitForFinished(kTimeoutMs)) << what << " did not finish";
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << what;
    EXPECT_EQ(process.exitCode(), 0) << what << ": " << errors.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

#ifndef TARVO_TEST_SERVER_ENGINE
TEST(GroupSharing, CopiesSavingAtOnceLoseAndDoubleNothing)
{
    fixture::TestFolder folder;
    ASSERT_TRUE(folder.IsValid());
    MakeFolder(folder);
    folder.MakeFiltersDb()->Close();

    std::vector<std::unique_ptr<QProcess>> copies;
    for (int c = 0; c < kCopies; ++c) {
        auto process = std::make_unique<QProcess>();
        process->start(
            QStringLiteral(TARVO_GROUP_SHARING_DRIVER),
            {QStringLiteral("share"), folder.Path(), QStringLiteral("copy%1").arg(c), QString::number(kOperations)});
        copies.push_back(std::move(process));
    }
    std::vector<Saved> saved(kCopies);
    for (int c = 0; c < kCopies; ++c) {
        QProcess& process = *copies[c];
        ASSERT_TRUE(process.waitForFinished(kTimeoutMs)) << "copy " << c << " did not finish";
        const QString errors = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << "copy " << c << ": " << errors.toStdString();
        for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() != 3)
                continue;
            auto& into = parts[0] == QLatin1String("group") ? saved[c].groups : saved[c].filters;
            into.insert(parts[1], parts[2].toInt());
        }
        EXPECT_EQ(saved[c].groups.size(), kOperations) << "copy " << c << ": " << errors.toStdString();
        EXPECT_EQ(saved[c].filters.size(), kOperations);
    }

    fixture::SqliteDb db(folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)),
                         fixture::SqliteDb::Mode::ReadOnly);
    int groups = 0;
    for (int c = 0; c < kCopies; ++c) {
        for (auto it = saved[c].groups.cbegin(); it != saved[c].groups.cend(); ++it) {
            const auto rows = db.Rows(QStringLiteral("SELECT ID, State FROM GroupElem WHERE Name='%1'").arg(it.key()));
            ASSERT_EQ(rows.size(), 1u) << it.key().toStdString();
            EXPECT_EQ(rows[0].at(0).toInt(), it.value()) << it.key().toStdString() << " is under another key";
            EXPECT_TRUE(rows[0].at(1).toString().contains(QLatin1Char('1'))) << it.key().toStdString();
            ++groups;
        }
        for (auto it = saved[c].filters.cbegin(); it != saved[c].filters.cend(); ++it) {
            const auto rows =
                db.Rows(QStringLiteral("SELECT GroupElemID FROM Filters WHERE FilterName='%1'").arg(it.key()));
            ASSERT_EQ(rows.size(), 1u) << it.key().toStdString();
            EXPECT_EQ(rows[0].at(0).toInt(), it.value()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(db.Count(QStringLiteral("GroupElem")), groups) << "no row besides those saved";
    EXPECT_EQ(db.Count(QStringLiteral("GroupElem"), QStringLiteral("Parent_id<>0 AND Parent_id NOT IN "
                                                                   "(SELECT ID FROM GroupElem)")),
              0)
        << "every subgroup's parent is there";
}

// Copies flipping elements of one group at once: each save that goes
// through was made from the revision it read, and no two from the same one,
// so none overwrote a state its copy had not read.
TEST(GroupSharing, CopiesSavingOneGroupNeverOverwriteAStateTheyHadNotRead)
{
    fixture::TestFolder folder;
    ASSERT_TRUE(folder.IsValid());
    MakeFolder(folder);
    const int shared = AddShared(folder);
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int c = 0; c < kCopies; ++c)
        copies.push_back(StartCopy(
            {QStringLiteral("edit"), folder.Path(), QStringLiteral("copy%1").arg(c), QString::number(kOperations)}));
    std::vector<int> read;
    int refused = 0;
    for (auto& copy : copies)
        for (const QString& line : Finished(*copy, "an editing copy")) {
            if (line == QLatin1String("refused"))
                ++refused;
            else if (line.startsWith(QLatin1String("saved ")))
                read.push_back(line.mid(6).toInt());
        }
    EXPECT_EQ(static_cast<int>(read.size()) + refused, kCopies * kOperations);
    ::testing::Test::RecordProperty("refused", refused);
    std::sort(read.begin(), read.end());
    EXPECT_EQ(std::adjacent_find(read.begin(), read.end()), read.end()) << "two saves over one revision";
    fixture::SqliteDb db(folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)),
                         fixture::SqliteDb::Mode::ReadOnly);
    EXPECT_EQ(db.Scalar(QStringLiteral("SELECT Revision FROM GroupElem WHERE ID=%1").arg(shared)).toInt(),
              static_cast<int>(read.size()));
}

// A copy makes a subgroup of "Shared" and another is killed after making one
// there and one at the top level; a third deletes "Shared". The first copy's
// save is refused with a message, and once the killed copy's file handles
// are gone the next copy to load the tree leaves no empty row behind.
TEST(GroupSharing, NothingIsLeftWhereNoTreeShowsIt)
{
    fixture::TestFolder folder;
    ASSERT_TRUE(folder.IsValid());
    MakeFolder(folder);
    AddShared(folder);
    QTemporaryDir sync;
    ASSERT_TRUE(sync.isValid());
    auto making = StartCopy({QStringLiteral("subgroup"), folder.Path(), QStringLiteral("maker"), sync.path()});
    auto killed = StartCopy({QStringLiteral("abandon"), folder.Path(), QStringLiteral("killed"), sync.path()});
    auto deleting = StartCopy({QStringLiteral("delete"), folder.Path(), QStringLiteral("deleter"), sync.path(),
                               QStringLiteral("maker"), QStringLiteral("killed")});
    Finished(*deleting, "the deleting copy");
    const QStringList made = Finished(*making, "the making copy");
    ASSERT_FALSE(made.isEmpty());
    EXPECT_EQ(made[0], QStringLiteral("refused")) << made.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(made.size(), 2);
    EXPECT_TRUE(made[1].startsWith(QStringLiteral("The group ' maker-sub ' is no longer in the filters database")))
        << made[1].toStdString();
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(kTimeoutMs));

    const QString path = folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile));
    const auto count = [&path](const char* where) {
        fixture::SqliteDb db(path, fixture::SqliteDb::Mode::ReadOnly);
        return db.Count(QStringLiteral("GroupElem"), QLatin1String(where));
    };
    EXPECT_EQ(count("1=1"), 1) << "the killed copy's top-level group in the making is there until it is stale";
    auto next = StartCopy({QStringLiteral("load"), folder.Path(), QStringLiteral("next")});
    Finished(*next, "the next copy");
    EXPECT_EQ(count("1=1"), 0);
    EXPECT_EQ(count("Parent_id<>0 AND Parent_id NOT IN (SELECT ID FROM GroupElem)"), 0);
}

#endif

// Eight copies making, renaming, moving and deleting their groups and saving
// filters under them, at once, on the local files and on a server: what is
// stored afterwards is exactly what the copies' own accounts of their work
// add up to, no row lost and none doubled. Two minutes under CI; 20 seconds
// otherwise, so that a test run at the desk stays short
// (TARVO_SHARING_SECONDS sets another length).
class GroupChurn : public ::testing::TestWithParam<bool> {};

int ChurnSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("TARVO_SHARING_SECONDS", &ok);
    if (ok && seconds > 0)
        return seconds;
    return qEnvironmentVariable("CI") == QLatin1String("true") ? 120 : 20;
}

struct Expected {
    QMap<int, QPair<int, QString>> groups; // key -> parent key, name
    QMap<QString, int> filters;            // name -> group key

    void RemoveSubtree(int id)
    {
        QList<int> children;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            if (it.value().first == id)
                children << it.key();
        for (int child : children)
            RemoveSubtree(child);
        groups.remove(id);
        for (auto it = filters.begin(); it != filters.end();)
            it = it.value() == id ? filters.erase(it) : std::next(it);
    }

    // One copy's account of its work, line by line.
    void Replay(const QStringList& lines)
    {
        for (const QString& line : lines) {
            const QStringList p = line.split(QLatin1Char(' '));
            if (p[0] == QLatin1String("made"))
                groups.insert(p[1].toInt(), {p[2].toInt(), p[3]});
            else if (p[0] == QLatin1String("renamed"))
                groups[p[1].toInt()].second = p[2];
            else if (p[0] == QLatin1String("moved"))
                groups[p[1].toInt()].first = p[2].toInt();
            else if (p[0] == QLatin1String("deleted"))
                RemoveSubtree(p[1].toInt());
            else if (p[0] == QLatin1String("filter"))
                filters.insert(p[1], p[2].toInt());
            else
                ADD_FAILURE() << "unknown line " << line.toStdString();
        }
    }
};

TEST_P(GroupChurn, EightCopiesWorkingForMinutesLoseAndDoubleNothing)
{
    constexpr int kChurners = 8;
    const bool onServer = GetParam();
    if (onServer)
        TARVO_NEED_SERVER();
    fixture::TestFolder folder;
    ASSERT_TRUE(folder.IsValid());
    MakeFolder(folder);
    folder.MakeFiltersDb()->Close();
    std::unique_ptr<pgtest::ServerDatabase> server;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (onServer) {
        server = std::make_unique<pgtest::ServerDatabase>();
        const QString password = QStringLiteral("anna-pw-1");
        env.insert(QStringLiteral("TARVO_SHARING_SERVER"), server->Uri());
        env.insert(QStringLiteral("TARVO_SHARING_USER"), server->NewUser(QStringLiteral("anna"), password));
        env.insert(QStringLiteral("TARVO_SHARING_PASSWORD"), password);
    }
    const int seconds = ChurnSeconds();
    ::testing::Test::RecordProperty("seconds", seconds);
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int c = 0; c < kChurners; ++c)
        copies.push_back(StartCopy(
            {QStringLiteral("churn"), folder.Path(), QStringLiteral("copy%1").arg(c), QString::number(seconds)}, env));
    Expected expected;
    int operations = 0;
    for (int c = 0; c < kChurners; ++c) {
        const QStringList lines = Finished(*copies[c], "a working copy");
        operations += lines.size();
        expected.Replay(lines);
    }
    ::testing::Test::RecordProperty("operations", operations);
    EXPECT_GT(operations, kChurners * 10) << "the copies did little";

    QStringList groups, filters;
    if (onServer) {
        pgtest::RawConnection db(server->SuperuserConninfoOfDatabase());
        ASSERT_TRUE(db.IsOk()) << db.Error().toStdString();
        groups = db.Column(QStringLiteral("SELECT ID || ' ' || Parent_id || ' ' || Name FROM GroupElem"));
        filters = db.Column(QStringLiteral("SELECT FilterName || ' ' || GroupElemID FROM Filters"));
    } else {
        fixture::SqliteDb db(folder.FilePath(QLatin1String(fixture::TestFolder::kFiltersFile)),
                             fixture::SqliteDb::Mode::ReadOnly);
        for (const auto& row : db.Rows(QStringLiteral("SELECT ID || ' ' || Parent_id || ' ' || Name FROM GroupElem")))
            groups << row.at(0).toString();
        for (const auto& row : db.Rows(QStringLiteral("SELECT FilterName || ' ' || GroupElemID FROM Filters")))
            filters << row.at(0).toString();
    }
    QStringList wantGroups, wantFilters;
    for (auto it = expected.groups.cbegin(); it != expected.groups.cend(); ++it)
        wantGroups << QStringLiteral("%1 %2 %3").arg(it.key()).arg(it.value().first).arg(it.value().second);
    for (auto it = expected.filters.cbegin(); it != expected.filters.cend(); ++it)
        wantFilters << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    for (QStringList* list : {&groups, &filters, &wantGroups, &wantFilters})
        list->sort();
    EXPECT_EQ(groups.join(QLatin1Char('\n')).toStdString(), wantGroups.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(filters.join(QLatin1Char('\n')).toStdString(), wantFilters.join(QLatin1Char('\n')).toStdString());
}

// The local files in the core's tests, the server in the server's.
#ifdef TARVO_TEST_SERVER_ENGINE
INSTANTIATE_TEST_SUITE_P(Engines, GroupChurn, ::testing::Values(true),
#else
INSTANTIATE_TEST_SUITE_P(Engines, GroupChurn, ::testing::Values(false),
#endif
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Server") : std::string("Files");
                         });

} // namespace
