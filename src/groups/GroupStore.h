#pragma once

#include <QSet>
#include <QString>
#include <vector>

class CDaoDatabase;
class ILinesContext;

// One row of table GroupElem as the tree loads it.
struct StoredGroup {
    QString name;
    int id = 0;
    QString state;
};

// The statements of the group store, table GroupElem (and the saved filters
// of table Filters that go with a group) of the filters database, for the
// logged-on user of the context. Every operation answers false on a
// database error and keeps the engine's description in LastError(); it shows
// nothing.
class CGroupStore {
public:
    explicit CGroupStore(ILinesContext& context);

    QString LastError() const { return m_strError; }

    // The user's groups directly below parentId, in stored order.
    bool LoadChildren(int parentId, std::vector<StoredGroup>& rows);
    // The symbols of the elements with lines in either line table.
    bool ElementsWithLines(QSet<QString>& symbols);
    // A new row; id is its key.
    bool InsertGroup(const QString& name, int parentId, const QString& state, int& id);
    bool UpdateGroup(int id, const QString& name, int parentId, const QString& state);
    // The rows of these groups and their saved filters, in one transaction:
    // on an error nothing is deleted.
    bool DeleteGroups(const std::vector<int>& ids);
    // The row of one group and its saved filters.
    bool DeleteGroup(int id);
    // The user's saved filters of the group of this name.
    bool CountSavedFilters(const QString& groupName, int& count);

private:
    CDaoDatabase* FiltersDb() const;
    CDaoDatabase* LinesDb() const;
    void RunStatement(const QString& sql);

    ILinesContext& m_context;
    QString m_strError;
};
