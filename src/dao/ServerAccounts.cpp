#include "ServerAccounts.h"

#include "DaoException.h"
#include "DaoTypes.h"
#include "PgConnection.h"

namespace dao::ServerAccounts {

namespace {
// The longest role name the server keeps, in bytes.
constexpr int kMaxRoleBytes = 63;

QStringList Names(PgConnection& conn, const QString& sql, const std::vector<CDaoVariant>& params = {})
{
    const PgResult r = conn.Exec(sql, params);
    QStringList names;
    for (int i = 0; i < r.Rows(); ++i)
        names << r.Text(i, 0);
    return names;
}

void CheckName(const QString& name)
{
    if (name.trimmed().isEmpty() || name.toUtf8().size() > kMaxRoleBytes)
        CDaoException::Throw(DaoError::BadAccountName, name);
}
} // namespace

QString RoleOfGroup(const QString& group)
{
    if (group == QLatin1String("Tarvo users"))
        return QLatin1String(kUsersRole);
    return group;
}

bool IsAdmin(PgConnection& conn)
{
    const PgResult r = conn.Exec(QStringLiteral("SELECT CASE WHEN to_regrole($1) IS NULL THEN false ELSE "
                                                "pg_has_role(current_user, $1, 'MEMBER') END"),
                                 {CDaoVariant::Text(QLatin1String(kAdminsRole))});
    return r.Rows() == 1 && r.Value(0, 0).toBool();
}

void RequireAdmin(PgConnection& conn)
{
    if (!IsAdmin(conn))
        CDaoException::Throw(DaoError::NoPermission, QStringLiteral("Users"));
}

QStringList UserNames(PgConnection& conn)
{
    RequireAdmin(conn);
    return Names(conn,
                 QStringLiteral("SELECT u.rolname FROM pg_auth_members m JOIN pg_roles g ON g.oid=m.roleid JOIN "
                                "pg_roles u ON u.oid=m.member WHERE g.rolname=$1 AND u.rolcanlogin ORDER BY 1"),
                 {CDaoVariant::Text(QLatin1String(kUsersRole))});
}

QStringList GroupNames(PgConnection& conn)
{
    RequireAdmin(conn);
    return {QLatin1String(kAdminsRole), QLatin1String(kUsersRole)};
}

QStringList GroupsOfUser(PgConnection& conn, const QString& user)
{
    RequireAdmin(conn);
    return Names(conn,
                 QStringLiteral("SELECT g.rolname FROM pg_auth_members m JOIN pg_roles g ON g.oid=m.roleid JOIN "
                                "pg_roles u ON u.oid=m.member WHERE u.rolname=$1 AND g.rolname IN ($2, $3) ORDER BY 1"),
                 {CDaoVariant(user), CDaoVariant::Text(QLatin1String(kAdminsRole)),
                  CDaoVariant::Text(QLatin1String(kUsersRole))});
}

void CreateUser(PgConnection& conn, const QString& name, const QString& password)
{
    RequireAdmin(conn);
    CheckName(name);
    if (password.isEmpty())
        CDaoException::Throw(DaoError::BadAccount);
    const PgResult taken =
        conn.Exec(QStringLiteral("SELECT 1 FROM pg_roles WHERE lower(rolname)=lower($1)"), {CDaoVariant(name)});
    if (taken.Rows() > 0)
        CDaoException::Throw(DaoError::AccountExists);
    conn.Exec(QStringLiteral("SELECT tarvolin_create_user($1, $2, false)"),
              {CDaoVariant(name), CDaoVariant(conn.EncryptPassword(name, password))});
}

void CreateGroup(PgConnection& conn, const QString& name)
{
    RequireAdmin(conn);
    const QString role = RoleOfGroup(name);
    // The server's accounts know the program's two groups only.
    if (role != QLatin1String(kUsersRole) && role != QLatin1String(kAdminsRole))
        CDaoException::Throw(DaoError::NoPermission, name);
}

void AddMembership(PgConnection& conn, const QString& user, const QString& group)
{
    const QString role = RoleOfGroup(group);
    if (GroupsOfUser(conn, user).contains(role))
        return;
    conn.Exec(QStringLiteral("SELECT tarvolin_add_membership($1, $2)"), {CDaoVariant(user), CDaoVariant(role)});
}

void SetPassword(PgConnection& conn, const QString& user, const QString& password)
{
    if (password.isEmpty())
        CDaoException::Throw(DaoError::BadAccount);
    RequireAdmin(conn);
    conn.Exec(QStringLiteral("SELECT tarvolin_set_password($1, $2)"),
              {CDaoVariant(user), CDaoVariant(conn.EncryptPassword(user, password))});
}

void SetOwnPassword(PgConnection& conn, const QString& password)
{
    if (password.isEmpty())
        CDaoException::Throw(DaoError::BadAccount);
    const QString verifier = conn.EncryptPassword(conn.CurrentUser(), password);
    conn.Exec(
        QStringLiteral("ALTER ROLE %1 PASSWORD %2").arg(PgQuoteName(conn.CurrentUser()), PgQuoteLiteral(verifier)));
}

bool IsProgramUser(PgConnection& conn)
{
    const PgResult r = conn.Exec(QStringLiteral("SELECT CASE WHEN to_regrole($1) IS NULL THEN false ELSE "
                                                "pg_has_role(current_user, $1, 'MEMBER') END"),
                                 {CDaoVariant::Text(QLatin1String(kUsersRole))});
    return r.Rows() == 1 && r.Value(0, 0).toBool();
}

bool IsPrivilegedSession(PgConnection& conn)
{
    const PgResult r = conn.Exec(
        QStringLiteral("SELECT r.rolsuper OR r.rolbypassrls OR EXISTS (SELECT 1 FROM pg_class c WHERE c.oid IN "
                       "(to_regclass('groupelem'), to_regclass('filters')) AND c.relowner=r.oid) FROM pg_roles r "
                       "WHERE r.rolname=current_user"));
    return r.Rows() == 1 && r.Value(0, 0).toBool();
}

} // namespace dao::ServerAccounts
