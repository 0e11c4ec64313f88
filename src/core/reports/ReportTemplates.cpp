#include "reports/ReportTemplates.h"

#include "resources/ResourceIds.h"

#include <QDir>
#include <QFileInfo>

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
    return k < 5 ? ID_REPORT_1 + static_cast<unsigned>(k) : ID_REPORT_6 + static_cast<unsigned>(k - 5);
}

int IndexOf(unsigned command)
{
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
    int n = 0;
    for (const QString& file : TemplateFiles(folder)) {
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
    for (const QString& file : TemplateFiles(folder)) {
        const QFileInfo info(file);
        if (info.completeBaseName() == title)
            return QDir(folder).filePath(file);
    }
    return path;
}

QString MenuCaption(const QString& title)
{
    QString caption = title;
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption;
}

} // namespace ReportTemplates
