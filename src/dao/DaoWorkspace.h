#pragma once

#include "ServerAddress.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace dao {
class PgConnection;
}
class CDaoWorkgroup;
class CDaoWorkspace;
class CDaoDatabase;

// A group account object: made by CreateGroup, appended to a Groups
// collection. The PID is held only until it is appended.
class CDaoGroup {
public:
    CDaoGroup() = default;
    CDaoGroup(QString name, QString pid) : m_strName(std::move(name)), m_strPid(std::move(pid)) {}
    const QString& GetName() const { return m_strName; }
    const QString& GetPid() const { return m_strPid; }

private:
    QString m_strName;
    QString m_strPid;
};

// The groups of the workspace (all groups of the workgroup file) or of one
// user (the user's memberships).
class CDaoGroups {
public:
    CDaoGroups(CDaoWorkspace* ws, QString ofUser) : m_pWorkspace(ws), m_strUser(std::move(ofUser)) {}
    short GetCount();
    // Raises ItemNotFound for an index out of range.
    CDaoGroup Item(short index);
    // Workspace groups: creates the group. A user's groups: makes the user a
    // member of an existing group whose PID matches.
    void Append(const CDaoGroup& group);

private:
    QStringList Names();
    CDaoWorkspace* m_pWorkspace;
    QString m_strUser; // empty for the workspace's collection
};

class CDaoUser {
public:
    CDaoUser() = default;
    CDaoUser(CDaoWorkspace* ws, QString name, QString pid, QString password)
        : m_pWorkspace(ws), m_strName(std::move(name)), m_strPid(std::move(pid)), m_strPassword(std::move(password))
    {
    }
    const QString& GetName() const { return m_strName; }
    const QString& GetPid() const { return m_strPid; }
    const QString& GetPassword() const { return m_strPassword; }
    CDaoGroup CreateGroup(const QString& name, const QString& pid) const { return {name, pid}; }
    // The user's memberships; usable once the user is appended.
    CDaoGroups Groups() const { return CDaoGroups(m_pWorkspace, m_strName); }

private:
    CDaoWorkspace* m_pWorkspace = nullptr;
    QString m_strName;
    QString m_strPid;
    QString m_strPassword;
};

class CDaoUsers {
public:
    explicit CDaoUsers(CDaoWorkspace* ws) : m_pWorkspace(ws) {}
    short GetCount();
    CDaoUser Item(short index);
    // Creates the account; AccountExists when the name is taken (names
    // compare without regard to case), NoPermission for a non-administrator.
    void Append(const CDaoUser& user);

private:
    CDaoWorkspace* m_pWorkspace;
};

// A session of one user, authenticated against the engine's workgroup file
// or, for a workspace created on a server, by the database server: its
// accounts are then the server's login roles, members of the role
// tarvolin_users; those of tarvolin_admins manage them.
class CDaoWorkspace {
public:
    CDaoWorkspace();
    ~CDaoWorkspace();
    CDaoWorkspace(const CDaoWorkspace&) = delete;
    CDaoWorkspace& operator=(const CDaoWorkspace&) = delete;

    // Authenticates and opens the workspace. Raises BadAccount (3029) for an
    // unknown user or a wrong password, NoWorkgroup when the engine has no
    // usable workgroup file.
    void Create(const QString& name, const QString& user, const QString& password);
    // Logs on to the database of a PostgreSQL server as one of its login
    // roles. Raises BadAccount for a wrong name or password,
    // ServerUnreachable (naming the server, with the client library's
    // reason) when the server cannot be reached or refuses the database.
    // The password goes to the server's log-on only; it is kept nowhere.
    // The program's own sessions (ownerSession false) refuse, with
    // NoPermission, a role that owns the shared tables, is a superuser or
    // bypasses row security (such a role sees every user's rows), and a
    // role that is no member of tarvolin_users. Tools that
    // create the schema or copy data in log on with ownerSession true.
    void CreateOnServer(const QString& name, const dao::ServerAddress& server, const QString& user,
                        const QString& password, bool ownerSession = false);
    bool IsServer() const { return m_bServer; }
    dao::ServerAddress Server() const { return m_server; }
    // The server connection is encrypted (TLS); false for the local files.
    bool UsesTls() const;

    void Close();
    bool IsOpen() const { return m_bOpen; }
    QString GetName() const { return m_strName; }
    // The registered spelling of the logged-on account.
    QString GetUserName() const { return m_strUser; }

    CDaoUsers Users() { return CDaoUsers(this); }
    CDaoGroups Groups() { return CDaoGroups(this, QString()); }
    CDaoUser CreateUser(const QString& name, const QString& pid, const QString& password)
    {
        return CDaoUser(this, name, pid, password);
    }
    CDaoGroup CreateGroup(const QString& name, const QString& pid) { return {name, pid}; }

    // Changes a user's password: the logged-on user's own (the old one must
    // match, BadAccount otherwise) or, for an administrator, anyone's
    // (NoPermission for others).
    void SetPassword(const QString& user, const QString& oldPassword, const QString& newPassword);

    // Transactions over every writable database opened in this workspace.
    void BeginTrans();
    void CommitTrans();
    void Rollback();

    // Copies src into a compacted database at dst. The copy is written to a
    // scratch file and moved to dst in one atomic rename, so that dst is at
    // every moment either the old or the new complete file; src == dst
    // compacts in place. The source must not be open in any other
    // connection (ExclusivelyOpen otherwise); on any failure src and dst are
    // left as they were and the scratch file is removed. A scratch file (and
    // its journal) that an earlier compaction left behind is removed first,
    // also when the source is open elsewhere, unless a compaction runs.
    static void CompactDatabase(const QString& src, const QString& dst, const QString& locale = QString(),
                                int options = 0, const QString& scratch = QString());

    // The workspace used when none is given: the administrator, no
    // workgroup file needed (tools and tests).
    static CDaoWorkspace* Default();

    // Layer internals.
    CDaoWorkgroup* Workgroup();
    bool IsDefault() const { return m_bDefault; }
    void RegisterDatabase(CDaoDatabase* db);
    void UnregisterDatabase(CDaoDatabase* db);
    // The server session of a server workspace, which its server databases
    // share; ObjectClosed for another workspace.
    std::shared_ptr<dao::PgConnection> ServerConnection() const;
    // Raises NoPermission unless the server account is a member of
    // tarvolin_admins.
    void RequireServerAdmin();

private:
    QString m_strName;
    QString m_strUser;
    bool m_bOpen = false;
    bool m_bDefault = false;
    bool m_bServer = false;
    dao::ServerAddress m_server;
    std::shared_ptr<dao::PgConnection> m_pServer;
    std::unique_ptr<CDaoWorkgroup> m_pWorkgroup;
    std::vector<CDaoDatabase*> m_databases;
};
