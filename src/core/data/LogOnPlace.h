#pragma once

#include "ServerAddress.h"

#include <QString>

// Where a log-on finds the accounts and the filters database: the files of
// this computer (the default), or a database server. The lines database is
// always the file of this computer.
struct LogOnPlace {
    bool bServer = false;
    // Kept while "This computer" is chosen, so that the server's fields show
    // it again when the user turns back to it.
    dao::ServerAddress server;

    bool operator==(const LogOnPlace& o) const { return bServer == o.bServer && server == o.server; }
    bool operator!=(const LogOnPlace& o) const { return !(*this == o); }
};

namespace LogOnPlaces {
// The settings that keep the place of the last successful log-on; no
// password is ever among them.
constexpr const char* kServerEntry = "LogOnServer"; // "1" for the server
constexpr const char* kHostEntry = "ServerHost";
constexpr const char* kPortEntry = "ServerPort";
constexpr const char* kDatabaseEntry = "ServerDatabase";

// The place the settings keep; this computer, port 5432, when they keep none
// (a port that is no number 1 to 65535 reads as 5432).
LogOnPlace Read();
void Write(const LogOnPlace& place);

// A server's name as the log-on takes it: a host name or IPv4 address
// (letters, digits, '.', '-', '_'), an IPv6 address (hexadecimal digits,
// ':' and '.', optionally in square brackets) or the absolute folder of the
// server's Unix socket.
bool IsValidHost(const QString& host);
// The port typed, or 0 when it is no whole number from 1 to 65535.
int ParsePort(const QString& text);
// The host without blanks at its ends and without the brackets of an IPv6
// address.
QString NormalizedHost(const QString& host);
// The server's fields are all filled in and valid.
bool IsComplete(const dao::ServerAddress& server);
} // namespace LogOnPlaces
