#include "DaoPassword.h"

#include "DaoException.h"
#include "DaoTypes.h"
#include "Workgroup.h"

#include <sqlite3.h>

namespace DaoPassword {
namespace {
const char* kCreate = "CREATE TABLE IF NOT EXISTS DaoSysInfo (Key TEXT PRIMARY KEY, Value TEXT)";

bool HasInfoTable(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='DaoSysInfo'", -1, &st,
                           nullptr) == SQLITE_OK)
        found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

QString StoredHash(sqlite3* db)
{
    if (!HasInfoTable(db))
        return QString();
    sqlite3_stmt* st = nullptr;
    QString hash;
    if (sqlite3_prepare_v2(db, "SELECT Value FROM DaoSysInfo WHERE Key='pwd'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        hash = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return hash;
}

void Exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw CDaoException(DaoError::Generic, msg);
    }
}
} // namespace

QString FromConnect(const QString& connect, bool* hasPwd)
{
    if (hasPwd)
        *hasPwd = false;
    const QStringList parts = connect.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        if (part.startsWith(QLatin1String("pwd="), Qt::CaseInsensitive)) {
            if (hasPwd)
                *hasPwd = true;
            return part.mid(4);
        }
    }
    return QString();
}

bool HasPassword(sqlite3* db)
{
    return !StoredHash(db).isEmpty();
}

void Set(sqlite3* db, const QString& password)
{
    if (password.isEmpty()) {
        if (HasInfoTable(db))
            Exec(db, "DELETE FROM DaoSysInfo WHERE Key='pwd'");
        return;
    }
    Exec(db, kCreate);
    const QByteArray hash = CDaoWorkgroup::HashPassword(password).toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO DaoSysInfo (Key, Value) VALUES ('pwd', ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, hash.constData(), hash.size(), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw CDaoException(DaoError::Generic, QString::fromUtf8(sqlite3_errmsg(db)));
}

bool Check(sqlite3* db, const QString& password, bool hasPwd)
{
    const QString hash = StoredHash(db);
    if (hash.isEmpty())
        return true;
    if (!hasPwd)
        return false;
    return CDaoWorkgroup::VerifyPassword(hash, password);
}
} // namespace DaoPassword
