#include "BenchSupport.h"

#include "data/Schema.h"
#include "platform/MessageBox.h"

#include "MkDb.h"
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
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

BenchDatabases::BenchDatabases()
{
    SetMessageBoxResponder([this](const MessageBoxCall&) {
        ++boxes;
        return IDOK;
    });
    const QString path = BenchLinesDb(&why);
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
        app->m_pLinesDB = lines.get();
        app->m_pFiltersDB = filters.get();
        if (!app->Load())
            why = QStringLiteral("the lines database has no elements or lines");
    } catch (const CDaoException& e) {
        why = e.GetDescription();
    }
}
