#pragma once

#include <QString>

namespace dao {

// An advisory lock (flock) on a database file, held by every connection of
// this layer: shared by ordinary opens, exclusive by exclusive opens and by
// compaction. It is independent of SQLite's own byte-range locks.
class FileLock {
public:
    enum Mode { Shared, Exclusive };
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits up to timeoutMs for the lock. After it is taken, checks that the
    // path still names the locked file (a compaction may have replaced it
    // meanwhile) and locks the new file in that case.
    bool Acquire(const QString& path, Mode mode, int timeoutMs);
    void Release();
    bool IsHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace dao
