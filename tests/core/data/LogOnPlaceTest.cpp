#include "data/LogOnPlace.h"
#include "ScopedSettings.h"
#include "data/LinesVersion.h"
#include "platform/Settings.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {
struct HostCase {
    const char* host;
    bool valid;
};
class ServerHosts : public ::testing::TestWithParam<HostCase> {};

struct PortCase {
    const char* text;
    int port;
};
class ServerPorts : public ::testing::TestWithParam<PortCase> {};
} // namespace

TEST_P(ServerHosts, NamesAddressesAndSocketFoldersAreTakenAndTheRestIsNot)
{
    EXPECT_EQ(LogOnPlaces::IsValidHost(QString::fromUtf8(GetParam().host)), GetParam().valid) << GetParam().host;
}

INSTANTIATE_TEST_SUITE_P(Hosts, ServerHosts,
                         ::testing::Values(HostCase{"lab-server", true}, HostCase{"db.lab.example.org", true},
                                           HostCase{"192.168.10.5", true}, HostCase{" lab-server ", true},
                                           HostCase{"db_1", true}, HostCase{"::1", true}, HostCase{"[fe80::1]", true},
                                           HostCase{"/var/run/postgresql", true}, HostCase{"", false},
                                           HostCase{"   ", false}, HostCase{"lab server", false},
                                           HostCase{"-lab", false}, HostCase{"lab?sslmode=disable", false},
                                           HostCase{"user@lab", false}, HostCase{"lab/db", false},
                                           HostCase{"/tmp/a b", false}, HostCase{"/tmp/x'y", false},
                                           HostCase{"lab:5432", false}, HostCase{"läb", false}));

TEST_P(ServerPorts, OnlyWholeNumbersFromOneTo65535AreAPort)
{
    EXPECT_EQ(LogOnPlaces::ParsePort(QLatin1String(GetParam().text)), GetParam().port) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Ports, ServerPorts,
                         ::testing::Values(PortCase{"5432", 5432}, PortCase{" 5433 ", 5433}, PortCase{"1", 1},
                                           PortCase{"65535", 65535}, PortCase{"0", 0}, PortCase{"65536", 0},
                                           PortCase{"-5", 0}, PortCase{"54a", 0}, PortCase{"", 0}));

TEST(LogOnPlace, TheSettingsKeepThePlaceAndNoPassword)
{
    ScopedSettings settings;
    QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin")).clear();
    // Nothing kept: this computer, the standard port.
    const LogOnPlace first = LogOnPlaces::Read();
    EXPECT_FALSE(first.bServer);
    EXPECT_EQ(first.server.port, 5432);
    EXPECT_TRUE(first.server.host.isEmpty());

    LogOnPlace place;
    place.bServer = true;
    place.server.host = QStringLiteral("lab-server");
    place.server.port = 5433;
    place.server.database = QStringLiteral("tarvolin");
    LogOnPlaces::Write(place);
    EXPECT_EQ(LogOnPlaces::Read(), place);
    const QStringList keys = QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin")).allKeys();
    for (const QString& key : keys)
        EXPECT_FALSE(key.contains(QStringLiteral("assword"), Qt::CaseInsensitive)) << key.toStdString();

    // Turning back to this computer keeps the server's fields.
    place.bServer = false;
    LogOnPlaces::Write(place);
    EXPECT_EQ(LogOnPlaces::Read(), place);

    // A port that is no port reads as the standard one.
    TarvoSettings::WriteProfileString(QLatin1String(LogOnPlaces::kPortEntry), QStringLiteral("99999"));
    EXPECT_EQ(LogOnPlaces::Read().server.port, 5432);
    QSettings(QStringLiteral("Quorvex"), QStringLiteral("Tarvolin")).clear();
}

TEST(LogOnPlace, ACompleteServerHasAValidNameAPortAndADatabase)
{
    dao::ServerAddress server;
    server.host = QStringLiteral("lab");
    server.port = 5432;
    server.database = QStringLiteral("tarvolin");
    EXPECT_TRUE(LogOnPlaces::IsComplete(server));
    server.database = QStringLiteral("  ");
    EXPECT_FALSE(LogOnPlaces::IsComplete(server));
    server.database = QStringLiteral("tarvolin");
    server.port = 0;
    EXPECT_FALSE(LogOnPlaces::IsComplete(server));
    server.port = 5432;
    server.host = QStringLiteral("a b");
    EXPECT_FALSE(LogOnPlaces::IsComplete(server));
    EXPECT_EQ(LogOnPlaces::NormalizedHost(QStringLiteral(" [::1] ")), QStringLiteral("::1"));
}

TEST(LinesVersion, TheWarningNamesBothVersionsWhenTheServerRecordedAnother)
{
    EXPECT_TRUE(LinesVersion::Warning(QStringLiteral("NIST 5.11"), QStringLiteral("NIST 5.11")).isEmpty());
    EXPECT_TRUE(LinesVersion::Warning(QStringLiteral("NIST 5.11 "), QStringLiteral(" NIST 5.11")).isEmpty());
    EXPECT_TRUE(LinesVersion::Warning(QStringLiteral("NIST 5.11"), QString()).isEmpty())
        << "a server that recorded no version says nothing";
    const QString warning = LinesVersion::Warning(QStringLiteral("NIST 5.11"), QStringLiteral("NIST 5.10"));
    EXPECT_TRUE(warning.contains(QStringLiteral("\"NIST 5.11\""))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("\"NIST 5.10\""))) << warning.toStdString();
    EXPECT_FALSE(LinesVersion::Warning(QString(), QStringLiteral("NIST 5.10")).isEmpty());
    // Versions are texts: case counts.
    EXPECT_FALSE(LinesVersion::Warning(QStringLiteral("nist 5.10"), QStringLiteral("NIST 5.10")).isEmpty());
}
