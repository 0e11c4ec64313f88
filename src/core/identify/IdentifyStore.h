#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class CDaoDatabase;
class ILinesContext;

// The saved identifications of the logged-on user of the context: table
// Identifications of the filters database, one row per identification
// (Name, User, Saved, Contents, ContentsSize), a name unique per user. The
// table is made when the first identification is saved, so that a filters
// database of an older program keeps working; until then the user simply
// has none. Every text is quoted where it stands in a statement. An
// operation that meets a database error answers false (or Failed) and keeps
// the engine's description in LastError(); it shows nothing.
class CIdentifyStore {
public:
    static constexpr auto kTable = "Identifications";
    static constexpr int kMaxName = 50;

    explicit CIdentifyStore(ILinesContext& context);

    QString LastError() const { return m_strError; }

    struct Entry {
        QString name;
        QString saved; // ISO date and time of the last save
    };
    // The user's identifications, by name.
    bool List(std::vector<Entry>& entries);
    bool IsNameTaken(const QString& name, bool& taken);

    enum class WriteResult { Written, NameTaken, Failed };
    // A new row (refused when the user has the name), or with replace the
    // row of this name rewritten.
    WriteResult Write(const QString& name, const QByteArray& contents, bool replace);
    // False also when there is no such row.
    bool Read(const QString& name, QByteArray& contents);
    bool Delete(const QString& name);

    // The table exists in the filters database.
    bool HasTable();

private:
    CDaoDatabase* FiltersDb() const;
    // Makes the table unless it exists (another copy may have made it).
    void EnsureTable();

    ILinesContext& m_context;
    QString m_strError;
};
