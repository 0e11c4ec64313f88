#pragma once

#include <QString>

// The server and database tarvo-mkdb sets up, and the account it connects
// as: "postgresql://[user@]host[:port]/database" (also "postgres://"). The
// host may be the folder of the server's Unix socket, percent-encoded
// ("postgresql://%2Fvar%2Frun%2Fpostgresql/tarvolin") or as the parameter
// "host" ("postgresql:///tarvolin?host=/var/run/postgresql"); without one the
// connection goes to the server's socket in its default folder. Without a
// user it is the login name. A password never stands in the URL: a command
// line is seen by every user of the computer.
struct ServerUrl {
    QString host; // empty: the default socket folder
    int port = 5432;
    QString database;
    QString user; // empty: the login name

    // "host:port/database", the socket folder standing for the host.
    QString Display() const;
};

// Raises MkDbError (code 1, a bad command line) saying what is wrong.
ServerUrl ParseServerUrl(const QString& text);
