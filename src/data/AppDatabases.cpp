// Finding, opening, checking, compacting and closing the program's databases.
#include "data/AppDatabases.h"

#include "data/Schema.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "platform/dao/Dao.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

CAppDatabases::CAppDatabases(const QString& programFolder, const QString& programFile)
    : m_strProgramFolder(programFolder), m_strProgramFile(programFile)
{
}

CAppDatabases::~CAppDatabases() = default;

QString CAppDatabases::LinesDbPath() const { return m_strProgramFolder + QStringLiteral("/Tarvo.dat"); }
QString CAppDatabases::FiltersDbPath() const { return m_strProgramFolder + QStringLiteral("/Setting.dat"); }
QString CAppDatabases::FiltersScratchPath() const { return m_strProgramFolder + QStringLiteral("/Setting.$$$"); }

QString CAppDatabases::WorkgroupFilePath() const
{
    // The program file with its extension replaced: the help file's name, and
    // from it the workgroup file's. Only the extension changes, so a folder
    // whose name holds ".hlp" is left alone.
    const QFileInfo program(m_strProgramFile);
    const QString dir = program.path();
    const QString name = program.suffix().isEmpty() ? program.fileName() : program.completeBaseName();
    return dir + QLatin1Char('/') + name + QStringLiteral(".mdw");
}

void CAppDatabases::SetWorkgroupFile(const QString& path)
{
    try {
        AfxDaoInit();
    } catch (...) {
        // A second attempt stands for the newer engine version the original
        // program falls back to.
        try {
            AfxDaoInit();
        } catch (...) {
            TarvoMessageBox(QStringLiteral("Cann't initialize DAO!!! Error!!!"), QStringLiteral("Tarvolin Error"), MB_OK);
            return;
        }
    }
    AfxDaoGetEngine()->SetSystemDB(path);
}

CDaoWorkspace* CAppDatabases::AllocWorkspace()
{
    m_workspace = std::make_unique<CDaoWorkspace>();
    return m_workspace.get();
}

void CAppDatabases::FreeWorkspace()
{
    m_workspace.reset();
}

bool CAppDatabases::CreateUserWorkspace(const QString& user, const QString& password)
{
    if (!m_workspace)
        AllocWorkspace();
    try {
        m_workspace->Create(QStringLiteral("Current user workspace"), user, password);
    } catch (const CDaoException& e) {
        if ((e.GetErrorCode() & 0xFFFF) == DaoError::BadAccount)
            AfxMessageBox(61282, MB_ICONEXCLAMATION);
        else
            AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CAppDatabases::Open(const QString& linesPassword)
{
    if (!m_workspace)
        AllocWorkspace();
    m_linesDb = std::make_unique<CDaoDatabase>(m_workspace.get());
    m_filtersDb = std::make_unique<CDaoDatabase>(m_workspace.get());
    CDaoDatabase* linesDb = m_linesDb.get();
    CDaoDatabase* filtersDb = m_filtersDb.get();
    try {
        linesDb->Open(LinesDbPath(), false, true, QStringLiteral(";pwd=") + linesPassword);
        filtersDb->Open(FiltersDbPath(), false, false, QString());
        CDaoTableDefInfo info;
        const struct {
            CDaoDatabase* db;
            const char* table;
        } checks[] = {
            {linesDb, Schema::kElementLines}, {linesDb, Schema::kElements},  {linesDb, Schema::kWaveLengths},
            {filtersDb, Schema::kFilters},    {filtersDb, Schema::kGroupElem}, {linesDb, Schema::kPropertyEn},
            {linesDb, Schema::kPropertyRu},
        };
        for (const auto& check : checks)
            check.db->GetTableDefInfo(QString::fromLatin1(check.table), info, AFX_DAO_PRIMARY_INFO);
    } catch (const CDaoException& e) {
        const QString text = QStringLiteral("%1\nDatabase: %2\nSetting: %3\nError:\n%4")
                                 .arg(LoadResString(61248), LinesDbPath(), FiltersDbPath(), e.GetDescription());
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

namespace {
// Compacts the filters database in place. The compacted copy is written to
// the scratch file and renamed over "Setting.dat", so a usable file exists at
// every moment; the file's mode and owner are restored afterwards. Any
// failure (another program holds the file, a full disk, an engine error)
// leaves the old file as it was.
void CompactFiltersDatabase(const QString& path, const QString& scratch)
{
    struct stat before {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &before) != 0)
        return;
    try {
        CDaoWorkspace::CompactDatabase(path, path, QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0"), 0, scratch);
    } catch (const CDaoException&) {
        QFile::remove(scratch);
        return;
    }
    ::chmod(name.constData(), before.st_mode & 07777);
    if (::geteuid() == 0 && ::chown(name.constData(), before.st_uid, before.st_gid) != 0)
        return; // the mode is restored; an owner that cannot be set stays the compactor's
}
} // namespace

void CAppDatabases::Close()
{
    if (m_linesDb && m_linesDb->IsOpen())
        m_linesDb->Close();
    if (m_filtersDb && m_filtersDb->IsOpen())
        m_filtersDb->Close();
    if (m_workspace) {
        if (m_workspace->IsOpen())
            m_workspace->Close();
        if (QFileInfo::exists(FiltersDbPath()))
            CompactFiltersDatabase(FiltersDbPath(), FiltersScratchPath());
    }
    m_linesDb.reset();
    m_filtersDb.reset();
    m_workspace.reset();
}

void GrantCreateTablesRight(CDaoDatabase& filtersDb)
{
    const short count = filtersDb.GetContainerCount();
    for (short i = 0; i < count; ++i) {
        CDaoContainer container = filtersDb.GetContainer(i);
        if (container.GetName() == QLatin1String("Tables")) {
            container.SetInherit(true);
            container.SetPermissions(dbSecCreate);
        }
    }
}
