#include "SqliteUtil.h"

#include "DaoEngine.h"
#include "DaoException.h"
#include "DaoTypes.h"

#include <cmath>
#include <cstdint>
#include <iterator>

namespace daosql {

namespace {

// SQLite's own busy-timeout steps: short sleeps first, then 100 ms ones, until
// the time allowed is spent. The time allowed rides in the handler's argument.
int WaitForLock(void* timeoutMs, int count)
{
    // kTotals[i] is the sum of the delays before step i, so the two tables must change together.
    // From step 11 on each wait is 100 ms: for count 12, prior is 228 + 100 * 1 = 328.
    static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    static constexpr int kTotals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
    constexpr int kSteps = static_cast<int>(std::size(kDelays));
    const int timeout = static_cast<int>(reinterpret_cast<std::intptr_t>(timeoutMs));
    int delay = 0;
    int prior = 0; // milliseconds waited before this step
    if (count < kSteps) {
        delay = kDelays[count];
        prior = kTotals[count];
    } else {
        delay = kDelays[kSteps - 1];
        prior = kTotals[kSteps - 1] + delay * (count - (kSteps - 1));
    }
    // The last sleep is cut to the time left. With a timeout of 20 the sleeps are 1, 2, 5, 10 and
    // then 2 instead of 15; at the next call prior is 33, delay turns negative, and returning 0
    // makes SQLite report the lock as busy.
    if (prior + delay > timeout) {
        delay = timeout - prior;
        if (delay <= 0)
            return 0;
    }
    if (const auto& hook = CDaoEngine::Instance().BusyWaitHook())
        hook();
    sqlite3_sleep(delay);
    return 1;
}

} // namespace

// The number itself is stored in the pointer argument, so no memory has to outlive the connection.
// WaitForLock casts it back and never dereferences it.
void SetBusyTimeout(sqlite3* db, int ms)
{
    if (ms > 0)
        sqlite3_busy_handler(db, WaitForLock, reinterpret_cast<void*>(static_cast<std::intptr_t>(ms)));
    else
        sqlite3_busy_handler(db, nullptr, nullptr);
}

// The result code decides first; the message text is examined only for codes that the switch
// leaves over, such as the general SQLITE_ERROR.
void Throw(sqlite3* db, int rc, const QString& object)
{
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const QString where = object.isEmpty() ? QString() : QStringLiteral(" ('%1')").arg(object);
    // Extended codes keep the primary code in their low byte: SQLITE_CONSTRAINT_UNIQUE is 2067,
    // and 2067 & 0xFF gives 19, SQLITE_CONSTRAINT. The cases without a break count on
    // CDaoException::Throw not returning.
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        CDaoException::Throw(DaoError::Locked, object);
    case SQLITE_CONSTRAINT:
        if (msg.contains(QLatin1String("UNIQUE")) || msg.contains(QLatin1String("PRIMARY KEY")))
            throw CDaoException(DaoError::DuplicateKey, CDaoException::StandardText(DaoError::DuplicateKey) + where);
        throw CDaoException(DaoError::Generic, msg + where);
    case SQLITE_READONLY:
        CDaoException::Throw(DaoError::ReadOnly, object);
    case SQLITE_CORRUPT:
        CDaoException::Throw(DaoError::CorruptDatabase, object);
    case SQLITE_NOTADB:
        CDaoException::Throw(DaoError::UnrecognizedFormat, object);
    case SQLITE_CANTOPEN:
        CDaoException::Throw(DaoError::FileNotFound, object);
    default:
        break;
    }
    // The prefix is 15 characters long, so "no such table: main.Orders" leaves "main.Orders", and
    // dropping the 5 characters of the schema leaves "Orders".
    if (msg.startsWith(QLatin1String("no such table: "))) {
        QString table = msg.mid(15);
        if (table.startsWith(QLatin1String("main.")) || table.startsWith(QLatin1String("temp.")))
            table = table.mid(5);
        CDaoException::Throw(DaoError::TableNotFound, table);
    }
    if (msg.startsWith(QLatin1String("table ")) && msg.contains(QLatin1String("already exists"))) {
        // The name lies between the 6 characters of "table " and " already": in "table Orders
        // already exists" the second part is found at 12, so 6 characters are taken.
        QString table = msg.mid(6, msg.indexOf(QLatin1String(" already")) - 6);
        table.remove(QLatin1Char('"'));
        CDaoException::Throw(DaoError::TableExists, table);
    }
    if (msg.contains(QLatin1String("syntax error")) || msg.startsWith(QLatin1String("incomplete input")))
        CDaoException::Throw(DaoError::SyntaxError, msg + where);
    if (msg.startsWith(QLatin1String("no such column: ")))
        throw CDaoException(DaoError::Generic, QStringLiteral("Unknown field name '%1'%2.").arg(msg.mid(16), where));
    throw CDaoException(DaoError::Generic, msg + where);
}

// Just the first statement in sql is prepared, as the tail pointer is not asked for; scripts of
// several statements belong in Exec. The destructor does not run for an object whose constructor
// throws, so a failure is cleaned up here.
Statement::Statement(sqlite3* db, const QString& sql, const QString& object) : m_db(db), m_object(object)
{
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), utf8.size(), &m_st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(m_st);
        m_st = nullptr;
        Throw(db, rc, object);
    }
}

Statement& Statement::operator=(Statement&& o) noexcept
{
    // Without this test a self-move would finalize the statement it is meant to keep.
    if (this != &o) {
        sqlite3_finalize(m_st);
        m_db = o.m_db;
        m_st = o.m_st;
        m_object = std::move(o.m_object);
        o.m_st = nullptr;
    }
    return *this;
}

bool Statement::Step()
{
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The extended code is fetched before the reset, which leaves the statement ready for another
    // run and ends its hold on locks. If the connection reports no error, rc is used instead.
    const int err = sqlite3_extended_errcode(m_db);
    sqlite3_reset(m_st);
    Throw(m_db, err ? err : rc, m_object);
}

void Statement::Reset()
{
    // sqlite3_reset leaves bound values in place, so they are cleared separately; a parameter not
    // bound again then reads as NULL.
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
}

void Statement::BindText(int index, const QString& v)
{
    const QByteArray utf8 = v.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 dies at the end
    // of this method.
    sqlite3_bind_text(m_st, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

void Statement::Bind(int index, const CDaoVariant& value)
{
    using K = CDaoVariant::Kind;
    switch (value.kind()) {
    case K::Null:
        sqlite3_bind_null(m_st, index);
        break;
    case K::Bool:
        sqlite3_bind_int(m_st, index, value.toBool() ? 1 : 0);
        break;
    case K::Byte:
    case K::Short:
    case K::Long:
        sqlite3_bind_int64(m_st, index, value.toInt64());
        break;
    case K::Single:
    case K::Double:
        sqlite3_bind_double(m_st, index, value.toDouble());
        break;
    case K::Text:
        BindText(index, value.toString());
        break;
    case K::Binary: {
        const QByteArray b = value.toBinary();
        // A zero-length blob must stay a blob, not NULL.
        sqlite3_bind_blob(m_st, index, b.isEmpty() ? "" : b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    }
}

QString Statement::Text(int col) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_st, col));
    // The text must be fetched before its byte count, because fetching may convert the value to
    // UTF-8 and change its length. NULL gives a null QString.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_st, col)) : QString();
}

namespace {
// The values of a statement's column and those handed to a function, read
// through the calls of their own kind.
struct ColumnSource {
    sqlite3_stmt* st;
    int col;
    int Type() const { return sqlite3_column_type(st, col); }
    sqlite3_int64 Int64() const { return sqlite3_column_int64(st, col); }
    double Double() const { return sqlite3_column_double(st, col); }
    const void* Blob() const { return sqlite3_column_blob(st, col); }
    int Bytes() const { return sqlite3_column_bytes(st, col); }
    QString Text() const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, col)) : QString();
    }
};

struct ValueSource {
    sqlite3_value* value;
    int Type() const { return sqlite3_value_type(value); }
    sqlite3_int64 Int64() const { return sqlite3_value_int64(value); }
    double Double() const { return sqlite3_value_double(value); }
    const void* Blob() const { return sqlite3_value_blob(value); }
    int Bytes() const { return sqlite3_value_bytes(value); }
    QString Text() const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return p ? QString::fromUtf8(p, sqlite3_value_bytes(value)) : QString();
    }
};

template <typename Source> CDaoVariant Typed(const Source& in, short fieldType)
{
    const int storage = in.Type();
    if (storage == SQLITE_NULL)
        return CDaoVariant();
    const auto asText = [&] { return CDaoVariant(in.Text()); };
    switch (fieldType) {
    case dbBoolean:
        if (storage == SQLITE_TEXT)
            return CDaoVariant::Bool(CDaoVariant(in.Text()).toBool());
        return CDaoVariant::Bool(in.Double() != 0.0);
    case dbByte:
        return storage == SQLITE_INTEGER || storage == SQLITE_FLOAT
                   ? CDaoVariant::Byte(static_cast<uint8_t>(in.Int64()))
                   : asText();
    case dbInteger:
        return storage == SQLITE_INTEGER || storage == SQLITE_FLOAT
                   ? CDaoVariant::Short(static_cast<int16_t>(in.Int64()))
                   : asText();
    case dbLong:
        return storage == SQLITE_INTEGER || storage == SQLITE_FLOAT
                   ? CDaoVariant::Long(static_cast<int32_t>(in.Int64()))
                   : asText();
    case dbSingle:
        return storage == SQLITE_INTEGER || storage == SQLITE_FLOAT
                   ? CDaoVariant::Single(static_cast<float>(in.Double()))
                   : asText();
    case dbDouble:
    case dbCurrency:
        return storage == SQLITE_INTEGER || storage == SQLITE_FLOAT ? CDaoVariant::Double(in.Double()) : asText();
    case dbText:
    case dbMemo:
    case dbDate:
        return asText();
    case dbLongBinary:
    case dbBinary: {
        const void* p = in.Blob();
        return CDaoVariant(QByteArray(static_cast<const char*>(p ? p : ""), in.Bytes()));
    }
    default:
        break;
    }
    switch (storage) {
    case SQLITE_INTEGER: {
        const long long v = in.Int64();
        if (v >= INT32_MIN && v <= INT32_MAX)
            return CDaoVariant::Long(static_cast<int32_t>(v));
        return CDaoVariant::Double(static_cast<double>(v));
    }
    case SQLITE_FLOAT:
        return CDaoVariant::Double(in.Double());
    case SQLITE_BLOB: {
        const void* p = in.Blob();
        return CDaoVariant(QByteArray(static_cast<const char*>(p ? p : ""), in.Bytes()));
    }
    default:
        return asText();
    }
}
} // namespace

CDaoVariant ValueOf(sqlite3_value* value, short fieldType)
{
    return Typed(ValueSource{value}, fieldType);
}

bool NumberOf(sqlite3_value* value, short fieldType, double& number)
{
    const int storage = sqlite3_value_type(value);
    if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
        // The numbers of the numeric field types, without a variant.
        switch (fieldType) {
        case dbByte:
            number = static_cast<uint8_t>(sqlite3_value_int64(value));
            return true;
        case dbInteger:
            number = static_cast<int16_t>(sqlite3_value_int64(value));
            return true;
        case dbLong:
            number = static_cast<int32_t>(sqlite3_value_int64(value));
            return true;
        case dbSingle:
            number = static_cast<float>(sqlite3_value_double(value));
            return true;
        case dbDouble:
        case dbCurrency:
            number = sqlite3_value_double(value);
            return true;
        default:
            break;
        }
    }
    const CDaoVariant v = ValueOf(value, fieldType);
    number = v.toDouble();
    return !v.isEmpty();
}

CDaoVariant Statement::Value(int col, short fieldType) const
{
    return Typed(ColumnSource{m_st, col}, fieldType);
}

void Exec(sqlite3* db, const QString& sql, const QString& object)
{
    char* err = nullptr;
    // Execution stops at the first failing statement, and earlier ones stay in effect unless a
    // transaction surrounds them. The message copy is freed at once because Throw takes its text
    // from the connection.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        Throw(db, sqlite3_extended_errcode(db), object);
}

QString QuoteName(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

Transaction::Transaction(sqlite3* db) : m_db(db)
{
    // Autocommit is off while a transaction is open, so a nested Transaction does nothing and
    // leaves the outcome to the outer one. IMMEDIATE takes the write lock now, so waiting for it
    // happens before any work is done.
    if (sqlite3_get_autocommit(db)) {
        Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        m_bOwn = true;
    }
}

Transaction::~Transaction()
{
    // The result is ignored because a destructor must not throw.
    if (m_bOwn)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit()
{
    if (m_bOwn) {
        Exec(m_db, QStringLiteral("COMMIT"));
        // Ownership is given up only after COMMIT succeeds; if it raises, the destructor still
        // rolls back.
        m_bOwn = false;
    }
}

} // namespace daosql
