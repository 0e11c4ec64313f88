/*
 * Fills a cache folder with unpacked Debian packages and tells the importers where their data
 * files lie in it. Fetch takes each package from a present file to a download to an unpacked tree,
 * doing just the steps still needed, and the path methods point into that tree under Root(). The
 * state is kept on disk, not in the object, so a later run picks up where an earlier one stopped.
 * Failures are thrown as MkDbError with the kFetch code.
 */
#include "DebianSources.h"

#include "LinesDbWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {
constexpr int kTimeoutMs = 15 * 60 * 1000;

void Run(const QString& program, const QStringList& args, const QString& workDir)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    // Merging the channels puts what the program writes to stderr into the exception's text.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted())
        throw MkDbError(QStringLiteral("Cannot start %1: %2").arg(program, p.errorString()), MkDbError::kFetch);
    p.waitForFinished(kTimeoutMs);
    const QString output = QString::fromLocal8Bit(p.readAll()).trimmed();
    // The message keeps the last 600 characters of the output, since a failing tool tends to give
    // its reason at the end.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw MkDbError(QStringLiteral("\"%1 %2\" failed (exit code %3): %4")
                            .arg(program, args.join(QLatin1Char(' ')))
                            .arg(p.exitCode())
                            .arg(output.right(600)),
                        MkDbError::kFetch);
}
} // namespace

// The path is made absolute because the tools run inside the cache folder, where a relative path
// would be resolved a second time.
CDebianSources::CDebianSources(const QString& cacheFolder) : m_strCache(QDir(cacheFolder).absolutePath()) {}

QStringList CDebianSources::Packages()
{
    return {QStringLiteral("kalzium-data"), QStringLiteral("iraf-noao"), QStringLiteral("neat"), QStringLiteral("bodr"),
            QStringLiteral("python3-pymatgen")};
}

QStringList CDebianSources::ElementPackages()
{
    return {QStringLiteral("bodr"), QStringLiteral("python3-pymatgen")};
}

QString CDebianSources::Root() const
{
    return QDir(m_strCache).filePath(QStringLiteral("root"));
}
QString CDebianSources::SpectraXml() const
{
    return Root() + QStringLiteral("/usr/share/libkdeedu/data/spectra.xml");
}
QString CDebianSources::LineListFolder() const
{
    return Root() + QStringLiteral("/usr/lib/iraf/noao/lib/linelists");
}
QString CDebianSources::NeatLineList() const
{
    return Root() + QStringLiteral("/usr/share/neat/complete_line_list");
}
QString CDebianSources::BodrFolder() const
{
    return Root() + QStringLiteral("/usr/share/bodr");
}
QString CDebianSources::PymatgenJson() const
{
    return Root() + QStringLiteral("/usr/lib/python3/dist-packages/pymatgen/core/periodic_table.json");
}

// The file whose presence means that the package is unpacked. A name without a branch of its own
// falls through to pymatgen's file, so a new package needs one here.
QString CDebianSources::FileOf(const QString& package) const
{
    if (package == QLatin1String("kalzium-data"))
        return SpectraXml();
    if (package == QLatin1String("iraf-noao"))
        return LineListFolder() + QStringLiteral("/fear.dat");
    if (package == QLatin1String("neat"))
        return NeatLineList();
    if (package == QLatin1String("bodr"))
        return BodrFolder() + QStringLiteral("/elements.xml");
    return PymatgenJson();
}

// The underscore in the pattern ends the package name, so "neat" does not match a longer name such
// as "neat-doc". Of several files the last in name order is taken; none gives an empty string.
QString CDebianSources::DebOf(const QString& package) const
{
    const QStringList debs = QDir(m_strCache).entryList({package + QStringLiteral("_*.deb")}, QDir::Files, QDir::Name);
    return debs.isEmpty() ? QString() : QDir(m_strCache).filePath(debs.last());
}

void CDebianSources::Fetch(const std::function<void(const QString&)>& log, const QStringList& packages)
{
    if (!QDir().mkpath(m_strCache))
        throw MkDbError(QStringLiteral("Cannot create the cache folder %1.").arg(m_strCache), MkDbError::kFetch);
    for (const QString& package : packages) {
        if (QFile::exists(FileOf(package)))
            continue;
        QString deb = DebOf(package);
        if (deb.isEmpty()) {
            log(QStringLiteral("Downloading %1 ...").arg(package));
            // apt-get download writes to the current folder, which is why it runs in the cache.
            Run(QStringLiteral("apt-get"), {QStringLiteral("download"), package}, m_strCache);
            deb = DebOf(package);
            if (deb.isEmpty())
                throw MkDbError(
                    QStringLiteral("apt-get download %1 left no package file in %2.").arg(package, m_strCache),
                    MkDbError::kFetch);
        }
        log(QStringLiteral("Unpacking %1 ...").arg(QDir(m_strCache).relativeFilePath(deb)));
        Run(QStringLiteral("dpkg"), {QStringLiteral("-x"), deb, Root()}, m_strCache);
        // dpkg can succeed on a package that keeps its data elsewhere, so the file itself is
        // checked again.
        if (!QFile::exists(FileOf(package)))
            throw MkDbError(QStringLiteral("%1 holds no %2.").arg(deb, FileOf(package)), MkDbError::kFetch);
    }
}

QString CDebianSources::Versions(const QStringList& packages) const
{
    QStringList parts;
    for (const QString& package : packages) {
        // For "kalzium-data_4%3a22.12.3-1_amd64.deb" the second field is "4%3a22.12.3-1", decoded
        // to "4:22.12.3-1". Just the last suffix is cut, so the dots of the version survive. A
        // package without a file yields a single empty field and is left out.
        const QString deb = QFileInfo(DebOf(package)).completeBaseName(); // package_version_arch
        const QStringList fields = deb.split(QLatin1Char('_'));
        if (fields.size() >= 2)
            parts << package + QLatin1Char(' ') + QUrl::fromPercentEncoding(fields[1].toLatin1());
    }
    return parts.join(QStringLiteral(", "));
}
