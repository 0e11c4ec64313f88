#include "ServerSetup.h"

#include "Dao.h"
#include "LinesDbWriter.h"
#include "LocalLab.h"
#include "NewPassword.h"
#include "OwnerPassword.h"
#include "PgConnection.h"
#include "ServerAddress.h"
#include "data/BasicLinesContext.h"
#include "data/ServerSchema.h"
#include "filter/FilterStore.h"
#include "groups/GroupStore.h"
#include "identify/IdentifyStore.h"
#include "platform/Settings.h"

#include "data/Schema.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <memory>

namespace ServerSetup {
namespace {

// A session of the database's owner and the database opened in it.
struct OwnerSession {
    CDaoWorkspace workspace;
    std::unique_ptr<CDaoDatabase> db;

    OwnerSession(const ServerUrl& url, const QString& password)
    {
        const dao::ServerAddress server{url.host, url.port, url.database};
        const QString owner = OwnerName(url);
        try {
            workspace.CreateOnServer(QStringLiteral("tarvo-mkdb"), server, owner, password, true);
            db = std::make_unique<CDaoDatabase>(&workspace);
            db->Open(server.Uri());
        } catch (const CDaoException& e) {
            if (e.GetErrorCode() == DaoError::BadAccount)
                throw MkDbError(QStringLiteral("The server %1 refused the account %2: a wrong name or password.")
                                    .arg(url.Display(), owner),
                                MkDb::kServer);
            throw MkDbError(e.GetDescription(), MkDb::kServer);
        }
    }
    dao::PgConnection& Connection() { return db->ServerConnection(); }
};

// A role of this name (names compare without regard to case), and whether
// it is one of the program's users.
struct RoleFound {
    bool exists = false;
    bool user = false;
    QString name;
};

RoleFound FindRole(dao::PgConnection& conn, const QString& name)
{
    const dao::PgResult r = conn.Exec(
        QStringLiteral("SELECT rolname, pg_has_role(oid, $2, 'MEMBER') FROM pg_roles WHERE lower(rolname)=lower($1)"),
        {CDaoVariant(name), CDaoVariant(QString::fromLatin1(ServerSchema::kUsersRole))});
    if (r.Rows() == 0)
        return {};
    return {true, r.Value(0, 1).toBool(), r.Text(0, 0)};
}

bool HasTable(CDaoDatabase& db, const char* table)
{
    try {
        CDaoTableDefInfo info;
        db.GetTableDefInfo(QLatin1String(table), info);
        return true;
    } catch (const CDaoException&) {
        return false;
    }
}

long CountRows(CDaoDatabase& db, const QString& sql)
{
    CDaoRecordset rs(&db);
    rs.Open(dbOpenSnapshot, sql);
    return rs.GetFieldValue(0).toLong();
}

struct NewAccount {
    QString name;
    QString password;
    bool admin = false;
};

void PrintPasswords(const std::vector<NewAccount>& made, const MkDb::Log& log)
{
    if (made.empty())
        return;
    log(QStringLiteral("New passwords, shown only now (give each to its user):"));
    for (const NewAccount& a : made)
        log(QStringLiteral("  %1%2  %3")
                .arg(a.name, a.admin ? QStringLiteral(" (administrator)") : QString(), a.password));
}

// The version a lines database gives in About; empty when it gives none.
QString LinesVersionOf(const QString& path)
{
    try {
        CDaoDatabase lines(nullptr);
        lines.Open(path, false, true, QStringLiteral(";pwd=") + TarvoSettings::LinesDbPassword());
        CDaoRecordset rs(&lines);
        rs.Open(dbOpenSnapshot, QStringLiteral("SELECT Version FROM About"));
        return rs.IsEOF() ? QString() : rs.GetFieldValue(0).toString().trimmed();
    } catch (const CDaoException& e) {
        throw MkDbError(
            QStringLiteral("Cannot read the version of the lines database %1: %2").arg(path, e.GetDescription()),
            MkDb::kInput);
    }
}

void RecordLinesVersion(CDaoDatabase& db, const QString& version, const QString& linesPath, const MkDb::Log& log)
{
    if (linesPath.isEmpty()) {
        log(QStringLiteral("No lines database named or found: the server records no version of it "
                           "(--lines FILE names one)."));
        return;
    }
    if (version.isEmpty())
        return;
    SetServerLinesVersion(db, version);
    log(QStringLiteral("The filters are made with the lines database of version %1 (%2).").arg(version, linesPath));
}

} // namespace

void Init(const ServerUrl& url, const QString& adminName, const QString& linesPath, const QString& ownerPassword,
          const MkDb::Log& log)
{
    if (adminName.trimmed().isEmpty())
        throw MkDbError(QStringLiteral("The administrator needs a name."), MkDb::kUsage);
    const QString version = linesPath.isEmpty() ? QString() : LinesVersionOf(linesPath);
    OwnerSession session(url, ownerPassword);
    try {
        // Roles belong to the whole server: a name another database's
        // program (or anyone) has taken is refused before anything is made.
        // A database that holds tables is refused by the schema, with their
        // names; the name is asked about for an empty one only.
        const dao::PgResult tables = session.Connection().Exec(
            QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid=c.relnamespace WHERE "
                           "c.relkind IN ('r','p','v','m','f') AND n.nspname=current_schema()"));
        if (tables.Value(0, 0).toInt() == 0 && FindRole(session.Connection(), adminName).exists)
            throw MkDbError(
                QStringLiteral("The server has a role %1 already; name the administrator with --admin NAME.")
                    .arg(adminName),
                MkDb::kOutput);
        CreateServerSchema(*session.db);
        log(QStringLiteral("Made the shared tables, the roles %1 and %2 and their rules in %3.")
                .arg(QLatin1String(ServerSchema::kUsersRole), QLatin1String(ServerSchema::kAdminsRole), url.Display()));
        RecordLinesVersion(*session.db, version, linesPath, log);
        const QString password = NewPassword();
        CreateServerAdmin(*session.db, adminName, password);
        log(QStringLiteral("The administrator %1 has the password %2 (shown only now).").arg(adminName, password));
    } catch (const CDaoException& e) {
        throw MkDbError(e.GetDescription(),
                        e.GetErrorCode() == DaoError::ServerConnectionLost ? MkDb::kServer : MkDb::kOutput);
    }
}

void Import(const ServerUrl& url, const QString& filtersPath, const QString& workgroupPath, const QString& linesPath,
            const QString& ownerPassword, const MkDb::Log& log)
{
    const LocalLab::Contents local = LocalLab::Read(filtersPath, workgroupPath);
    const QString version = linesPath.isEmpty() ? QString() : LinesVersionOf(linesPath);
    OwnerSession session(url, ownerPassword);
    CDaoDatabase& db = *session.db;
    std::vector<NewAccount> made;
    QHash<QString, QString> roleOf; // local name -> the server's spelling
    int copiedIdentifications = 0;
    try {
        if (!HasTable(db, Schema::kGroupElem) || !HasTable(db, Schema::kFilters))
            throw MkDbError(QStringLiteral("%1 has no shared tables of Tarvolin: run tarvo-mkdb --server-init first.")
                                .arg(url.Display()),
                            MkDb::kOutput);
        QStringList kept;
        for (const LocalLab::User& user : local.users) {
            const RoleFound role = FindRole(session.Connection(), user.name);
            if (role.exists && !role.user)
                throw MkDbError(QStringLiteral("The server has a role %1 that is no user of Tarvolin; nothing was "
                                               "copied.")
                                    .arg(role.name),
                                MkDb::kOutput);
            roleOf.insert(user.name, role.exists ? role.name : user.name);
            if (role.exists)
                kept << role.name;
            const QString quoted = SqlQuote(roleOf.value(user.name));
            const long rows =
                CountRows(db, QStringLiteral("SELECT COUNT(*) FROM GroupElem WHERE User='%1'").arg(quoted)) +
                CountRows(db, QStringLiteral("SELECT COUNT(*) FROM Filters WHERE User='%1'").arg(quoted)) +
                (HasTable(db, CIdentifyStore::kTable)
                     ? CountRows(db, QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE User='%2'")
                                         .arg(QLatin1String(CIdentifyStore::kTable), quoted))
                     : 0);
            if (rows > 0)
                throw MkDbError(QStringLiteral("The server holds groups or filters of %1 already: they are copied "
                                               "only once. Nothing was copied.")
                                    .arg(roleOf.value(user.name)),
                                MkDb::kOutput);
        }

        session.workspace.BeginTrans();
        try {
            for (const LocalLab::User& user : local.users) {
                if (kept.contains(roleOf.value(user.name)))
                    continue;
                NewAccount account{user.name, NewPassword(), user.admin};
                if (user.admin)
                    CreateServerAdmin(db, account.name, account.password);
                else
                    CreateServerUser(db, account.name, account.password);
                made.push_back(account);
            }
            // Each user's rows as the program writes them, the owner's session
            // giving the user as their owner; parents come before children, so
            // each group finds its parent's new key.
            QHash<long long, int> newId;
            std::map<QString, std::unique_ptr<CBasicLinesContext>> contexts;
            const auto contextOf = [&](const QString& user) -> CBasicLinesContext& {
                auto& c = contexts[user];
                if (!c)
                    c = std::make_unique<CBasicLinesContext>(nullptr, &db, roleOf.value(user, user));
                return *c;
            };
            for (const LocalLab::Group& g : local.groups) {
                CGroupStore store(contextOf(g.user));
                int id = 0;
                const int parent = g.parentId == 0 ? 0 : newId.value(g.parentId);
                if (!store.InsertGroup(g.name, parent, g.state, id))
                    throw MkDbError(QStringLiteral("Cannot copy the group %1 of %2: %3\nNothing was copied.")
                                        .arg(g.name, g.user, store.LastError()),
                                    MkDb::kOutput);
                newId.insert(g.id, id);
            }
            for (const LocalLab::Filter& f : local.filters) {
                CFilterStore store(contextOf(f.user));
                int revision = 0;
                const auto result = store.WriteFilter(f.name, newId.value(f.groupId), f.contents, true, revision);
                if (result != CFilterStore::WriteResult::Written)
                    throw MkDbError(
                        QStringLiteral("Cannot copy the filter %1 of %2%3.\nNothing was copied.")
                            .arg(f.name, f.user,
                                 store.LastError().isEmpty() ? QString() : QStringLiteral(": ") + store.LastError()),
                        MkDb::kOutput);
            }
            const bool identifications = HasTable(db, CIdentifyStore::kTable);
            if (identifications) {
                // As the identification store writes a row, with the time
                // it was saved kept.
                CDaoRecordset rs(&db);
                rs.m_strFilter = QStringLiteral("1=0");
                rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM [%1]").arg(QLatin1String(CIdentifyStore::kTable)));
                for (const LocalLab::Identification& i : local.identifications) {
                    rs.AddNew();
                    rs.SetFieldValue(QStringLiteral("Name"), CDaoVariant::Text(i.name));
                    rs.SetFieldValue(QStringLiteral("User"), CDaoVariant::Text(roleOf.value(i.user, i.user)));
                    rs.SetFieldValue(QStringLiteral("Saved"), CDaoVariant::Text(i.saved));
                    rs.SetFieldValue(QStringLiteral("Contents"), CDaoVariant::Binary(i.contents));
                    rs.SetFieldValue(QStringLiteral("ContentsSize"), CDaoVariant::Long(int32_t(i.contents.size())));
                    rs.Update();
                }
                copiedIdentifications = static_cast<int>(local.identifications.size());
            }
            session.workspace.CommitTrans();
        } catch (...) {
            try {
                session.workspace.Rollback();
            } catch (const CDaoException&) {
            }
            throw;
        }
    } catch (const CDaoException& e) {
        throw MkDbError(QStringLiteral("%1\nNothing was copied.").arg(e.GetDescription()),
                        e.GetErrorCode() == DaoError::ServerConnectionLost ? MkDb::kServer : MkDb::kOutput);
    }
    log(QStringLiteral("Copied %1 users, %2 groups, %3 filters and %4 identifications to %5.")
            .arg(local.users.size())
            .arg(local.groups.size())
            .arg(local.filters.size())
            .arg(copiedIdentifications)
            .arg(url.Display()));
    QStringList leftOut = local.leftOut;
    if (copiedIdentifications < static_cast<int>(local.identifications.size()))
        leftOut << QStringLiteral("%1 identifications (the server keeps none)").arg(local.identifications.size());
    if (!leftOut.isEmpty())
        log(QStringLiteral("Left out: %1.").arg(leftOut.join(QStringLiteral("; "))));
    for (const LocalLab::User& user : local.users)
        if (!std::any_of(made.begin(), made.end(), [&](const NewAccount& a) { return a.name == user.name; }))
            log(QStringLiteral("%1 is a user of the server already and keeps the password.")
                    .arg(roleOf.value(user.name)));
    try {
        RecordLinesVersion(db, version, linesPath, log);
    } catch (const CDaoException& e) {
        log(QStringLiteral("The version of the lines database was not recorded: %1").arg(e.GetDescription()));
    }
    PrintPasswords(made, log);
}

} // namespace ServerSetup
