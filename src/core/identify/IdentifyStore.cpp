/*
 * Keeps named binary results for each user in a table reached through DAO calls. Each operation
 * fetches the database afresh through FiltersDb(), which throws when there is none, so a closed
 * database and an engine error end in the same catch blocks. Reading operations accept that the
 * table may not exist yet; only Write() makes it, through EnsureTable(). Rows are found by name
 * together with the context's user name, so users do not see each other's entries.
 */
#include "identify/IdentifyStore.h"

#include "Dao.h"
#include "data/LinesContext.h"

#include <QDateTime>

CIdentifyStore::CIdentifyStore(ILinesContext& context) : m_context(context) {}

// Throws instead of returning null, so callers can use the result unchecked but must call it where
// a CDaoException is caught.
CDaoDatabase* CIdentifyStore::FiltersDb() const
{
    CDaoDatabase* db = m_context.FiltersDatabase();
    if (!db || !db->IsOpen())
        CDaoException::Throw(DaoError::ObjectClosed);
    return db;
}

// Probes by asking for the table's definition. A CDaoException of whatever cause counts as no
// table, so false may also mean that the database is closed. LastError() is left as it was.
bool CIdentifyStore::HasTable()
{
    try {
        CDaoTableDefInfo info;
        FiltersDb()->GetTableDefInfo(QLatin1String(kTable), info);
        return true;
    } catch (const CDaoException&) {
        return false;
    }
}

void CIdentifyStore::EnsureTable()
{
    if (HasTable())
        return;
    // The fields are collected in the definition first; Append() is the step that creates the
    // table in the database, which is why the right to create tables is granted before it.
    CDaoTableDef table(FiltersDb());
    table.Create(QLatin1String(kTable));
    table.CreateField(QStringLiteral("Name"), dbText, kMaxName);
    table.CreateField(QStringLiteral("User"), dbText, 50);
    table.CreateField(QStringLiteral("Saved"), dbText, 30);
    table.CreateField(QStringLiteral("Contents"), dbLongBinary, 0);
    table.CreateField(QStringLiteral("ContentsSize"), dbLong, 4);
    if (m_context.UserName() != QLatin1String("Admin"))
        m_context.GrantCreateTables();
    try {
        table.Append();
    } catch (const CDaoException& e) {
        // Another running copy made it meanwhile.
        if (e.GetErrorCode() != DaoError::TableExists)
            throw;
    }
}

bool CIdentifyStore::List(std::vector<Entry>& entries)
{
    entries.clear();
    // A missing table is an empty list and a success, provided the context has a database object
    // at all.
    if (!HasTable())
        return m_context.FiltersDatabase() != nullptr;
    try {
        CDaoRecordset rs(FiltersDb());
        rs.Open(dbOpenSnapshot, QStringLiteral("SELECT Name, Saved FROM [%1] WHERE User='%2' ORDER BY Name")
                                    .arg(QLatin1String(kTable), SqlQuote(m_context.UserName())));
        for (; !rs.IsEOF(); rs.MoveNext())
            entries.push_back(Entry{rs.GetFieldValue(QStringLiteral("Name")).toString(),
                                    rs.GetFieldValue(QStringLiteral("Saved")).toString()});
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}

bool CIdentifyStore::IsNameTaken(const QString& name, bool& taken)
{
    taken = false;
    // Without a table no name can be taken, so this is an answer and not an error.
    if (!HasTable())
        return true;
    try {
        CDaoRecordset rs(FiltersDb());
        // The three texts go into one arg() call, which fills the markers in a single pass. With
        // chained calls, a user name containing "%3" would itself be filled in.
        rs.Open(dbOpenSnapshot, QStringLiteral("SELECT Name FROM [%1] WHERE User='%2' AND Name='%3'")
                                    .arg(QLatin1String(kTable), SqlQuote(m_context.UserName()), SqlQuote(name)));
        // Both ends are reported at once only for an empty recordset.
        taken = !(rs.IsBOF() && rs.IsEOF());
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}

CIdentifyStore::WriteResult CIdentifyStore::Write(const QString& name, const QByteArray& contents, bool replace)
{
    const QString user = m_context.UserName();
    try {
        EnsureTable();
        CDaoRecordset rs(FiltersDb());
        // The filter must be set before Open(), which builds it into the query.
        rs.m_strFilter = QStringLiteral("Name='%1' AND User='%2'").arg(SqlQuote(name), SqlQuote(user));
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM [%1]").arg(QLatin1String(kTable)));
        const bool hasRow = !(rs.IsBOF() && rs.IsEOF());
        // Leaves before Edit() or AddNew(), so the stored row stays untouched and LastError() is
        // not set.
        if (hasRow && !replace)
            return WriteResult::NameTaken;
        if (hasRow) {
            rs.MoveLast();
            // Edit() and AddNew() only open a buffer; the values set below reach the table with
            // Update(). An exception before that leaves the old row as it was.
            rs.Edit();
        } else {
            rs.AddNew();
        }
        rs.SetFieldValue(QStringLiteral("Name"), CDaoVariant::Text(name));
        rs.SetFieldValue(QStringLiteral("User"), CDaoVariant::Text(user));
        rs.SetFieldValue(QStringLiteral("Saved"),
                         CDaoVariant::Text(QDateTime::currentDateTime().toString(Qt::ISODate)));
        rs.SetFieldValue(QStringLiteral("Contents"), CDaoVariant::Binary(contents));
        rs.SetFieldValue(QStringLiteral("ContentsSize"), CDaoVariant::Long(int32_t(contents.size())));
        rs.Update();
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

bool CIdentifyStore::Read(const QString& name, QByteArray& contents)
{
    try {
        CDaoRecordset rs(FiltersDb());
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM [%1] WHERE Name='%2' AND User='%3'")
                                   .arg(QLatin1String(kTable), SqlQuote(name), SqlQuote(m_context.UserName())));
        // On an empty recordset this throws, which is how a missing row becomes false. The
        // caller's contents are assigned only after the field has been read, so a failure leaves
        // them alone.
        rs.MoveLast();
        contents = rs.GetFieldValue(QStringLiteral("Contents")).toBinary();
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}

bool CIdentifyStore::Delete(const QString& name)
{
    try {
        CDaoQueryDef query(FiltersDb());
        query.Create(QString(), QStringLiteral("DELETE FROM [%1] WHERE Name='%2' AND User='%3'")
                                    .arg(QLatin1String(kTable), SqlQuote(name), SqlQuote(m_context.UserName())));
        // With dbFailOnError a failing statement throws instead of passing silently. Matching no
        // row is not a failure, so deleting an unknown name from an existing table returns true.
        query.Execute(dbFailOnError);
        query.Close();
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}
