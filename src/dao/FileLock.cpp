/*
 * Takes a flock on a file by polling without blocking until the timeout runs out, and reports
 * success only if the path still names the locked file.
 */
#include "FileLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dao {

bool FileLock::Acquire(const QString& path, Mode mode, int timeoutMs)
{
    // A lock already held is dropped first, so a failed call leaves none held.
    Release();
    const QByteArray name = QFile::encodeName(path);
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const int op = (mode == Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
        if (::flock(fd, op) == 0) {
            struct stat held {
            }, now{};
            // Inode and device together identify a file; once another file is renamed onto the
            // path, they differ.
            if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &now) == 0 && held.st_ino == now.st_ino &&
                held.st_dev == now.st_dev) {
                m_fd = fd;
                return true;
            }
            // Replaced while we waited: lock the file that has the name now.
            ::close(fd);
            continue;
        }
        ::close(fd);
        if (errno != EWOULDBLOCK || timer.elapsed() >= timeoutMs)
            return false;
        // Between tries the descriptor is closed, so each try opens the path afresh.
        QThread::msleep(20);
    }
}

void FileLock::Release()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace dao
