#include "data/NetworkShare.h"

#include "platform/ResourceString.h"
#include "platform/Settings.h"
#include "resources/ResourceIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/vfs.h>

namespace NetworkShare {
namespace {
// The type numbers of <linux/magic.h> and of the SMB clients' own headers.
constexpr qint64 kNfsMagic = 0x6969;
constexpr qint64 kSmbMagic = 0x517B;
constexpr qint64 kCifsMagic = 0xFF534D42;
constexpr qint64 kSmb2Magic = 0xFE534D42;

Probe& CurrentProbe()
{
    static Probe probe;
    return probe;
}

std::optional<qint64> StatFs(const QString& path)
{
    struct statfs info {};
    if (::statfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // f_type is signed on some platforms: the CIFS number would read negative.
    return static_cast<qint64>(static_cast<quint32>(info.f_type));
}
} // namespace

QString FileSystemName(qint64 magic)
{
    switch (magic) {
    case kNfsMagic:
        return QStringLiteral("NFS");
    case kSmbMagic:
    case kCifsMagic:
    case kSmb2Magic:
        return QStringLiteral("SMB/CIFS");
    default:
        return QString();
    }
}

std::optional<qint64> FileSystemMagic(const QString& path)
{
    if (const Probe& probe = CurrentProbe())
        return probe(path);
    if (std::optional<qint64> magic = StatFs(path))
        return magic;
    return StatFs(QFileInfo(path).absolutePath());
}

void SetProbe(Probe probe)
{
    CurrentProbe() = std::move(probe);
}

QString NetworkFileSystemOf(const QString& path)
{
    const std::optional<qint64> magic = FileSystemMagic(path);
    return magic ? FileSystemName(*magic) : QString();
}

QString TakeWarning(const QString& path)
{
    const QString fileSystem = NetworkFileSystemOf(path);
    if (fileSystem.isEmpty())
        return QString();
    // The file as it is reached, links resolved: the same file under another
    // name is not warned about twice, another file on a share is.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QString file = QDir::cleanPath(canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical);
    const QString entry = QLatin1String(kWarnedEntry);
    if (TarvoSettings::GetProfileString(entry) == file)
        return QString();
    TarvoSettings::WriteProfileString(entry, file);
    return LoadResString(IDS_FILTERS_ON_NETWORK_SHARE).arg(QDir::toNativeSeparators(path), fileSystem);
}
} // namespace NetworkShare
