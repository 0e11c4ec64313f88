// tarvo-mkdb's server runs without a server: what the command line may
// hold, the server URLs it takes, and what it reads of the local files.
#include "LocalLab.h"
#include "ServerSetupSupport.h"
#include "ServerUrl.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
using namespace servertool;

TEST(ServerSetupCommandLine, RefusesWhatIsNotOneServerRun)
{
    const struct {
        std::vector<const char*> argv;
        const char* says;
    } cases[] = {
        {{"--server-init", "http://localhost/tarvolin"}, "postgresql://"},
        {{"--server-init", "postgresql://localhost/"}, "names no database"},
        {{"--server-init", "postgresql://owner:secret@localhost/tarvolin"}, "PGPASSWORD"},
        {{"--server-init", "postgresql://localhost/tarvolin?sslmode=disable"}, "sslmode"},
        {{"--server-init", "postgresql://localhost/a", "--server-import", "postgresql://localhost/a"}, "two runs"},
        {{"--server-import", "postgresql://localhost/a", "--filters", "Setting.dat"}, "--workgroup FILE"},
        {{"--server-init", "postgresql://localhost/a", "--filters", "Setting.dat"}, "reads no local file"},
        {{"--server-init", "postgresql://localhost/a", "--out", "Tarvo.dat"}, "builds no lines database"},
        {{"--admin", "Boss"}, "belong to a server run"},
        {{"--server-import", "postgresql://localhost/a", "--filters", "S.dat", "--workgroup", "t.mdw", "--admin", "B"},
         "--admin belongs to --server-init"},
        {{"--server-init", "postgresql://localhost/a", "--server-init", "postgresql://localhost/b"}, "one server"},
    };
    for (const auto& c : cases) {
        QStringList args;
        for (const char* a : c.argv)
            args << QString::fromLatin1(a);
        const ToolRun r = RunTool(args, QStringLiteral("pw"));
        EXPECT_EQ(r.code, 1) << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says)))
            << args.join(QLatin1Char(' ')).toStdString() << ": " << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QLatin1String("secret"))) << "a password is never repeated";
    }
    const ToolRun noLines = RunTool({QStringLiteral("--server-init"), QStringLiteral("postgresql://localhost/a"),
                                     QStringLiteral("--lines"), QStringLiteral("/nonexistent/Tarvo.dat")},
                                    QStringLiteral("pw"));
    EXPECT_EQ(noLines.code, 2);
    EXPECT_TRUE(noLines.err.contains(QLatin1String("/nonexistent/Tarvo.dat is not there")))
        << noLines.err.toStdString();
    const ToolRun help = RunTool({QStringLiteral("--help")});
    for (const char* option : {"--server-init", "--server-import", "--admin", "--lines"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
}

TEST(ServerSetupCommandLine, UrlsOfSocketsAndHosts)
{
    const struct {
        const char* url;
        const char* host;
        int port;
        const char* database;
        const char* user;
    } cases[] = {
        {"postgresql://lab-server.example/tarvolin", "lab-server.example", 5432, "tarvolin", ""},
        {"postgres://owner@10.0.0.5:5433/tv", "10.0.0.5", 5433, "tv", "owner"},
        {"postgresql://%2Fvar%2Frun%2FPostgreSQL:5499/Tarvo", "/var/run/PostgreSQL", 5499, "Tarvo", ""},
        {"postgresql://tarvolin_owner@%2Ftmp%2Fpg/lab", "/tmp/pg", 5432, "lab", "tarvolin_owner"},
        {"postgresql:///tarvolin?host=/var/run/postgresql", "/var/run/postgresql", 5432, "tarvolin", ""},
        {"postgresql:///tarvolin", "", 5432, "tarvolin", ""},
    };
    for (const auto& c : cases) {
        const ServerUrl u = ParseServerUrl(QLatin1String(c.url));
        EXPECT_EQ(u.host, QLatin1String(c.host)) << c.url;
        EXPECT_EQ(u.port, c.port) << c.url;
        EXPECT_EQ(u.database, QLatin1String(c.database)) << c.url;
        EXPECT_EQ(u.user, QLatin1String(c.user)) << c.url;
    }
}

TEST(LocalLabRead, ParentsBeforeChildrenAndWhatNoTreeShowsLeftOut)
{
    const LocalFiles local(QStringLiteral("anna"), QStringLiteral("bob"));
    const LocalLab::Contents c = LocalLab::Read(local.Filters(), local.workgroup);
    ASSERT_EQ(c.users.size(), 3u);
    EXPECT_TRUE(c.users[0].admin); // Admin
    EXPECT_TRUE(c.users[1].admin);
    EXPECT_FALSE(c.users[2].admin);
    QStringList order;
    for (const auto& g : c.groups)
        order << g.user + QLatin1Char('/') + g.name;
    EXPECT_EQ(order.join(QLatin1Char('|')).toStdString(),
              "anna/Metals|anna/Gases|anna/Iron's kin|anna/Deep|bob/Metals");
    ASSERT_EQ(c.filters.size(), 2u);
    ASSERT_EQ(c.identifications.size(), 1u);
    EXPECT_EQ(c.identifications[0].saved, QStringLiteral("2026-12-01T10:00:00"));
    EXPECT_EQ(c.filters[0].contents, local.annaFilter);
    EXPECT_EQ(c.leftOut.join(QLatin1Char('|')).toStdString(),
              "1 groups of users the workgroup file does not hold|1 groups whose parent group is not there|"
              "1 filters whose group is not copied");
}

} // namespace
