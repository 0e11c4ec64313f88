/*
 * Keeps the filter documents of a user as rows of table Filters, with statements built as SQL text
 * around the user name the context gives. The operations that touch the database fetch the
 * connection anew through FiltersDb, so a missing or closed database arrives as the same kind of
 * exception as an engine error and is turned into a return value and a stored text. A caller reads
 * a filter, keeps the revision it is handed and passes it back when writing; comparing it with the
 * stored revision is what detects a write made in between.
 */
#include "filter/FilterStore.h"

#include "Dao.h"
#include "data/LinesContext.h"
#include "data/Schema.h"

CFilterStore::CFilterStore(ILinesContext& context) : m_context(context) {}

// Throws rather than returning null, so callers use the pointer unchecked and must call it inside
// their try blocks.
CDaoDatabase* CFilterStore::FiltersDb() const
{
    CDaoDatabase* db = m_context.FiltersDatabase();
    if (!db || !db->IsOpen())
        CDaoException::Throw(DaoError::ObjectClosed);
    return db;
}

bool CFilterStore::IsNameTaken(const QString& name, bool& taken)
{
    // Set before anything can throw, so that taken is defined after a failure too; only the return
    // value tells the two cases apart.
    taken = false;
    try {
        CDaoRecordset rs(FiltersDb());
        // Both values go into one arg call, which substitutes in a single pass. With chained calls
        // a user name holding %2 would itself be taken for a place marker.
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Filters WHERE (User='%1' AND FilterName='%2')")
                                   .arg(SqlQuote(m_context.UserName()), SqlQuote(name)));
        taken = !(rs.IsBOF() && rs.IsEOF());
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}

bool CFilterStore::IsStorableName(const QString& name)
{
    // The length counts UTF-16 units, so a character outside the basic plane uses up two.
    if (name.isEmpty() || name.size() > Schema::kFilterNameLength)
        return false;
    for (QChar c : name)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

CFilterStore::WriteResult CFilterStore::WriteFilter(const QString& name, int groupId, const QByteArray& contents,
                                                    bool addNew, int& revision)
{
    // Comes before any database access, so a refused name leaves LastError as it was.
    if (!IsStorableName(name))
        return WriteResult::NameInvalid;
    const QString user = SqlQuote(m_context.UserName());
    const QString quoted = SqlQuote(name);
    const QString group = QString::number(groupId);
    // As a hex blob literal the bytes need no quoting whatever they are: 0x01 0xAB becomes
    // X'01ab'.
    const QString bytes = QStringLiteral("X'%1'").arg(QString::fromLatin1(contents.toHex()));
    const QString size = QString::number(contents.size());
    // This condition is embedded in both writing statements, so the group's ownership is tested at
    // the moment of the write and not by an earlier query that another connection could outdate.
    const QString groupIsTheUsers =
        QStringLiteral("EXISTS (SELECT 1 FROM GroupElem WHERE ID=%1 AND User='%2')").arg(group, user);
    try {
        CDaoDatabase* db = FiltersDb();
        // COUNT(*) yields exactly one row, so the first field is read without an EOF test.
        const auto count = [db](const QString& sql) {
            CDaoRecordset rs(db);
            rs.Open(dbOpenSnapshot, sql);
            return rs.GetFieldValue(0).toLong();
        };
        // Asked only after a write that touched no row, to find the reason to report.
        const auto groupGone = [&] {
            return count(QStringLiteral("SELECT COUNT(*) FROM GroupElem WHERE ID=%1 AND User='%2'").arg(group, user)) ==
                   0;
        };
        if (!addNew) {
            // The last of the rows, should there be more than one: the row
            // ReadFilter reads.
            db->Execute(QStringLiteral("UPDATE Filters SET DocumentContents=%1, DocSize=%2, Revision=Revision+1 "
                                       "WHERE rowid=(SELECT max(rowid) FROM Filters WHERE FilterName='%3' AND "
                                       "User='%4' AND GroupElemID=%5) AND Revision=%6 AND %7")
                            .arg(bytes, size, quoted, user, group, QString::number(revision), groupIsTheUsers));
            // With revision 4 passed in and 4 stored, the row goes to 5 and the caller's copy
            // follows. Had another copy already saved, the row would hold 5, the WHERE would match
            // nothing and the count would be 0.
            if (db->GetRecordsAffected() > 0) {
                ++revision;
                return WriteResult::Written;
            }
            // Must precede the row count: a row left behind by a lost group would otherwise be
            // reported as changed elsewhere.
            if (groupGone())
                return WriteResult::GroupGone;
            // The group is there and so is the row, which leaves a differing revision as the
            // reason the update matched nothing.
            if (count(QStringLiteral("SELECT COUNT(*) FROM Filters WHERE FilterName='%1' AND User='%2' AND "
                                     "GroupElemID=%3")
                          .arg(quoted, user, group)) > 0)
                return WriteResult::ChangedElsewhere;
            // A stored filter whose row was deleted while it was open is
            // written anew, so that saving it keeps what the user made.
        }
        // The SELECT has no FROM, so it gives one row when both conditions hold and none
        // otherwise. The name is looked for in all groups of the user, not just in this one.
        db->Execute(QStringLiteral("INSERT INTO Filters (FilterName, GroupElemID, User, DocumentContents, DocSize, "
                                   "Revision) SELECT '%1', %2, '%3', %4, %5, 0 WHERE %6 AND NOT EXISTS (SELECT 1 FROM "
                                   "Filters WHERE User='%3' AND FilterName='%1')")
                        .arg(quoted, group, user, bytes, size, groupIsTheUsers));
        if (db->GetRecordsAffected() > 0) {
            revision = 0;
            return WriteResult::Written;
        }
        return groupGone() ? WriteResult::GroupGone : WriteResult::NameTaken;
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return WriteResult::Failed;
    }
}

bool CFilterStore::ReadFilter(const QString& name, int groupId, QByteArray& contents, int& revision)
{
    try {
        CDaoRecordset rs(FiltersDb());
        // An empty result is not tested for: MoveLast on it raises the exception that leads to
        // false, before either output is written.
        rs.Open(dbOpenDynaset,
                QStringLiteral("SELECT * FROM Filters WHERE FilterName='%1' AND User='%2' AND GroupElemID=%3")
                    .arg(SqlQuote(name), SqlQuote(m_context.UserName()), QString::number(groupId)));
        // The last of the rows, should there be more than one.
        rs.MoveLast();
        contents = rs.GetFieldValue(QStringLiteral("DocumentContents")).toBinary();
        revision = rs.GetFieldValue(QStringLiteral("Revision")).toLong();
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}

bool CFilterStore::ListFilters(const QString& groupName, QStringList& names)
{
    names.clear();
    const QString user = SqlQuote(m_context.UserName());
    try {
        CDaoRecordset rs(FiltersDb());
        // An unknown group name makes the subquery NULL, which equals nothing, so the answer is
        // true with an empty list.
        const QString group =
            QStringLiteral("(SELECT ID FROM GroupElem WHERE Name ='%1' AND User='%2')").arg(SqlQuote(groupName), user);
        rs.Open(dbOpenSnapshot,
                QStringLiteral("SELECT FilterName,GroupElemID FROM Filters WHERE User='%1' AND GroupElemID=%2")
                    .arg(user, group));
        for (; !rs.IsEOF(); rs.MoveNext())
            names.append(rs.GetFieldValue(QStringLiteral("FilterName")).toString());
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}

bool CFilterStore::DeleteFilter(const QString& name, int groupId)
{
    try {
        CDaoQueryDef query(FiltersDb());
        query.Create(QString(),
                     QStringLiteral("DELETE FROM Filters WHERE FilterName='%1' AND GroupElemID=%2 AND User='%3'")
                         .arg(SqlQuote(name), QString::number(groupId), SqlQuote(m_context.UserName())));
        // A row that does not exist is no error here: the number of deleted rows is not looked at
        // and the answer is true.
        query.Execute(dbFailOnError);
        query.Close();
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}
