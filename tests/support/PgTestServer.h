#pragma once

// The throwaway PostgreSQL server the test command starts (pg-server.sh,
// the CTest fixture "pg_server"): TARVO_TEST_PG holds the superuser's libpq
// connection string. A server test without it fails when CI=true or
// TARVO_REQUIRE_SERVER=1, and is skipped otherwise (a hand run of one test
// program without the fixture).

#include "DaoWorkspace.h"
#include "ServerAddress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

struct pg_conn;

namespace pgtest {

QString SuperuserConninfo();
bool ServerRequired();

// Stops the test (fails or skips, see above) when there is no server.
#define TARVO_NEED_SERVER()                                                                                            \
    do {                                                                                                               \
        if (::pgtest::SuperuserConninfo().isEmpty()) {                                                                 \
            if (::pgtest::ServerRequired())                                                                            \
                FAIL() << "TARVO_TEST_PG is not set: the test server was not started";                                 \
            GTEST_SKIP() << "TARVO_TEST_PG is not set";                                                                \
        }                                                                                                              \
    } while (0)

// A connection through libpq itself, as any client of the server could
// make it, to look at or change the tables behind the program's back.
class RawConnection {
public:
    explicit RawConnection(const QString& conninfo);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool IsOk() const;
    QString Error() const;
    // Runs the statement; false with the server's message in *error when it fails.
    bool Exec(const QString& sql, QString* error = nullptr);
    // The first column of every row; empty on an error.
    QStringList Column(const QString& sql, QString* error = nullptr);
    // Every row, each value as the nearest QVariant (whole numbers as
    // qlonglong, bytea as QByteArray, NULL as a null QVariant).
    bool Rows(const QString& sql, std::vector<QVariantList>& rows, QString* error = nullptr);
    int BackendPid() const;

private:
    pg_conn* m_conn = nullptr;
};

// A fresh database with an owner role of its own and the shared tables made
// by CreateServerSchema, on the test server (or a server whose superuser
// connection string is given). Role names carry a random suffix, since
// roles belong to the whole server that parallel tests share. Everything
// is dropped again at the end.
class ServerDatabase {
public:
    explicit ServerDatabase(const QString& superuserConninfo = SuperuserConninfo(), bool makeSchema = true);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    dao::ServerAddress Address() const { return m_address; }
    QString Uri() const { return m_address.Uri(); }
    QString OwnerName() const { return m_strOwner; }
    QString OwnerPassword() const { return m_strOwnerPassword; }

    // A new login role member of tarvolin_users (and tarvolin_admins), made
    // by the owner through CreateServerUser/CreateServerAdmin; returns its name.
    QString NewUser(const QString& base, const QString& password, bool admin = false);
    // A name of this database's kind that no role has yet.
    QString UniqueName(const QString& base) const;
    // Notes a role a test made otherwise, to be dropped at the end.
    void NoteRole(const QString& name) { m_roles << name; }

    // A server workspace of the user.
    std::unique_ptr<CDaoWorkspace> LogOn(const QString& user, const QString& password, bool ownerSession = false) const;
    // The libpq connection string of a user.
    QString Conninfo(const QString& user, const QString& password) const;
    QString SuperuserConninfoOfDatabase() const;

private:
    QString m_strSuper;
    dao::ServerAddress m_address;
    QString m_strSuffix;
    QString m_strOwner;
    QString m_strOwnerPassword;
    QStringList m_roles;
};

// The rows of a server database's shared tables written and read behind
// the program's back, as another copy of the program or any client does:
// the same operations as fixture::FiltersDb, through the owner's libpq
// connection (which writes the User it is given and sees every row). The
// statements are those of the local fixture, rewritten by the layer's own
// rewrite for the server. Every failure raises std::runtime_error.
class ServerFiltersDb {
public:
    explicit ServerFiltersDb(const QString& ownerConninfo);

    int AddGroup(const QString& name, int parentId, const QString& user, const QString& state);
    void AddFilter(const QString& name, int groupId, const QString& user, const QByteArray& contents);
    void Exec(const QString& sql);
    long long Count(const QString& table, const QString& where = QString()) const;
    QVariant Scalar(const QString& sql) const;
    std::vector<QVariantList> Rows(const QString& sql) const;

private:
    std::unique_ptr<RawConnection> m_conn;
};

} // namespace pgtest
