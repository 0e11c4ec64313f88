#pragma once

#include <QString>

namespace dao {

// Where a database server's database is: host (a name, an address or the
// folder of a Unix socket), port and database name.
struct ServerAddress {
    QString host;
    int port = 5432;
    QString database;

    bool IsValid() const;
    // "host:port/database", as the program shows it.
    QString Display() const;
    // "postgresql://host:port/database", the path CDaoDatabase::Open takes.
    QString Uri() const;
    // The address of a "postgresql://host:port/database" path; an invalid
    // address for anything else.
    static ServerAddress FromUri(const QString& uri);
    static bool IsServerUri(const QString& path);

    bool operator==(const ServerAddress& o) const { return host == o.host && port == o.port && database == o.database; }
    bool operator!=(const ServerAddress& o) const { return !(*this == o); }
};

} // namespace dao
