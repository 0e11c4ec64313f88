#pragma once

// Internal helpers of the data-access layer over the SQLite C API.

#include "DaoVariant.h"

#include <QString>
#include <sqlite3.h>

namespace daosql {

// Raises the CDaoException that matches an SQLite result code; object names
// the file or table concerned.
[[noreturn]] void Throw(sqlite3* db, int rc, const QString& object = QString());

// A value read as a field of fieldType reads it (0 = by the stored value's
// class).
CDaoVariant ValueOf(sqlite3_value* value, short fieldType);
// Whether that value is present (not NULL, not an empty text), and in
// number the number it converts to (0 when it is not one).
bool NumberOf(sqlite3_value* value, short fieldType, double& number);

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const QString& sql, const QString& object = QString());
    ~Statement() { sqlite3_finalize(m_st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& o) noexcept : m_db(o.m_db), m_st(o.m_st), m_object(std::move(o.m_object))
    {
        o.m_st = nullptr;
    }
    Statement& operator=(Statement&& o) noexcept;

    sqlite3_stmt* get() const { return m_st; }
    explicit operator bool() const { return m_st != nullptr; }
    // True for a row, false when done; raises on error.
    bool Step();
    void Reset();
    // Reset that keeps the bound values, for a statement whose every
    // parameter is bound again before the next step.
    void Rewind() { sqlite3_reset(m_st); }
    void Bind(int index, const CDaoVariant& value);
    void BindInt64(int index, long long v) { sqlite3_bind_int64(m_st, index, v); }
    void BindText(int index, const QString& v);
    int ColumnCount() const { return sqlite3_column_count(m_st); }
    long long Int64(int col) const { return sqlite3_column_int64(m_st, col); }
    QString Text(int col) const;
    bool IsNull(int col) const { return sqlite3_column_type(m_st, col) == SQLITE_NULL; }
    // The value typed as the field type (0 = by the stored value's class).
    CDaoVariant Value(int col, short fieldType) const;

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
    QString m_object;
};

// Lets db wait up to ms milliseconds for another connection's lock, in the
// steps of sqlite3_busy_timeout, and calls the engine's busy-wait hook each
// time it waits. ms <= 0 makes db fail at once on a lock.
void SetBusyTimeout(sqlite3* db, int ms);

// Runs statements without results; raises on error.
void Exec(sqlite3* db, const QString& sql, const QString& object = QString());

// Quotes a name for SQLite: "name" with inner quotes doubled.
QString QuoteName(const QString& name);

// Opens a transaction when none is active and commits it at Commit; the
// destructor rolls back an uncommitted one.
class Transaction {
public:
    explicit Transaction(sqlite3* db);
    ~Transaction();
    void Commit();

private:
    sqlite3* m_db;
    bool m_bOwn = false;
};

} // namespace daosql
