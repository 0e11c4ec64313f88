#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// Whether the filters database lies on a network file system, where the
// engine's file locking cannot be relied on, and the log-on's warning about
// it, which is given once per file.
namespace NetworkShare {
// "NFS" or "SMB/CIFS" for the statfs type number of such a file system;
// empty for any other.
QString FileSystemName(qint64 magic);

// The statfs type number of the file system that holds path (the file, or
// its folder while there is no file); nothing when neither can be read.
std::optional<qint64> FileSystemMagic(const QString& path);

// Stands in for FileSystemMagic, for tests; an empty function puts the real
// one back.
using Probe = std::function<std::optional<qint64>(const QString& path)>;
void SetProbe(Probe probe);

// The name of the network file system that holds path, or empty.
QString NetworkFileSystemOf(const QString& path);

// The setting that names the file the warning was given for.
constexpr const char* kWarnedEntry = "NetworkShareWarned";

// The warning for the filters database at path when it lies on a network
// file system and the warning has not been given for that file; empty
// otherwise. Taking it remembers it as given.
QString TakeWarning(const QString& path);
} // namespace NetworkShare
