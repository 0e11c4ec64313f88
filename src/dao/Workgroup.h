#pragma once

#include <QString>
#include <QStringList>
#include <memory>

struct sqlite3;

// The workgroup information file: accounts (users and groups), memberships and
// the container permissions of databases. A SQLite file owned by this layer.
// Passwords are kept only as Argon2id hashes; an account's PID only as an
// identifier derived from its name and PID.
class CDaoWorkgroup {
public:
    // Creates a new workgroup file holding the built-in administrator "Admin"
    // (empty password) in the groups "Admins" and "Users", readable and
    // writable by its owner only (mode 0600). Raises CDaoException
    // (DatabaseExists) when the file exists.
    static void CreateFile(const QString& path);

    // Opens an existing workgroup file; raises NoWorkgroup when it is missing,
    // damaged or not a workgroup file.
    explicit CDaoWorkgroup(const QString& path);
    ~CDaoWorkgroup();
    CDaoWorkgroup(const CDaoWorkgroup&) = delete;
    CDaoWorkgroup& operator=(const CDaoWorkgroup&) = delete;

    const QString& Path() const { return m_strPath; }

    // Checks a user's name and password; returns the registered spelling of
    // the name. Raises BadAccount for an unknown name or a wrong password,
    // after the same work in both cases: an unknown name's password is
    // verified against DummyHash().
    QString Authenticate(const QString& user, const QString& password);

    bool IsMemberOf(const QString& user, const QString& group);
    bool IsAdmin(const QString& user) { return IsMemberOf(user, QStringLiteral("Admins")); }

    // Account management; the acting user must be a member of "Admins"
    // (else NoPermission).
    QStringList GroupNames(const QString& actingUser) { return AccountNames(actingUser, true); }
    QStringList UserNames(const QString& actingUser) { return AccountNames(actingUser, false); }
    QStringList GroupsOfUser(const QString& actingUser, const QString& user);
    void CreateGroup(const QString& actingUser, const QString& name, const QString& pid);
    void CreateUser(const QString& actingUser, const QString& name, const QString& pid, const QString& password);
    // Makes the user a member of the group; the PID must be the group's.
    void AddMembership(const QString& actingUser, const QString& user, const QString& group, const QString& groupPid);
    // Changes a user's password; a user may change their own, an
    // administrator anyone's.
    void SetPassword(const QString& actingUser, const QString& user, const QString& oldPassword,
                     const QString& newPassword);

    // Container permissions of a database for a user, keyed by the database
    // file's canonical path.
    long GetPermissions(const QString& databasePath, const QString& container, const QString& user);
    // The permissions granted to the user's own account, without its groups'.
    long GetOwnPermissions(const QString& databasePath, const QString& container, const QString& user);
    bool GetInherit(const QString& databasePath, const QString& container, const QString& user);
    void SetPermissions(const QString& databasePath, const QString& container, const QString& user, long permissions,
                        bool inherit);

    // The identifier stored for an account: derived from name and PID.
    static QString DeriveSid(const QString& name, const QString& pid);
    // Argon2id hash of a password in the standard encoded form.
    static QString HashPassword(const QString& password);
    static bool VerifyPassword(const QString& hash, const QString& password);
    // A fixed hash of the cost HashPassword uses now, of a password nobody knows.
    static QString DummyHash();
    // Password verifications this process has made so far.
    static long VerificationCount();

private:
    QStringList AccountNames(const QString& actingUser, bool groups);
    void RequireAdmin(const QString& actingUser);
    QString ResolveName(const QString& name, bool* isGroup = nullptr);

    QString m_strPath;
    sqlite3* m_db = nullptr;
};
