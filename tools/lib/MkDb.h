#pragma once

#include "LineRecord.h"

#include <QString>
#include <QStringList>
#include <functional>

// What tarvo-mkdb builds. The lines database takes its lines from the
// default real sources (the NIST exports shipped with the program and the
// Debian packages) unless NIST ASD text folders or CSV folders are named;
// then from those alone. Every build takes the elements and their
// properties from the element packages of Debian.
namespace MkDb {

enum ExitCode {
    kOk = 0,
    kUsage = 1,  // bad command line
    kInput = 2,  // a missing or unreadable input, or nothing to import
    kFetch = 3,  // the Debian packages could not be fetched
    kOutput = 4, // the output cannot be written or already exists
    kServer = 5, // the database server cannot be reached or refuses the account
};

using Log = std::function<void(const QString&)>;

// data/nist of the project.
QString ShippedNistData();

struct LinesBuild {
    QString out;         // the database to write
    QString cache;       // where the Debian packages go; empty: data-cache next to the program
    QStringList nistAsd; // folders of NIST ASD text output
    QStringList csv;     // folders of CSV line lists
    QString password;    // the lines-database password
    // The folder of the shipped NIST exports (nist-asd/ and nist-lines-csv/)
    // that the default build reads.
    QString nistData = ShippedNistData();
};

// Builds the lines database; raises MkDbError (its code one of kInput,
// kFetch, kOutput) on failure, leaving an existing database as it was.
ImportReport BuildLinesDatabase(const LinesBuild& build, const Log& log);

// An empty filters database with Filters, GroupElem and About. Refuses an
// existing file and a missing folder.
void CreateFiltersDatabase(const QString& path);

// A new workgroup file holding "Admin" (empty password) in "Admins".
// Refuses an existing file and a missing folder.
void CreateWorkgroupFile(const QString& path);

} // namespace MkDb
