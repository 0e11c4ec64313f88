#include "MkDb.h"

#include "DebianSources.h"
#include "ElementPropertiesImporter.h"
#include "IrafLampImporter.h"
#include "KalziumLinesImporter.h"
#include "LineCsvImporter.h"
#include "LinesDbWriter.h"
#include "NeatLineListImporter.h"
#include "NistAsdImporter.h"
#include "data/Schema.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/SqlRewrite.h"
#include "platform/dao/Workgroup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>
#include <unistd.h>

namespace MkDb {
namespace {
QString Version(const QString& origin)
{
    return QStringLiteral("%1 (%2)").arg(QLatin1String(TARVO_VERSION), origin).left(50);
}

void Report(const Log& log, const QString& what, const ImportReport& r)
{
    log(QStringLiteral("%1: %2").arg(what, r.Summary()));
    for (const QString& p : r.problems)
        log(QStringLiteral("  skipped %1").arg(p));
}

void ImportDefaults(CLinesDbWriter& writer, const LinesBuild& build, const Log& log, ImportReport& total)
{
    CDebianSources sources(build.cache);
    sources.Fetch(log);
    const LineSink sink = writer.Sink();
    {
        ImportReport r;
        CKalziumLinesImporter().ImportFile(sources.SpectraXml(), sink, r);
        Report(log, QStringLiteral("kalzium-data spectra.xml"), r);
        total.Merge(r);
    }
    {
        ImportReport r;
        CNeatLineListImporter().ImportFile(sources.NeatLineList(), sink, r);
        Report(log, QStringLiteral("neat complete_line_list"), r);
        total.Merge(r);
    }
    for (const CIrafLampImporter::Lamp& lamp : CIrafLampImporter::Lamps()) {
        const QString path = QDir(sources.LineListFolder()).filePath(QLatin1String(lamp.file));
        if (!QFile::exists(path))
            continue;
        writer.AddSource(QLatin1String(lamp.source), QLatin1String(lamp.description));
        ImportReport r;
        CIrafLampImporter().ImportFile(path, QLatin1String(lamp.source), sink, r);
        Report(log, QStringLiteral("iraf-noao %1").arg(QLatin1String(lamp.file)), r);
        total.Merge(r);
    }
    CElementPropertiesImporter properties(sources.BodrFolder(), sources.PymatgenJson());
    properties.Load();
    properties.Write(writer, QStringLiteral("Blue Obelisk Data Repository (Debian package bodr): elements.xml, "
                                            "crystalstructures.xml, isotopes.xml. pymatgen (Debian package "
                                            "python3-pymatgen): pymatgen/core/periodic_table.json."));
    log(QStringLiteral("Element properties from bodr and pymatgen (%1).").arg(sources.Versions()));
}
} // namespace

ImportReport BuildLinesDatabase(const LinesBuild& build, const Log& log)
{
    CLinesDbWriter writer(build.out);
    writer.WriteElements();
    writer.WriteCaptions();
    ImportReport total;
    const bool defaults = build.nistAsd.isEmpty() && build.csv.isEmpty();
    if (defaults) {
        ImportDefaults(writer, build, log, total);
        writer.WriteVersion(Version(QStringLiteral("Debian packages")));
    } else {
        const LineSink sink = writer.Sink();
        for (const QString& folder : build.nistAsd) {
            ImportReport r;
            CNistAsdImporter().ImportFolder(folder, sink, r);
            Report(log, QStringLiteral("NIST ASD %1").arg(folder), r);
            total.Merge(r);
        }
        for (const QString& folder : build.csv) {
            ImportReport r;
            CLineCsvImporter().ImportFolder(folder, sink, r);
            Report(log, QStringLiteral("CSV %1").arg(folder), r);
            total.Merge(r);
        }
        writer.WriteVersion(
            Version(build.csv.isEmpty() ? QStringLiteral("NIST ASD export") : QStringLiteral("NIST line lists")));
        // Properties come with the default sources only; the table stays,
        // empty, so that the program can check it.
    }
    if (total.imported == 0)
        throw MkDbError(QStringLiteral("No line was imported; %1 is left as it was.").arg(build.out));
    writer.Commit(build.password);
    log(QStringLiteral("Wrote %1: %2 lines in WaveLengths, %3 in ElementLines; %4.")
            .arg(writer.TargetPath())
            .arg(writer.WaveLinesWritten())
            .arg(writer.ElementLinesWritten())
            .arg(total.Summary()));
    return total;
}

void CreateFiltersDatabase(const QString& path)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    if (QFileInfo::exists(target))
        throw MkDbError(QStringLiteral("%1 exists already; it is not replaced.").arg(target), MkDbError::kOutput);
    const QString scratch = target + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    sqlite3* db = nullptr;
    QString error;
    if (sqlite3_open_v2(QFile::encodeName(scratch).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        QStringList statements = Schema::FiltersDatabaseStatements();
        statements.prepend(QStringLiteral("BEGIN"));
        statements << QStringLiteral("INSERT INTO [About] ([Version]) VALUES ('%1')")
                          .arg(SqlQuote(QLatin1String(TARVO_VERSION)))
                   << QStringLiteral("COMMIT");
        for (const QString& sql : statements) {
            char* msg = nullptr;
            if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg) != SQLITE_OK) {
                error = QString::fromUtf8(msg ? msg : "error");
                sqlite3_free(msg);
                break;
            }
        }
    }
    if (sqlite3_close(db) != SQLITE_OK && error.isEmpty())
        error = QStringLiteral("cannot close the file");
    // link() puts the finished file in place but, unlike rename(), never over
    // a file that appeared meanwhile.
    if (error.isEmpty() && ::link(QFile::encodeName(scratch).constData(), QFile::encodeName(target).constData()) != 0)
        error = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(scratch);
    if (!error.isEmpty()) {
        throw MkDbError(QStringLiteral("Cannot create %1: %2").arg(target, error), MkDbError::kOutput);
    }
}

void CreateWorkgroupFile(const QString& path)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    if (QFileInfo::exists(target))
        throw MkDbError(QStringLiteral("%1 exists already; it is not replaced.").arg(target), MkDbError::kOutput);
    try {
        CDaoWorkgroup::CreateFile(target);
    } catch (const CDaoException& e) {
        throw MkDbError(QStringLiteral("Cannot create %1: %2").arg(target, e.GetDescription()), MkDbError::kOutput);
    }
}

} // namespace MkDb
