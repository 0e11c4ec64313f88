#pragma once

// Internal: one connection to a PostgreSQL server through libpq.

#include "DaoVariant.h"
#include "ServerAddress.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

namespace dao {

// A result that clears itself.
class PgResult {
public:
    PgResult() = default;
    explicit PgResult(pg_result* r) : m_r(r) {}
    ~PgResult();
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    PgResult(PgResult&& o) noexcept : m_r(o.m_r) { o.m_r = nullptr; }
    PgResult& operator=(PgResult&& o) noexcept;

    pg_result* get() const { return m_r; }
    int Rows() const;
    int Columns() const;
    QString ColumnName(int col) const;
    unsigned ColumnType(int col) const;   // the type's OID
    int ColumnModifier(int col) const;    // varchar(n): n + 4
    unsigned ColumnTable(int col) const;  // OID of the source table, 0 for none
    int ColumnTableColumn(int col) const; // its column number, 0 for none
    bool IsNull(int row, int col) const;
    QString Text(int row, int col) const;
    // The value as the program's type for the column's server type.
    CDaoVariant Value(int row, int col) const;
    // Rows the statement changed ("INSERT 0 3" gives 3).
    long Affected() const;

private:
    pg_result* m_r = nullptr;
};

// The field type of the data-access layer for a server type OID and modifier.
void DaoTypeFromServerType(unsigned oid, int modifier, short& type, long& size);

class PgConnection {
public:
    // Connects with the account; raises BadAccount for a wrong name or
    // password and ServerUnreachable (naming the server and giving libpq's
    // reason) for any other failure. The password is handed to libpq only.
    PgConnection(const ServerAddress& server, const QString& user, const QString& password);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    const ServerAddress& Server() const { return m_server; }
    // The role the server knows the session by.
    QString CurrentUser() const { return m_strCurrentUser; }
    bool UsesTls() const;
    bool InTransaction() const;

    // Runs one statement, with $1... bound to params. Raises the
    // CDaoException matching the server's error; ServerConnectionLost when
    // the connection breaks. A connection found broken before the
    // statement is sent is made again first.
    PgResult Exec(const QString& sql, const std::vector<CDaoVariant>& params = {});

    void Listen(const QString& channel);
    int Socket() const;
    // Payloads received since the last call, in the order they came.
    QStringList TakeNotifications();

    // The password verifier the server stores for a role (scram-sha-256),
    // made here, so that the clear password never reaches the server.
    QString EncryptPassword(const QString& role, const QString& password);

    // The number of times the connection was made again: a watch over the
    // notification socket moves to the new one when it grows.
    int Reconnects() const { return m_nReconnects; }

private:
    void EnsureConnected();
    [[noreturn]] void ThrowLost(const QString& reason);
    void Collect();

    ServerAddress m_server;
    pg_conn* m_conn = nullptr;
    QString m_strCurrentUser;
    QStringList m_channels;
    QStringList m_notifications;
    int m_nReconnects = 0;
    bool m_bEnded = false; // the server said it ends the session
};

// An identifier quoted for the server: "name" with inner quotes doubled.
QString PgQuoteName(const QString& name);
// A text as a server string literal: 'text' with inner quotes doubled.
QString PgQuoteLiteral(const QString& text);

} // namespace dao
