#pragma once

#include "LineRecord.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <deque>
#include <memory>
#include <optional>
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

// MkDbError (kOutput) when the folder a file is to be written in does not
// exist, or when the file exists and is read-only on disk (no write bits, or
// no write access for this user): such a file is never replaced.
void RequireWritableTarget(const QString& path);

// Writes a new lines database: the schema into a scratch file next to the
// target, every row in one transaction, and only on Commit the scratch file
// renamed over the target, with the target's mode. A writer destroyed without Commit removes its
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

    // Lines come from one source after the other; a line of a later source
    // that an earlier source already gave is the same line and is not stored
    // again (see AddLine). The first source needs no call.
    void BeginSource();

    // Stores a line: into WaveLengths unless it is a lamp line, and into
    // ElementLines when it has both level energies or a light source. False
    // when the line was stored before (nothing is written then):
    // - an equal line of any source (same element, stage, stored wavelength,
    //   intensity, level energies and light source);
    // - a line of the same spectrum (element, stage, light source) of the
    //   same source with the same stored wavelength, as the two files the
    //   ASD gives for H I both list H I 6562.7247 Å; only when both lines
    //   give level energies and these differ are they two transitions, and
    //   the later goes into ElementLines alone (true then);
    // - the same line of an earlier source: a line of the same element,
    //   light source and stage (a line without a stage matches every stage)
    //   whose stored wavelength lies at most SameLineTolerance away. Each
    //   stored line stands for at most one line of each later source, the
    //   nearest.
    // The stored line takes the intensity it lacks from the line it stands
    // for, and, from a line of its own source, also its reference.
    bool AddLine(const LineRecord& line);
    // A sink that hands lines to AddLine.
    LineSink Sink();

    // Å. Two exports of one database give a line's wavelength with other
    // digits (observed or Ritz, rounded to other places, converted between
    // air and vacuum); lines of one ion this close are rare (0.2 % of the
    // NIST CSV lines, 1.4 % of the ASD export's, mostly fine-structure
    // components, have such a neighbour).
    static constexpr double kSameLineTolerance = 0.01;
    // Å. A wavelength stated to two decimals is only known to about
    // ±0.005 Å: the tolerance grows by half a unit of the last stated digit
    // of the less precise of the two lines, by at most this much (a coarser
    // text is taken as stated to 0.01 Å, since the zeros the ASD pads its
    // wavelengths with cannot be told from stated ones).
    static constexpr double kMaxStatedHalfUnit = 0.005;
    // The tolerance for two lines with these half units (LineRecord::waveHalfUnit).
    static double SameLineTolerance(double halfUnitA, double halfUnitB);

    long long WaveLinesWritten() const { return m_nWaveLines; }
    long long ElementLinesWritten() const { return m_nElementLines; }
    // The elements with at least one stored line.
    int ElementsWithLines() const { return int(m_elementsWithLines.size()); }
    // Lines of the present source not stored because an earlier source gave them.
    long long EarlierSourceMatches() const { return m_nEarlierMatches; }
    // Lines of the present source not stored because it gave the line of
    // that spectrum at that wavelength before (not counting equal lines).
    long long SameSpectrumMatches() const { return m_nSameSpectrumMatches; }
    // Stored lines that took the reference of a line they stand for, over
    // the whole build.
    long long ReferencesKept() const { return m_nReferencesKept; }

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
    struct KnownLine {
        double wave;
        int stage;
        int matchedBy; // the last source one of whose lines was found to be this line
        double halfUnit = 0;
        int source = 0; // the source that gave it
        std::optional<double> lowerEnergy, upperEnergy;
        // Its rows (0: none) and whether it was stored with an intensity.
        long long waveRow = 0;
        long long elementRow = 0;
        bool hasIntensity = false;
        bool tookReference = false;
        // Its reference, by its number in m_references; Snoska begins with it.
        int reference = 0;
    };
    // The line of an earlier source that the line is; null when none.
    KnownLine* MatchEarlierSource(const QString& key, int stage, double wave, double halfUnit);
    // Another line gives the intensity a stored line lacks: it is stored
    // with the line, and, with note, Snoska says where it came from (a line
    // of the stored line's own source gives its reference instead).
    void TakeIntensity(KnownLine& known, const LineRecord& line, bool note);
    // A line of the stored line's own source names a reference the stored
    // line does not: Snoska keeps both.
    void TakeReference(KnownLine& known, const QString& reference);
    // The number of a reference text in m_references, added when new.
    int ReferenceNumber(const QString& reference);
    QString ReadSnoska(const KnownLine& known);
    void WriteSnoska(const KnownLine& known, const QString& snoska);
    // Inserts the rows of a line; waveRow false leaves WaveLengths out.
    KnownLine& Store(const LineRecord& line, const AirVacuum::Stored& stored, bool waveRow);

    // Equal lines, by their values, and the line they were found to be.
    QHash<QString, KnownLine*> m_seen;
    // Every line stored or matched, at a fixed address.
    std::deque<KnownLine> m_lines;
    // The reference texts of the lines, each once (many lines share one).
    QStringList m_references;
    QHash<QString, int> m_referenceNumbers;
    // Lines by element and light source: of the sources before the present
    // one sorted by wavelength (kept beside each line, so that the search
    // runs over one array), of the present one as they come.
    struct EarlierLine {
        double wave;
        KnownLine* line;
    };
    QHash<QString, std::vector<EarlierLine>> m_earlier;
    QHash<QString, std::vector<KnownLine*>> m_current;
    // The present source's lines by spectrum (element and light source,
    // stage) and stored wavelength.
    struct SpectrumWave {
        QString line;
        int stage;
        double wave;
        bool operator==(const SpectrumWave&) const = default;
        friend size_t qHash(const SpectrumWave& k, size_t seed = 0)
        {
            return qHashMulti(seed, k.line, k.stage, k.wave);
        }
    };
    QHash<SpectrumWave, KnownLine*> m_currentByWave;
    int m_nSource = 0;
    long long m_nEarlierMatches = 0;
    long long m_nSameSpectrumMatches = 0;
    long long m_nReferencesKept = 0;
    QSet<QString> m_sources;
    QSet<QString> m_elementsWithLines;
    long long m_nWaveLines = 0;
    long long m_nElementLines = 0;
};
