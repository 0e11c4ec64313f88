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
//
// Several running copies of the program may share one filters database. The
// store therefore keeps, for this copy, the groups it inserted whose row
// still holds no element: only those may be removed as empty (see
// MadeEmptyHere); an empty row made by another copy is that copy's group
// in the making.
class CGroupStore {
public:
    explicit CGroupStore(ILinesContext& context);

    QString LastError() const { return m_strError; }
    // The last UpdateGroup failed because no row had the group's key: another
    // copy deleted the group.
    bool RowWasMissing() const { return m_bRowMissing; }

    // The user's groups directly below parentId, in stored order.
    bool LoadChildren(int parentId, std::vector<StoredGroup>& rows);
    // The symbols of the elements with lines in either line table.
    bool ElementsWithLines(QSet<QString>& symbols);
    // A new row; id is the key the engine gave this connection's insert.
    bool InsertGroup(const QString& name, int parentId, const QString& state, int& id);
    // False also when no row has the key (RowWasMissing), with a message
    // naming the group.
    bool UpdateGroup(int id, const QString& name, int parentId, const QString& state);
    // The rows of these groups and their saved filters, in one transaction:
    // on an error nothing is deleted.
    bool DeleteGroups(const std::vector<int>& ids);
    // The row of one group and its saved filters.
    bool DeleteGroup(int id);
    // The user's saved filters of the group of this name.
    bool CountSavedFilters(const QString& groupName, int& count);

    // The empty rows this copy made, by their owner (the tree that made
    // them). A row is noted when it is inserted without an element and
    // forgotten when it is written with one or deleted.
    void NoteMadeEmpty(int id, const void* owner);
    void ForgetMadeEmpty(int id);
    // True for a row this copy made empty and has not yet filled, when the
    // owner made it or its maker has gone (ReleaseMadeEmpty).
    bool MadeEmptyHere(int id, const void* owner) const;
    // The owner's rows stay noted as this copy's, without an owner.
    static void ReleaseMadeEmpty(const void* owner);

private:
    CDaoDatabase* FiltersDb() const;
    CDaoDatabase* LinesDb() const;
    void RunStatement(const QString& sql);

    QString DatabaseKey() const;

    ILinesContext& m_context;
    QString m_strError;
    bool m_bRowMissing = false;
};
