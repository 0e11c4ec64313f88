#include "data/ProgramFiles.h"

#include "Dao.h"
#include "Workgroup.h"
#include "data/Schema.h"
#include "platform/ResourceString.h"
#include "platform/Settings.h"
#include "reports/ReportTemplates.h"
#include "resources/ResourceIds.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <functional>
#include <unistd.h>

namespace {
const QString kLinesFile = QStringLiteral("Tarvo.dat");
const QString kFiltersFile = QStringLiteral("Setting.dat");
const QString kFiltersScratch = QStringLiteral("Setting.$$$");

QString InFolder(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

QString WithSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Makes the file through make(scratch) under a scratch name in the same
// folder, then puts it in place with link(), which never replaces a file
// that another copy of the program made meanwhile (that one is kept).
QString MakeInPlace(const QString& target, const std::function<void(const QString&)>& make,
                    QFile::Permissions permissions = {})
{
    const QString scratch = target + QStringLiteral(".%1.new").arg(QCoreApplication::applicationPid());
    QFile::remove(scratch);
    QString error;
    try {
        make(scratch);
        if (permissions && !QFile::setPermissions(scratch, permissions))
            error = SystemError();
    } catch (const CDaoException& e) {
        error = e.GetDescription();
    }
    if (error.isEmpty() && ::link(QFile::encodeName(scratch).constData(), QFile::encodeName(target).constData()) != 0 &&
        errno != EEXIST)
        error = SystemError();
    QFile::remove(scratch);
    return error.isEmpty() ? QString() : LoadResString(IDS_DATA_FILE_NOT_MADE).arg(target, error);
}

void MakeFiltersDatabase(const QString& path)
{
    CDaoDatabase db;
    db.Create(path);
    for (const QString& sql : Schema::FiltersDatabaseStatements())
        db.Execute(sql);
    db.Execute(
        QStringLiteral("INSERT INTO [About] ([Version]) VALUES ('%1')").arg(SqlQuote(QLatin1String(TARVO_VERSION))));
    db.Close();
}
} // namespace

CProgramFiles CProgramFiles::Portable(const QString& programFolder, const QString& programFile)
{
    CProgramFiles files;
    files.m_strProgramFile = programFile;
    files.m_strProgramFolder = programFolder;
    files.m_strShareFolder = programFolder;
    files.m_strDataFolder = programFolder;
    return files;
}

CProgramFiles CProgramFiles::Locate(const QString& programFile, const DataPlaces& places)
{
    const QString programFolder = QFileInfo(programFile).absolutePath();
    CProgramFiles files = Portable(programFolder, programFile);
    // A program with a lines database beside it is a portable copy; so is one
    // without a share folder, whose log-on then names the missing file next
    // to the program as it always did.
    const QString share = QDir::cleanPath(programFolder + QStringLiteral("/../share/") + QLatin1String(kFolderName));
    if (QFileInfo::exists(InFolder(programFolder, kLinesFile)) || !QFileInfo(share).isDir())
        return files;

    files.m_layout = Layout::Installed;
    files.m_strShareFolder = share;
    files.m_strDataFolder = InFolder(QDir::cleanPath(places.userDataHome), QLatin1String(kFolderName));
    if (!places.sharedFolder.isEmpty()) {
        // A relative folder would depend on where the program was started.
        if (QDir::isAbsolutePath(places.sharedFolder)) {
            files.m_strDataFolder = QDir::cleanPath(places.sharedFolder);
            files.m_bShared = true;
        } else {
            files.m_strRefusedSetting = places.sharedFolder;
        }
    }
    return files;
}

CProgramFiles::DataPlaces CProgramFiles::SystemDataPlaces()
{
    DataPlaces places;
    places.userDataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The XDG rule: a relative $XDG_DATA_HOME is not taken.
    if (!QDir::isAbsolutePath(places.userDataHome))
        places.userDataHome = QDir::homePath() + QStringLiteral("/.local/share");
    // Read from the user's settings, which fall back to the system-wide file.
    places.sharedFolder = TarvoSettings::GetProfileString(QLatin1String(kDataFolderEntry)).trimmed();
    return places;
}

CProgramFiles CProgramFiles::OfRunningProgram()
{
    return Locate(QCoreApplication::applicationFilePath(), SystemDataPlaces());
}

QString CProgramFiles::LinesDbPath() const
{
    return InFolder(m_strShareFolder, kLinesFile);
}

QString CProgramFiles::FiltersDbPath() const
{
    return InFolder(m_strDataFolder, kFiltersFile);
}

QString CProgramFiles::FiltersScratchPath() const
{
    return InFolder(m_strDataFolder, kFiltersScratch);
}

QString CProgramFiles::WorkgroupFilePath() const
{
    // The program file with its extension replaced: the help file's name, and
    // from it the workgroup file's. Only the extension changes, so a folder
    // whose name holds ".hlp" is left alone.
    const QFileInfo program(m_strProgramFile);
    const QString name = program.suffix().isEmpty() ? program.fileName() : program.completeBaseName();
    const QString folder = IsInstalled() ? m_strDataFolder : program.path();
    return InFolder(folder, name + QStringLiteral(".mdw"));
}

QStringList CProgramFiles::ReportsFolders(const QString& startDir) const
{
    if (!IsInstalled())
        return {ReportTemplates::FindFolder(startDir, m_strProgramFolder)};
    return {WithSlash(InFolder(m_strDataFolder, QStringLiteral("Reports"))),
            WithSlash(InFolder(m_strShareFolder, QStringLiteral("Reports")))};
}

QString CProgramFiles::PrepareDataFolder() const
{
    if (!IsInstalled())
        return QString();
    QStringList problems;
    if (!m_strRefusedSetting.isEmpty())
        problems << LoadResString(IDS_DATA_FOLDER_SETTING_RELATIVE).arg(m_strRefusedSetting, m_strDataFolder);
    if (m_bShared) {
        // A laboratory's folder is made by its administrator, who decides who
        // may write there.
        if (!QFileInfo(m_strDataFolder).isDir()) {
            problems << LoadResString(IDS_SHARED_DATA_FOLDER_MISSING).arg(m_strDataFolder);
            return problems.join(QLatin1Char('\n'));
        }
    } else if (!QFileInfo(m_strDataFolder).isDir()) {
        // The user's own folder holds password hashes: the user's alone.
        if (!QDir().mkpath(m_strDataFolder) ||
            !QFile::setPermissions(m_strDataFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            problems << LoadResString(IDS_DATA_FOLDER_NOT_MADE).arg(m_strDataFolder, SystemError());
            return problems.join(QLatin1Char('\n'));
        }
    }
    if (!QFileInfo::exists(FiltersDbPath())) {
        const QString problem = MakeInPlace(FiltersDbPath(), MakeFiltersDatabase);
        if (!problem.isEmpty())
            problems << problem;
    }
    if (!QFileInfo::exists(WorkgroupFilePath())) {
        // In a shared folder the modes follow the folder's rules (umask,
        // group), since every user of the laboratory opens the file.
        const QFile::Permissions own = m_bShared ? QFile::Permissions() : (QFile::ReadOwner | QFile::WriteOwner);
        const QString problem = MakeInPlace(
            WorkgroupFilePath(), [](const QString& path) { CDaoWorkgroup::CreateFile(path); }, own);
        if (!problem.isEmpty())
            problems << problem;
    }
    return problems.join(QLatin1Char('\n'));
}
