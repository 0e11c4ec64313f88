#include "BenchSupport.h"

#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <sys/resource.h>

QString BenchLinesDb(QString* why)
{
    const QString env = qEnvironmentVariable("TARVO_BENCH_DB");
    if (!env.isEmpty()) {
        if (QFileInfo(env).isFile())
            return env;
        *why = QStringLiteral("TARVO_BENCH_DB names no file: ") + env;
        return QString();
    }
    const QString out = QStringLiteral(TARVO_TOOLS_DIR "/bench-lines.dat");
    if (QFileInfo(out).isFile())
        return out;
    const QString csv = QStringLiteral(TARVO_SHARED_DATA_DIR "/nist-lines-csv");
    if (!QFileInfo(csv).isDir()) {
        *why = QStringLiteral("no lines database: set TARVO_BENCH_DB or provide ") + csv;
        return QString();
    }
    QProcess mkdb;
    mkdb.start(QStringLiteral(TARVO_TOOLS_DIR "/tarvo-mkdb"), {QStringLiteral("--csv"), csv, QStringLiteral("--out"), out});
    if (!mkdb.waitForFinished(600000) || mkdb.exitCode() != 0) {
        *why = QStringLiteral("importing %1 failed: %2").arg(csv, QString::fromLocal8Bit(mkdb.readAllStandardError()));
        return QString();
    }
    return out;
}

QString BenchLinesConnect() { return QStringLiteral(";pwd=") + TarvoSettings::LinesDbPassword(); }

long long PeakRssBytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}
