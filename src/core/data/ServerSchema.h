#pragma once

#include <QString>

class CDaoDatabase;

// The shared tables of a laboratory's filters database and workgroup on a
// PostgreSQL server: GroupElem, Filters, Identifications (the saved
// identifications of lines) and About, with the names of the
// local filters database folded to lower case, the roles of the program's
// accounts and the rules that keep each user to their own rows.
//
// - Roles: tarvolin_users (every account of the program is a login role
//   and a member) and tarvolin_admins, whose members register users: they
//   create login roles of the program's users and change their passwords
//   and memberships through the schema's functions, which run with the
//   owner's right to manage roles. They do not hold that right themselves,
//   since a role that may create roles may also take over any other role
//   but a superuser, the owner included. The owner of the tables needs it
//   (CREATEROLE). The owner is neither a user nor an administrator: the
//   program never logs on as it (CDaoWorkspace::CreateOnServer refuses it).
// - The column User of GroupElem, Filters and Identifications is filled by the server with
//   the role that writes the row, whatever the statement gives; only the
//   owner's own sessions (the import of a local workgroup) write the name
//   they give.
// - Row-level security is enabled and forced on these tables: a user reads,
//   changes and deletes only the rows whose User is the user's role,
//   whatever SQL a client sends; the owner's sessions see all rows.
// - Every row carries a revision (Revision), which grows by one with each
//   change of the row, also when a statement does not raise it itself.
// - Every change of a group or filter row notifies channel "tarvolin_changes" with the
//   row's User as payload (to the other sessions: a session is not told of
//   its own changes).
// - About holds the version of the lines database the filters were made
//   with; users read it, the owner writes it.
namespace ServerSchema {
constexpr auto kChangesChannel = "tarvolin_changes";
constexpr auto kUsersRole = "tarvolin_users";
constexpr auto kAdminsRole = "tarvolin_admins";
} // namespace ServerSchema

// Makes the schema in the database of the owner's connection (a server
// database opened in a workspace logged on with ownerSession true), in one
// transaction. Refuses (TableExists, naming the tables) a database that
// already holds tables, the program's own included. The owner needs the
// right to create roles for the two roles, unless they exist already (they
// belong to the whole server and are shared by its databases).
void CreateServerSchema(CDaoDatabase& ownerConnection);

// The first administrator: a login role with the password, member of
// tarvolin_users and tarvolin_admins. AccountExists when the name is taken.
void CreateServerAdmin(CDaoDatabase& ownerConnection, const QString& name, const QString& password);
// A user: a login role with the password, member of tarvolin_users.
void CreateServerUser(CDaoDatabase& ownerConnection, const QString& name, const QString& password);

// The version of the lines database recorded on the server; empty when
// none is.
QString ServerLinesVersion(CDaoDatabase& db);
void SetServerLinesVersion(CDaoDatabase& ownerConnection, const QString& version);
