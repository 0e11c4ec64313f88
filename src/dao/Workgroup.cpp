/*
 * Keeps accounts, group memberships and per-container permissions in a SQLite database and answers
 * questions about them. CreateFile builds the tables and built-in accounts; a CDaoWorkgroup object
 * then opens such a file, checks its format marker and keeps one connection until it is destroyed.
 * Account names are folded by Key before they are stored as keys or looked up, while the Name
 * column keeps the spelling first given. Account management rests on RequireAdmin, which reads the
 * Members table through IsAdmin, and passwords pass through HashPassword and VerifyPassword.
 */
#include "Workgroup.h"

#include "DaoEngine.h"
#include "DaoException.h"
#include "DaoTypes.h"
#include "SqliteUtil.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

using daosql::Statement;

namespace {
// Written by CreateFile and compared exactly by the constructor, so changing it makes existing
// files fail with NoWorkgroup.
const char* kFormat = "Tarvolin workgroup 1";

// Account names compare without regard to case.
QString Key(const QString& name)
{
    // Any new query on NameKey, UserKey, GroupKey or AccountKey has to bind this form: "Admin" and
    // "ADMIN" both become "admin", and an unfolded name would find nothing.
    return name.toCaseFolded();
}

// 15 bytes encode to exactly 20 base64 characters without padding, the longest PID that CheckPid
// accepts. It serves the built-in accounts, and only the identifier derived from it is stored.
QString RandomPid()
{
    unsigned char bytes[15];
    randombytes_buf(bytes, sizeof bytes);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toBase64());
}

void CheckName(const QString& name)
{
    // Names of 1 to 20 characters, no leading blank, no control characters.
    if (name.isEmpty() || name.size() > 20 || name.front().isSpace())
        CDaoException::Throw(DaoError::BadAccountName, name);
    for (QChar c : name)
        if (c.unicode() < 32)
            CDaoException::Throw(DaoError::BadAccountName, name);
}

// Both limits are inclusive, and the length is all that is checked; unlike names, PIDs are not
// folded, so their case matters in DeriveSid.
void CheckPid(const QString& pid)
{
    if (pid.size() < 4 || pid.size() > 20)
        CDaoException::Throw(DaoError::BadPid);
}
} // namespace

QString CDaoWorkgroup::DeriveSid(const QString& name, const QString& pid)
{
    // The zero byte marks where the name ends; without it "ab" with "cdef" and "abc" with "def"
    // would give the same input. CheckName refuses control characters, so an accepted name cannot
    // contain it. Changing this layout would stop stored identifiers from matching in
    // AddMembership.
    const QByteArray data = Key(name).toUtf8() + '\0' + pid.toUtf8();
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<unsigned long long>(data.size()), nullptr, 0);
    // 32 hash bytes become 64 hexadecimal digits.
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex());
}

QString CDaoWorkgroup::HashPassword(const QString& password)
{
    // sodium_init may be called repeatedly; once the library is set up, further calls return 1, so
    // only a negative result is a failure.
    if (sodium_init() < 0)
        CDaoException::Throw(DaoError::EngineInit);
    const QByteArray pw = password.toUtf8();
    const bool cheap = CDaoEngine::Instance().GetHashCost() == CDaoEngine::HashCost::Minimum;
    char out[crypto_pwhash_STRBYTES];
    // The encoded result carries its random salt and its cost settings. Hashing one password twice
    // therefore gives different strings, and hashes made at either cost can still be verified
    // after the setting changes.
    if (crypto_pwhash_str_alg(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                              cheap ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              cheap ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw CDaoException(DaoError::Generic, QStringLiteral("Out of memory while hashing a password."));
    return QString::fromLatin1(out);
}

namespace {
// Atomic, so that verifications running in several threads are all counted.
std::atomic<long> g_verifications{0};
}

long CDaoWorkgroup::VerificationCount()
{
    return g_verifications.load();
}

bool CDaoWorkgroup::VerifyPassword(const QString& hash, const QString& password)
{
    // Counted before anything can fail, so the figure means attempts, not successes.
    ++g_verifications;
    if (sodium_init() < 0)
        return false;
    const QByteArray h = hash.toLatin1();
    // The password must be encoded as in HashPassword, or names outside ASCII aside, passwords
    // with such characters would no longer match their hashes.
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

// Works in three stages: reserve the path with an empty file, fill it in one transaction, then
// close it. A failure after the first stage removes the file, so a later attempt does not meet a
// half-built one.
void CDaoWorkgroup::CreateFile(const QString& path)
{
    if (QFileInfo::exists(path))
        CDaoException::Throw(DaoError::DatabaseExists, path);
    // The file holds the password hashes: it is its owner's alone from the
    // first moment (the engine gives its journal the same mode).
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        CDaoException::Throw(errno == EEXIST ? DaoError::DatabaseExists : DaoError::CannotOpenFile, path);
    ::close(fd);
    sqlite3* db = nullptr;
    // No create flag is needed, since SQLite accepts the empty file just made as a new database.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can hand out a connection even when opening fails, and it must still be closed.
        sqlite3_close(db);
        QFile::remove(path);
        CDaoException::Throw(DaoError::CannotOpenFile, path);
    }
    try {
        // Declared before the statements, so it is destroyed after them. Both it and they are gone
        // by the time either path reaches sqlite3_close, which refuses to close a connection with
        // unfinalized statements.
        daosql::Transaction tx(db);
        daosql::Exec(
            db,
            QStringLiteral(
                "CREATE TABLE WorkgroupInfo (Key TEXT PRIMARY KEY, Value TEXT);"
                "CREATE TABLE Accounts (NameKey TEXT PRIMARY KEY, Name TEXT NOT NULL, Sid TEXT NOT NULL,"
                " IsGroup INTEGER NOT NULL, PasswordHash TEXT);"
                "CREATE TABLE Members (UserKey TEXT NOT NULL, GroupKey TEXT NOT NULL, PRIMARY KEY (UserKey, GroupKey));"
                "CREATE TABLE Permissions (DatabasePath TEXT NOT NULL, Container TEXT NOT NULL, AccountKey TEXT NOT "
                "NULL,"
                " Perms INTEGER NOT NULL, Inherit INTEGER NOT NULL, PRIMARY KEY (DatabasePath, Container, "
                "AccountKey));"));
        Statement info(db, QStringLiteral("INSERT INTO WorkgroupInfo VALUES ('format', ?)"));
        info.BindText(1, QString::fromLatin1(kFormat));
        info.Step();
        Statement acc(db, QStringLiteral("INSERT INTO Accounts VALUES (?, ?, ?, ?, ?)"));
        const auto addAccount = [&](const QString& name, bool group, const QString& hash) {
            // One prepared statement serves all three accounts, so the previous row's values are
            // cleared first.
            acc.Reset();
            acc.BindText(1, Key(name));
            acc.BindText(2, name);
            acc.BindText(3, DeriveSid(name, RandomPid()));
            acc.BindInt64(4, group ? 1 : 0);
            // Groups have no password; their hash column is NULL.
            if (group)
                sqlite3_bind_null(acc.get(), 5);
            else
                acc.BindText(5, hash);
            acc.Step();
        };
        addAccount(QStringLiteral("Admins"), true, QString());
        addAccount(QStringLiteral("Users"), true, QString());
        addAccount(QStringLiteral("Admin"), false, HashPassword(QString()));
        // These literals are already folded keys and must stay in lower case to match what Key
        // gives for the accounts above.
        daosql::Exec(db, QStringLiteral("INSERT INTO Members VALUES ('admin', 'admins'), ('admin', 'users')"));
        tx.Commit();
    } catch (...) {
        // Unwinding has already finalized the statements and rolled back the transaction.
        sqlite3_close(db);
        QFile::remove(path);
        throw;
    }
    sqlite3_close(db);
}

CDaoWorkgroup::CDaoWorkgroup(const QString& path) : m_strPath(path)
{
    // Together with the missing create flag below, this keeps a wrong path from producing a new,
    // empty database.
    if (!QFileInfo(path).isFile())
        CDaoException::Throw(DaoError::NoWorkgroup, path);
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // The destructor will not run if this constructor throws, so each failing path closes the
        // connection itself.
        sqlite3_close(m_db);
        m_db = nullptr;
        CDaoException::Throw(DaoError::NoWorkgroup, path);
    }
    // Set before the first query, so that reading the marker can already wait for a lock.
    daosql::SetBusyTimeout(m_db, CDaoEngine::Instance().BusyTimeoutMs());
    bool ok = false;
    try {
        // SQLite reads the file's content only when first needed, so a file that is no database
        // usually opens without error and fails here. The statement's scope ends before the
        // connection is closed below.
        Statement st(m_db, QStringLiteral("SELECT Value FROM WorkgroupInfo WHERE Key='format'"));
        ok = st.Step() && st.Text(0) == QLatin1String(kFormat);
    } catch (const CDaoException&) {
        ok = false;
    }
    if (!ok) {
        sqlite3_close(m_db);
        m_db = nullptr;
        CDaoException::Throw(DaoError::NoWorkgroup, path);
    }
}

CDaoWorkgroup::~CDaoWorkgroup()
{
    sqlite3_close(m_db);
}

// Returns the registered spelling, or a null string for an unknown name. isGroup is written only
// when the account is found, so callers must give it a starting value.
QString CDaoWorkgroup::ResolveName(const QString& name, bool* isGroup)
{
    Statement st(m_db, QStringLiteral("SELECT Name, IsGroup FROM Accounts WHERE NameKey=?"), m_strPath);
    st.BindText(1, Key(name));
    if (!st.Step())
        return QString();
    if (isGroup)
        *isGroup = st.Int64(1) != 0;
    return st.Text(0);
}

QString CDaoWorkgroup::DummyHash()
{
    // Hashes of a random password nobody knows, made with the two costs of
    // HashPassword.
    static const char* const kInteractive =
        "$argon2id$v=19$m=65536,t=2,p=1$crMqJknz1zqZVjiwsaVFJQ$0rQoi+dubu+OptZO8rLVCnXELUk0nW1csas27PgowV8";
    static const char* const kMinimum =
        "$argon2id$v=19$m=8,t=1,p=1$EPuHSX2l+KPr2quFP/tEqA$Mgm/j40tJnWiuZIjRrJsRjlRtS8BLOlQKz8vrh03bV4";
    // The choice must mirror HashPassword. The m, t and p values in the strings are its memory and
    // time limits; if those limits change, new strings are needed, or known and unknown names
    // would again take different times.
    const bool cheap = CDaoEngine::Instance().GetHashCost() == CDaoEngine::HashCost::Minimum;
    return QString::fromLatin1(cheap ? kMinimum : kInteractive);
}

QString CDaoWorkgroup::Authenticate(const QString& user, const QString& password)
{
    // Restricting the query to IsGroup=0 makes a group's name count as unknown, so nobody can log
    // in as a group.
    Statement st(m_db, QStringLiteral("SELECT Name, PasswordHash FROM Accounts WHERE NameKey=? AND IsGroup=0"),
                 m_strPath);
    st.BindText(1, Key(user));
    const bool known = st.Step();
    // An unknown name costs the same verification as a known one, so that
    // the time a refusal takes does not tell whether the account exists.
    const bool verified = VerifyPassword(known ? st.Text(1) : DummyHash(), password);
    if (!known || !verified)
        CDaoException::Throw(DaoError::BadAccount);
    // The statement is still on its row, so the name can be read after verification.
    return st.Text(0);
}

// Looks for a direct membership only, and an unknown user or group simply gives false. Nothing is
// cached, so a change in Members takes effect at the next call.
bool CDaoWorkgroup::IsMemberOf(const QString& user, const QString& group)
{
    Statement st(m_db, QStringLiteral("SELECT 1 FROM Members WHERE UserKey=? AND GroupKey=?"), m_strPath);
    st.BindText(1, Key(user));
    st.BindText(2, Key(group));
    return st.Step();
}

void CDaoWorkgroup::RequireAdmin(const QString& actingUser)
{
    if (!IsAdmin(actingUser))
        CDaoException::Throw(DaoError::NoPermission, QStringLiteral("Groups"));
}

QStringList CDaoWorkgroup::AccountNames(const QString& actingUser, bool groups)
{
    RequireAdmin(actingUser);
    QStringList names;
    // Rows come in the order the accounts were added; a new file lists "Admins" before "Users".
    Statement st(m_db, QStringLiteral("SELECT Name FROM Accounts WHERE IsGroup=? ORDER BY rowid"), m_strPath);
    st.BindInt64(1, groups ? 1 : 0);
    while (st.Step())
        names << st.Text(0);
    return names;
}

QStringList CDaoWorkgroup::GroupsOfUser(const QString& actingUser, const QString& user)
{
    // Users may list their own groups; asking about someone else takes an administrator. The
    // comparison uses folded names, so a different spelling of one's own name is accepted.
    if (Key(actingUser) != Key(user))
        RequireAdmin(actingUser);
    QStringList names;
    // Members holds only folded keys, so the join fetches each group's display name. An unknown
    // user gives an empty list.
    Statement st(m_db,
                 QStringLiteral("SELECT a.Name FROM Members m JOIN Accounts a ON a.NameKey=m.GroupKey "
                                "WHERE m.UserKey=? ORDER BY m.rowid"),
                 m_strPath);
    st.BindText(1, Key(user));
    while (st.Step())
        names << st.Text(0);
    return names;
}

void CDaoWorkgroup::CreateGroup(const QString& actingUser, const QString& name, const QString& pid)
{
    // The right is checked first, so a caller without it gets NoPermission whatever name was
    // passed.
    RequireAdmin(actingUser);
    CheckName(name);
    CheckPid(pid);
    // Users and groups share one set of names, so a group cannot take a user's name, even in
    // different case. The primary key on NameKey still refuses a duplicate added by another
    // connection after this test.
    if (!ResolveName(name).isEmpty())
        CDaoException::Throw(DaoError::AccountExists);
    Statement st(m_db, QStringLiteral("INSERT INTO Accounts VALUES (?, ?, ?, 1, NULL)"), m_strPath);
    st.BindText(1, Key(name));
    st.BindText(2, name);
    st.BindText(3, DeriveSid(name, pid));
    st.Step();
}

void CDaoWorkgroup::CreateUser(const QString& actingUser, const QString& name, const QString& pid,
                               const QString& password)
{
    RequireAdmin(actingUser);
    CheckName(name);
    CheckPid(pid);
    if (!ResolveName(name).isEmpty())
        CDaoException::Throw(DaoError::AccountExists);
    // Hashing is slow by design, so it is done before the transaction takes the write lock.
    const QString hash = HashPassword(password);
    // Account and membership are stored together or not at all: if the second insert raises, the
    // destructor undoes the first.
    daosql::Transaction tx(m_db);
    Statement st(m_db, QStringLiteral("INSERT INTO Accounts VALUES (?, ?, ?, 0, ?)"), m_strPath);
    st.BindText(1, Key(name));
    st.BindText(2, name);
    st.BindText(3, DeriveSid(name, pid));
    st.BindText(4, hash);
    st.Step();
    // Every account is a member of "Users", as in a new workgroup file.
    Statement m(m_db, QStringLiteral("INSERT OR IGNORE INTO Members VALUES (?, 'users')"), m_strPath);
    m.BindText(1, Key(name));
    m.Step();
    tx.Commit();
}

void CDaoWorkgroup::AddMembership(const QString& actingUser, const QString& user, const QString& group,
                                  const QString& groupPid)
{
    RequireAdmin(actingUser);
    // Both flags start at the value that leads to refusal. The first name must be a user and the
    // second a group, which keeps groups from being nested.
    bool userIsGroup = true, groupIsGroup = false;
    if (ResolveName(user, &userIsGroup).isEmpty() || userIsGroup)
        CDaoException::Throw(DaoError::ItemNotFound);
    if (ResolveName(group, &groupIsGroup).isEmpty() || !groupIsGroup)
        CDaoException::Throw(DaoError::ItemNotFound);
    if (!groupPid.isEmpty()) {
        // A PID given with the group must be the group's own.
        Statement sid(m_db, QStringLiteral("SELECT Sid FROM Accounts WHERE NameKey=?"), m_strPath);
        sid.BindText(1, Key(group));
        // The PID itself is not stored, so the identifier is derived again from the given PID and
        // compared with the stored one.
        if (!sid.Step() || sid.Text(0) != DeriveSid(group, groupPid))
            CDaoException::Throw(DaoError::BadPid);
    }
    // Adding an existing membership changes nothing and is not an error.
    Statement st(m_db, QStringLiteral("INSERT OR IGNORE INTO Members VALUES (?, ?)"), m_strPath);
    st.BindText(1, Key(user));
    st.BindText(2, Key(group));
    st.Step();
}

void CDaoWorkgroup::SetPassword(const QString& actingUser, const QString& user, const QString& oldPassword,
                                const QString& newPassword)
{
    // Administrators changing their own password must also give the old one; for another account
    // oldPassword is not used.
    const bool self = Key(actingUser) == Key(user);
    if (self)
        Authenticate(user, oldPassword);
    else
        RequireAdmin(actingUser);
    // The IsGroup test keeps a group from being given a password.
    Statement st(m_db, QStringLiteral("UPDATE Accounts SET PasswordHash=? WHERE NameKey=? AND IsGroup=0"), m_strPath);
    st.BindText(1, HashPassword(newPassword));
    st.BindText(2, Key(user));
    st.Step();
    // No changed row means that the name is unknown or belongs to a group. The count refers to the
    // latest change on the connection, so it is read directly after the update.
    if (sqlite3_changes(m_db) == 0)
        CDaoException::Throw(DaoError::ItemNotFound);
}

long CDaoWorkgroup::GetPermissions(const QString& databasePath, const QString& container, const QString& user)
{
    // Administrators get full access whatever rows are stored for them.
    if (IsAdmin(user))
        return dbSecFullAccess;
    // The user's own permissions together with those of the user's groups.
    Statement st(m_db,
                 QStringLiteral("SELECT Perms FROM Permissions WHERE DatabasePath=? AND Container=? AND "
                                "(AccountKey=? OR AccountKey IN (SELECT GroupKey FROM Members WHERE UserKey=?))"),
                 m_strPath);
    st.BindText(1, databasePath);
    st.BindText(2, container);
    st.BindText(3, Key(user));
    st.BindText(4, Key(user));
    long perms = 0;
    while (st.Step())
        perms |= static_cast<long>(st.Int64(0));
    return perms;
}

long CDaoWorkgroup::GetOwnPermissions(const QString& databasePath, const QString& container, const QString& user)
{
    Statement st(m_db,
                 QStringLiteral("SELECT Perms FROM Permissions WHERE DatabasePath=? AND Container=? AND AccountKey=?"),
                 m_strPath);
    st.BindText(1, databasePath);
    st.BindText(2, container);
    st.BindText(3, Key(user));
    // The primary key allows at most one row. Administrators get no special treatment here, so the
    // result can be 0 where GetPermissions reports full access.
    return st.Step() ? static_cast<long>(st.Int64(0)) : 0;
}

bool CDaoWorkgroup::GetInherit(const QString& databasePath, const QString& container, const QString& user)
{
    Statement st(
        m_db, QStringLiteral("SELECT Inherit FROM Permissions WHERE DatabasePath=? AND Container=? AND AccountKey=?"),
        m_strPath);
    st.BindText(1, databasePath);
    st.BindText(2, container);
    st.BindText(3, Key(user));
    // A missing row and a stored 0 both give false.
    return st.Step() && st.Int64(0) != 0;
}

void CDaoWorkgroup::SetPermissions(const QString& databasePath, const QString& container, const QString& user,
                                   long permissions, bool inherit)
{
    // The whole row for this path, container and account is replaced, so earlier bits and the
    // inherit flag are lost. To add one right, combine it with GetOwnPermissions; GetPermissions
    // would copy the groups' rights into the user's row.
    Statement st(m_db, QStringLiteral("INSERT OR REPLACE INTO Permissions VALUES (?, ?, ?, ?, ?)"), m_strPath);
    st.BindText(1, databasePath);
    st.BindText(2, container);
    st.BindText(3, Key(user));
    st.BindInt64(4, permissions);
    st.BindInt64(5, inherit ? 1 : 0);
    st.Step();
}
