#include "MkDb.h"

#include "DaoException.h"
#include "DebianSources.h"
#include "ElementPropertiesImporter.h"
#include "IrafLampImporter.h"
#include "KalziumLinesImporter.h"
#include "LineCsvImporter.h"
#include "LinesDbWriter.h"
#include "NeatLineListImporter.h"
#include "NistAsdImporter.h"
#include "SqlRewrite.h"
#include "Workgroup.h"
#include "data/Schema.h"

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

void Report(const Log& log, const QString& what, const ImportReport& r, const CLinesDbWriter& writer)
{
    log(QStringLiteral("%1: %2").arg(what, r.Summary()));
    if (writer.EarlierSourceMatches() > 0)
        log(QStringLiteral("  %1 of the duplicates were given by an earlier source")
                .arg(writer.EarlierSourceMatches()));
    if (writer.SameSpectrumMatches() > 0)
        log(QStringLiteral("  %1 of the duplicates repeat a line of the same spectrum at its wavelength")
                .arg(writer.SameSpectrumMatches()));
    for (const QString& p : r.problems)
        log(QStringLiteral("  skipped %1").arg(p));
}

// Each import is one source of the writer: a line an earlier source gave is
// not stored again.
template <typename Import>
void ImportSource(CLinesDbWriter& writer, const Log& log, const QString& what, ImportReport& total, Import import)
{
    writer.BeginSource();
    ImportReport r;
    import(writer.Sink(), r);
    Report(log, what, r, writer);
    total.Merge(r);
}

void ImportNistFolders(CLinesDbWriter& writer, const QStringList& asd, const QStringList& csv, const Log& log,
                       ImportReport& total)
{
    // The ASD's own output first: it gives the level energies.
    for (const QString& folder : asd)
        ImportSource(writer, log, QStringLiteral("NIST ASD %1").arg(folder), total,
                     [&](const LineSink& sink, ImportReport& r) { CNistAsdImporter().ImportFolder(folder, sink, r); });
    for (const QString& folder : csv)
        ImportSource(writer, log, QStringLiteral("CSV %1").arg(folder), total,
                     [&](const LineSink& sink, ImportReport& r) { CLineCsvImporter().ImportFolder(folder, sink, r); });
}

void ImportDebianLines(CLinesDbWriter& writer, const CDebianSources& sources, const Log& log, ImportReport& total)
{
    ImportSource(writer, log, QStringLiteral("kalzium-data spectra.xml"), total,
                 [&](const LineSink& sink, ImportReport& r) {
                     CKalziumLinesImporter().ImportFile(sources.SpectraXml(), sink, r);
                 });
    ImportSource(writer, log, QStringLiteral("neat complete_line_list"), total,
                 [&](const LineSink& sink, ImportReport& r) {
                     CNeatLineListImporter().ImportFile(sources.NeatLineList(), sink, r);
                 });
    for (const CIrafLampImporter::Lamp& lamp : CIrafLampImporter::Lamps()) {
        const QString path = QDir(sources.LineListFolder()).filePath(QLatin1String(lamp.file));
        if (!QFile::exists(path))
            continue;
        writer.AddSource(QLatin1String(lamp.source), QLatin1String(lamp.description));
        ImportSource(
            writer, log, QStringLiteral("iraf-noao %1").arg(QLatin1String(lamp.file)), total,
            [&](const LineSink& sink, ImportReport& r) { CIrafLampImporter().ImportFile(path, lamp, sink, r); });
    }
}

void ImportProperties(CLinesDbWriter& writer, const CDebianSources& sources, const Log& log)
{
    CElementPropertiesImporter properties(sources.BodrFolder(), sources.PymatgenJson());
    properties.Load();
    properties.Write(writer, QStringLiteral("Blue Obelisk Data Repository (Debian package bodr): elements.xml, "
                                            "crystalstructures.xml, isotopes.xml. pymatgen (Debian package "
                                            "python3-pymatgen): pymatgen/core/periodic_table.json."));
    log(QStringLiteral("Element properties from bodr and pymatgen (%1).")
            .arg(sources.Versions(CDebianSources::ElementPackages())));
}
} // namespace

QString ShippedNistData()
{
    return QStringLiteral(TARVO_NIST_DATA_DIR);
}

ImportReport BuildLinesDatabase(const LinesBuild& build, const Log& log)
{
    CLinesDbWriter writer(build.out);
    writer.WriteElements();
    writer.WriteCaptions();
    ImportReport total;
    const bool defaults = build.nistAsd.isEmpty() && build.csv.isEmpty();
    const QDir nist(build.nistData);
    const QStringList asd = defaults ? QStringList{nist.filePath(QStringLiteral("nist-asd"))} : build.nistAsd;
    const QStringList csv = defaults ? QStringList{nist.filePath(QStringLiteral("nist-lines-csv"))} : build.csv;
    // A missing input, then a failed download, ends the build before the
    // long imports.
    for (const QString& folder : asd + csv)
        if (!QFileInfo(folder).isDir())
            throw MkDbError(QStringLiteral("The folder %1 does not exist.").arg(folder));
    CDebianSources sources(build.cache.isEmpty()
                               ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data-cache"))
                               : build.cache);
    sources.Fetch(log, defaults ? CDebianSources::Packages() : CDebianSources::ElementPackages());
    ImportNistFolders(writer, asd, csv, log, total);
    if (defaults) {
        ImportDebianLines(writer, sources, log, total);
        writer.WriteVersion(Version(QStringLiteral("NIST exports, Debian packages")));
    } else {
        writer.WriteVersion(
            Version(build.csv.isEmpty() ? QStringLiteral("NIST ASD export") : QStringLiteral("NIST line lists")));
    }
    ImportProperties(writer, sources, log);
    if (total.imported == 0)
        throw MkDbError(QStringLiteral("No line was imported; %1 is left as it was.").arg(build.out));
    writer.Commit(build.password);
    log(QStringLiteral("Wrote %1: %2 lines in WaveLengths, %3 in ElementLines, lines of %4 elements; %5; %6 lines "
                       "keep the references of the rows merged into them.")
            .arg(writer.TargetPath())
            .arg(writer.WaveLinesWritten())
            .arg(writer.ElementLinesWritten())
            .arg(writer.ElementsWithLines())
            .arg(total.Summary())
            .arg(writer.ReferencesKept()));
    return total;
}

void CreateFiltersDatabase(const QString& path)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    if (QFileInfo::exists(target))
        throw MkDbError(QStringLiteral("%1 exists already; it is not replaced.").arg(target), MkDbError::kOutput);
    RequireWritableTarget(target);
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
    RequireWritableTarget(target);
    try {
        CDaoWorkgroup::CreateFile(target);
    } catch (const CDaoException& e) {
        throw MkDbError(QStringLiteral("Cannot create %1: %2").arg(target, e.GetDescription()), MkDbError::kOutput);
    }
}

} // namespace MkDb
