#include "DaoDatabase.h"

#include "DaoEngine.h"
#include "DaoException.h"
#include "DaoPassword.h"
#include "DaoRecordset.h"
#include "DaoWorkspace.h"
#include "FileLock.h"
#include "PgConnection.h"
#include "ServerAddress.h"
#include "SqlRewrite.h"
#include "SqliteUtil.h"
#include "Workgroup.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using daosql::Statement;

namespace {
const char* const kContainers[] = {"Databases", "Relationships", "Tables"};
// Lines of the engine's findings a damaged file's message gives at most.
constexpr int kMaxIntegrityFindings = 5;

// Tables of the layer itself, never shown as table definitions.
bool IsInternalTable(const QString& name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
           name.compare(QLatin1String("DaoSysInfo"), Qt::CaseInsensitive) == 0 ||
           name.startsWith(QLatin1String("__dao_"), Qt::CaseInsensitive);
}

quint32 BigEndian32(const unsigned char* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// Checks the file header before SQLite sees the file, so that a foreign or
// truncated file is reported as such instead of failing later in a query.
void CheckHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        CDaoException::Throw(DaoError::CannotOpenFile, path);
    const qint64 size = f.size();
    const QByteArray header = f.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        CDaoException::Throw(DaoError::UnrecognizedFormat, path);
    const auto* h = reinterpret_cast<const unsigned char*>(header.constData());
    qint64 pageSize = (h[16] << 8) | h[17];
    if (pageSize == 1)
        pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 || size % pageSize != 0)
        CDaoException::Throw(DaoError::CorruptDatabase, path);
    const quint32 changeCounter = BigEndian32(h + 24);
    const quint32 pages = BigEndian32(h + 28);
    const quint32 validFor = BigEndian32(h + 92);
    if (pages != 0 && validFor == changeCounter && size < qint64(pages) * pageSize)
        CDaoException::Throw(DaoError::CorruptDatabase, path);
}

const char* const kGenerationKey = "generation";

// The open generation a connection finds in the file; 0 without one.
long long ReadGeneration(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    long long generation = 0;
    if (sqlite3_prepare_v2(db, "SELECT Value FROM DaoSysInfo WHERE Key=?", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, kGenerationKey, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW)
            generation = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    return generation;
}

bool IsReadOnlyOnDisk(const QString& path)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) != 0)
        return true;
    // The write bits stand for the file's read-only attribute, also for root.
    return (st.st_mode & 0222) == 0 || ::access(name.constData(), W_OK) != 0;
}
} // namespace

CDaoDatabase::CDaoDatabase(CDaoWorkspace* workspace) : m_pWorkspace(workspace ? workspace : CDaoWorkspace::Default()) {}

CDaoDatabase::~CDaoDatabase()
{
    Close();
}

sqlite3* CDaoDatabase::Handle() const
{
    if (m_pServer)
        CDaoException::Throw(DaoError::InvalidOperation);
    if (!m_db)
        CDaoException::Throw(DaoError::ObjectClosed);
    return m_db;
}

dao::PgConnection& CDaoDatabase::ServerConnection() const
{
    if (!m_pServer)
        CDaoException::Throw(DaoError::ObjectClosed);
    return *m_pServer;
}

void CDaoDatabase::Open(const QString& path, bool exclusive, bool readOnly, const QString& connect)
{
    if (dao::ServerAddress::IsServerUri(path)) {
        Close();
        if (!m_pWorkspace->IsOpen() || !m_pWorkspace->IsServer())
            CDaoException::Throw(DaoError::ObjectClosed);
        const dao::ServerAddress address = dao::ServerAddress::FromUri(path);
        if (address != m_pWorkspace->Server())
            throw CDaoException(DaoError::ServerUnreachable,
                                QStringLiteral("The database %1 is not on the server %2 of this log-on.")
                                    .arg(address.Display(), m_pWorkspace->Server().Display()));
        m_pServer = m_pWorkspace->ServerConnection();
        m_bReadOnly = readOnly;
        m_strPath = path;
        m_strCanonicalPath = address.Uri();
        m_pWorkspace->RegisterDatabase(this);
        return;
    }
    OpenFile(path, exclusive, readOnly, false);
    try {
        bool hasPwd = false;
        const QString pwd = DaoPassword::FromConnect(connect, &hasPwd);
        if (!DaoPassword::Check(m_db, pwd, hasPwd))
            CDaoException::Throw(DaoError::BadPassword, path);
    } catch (...) {
        Close();
        throw;
    }
}

void CDaoDatabase::Create(const QString& path)
{
    if (QFileInfo::exists(path))
        CDaoException::Throw(DaoError::DatabaseExists, path);
    OpenFile(path, false, false, true);
}

void CDaoDatabase::OpenFile(const QString& path, bool exclusive, bool readOnly, bool create)
{
    Close();
    if (!m_pWorkspace->IsOpen())
        CDaoException::Throw(DaoError::ObjectClosed);
    if (!create) {
        if (!QFileInfo(path).isFile())
            CDaoException::Throw(DaoError::FileNotFound, path);
        if (!readOnly && IsReadOnlyOnDisk(path))
            CDaoException::Throw(DaoError::CannotOpenFile, path);
    }

    auto lock = std::make_unique<dao::FileLock>();
    if (create) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            CDaoException::Throw(DaoError::CannotOpenFile, path);
    }
    if (!lock->Acquire(path, exclusive ? dao::FileLock::Exclusive : dao::FileLock::Shared,
                       CDaoEngine::Instance().BusyTimeoutMs()))
        CDaoException::Throw(DaoError::FileInUse, path);
    if (!create)
        CheckHeader(path);

    // URI names are taken for attached databases only (AttachReadOnly); a
    // plain path keeps its meaning.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        CDaoException::Throw(DaoError::CannotOpenFile, path);
    }
    daosql::SetBusyTimeout(db, CDaoEngine::Instance().BusyTimeoutMs());
    sqlite3_extended_result_codes(db, 1);
    try {
        if (exclusive)
            daosql::Exec(db, QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), path);
        daosql::Exec(db, QStringLiteral("PRAGMA cache_size=-16384"), path);
        // Temporary tables and sorts stay in memory: no file traffic for them.
        daosql::Exec(db, QStringLiteral("PRAGMA temp_store=MEMORY"), path);
        // Pages of dropped temporary tables can be given back (ShrinkTemporaryStore).
        daosql::Exec(db, QStringLiteral("PRAGMA temp.auto_vacuum=INCREMENTAL"), path);
        if (create)
            daosql::Exec(db, QStringLiteral("CREATE TABLE DaoSysInfo (Key TEXT PRIMARY KEY, Value TEXT)"), path);
        // Reading the schema proves the file is a database and not damaged.
        Statement st(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), path);
        st.Step();
        if (!readOnly && sqlite3_db_readonly(db, "main") == 1)
            CDaoException::Throw(DaoError::CannotOpenFile, path);
    } catch (const CDaoException& e) {
        sqlite3_close(db);
        if (create)
            QFile::remove(path);
        // Errors of the first read mean the file is not a usable database.
        if (e.GetErrorCode() == DaoError::Generic || e.GetErrorCode() == DaoError::SyntaxError)
            CDaoException::Throw(DaoError::CorruptDatabase, path);
        throw;
    }
    m_db = db;
    m_pLock = std::move(lock);
    m_llGeneration = ReadGeneration(db);
    m_bReadOnly = readOnly;
    m_strPath = path;
    m_strCanonicalPath = QFileInfo(path).canonicalFilePath();
    m_pWorkspace->RegisterDatabase(this);
}

void CDaoDatabase::Close()
{
    const std::vector<CDaoRecordset*> open = m_recordsets;
    for (CDaoRecordset* rs : open)
        rs->Close();
    m_recordsets.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_pServer.reset();
    m_serverKeys.clear();
    m_attachments.clear();
    m_strTempJournalMode.clear();
    m_pLock.reset();
    if (m_pWorkspace)
        m_pWorkspace->UnregisterDatabase(this);
}

void CDaoDatabase::RegisterRecordset(CDaoRecordset* rs)
{
    if (std::find(m_recordsets.begin(), m_recordsets.end(), rs) == m_recordsets.end())
        m_recordsets.push_back(rs);
}

void CDaoDatabase::UnregisterRecordset(CDaoRecordset* rs)
{
    m_recordsets.erase(std::remove(m_recordsets.begin(), m_recordsets.end(), rs), m_recordsets.end());
}

void CDaoDatabase::ReleaseRecordsetStatements()
{
    for (CDaoRecordset* rs : m_recordsets)
        rs->ReleaseStatements();
}

namespace {
struct TableRow {
    QString name;
    bool temporary;
};

std::vector<TableRow> ListTables(sqlite3* db, const QString& path)
{
    std::vector<TableRow> rows;
    Statement st(db,
                 QStringLiteral("SELECT name, 1 FROM sqlite_temp_master WHERE type='table' UNION ALL "
                                "SELECT name, 0 FROM sqlite_master WHERE type='table'"),
                 path);
    while (st.Step()) {
        const QString name = st.Text(0);
        if (!IsInternalTable(name))
            rows.push_back({name, st.Int64(1) != 0});
    }
    return rows;
}

// The table of that name, as ListTables would find it by a comparison
// without regard to case: a temporary one before one of the file. A name
// of ASCII characters only is looked up by the engine; any other is folded
// as the program folds it, among all the tables.
std::optional<TableRow> FindTable(sqlite3* db, const QString& name, const QString& path)
{
    const bool ascii = std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        for (const TableRow& row : ListTables(db, path))
            if (row.name.compare(name, Qt::CaseInsensitive) == 0)
                return row;
        return std::nullopt;
    }
    Statement st(db,
                 QStringLiteral("SELECT name, 1 FROM sqlite_temp_master WHERE type='table' AND name=?1 COLLATE NOCASE "
                                "UNION ALL SELECT name, 0 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE "
                                "NOCASE"),
                 path);
    st.BindText(1, name);
    while (st.Step()) {
        const QString found = st.Text(0);
        if (!IsInternalTable(found))
            return TableRow{found, st.Int64(1) != 0};
    }
    return std::nullopt;
}

void FillInfo(sqlite3* db, const TableRow& row, CDaoTableDefInfo& info, int level, bool readOnly, const QString& path)
{
    info.m_strName = row.name;
    info.m_lAttributes = row.temporary ? dbTemporaryTable : 0;
    info.m_bUpdatable = !readOnly || row.temporary;
    info.m_lRecordCount = 0;
    if (level >= AFX_DAO_SECONDARY_INFO) {
        Statement st(
            db,
            QStringLiteral("SELECT count(*) FROM %1.%2")
                .arg(row.temporary ? QStringLiteral("temp") : QStringLiteral("main"), daosql::QuoteName(row.name)),
            path);
        st.Step();
        info.m_lRecordCount = static_cast<long>(st.Int64(0));
    }
}
} // namespace

namespace {
// The tables of the server database's schema and of the session's
// temporary schema, temporary ones first, each in the order it was made.
std::vector<TableRow> ListServerTables(dao::PgConnection& conn)
{
    const dao::PgResult r = conn.Exec(
        QStringLiteral("SELECT c.relname, c.relnamespace=pg_my_temp_schema() FROM pg_class c WHERE c.relkind IN "
                       "('r','p') AND (c.relnamespace=pg_my_temp_schema() OR c.relnamespace=(SELECT oid FROM "
                       "pg_namespace WHERE nspname=current_schema())) ORDER BY 2 DESC, c.oid"));
    std::vector<TableRow> rows;
    for (int i = 0; i < r.Rows(); ++i)
        rows.push_back({r.Text(i, 0), r.Value(i, 1).toBool()});
    return rows;
}

void FillServerInfo(dao::PgConnection& conn, const TableRow& row, CDaoTableDefInfo& info, int level, bool readOnly)
{
    info.m_strName = row.name;
    info.m_lAttributes = row.temporary ? dbTemporaryTable : 0;
    info.m_bUpdatable = !readOnly || row.temporary;
    info.m_lRecordCount = 0;
    if (level >= AFX_DAO_SECONDARY_INFO) {
        const dao::PgResult r = conn.Exec(QStringLiteral("SELECT count(*) FROM %1").arg(dao::PgQuoteName(row.name)));
        info.m_lRecordCount = r.Rows() ? r.Value(0, 0).toLong() : 0;
    }
}
} // namespace

void CDaoDatabase::GetTableDefInfo(const QString& name, CDaoTableDefInfo& info, int infoLevel)
{
    if (m_pServer) {
        for (const TableRow& row : ListServerTables(*m_pServer))
            if (row.name.compare(name, Qt::CaseInsensitive) == 0) {
                FillServerInfo(*m_pServer, row, info, infoLevel, m_bReadOnly);
                return;
            }
        CDaoException::Throw(DaoError::ItemNotFound);
    }
    const std::optional<TableRow> row = FindTable(Handle(), name, m_strPath);
    if (!row)
        CDaoException::Throw(DaoError::ItemNotFound);
    FillInfo(m_db, *row, info, infoLevel, m_bReadOnly, m_strPath);
}

short CDaoDatabase::GetTableDefCount()
{
    if (m_pServer)
        return static_cast<short>(ListServerTables(*m_pServer).size());
    return static_cast<short>(ListTables(Handle(), m_strPath).size());
}

void CDaoDatabase::GetTableDefInfo(int index, CDaoTableDefInfo& info, int infoLevel)
{
    if (m_pServer) {
        const std::vector<TableRow> rows = ListServerTables(*m_pServer);
        if (index < 0 || index >= static_cast<int>(rows.size()))
            CDaoException::Throw(DaoError::ItemNotFound);
        FillServerInfo(*m_pServer, rows[index], info, infoLevel, m_bReadOnly);
        return;
    }
    const std::vector<TableRow> rows = ListTables(Handle(), m_strPath);
    if (index < 0 || index >= static_cast<int>(rows.size()))
        CDaoException::Throw(DaoError::ItemNotFound);
    FillInfo(m_db, rows[index], info, infoLevel, m_bReadOnly, m_strPath);
}

void CDaoDatabase::DeleteTableDef(const QString& name)
{
    if (m_pServer) {
        for (const TableRow& row : ListServerTables(*m_pServer))
            if (row.name.compare(name, Qt::CaseInsensitive) == 0) {
                if (m_bReadOnly && !row.temporary)
                    CDaoException::Throw(DaoError::ReadOnly, m_strPath);
                m_pServer->Exec(QStringLiteral("DROP TABLE %1").arg(dao::PgQuoteName(row.name)));
                m_serverKeys.clear();
                return;
            }
        CDaoException::Throw(DaoError::ItemNotFound);
    }
    const std::optional<TableRow> found = FindTable(Handle(), name, m_strPath);
    if (!found)
        CDaoException::Throw(DaoError::ItemNotFound);
    const TableRow& row = *found;
    if (m_bReadOnly && !row.temporary)
        CDaoException::Throw(DaoError::ReadOnly, m_strPath);
    ReleaseRecordsetStatements();
    const QString drop =
        QStringLiteral("DROP TABLE %1.%2")
            .arg(row.temporary ? QStringLiteral("temp") : QStringLiteral("main"), daosql::QuoteName(row.name));
    // A temporary table is dropped without a rollback journal, outside a
    // transaction: the journal would hold a copy of every page of the table
    // for the moment of the drop, doubling the memory it took, while the
    // pages are free afterwards anyway. The journal's own mode, which
    // nothing else changes, is read once.
    if (row.temporary && sqlite3_get_autocommit(m_db)) {
        if (m_strTempJournalMode.isEmpty()) {
            Statement st(m_db, QStringLiteral("PRAGMA temp.journal_mode"), row.name);
            if (st.Step())
                m_strTempJournalMode = st.Text(0);
        }
        const QString mode = m_strTempJournalMode;
        const auto restore = [&] {
            if (!mode.isEmpty())
                daosql::Exec(m_db, QStringLiteral("PRAGMA temp.journal_mode=%1").arg(mode), row.name);
        };
        daosql::Exec(m_db, QStringLiteral("PRAGMA temp.journal_mode=OFF"), row.name);
        try {
            daosql::Exec(m_db, drop, row.name);
        } catch (const CDaoException&) {
            restore();
            throw;
        }
        restore();
        return;
    }
    daosql::Exec(m_db, drop, row.name);
}

namespace {
// A statement that changes the database (not only the session's temporary
// tables), by its first words.
bool WritesServerDatabase(const QString& sql)
{
    static const QRegularExpression write(
        QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|DROP|ALTER|TRUNCATE|GRANT|REVOKE|CREATE(?!\\s+(TEMP|TEMPORARY)\\b)|"
                       "WITH\\b.*\\b(INSERT|UPDATE|DELETE)\\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return write.match(sql).hasMatch();
}
} // namespace

QString CDaoDatabase::ServerKeyColumn(const QString& table)
{
    QString name = table;
    if (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')) && name.size() > 1)
        name = name.mid(1, name.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    else
        name = name.toLower();
    for (const auto& known : m_serverKeys)
        if (known.first == name)
            return known.second;
    const dao::PgResult r = ServerConnection().Exec(
        QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid=i.indrelid AND "
                       "a.attnum=ANY(i.indkey) WHERE i.indrelid=to_regclass($1) AND i.indisprimary"),
        {CDaoVariant(dao::PgQuoteName(name))});
    const QString key = r.Rows() == 1 ? r.Text(0, 0) : QString();
    m_serverKeys.emplace_back(name, key);
    return key;
}

void CDaoDatabase::Execute(const QString& sql, int /*options*/)
{
    if (m_pServer) {
        QString text = RewriteJetSqlForServer(sql);
        if (m_bReadOnly && WritesServerDatabase(text))
            CDaoException::Throw(DaoError::ReadOnly, m_strPath);
        // The key of an inserted row comes back with the statement.
        static const QRegularExpression insert(
            QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\"(?:[^\"]|\"\")+\"|[A-Za-z_][A-Za-z0-9_$]*)"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = insert.match(text);
        bool returning = false;
        if (m.hasMatch() && !text.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive)) {
            const QString key = ServerKeyColumn(m.captured(1));
            if (!key.isEmpty()) {
                while (text.endsWith(QLatin1Char(';')) || (!text.isEmpty() && text.back().isSpace()))
                    text.chop(1);
                text += QStringLiteral(" RETURNING ") + dao::PgQuoteName(key);
                returning = true;
            }
        }
        // A table made or dropped may stand under a name whose key is known.
        static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|DROP|ALTER)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
        if (ddl.match(text).hasMatch())
            m_serverKeys.clear();
        const dao::PgResult r = m_pServer->Exec(text);
        m_lRecordsAffected = r.Affected();
        if (returning && r.Rows() > 0)
            m_llLastInsertId = r.Text(r.Rows() - 1, 0).toLongLong();
        return;
    }
    sqlite3* db = Handle();
    if (sql.trimmed().startsWith(QLatin1String("DROP"), Qt::CaseInsensitive))
        ReleaseRecordsetStatements();
    Statement st(db, RewriteJetSql(sql), m_strPath);
    if (m_bReadOnly && !sqlite3_stmt_readonly(st.get())) {
        // Writing the temporary store is allowed on a read-only database.
        const QString head = sql.trimmed().left(40).toUpper();
        if (!head.contains(QLatin1String("TEMP")))
            CDaoException::Throw(DaoError::ReadOnly, m_strPath);
    }
    while (st.Step()) {
    }
    m_lRecordsAffected = sqlite3_changes(db);
    m_llLastInsertId = sqlite3_last_insert_rowid(db);
}

void CDaoDatabase::StartGenerationIfUnused(const QString& path)
{
    if (!QFileInfo(path).isFile() || IsReadOnlyOnDisk(path))
        return;
    // Every connection of this layer holds the file's shared lock from its
    // open to its close: the exclusive one is had only while none is open.
    // It is held while the number is raised, so that no connection opens
    // the file in between and reads the number before it grew.
    dao::FileLock alone;
    if (!alone.Acquire(path, dao::FileLock::Exclusive, 0))
        return;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
        daosql::SetBusyTimeout(db, CDaoEngine::Instance().BusyTimeoutMs());
        try {
            daosql::Transaction tx(db);
            daosql::Exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS DaoSysInfo (Key TEXT PRIMARY KEY, Value TEXT)"),
                         path);
            Statement st(db,
                         QStringLiteral("INSERT INTO DaoSysInfo (Key, Value) VALUES (?, 1) ON CONFLICT(Key) DO "
                                        "UPDATE SET Value = CAST(Value AS INTEGER) + 1"),
                         path);
            st.BindText(1, QString::fromLatin1(kGenerationKey));
            st.Step();
            tx.Commit();
        } catch (const CDaoException&) {
            // A file that cannot take the number keeps the one it has: its
            // connections then leave each other's rows alone.
        }
    }
    sqlite3_close(db);
}

void CDaoDatabase::Listen(const QString& channel)
{
    if (m_pServer)
        m_pServer->Listen(channel);
}

int CDaoDatabase::NotificationSocket() const
{
    return m_pServer ? m_pServer->Socket() : -1;
}

QStringList CDaoDatabase::TakeNotifications()
{
    return m_pServer ? m_pServer->TakeNotifications() : QStringList();
}

void CDaoDatabase::ShrinkTemporaryStore()
{
    if (m_pServer)
        return;
    daosql::Exec(Handle(), QStringLiteral("PRAGMA temp.incremental_vacuum"), m_strPath);
}

void CDaoDatabase::CheckIntegrity()
{
    // The server keeps its own data sound.
    if (m_pServer)
        return;
    sqlite3* db = Handle();
    QStringList findings;
    try {
        Statement st(db, QStringLiteral("PRAGMA quick_check"), m_strPath);
        while (st.Step()) {
            const QString line = st.Text(0);
            if (line != QLatin1String("ok") && findings.size() < kMaxIntegrityFindings)
                findings << line;
        }
    } catch (const CDaoException& e) {
        // Damage bad enough stops the check itself.
        findings << e.GetDescription();
    }
    if (findings.isEmpty())
        return;
    throw CDaoException(DaoError::CorruptDatabase, CDaoException::StandardText(DaoError::CorruptDatabase, m_strPath) +
                                                       QLatin1Char('\n') + findings.join(QLatin1Char('\n')));
}

QStringList CDaoDatabase::TableNamesInFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        CDaoException::Throw(DaoError::FileNotFound, path);
    CheckHeader(path);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        CDaoException::Throw(DaoError::CannotOpenFile, path);
    }
    daosql::SetBusyTimeout(db, CDaoEngine::Instance().BusyTimeoutMs());
    QStringList names;
    try {
        for (const TableRow& row : ListTables(db, path))
            if (!row.temporary)
                names << row.name;
    } catch (const CDaoException& e) {
        sqlite3_close(db);
        if (e.GetErrorCode() == DaoError::Generic || e.GetErrorCode() == DaoError::SyntaxError)
            CDaoException::Throw(DaoError::CorruptDatabase, path);
        throw;
    }
    sqlite3_close(db);
    return names;
}

void CDaoDatabase::AttachReadOnly(const CDaoDatabase& other, const QString& schema)
{
    sqlite3* db = Handle();
    // The other database was opened and checked by its own object; this
    // connection reads it under the schema name and never writes it.
    const QString file = QFileInfo(other.GetName()).absoluteFilePath();
    const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=ro");
    Statement st(db, QStringLiteral("ATTACH DATABASE ? AS [%1]").arg(schema), m_strPath);
    st.BindText(1, uri);
    st.Step();
    m_attachments[schema.toLower()] = file;
}

bool CDaoDatabase::KeepAttachedReadOnly(const CDaoDatabase& other, const QString& schema)
{
    const auto it = m_attachments.find(schema.toLower());
    if (it != m_attachments.end()) {
        if (it->second == QFileInfo(other.GetName()).absoluteFilePath())
            return false;
        Detach(schema);
    }
    AttachReadOnly(other, schema);
    return true;
}

void CDaoDatabase::Detach(const QString& schema)
{
    // The engine detaches no database while a statement of the connection runs.
    ReleaseRecordsetStatements();
    Statement st(Handle(), QStringLiteral("DETACH DATABASE [%1]").arg(schema), m_strPath);
    st.Step();
    m_attachments.erase(schema.toLower());
}

void CDaoDatabase::NewPassword(const QString& oldPassword, const QString& newPassword)
{
    sqlite3* db = Handle();
    if (m_bReadOnly)
        CDaoException::Throw(DaoError::ReadOnly, m_strPath);
    if (!DaoPassword::Check(db, oldPassword, true))
        CDaoException::Throw(DaoError::BadPassword, m_strPath);
    DaoPassword::Set(db, newPassword);
}

short CDaoDatabase::GetContainerCount()
{
    if (!IsOpen())
        CDaoException::Throw(DaoError::ObjectClosed);
    return static_cast<short>(std::size(kContainers));
}

CDaoContainer CDaoDatabase::GetContainer(short index)
{
    if (!IsOpen())
        CDaoException::Throw(DaoError::ObjectClosed);
    if (index < 0 || index >= static_cast<short>(std::size(kContainers)))
        CDaoException::Throw(DaoError::ItemNotFound);
    return CDaoContainer(this, QString::fromLatin1(kContainers[index]));
}

void CDaoDatabase::CheckCreatePermission()
{
    // A server's grants are its own; the server refuses what they deny.
    if (m_pWorkspace->IsDefault() || m_pWorkspace->IsServer())
        return;
    const long perms = m_pWorkspace->Workgroup()->GetPermissions(m_strCanonicalPath, QStringLiteral("Tables"),
                                                                 m_pWorkspace->GetUserName());
    if ((perms & dbSecCreate) == 0)
        CDaoException::Throw(DaoError::NoPermission, QStringLiteral("Tables"));
}

long CDaoContainer::GetPermissions() const
{
    CDaoWorkspace* ws = m_pDatabase->Workspace();
    if (ws->IsDefault() || ws->IsServer())
        return dbSecFullAccess;
    return ws->Workgroup()->GetPermissions(m_pDatabase->CanonicalPath(), m_strName, ws->GetUserName());
}

void CDaoContainer::SetPermissions(long permissions)
{
    CDaoWorkspace* ws = m_pDatabase->Workspace();
    if (ws->IsDefault() || ws->IsServer())
        return;
    CDaoWorkgroup* wg = ws->Workgroup();
    wg->SetPermissions(m_pDatabase->CanonicalPath(), m_strName, ws->GetUserName(), permissions,
                       wg->GetInherit(m_pDatabase->CanonicalPath(), m_strName, ws->GetUserName()));
}

bool CDaoContainer::GetInherit() const
{
    CDaoWorkspace* ws = m_pDatabase->Workspace();
    if (ws->IsDefault() || ws->IsServer())
        return false;
    return ws->Workgroup()->GetInherit(m_pDatabase->CanonicalPath(), m_strName, ws->GetUserName());
}

void CDaoContainer::SetInherit(bool inherit)
{
    CDaoWorkspace* ws = m_pDatabase->Workspace();
    if (ws->IsDefault() || ws->IsServer())
        return;
    CDaoWorkgroup* wg = ws->Workgroup();
    wg->SetPermissions(m_pDatabase->CanonicalPath(), m_strName, ws->GetUserName(),
                       wg->GetOwnPermissions(m_pDatabase->CanonicalPath(), m_strName, ws->GetUserName()), inherit);
}
