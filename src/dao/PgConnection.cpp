#include "PgConnection.h"

#include "DaoException.h"
#include "DaoTypes.h"

#include <libpq-fe.h>
#include <poll.h>

namespace dao {

namespace {
// Type OIDs of the server's built-in types.
constexpr Oid kBool = 16, kBytea = 17, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
              kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kNumeric = 1700;

QString ErrorText(const PGconn* conn)
{
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

// A failed connection whose reason is the account, not the server.
bool IsAccountFailure(const QString& reason)
{
    return reason.contains(QLatin1String("password authentication failed")) ||
           reason.contains(QLatin1String("no password supplied")) ||
           (reason.contains(QLatin1String("role \"")) && reason.contains(QLatin1String("does not exist")));
}

long ErrorCodeOf(const QString& sqlState)
{
    if (sqlState == QLatin1String("42501"))
        return DaoError::NoPermission;
    if (sqlState == QLatin1String("23505"))
        return DaoError::DuplicateKey;
    if (sqlState == QLatin1String("42P01"))
        return DaoError::TableNotFound;
    if (sqlState == QLatin1String("42P07"))
        return DaoError::TableExists;
    if (sqlState == QLatin1String("42601"))
        return DaoError::SyntaxError;
    if (sqlState == QLatin1String("22001"))
        return DaoError::FieldTooSmall;
    if (sqlState == QLatin1String("42710"))
        return DaoError::AccountExists;
    if (sqlState == QLatin1String("25006"))
        return DaoError::ReadOnly;
    if (sqlState == QLatin1String("42703"))
        return DaoError::ItemNotFound;
    if (sqlState.startsWith(QLatin1String("28")))
        return DaoError::BadAccount;
    return DaoError::Generic;
}
} // namespace

PgResult::~PgResult()
{
    PQclear(m_r);
}

PgResult& PgResult::operator=(PgResult&& o) noexcept
{
    if (this != &o) {
        PQclear(m_r);
        m_r = o.m_r;
        o.m_r = nullptr;
    }
    return *this;
}

int PgResult::Rows() const
{
    return m_r ? PQntuples(m_r) : 0;
}

int PgResult::Columns() const
{
    return m_r ? PQnfields(m_r) : 0;
}

QString PgResult::ColumnName(int col) const
{
    return QString::fromUtf8(PQfname(m_r, col));
}

unsigned PgResult::ColumnType(int col) const
{
    return PQftype(m_r, col);
}

int PgResult::ColumnModifier(int col) const
{
    return PQfmod(m_r, col);
}

unsigned PgResult::ColumnTable(int col) const
{
    const Oid t = PQftable(m_r, col);
    return t == InvalidOid ? 0 : t;
}

int PgResult::ColumnTableColumn(int col) const
{
    return PQftablecol(m_r, col);
}

bool PgResult::IsNull(int row, int col) const
{
    return PQgetisnull(m_r, row, col) != 0;
}

QString PgResult::Text(int row, int col) const
{
    return QString::fromUtf8(PQgetvalue(m_r, row, col), PQgetlength(m_r, row, col));
}

CDaoVariant PgResult::Value(int row, int col) const
{
    if (IsNull(row, col))
        return CDaoVariant();
    const char* v = PQgetvalue(m_r, row, col);
    switch (PQftype(m_r, col)) {
    case kBool:
        return CDaoVariant::Bool(v[0] == 't');
    case kInt2:
        return CDaoVariant::Short(static_cast<int16_t>(QByteArray(v).toInt()));
    case kInt4:
    case kOid:
        return CDaoVariant::Long(QByteArray(v).toInt());
    case kInt8: {
        // Counts and keys: a 32-bit value, as the original engine's Long.
        const qlonglong n = QByteArray(v).toLongLong();
        return CDaoVariant::Long(static_cast<int32_t>(n));
    }
    case kFloat4:
        return CDaoVariant::Single(QByteArray(v).toFloat());
    case kFloat8:
    case kNumeric:
        return CDaoVariant::Double(QByteArray(v).toDouble());
    case kBytea: {
        size_t n = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
        QByteArray out(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(n));
        PQfreemem(bytes);
        return CDaoVariant::Binary(out);
    }
    default:
        return CDaoVariant::Text(Text(row, col));
    }
}

long PgResult::Affected() const
{
    return m_r ? QByteArray(PQcmdTuples(m_r)).toLong() : 0;
}

void DaoTypeFromServerType(unsigned oid, int modifier, short& type, long& size)
{
    switch (oid) {
    case kBool:
        type = dbBoolean;
        size = 1;
        return;
    case kInt2:
        type = dbInteger;
        size = 2;
        return;
    case kInt4:
    case kInt8:
    case kOid:
        type = dbLong;
        size = 4;
        return;
    case kFloat4:
        type = dbSingle;
        size = 4;
        return;
    case kFloat8:
    case kNumeric:
        type = dbDouble;
        size = 8;
        return;
    case kBytea:
        type = dbLongBinary;
        size = 0;
        return;
    case kVarchar:
    case kBpchar:
        type = dbText;
        size = modifier > 4 ? modifier - 4 : 255;
        return;
    case kName:
        type = dbText;
        size = 63;
        return;
    case kText:
        type = dbMemo;
        size = 0;
        return;
    default:
        type = dbText;
        size = 255;
        return;
    }
}

PgConnection::PgConnection(const ServerAddress& server, const QString& user, const QString& password) : m_server(server)
{
    const QString where = server.Display();
    if (!server.IsValid())
        CDaoException::Throw(DaoError::ServerUnreachable, where);
    // libpq takes an empty value for "not given" and then looks for a
    // password elsewhere (environment, password file): an empty password is
    // no password, and no other source is consulted.
    if (password.isEmpty() || user.isEmpty())
        CDaoException::Throw(DaoError::BadAccount);
    const QByteArray host = server.host.toUtf8(), port = QByteArray::number(server.port), db = server.database.toUtf8(),
                     u = user.toUtf8();
    QByteArray pw = password.toUtf8();
    const char* keys[] = {"host",
                          "port",
                          "dbname",
                          "user",
                          "password",
                          "connect_timeout",
                          "passfile",
                          "sslmode",
                          "application_name",
                          "client_encoding",
                          nullptr};
    const char* values[] = {host.constData(), port.constData(), db.constData(), u.constData(), pw.constData(), "10",
                            "/dev/null",      "prefer",         "tarvolin",     "UTF8",        nullptr};
    m_conn = PQconnectdbParams(keys, values, 0);
    pw.fill('\0');
    // The server's notices are no messages for the user (errors come as
    // exceptions); a fatal one while idle says the server ends the session.
    if (m_conn)
        PQsetNoticeReceiver(
            m_conn,
            [](void* self, const PGresult* notice) {
                const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
                if (severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0))
                    static_cast<PgConnection*>(self)->m_bEnded = true;
            },
            this);
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        const QString reason = m_conn ? ErrorText(m_conn) : QStringLiteral("out of memory");
        PQfinish(m_conn);
        m_conn = nullptr;
        if (IsAccountFailure(reason))
            CDaoException::Throw(DaoError::BadAccount);
        // The account is right but may not use this database.
        if (reason.contains(QLatin1String("permission denied for database")))
            throw CDaoException(
                DaoError::NoPermission,
                QStringLiteral("The account '%1' may not use the database %2.\n%3").arg(user, where, reason));
        throw CDaoException(DaoError::ServerUnreachable,
                            CDaoException::StandardText(DaoError::ServerUnreachable, where) + QLatin1Char('\n') +
                                reason);
    }
    PgResult r(PQexec(m_conn, "SELECT current_user"));
    if (PQresultStatus(r.get()) == PGRES_TUPLES_OK && r.Rows() == 1)
        m_strCurrentUser = r.Text(0, 0);
}

PgConnection::~PgConnection()
{
    PQfinish(m_conn);
}

bool PgConnection::UsesTls() const
{
    return m_conn && PQsslInUse(m_conn) == 1;
}

bool PgConnection::InTransaction() const
{
    if (!m_conn)
        return false;
    const PGTransactionStatusType s = PQtransactionStatus(m_conn);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void PgConnection::ThrowLost(const QString& reason)
{
    QString text = CDaoException::StandardText(DaoError::ServerConnectionLost, m_server.Display());
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    throw CDaoException(DaoError::ServerConnectionLost, text);
}

void PgConnection::EnsureConnected()
{
    if (PQstatus(m_conn) == CONNECTION_OK) {
        // Inside a transaction a new session would lose it: the statement
        // itself finds out.
        if (InTransaction())
            return;
        // A server that ended the session while this side was idle has said
        // so on the socket (a last message, then the end of the stream):
        // reading what is there finds out without sending anything.
        bool ended = false;
        for (int i = 0; i < 8; ++i) {
            pollfd p{PQsocket(m_conn), POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0)
                break;
            if (PQconsumeInput(m_conn) == 0 || PQstatus(m_conn) != CONNECTION_OK) {
                ended = true;
                break;
            }
        }
        Collect();
        if (!ended && !m_bEnded)
            return;
    }
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        ThrowLost(ErrorText(m_conn));
    m_bEnded = false;
    ++m_nReconnects;
    // The channels listened to belong to the session.
    for (const QString& channel : m_channels)
        PQclear(PQexec(m_conn, QStringLiteral("LISTEN %1").arg(PgQuoteName(channel)).toUtf8().constData()));
}

PgResult PgConnection::Exec(const QString& sql, const std::vector<CDaoVariant>& params)
{
    EnsureConnected();

    const QByteArray text = sql.toUtf8();
    std::vector<QByteArray> store(params.size());
    std::vector<const char*> values(params.size());
    std::vector<int> lengths(params.size()), formats(params.size());
    std::vector<Oid> types(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
        const CDaoVariant& p = params[i];
        types[i] = 0;
        formats[i] = 0;
        switch (p.kind()) {
        case CDaoVariant::Kind::Null:
            values[i] = nullptr;
            continue;
        case CDaoVariant::Kind::Bool:
            store[i] = p.toBool() ? "true" : "false";
            break;
        case CDaoVariant::Kind::Single:
        case CDaoVariant::Kind::Double:
            store[i] = QByteArray::number(p.toDouble(), 'g', 17);
            break;
        case CDaoVariant::Kind::Text:
            store[i] = p.toString().toUtf8();
            break;
        case CDaoVariant::Kind::Binary:
            store[i] = p.toBinary();
            formats[i] = 1;
            types[i] = kBytea;
            break;
        default:
            store[i] = QByteArray::number(static_cast<qlonglong>(p.toInt64()));
            break;
        }
        values[i] = store[i].constData();
        lengths[i] = static_cast<int>(store[i].size());
    }
    PgResult r(PQexecParams(m_conn, text.constData(), static_cast<int>(params.size()),
                            params.empty() ? nullptr : types.data(), params.empty() ? nullptr : values.data(),
                            params.empty() ? nullptr : lengths.data(), params.empty() ? nullptr : formats.data(), 0));
    const ExecStatusType status = r.get() ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    Collect();
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
        return r;
    if (!r.get() || PQstatus(m_conn) != CONNECTION_OK)
        ThrowLost(ErrorText(m_conn));
    const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    const char* message = PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
    const QString sqlState = QString::fromLatin1(state ? state : "");
    // An administrator ending the session (57P01) or the server shutting down
    // also ends the connection.
    if (sqlState.startsWith(QLatin1String("57P")) || sqlState.startsWith(QLatin1String("08")))
        ThrowLost(QString::fromUtf8(message ? message : ""));
    throw CDaoException(ErrorCodeOf(sqlState), QString::fromUtf8(message ? message : PQresultErrorMessage(r.get())),
                        QStringLiteral("PostgreSQL"));
}

void PgConnection::Collect()
{
    const int own = PQbackendPID(m_conn);
    while (PGnotify* n = PQnotifies(m_conn)) {
        // A session's own changes are known to it already.
        if (n->be_pid != own)
            m_notifications << QString::fromUtf8(n->extra);
        PQfreemem(n);
    }
}

void PgConnection::Listen(const QString& channel)
{
    Exec(QStringLiteral("LISTEN %1").arg(PgQuoteName(channel)));
    if (!m_channels.contains(channel))
        m_channels << channel;
}

int PgConnection::Socket() const
{
    return m_conn ? PQsocket(m_conn) : -1;
}

QStringList PgConnection::TakeNotifications()
{
    if (m_conn && PQstatus(m_conn) == CONNECTION_OK)
        PQconsumeInput(m_conn);
    Collect();
    QStringList out;
    out.swap(m_notifications);
    return out;
}

QString PgConnection::EncryptPassword(const QString& role, const QString& password)
{
    EnsureConnected();
    QByteArray pw = password.toUtf8();
    char* verifier = PQencryptPasswordConn(m_conn, pw.constData(), role.toUtf8().constData(), "scram-sha-256");
    pw.fill('\0');
    if (!verifier)
        throw CDaoException(DaoError::Generic, ErrorText(m_conn));
    const QString out = QString::fromLatin1(verifier);
    PQfreemem(verifier);
    return out;
}

QString PgQuoteName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString PgQuoteLiteral(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

} // namespace dao
