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
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT Name, ID, State FROM GroupElem WHERE Parent_id=%1 AND User='%2'")
                                   .arg(QString::number(parentId), SqlQuote(m_context.UserName())));
        while (!rs.IsEOF()) {
            rows.push_back({rs.GetFieldValue(QStringLiteral("Name")).toString(),
                            rs.GetFieldValue(QStringLiteral("ID")).toLong(),
                            rs.GetFieldValue(QStringLiteral("State")).toString()});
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

bool CGroupStore::InsertGroup(const QString& name, int parentId, const QString& state, int& id)
{
    const QString user = SqlQuote(m_context.UserName());
    try {
        // The key of the row this connection inserted: another copy may
        // insert a row of the same name, parent and user at the same moment,
        // and a row of that name may be stored already (its item renamed but
        // not yet saved).
        CDaoQueryDef query(FiltersDb());
        query.Create(QString(), QStringLiteral("INSERT INTO GroupElem(Name, Parent_id, User, State) "
                                               "VALUES('%1',%2,'%3','%4')")
                                    .arg(SqlQuote(name), QString::number(parentId), user, SqlQuote(state)));
        query.Execute(dbFailOnError);
        id = static_cast<int>(query.GetLastInsertId());
        query.Close();
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}

bool CGroupStore::UpdateGroup(int id, const QString& name, int parentId, const QString& state)
{
    m_bRowMissing = false;
    try {
        CDaoQueryDef query(FiltersDb());
        query.Create(QString(), QStringLiteral("UPDATE GroupElem SET Name='%1',Parent_id=%2, "
                                               "User='%3',State='%4' WHERE ID=%5")
                                    .arg(SqlQuote(name), QString::number(parentId), SqlQuote(m_context.UserName()),
                                         SqlQuote(state), QString::number(id)));
        query.Execute(dbFailOnError);
        const long changed = query.GetRecordsAffected();
        query.Close();
        if (changed == 0) {
            m_bRowMissing = true;
            m_strError = LoadResString(IDS_GROUP_GONE).replace(QLatin1String("%s"), name);
            return false;
        }
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    return true;
}

bool CGroupStore::DeleteGroups(const std::vector<int>& ids)
{
    try {
        CDaoDatabase* db = FiltersDb();
        const QString user = SqlQuote(m_context.UserName());
        CDaoWorkspace* ws = db->Workspace() ? db->Workspace() : CDaoWorkspace::Default();
        ws->BeginTrans();
        try {
            for (int id : ids) {
                RunStatement(QStringLiteral("DELETE FROM Filters WHERE GroupElemID=%1 AND User='%2'")
                                 .arg(QString::number(id), user));
                RunStatement(QStringLiteral("DELETE FROM GroupElem WHERE ID=%1").arg(id));
            }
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
    try {
        RunStatement(QStringLiteral("DELETE FROM Filters WHERE GroupElemID=%1 AND User='%2'")
                         .arg(QString::number(id), SqlQuote(m_context.UserName())));
        RunStatement(QStringLiteral("DELETE FROM GroupElem WHERE ID=%1").arg(id));
    } catch (const CDaoException& e) {
        m_strError = e.GetDescription();
        return false;
    }
    ForgetMadeEmpty(id);
    return true;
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
