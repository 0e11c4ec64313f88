// Finding, opening, checking, compacting and closing the program's databases.
#include "data/AppDatabases.h"

#include "Dao.h"
#include "data/LinesVersion.h"
#include "data/Schema.h"
#include "data/SchemaCheck.h"
#include "data/ScratchDatabase.h"
#include "data/ServerSchema.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "platform/WaitCursor.h"
#include "resources/ResourceIds.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>
#include <unistd.h>

CAppDatabases::CAppDatabases(const CProgramFiles& files) : m_files(files) {}

CAppDatabases::~CAppDatabases() = default;

QString CAppDatabases::LinesDbPath() const
{
    return m_files.LinesDbPath();
}
QString CAppDatabases::FiltersDbPath() const
{
    return m_files.FiltersDbPath();
}
QString CAppDatabases::FiltersDbName() const
{
    return m_place.bServer ? m_place.server.Display() : FiltersDbPath();
}

CDaoDatabase* CAppDatabases::ScratchDb() const
{
    if (!m_place.bServer)
        return m_filtersDb.get();
    return m_scratch ? m_scratch->Database() : nullptr;
}

QString CAppDatabases::FiltersScratchPath() const
{
    return m_files.FiltersScratchPath();
}

QString CAppDatabases::WorkgroupFilePath() const
{
    return m_files.WorkgroupFilePath();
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
            TarvoMessageBox(QStringLiteral("Cann't initialize DAO!!! Error!!!"), QStringLiteral("Tarvolin Error"),
                            MB_OK);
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
        if (m_place.bServer) {
            // Reaching a server can take a while; the message comes after.
            const CWaitCursor wait;
            m_workspace->CreateOnServer(QStringLiteral("Current user workspace"), m_place.server, user, password);
        } else {
            m_workspace->Create(QStringLiteral("Current user workspace"), user, password);
        }
    } catch (const CDaoException& e) {
        if ((e.GetErrorCode() & 0xFFFF) == DaoError::BadAccount)
            AfxMessageBox(IDS_INVALID_LOGON, MB_ICONEXCLAMATION);
        else
            AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

namespace {
// The tables the program needs, in the order they are checked, and the
// message that names a missing one with its file.
const char* const kLinesTables[] = {Schema::kElementLines, Schema::kElements, Schema::kWaveLengths, Schema::kPropertyEn,
                                    Schema::kPropertyRu};
const char* const kFiltersTables[] = {Schema::kFilters, Schema::kGroupElem};

[[noreturn]] void ThrowMissingTable(unsigned stringId, const QString& path, const QString& table,
                                    const QString& engineText)
{
    const QString named = LoadResString(stringId).arg(path, table);
    throw CDaoException(DaoError::ItemNotFound, engineText.isEmpty() ? named : engineText + QLatin1Char('\n') + named);
}

// Opens one of the two databases. A file that refuses the password may be
// the other database given in this one's place: when it lacks one of this
// role's tables, the message says which, not that the password is wrong.
template <size_t N>
void OpenInRole(CDaoDatabase& db, const QString& path, bool readOnly, const QString& connect,
                const char* const (&tables)[N], unsigned missingStringId)
{
    try {
        db.Open(path, false, readOnly, connect);
    } catch (const CDaoException& e) {
        if (e.GetErrorCode() != DaoError::BadPassword)
            throw;
        QStringList present;
        try {
            present = CDaoDatabase::TableNamesInFile(path);
        } catch (const CDaoException&) {
            throw e;
        }
        for (const char* table : tables)
            if (!present.contains(QLatin1String(table), Qt::CaseInsensitive))
                ThrowMissingTable(missingStringId, path, QLatin1String(table), QString());
        throw;
    }
}
} // namespace

void CAppDatabases::CheckTablesPresent(CDaoDatabase& linesDb, CDaoDatabase& filtersDb) const
{
    const struct {
        CDaoDatabase* db;
        const char* table;
    } checks[] = {
        {&linesDb, Schema::kElementLines}, {&linesDb, Schema::kElements},    {&linesDb, Schema::kWaveLengths},
        {&filtersDb, Schema::kFilters},    {&filtersDb, Schema::kGroupElem}, {&linesDb, Schema::kPropertyEn},
        {&linesDb, Schema::kPropertyRu},
    };
    CDaoTableDefInfo info;
    for (const auto& check : checks) {
        const QString table = QString::fromLatin1(check.table);
        try {
            check.db->GetTableDefInfo(table, info, AFX_DAO_PRIMARY_INFO);
        } catch (const CDaoException& e) {
            if (e.GetErrorCode() != DaoError::ItemNotFound)
                throw;
            const bool lines = check.db == &linesDb;
            ThrowMissingTable(lines ? IDS_LINES_TABLE_MISSING : IDS_FILTERS_TABLE_MISSING,
                              lines ? LinesDbPath() : FiltersDbName(), table, e.GetDescription());
        }
    }
}

void CAppDatabases::OpenOnServer(CDaoDatabase& linesDb, CDaoDatabase& filtersDb)
{
    // The server's schema is made by its set-up and kept by its owner: the
    // log-on checks that the tables are there and leaves them as they are
    // (no check of pages, no columns added, no compaction).
    filtersDb.Open(m_place.server.Uri(), false, false, QString());
    linesDb.CheckIntegrity();
    CheckTablesPresent(linesDb, filtersDb);
    SchemaCheck::CheckLinesColumns(linesDb, LinesDbPath());
    filtersDb.Listen(QLatin1String(ServerSchema::kChangesChannel));
}

bool CAppDatabases::Open(const QString& linesPassword)
{
    m_bOpened = false;
    if (!m_workspace)
        AllocWorkspace();
    m_linesDb = std::make_unique<CDaoDatabase>(m_workspace.get());
    m_filtersDb = std::make_unique<CDaoDatabase>(m_workspace.get());
    CDaoDatabase* linesDb = m_linesDb.get();
    CDaoDatabase* filtersDb = m_filtersDb.get();
    const bool server = m_place.bServer;
    try {
        OpenInRole(*linesDb, LinesDbPath(), true, QStringLiteral(";pwd=") + linesPassword, kLinesTables,
                   IDS_LINES_TABLE_MISSING);
        if (server) {
            OpenOnServer(*linesDb, *filtersDb);
            m_scratch = std::make_unique<CScratchDatabase>();
            m_scratch->Open();
            m_bOpened = true;
            return true;
        }
        OpenInRole(*filtersDb, FiltersDbPath(), false, QString(), kFiltersTables, IDS_FILTERS_TABLE_MISSING);
        // The program writes the filters database: a damaged one is refused
        // before anything is written into it. A damaged lines database would
        // let searches fail on it (or find less than it holds) later.
        filtersDb->CheckIntegrity();
        linesDb->CheckIntegrity();
        CheckTablesPresent(*linesDb, *filtersDb);
        SchemaCheck::CheckLinesColumns(*linesDb, LinesDbPath());
        SchemaCheck::CheckFiltersColumns(*filtersDb, FiltersDbPath());

        // The file is a sound filters database: it is opened again, after
        // its open generation has grown when no other running copy has it
        // open, and gets the columns later versions added.
        filtersDb->Close();
        CDaoDatabase::StartGenerationIfUnused(FiltersDbPath());
        filtersDb->Open(FiltersDbPath(), false, false, QString());
        SchemaCheck::AddMissingColumns(*filtersDb);
    } catch (const CDaoException& e) {
        const QString text =
            QStringLiteral("%1\nDatabase: %2\nSetting: %3\nError:\n%4")
                .arg(LoadResString(IDS_ENTER_SYSTEM_ERROR), LinesDbPath(), FiltersDbName(), e.GetDescription());
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return false;
    }
    m_bOpened = true;
    return true;
}

QString CAppDatabases::LinesVersionWarning() const
{
    if (!m_place.bServer || !m_bOpened)
        return QString();
    try {
        return LinesVersion::Warning(LinesVersion::Read(*m_linesDb), ServerLinesVersion(*m_filtersDb));
    } catch (const CDaoException&) {
        // A version that cannot be read is no reason to refuse the log-on.
        return QString();
    }
}

namespace {
// Compacts the filters database in place. The compacted copy is written to
// the scratch file and renamed over "Setting.dat", so a usable file exists at
// every moment; the file's mode and owner are restored afterwards. Any
// failure (another program holds the file, a full disk, an engine error)
// leaves the old file as it was, and no scratch file. A "Setting.dat" that is
// a symbolic link stays one: the file it names is compacted, with its
// scratch file in that file's folder (where the rename can take place).
void CompactFiltersDatabase(const QString& path, const QString& scratch)
{
    QString file = path;
    QString scratchFile = scratch;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        file = info.canonicalFilePath();
        if (file.isEmpty())
            return; // a link to nothing
        const QFileInfo target(file);
        scratchFile = target.absolutePath() + QLatin1Char('/') + target.completeBaseName() + QLatin1Char('.') +
                      QFileInfo(scratch).suffix();
    }
    struct stat before {};
    const QByteArray name = QFile::encodeName(file);
    if (::stat(name.constData(), &before) != 0)
        return;
    try {
        CDaoWorkspace::CompactDatabase(file, file, QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0"), 0, scratchFile);
    } catch (const CDaoException&) {
        return;
    }
    ::chmod(name.constData(), before.st_mode & 07777);
    if (::geteuid() == 0 && ::chown(name.constData(), before.st_uid, before.st_gid) != 0)
        return; // the mode is restored; an owner that cannot be set stays the compactor's
}
} // namespace

void CAppDatabases::Close()
{
    m_scratch.reset();
    if (m_linesDb && m_linesDb->IsOpen())
        m_linesDb->Close();
    if (m_filtersDb && m_filtersDb->IsOpen())
        m_filtersDb->Close();
    if (m_workspace) {
        if (m_workspace->IsOpen())
            m_workspace->Close();
        // Only a file this log-on opened and checked is compacted: a
        // compaction rewrites the file, and one that was refused (damaged,
        // empty, another kind of database) must stay as the user has it.
        if (m_bOpened && !m_place.bServer && QFileInfo::exists(FiltersDbPath()))
            CompactFiltersDatabase(FiltersDbPath(), FiltersScratchPath());
    }
    m_bOpened = false;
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
