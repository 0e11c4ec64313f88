#include "data/NetworkShare.h"
#include "ScopedSettings.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct MagicCase {
    qint64 magic;
    const char* name;
};

class FileSystemNames : public ::testing::TestWithParam<MagicCase> {};

// The probe answers one file system for every path while the object lives.
class ScopedProbe {
public:
    explicit ScopedProbe(std::optional<qint64> magic)
    {
        NetworkShare::SetProbe([magic](const QString&) { return magic; });
    }
    ~ScopedProbe() { NetworkShare::SetProbe({}); }
    ScopedProbe(const ScopedProbe&) = delete;
    ScopedProbe& operator=(const ScopedProbe&) = delete;
};

constexpr qint64 kNfs = 0x6969;
constexpr qint64 kCifs = 0xFF534D42;
constexpr qint64 kExt4 = 0xEF53;
} // namespace

TEST_P(FileSystemNames, NetworkFileSystemsAreNamedAndLocalOnesAreNot)
{
    EXPECT_EQ(NetworkShare::FileSystemName(GetParam().magic), QLatin1String(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Magic, FileSystemNames,
                         ::testing::Values(MagicCase{0x6969, "NFS"}, MagicCase{0x517B, "SMB/CIFS"},
                                           MagicCase{0xFF534D42, "SMB/CIFS"}, MagicCase{0xFE534D42, "SMB/CIFS"},
                                           MagicCase{0xEF53, ""},     // ext2/3/4
                                           MagicCase{0x01021994, ""}, // tmpfs
                                           MagicCase{0x9123683E, ""}, // btrfs
                                           MagicCase{0x58465342, ""}, // xfs
                                           MagicCase{0x65735546, ""}, // fuse
                                           MagicCase{0, ""}));

TEST(NetworkShare, TheRealProbeReadsTheFolderOfAFileNotMadeYet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("Setting.dat"));
    const std::optional<qint64> folder = NetworkShare::FileSystemMagic(dir.path());
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(NetworkShare::FileSystemMagic(missing), folder);
    EXPECT_FALSE(NetworkShare::FileSystemMagic(QStringLiteral("/no/such/folder/Setting.dat")).has_value());
    // The test machines keep their temporary folders on local disks.
    EXPECT_TRUE(NetworkShare::NetworkFileSystemOf(missing).isEmpty());
}

TEST(NetworkShare, TheWarningIsGivenOncePerFileOnANetworkShare)
{
    ScopedSettings settings;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Setting.dat"));
    QFile(file).open(QIODevice::WriteOnly);
    {
        ScopedProbe local(kExt4);
        EXPECT_TRUE(NetworkShare::TakeWarning(file).isEmpty());
        EXPECT_TRUE(TarvoSettings::GetProfileString(QLatin1String(NetworkShare::kWarnedEntry)).isEmpty())
            << "a local file is not remembered";
    }
    {
        ScopedProbe unreadable(std::nullopt);
        EXPECT_TRUE(NetworkShare::TakeWarning(file).isEmpty());
    }
    ScopedProbe nfs(kNfs);
    const QString warning = NetworkShare::TakeWarning(file);
    EXPECT_TRUE(warning.contains(QDir::toNativeSeparators(file))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("(NFS)"))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("\"Server\""))) << warning.toStdString();
    EXPECT_TRUE(NetworkShare::TakeWarning(file).isEmpty()) << "the second log-on says nothing";
    // The same file reached through a link is the same file.
    const QString link = dir.filePath(QStringLiteral("Link.dat"));
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_TRUE(NetworkShare::TakeWarning(link).isEmpty());

    // Another file on a share is warned about.
    const QString other = dir.filePath(QStringLiteral("Other.dat"));
    QFile(other).open(QIODevice::WriteOnly);
    ScopedProbe cifs(kCifs);
    EXPECT_TRUE(NetworkShare::TakeWarning(other).contains(QStringLiteral("(SMB/CIFS)")));
}
