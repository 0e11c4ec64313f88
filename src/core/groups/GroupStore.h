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
    int revision = 0;
};

// The statements of the group store, table GroupElem (and the saved filters
// of table Filters that go with a group) of the filters database, for the
// logged-on user of the context. Every operation answers false on a
// database error and keeps the engine's description in LastError(); it shows
// nothing.
//
// Every statement reaches the logged-on user's rows only, whatever key it
// is given.
//
// Several running copies of the program may share one filters database. The
// store therefore keeps, for this copy, the groups it inserted whose row
// still holds no element: only those may be removed as empty while other
// copies may be running (see MadeEmptyHere); an empty row made by another
// copy is that copy's group in the making. A row carries the open
// generation of the filters database it was inserted in, so that an empty
// row of a copy that has ended (killed before it saved) is removed once
// every copy that had the file open then has closed it
// (RemoveStaleEmptyRows). A group is written only while its parent is one of
// the user's, and only over the revision of its row this copy read or wrote.
class CGroupStore {
public:
    explicit CGroupStore(ILinesContext& context);

    QString LastError() const { return m_strError; }
    // Why the last InsertGroup or UpdateGroup wrote nothing, other than an
    // error of the database. LastError() then names the group.
    enum class Refusal {
        None,
        RowGone,         // another copy deleted the group
        ParentGone,      // another copy deleted the group it belongs to
        ChangedElsewhere // another copy saved the group since this one read it
    };
    Refusal LastRefusal() const { return m_refusal; }
    bool RowWasMissing() const { return m_refusal == Refusal::RowGone; }

    // The user's groups directly below parentId, in stored order.
    bool LoadChildren(int parentId, std::vector<StoredGroup>& rows);
    // The symbols of the elements with lines in either line table.
    bool ElementsWithLines(QSet<QString>& symbols);
    // A new row (revision 0) below a group of the user, or at the top level
    // (parentId 0); id is the key the engine gave this connection's insert.
    // False with ParentGone when the parent is not there.
    bool InsertGroup(const QString& name, int parentId, const QString& state, int& id);
    // Writes the group over the row of the revision given, which then grows
    // by one. False with RowGone, ParentGone or ChangedElsewhere when that
    // row or its parent is not there or the row has another revision.
    bool UpdateGroup(int id, const QString& name, int parentId, const QString& state, int& revision);
    // The rows of these groups and of every group stored below them at any
    // depth (also those this copy never loaded), with their saved filters, in
    // one transaction: on an error nothing is deleted.
    bool DeleteGroups(const std::vector<int>& ids);
    // The same for one group.
    bool DeleteGroup(int id);
    // Deletes the user's empty rows inserted in an earlier open generation
    // than the present one: the copies that made them have all closed the
    // file since, so none of them will ever fill them.
    bool RemoveStaleEmptyRows();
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

    // Why nothing was written: the row is asked about after the statement.
    Refusal Diagnose(int id, int parentId);

    ILinesContext& m_context;
    QString m_strError;
    Refusal m_refusal = Refusal::None;
};
