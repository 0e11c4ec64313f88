#pragma once

#include <QString>

class CDaoDatabase;

// Which lines database the groups and filters on a server were made with,
// against the one of this computer.
namespace LinesVersion {
// The version in the database's table About; empty when the table holds
// none. Raises CDaoException when it cannot be read.
QString Read(CDaoDatabase& db);
// The log-on's message when the lines database of this computer (version
// local) is not the one the server recorded; empty when they agree or the
// server recorded none. Versions compare as written, blanks at their ends
// aside.
QString Warning(const QString& local, const QString& recorded);
} // namespace LinesVersion
