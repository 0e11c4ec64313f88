#pragma once

#include "LineRecord.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A failure of building a database; the message names the file, the code is
// the tool's exit code for it (2 input, 3 download, 4 output).
class MkDbError : public std::runtime_error {
public:
    static constexpr int kInput = 2;
    static constexpr int kFetch = 3;
    static constexpr int kOutput = 4;

    explicit MkDbError(const QString& message, int code = kInput)
        : std::runtime_error(message.toStdString()), m_nCode(code)
    {
    }
    QString Message() const { return QString::fromStdString(what()); }
    int Code() const { return m_nCode; }

private:
    int m_nCode;
};

// Writes a new lines database: the schema into a scratch file next to the
// target, every row in one transaction, and only on Commit the scratch file
// renamed over the target. A writer destroyed without Commit removes its
// scratch file, so an existing database is never touched by a failed build.
class CLinesDbWriter {
public:
    using Row = std::vector<std::pair<QString, QVariant>>;

    explicit CLinesDbWriter(const QString& targetPath);
    ~CLinesDbWriter();
    CLinesDbWriter(const CLinesDbWriter&) = delete;
    CLinesDbWriter& operator=(const CLinesDbWriter&) = delete;

    const QString& TargetPath() const { return m_strTarget; }
    const QString& ScratchPath() const { return m_strScratch; }

    // The 110 standard elements, the captions of the result columns, the version.
    void WriteElements();
    void WriteCaptions();
    void WriteVersion(const QString& version);
    void AddSource(const QString& name, const QString& description);
    void Insert(const QString& table, const Row& row);

    // Stores a line: into WaveLengths unless it is a lamp line, and into
    // ElementLines when it has both level energies or a light source. False
    // when an equal line was stored before (nothing is written then).
    bool AddLine(const LineRecord& line);
    // A sink that hands lines to AddLine.
    LineSink Sink();

    long long WaveLinesWritten() const { return m_nWaveLines; }
    long long ElementLinesWritten() const { return m_nElementLines; }

    // Sets the database password, commits, and renames the scratch file over
    // the target.
    void Commit(const QString& password);

    // The text stored in Snoska for a line and the intensity stored in Arc
    // or Spark (null when it does not fit a 32-bit intensity).
    static QString SnoskaText(const LineRecord& line, const AirVacuum::Stored& stored);
    static QVariant StoredIntensity(const std::optional<double>& intensity);

private:
    sqlite3_stmt* Prepare(const QString& sql);
    void Bind(sqlite3_stmt* st, int index, const QVariant& value);
    void Step(sqlite3_stmt* st, const QString& table);
    void Exec(const QString& sql);
    void Fail(const QString& what);
    void Discard();

    QString m_strTarget;
    QString m_strScratch;
    sqlite3* m_db = nullptr;
    bool m_bCommitted = false;
    QHash<QString, sqlite3_stmt*> m_statements;
    QSet<QString> m_seen;
    QSet<QString> m_sources;
    long long m_nWaveLines = 0;
    long long m_nElementLines = 0;
};
