/*
 * Provides the benchmarks with databases to run on and with readings of process and SQLite memory.
 * The lines database is found or imported, the dense one is an altered copy of it, and
 * BenchDatabases opens either beside a new filters database and loads the context over both.
 * Failures to provide a database come back as an empty path or a filled why, so callers check
 * these before they measure. The memory readers keep no state here; only ResetPeakRss affects what
 * a later PeakResidentBytes returns.
 */
#include "BenchSupport.h"

#include "data/Schema.h"
#include "platform/MessageBox.h"

#include "MkDb.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

QString BenchLinesDb(QString* why)
{
    const QString env = qEnvironmentVariable("TARVO_BENCH_DB");
    if (!env.isEmpty()) {
        // A variable that is set wins outright: if it names no file the call fails rather than
        // falling back to another database, which would give figures for the wrong data.
        if (QFileInfo(env).isFile())
            return env;
        *why = QStringLiteral("TARVO_BENCH_DB names no file: ") + env;
        return QString();
    }
    const QString out = QStringLiteral(TARVO_TOOLS_DIR "/bench-lines.dat");
    // A file from an earlier import is reused without looking inside, so it must be deleted to
    // import changed line lists.
    if (QFileInfo(out).isFile())
        return out;
    const QString csv = QDir(MkDb::ShippedNistData()).filePath(QStringLiteral("nist-lines-csv"));
    if (!QFileInfo(csv).isDir()) {
        *why = QStringLiteral("no lines database: set TARVO_BENCH_DB or provide ") + csv;
        return QString();
    }
    // The element data come from the Debian packages the set-up fetched.
    QProcess mkdb;
    mkdb.start(QStringLiteral(TARVO_TOOLS_DIR "/tarvo-mkdb"),
               {QStringLiteral("--csv"), csv, QStringLiteral("--out"), out, QStringLiteral("--cache"),
                QStringLiteral(TARVO_TOOLS_DIR "/data-cache")});
    // Catches a tool that did not start, one still running after ten minutes (600000 ms) and one
    // that returned a nonzero code.
    if (!mkdb.waitForFinished(600000) || mkdb.exitCode() != 0) {
        *why = QStringLiteral("importing %1 failed: %2").arg(csv, QString::fromLocal8Bit(mkdb.readAllStandardError()));
        return QString();
    }
    return out;
}

QString BenchLinesConnect()
{
    return QStringLiteral(";pwd=") + TarvoSettings::LinesDbPassword();
}

long long PeakRssBytes()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, hence the factor.
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

long long ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field counts resident pages, not bytes: 12000 pages of 4096 bytes give 49152000.
    const QList<QByteArray> f = statm.readAll().split(' ');
    return f.size() > 1 ? f[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

long long PeakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The kernel writes this line as "VmHWM:", blanks, a number and "kB"; a value of 123456 kB is
    // returned as 126418944 bytes.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

bool ResetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

long long TemporaryStoreBytes(CDaoDatabase& db)
{
    long long pages = 0, size = 0;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.Handle(), "PRAGMA temp.page_count", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        pages = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db.Handle(), "PRAGMA temp.page_size", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        size = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return pages * size;
}

QString MakeDenseLinesDb(const QString& folder, double lo, double hi, int repeats, QString* why)
{
    const QString source = BenchLinesDb(why);
    if (source.isEmpty())
        return QString();
    const QString path = QDir(folder).filePath(QStringLiteral("dense-%1x.dat").arg(repeats));
    // QFile::copy does not overwrite, so a file of the same name has to go first.
    QFile::remove(path);
    if (!QFile::copy(source, path)) {
        *why = QStringLiteral("cannot copy ") + source;
        return QString();
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must still be closed.
        sqlite3_close(db);
        *why = QStringLiteral("cannot open ") + path;
        return QString();
    }
    // The copies follow the original line: the same values, the wavelength
    // moved by a jitter of -0.01 to 0.01 A drawn from the line and the copy.
    const QString columns = QStringLiteral("Element, Wave, Ionisation, Ionisation2, Ion_Rely1, Ion_Rely2, Arc, Spark, "
                                           "Self_Reversal_A, Self_Reversal_S, Harrison, Kant, Gas, Snoska");
    // With repeats 10 the insert uses n from 1 to 9, nine copies beside the original; with 1 it
    // inserts nothing. The remainder lies in 0 to 20000, so the shift lies in -0.01 to 0.01. Row
    // 1, copy 1: 2654476264 % 20001 is 3547, less 10000 is -6453, a shift of -0.006453 A. No
    // random source is involved, so equal input gives equal lines.
    const QString sql =
        QStringLiteral(
            "BEGIN; DELETE FROM WaveLengths WHERE NOT (Wave >= %1 AND Wave <= %2);"
            "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < %3) "
            "INSERT INTO WaveLengths (%4) SELECT Element, Wave + ((rowid * 2654435761 + n * 40503) % 20001 - 10000) "
            "* 0.000001, Ionisation, Ionisation2, Ion_Rely1, Ion_Rely2, Arc, Spark, Self_Reversal_A, "
            "Self_Reversal_S, Harrison, Kant, Gas, Snoska FROM WaveLengths, k WHERE n < %3; COMMIT; VACUUM;")
            .arg(lo)
            .arg(hi)
            .arg(repeats)
            .arg(columns);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        *why = QString::fromUtf8(error ? error : "the dense database could not be made");
        // The text is already copied into *why, so it can be freed; closing rolls back a
        // transaction left open.
        sqlite3_free(error);
        sqlite3_close(db);
        return QString();
    }
    sqlite3_close(db);
    return path;
}

BenchDatabases::BenchDatabases() : BenchDatabases(QString()) {}

BenchDatabases::BenchDatabases(const QString& linesPath)
{
    // Installed before any database work so that a message box cannot halt a run. The lambda
    // captures this, so the object must stay in place while the responder is in use.
    SetMessageBoxResponder([this](const MessageBoxCall&) {
        ++boxes;
        return IDOK;
    });
    const QString path = linesPath.isEmpty() ? BenchLinesDb(&why) : linesPath;
    if (path.isEmpty())
        return;
    try {
        app = std::make_unique<CBasicLinesContext>();
        app->m_strUser = QStringLiteral("Admin");
        lines = std::make_unique<CDaoDatabase>(nullptr);
        lines->Open(path, false, true, BenchLinesConnect());
        filters = std::make_unique<CDaoDatabase>(nullptr);
        filters->Create(dir.filePath(QStringLiteral("Setting.dat")));
        for (const QString& sql : Schema::FiltersDatabaseStatements())
            filters->Execute(sql);
        // The context gets plain pointers; the unique_ptr members keep ownership. Both are set
        // before Load reads through them.
        app->m_pLinesDB = lines.get();
        app->m_pFiltersDB = filters.get();
        if (!app->Load())
            why = QStringLiteral("the lines database has no elements or lines");
    } catch (const CDaoException& e) {
        why = e.GetDescription();
    }
}
