#include "DaoTableDef.h"

#include "DaoDatabase.h"
#include "DaoException.h"
#include "PgConnection.h"
#include "SqliteUtil.h"

#include <QRegularExpression>

// An empty result means the type has no declaration; CreateField relies on that to refuse it. Size
// matters only for binary and text, where zero or less becomes 255.
QString DaoDeclaredType(short type, long size)
{
    switch (type) {
    case dbBoolean:
        return QStringLiteral("BOOLEAN");
    case dbByte:
        return QStringLiteral("TINYINT");
    case dbInteger:
        return QStringLiteral("SMALLINT");
    case dbLong:
        return QStringLiteral("INTEGER");
    case dbCurrency:
        return QStringLiteral("CURRENCY");
    case dbSingle:
        return QStringLiteral("FLOAT");
    case dbDouble:
        return QStringLiteral("DOUBLE");
    case dbDate:
        return QStringLiteral("DATETIME");
    case dbBinary:
        return QStringLiteral("BINARY(%1)").arg(size > 0 ? size : 255);
    case dbText:
        return QStringLiteral("TEXT(%1)").arg(size > 0 ? size : 255);
    case dbLongBinary:
        return QStringLiteral("BLOB");
    case dbMemo:
        return QStringLiteral("MEMO");
    default:
        return QString();
    }
}

// Type and size stay 0 when the declaration is unknown or does not fit the pattern, as with
// NUMERIC(10,2), whose comma is not accepted.
void DaoTypeFromDeclared(const QString& declared, short& type, long& size)
{
    // The word is matched lazily so that blanks before the bracket stay out of it, while DOUBLE
    // PRECISION keeps its inner blank.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z ]+?)\\s*(?:\\(\\s*(\\d+)\\s*\\))?\\s*$"));
    type = 0;
    size = 0;
    const QRegularExpressionMatch m = re.match(declared);
    if (!m.hasMatch())
        return;
    const QString word = m.captured(1).toUpper();
    const long n = m.captured(2).isEmpty() ? 0 : m.captured(2).toLong();
    struct Entry {
        const char* name;
        short type;
        long size;
    };
    static const Entry kTypes[] = {
        {"BOOLEAN", dbBoolean, 1},
        {"BIT", dbBoolean, 1},
        {"YESNO", dbBoolean, 1},
        {"TINYINT", dbByte, 1},
        {"BYTE", dbByte, 1},
        {"SMALLINT", dbInteger, 2},
        {"SHORT", dbInteger, 2},
        {"INTEGER", dbLong, 4},
        {"INT", dbLong, 4},
        {"LONG", dbLong, 4},
        {"COUNTER", dbLong, 4},
        {"FLOAT", dbSingle, 4},
        {"SINGLE", dbSingle, 4},
        {"DOUBLE", dbDouble, 8},
        {"REAL", dbDouble, 8},
        {"DOUBLE PRECISION", dbDouble, 8},
        {"NUMERIC", dbDouble, 8},
        {"CURRENCY", dbCurrency, 8},
        {"DATETIME", dbDate, 8},
        {"DATE", dbDate, 8},
        {"TEXT", dbText, 255},
        {"VARCHAR", dbText, 255},
        {"CHAR", dbText, 255},
        {"MEMO", dbMemo, 0},
        {"LONGTEXT", dbMemo, 0},
        {"BLOB", dbLongBinary, 0},
        {"LONGBINARY", dbLongBinary, 0},
        {"IMAGE", dbLongBinary, 0},
        {"BINARY", dbBinary, 255},
    };
    for (const Entry& e : kTypes) {
        if (word == QLatin1String(e.name)) {
            type = e.type;
            // A declared length counts only for text and binary: VARCHAR(40) gives 40, TEXT and
            // TEXT(0) give 255, and INTEGER(10) stays 4.
            size = (e.type == dbText || e.type == dbBinary) && n > 0 ? n : e.size;
            return;
        }
    }
}

void CDaoTableDef::Create(const QString& name, long attributes, const QString&, const QString&)
{
    m_strName = name;
    m_lAttributes = attributes;
    m_fields.clear();
    m_bCreated = false;
}

void CDaoTableDef::Open(const QString& name)
{
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        CDaoException::Throw(DaoError::ObjectClosed);
    CDaoTableDefInfo info;
    m_pDatabase->GetTableDefInfo(name, info);
    if (m_pDatabase->IsServer()) {
        // An identity column is the key the server gives each new row.
        const dao::PgResult r = m_pDatabase->ServerConnection().Exec(
            QStringLiteral("SELECT attname, atttypid, atttypmod, attidentity<>'' FROM pg_attribute WHERE "
                           "attrelid=to_regclass($1) AND attnum>0 AND NOT attisdropped ORDER BY attnum"),
            {CDaoVariant(dao::PgQuoteName(info.m_strName))});
        m_fields.clear();
        for (int i = 0; i < r.Rows(); ++i) {
            CDaoFieldInfo f;
            f.m_strName = r.Text(i, 0);
            dao::DaoTypeFromServerType(r.Text(i, 1).toUInt(), r.Text(i, 2).toInt(), f.m_nType, f.m_lSize);
            if (r.Value(i, 3).toBool() && f.m_nType == dbLong)
                f.m_lAttributes |= dbAutoIncrField;
            m_fields.push_back(f);
        }
        m_strName = info.m_strName;
        m_lAttributes = info.m_lAttributes;
        m_bCreated = true;
        return;
    }
    const QString schema = (info.m_lAttributes & dbTemporaryTable) ? QStringLiteral("temp") : QStringLiteral("main");
    daosql::Statement st(m_pDatabase->Handle(),
                         QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?, ?) ORDER BY cid"),
                         m_pDatabase->GetName());
    st.BindText(1, info.m_strName);
    st.BindText(2, schema);
    m_fields.clear();
    int keyColumns = 0;
    while (st.Step()) {
        CDaoFieldInfo f;
        f.m_strName = st.Text(0);
        const QString declared = st.Text(1);
        DaoTypeFromDeclared(declared, f.m_nType, f.m_lSize);
        // Only a column declared exactly INTEGER that is the whole primary
        // key stands for the row's key, which the database gives.
        if (st.Int64(2) > 0) {
            ++keyColumns;
            if (declared.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                f.m_lAttributes |= dbAutoIncrField;
        }
        m_fields.push_back(f);
    }
    if (keyColumns > 1)
        for (CDaoFieldInfo& f : m_fields)
            f.m_lAttributes &= ~dbAutoIncrField;
    m_strName = info.m_strName;
    m_lAttributes = info.m_lAttributes;
    m_bCreated = true;
}

void CDaoTableDef::GetFieldInfo(int index, CDaoFieldInfo& info) const
{
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(m_fields.size()))
        CDaoException::Throw(DaoError::ItemNotFound);
    info = m_fields[static_cast<size_t>(index)];
}

void CDaoTableDef::CreateField(const QString& name, short type, long size, long attributes)
{
    if (DaoDeclaredType(type, size).isEmpty())
        CDaoException::Throw(DaoError::InvalidOperation);
    CDaoFieldInfo f;
    f.m_strName = name;
    f.m_nType = type;
    f.m_lSize = size;
    f.m_lAttributes = attributes;
    m_fields.push_back(f);
}

QString CDaoTableDef::CreateStatement() const
{
    QStringList columns;
    for (const CDaoFieldInfo& f : m_fields) {
        QString col = daosql::QuoteName(f.m_strName) + QLatin1Char(' ');
        // SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY, so the flag has no effect
        // on a field of another type.
        if (f.m_nType == dbLong && (f.m_lAttributes & dbAutoIncrField))
            col += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        else
            col += DaoDeclaredType(f.m_nType, f.m_lSize);
        columns << col;
    }
    // The three values go in through one arg call, so a percent sign and digit inside a table or
    // column name is not taken for a placeholder.
    return QStringLiteral("CREATE %1TABLE %2 (%3)")
        .arg((m_lAttributes & dbTemporaryTable) ? QStringLiteral("TEMP ") : QString(), daosql::QuoteName(m_strName),
             columns.join(QStringLiteral(", ")));
}

QString CDaoTableDef::ServerCreateStatement() const
{
    QStringList columns;
    for (const CDaoFieldInfo& f : m_fields) {
        QString type;
        switch (f.m_nType) {
        case dbBoolean:
            type = QStringLiteral("boolean");
            break;
        case dbByte:
        case dbInteger:
            type = QStringLiteral("smallint");
            break;
        case dbLong:
            type = (f.m_lAttributes & dbAutoIncrField) ? QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY "
                                                                        "PRIMARY KEY")
                                                       : QStringLiteral("integer");
            break;
        case dbCurrency:
            type = QStringLiteral("numeric(19,4)");
            break;
        case dbSingle:
            type = QStringLiteral("real");
            break;
        case dbDouble:
            type = QStringLiteral("double precision");
            break;
        case dbDate:
            type = QStringLiteral("timestamp");
            break;
        case dbText:
            type = QStringLiteral("varchar(%1)").arg(f.m_lSize > 0 ? f.m_lSize : 255);
            break;
        case dbMemo:
            type = QStringLiteral("text");
            break;
        default:
            type = QStringLiteral("bytea");
            break;
        }
        columns << dao::PgQuoteName(f.m_strName.toLower()) + QLatin1Char(' ') + type;
    }
    return QStringLiteral("CREATE %1TABLE %2 (%3)")
        .arg((m_lAttributes & dbTemporaryTable) ? QStringLiteral("TEMP ") : QString(),
             dao::PgQuoteName(m_strName.toLower()), columns.join(QStringLiteral(", ")));
}

void CDaoTableDef::Append()
{
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        CDaoException::Throw(DaoError::ObjectClosed);
    if (m_strName.isEmpty() || m_fields.empty())
        CDaoException::Throw(DaoError::InvalidOperation);
    const bool temporary = (m_lAttributes & dbTemporaryTable) != 0;
    if (!temporary && !m_pDatabase->CanUpdate())
        CDaoException::Throw(DaoError::ReadOnly, m_pDatabase->GetName());
    m_pDatabase->CheckCreatePermission();
    // Names compare without regard to case, the temporary store's included.
    CDaoTableDefInfo info;
    bool exists = true;
    try {
        m_pDatabase->GetTableDefInfo(m_strName, info);
    } catch (const CDaoException&) {
        exists = false;
    }
    if (exists)
        CDaoException::Throw(DaoError::TableExists, m_strName);
    if (m_pDatabase->IsServer()) {
        m_pDatabase->ServerConnection().Exec(ServerCreateStatement());
        m_bCreated = true;
        return;
    }
    daosql::Exec(m_pDatabase->Handle(), CreateStatement(), m_strName);
    m_bCreated = true;
}
