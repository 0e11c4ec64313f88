/*
 * Lists the "*.wri" files of one or more folders and turns them into titles, menu positions and
 * paths. Each call reads the disk again, so the results follow the folders' current files. List
 * gives a title its position, CommandOf and IndexOf translate between position and menu command,
 * and PathOf leads from the title back to a file. A position therefore means the same template
 * only while the listed files stay the same.
 */
#include "reports/ReportTemplates.h"

#include "resources/ResourceIds.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace ReportTemplates {

namespace {
const QString kSuffix = QStringLiteral("wri");

QStringList TemplateFiles(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    // The name filter matches without regard to case, as the original file
    // system did.
    return QDir(folder).entryList({QStringLiteral("*.") + kSuffix}, QDir::Files | QDir::Readable,
                                  QDir::Name | QDir::IgnoreCase);
}

QString Folder(const QString& base)
{
    // An empty base gives the relative path "Reports/", which is resolved against the current
    // directory.
    QString path = base;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + QStringLiteral("Reports/");
}
} // namespace

unsigned CommandOf(int k)
{
    if (k < 0 || k >= kMaxTemplates)
        return 0;
    // k = 4 gives ID_REPORT_1 + 4 and k = 5 gives ID_REPORT_6, so the ids within each block of
    // five must be consecutive.
    return k < 5 ? ID_REPORT_1 + static_cast<unsigned>(k) : ID_REPORT_6 + static_cast<unsigned>(k - 5);
}

int IndexOf(unsigned command)
{
    // Searching through CommandOf keeps the layout of the two id blocks in one place.
    for (int k = 0; k < kMaxTemplates; ++k)
        if (CommandOf(k) == command)
            return k;
    return -1;
}

bool HasTemplates(const QString& folder)
{
    return !TemplateFiles(folder).isEmpty();
}

QString FindFolder(const QString& startDir, const QString& programFolder)
{
    const QString start = Folder(startDir);
    if (HasTemplates(start))
        return start;
    const QString program = Folder(programFolder);
    if (!programFolder.isEmpty() && HasTemplates(program))
        return program;
    return start;
}

int List(const QString& folder, TemplateNames& names)
{
    return List(QStringList{folder}, names);
}

int List(const QStringList& folders, TemplateNames& names)
{
    QStringList files;
    QSet<QString> titles;
    for (const QString& folder : folders) {
        for (const QString& file : TemplateFiles(folder)) {
            // Only the last extension is cut: "a.b.wri" has the title "a.b". Titles are compared
            // with case, so "Lines" and "lines" both stay in the list.
            const QString title = QFileInfo(file).completeBaseName();
            if (!titles.contains(title)) {
                titles.insert(title);
                files << file;
            }
        }
    }
    // The order the folder listing gives, over all folders.
    std::stable_sort(files.begin(), files.end(),
                     [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    int n = 0;
    for (const QString& file : files) {
        if (n == kMaxTemplates)
            break;
        names[static_cast<size_t>(n++)] = QFileInfo(file).completeBaseName();
    }
    for (int k = n; k < kMaxTemplates; ++k)
        names[static_cast<size_t>(k)].clear();
    return n;
}

QString PathOf(const QString& folder, const QString& title)
{
    const QString path = QDir(folder).filePath(title + QLatin1Char('.') + kSuffix);
    if (QFileInfo::exists(path))
        return path;
    // Reached when the exact name does not exist; the listing ignores the suffix's case, but the
    // title must match exactly.
    for (const QString& file : TemplateFiles(folder)) {
        const QFileInfo info(file);
        if (info.completeBaseName() == title)
            return QDir(folder).filePath(file);
    }
    // The returned path may name no file, which is why the overload for several folders checks
    // that it exists.
    return path;
}

QString PathOf(const QStringList& folders, const QString& title)
{
    for (const QString& folder : folders) {
        const QString path = PathOf(folder, title);
        if (QFileInfo::exists(path))
            return path;
    }
    // For an empty list, value(0) gives an empty folder name instead of reading out of range.
    return PathOf(folders.value(0), title);
}

QString MenuCaption(const QString& title)
{
    QString caption = title;
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption;
}

} // namespace ReportTemplates
