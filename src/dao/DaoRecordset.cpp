#include "DaoRecordset.h"

#include "DaoDatabase.h"
#include "DaoException.h"
#include "PgRecordset.h"
#include "RecordsetFieldInfo.h"
#include "RowPosition.h"
#include "SimpleSelect.h"
#include "SqlRewrite.h"
#include "SqliteUtil.h"

#include <QRegularExpression>
#include <numeric>
#include <optional>
#include <unordered_set>
#include <vector>

using dao::BareName;
using dao::ParseSimpleSelect;
using dao::SimpleSelect;
using daosql::Statement;

namespace {
struct Field {
    QString name;
    short type = 0; // 0 until known from a value
    long size = 0;
    QString sourceField;
    QString sourceTable;
    bool editable = false;
};

// An ORDER BY that names the row key alone: the table's own order, in which
// the rows stand as they were written, served without a sort.
bool IsKeyOrder(const QString& order)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(?:[A-Za-z_][A-Za-z0-9_]*\\.)?(?:rowid|_rowid_|oid)(?:\\s+ASC)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(order).hasMatch();
}

} // namespace

struct CDaoRecordset::Impl {
    CDaoDatabase* database = nullptr;
    sqlite3* db = nullptr;
    QString sql;
    bool direct = false;        // keyed over a table of the database
    bool forwardOnly = false;   // rows read once, in order, from the stepping statement
    QString baseTable;          // the table's name (direct) or the temporary copy's
    bool baseTemporary = false; // the table lives in the temporary store
    QString from;               // FROM text of the keyed queries
    QString keyExpr;            // "alias.rowid"
    QString countSql;           // the count of a whole table's rows (no WHERE, no LIMIT)
    std::vector<Field> fields;
    std::vector<long long> keys;
    long pos = -1;
    bool bof = true;
    bool eof = true;

    Statement insert;              // the last AddNew's statement, reused for the next row
    std::vector<bool> insertDirty; // the fields that statement sets
    Statement fetch;               // one row by key
    Statement stream;              // all rows in order, with the key first
    long streamPos = -1;
    bool streamDone = false;
    // A statement left stepping keeps the file's read lock; that is harmless
    // only on the temporary store and on a database opened read-only.
    bool canStream = false;
    bool sorted = false;   // by an ORDER BY other than the row key
    bool keyOrder = false; // by the row key: the order the rows were written in

    std::vector<CDaoVariant> row;
    long rowPos = -1;
    std::vector<std::vector<CDaoVariant>> cache;         // all rows of a small unsorted set
    const std::vector<CDaoVariant>* cachedRow = nullptr; // the current row there
    const Statement* lazy = nullptr;                     // the statement standing on the current row
    int lazyOffset = 0;
    std::vector<char> have; // which columns of row were read from it

    int openType = dbOpenDynaset;
    int editMode = 0; // 1 Edit, 2 AddNew
    std::vector<CDaoVariant> editValues;
    std::vector<bool> dirty;

    ~Impl() { DropCopy(); }

    void DropCopy()
    {
        insert = Statement();
        fetch = Statement();
        stream = Statement();
        if (!direct && !baseTable.isEmpty() && db && database && database->IsOpen()) {
            database->ReleaseRecordsetStatements();
            sqlite3_exec(
                db,
                QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(daosql::QuoteName(baseTable)).toUtf8().constData(),
                nullptr, nullptr, nullptr);
        }
        baseTable.clear();
    }

    void ReleaseStatements()
    {
        if (forwardOnly)
            return;
        stream.Reset();
        fetch.Reset();
        streamPos = -1;
        if (lazy) {
            lazy = nullptr;
            rowPos = -1;
        }
    }

    long Count() const { return static_cast<long>(keys.size()); }

    void SetPosition(long p)
    {
        if (editMode)
            editMode = 0;
        const RowPosition at = RowPosition::At(p, Count());
        pos = at.pos;
        bof = at.bof;
        eof = at.eof;
    }

    // Reads one column of the statement as field i; a field without a
    // declared type takes it from the first value it meets.
    CDaoVariant ReadValue(const Statement& st, int col, size_t i)
    {
        Field& f = fields[i];
        if (f.type == 0 && !st.IsNull(col)) {
            switch (sqlite3_column_type(st.get(), col)) {
            case SQLITE_INTEGER:
                f.type = dbLong;
                f.size = 4;
                break;
            case SQLITE_FLOAT:
                f.type = dbDouble;
                f.size = 8;
                break;
            case SQLITE_BLOB:
                f.type = dbLongBinary;
                break;
            default:
                f.type = dbText;
                f.size = 255;
                break;
            }
        }
        return st.Value(col, f.type);
    }

    void ReadRowFrom(const Statement& st, int firstCol)
    {
        row.resize(fields.size());
        for (size_t i = 0; i < fields.size(); ++i)
            row[i] = ReadValue(st, firstCol + static_cast<int>(i), i);
        lazy = nullptr;
    }

    // Makes the current row available: from the statement that stands on it
    // (its columns are converted only when asked for), or read whole.
    void EnsureRow()
    {
        if (forwardOnly) {
            if (bof || eof)
                CDaoException::Throw(DaoError::NoCurrentRecord);
            return;
        }
        if (pos < 0 || pos >= Count())
            CDaoException::Throw(DaoError::NoCurrentRecord);
        if (rowPos == pos)
            return;
        lazy = nullptr;
        cachedRow = nullptr;
        if (pos < static_cast<long>(cache.size())) {
            cachedRow = &cache[pos];
            rowPos = pos;
            return;
        }
        const long long key = keys[pos];
        // Sequential reading steps one statement over all rows instead of
        // looking each row up by its key.
        if (canStream && !streamDone && (streamPos == pos - 1 || pos == 0)) {
            if (pos == 0 || streamPos < 0) {
                stream.Reset();
                streamPos = -1;
            }
            if (stream.Step()) {
                ++streamPos;
                if (stream.Int64(0) == key) {
                    StandOn(stream, 1);
                    return;
                }
            } else {
                streamDone = true;
            }
        }
        fetch.Reset();
        fetch.BindInt64(1, key);
        if (!fetch.Step())
            throw CDaoException(3167, QStringLiteral("Record is deleted."));
        if (canStream) {
            // No lock others need is held while the statement stands on the row.
            StandOn(fetch, 0);
            return;
        }
        ReadRowFrom(fetch, 0);
        fetch.Reset();
        rowPos = pos;
    }

    void StandOn(const Statement& st, int firstCol)
    {
        lazy = &st;
        lazyOffset = firstCol;
        row.assign(fields.size(), CDaoVariant());
        have.assign(fields.size(), 0);
        rowPos = pos;
    }

    const CDaoVariant& Value(size_t i)
    {
        EnsureRow();
        if (cachedRow)
            return (*cachedRow)[i];
        if (lazy && !have[i]) {
            row[i] = ReadValue(*lazy, lazyOffset + static_cast<int>(i), i);
            have[i] = 1;
        }
        return row[i];
    }

    std::vector<CDaoVariant> AllValues()
    {
        std::vector<CDaoVariant> values(fields.size());
        for (size_t i = 0; i < fields.size(); ++i)
            values[i] = Value(i);
        return values;
    }

    // The keys of the rows. An unsorted set is first read in one pass that
    // keeps the rows too, as long as it is small, so that reading it needs
    // no second pass; a sorted or larger one takes its keys from a query that
    // computes nothing else (sorting whole rows would cost more). A set in
    // the table's own order takes its keys first, so that a large one is
    // not read whole for nothing, and a small one is then read whole.
    void LoadKeys(const QString& keysSql, const QString& object)
    {
        constexpr size_t kMaxCachedRows = 32768;
        streamPos = -1;
        rowPos = -1;
        if (!sorted && !keyOrder) {
            stream.Reset();
            bool complete = true;
            while (stream.Step()) {
                if (cache.size() == kMaxCachedRows) {
                    complete = false;
                    break;
                }
                keys.push_back(stream.Int64(0));
                ReadRowFrom(stream, 1);
                cache.push_back(std::move(row));
            }
            stream.Reset();
            if (complete)
                return;
            cache.clear();
            cache.shrink_to_fit();
            keys.clear();
        }
        long long count = -1;
        std::optional<std::pair<long long, long long>> ends;
        if (!countSql.isEmpty()) {
            // A set in the table's own order asks for the ends of its keys in
            // the same statement: each aggregate stands alone in a subquery
            // of its own, where the engine finds it without reading the rows.
            const QString sql = keyOrder
                                    ? QStringLiteral("SELECT (%1), (SELECT min(%2) FROM %3), (SELECT max(%2) FROM %3)")
                                          .arg(countSql, keyExpr, from)
                                    : countSql;
            Statement counted(db, sql, object);
            if (counted.Step()) {
                count = counted.Int64(0);
                if (keyOrder && !counted.IsNull(1) && !counted.IsNull(2))
                    ends = std::make_pair(counted.Int64(1), counted.Int64(2));
            }
        }
        if (!(keyOrder && ContiguousKeys(count, ends))) {
            if (count > 0)
                keys.reserve(static_cast<size_t>(count));
            Statement st(db, keysSql, object);
            while (st.Step())
                keys.push_back(st.Int64(0));
        }
        if (!keyOrder || keys.size() > kMaxCachedRows)
            return;
        cache.reserve(keys.size());
        stream.Reset();
        while (cache.size() < keys.size() && stream.Step() && stream.Int64(0) == keys[cache.size()]) {
            ReadRowFrom(stream, 1);
            cache.push_back(std::move(row));
        }
        stream.Reset();
        if (cache.size() != keys.size()) {
            cache.clear();
            cache.shrink_to_fit();
        }
    }

    // The keys of a whole table of count rows in its own order, when they
    // run without a gap from the smallest to the largest (a table that was
    // only written to): known from the ends, without reading every key.
    bool ContiguousKeys(long long count, const std::optional<std::pair<long long, long long>>& ends)
    {
        if (count <= 0 || !ends)
            return false;
        const auto [first, last] = *ends;
        if (last - first + 1 != count)
            return false;
        keys.resize(static_cast<size_t>(count));
        std::iota(keys.begin(), keys.end(), first);
        return true;
    }

    // A forward-only set: the next row, or the end. Its values are read
    // from the statement when asked for.
    void StepForward()
    {
        if (stream.Step())
            bof = eof = false;
        else
            eof = true;
    }

    int FieldIndex(const QString& name) const
    {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        CDaoException::Throw(DaoError::ItemNotFound);
    }

    QString QualifiedBase() const
    {
        return (baseTemporary ? QStringLiteral("temp.") : QStringLiteral("main.")) + daosql::QuoteName(baseTable);
    }
};

CDaoRecordset::CDaoRecordset(CDaoDatabase* db) : m_pDatabase(db) {}

CDaoRecordset::~CDaoRecordset()
{
    Close();
}

bool CDaoRecordset::IsOpen() const
{
    return m_pImpl != nullptr || m_pServer != nullptr;
}

QString CDaoRecordset::GetSQL() const
{
    if (m_pServer)
        return m_strServerSql;
    return m_pImpl ? m_pImpl->sql : QString();
}

bool CDaoRecordset::CanUpdate() const
{
    if (m_pServer)
        return m_pServer->CanUpdate();
    return m_pImpl && m_pImpl->direct && (m_pDatabase->CanUpdate() || m_pImpl->baseTemporary);
}

void CDaoRecordset::Close()
{
    if (!m_pImpl && !m_pServer)
        return;
    m_pImpl.reset();
    m_pServer.reset();
    if (m_pDatabase)
        m_pDatabase->UnregisterRecordset(this);
}

void CDaoRecordset::Open(int openType, const QString& sql, int /*options*/)
{
    Close();
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        CDaoException::Throw(DaoError::ObjectClosed);
    if (m_pDatabase->IsServer()) {
        m_pServer = std::make_unique<dao::PgRecordset>(m_pDatabase, openType, sql, m_strFilter, m_strSort);
        m_nServerOpenType = openType;
        m_strServerSql = sql;
        m_pDatabase->RegisterRecordset(this);
        return;
    }
    auto impl = std::make_unique<Impl>();
    impl->database = m_pDatabase;
    impl->db = m_pDatabase->Handle();
    impl->sql = sql;
    sqlite3* db = impl->db;
    const QString object = m_pDatabase->GetName();
    const QString text = RewriteJetSql(sql);
    const QString filter = RewriteJetSql(m_strFilter).trimmed();
    const QString sort = RewriteJetSql(m_strSort).trimmed();
    impl->openType = openType;

    if (openType == dbOpenForwardOnly) {
        // One statement steps through the rows; nothing is copied or kept.
        impl->forwardOnly = true;
        QString source = text;
        if (!filter.isEmpty() || !sort.isEmpty()) {
            source = QStringLiteral("SELECT * FROM (%1) AS __dao_q").arg(text);
            if (!filter.isEmpty())
                source += QStringLiteral(" WHERE ") + filter;
            if (!sort.isEmpty())
                source += QStringLiteral(" ORDER BY ") + sort;
        }
        impl->stream = Statement(db, source, object);
        sqlite3_stmt* st = impl->stream.get();
        impl->fields.resize(sqlite3_column_count(st));
        for (int i = 0; i < static_cast<int>(impl->fields.size()); ++i) {
            Field& f = impl->fields[i];
            f.name = QString::fromUtf8(sqlite3_column_name(st, i));
            if (const char* decl = sqlite3_column_decltype(st, i))
                DaoTypeFromDeclared(QString::fromUtf8(decl), f.type, f.size);
            if (const char* origin = sqlite3_column_origin_name(st, i))
                f.sourceField = QString::fromUtf8(origin);
            if (const char* table = sqlite3_column_table_name(st, i))
                f.sourceTable = QString::fromUtf8(table);
        }
        impl->pos = 0;
        impl->StepForward();
        // A field whose type no declaration gives takes it from the first row.
        for (size_t i = 0; i < impl->fields.size(); ++i)
            if (impl->fields[i].type == 0 && !impl->eof)
                impl->ReadValue(impl->stream, static_cast<int>(i), i);
        for (Field& f : impl->fields)
            if (f.type == 0) {
                f.type = dbDouble;
                f.size = 8;
            }
        m_pImpl = std::move(impl);
        m_pDatabase->RegisterRecordset(this);
        return;
    }

    QString keysSql;
    SimpleSelect s;
    bool direct = ParseSimpleSelect(text, s);
    bool temporary = false;
    if (direct) {
        // Only a real table can be served by its keys; a view is copied.
        Statement st(
            db,
            QStringLiteral("SELECT name, 1 FROM sqlite_temp_master WHERE type='table' AND name=?1 COLLATE NOCASE "
                           "UNION ALL SELECT name, 0 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"),
            object);
        st.BindText(1, BareName(s.table));
        if (st.Step()) {
            impl->baseTable = st.Text(0);
            temporary = st.Int64(1) != 0;
        } else {
            direct = false;
        }
    }

    if (direct) {
        impl->direct = true;
        impl->baseTemporary = temporary;
        impl->from = s.table + (s.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + s.alias);
        impl->keyExpr = (s.alias.isEmpty() ? s.table : s.alias) + QStringLiteral(".rowid");
        QString where = s.where;
        if (!filter.isEmpty())
            where = where.isEmpty() ? filter : QStringLiteral("(%1) AND (%2)").arg(where, filter);
        const QString order = sort.isEmpty() ? s.order : sort;
        // A sorted set is read by its keys: a second sorted pass over whole
        // rows would cost more than looking each row up. The table's own
        // order needs no sort and is read in one pass.
        impl->keyOrder = IsKeyOrder(order);
        impl->sorted = !order.isEmpty() && !impl->keyOrder;
        QString tail;
        if (!where.isEmpty())
            tail += QStringLiteral(" WHERE ") + where;
        if (!order.isEmpty())
            tail += QStringLiteral(" ORDER BY ") + order;
        if (!s.limit.isEmpty())
            tail += QStringLiteral(" LIMIT ") + s.limit;

        impl->fetch = Statement(
            db, QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(s.list, impl->from, impl->keyExpr), object);
        impl->stream = Statement(
            db, QStringLiteral("SELECT %1, %2 FROM %3%4").arg(impl->keyExpr, s.list, impl->from, tail), object);
        keysSql = QStringLiteral("SELECT %1 FROM %2%3").arg(impl->keyExpr, impl->from, tail);
        // Only the keys of a whole table are counted first: without a
        // condition the engine counts them without reading the rows.
        if (where.isEmpty() && s.limit.isEmpty())
            impl->countSql = QStringLiteral("SELECT count(*) FROM %1").arg(impl->from);
    } else {
        // Any other SELECT is copied once into the temporary store and served from there.
        impl->baseTable = QStringLiteral("__dao_rs_%1").arg(m_pDatabase->NextTempId());
        impl->baseTemporary = true;
        Statement probe(db, text, object); // the fields as the statement itself describes them
        QString source = text;
        if (!filter.isEmpty() || !sort.isEmpty()) {
            source = QStringLiteral("SELECT * FROM (%1) AS __dao_q").arg(text);
            if (!filter.isEmpty())
                source += QStringLiteral(" WHERE ") + filter;
            if (!sort.isEmpty())
                source += QStringLiteral(" ORDER BY ") + sort;
        }
        daosql::Exec(db, QStringLiteral("CREATE TEMP TABLE %1 AS %2").arg(daosql::QuoteName(impl->baseTable), source),
                     object);
        impl->from = impl->QualifiedBase();
        impl->keyExpr = QStringLiteral("rowid");
        impl->fetch = Statement(db, QStringLiteral("SELECT * FROM %1 WHERE rowid=?").arg(impl->from), object);
        impl->stream = Statement(db, QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(impl->from), object);
        keysSql = QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(impl->from);
        // Field descriptions come from the original statement.
        impl->fields.resize(sqlite3_column_count(probe.get()));
        for (int i = 0; i < static_cast<int>(impl->fields.size()); ++i) {
            Field& f = impl->fields[i];
            f.name = QString::fromUtf8(sqlite3_column_name(probe.get(), i));
            if (const char* decl = sqlite3_column_decltype(probe.get(), i))
                DaoTypeFromDeclared(QString::fromUtf8(decl), f.type, f.size);
            if (const char* origin = sqlite3_column_origin_name(probe.get(), i))
                f.sourceField = QString::fromUtf8(origin);
            if (const char* table = sqlite3_column_table_name(probe.get(), i))
                f.sourceTable = QString::fromUtf8(table);
        }
    }

    if (impl->direct) {
        sqlite3_stmt* st = impl->fetch.get();
        impl->fields.resize(sqlite3_column_count(st));
        for (int i = 0; i < static_cast<int>(impl->fields.size()); ++i) {
            Field& f = impl->fields[i];
            f.name = QString::fromUtf8(sqlite3_column_name(st, i));
            if (const char* decl = sqlite3_column_decltype(st, i))
                DaoTypeFromDeclared(QString::fromUtf8(decl), f.type, f.size);
            const char* origin = sqlite3_column_origin_name(st, i);
            const char* table = sqlite3_column_table_name(st, i);
            if (origin)
                f.sourceField = QString::fromUtf8(origin);
            if (table)
                f.sourceTable = QString::fromUtf8(table);
            f.editable = origin && table && impl->baseTable.compare(QString::fromUtf8(table), Qt::CaseInsensitive) == 0;
        }
    }

    impl->canStream = (impl->baseTemporary || !m_pDatabase->CanUpdate()) && !impl->sorted;
    impl->LoadKeys(keysSql, object);

    // A field whose type no declaration gives takes it from the first row
    // that has a value; with no rows it counts as a double.
    impl->SetPosition(0);
    for (Field& f : impl->fields)
        if (f.type == 0) {
            f.type = dbDouble;
            f.size = 8;
        }

    m_pImpl = std::move(impl);
    m_pDatabase->RegisterRecordset(this);
}

void CDaoRecordset::Requery()
{
    if (m_pServer) {
        const QString sql = m_strServerSql;
        Open(m_nServerOpenType, sql);
        return;
    }
    if (!m_pImpl)
        CDaoException::Throw(DaoError::ObjectClosed);
    const QString sql = m_pImpl->sql;
    Open(m_pImpl->openType, sql);
}

namespace {
CDaoRecordset::Impl& Need(const std::unique_ptr<CDaoRecordset::Impl>& p)
{
    if (!p)
        CDaoException::Throw(DaoError::ObjectClosed);
    return *p;
}

// A set that can move anywhere, keep its rows' keys and edit them: not a
// forward-only one.
CDaoRecordset::Impl& NeedKeyed(const std::unique_ptr<CDaoRecordset::Impl>& p)
{
    CDaoRecordset::Impl& d = Need(p);
    if (d.forwardOnly)
        CDaoException::Throw(DaoError::InvalidOperation);
    return d;
}
} // namespace

bool CDaoRecordset::IsBOF() const
{
    if (m_pServer)
        return m_pServer->IsBOF();
    return Need(m_pImpl).bof;
}
bool CDaoRecordset::IsEOF() const
{
    if (m_pServer)
        return m_pServer->IsEOF();
    return Need(m_pImpl).eof;
}

void CDaoRecordset::MoveFirst()
{
    if (m_pServer)
        return m_pServer->MoveFirst();
    Impl& d = NeedKeyed(m_pImpl);
    if (d.Count() == 0)
        CDaoException::Throw(DaoError::NoCurrentRecord);
    d.SetPosition(0);
}

void CDaoRecordset::MoveLast()
{
    if (m_pServer)
        return m_pServer->MoveLast();
    Impl& d = NeedKeyed(m_pImpl);
    if (d.Count() == 0)
        CDaoException::Throw(DaoError::NoCurrentRecord);
    d.SetPosition(d.Count() - 1);
}

void CDaoRecordset::MoveNext()
{
    if (m_pServer)
        return m_pServer->MoveNext();
    Impl& d = Need(m_pImpl);
    if (d.eof)
        CDaoException::Throw(DaoError::NoCurrentRecord);
    if (d.forwardOnly) {
        ++d.pos;
        d.StepForward();
        return;
    }
    d.SetPosition(d.pos + 1);
}

void CDaoRecordset::MovePrev()
{
    if (m_pServer)
        return m_pServer->MovePrev();
    Impl& d = NeedKeyed(m_pImpl);
    if (d.bof)
        CDaoException::Throw(DaoError::NoCurrentRecord);
    d.SetPosition(d.pos - 1);
}

void CDaoRecordset::Move(long rows)
{
    if (m_pServer)
        return m_pServer->Move(rows);
    Impl& d = NeedKeyed(m_pImpl);
    if (d.Count() == 0 || ((d.bof || d.eof) && rows == 0))
        CDaoException::Throw(DaoError::NoCurrentRecord);
    const long from = d.bof ? -1 : d.eof ? d.Count() : d.pos;
    d.SetPosition(from + rows);
    if (rows == 0)
        d.rowPos = -1; // re-read the current row
}

long CDaoRecordset::GetRecordCount() const
{
    if (m_pServer)
        return m_pServer->GetRecordCount();
    const Impl& d = Need(m_pImpl);
    // A forward-only set knows the rows it has passed.
    if (d.forwardOnly)
        return d.eof ? d.pos : d.pos + 1;
    return d.Count();
}

long CDaoRecordset::GetAbsolutePosition() const
{
    if (m_pServer)
        return m_pServer->GetAbsolutePosition();
    const Impl& d = Need(m_pImpl);
    return d.bof || d.eof || d.forwardOnly ? -1 : d.pos;
}

void CDaoRecordset::SetAbsolutePosition(long position)
{
    if (m_pServer)
        return m_pServer->SetAbsolutePosition(position);
    Impl& d = NeedKeyed(m_pImpl);
    if (position < 0 || position >= d.Count())
        CDaoException::Throw(DaoError::NoCurrentRecord);
    d.SetPosition(position);
}

namespace {
std::unordered_set<long long> MatchingKeys(CDaoRecordset::Impl& d, const QString& criteria, const QString& object)
{
    std::unordered_set<long long> keys;
    Statement st(d.db, QStringLiteral("SELECT %1 FROM %2 WHERE (%3)").arg(d.keyExpr, d.from, RewriteJetSql(criteria)),
                 object);
    while (st.Step())
        keys.insert(st.Int64(0));
    return keys;
}
} // namespace

bool CDaoRecordset::FindFirst(const QString& criteria)
{
    if (m_pServer)
        return m_pServer->Find(criteria, true, true);
    Impl& d = NeedKeyed(m_pImpl);
    const auto match = MatchingKeys(d, criteria, m_pDatabase->GetName());
    for (long i = 0; i < d.Count(); ++i)
        if (match.count(d.keys[i])) {
            d.SetPosition(i);
            return true;
        }
    return false;
}

bool CDaoRecordset::FindNext(const QString& criteria)
{
    if (m_pServer)
        return m_pServer->Find(criteria, true, false);
    Impl& d = NeedKeyed(m_pImpl);
    const auto match = MatchingKeys(d, criteria, m_pDatabase->GetName());
    for (long i = d.bof ? 0 : d.pos + 1; i < d.Count(); ++i)
        if (match.count(d.keys[i])) {
            d.SetPosition(i);
            return true;
        }
    return false;
}

bool CDaoRecordset::FindLast(const QString& criteria)
{
    if (m_pServer)
        return m_pServer->Find(criteria, false, true);
    Impl& d = NeedKeyed(m_pImpl);
    const auto match = MatchingKeys(d, criteria, m_pDatabase->GetName());
    for (long i = d.Count() - 1; i >= 0; --i)
        if (match.count(d.keys[i])) {
            d.SetPosition(i);
            return true;
        }
    return false;
}

bool CDaoRecordset::FindPrev(const QString& criteria)
{
    if (m_pServer)
        return m_pServer->Find(criteria, false, false);
    Impl& d = NeedKeyed(m_pImpl);
    const auto match = MatchingKeys(d, criteria, m_pDatabase->GetName());
    for (long i = (d.eof ? d.Count() : d.pos) - 1; i >= 0; --i)
        if (match.count(d.keys[i])) {
            d.SetPosition(i);
            return true;
        }
    return false;
}

short CDaoRecordset::GetFieldCount() const
{
    if (m_pServer)
        return m_pServer->GetFieldCount();
    return static_cast<short>(Need(m_pImpl).fields.size());
}

void CDaoRecordset::GetFieldInfo(int index, CDaoFieldInfo& info, int infoLevel) const
{
    if (m_pServer)
        return m_pServer->GetFieldInfo(index, info, infoLevel);
    const Impl& d = Need(m_pImpl);
    if (index < 0 || index >= static_cast<int>(d.fields.size()))
        CDaoException::Throw(DaoError::ItemNotFound);
    const Field& f = d.fields[index];
    info = RecordsetFieldInfo(f.name, f.type, f.size, f.sourceField, f.sourceTable, infoLevel);
}

void CDaoRecordset::GetFieldInfo(const QString& name, CDaoFieldInfo& info, int infoLevel) const
{
    if (m_pServer)
        return m_pServer->GetFieldInfo(m_pServer->FieldIndex(name), info, infoLevel);
    GetFieldInfo(Need(m_pImpl).FieldIndex(name), info, infoLevel);
}

CDaoVariant CDaoRecordset::GetFieldValue(int index)
{
    if (m_pServer)
        return m_pServer->GetFieldValue(index);
    Impl& d = Need(m_pImpl);
    if (index < 0 || index >= static_cast<int>(d.fields.size()))
        CDaoException::Throw(DaoError::ItemNotFound);
    if (d.forwardOnly) {
        if (d.bof || d.eof)
            CDaoException::Throw(DaoError::NoCurrentRecord);
        return d.ReadValue(d.stream, index, static_cast<size_t>(index));
    }
    if (d.editMode && d.dirty[index])
        return d.editValues[index];
    if (d.editMode == 2)
        return CDaoVariant();
    return d.Value(static_cast<size_t>(index));
}

CDaoVariant CDaoRecordset::GetFieldValue(const QString& name)
{
    if (m_pServer)
        return m_pServer->GetFieldValue(m_pServer->FieldIndex(name));
    return GetFieldValue(Need(m_pImpl).FieldIndex(name));
}

void CDaoRecordset::AddNew()
{
    if (m_pServer)
        return m_pServer->AddNew();
    Impl& d = Need(m_pImpl);
    if (!CanUpdate())
        CDaoException::Throw(DaoError::ReadOnly, m_pDatabase->GetName());
    d.editMode = 2;
    d.editValues.assign(d.fields.size(), CDaoVariant());
    d.dirty.assign(d.fields.size(), false);
}

void CDaoRecordset::Edit()
{
    if (m_pServer)
        return m_pServer->Edit();
    Impl& d = Need(m_pImpl);
    if (!CanUpdate())
        CDaoException::Throw(DaoError::ReadOnly, m_pDatabase->GetName());
    d.editValues = d.AllValues();
    d.editMode = 1;
    d.dirty.assign(d.fields.size(), false);
}

void CDaoRecordset::ReleaseStatements()
{
    if (m_pImpl)
        m_pImpl->ReleaseStatements();
}

int CDaoRecordset::GetEditMode() const
{
    if (m_pServer)
        return m_pServer->GetEditMode();
    return m_pImpl ? m_pImpl->editMode : 0;
}

void CDaoRecordset::SetFieldValue(int index, const CDaoVariant& value)
{
    if (m_pServer)
        return m_pServer->SetFieldValue(index, value);
    Impl& d = Need(m_pImpl);
    if (!d.editMode)
        CDaoException::Throw(DaoError::InvalidOperation);
    if (index < 0 || index >= static_cast<int>(d.fields.size()))
        CDaoException::Throw(DaoError::ItemNotFound);
    const Field& f = d.fields[index];
    if (!f.editable)
        CDaoException::Throw(DaoError::ReadOnly, f.name);
    if (f.type == dbText && f.size > 0 && value.kind() == CDaoVariant::Kind::Text && value.toString().size() > f.size)
        CDaoException::Throw(DaoError::FieldTooSmall, f.name);
    d.editValues[index] = value;
    d.dirty[index] = true;
}

void CDaoRecordset::SetFieldValue(const QString& name, const CDaoVariant& value)
{
    if (m_pServer)
        return m_pServer->SetFieldValue(m_pServer->FieldIndex(name), value);
    SetFieldValue(Need(m_pImpl).FieldIndex(name), value);
}

void CDaoRecordset::Update()
{
    if (m_pServer)
        return m_pServer->Update();
    Impl& d = Need(m_pImpl);
    if (!d.editMode)
        CDaoException::Throw(DaoError::InvalidOperation);
    const QString object = m_pDatabase->GetName();
    std::vector<int> cols;
    for (size_t i = 0; i < d.fields.size(); ++i)
        if (d.dirty[i])
            cols.push_back(static_cast<int>(i));
    if (d.editMode == 2) {
        // Rows added with the same fields set reuse one prepared insert.
        Statement& insert = d.insert;
        if (!insert || d.insertDirty != d.dirty) {
            QStringList names, marks;
            for (int c : cols) {
                names << daosql::QuoteName(d.fields[c].sourceField);
                marks << QStringLiteral("?");
            }
            const QString sql =
                cols.empty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(d.QualifiedBase())
                             : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(d.QualifiedBase(), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            insert = Statement(d.db, sql, object);
            d.insertDirty = d.dirty;
        }
        insert.Rewind();
        int bind = 1;
        for (int c : cols)
            insert.Bind(bind++, d.editValues[c]);
        try {
            insert.Step();
        } catch (...) {
            insert = Statement();
            throw;
        }
        insert.Rewind();
        d.keys.push_back(sqlite3_last_insert_rowid(d.db));
        d.editMode = 0;
        // The current row stays; a set that was empty has its new row current.
        if (d.Count() == 1)
            d.SetPosition(0);
        else if (d.eof)
            d.pos = d.Count();
        return;
    }
    if (cols.empty()) {
        d.editMode = 0;
        return;
    }
    QStringList sets;
    for (int c : cols)
        sets << daosql::QuoteName(d.fields[c].sourceField) + QStringLiteral("=?");
    Statement st(d.db,
                 QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(d.QualifiedBase(), sets.join(QLatin1Char(','))),
                 object);
    int bind = 1;
    for (int c : cols)
        st.Bind(bind++, d.editValues[c]);
    st.BindInt64(bind, d.keys[d.pos]);
    st.Step();
    d.editMode = 0;
    d.rowPos = -1;
    d.cache.clear();
}

void CDaoRecordset::CancelUpdate()
{
    if (m_pServer)
        return m_pServer->CancelUpdate();
    if (m_pImpl)
        m_pImpl->editMode = 0;
}

void CDaoRecordset::Delete()
{
    if (m_pServer)
        return m_pServer->Delete();
    Impl& d = NeedKeyed(m_pImpl);
    if (!CanUpdate())
        CDaoException::Throw(DaoError::ReadOnly, m_pDatabase->GetName());
    if (d.pos < 0 || d.pos >= d.Count())
        CDaoException::Throw(DaoError::NoCurrentRecord);
    Statement st(d.db, QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(d.QualifiedBase()), m_pDatabase->GetName());
    st.BindInt64(1, d.keys[d.pos]);
    st.Step();
    d.keys.erase(d.keys.begin() + d.pos);
    d.cache.clear();
    d.streamDone = true;
    d.SetPosition(d.pos);
    d.rowPos = -1;
}
