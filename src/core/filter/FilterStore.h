#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class CDaoDatabase;
class ILinesContext;

// The statements on table Filters of the filters database for the logged-on
// user of the context: a filter's row is found by its name, the user and its
// group, and no statement reaches another user's rows. Every text placed
// between quotes is quoted, so that a name stays one literal whatever it
// holds. An operation that meets a database error answers
// false (or Failed) and keeps the engine's description in LastError(); it
// shows nothing.
class CFilterStore {
public:
    explicit CFilterStore(ILinesContext& context);

    QString LastError() const { return m_strError; }

    // The user has a filter of this name, in any group.
    bool IsNameTaken(const QString& name, bool& taken);

    // A name the store can hold: 1 to Schema::kFilterNameLength characters,
    // none of them a control character.
    static bool IsStorableName(const QString& name);

    enum class WriteResult {
        Written,
        NameTaken,        // a new filter's name is the user's already
        GroupGone,        // the group is no longer the user's
        ChangedElsewhere, // the row was written since revision
        NameInvalid,      // not IsStorableName
        Failed            // a database error (LastError)
    };
    // Writes the filter's row, only while its group is one of the user's.
    // With addNew a new row (revision 0), refused when the user has the
    // name already; else the row of this name and group is rewritten when it
    // still has the revision this copy read or wrote (and revision grows by
    // one), and written anew when it has gone meanwhile (unless the name
    // has been taken since). Each write is one statement that checks what it
    // depends on: a refused or failed write changes nothing.
    WriteResult WriteFilter(const QString& name, int groupId, const QByteArray& contents, bool addNew, int& revision);
    // The stored form of the filter and the revision of its row; false also
    // when there is no such row.
    bool ReadFilter(const QString& name, int groupId, QByteArray& contents, int& revision);
    // The names of the user's filters of the group of this name, in stored order.
    bool ListFilters(const QString& groupName, QStringList& names);
    bool DeleteFilter(const QString& name, int groupId);

private:
    CDaoDatabase* FiltersDb() const;

    ILinesContext& m_context;
    QString m_strError;
};
