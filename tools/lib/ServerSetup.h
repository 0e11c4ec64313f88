#pragma once

#include "MkDb.h"
#include "ServerUrl.h"

#include <QString>

// What tarvo-mkdb does on a database server. Both connect as the account of
// the URL, the owner of the database, with the password of OwnerPassword.
// Failures raise MkDbError: kServer when the server cannot be reached or
// refuses the account, kOutput when the database is not as the run needs
// it, kInput when a local file cannot be read.
namespace ServerSetup {

// Makes the shared tables, the roles and their rules on an empty database,
// and the first administrator with a new random password, which goes to the
// log once. Refuses a database that holds any table.
// With a lines database, its version (table About) is recorded as the one
// the filters are made with, so that a client with another one is told.
void Init(const ServerUrl& url, const QString& adminName, const QString& linesPath, const QString& ownerPassword,
          const MkDb::Log& log);

// Copies the accounts of the workgroup file as users of the server, each
// with a new random password that goes to the log once (a user the server
// has already keeps their password), members of "Admins" as
// administrators, and each account's groups (with their tree), filters and
// identifications as that user's rows, all in one transaction. Refuses a
// database without the shared tables and one that holds rows of any of
// those users already.
// The lines database's version is recorded as with Init.
void Import(const ServerUrl& url, const QString& filtersPath, const QString& workgroupPath, const QString& linesPath,
            const QString& ownerPassword, const MkDb::Log& log);

} // namespace ServerSetup
