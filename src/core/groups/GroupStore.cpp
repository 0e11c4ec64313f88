#include "groups/GroupStore.h"

#include "Dao.h"
#include "data/LinesContext.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

#include <QHash>
#include <QPair>

namespace {
// The groups this running copy inserted without an element and has not yet
// filled or deleted, by filters database file and key, with the tree that
// made each (null once that tree is gone). The program has one user-interface
// thread, so one table for the process does.
using MadeKey = QPair<QString, int>;
QHash<MadeKey, const void*>& MadeEmptyRows()
{
    static QHash<MadeKey, const void*> rows;
    return rows;
}
} // namespace

CGroupStore::CGroupStore(ILinesContext& context) : m_context(context) {}

QString CGroupStore::DatabaseKey() const
{
    CDaoDatabase* db = m_context.FiltersDatabase();
    return db ? db->CanonicalPath() : QString();
}

void CGroupStore::NoteMadeEmpty(int id, const void* owner)
{
    MadeEmptyRows().insert(MadeKey(DatabaseKey(), id), owner);
}

void CGroupStore::ForgetMadeEmpty(int id)
{
    MadeEmptyRows().remove(MadeKey(DatabaseKey(), id));
}

bool CGroupStore::MadeEmptyHere(int id, const void* owner) const
{
    const auto& rows = MadeEmptyRows();
    const auto it = rows.constFind(MadeKey(DatabaseKey(), id));
    return it != rows.constEnd() && (it.value() == owner || it.value() == nullptr);
}

void CGroupStore::ReleaseMadeEmpty(const void* owner)
{
    for (auto it = MadeEmptyRows().begin(); it != MadeEmptyRows().end(); ++it)
        if (it.value() == owner)
            it.value() = nullptr;
}

CDaoDatabase* CGroupStore::FiltersDb() const
{
    CDaoDatabase* db = m_context.FiltersDatabase();
    if (!db)
        CDaoException::Throw(DaoError::ObjectClosed);
    return db;
}

CDaoDatabase* CGroupStore::LinesDb() const
{
    CDaoDatabase* db = m_context.LinesDatabase();
    if (!db)
        CDaoException::Throw(DaoError::ObjectClosed);
    return db;
}

// A statement through an unnamed query definition, failing on error.
void CGroupStore::RunStatement(const QString& sql)
{
    CDaoQueryDef query(FiltersDb());
    query.Create(QString(), sql);
    query.Execute(dbFailOnError);
    query.Close();
}

bool CGroupStore::LoadChildren(int parentId, std::vector<StoredGroup>& rows)
{
    try {
        CDaoRecordset rs(FiltersDb());
        rs.Open(dbOpenDynaset,
                QStringLiteral("SELECT Name, ID, State, Revision FROM GroupElem WHERE Parent_id=%1 AND User='%2'")
                    .arg(QString::number(parentId), SqlQuote(m_context.UserName())));
        while (!rs.IsEOF()) {
            rows.push_back({rs.GetFieldValue(QStringLiteral("Name")).toString(),
                            rs.GetFieldValue(QStringLiteral("ID")).toLong(),
                            rs.GetFieldValue(QStringLiteral("State")).toString(),
                            rs.GetFieldValue(QStringLiteral("Revision")).toLong()});
            rs.MoveNext();
        }
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}

bool CGroupStore::ElementsWithLines(QSet<QString>& symbols)
{
    try {
        CDaoDatabase* db = LinesDb();
        for (const char* sql :
             {"SELECT DISTINCT Element FROM WaveLengths", "SELECT DISTINCT Element FROM ElementLines"}) {
            CDaoRecordset rs(db);
            rs.Open(dbOpenDynaset, QString::fromLatin1(sql));
            while (!rs.IsEOF()) {
                symbols.insert(rs.GetFieldValue(QStringLiteral("Element")).toString());
                rs.MoveNext();
            }
        }
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}

namespace {
// The condition that the group of key parentId is one of the user's (or the
// root, 0), for a statement on GroupElem.
QString ParentIsTheUsers(int parentId, const QString& quotedUser)
{
    if (parentId == 0)
        return QStringLiteral("1=1");
    return QStringLiteral("EXISTS (SELECT 1 FROM GroupElem AS parent WHERE parent.ID=%1 AND parent.User='%2')")
        .arg(QString::number(parentId), quotedUser);
}
} // namespace

CGroupStore::Refusal CGroupStore::Diagnose(int id, int parentId)
{
    CDaoDatabase* db = FiltersDb();
    const QString user = SqlQuote(m_context.UserName());
    const auto firstValue = [db](const QString& sql, long& value) {
        CDaoRecordset rs(db);
        rs.Open(dbOpenSnapshot, sql);
        if (rs.IsBOF() && rs.IsEOF())
            return false;
        value = rs.GetFieldValue(0).toLong();
        return true;
    };
    long stored = 0;
    if (!firstValue(
            QStringLiteral("SELECT Revision FROM GroupElem WHERE ID=%1 AND User='%2'").arg(QString::number(id), user),
            stored))
        return Refusal::RowGone;
    long parents = 0;
    if (parentId != 0 &&
        firstValue(QStringLiteral("SELECT COUNT(*) FROM GroupElem WHERE ID=%1 AND User='%2'")
                       .arg(QString::number(parentId), user),
                   parents) &&
        parents == 0)
        return Refusal::ParentGone;
    return Refusal::ChangedElsewhere;
}

bool CGroupStore::InsertGroup(const QString& name, int parentId, const QString& state, int& id)
{
    m_refusal = Refusal::None;
    const QString user = SqlQuote(m_context.UserName());
    try {
        // One statement that inserts only below a group that is there. The
        // key is that of the row this connection inserted: another copy may
        // insert a row of the same name, parent and user at the same moment,
        // and a row of that name may be stored already (its item renamed but
        // not yet saved).
        CDaoDatabase* db = FiltersDb();
        CDaoQueryDef query(db);
        query.Create(QString(), QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, User, State, Revision, "
                                               "Generation) SELECT '%1',%2,'%3','%4',0,%5 WHERE %6")
                                    .arg(SqlQuote(name), QString::number(parentId), user, SqlQuote(state),
                                         QString::number(db->GetOpenGeneration()), ParentIsTheUsers(parentId, user)));
        query.Execute(dbFailOnError);
        if (query.GetRecordsAffected() == 0) {
            m_refusal = Refusal::ParentGone;
            m_strError = LoadResString(IDS_GROUP_PARENT_GONE).replace(QLatin1String("%s"), name);
            return false;
        }
        id = static_cast<int>(query.GetLastInsertId());
        query.Close();
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}

bool CGroupStore::UpdateGroup(int id, const QString& name, int parentId, const QString& state, int& revision)
{
    m_refusal = Refusal::None;
    const QString user = SqlQuote(m_context.UserName());
    try {
        CDaoQueryDef query(FiltersDb());
        query.Create(QString(),
                     QStringLiteral("UPDATE GroupElem SET Name='%1',Parent_id=%2, State='%3', "
                                    "Revision=Revision+1 WHERE ID=%4 AND User='%5' AND Revision=%6 AND %7")
                         .arg(SqlQuote(name), QString::number(parentId), SqlQuote(state), QString::number(id), user,
                              QString::number(revision), ParentIsTheUsers(parentId, user)));
        query.Execute(dbFailOnError);
        const long changed = query.GetRecordsAffected();
        query.Close();
        if (changed == 0) {
            m_refusal = Diagnose(id, parentId);
            const unsigned text = m_refusal == Refusal::RowGone      ? IDS_GROUP_GONE
                                  : m_refusal == Refusal::ParentGone ? IDS_GROUP_PARENT_GONE
                                                                     : IDS_GROUP_CHANGED_ELSEWHERE;
            m_strError = LoadResString(text).replace(QLatin1String("%s"), name);
            return false;
        }
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    ++revision;
    return true;
}

bool CGroupStore::DeleteGroups(const std::vector<int>& ids)
{
    if (ids.empty())
        return true;
    QStringList keys;
    for (int id : ids)
        keys << QString::number(id);
    const QString user = SqlQuote(m_context.UserName());
    // The groups and every group of the user stored below them.
    const QString doomed =
        QStringLiteral("WITH RECURSIVE doomed(id) AS (SELECT ID FROM GroupElem WHERE User='%1' AND ID IN (%2) "
                       "UNION SELECT g.ID FROM GroupElem AS g JOIN doomed ON g.Parent_id=doomed.id WHERE "
                       "g.User='%1') ")
            .arg(user, keys.join(QLatin1Char(',')));
    try {
        CDaoDatabase* db = FiltersDb();
        CDaoWorkspace* ws = db->Workspace() ? db->Workspace() : CDaoWorkspace::Default();
        ws->BeginTrans();
        try {
            RunStatement(doomed + QStringLiteral("DELETE FROM Filters WHERE User='%1' AND GroupElemID IN "
                                                 "(SELECT id FROM doomed)")
                                      .arg(user));
            RunStatement(
                doomed +
                QStringLiteral("DELETE FROM GroupElem WHERE User='%1' AND ID IN (SELECT id FROM doomed)").arg(user));
            ws->CommitTrans();
            for (int id : ids)
                ForgetMadeEmpty(id);
        } catch (...) {
            try {
                ws->Rollback();
            } catch (const CDaoException&) {
            }
            throw;
        }
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}

bool CGroupStore::DeleteGroup(int id)
{
    return DeleteGroups({id});
}

bool CGroupStore::RemoveStaleEmptyRows()
{
    try {
        CDaoDatabase* db = FiltersDb();
        const long long generation = db->GetOpenGeneration();
        if (generation <= 1)
            return true;
        const QString stale = QStringLiteral("SELECT ID FROM GroupElem WHERE User='%1' AND Generation>0 AND "
                                             "Generation<%2 AND instr(State, '1')=0")
                                  .arg(SqlQuote(m_context.UserName()), QString::number(generation));
        std::vector<int> ids;
        {
            CDaoRecordset rs(db);
            rs.Open(dbOpenSnapshot, stale);
            for (; !rs.IsEOF(); rs.MoveNext())
                ids.push_back(rs.GetFieldValue(0).toLong());
        }
        return DeleteGroups(ids);
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
}

bool CGroupStore::CountSavedFilters(const QString& groupName, int& count)
{
    count = 0;
    const QString user = SqlQuote(m_context.UserName());
    try {
        CDaoRecordset rs(FiltersDb());
        const QString group =
            QStringLiteral("(SELECT ID FROM GroupElem WHERE Name ='%1' AND User='%2')").arg(SqlQuote(groupName), user);
        rs.Open(dbOpenSnapshot,
                QStringLiteral("SELECT FilterName,GroupElemID FROM Filters WHERE User='%1' AND GroupElemID=%2")
                    .arg(user, group));
        if (rs.IsBOF() && rs.IsEOF())
            return true;
        rs.MoveLast();
        count = static_cast<int>(rs.GetRecordCount());
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}
