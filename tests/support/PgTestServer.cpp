#include "PgTestServer.h"

#include "Dao.h"
#include "PgConnection.h"
#include "SqlRewrite.h"
#include "data/ServerSchema.h"

#include <QRandomGenerator>
#include <libpq-fe.h>

namespace pgtest {

QString SuperuserConninfo()
{
    return qEnvironmentVariable("TARVO_TEST_PG");
}

bool ServerRequired()
{
    return qEnvironmentVariable("CI") == QLatin1String("true") ||
           qEnvironmentVariable("TARVO_REQUIRE_SERVER") == QLatin1String("1");
}

RawConnection::RawConnection(const QString& conninfo)
{
    m_conn = PQconnectdb(conninfo.toUtf8().constData());
}

RawConnection::~RawConnection()
{
    PQfinish(m_conn);
}

bool RawConnection::IsOk() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

QString RawConnection::Error() const
{
    return QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
}

bool RawConnection::Exec(const QString& sql, QString* error)
{
    PGresult* r = PQexec(m_conn, sql.toUtf8().constData());
    const ExecStatusType s = PQresultStatus(r);
    const bool ok = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    if (!ok && error)
        *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    PQclear(r);
    return ok;
}

QStringList RawConnection::Column(const QString& sql, QString* error)
{
    QStringList out;
    PGresult* r = PQexec(m_conn, sql.toUtf8().constData());
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
        for (int i = 0; i < PQntuples(r); ++i)
            out << QString::fromUtf8(PQgetvalue(r, i, 0));
    } else if (error) {
        *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    }
    PQclear(r);
    return out;
}

bool RawConnection::Rows(const QString& sql, std::vector<QVariantList>& rows, QString* error)
{
    rows.clear();
    PGresult* r = PQexec(m_conn, sql.toUtf8().constData());
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) {
        if (error)
            *error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        return false;
    }
    for (int i = 0; i < PQntuples(r); ++i) {
        QVariantList row;
        for (int c = 0; c < PQnfields(r); ++c) {
            if (PQgetisnull(r, i, c)) {
                row << QVariant();
                continue;
            }
            const QByteArray text(PQgetvalue(r, i, c), PQgetlength(r, i, c));
            switch (PQftype(r, c)) {
            case 20: // int8
            case 21: // int2
            case 23: // int4
                row << QVariant(text.toLongLong());
                break;
            case 700: // float4
            case 701: // float8
                row << QVariant(text.toDouble());
                break;
            case 17: { // bytea
                size_t n = 0;
                unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text.constData()), &n);
                row << QVariant(QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(n)));
                PQfreemem(bytes);
                break;
            }
            default:
                row << QVariant(QString::fromUtf8(text));
                break;
            }
        }
        rows.push_back(row);
    }
    PQclear(r);
    return true;
}

int RawConnection::BackendPid() const
{
    return PQbackendPID(m_conn);
}

namespace {
QString RandomSuffix()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 8; ++i)
        s += QLatin1Char(kChars[QRandomGenerator::global()->bounded(36)]);
    return s;
}

// A keyword's value of a libpq connection string.
QString ConninfoValue(const QString& conninfo, const char* keyword)
{
    QString value;
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), nullptr);
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (qstrcmp(o->keyword, keyword) == 0 && o->val)
            value = QString::fromUtf8(o->val);
    PQconninfoFree(options);
    return value;
}

QString ConninfoQuoted(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}
} // namespace

ServerDatabase::ServerDatabase(const QString& superuserConninfo, bool makeSchema)
    : m_strSuper(superuserConninfo), m_strSuffix(RandomSuffix())
{
    m_address.host = ConninfoValue(m_strSuper, "host");
    const QString port = ConninfoValue(m_strSuper, "port");
    m_address.port = port.isEmpty() ? 5432 : port.toInt();
    m_address.database = QStringLiteral("tarvo_t_") + m_strSuffix;
    m_strOwner = QStringLiteral("tarvo_owner_") + m_strSuffix;
    m_strOwnerPassword = RandomSuffix() + RandomSuffix();

    RawConnection super(m_strSuper);
    if (!super.IsOk())
        throw std::runtime_error(super.Error().toStdString());
    QString error;
    if (!super.Exec(QStringLiteral("CREATE ROLE %1 LOGIN CREATEROLE PASSWORD '%2'")
                        .arg(dao::PgQuoteName(m_strOwner), m_strOwnerPassword),
                    &error) ||
        !super.Exec(QStringLiteral("CREATE DATABASE %1 OWNER %2")
                        .arg(dao::PgQuoteName(m_address.database), dao::PgQuoteName(m_strOwner)),
                    &error))
        throw std::runtime_error(error.toStdString());
    if (makeSchema) {
        std::unique_ptr<CDaoWorkspace> ws = LogOn(m_strOwner, m_strOwnerPassword, true);
        CDaoDatabase db(ws.get());
        db.Open(Uri());
        CreateServerSchema(db);
    }
}

ServerDatabase::~ServerDatabase()
{
    RawConnection super(m_strSuper);
    if (!super.IsOk())
        return;
    super.Exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(dao::PgQuoteName(m_address.database)));
    for (const QString& role : m_roles)
        super.Exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(dao::PgQuoteName(role)));
    super.Exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(dao::PgQuoteName(m_strOwner)));
}

QString ServerDatabase::UniqueName(const QString& base) const
{
    return base + QLatin1Char('_') + m_strSuffix;
}

QString ServerDatabase::NewUser(const QString& base, const QString& password, bool admin)
{
    const QString name = UniqueName(base);
    std::unique_ptr<CDaoWorkspace> ws = LogOn(m_strOwner, m_strOwnerPassword, true);
    CDaoDatabase db(ws.get());
    db.Open(Uri());
    if (admin)
        CreateServerAdmin(db, name, password);
    else
        CreateServerUser(db, name, password);
    m_roles << name;
    return name;
}

std::unique_ptr<CDaoWorkspace> ServerDatabase::LogOn(const QString& user, const QString& password,
                                                     bool ownerSession) const
{
    auto ws = std::make_unique<CDaoWorkspace>();
    ws->CreateOnServer(QStringLiteral("Current user workspace"), m_address, user, password, ownerSession);
    return ws;
}

QString ServerDatabase::Conninfo(const QString& user, const QString& password) const
{
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5")
        .arg(ConninfoQuoted(m_address.host), QString::number(m_address.port), ConninfoQuoted(m_address.database),
             ConninfoQuoted(user), ConninfoQuoted(password));
}

QString ServerDatabase::SuperuserConninfoOfDatabase() const
{
    return m_strSuper + QStringLiteral(" dbname=") + ConninfoQuoted(m_address.database);
}

ServerFiltersDb::ServerFiltersDb(const QString& ownerConninfo) : m_conn(std::make_unique<RawConnection>(ownerConninfo))
{
    if (!m_conn->IsOk())
        throw std::runtime_error(m_conn->Error().toStdString());
}

int ServerFiltersDb::AddGroup(const QString& name, int parentId, const QString& user, const QString& state)
{
    return Scalar(QStringLiteral("INSERT INTO groupelem (name, parent_id, \"user\", state) VALUES (%1, %2, %3, %4) "
                                 "RETURNING id")
                      .arg(dao::PgQuoteLiteral(name), QString::number(parentId), dao::PgQuoteLiteral(user),
                           dao::PgQuoteLiteral(state)))
        .toInt();
}

void ServerFiltersDb::AddFilter(const QString& name, int groupId, const QString& user, const QByteArray& contents)
{
    Scalar(QStringLiteral("INSERT INTO filters (filtername, groupelemid, \"user\", documentcontents, docsize) VALUES "
                          "(%1, %2, %3, '\\x%4'::bytea, %5) RETURNING rowid")
               .arg(dao::PgQuoteLiteral(name), QString::number(groupId), dao::PgQuoteLiteral(user),
                    QString::fromLatin1(contents.toHex()), QString::number(contents.size())));
}

void ServerFiltersDb::Exec(const QString& sql)
{
    QString error;
    if (!m_conn->Exec(RewriteJetSqlForServer(sql), &error))
        throw std::runtime_error((error + QStringLiteral(": ") + sql).toStdString());
}

long long ServerFiltersDb::Count(const QString& table, const QString& where) const
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return Scalar(sql).toLongLong();
}

QVariant ServerFiltersDb::Scalar(const QString& sql) const
{
    const std::vector<QVariantList> rows = Rows(sql);
    return rows.empty() || rows.front().isEmpty() ? QVariant() : rows.front().front();
}

std::vector<QVariantList> ServerFiltersDb::Rows(const QString& sql) const
{
    QString error;
    std::vector<QVariantList> out;
    if (!m_conn->Rows(RewriteJetSqlForServer(sql), out, &error))
        throw std::runtime_error((error + QStringLiteral(": ") + sql).toStdString());
    return out;
}

} // namespace pgtest
