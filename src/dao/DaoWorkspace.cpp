#include "DaoWorkspace.h"

#include "DaoDatabase.h"
#include "DaoEngine.h"
#include "DaoException.h"
#include "DaoTypes.h"
#include "FileLock.h"
#include "PgConnection.h"
#include "ServerAccounts.h"
#include "SqliteUtil.h"
#include "Workgroup.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

CDaoWorkspace::CDaoWorkspace() = default;

CDaoWorkspace::~CDaoWorkspace()
{
    Close();
}

void CDaoWorkspace::Create(const QString& name, const QString& user, const QString& password)
{
    CDaoEngine& engine = CDaoEngine::Instance();
    if (!engine.IsInitialized())
        CDaoException::Throw(DaoError::EngineInit);
    const QString systemDb = engine.GetSystemDB();
    if (systemDb.isEmpty())
        CDaoException::Throw(DaoError::NoWorkgroup, systemDb);
    auto workgroup = std::make_unique<CDaoWorkgroup>(systemDb);
    m_strUser = workgroup->Authenticate(user, password);
    m_pServer.reset();
    m_bServer = false;
    m_server = dao::ServerAddress();
    m_pWorkgroup = std::move(workgroup);
    m_strName = name;
    m_bOpen = true;
}

void CDaoWorkspace::CreateOnServer(const QString& name, const dao::ServerAddress& server, const QString& user,
                                   const QString& password, bool ownerSession)
{
    Close();
    auto conn = std::make_shared<dao::PgConnection>(server, user, password);
    if (!ownerSession && dao::ServerAccounts::IsPrivilegedSession(*conn))
        throw CDaoException(DaoError::NoPermission,
                            QStringLiteral("The account '%1' owns the shared tables or sees every user's rows on %2; "
                                           "log on with a user account.")
                                .arg(conn->CurrentUser(), server.Display()));
    if (!ownerSession && !dao::ServerAccounts::IsProgramUser(*conn))
        throw CDaoException(
            DaoError::NoPermission,
            QStringLiteral("The account '%1' is no user of the program on %2: it is not a member of "
                           "%3.")
                .arg(conn->CurrentUser(), server.Display(), QLatin1String(dao::ServerAccounts::kUsersRole)));
    m_strUser = conn->CurrentUser().isEmpty() ? user : conn->CurrentUser();
    m_pServer = std::move(conn);
    m_server = server;
    m_bServer = true;
    m_strName = name;
    m_bOpen = true;
}

bool CDaoWorkspace::UsesTls() const
{
    return m_pServer && m_pServer->UsesTls();
}

std::shared_ptr<dao::PgConnection> CDaoWorkspace::ServerConnection() const
{
    if (!m_bOpen || !m_pServer)
        CDaoException::Throw(DaoError::ObjectClosed);
    return m_pServer;
}

void CDaoWorkspace::RequireServerAdmin()
{
    dao::ServerAccounts::RequireAdmin(*ServerConnection());
}

void CDaoWorkspace::SetPassword(const QString& user, const QString& oldPassword, const QString& newPassword)
{
    if (!m_bServer) {
        Workgroup()->SetPassword(m_strUser, user, oldPassword, newPassword);
        return;
    }
    dao::PgConnection& conn = *ServerConnection();
    if (user == m_strUser) {
        // The old password is proved by a log-on of its own: the session
        // keeps no password.
        dao::PgConnection check(m_server, user, oldPassword);
        dao::ServerAccounts::SetOwnPassword(conn, newPassword);
        return;
    }
    dao::ServerAccounts::SetPassword(conn, user, newPassword);
}

void CDaoWorkspace::Close()
{
    // Databases opened in the workspace close with it, as the engine does.
    const std::vector<CDaoDatabase*> open = m_databases;
    for (CDaoDatabase* db : open)
        db->Close();
    m_databases.clear();
    m_pWorkgroup.reset();
    m_pServer.reset();
    m_bServer = false;
    m_server = dao::ServerAddress();
    m_bOpen = false;
}

CDaoWorkspace* CDaoWorkspace::Default()
{
    static CDaoWorkspace* ws = [] {
        auto* w = new CDaoWorkspace;
        w->m_strName = QStringLiteral("#Default Workspace#");
        w->m_strUser = QStringLiteral("Admin");
        w->m_bOpen = true;
        w->m_bDefault = true;
        return w;
    }();
    return ws;
}

CDaoWorkgroup* CDaoWorkspace::Workgroup()
{
    if (!m_bOpen)
        CDaoException::Throw(DaoError::ObjectClosed);
    if (!m_pWorkgroup)
        CDaoException::Throw(DaoError::NoWorkgroup, CDaoEngine::Instance().GetSystemDB());
    return m_pWorkgroup.get();
}

void CDaoWorkspace::RegisterDatabase(CDaoDatabase* db)
{
    if (std::find(m_databases.begin(), m_databases.end(), db) == m_databases.end())
        m_databases.push_back(db);
}

void CDaoWorkspace::UnregisterDatabase(CDaoDatabase* db)
{
    m_databases.erase(std::remove(m_databases.begin(), m_databases.end(), db), m_databases.end());
}

void CDaoWorkspace::BeginTrans()
{
    if (m_pServer)
        m_pServer->Exec(QStringLiteral("BEGIN"));
    for (CDaoDatabase* db : m_databases)
        if (db->CanUpdate() && !db->IsServer())
            // Deferred: a transaction that only writes the temporary store
            // never locks the database file against other programs.
            daosql::Exec(db->Handle(), QStringLiteral("BEGIN"), db->GetName());
}

void CDaoWorkspace::CommitTrans()
{
    if (m_pServer && m_pServer->InTransaction())
        m_pServer->Exec(QStringLiteral("COMMIT"));
    for (CDaoDatabase* db : m_databases)
        if (db->CanUpdate() && !db->IsServer() && !sqlite3_get_autocommit(db->Handle()))
            daosql::Exec(db->Handle(), QStringLiteral("COMMIT"), db->GetName());
}

void CDaoWorkspace::Rollback()
{
    if (m_pServer && m_pServer->InTransaction())
        m_pServer->Exec(QStringLiteral("ROLLBACK"));
    for (CDaoDatabase* db : m_databases)
        if (db->CanUpdate() && !db->IsServer() && !sqlite3_get_autocommit(db->Handle()))
            daosql::Exec(db->Handle(), QStringLiteral("ROLLBACK"), db->GetName());
}

void CDaoWorkspace::CompactDatabase(const QString& src, const QString& dst, const QString& /*locale*/, int /*options*/,
                                    const QString& scratch)
{
    if (!QFileInfo(src).isFile())
        CDaoException::Throw(DaoError::FileNotFound, src);
    const bool inPlace = QFileInfo(src).canonicalFilePath() == QFileInfo(dst).absoluteFilePath() ||
                         QFileInfo(src).absoluteFilePath() == QFileInfo(dst).absoluteFilePath();
    if (!inPlace && QFileInfo::exists(dst))
        CDaoException::Throw(DaoError::DatabaseExists, dst);
    const QString tmp = scratch.isEmpty() ? dst + QStringLiteral(".compact") : scratch;

    // Nobody else may have the source open while its copy replaces it: a
    // program still writing to the old file would lose its writes.
    // A scratch file of a compaction that was killed or ran out of room is
    // stale once no compaction runs. Its journal goes with it, so that the
    // engine never takes it for the journal of a new copy.
    const auto removeScratch = [&tmp] {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(tmp + QLatin1String(suffix));
    };
    dao::FileLock lock;
    if (!lock.Acquire(src, dao::FileLock::Exclusive, 0)) {
        // Others have the file open. While the shared lock is held here no
        // compaction can start, and none runs if it can be had at all.
        dao::FileLock shared;
        if (shared.Acquire(src, dao::FileLock::Shared, 0))
            removeScratch();
        CDaoException::Throw(DaoError::ExclusivelyOpen, src);
    }

    removeScratch(); // no compaction runs but this one, which holds the lock
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(src.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        CDaoException::Throw(DaoError::CannotOpenFile, src);
    }
    try {
        daosql::Statement st(db, QStringLiteral("VACUUM INTO ?"), src);
        st.BindText(1, tmp);
        st.Step();
    } catch (...) {
        sqlite3_close(db);
        removeScratch();
        throw;
    }
    sqlite3_close(db);

    // The copy reaches the disk before it takes the name.
    {
        QFile f(tmp);
        if (!f.open(QIODevice::ReadWrite) || ::fsync(f.handle()) != 0) {
            removeScratch();
            CDaoException::Throw(DaoError::CannotOpenFile, tmp);
        }
    }
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(dst).constData()) != 0) {
        removeScratch();
        CDaoException::Throw(DaoError::CannotOpenFile, dst);
    }
    removeScratch(); // a journal the engine left beside the copy
}

// --- accounts ---

QStringList CDaoGroups::Names()
{
    if (m_pWorkspace->IsServer()) {
        dao::PgConnection& conn = *m_pWorkspace->ServerConnection();
        return m_strUser.isEmpty() ? dao::ServerAccounts::GroupNames(conn)
                                   : dao::ServerAccounts::GroupsOfUser(conn, m_strUser);
    }
    CDaoWorkgroup* wg = m_pWorkspace->Workgroup();
    const QString acting = m_pWorkspace->GetUserName();
    return m_strUser.isEmpty() ? wg->GroupNames(acting) : wg->GroupsOfUser(acting, m_strUser);
}

short CDaoGroups::GetCount()
{
    return static_cast<short>(Names().size());
}

CDaoGroup CDaoGroups::Item(short index)
{
    const QStringList names = Names();
    if (index < 0 || index >= names.size())
        CDaoException::Throw(DaoError::ItemNotFound);
    return CDaoGroup(names[index], QString());
}

void CDaoGroups::Append(const CDaoGroup& group)
{
    if (m_pWorkspace->IsServer()) {
        dao::PgConnection& conn = *m_pWorkspace->ServerConnection();
        if (m_strUser.isEmpty())
            dao::ServerAccounts::CreateGroup(conn, group.GetName());
        else
            dao::ServerAccounts::AddMembership(conn, m_strUser, group.GetName());
        return;
    }
    CDaoWorkgroup* wg = m_pWorkspace->Workgroup();
    const QString acting = m_pWorkspace->GetUserName();
    if (m_strUser.isEmpty())
        wg->CreateGroup(acting, group.GetName(), group.GetPid());
    else
        wg->AddMembership(acting, m_strUser, group.GetName(), group.GetPid());
}

short CDaoUsers::GetCount()
{
    if (m_pWorkspace->IsServer())
        return static_cast<short>(dao::ServerAccounts::UserNames(*m_pWorkspace->ServerConnection()).size());
    return static_cast<short>(m_pWorkspace->Workgroup()->UserNames(m_pWorkspace->GetUserName()).size());
}

CDaoUser CDaoUsers::Item(short index)
{
    const QStringList names = m_pWorkspace->IsServer()
                                  ? dao::ServerAccounts::UserNames(*m_pWorkspace->ServerConnection())
                                  : m_pWorkspace->Workgroup()->UserNames(m_pWorkspace->GetUserName());
    if (index < 0 || index >= names.size())
        CDaoException::Throw(DaoError::ItemNotFound);
    return CDaoUser(m_pWorkspace, names[index], QString(), QString());
}

void CDaoUsers::Append(const CDaoUser& user)
{
    if (m_pWorkspace->IsServer()) {
        dao::ServerAccounts::CreateUser(*m_pWorkspace->ServerConnection(), user.GetName(), user.GetPassword());
        return;
    }
    m_pWorkspace->Workgroup()->CreateUser(m_pWorkspace->GetUserName(), user.GetName(), user.GetPid(),
                                          user.GetPassword());
}
