#pragma once

#include "QStringPrinter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;

// Builds small lines, filters and workgroup databases in a temporary folder
// from rows the test writes. Rows go straight through sqlite3, so tests of
// the data-access layer itself can use the fixture too. Every failure raises
// std::runtime_error, which fails the test with the SQLite message.
namespace fixture {

// Column name and value; a null QVariant stores NULL.
using Row = std::vector<std::pair<QString, QVariant>>;

class SqliteDb {
public:
    enum class Mode { Create, ReadWrite, ReadOnly };
    explicit SqliteDb(const QString& path, Mode mode = Mode::ReadWrite);
    virtual ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    sqlite3* Handle() const { return m_db; }
    const QString& Path() const { return m_strPath; }
    void Close();

    void Exec(const QString& sql);
    // INSERT of one row; returns its rowid.
    long long Insert(const QString& table, const Row& row);

    long long Count(const QString& table, const QString& where = QString()) const;
    // First column of the first row, null when there is no row.
    QVariant Scalar(const QString& sql) const;
    std::vector<QVariantList> Rows(const QString& sql) const;
    bool HasTable(const QString& table) const;
    // Column names of a table in order, with their declared types.
    std::vector<std::pair<QString, QString>> Columns(const QString& table) const;

private:
    QString m_strPath;
    sqlite3* m_db = nullptr;
};

// A line of WaveLengths; unset values are NULL.
struct WaveLine {
    QString element{};
    double wave = 0;
    QVariant ionisation{}, ionisation2{}, ionRely1{}, ionRely2{}, arc{}, spark{};
    QVariant selfReversalA{}, selfReversalS{}, harrison{}, kant{}, gas{}, snoska{};
};

// A line of ElementLines; unset values are NULL.
struct ElementLine {
    QString element{};
    double wave = 0;
    QVariant excitation{}, excitation2{}, excitation3{}, ionisation{}, ionisation2{}, ionisation3{};
    QVariant bright{}, selfReversalBright{}, harrison{}, source{}, e1{}, snoska{};
};

class LinesDb : public SqliteDb {
public:
    using SqliteDb::SqliteDb;

    void AddElement(int z, const QString& symbol, const QString& name, int group, int period, int metal);
    // The 110 elements z 1..110 with their real symbols, names and places.
    void AddStandardElements();
    void AddWaveLine(const WaveLine& line);
    void AddElementLine(const ElementLine& line);
    void AddSource(const QString& name, const QString& description);
    void AddCaption(const QString& key, const QString& english);
    // An English caption for each of the eleven result-column keys.
    void AddStandardCaptions();
    void SetVersion(const QString& version);
    // A row of PropertyEn (or PropertyRu) for element number; further columns
    // by their exact names.
    void AddProperty(int number, const Row& values = {}, const QString& table = QStringLiteral("PropertyEn"));
    // The database password; an empty text removes it.
    void SetPassword(const QString& password);
};

class FiltersDb : public SqliteDb {
public:
    using SqliteDb::SqliteDb;

    // Returns the new group's ID.
    int AddGroup(const QString& name, int parentId, const QString& user, const QString& state);
    // DocSize is the length of contents.
    void AddFilter(const QString& name, int groupId, const QString& user, const QByteArray& contents);
    void SetVersion(const QString& version);
};

// A State text of 110 digits: the given slots Member ("1"), the rest "0".
QString StateText(const std::vector<int>& memberSlots);

// Overwrites the first page of the table's b-tree with a pattern that is no
// page, leaving the file's header and size as they were: a file that opens
// and fails the engine's check.
void DamageTablePage(const QString& path, const QString& table);
// The file's bytes; empty when it cannot be read.
QByteArray FileBytes(const QString& path);

// The temporary program folder of a test.
class TestFolder {
public:
    static constexpr const char* kLinesFile = "Tarvo.dat";
    static constexpr const char* kFiltersFile = "Setting.dat";
    static constexpr const char* kWorkgroupFile = "tarvo.mdw";

    TestFolder();
    bool IsValid() const { return m_dir.isValid(); }
    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString& name) const;

    // The lines database with every table and index of the schema but those
    // named in withoutTables; its password is the setting's default unless
    // one is given (an empty one for none).
    std::unique_ptr<LinesDb> MakeLinesDb(const QString& name = QLatin1String(kLinesFile),
                                         const QStringList& withoutTables = {},
                                         const std::optional<QString>& password = std::nullopt);
    std::unique_ptr<FiltersDb> MakeFiltersDb(const QString& name = QLatin1String(kFiltersFile),
                                             const QStringList& withoutTables = {});
    // A new workgroup file holding "Admin" with an empty password; returns its path.
    QString MakeWorkgroup(const QString& name = QLatin1String(kWorkgroupFile));

private:
    QTemporaryDir m_dir;
};

} // namespace fixture
