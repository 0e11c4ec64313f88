#include "filter/FilterStore.h"

#include "Dao.h"
#include "data/LinesContext.h"

CFilterStore::CFilterStore(ILinesContext& context) : m_context(context) {}

CDaoDatabase* CFilterStore::FiltersDb() const
{
    CDaoDatabase* db = m_context.FiltersDatabase();
    if (!db || !db->IsOpen())
        CDaoException::Throw(DaoError::ObjectClosed);
    return db;
}

bool CFilterStore::IsNameTaken(const QString& name, bool& taken)
{
    taken = false;
    try {
        CDaoRecordset rs(FiltersDb());
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Filters WHERE (User='%1' AND FilterName='%2')")
                                   .arg(SqlQuote(m_context.UserName()), SqlQuote(name)));
        taken = !(rs.IsBOF() && rs.IsEOF());
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}

CFilterStore::WriteResult CFilterStore::WriteFilter(const QString& name, int groupId, const QByteArray& contents,
                                                    bool addNew)
{
    const QString user = m_context.UserName();
    try {
        CDaoRecordset rs(FiltersDb());
        rs.m_strFilter = QStringLiteral("FilterName='%1' AND User='%2' AND GroupElemID=%3")
                             .arg(SqlQuote(name), SqlQuote(user), QString::number(groupId));
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT * FROM Filters"));
        const bool hasRow = !(rs.IsBOF() && rs.IsEOF());
        if (addNew || !hasRow) {
            // A stored filter whose row was deleted while it was open is
            // written anew, so that saving it keeps what the user made.
            bool taken = false;
            if (!IsNameTaken(name, taken))
                return WriteResult::Failed;
            if (taken)
                return WriteResult::NameTaken;
            rs.AddNew();
        } else {
            rs.MoveLast();
            rs.Edit();
        }
        rs.SetFieldValue(QStringLiteral("DocSize"), CDaoVariant::Long(static_cast<int32_t>(contents.size())));
        rs.SetFieldValue(QStringLiteral("User"), CDaoVariant::Text(user));
        rs.SetFieldValue(QStringLiteral("GroupElemID"), CDaoVariant::Long(groupId));
        rs.SetFieldValue(QStringLiteral("FilterName"), CDaoVariant::Text(name));
        rs.SetFieldValue(QStringLiteral("DocumentContents"), CDaoVariant::Binary(contents));
        rs.Update();
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return WriteResult::Failed;
    }
    return WriteResult::Written;
}

bool CFilterStore::ReadFilter(const QString& name, int groupId, QByteArray& contents)
{
    try {
        CDaoRecordset rs(FiltersDb());
        rs.Open(dbOpenDynaset,
                QStringLiteral("SELECT * FROM Filters WHERE FilterName='%1' AND User='%2' AND GroupElemID=%3")
                    .arg(SqlQuote(name), SqlQuote(m_context.UserName()), QString::number(groupId)));
        // The last of the rows, should there be more than one: the row a
        // save rewrites.
        rs.MoveLast();
        contents = rs.GetFieldValue(QStringLiteral("DocumentContents")).toBinary();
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
        query.Execute(dbFailOnError);
        query.Close();
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}
