#pragma once

#include <QString>

struct sqlite3;

// The database password: a verifier (Argon2id hash) kept in the database's
// own table DaoSysInfo. Opening with ";pwd=" checks the password against it.
namespace DaoPassword {
// Reads the password out of a connect string (";pwd=secret;..."): the text
// after "pwd=" up to the next ";". hasPwd tells whether one was given.
QString FromConnect(const QString& connect, bool* hasPwd = nullptr);
// Writes (or with an empty password, removes) the verifier.
void Set(sqlite3* db, const QString& password);
// True when the database has no password or the password matches.
bool Check(sqlite3* db, const QString& password, bool hasPwd);
bool HasPassword(sqlite3* db);
} // namespace DaoPassword
