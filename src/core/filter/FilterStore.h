#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class CDaoDatabase;
class ILinesContext;

// The statements on table Filters of the filters database for the logged-on
// user of the context: a filter's row is found by its name, the user and its
// group. Every text placed between quotes is quoted, so that a name stays one
// literal whatever it holds. An operation that meets a database error answers
// false (or Failed) and keeps the engine's description in LastError(); it
// shows nothing.
class CFilterStore {
public:
    explicit CFilterStore(ILinesContext& context);

    QString LastError() const { return m_strError; }

    // The user has a filter of this name, in any group.
    bool IsNameTaken(const QString& name, bool& taken);

    enum class WriteResult { Written, NameTaken, Failed };
    // Writes the filter's row: with addNew a new row, refused when the user
    // has the name already; else the last row of this name and group is
    // rewritten, and written anew when it has gone meanwhile (unless the name
    // has been taken since). One statement: a failed write leaves no partial
    // row.
    WriteResult WriteFilter(const QString& name, int groupId, const QByteArray& contents, bool addNew);
    // The stored form of the filter (of the row WriteFilter rewrites); false
    // also when there is no such row.
    bool ReadFilter(const QString& name, int groupId, QByteArray& contents);
    // The names of the user's filters of the group of this name, in stored order.
    bool ListFilters(const QString& groupName, QStringList& names);
    bool DeleteFilter(const QString& name, int groupId);

private:
    CDaoDatabase* FiltersDb() const;

    ILinesContext& m_context;
    QString m_strError;
};
