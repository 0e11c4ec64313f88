#pragma once

// Internal: the accounts of a server workspace, which are the server's
// roles. Every account of the program is a login role and a member of
// tarvolin_users; members of tarvolin_admins manage them through the
// schema's functions (tarvolin_create_user, tarvolin_set_password,
// tarvolin_add_membership), which make and change the program's login roles
// only: the administrators hold no right to manage roles themselves, which
// would let them take over the owner of the tables.

#include <QString>
#include <QStringList>

namespace dao {
class PgConnection;

namespace ServerAccounts {

constexpr auto kUsersRole = "tarvolin_users";
constexpr auto kAdminsRole = "tarvolin_admins";

// The program's own name of its users' group on the local files; on a
// server it stands for tarvolin_users.
QString RoleOfGroup(const QString& group);

bool IsAdmin(PgConnection& conn);
// NoPermission unless IsAdmin.
void RequireAdmin(PgConnection& conn);

QStringList UserNames(PgConnection& conn);
QStringList GroupNames(PgConnection& conn);
QStringList GroupsOfUser(PgConnection& conn, const QString& user);

// A login role with the password (stored by the server as a scram-sha-256
// verifier made on this side), member of tarvolin_users. AccountExists
// when a role of that name exists (names compare without regard to case),
// BadAccountName for an empty or too long name.
void CreateUser(PgConnection& conn, const QString& name, const QString& password);
// Nothing for the program's two groups; NoPermission for any other.
void CreateGroup(PgConnection& conn, const QString& name);
void AddMembership(PgConnection& conn, const QString& user, const QString& group);
// Another account's password, by an administrator.
void SetPassword(PgConnection& conn, const QString& user, const QString& password);
// The logged-on account's own password.
void SetOwnPassword(PgConnection& conn, const QString& password);

// True when the role of the session is a member of tarvolin_users.
bool IsProgramUser(PgConnection& conn);

// True when the role of the session may see every user's rows: a
// superuser, a role that bypasses row security or the owner of the shared
// tables.
bool IsPrivilegedSession(PgConnection& conn);

} // namespace ServerAccounts
} // namespace dao
