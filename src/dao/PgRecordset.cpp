#include "PgRecordset.h"

#include "DaoDatabase.h"
#include "DaoException.h"
#include "DaoTypes.h"
#include "PgConnection.h"
#include "RecordsetFieldInfo.h"
#include "RowPosition.h"
#include "SimpleSelect.h"
#include "SqlRewrite.h"

#include <QHash>
#include <unordered_set>

namespace dao {

namespace {
constexpr auto kKeyColumn = "__dao_key";
constexpr long kRecordDeleted = 3167;

QString WithFilterAndSort(const QString& text, const QString& filter, const QString& sort)
{
    if (filter.isEmpty() && sort.isEmpty())
        return text;
    QString source = QStringLiteral("SELECT * FROM (%1) AS __dao_q").arg(text);
    if (!filter.isEmpty())
        source += QStringLiteral(" WHERE ") + filter;
    if (!sort.isEmpty())
        source += QStringLiteral(" ORDER BY ") + sort;
    return source;
}
} // namespace

PgRecordset::PgRecordset(CDaoDatabase* db, int openType, const QString& sql, const QString& filterText,
                         const QString& sortText)
    : m_pDatabase(db)
{
    PgConnection& conn = db->ServerConnection();
    const QString text = RewriteJetSqlForServer(sql);
    const QString filter = RewriteJetSqlForServer(filterText).trimmed();
    const QString sort = RewriteJetSqlForServer(sortText).trimmed();
    m_bForwardOnly = openType == dbOpenForwardOnly;

    SimpleSelect s;
    QString query;
    unsigned tableOid = 0;
    if ((openType == dbOpenDynaset || openType == dbOpenTable) && ParseSimpleSelect(text, s)) {
        m_strTable = s.table.startsWith(QLatin1Char('"')) ? BareName(s.table) : s.table.toLower();
        const PgResult oid =
            conn.Exec(QStringLiteral("SELECT to_regclass($1)::oid"), {CDaoVariant(PgQuoteName(m_strTable))});
        if (oid.Rows() == 1 && !oid.IsNull(0, 0)) {
            tableOid = oid.Text(0, 0).toUInt();
            m_strKey = db->ServerKeyColumn(PgQuoteName(m_strTable));
        }
        m_bDirect = tableOid != 0 && !m_strKey.isEmpty();
    }
    if (m_bDirect) {
        const QString from = s.table + (s.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + s.alias);
        m_strKeyExpr = (s.alias.isEmpty() ? s.table : s.alias) + QLatin1Char('.') + PgQuoteName(m_strKey);
        m_strSelect =
            QStringLiteral("SELECT %1 AS %2, %3 FROM %4").arg(m_strKeyExpr, QLatin1String(kKeyColumn), s.list, from);
        QString where = s.where;
        if (!filter.isEmpty())
            where = where.isEmpty() ? filter : QStringLiteral("(%1) AND (%2)").arg(where, filter);
        // Without an order of its own the set is in the order the rows were
        // made, as on the local files.
        const QString order = !sort.isEmpty() ? sort : !s.order.isEmpty() ? s.order : m_strKeyExpr;
        query = m_strSelect;
        if (!where.isEmpty())
            query += QStringLiteral(" WHERE ") + where;
        query += QStringLiteral(" ORDER BY ") + order;
        if (!s.limit.isEmpty())
            query += QStringLiteral(" LIMIT ") + s.limit;
    } else {
        query = WithFilterAndSort(text, filter, sort);
    }

    const PgResult r = conn.Exec(query);
    const int first = m_bDirect ? 1 : 0;
    QHash<int, QString> columnNames;
    if (m_bDirect) {
        const PgResult names = conn.Exec(
            QStringLiteral(
                "SELECT attnum, attname FROM pg_attribute WHERE attrelid=$1 AND attnum>0 AND NOT attisdropped"),
            {CDaoVariant(QString::number(tableOid))});
        for (int i = 0; i < names.Rows(); ++i)
            columnNames.insert(names.Text(i, 0).toInt(), names.Text(i, 1));
    }
    for (int c = first; c < r.Columns(); ++c) {
        Field f;
        f.name = r.ColumnName(c);
        DaoTypeFromServerType(r.ColumnType(c), r.ColumnModifier(c), f.type, f.size);
        if (f.type == dbMemo)
            f.size = 0;
        if (m_bDirect && r.ColumnTable(c) == tableOid && columnNames.contains(r.ColumnTableColumn(c))) {
            f.sourceField = columnNames.value(r.ColumnTableColumn(c));
            f.sourceTable = m_strTable;
            f.editable = true;
        }
        m_fields.push_back(f);
    }
    m_rows.reserve(static_cast<size_t>(r.Rows()));
    for (int i = 0; i < r.Rows(); ++i) {
        std::vector<CDaoVariant> row;
        row.reserve(m_fields.size());
        for (int c = first; c < r.Columns(); ++c)
            row.push_back(r.Value(i, c));
        m_rows.push_back(std::move(row));
        if (m_bDirect)
            m_keys.push_back(r.Text(i, 0).toLongLong());
    }
    SetPosition(0);
}

bool PgRecordset::CanUpdate() const
{
    return m_bDirect && m_pDatabase->CanUpdate();
}

void PgRecordset::NeedKeyed() const
{
    if (m_bForwardOnly)
        CDaoException::Throw(DaoError::InvalidOperation);
}

void PgRecordset::SetPosition(long p)
{
    m_nEditMode = 0;
    const RowPosition at = RowPosition::At(p, Count());
    m_nPos = at.pos;
    m_bBof = at.bof;
    m_bEof = at.eof;
}

void PgRecordset::MoveFirst()
{
    NeedKeyed();
    if (Count() == 0)
        CDaoException::Throw(DaoError::NoCurrentRecord);
    SetPosition(0);
}

void PgRecordset::MoveLast()
{
    NeedKeyed();
    if (Count() == 0)
        CDaoException::Throw(DaoError::NoCurrentRecord);
    SetPosition(Count() - 1);
}

void PgRecordset::MoveNext()
{
    if (m_bEof)
        CDaoException::Throw(DaoError::NoCurrentRecord);
    SetPosition(m_nPos + 1);
}

void PgRecordset::MovePrev()
{
    NeedKeyed();
    if (m_bBof)
        CDaoException::Throw(DaoError::NoCurrentRecord);
    SetPosition(m_nPos - 1);
}

void PgRecordset::Move(long rows)
{
    NeedKeyed();
    if (Count() == 0 || ((m_bBof || m_bEof) && rows == 0))
        CDaoException::Throw(DaoError::NoCurrentRecord);
    const long from = m_bBof ? -1 : m_bEof ? Count() : m_nPos;
    SetPosition(from + rows);
}

long PgRecordset::GetRecordCount() const
{
    // A forward-only set knows the rows it has passed.
    if (m_bForwardOnly)
        return m_bEof ? m_nPos : m_nPos + 1;
    return Count();
}

long PgRecordset::GetAbsolutePosition() const
{
    return m_bBof || m_bEof || m_bForwardOnly ? -1 : m_nPos;
}

void PgRecordset::SetAbsolutePosition(long position)
{
    NeedKeyed();
    if (position < 0 || position >= Count())
        CDaoException::Throw(DaoError::NoCurrentRecord);
    SetPosition(position);
}

bool PgRecordset::Find(const QString& criteria, bool forward, bool fromEnd)
{
    NeedKeyed();
    // The condition is the server's to evaluate: only a keyed set can name
    // its rows to it.
    if (!m_bDirect)
        CDaoException::Throw(DaoError::InvalidOperation);
    const PgResult r = m_pDatabase->ServerConnection().Exec(
        QStringLiteral("SELECT %1 FROM (%2) AS __dao_f WHERE (%3)")
            .arg(QLatin1String(kKeyColumn), m_strSelect, RewriteJetSqlForServer(criteria)));
    std::unordered_set<long long> match;
    for (int i = 0; i < r.Rows(); ++i)
        match.insert(r.Text(i, 0).toLongLong());
    const long n = Count();
    if (forward) {
        for (long i = fromEnd ? 0 : (m_bBof ? 0 : m_nPos + 1); i < n; ++i)
            if (match.count(m_keys[i])) {
                SetPosition(i);
                return true;
            }
    } else {
        for (long i = fromEnd ? n - 1 : (m_bEof ? n : m_nPos) - 1; i >= 0; --i)
            if (match.count(m_keys[i])) {
                SetPosition(i);
                return true;
            }
    }
    return false;
}

void PgRecordset::GetFieldInfo(int index, CDaoFieldInfo& info, int infoLevel) const
{
    if (index < 0 || index >= static_cast<int>(m_fields.size()))
        CDaoException::Throw(DaoError::ItemNotFound);
    const Field& f = m_fields[static_cast<size_t>(index)];
    info = RecordsetFieldInfo(f.name, f.type, f.size, f.sourceField, f.sourceTable, infoLevel);
}

int PgRecordset::FieldIndex(const QString& name) const
{
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    CDaoException::Throw(DaoError::ItemNotFound);
}

CDaoVariant PgRecordset::GetFieldValue(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_fields.size()))
        CDaoException::Throw(DaoError::ItemNotFound);
    if (m_nEditMode && m_dirty[static_cast<size_t>(index)])
        return m_editValues[static_cast<size_t>(index)];
    if (m_nEditMode == 2)
        return CDaoVariant();
    if (m_nPos < 0 || m_nPos >= Count())
        CDaoException::Throw(DaoError::NoCurrentRecord);
    return m_rows[static_cast<size_t>(m_nPos)][static_cast<size_t>(index)];
}

void PgRecordset::AddNew()
{
    NeedKeyed();
    if (!CanUpdate())
        CDaoException::Throw(DaoError::ReadOnly, m_pDatabase->GetName());
    m_nEditMode = 2;
    m_editValues.assign(m_fields.size(), CDaoVariant());
    m_dirty.assign(m_fields.size(), false);
}

void PgRecordset::Edit()
{
    NeedKeyed();
    if (!CanUpdate())
        CDaoException::Throw(DaoError::ReadOnly, m_pDatabase->GetName());
    if (m_nPos < 0 || m_nPos >= Count())
        CDaoException::Throw(DaoError::NoCurrentRecord);
    m_editValues = m_rows[static_cast<size_t>(m_nPos)];
    m_dirty.assign(m_fields.size(), false);
    m_nEditMode = 1;
}

void PgRecordset::SetFieldValue(int index, const CDaoVariant& value)
{
    if (!m_nEditMode)
        CDaoException::Throw(DaoError::InvalidOperation);
    if (index < 0 || index >= static_cast<int>(m_fields.size()))
        CDaoException::Throw(DaoError::ItemNotFound);
    const Field& f = m_fields[static_cast<size_t>(index)];
    if (!f.editable)
        CDaoException::Throw(DaoError::ReadOnly, f.name);
    if (f.type == dbText && f.size > 0 && value.kind() == CDaoVariant::Kind::Text && value.toString().size() > f.size)
        CDaoException::Throw(DaoError::FieldTooSmall, f.name);
    m_editValues[static_cast<size_t>(index)] = value;
    m_dirty[static_cast<size_t>(index)] = true;
}

bool PgRecordset::Fetch(long long key, std::vector<CDaoVariant>& row)
{
    const PgResult r = m_pDatabase->ServerConnection().Exec(
        m_strSelect + QStringLiteral(" WHERE %1=$1").arg(m_strKeyExpr), {CDaoVariant(QString::number(key))});
    if (r.Rows() == 0)
        return false;
    row.clear();
    for (int c = 1; c < r.Columns(); ++c)
        row.push_back(r.Value(0, c));
    return true;
}

void PgRecordset::Update()
{
    if (!m_nEditMode)
        CDaoException::Throw(DaoError::InvalidOperation);
    PgConnection& conn = m_pDatabase->ServerConnection();
    QStringList names;
    std::vector<CDaoVariant> values;
    for (size_t i = 0; i < m_fields.size(); ++i)
        if (m_dirty[i]) {
            names << PgQuoteName(m_fields[i].sourceField);
            values.push_back(m_editValues[i]);
        }
    const QString table = PgQuoteName(m_strTable);
    const QString key = PgQuoteName(m_strKey);
    if (m_nEditMode == 2) {
        QStringList marks;
        for (size_t i = 1; i <= values.size(); ++i)
            marks << QStringLiteral("$%1").arg(i);
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING %2").arg(table, key)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                                      .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')), key);
        const PgResult r = conn.Exec(sql, values);
        const long long newKey = r.Text(0, 0).toLongLong();
        std::vector<CDaoVariant> row;
        // The row as the server made it (its key, defaults and the writer);
        // a row the set's condition does not show is still kept, as the
        // local engine keeps it.
        if (!Fetch(newKey, row)) {
            row = m_editValues;
        }
        m_rows.push_back(std::move(row));
        m_keys.push_back(newKey);
        m_nEditMode = 0;
        // The current row stays; a set that was empty has its new row current.
        if (Count() == 1)
            SetPosition(0);
        else if (m_bEof)
            m_nPos = Count();
        return;
    }
    if (names.isEmpty()) {
        m_nEditMode = 0;
        return;
    }
    QStringList sets;
    for (int i = 0; i < names.size(); ++i)
        sets << names[i] + QStringLiteral("=$%1").arg(i + 1);
    values.push_back(CDaoVariant(QString::number(m_keys[static_cast<size_t>(m_nPos)])));
    const PgResult r = conn.Exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3=$%4")
                                     .arg(table, sets.join(QLatin1Char(',')), key, QString::number(values.size())),
                                 values);
    m_nEditMode = 0;
    // Another user's row or one deleted meanwhile: nothing was written.
    if (r.Affected() == 0)
        throw CDaoException(kRecordDeleted, QStringLiteral("Record is deleted."));
    std::vector<CDaoVariant> row;
    if (Fetch(m_keys[static_cast<size_t>(m_nPos)], row))
        m_rows[static_cast<size_t>(m_nPos)] = std::move(row);
}

void PgRecordset::Delete()
{
    NeedKeyed();
    if (!CanUpdate())
        CDaoException::Throw(DaoError::ReadOnly, m_pDatabase->GetName());
    if (m_nPos < 0 || m_nPos >= Count())
        CDaoException::Throw(DaoError::NoCurrentRecord);
    const PgResult r = m_pDatabase->ServerConnection().Exec(
        QStringLiteral("DELETE FROM %1 WHERE %2=$1").arg(PgQuoteName(m_strTable), PgQuoteName(m_strKey)),
        {CDaoVariant(QString::number(m_keys[static_cast<size_t>(m_nPos)]))});
    if (r.Affected() == 0)
        throw CDaoException(kRecordDeleted, QStringLiteral("Record is deleted."));
    m_rows.erase(m_rows.begin() + m_nPos);
    m_keys.erase(m_keys.begin() + m_nPos);
    SetPosition(m_nPos);
}

} // namespace dao
