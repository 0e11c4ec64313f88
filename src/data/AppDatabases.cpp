// Finding, opening, checking, compacting and closing the databases of the
// application object.
#include "app/TarvoApp.h"

#include "data/Schema.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "platform/dao/Dao.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

QString CTarvoApp::LinesDbPath() const { return m_strProgramFolder + QStringLiteral("/Tarvo.dat"); }
QString CTarvoApp::FiltersDbPath() const { return m_strProgramFolder + QStringLiteral("/Setting.dat"); }
QString CTarvoApp::FiltersScratchPath() const { return m_strProgramFolder + QStringLiteral("/Setting.$$$"); }

QString CTarvoApp::GetWorkgroupFilePath() const
{
    // The program file with its extension replaced: the help file's name, and
    // from it the workgroup file's. Only the extension changes, so a folder
    // whose name holds ".hlp" is left alone.
    const QFileInfo program(m_strProgramFile);
    const QString dir = program.path();
    const QString name = program.suffix().isEmpty() ? program.fileName() : program.completeBaseName();
    return dir + QLatin1Char('/') + name + QStringLiteral(".mdw");
}

void CTarvoApp::SetWorkgroupFile(const QString& path)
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

CDaoWorkspace* CTarvoApp::AllocWorkspace()
{
    m_workspace = std::make_unique<CDaoWorkspace>();
    m_pWorkspace = m_workspace.get();
    return m_pWorkspace;
}

void CTarvoApp::FreeWorkspace()
{
    m_workspace.reset();
    m_pWorkspace = nullptr;
}

bool CTarvoApp::CreateUserWorkspace(const QString& user, const QString& password)
{
    if (!m_pWorkspace)
        AllocWorkspace();
    try {
        m_pWorkspace->Create(QStringLiteral("Current user workspace"), user, password);
    } catch (const CDaoException& e) {
        if ((e.GetErrorCode() & 0xFFFF) == DaoError::BadAccount)
            AfxMessageBox(61282, MB_ICONEXCLAMATION);
        else
            AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CTarvoApp::OpenDatabases()
{
    BeginBusy();
    if (!m_pWorkspace)
        AllocWorkspace();
    m_linesDb = std::make_unique<CDaoDatabase>(m_pWorkspace);
    m_filtersDb = std::make_unique<CDaoDatabase>(m_pWorkspace);
    m_pLinesDB = m_linesDb.get();
    m_pFiltersDB = m_filtersDb.get();
    try {
        m_pLinesDB->Open(LinesDbPath(), false, true, QStringLiteral(";pwd=") + LinesDbPassword());
        m_pFiltersDB->Open(FiltersDbPath(), false, false, QString());
        CDaoTableDefInfo info;
        const struct {
            CDaoDatabase* db;
            const char* table;
        } checks[] = {
            {m_pLinesDB, Schema::kElementLines}, {m_pLinesDB, Schema::kElements},  {m_pLinesDB, Schema::kWaveLengths},
            {m_pFiltersDB, Schema::kFilters},    {m_pFiltersDB, Schema::kGroupElem}, {m_pLinesDB, Schema::kPropertyEn},
            {m_pLinesDB, Schema::kPropertyRu},
        };
        for (const auto& check : checks)
            check.db->GetTableDefInfo(QString::fromLatin1(check.table), info, AFX_DAO_PRIMARY_INFO);
    } catch (const CDaoException& e) {
        const QString text = QStringLiteral("%1\nDatabase: %2\nSetting: %3\nError:\n%4")
                                 .arg(LoadResString(61248), LinesDbPath(), FiltersDbPath(), e.GetDescription());
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        m_bInSystem = false;
        EndBusy();
        return false;
    }
    m_bInSystem = true;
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

void CTarvoApp::CloseDatabases()
{
    if (m_pLinesDB && m_pLinesDB->IsOpen())
        m_pLinesDB->Close();
    if (m_pFiltersDB && m_pFiltersDB->IsOpen())
        m_pFiltersDB->Close();
    if (m_pWorkspace) {
        if (m_pWorkspace->IsOpen())
            m_pWorkspace->Close();
        if (QFileInfo::exists(FiltersDbPath()))
            CompactFiltersDatabase(FiltersDbPath(), FiltersScratchPath());
    }
    m_linesDb.reset();
    m_filtersDb.reset();
    m_workspace.reset();
    m_pLinesDB = nullptr;
    m_pFiltersDB = nullptr;
    m_pWorkspace = nullptr;
}

void CTarvoApp::GrantCreateTables()
{
    const short count = m_pFiltersDB->GetContainerCount();
    for (short i = 0; i < count; ++i) {
        CDaoContainer container = m_pFiltersDB->GetContainer(i);
        if (container.GetName() == QLatin1String("Tables")) {
            container.SetInherit(true);
            container.SetPermissions(dbSecCreate);
        }
    }
}
