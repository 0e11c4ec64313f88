/*
 * Builds a new SQLite database of spectral lines from records handed in one at a time, merging
 * records that describe the same line. The constructor opens a scratch file, starts one
 * transaction and creates the tables; rows then go in through cached prepared statements, and
 * Commit puts the finished file in the target's place. AddLine decides whether a record is new,
 * using in-memory indexes of the lines already stored, and may update a stored row instead of
 * adding one. BeginSource has to be called between sources, because the matching rules differ
 * within a source and across sources. Database failures surface as MkDbError.
 */
#include "LinesDbWriter.h"

#include "DaoException.h"
#include "DaoPassword.h"
#include "StandardData.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr double kMaxIntensity = 2147483647.0; // Arc and Spark are 32-bit

// The scratch file sits in the target's own folder so that the final rename stays on one file
// system. For /data/lines.db and process 42 the name is /data/.lines.db.42.tmp. The process id
// keeps two running tools apart, but two writers for one target within a process would share the
// file.
QString ScratchName(const QString& target)
{
    const QFileInfo fi(target);
    return fi.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp").arg(fi.fileName()).arg(QCoreApplication::applicationPid()));
}

// Twelve significant digits drop binary noise, so 0.1 + 0.2 gives "0.3". Values that agree to
// twelve digits therefore count as equal in the identity key of AddLine.
QString NumberText(double v)
{
    return QString::number(v, 'g', 12);
}

// An absent value becomes an invalid QVariant, which Bind writes as NULL.
QVariant Optional(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}
} // namespace

void RequireWritableTarget(const QString& path)
{
    // Made absolute first, so that a bare file name is checked against the current folder.
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw MkDbError(QStringLiteral("Cannot write %1: the folder %2 does not exist.").arg(target, folder),
                        MkDbError::kOutput);
    struct stat st {};
    const QByteArray name = QFile::encodeName(target);
    // A target that cannot be examined, normally because it does not exist yet, has no read-only
    // state to respect.
    if (::stat(name.constData(), &st) != 0)
        return;
    // The write bits stand for the file's read-only attribute, also for root.
    if ((st.st_mode & 0222) == 0 || ::access(name.constData(), W_OK) != 0)
        throw MkDbError(QStringLiteral("%1 is read-only on disk; it is not replaced.").arg(target), MkDbError::kOutput);
}

CLinesDbWriter::CLinesDbWriter(const QString& targetPath)
    : m_strTarget(QFileInfo(targetPath).absoluteFilePath()), m_strScratch(ScratchName(targetPath))
{
    // Checked before anything is created, so a refused target leaves no scratch file behind.
    RequireWritableTarget(m_strTarget);
    // A file left by an earlier process with the same id would otherwise be opened and added to,
    // since SQLITE_OPEN_CREATE accepts an existing file.
    QFile::remove(m_strScratch);
    if (sqlite3_open_v2(QFile::encodeName(m_strScratch).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        // The message belongs to the connection and has to be copied before the close. SQLite
        // usually hands out a handle even when opening fails, and that handle still needs closing.
        const QString msg = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw MkDbError(QStringLiteral("Cannot create %1: %2").arg(m_strScratch, msg), MkDbError::kOutput);
    }
    try {
        // No rollback journal is needed, because a failed build deletes the whole scratch file.
        // The mode has to be set before BEGIN, as SQLite does not change it inside a transaction.
        Exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        Exec(QStringLiteral("BEGIN"));
        for (const QString& table : Schema::LinesDatabaseTables())
            Exec(Schema::CreateTableStatement(table));
    } catch (...) {
        // A constructor that throws does not get its destructor run, so the cleanup has to happen
        // here.
        Discard();
        throw;
    }
}

CLinesDbWriter::~CLinesDbWriter()
{
    // Also covers a Commit that threw halfway, since the flag is set only as its last step.
    if (!m_bCommitted)
        Discard();
}

// Can be called again after a partial cleanup: the statement list is then empty, m_db is null, and
// removing a missing file does no harm.
void CLinesDbWriter::Discard()
{
    // Statements go before the connection, because sqlite3_close refuses with SQLITE_BUSY while
    // one is still open.
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
    QFile::remove(m_strScratch);
}

// Throws on every call, and callers rely on it not returning. It reads the connection's latest
// error, so no other SQLite call may come between the failure and this one.
void CLinesDbWriter::Fail(const QString& what)
{
    throw MkDbError(QStringLiteral("%1: %2 (%3)").arg(m_strTarget, what, QString::fromUtf8(sqlite3_errmsg(m_db))),
                    MkDbError::kOutput);
}

// For statements without parameters or results; the text is compiled anew on each call.
void CLinesDbWriter::Exec(const QString& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        // SQLite allocates the error text, so it is copied before being freed and ahead of the
        // throw.
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw MkDbError(QStringLiteral("%1: %2 (%3)").arg(m_strTarget, sql, msg), MkDbError::kOutput);
    }
}

// Returns one shared statement per SQL text, compiled on first use. The cache owns it, so callers
// must not finalize it, and they must be done with it before asking for the same text again, which
// resets it.
sqlite3_stmt* CLinesDbWriter::Prepare(const QString& sql)
{
    auto it = m_statements.constFind(sql);
    if (it != m_statements.constEnd()) {
        sqlite3_reset(*it);
        // A reset keeps the old bindings; without clearing them, a parameter left unbound would
        // repeat the value of the previous row.
        sqlite3_clear_bindings(*it);
        return *it;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        Fail(sql);
    m_statements.insert(sql, st);
    return st;
}

// Parameter indexes start at 1. Types not tested for here, unsigned integers among them, are bound
// as text, and an empty string is bound as empty text rather than NULL.
void CLinesDbWriter::Bind(sqlite3_stmt* st, int index, const QVariant& v)
{
    int rc;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st, index);
    } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        rc = sqlite3_bind_double(st, index, v.toDouble());
    } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool) {
        rc = sqlite3_bind_int64(st, index, v.toLongLong());
    } else {
        const QByteArray text = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is gone
        // before the statement is stepped.
        rc = sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
        Fail(QStringLiteral("binding a value"));
}

// Only for statements that return no rows: a SELECT would yield SQLITE_ROW and be reported as a
// failure, which is why ReadSnoska steps its own.
void CLinesDbWriter::Step(sqlite3_stmt* st, const QString& table)
{
    if (sqlite3_step(st) != SQLITE_DONE)
        Fail(QStringLiteral("writing table %1").arg(table));
}

// The column list is part of the SQL text, so rows with the same columns in the same order share
// one cached statement. Columns A and B give (A,B) VALUES (?,?). A row without columns gives
// invalid SQL and throws.
void CLinesDbWriter::Insert(const QString& table, const Row& row)
{
    QStringList names, marks;
    for (const auto& [column, value] : row) {
        names << Schema::Bracket(column);
        marks << QStringLiteral("?");
    }
    sqlite3_stmt* st =
        Prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(Schema::Bracket(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (int i = 0; i < int(row.size()); ++i)
        Bind(st, i + 1, row[size_t(i)].second);
    Step(st, table);
}

void CLinesDbWriter::WriteElements()
{
    using namespace Schema;
    for (const StandardElement& e : StandardElements())
        Insert(QLatin1String(kElements), {{QLatin1String(kElementsZ), e.z},
                                          {QLatin1String(kElementsName), QString::fromLatin1(e.name)},
                                          {QLatin1String(kElementsSymbol), QString::fromLatin1(e.symbol)},
                                          {QLatin1String(kElementsPeriod), e.period},
                                          {QLatin1String(kElementsMetal), e.metal},
                                          {QLatin1String(kElementsGroup), e.group}});
}

void CLinesDbWriter::WriteCaptions()
{
    for (const StandardCaption& c : StandardCaptions())
        Insert(QLatin1String(Schema::kTableHeader),
               {{QLatin1String(Schema::kTableHeaderTable), QString::fromLatin1(c.key)},
                {QLatin1String(Schema::kTableHeaderEnglish), QString::fromLatin1(c.english)}});
}

void CLinesDbWriter::WriteVersion(const QString& version)
{
    Insert(QLatin1String(Schema::kAbout), {{QLatin1String(Schema::kAboutVersion), version}});
}

// The first description given for a name stays; later calls with that name write nothing.
void CLinesDbWriter::AddSource(const QString& name, const QString& description)
{
    if (m_sources.contains(name))
        return;
    m_sources.insert(name);
    Insert(QLatin1String(Schema::kSourceTable),
           {{QLatin1String(Schema::kSourceName), name}, {QLatin1String(Schema::kSourceDescription), description}});
}

// Intensities are rounded to whole numbers, halves away from zero: 0.5 is stored as 1 and 12.5 as
// 13, while 0.4, zero, negative and non-finite values give null. The upper limit keeps the
// conversion to int in range.
QVariant CLinesDbWriter::StoredIntensity(const std::optional<double>& intensity)
{
    // A positive intensity never becomes 0, which readers could not tell from
    // an intensity of none.
    if (!intensity || !std::isfinite(*intensity) || *intensity < 0.5 || *intensity > kMaxIntensity)
        return QVariant();
    return QVariant(int(std::lround(*intensity)));
}

// The reference has to come first, because TakeReference later replaces it as a prefix of the
// stored text.
QString CLinesDbWriter::SnoskaText(const LineRecord& line, const AirVacuum::Stored& stored)
{
    QString text = line.reference.trimmed();
    if (!text.isEmpty())
        text += QStringLiteral("; ");
    text += AirVacuum::MediumNote(stored);
    // An intensity the integer columns cannot hold as given stays readable here.
    if (line.intensity) {
        // Written out whenever rounding changed the value or dropped it: 12.5 is kept as 13 and
        // noted, 0.3 is not kept and noted, 100 is kept exactly and needs no note.
        const QVariant kept = StoredIntensity(line.intensity);
        if (kept.isNull() || kept.toDouble() != *line.intensity)
            text += QStringLiteral("; intensity ") + NumberText(*line.intensity);
    }
    // The cut takes the end of the text, so notes are lost before the reference is.
    return text.left(255);
}

double CLinesDbWriter::SameLineTolerance(double halfUnitA, double halfUnitB)
{
    return kSameLineTolerance + std::min(kMaxStatedHalfUnit, std::max(halfUnitA, halfUnitB));
}

// Call it before the first line of each further source. It moves the present lines into the sorted
// arrays that MatchEarlierSource searches, but leaves m_seen alone, so equal lines are still
// recognised across sources. The two match counters start again at zero, so they have to be read
// before this call.
void CLinesDbWriter::BeginSource()
{
    for (auto it = m_current.begin(); it != m_current.end(); ++it) {
        std::vector<EarlierLine>& lines = m_earlier[it.key()];
        for (KnownLine* l : *it)
            lines.push_back({l->wave, l});
        // The binary search in MatchEarlierSource depends on this order, and new lines were
        // appended to lines already sorted.
        std::sort(lines.begin(), lines.end(),
                  [](const EarlierLine& a, const EarlierLine& b) { return a.wave < b.wave; });
    }
    m_current.clear();
    m_currentByWave.clear();
    ++m_nSource;
    m_nEarlierMatches = 0;
    m_nSameSpectrumMatches = 0;
}

// Finds the nearest stored line within tolerance and claims it for the present source. Claims are
// made in order of arrival, so the order of a source's lines can affect which one gets a match.
CLinesDbWriter::KnownLine* CLinesDbWriter::MatchEarlierSource(const QString& key, int stage, double wave,
                                                              double halfUnit)
{
    const auto found = m_earlier.find(key);
    if (found == m_earlier.end())
        return nullptr;
    std::vector<EarlierLine>& lines = *found;
    // A margin far below the data's precision keeps a line exactly at the
    // tolerance from depending on binary rounding.
    constexpr double kMargin = 1e-9;
    // The tolerance depends on each candidate's own half unit, so the search first takes the
    // widest possible window, about 0.015 to either side, and then tests each candidate
    // separately.
    const double widest = SameLineTolerance(kMaxStatedHalfUnit, 0) + kMargin;
    auto it = std::lower_bound(lines.begin(), lines.end(), wave - widest,
                               [](const EarlierLine& l, double w) { return l.wave < w; });
    KnownLine* nearest = nullptr;
    for (; it != lines.end() && it->wave <= wave + widest; ++it) {
        KnownLine* l = it->line;
        // Skips lines already claimed by this source, and lines of another stage when both stages
        // are known.
        if (l->matchedBy == m_nSource || (stage != 0 && l->stage != 0 && l->stage != stage))
            continue;
        if (std::abs(l->wave - wave) > SameLineTolerance(l->halfUnit, halfUnit) + kMargin)
            continue;
        // The strict comparison keeps the first candidate on a tie, which is the one of shorter
        // wavelength.
        if (!nearest || std::abs(l->wave - wave) < std::abs(nearest->wave - wave))
            nearest = l;
    }
    if (nearest)
        nearest->matchedBy = m_nSource;
    return nearest;
}

// The number is an index into m_references. Texts are only ever appended, so a number once given
// stays valid.
int CLinesDbWriter::ReferenceNumber(const QString& reference)
{
    const auto it = m_referenceNumbers.constFind(reference);
    if (it != m_referenceNumbers.constEnd())
        return *it;
    m_references << reference;
    m_referenceNumbers.insert(reference, int(m_references.size()) - 1);
    return int(m_references.size()) - 1;
}

// Both rows of a line carry the same text, so reading one is enough. The line must have at least
// one row, which holds for what Store is asked to write by AddLine.
QString CLinesDbWriter::ReadSnoska(const KnownLine& known)
{
    using namespace Schema;
    const bool wave = known.waveRow > 0;
    sqlite3_stmt* st = Prepare(QStringLiteral("SELECT [%1] FROM [%2] WHERE rowid=?")
                                   .arg(QLatin1String(kSnoska), QLatin1String(wave ? kWaveLengths : kElementLines)));
    Bind(st, 1, QVariant(wave ? known.waveRow : known.elementRow));
    if (sqlite3_step(st) != SQLITE_ROW)
        Fail(QStringLiteral("reading a stored line"));
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The column pointer lasts only until the statement is stepped or reset, so the text is copied
    // out here. NULL reads as an empty string.
    return QString::fromUtf8(text ? text : "");
}

void CLinesDbWriter::WriteSnoska(const KnownLine& known, const QString& snoska)
{
    using namespace Schema;
    // Callers append to or lengthen the text, so the limit of 255 applied in SnoskaText has to be
    // applied again.
    const QString text = snoska.left(255);
    for (const auto& [table, row] : {std::pair(QLatin1String(kWaveLengths), known.waveRow),
                                     std::pair(QLatin1String(kElementLines), known.elementRow)}) {
        if (row <= 0)
            continue;
        sqlite3_stmt* st =
            Prepare(QStringLiteral("UPDATE [%1] SET [%2]=? WHERE rowid=?").arg(table, QLatin1String(kSnoska)));
        Bind(st, 1, text);
        Bind(st, 2, QVariant(row));
        Step(st, table);
    }
}

// Fills a gap only: an intensity already stored is not replaced, and one that StoredIntensity
// rejects is not taken, not even for ElementLines.
void CLinesDbWriter::TakeIntensity(KnownLine& known, const LineRecord& line, bool note)
{
    using namespace Schema;
    const QVariant intensity = StoredIntensity(line.intensity);
    if (known.hasIntensity || intensity.isNull())
        return;
    if (known.waveRow > 0) {
        // Arc spectra are dominated by atom lines, spark spectra by ion lines.
        const int stage = known.stage > 0 ? known.stage : line.stage;
        // The stored line's own stage decides if known. A stored line of stage 0 that takes its
        // intensity from a stage 2 line gets it in the Spark column.
        const QLatin1String column(stage >= 2 ? kSpark : kArc);
        sqlite3_stmt* st =
            Prepare(QStringLiteral("UPDATE [%1] SET [%2]=? WHERE rowid=?").arg(QLatin1String(kWaveLengths), column));
        Bind(st, 1, intensity);
        Bind(st, 2, QVariant(known.waveRow));
        Step(st, QLatin1String(kWaveLengths));
    }
    if (known.elementRow > 0) {
        sqlite3_stmt* st = Prepare(QStringLiteral("UPDATE [%1] SET [%2]=? WHERE rowid=?")
                                       .arg(QLatin1String(kElementLines), QLatin1String(kBright)));
        // ElementLines takes the intensity as given, so 12.5 stays 12.5 here while the WaveLengths
        // row holds 13.
        Bind(st, 1, QVariant(*line.intensity));
        Bind(st, 2, QVariant(known.elementRow));
        Step(st, QLatin1String(kElementLines));
    }
    known.hasIntensity = true;
    if (!note)
        return;
    WriteSnoska(known,
                ReadSnoska(known) + QStringLiteral("; intensity from ") +
                    (line.reference.trimmed().isEmpty() ? QStringLiteral("a later list") : line.reference.trimmed()));
}

namespace {
// A reference as the importers write it: where the line comes from and, after
// " ref. ", the bibliography codes of the source ("NIST ASD ref. L3475,J1").
struct Reference {
    QString origin;
    QStringList codes;
};

// "NIST ASD ref. L3475, J1" splits into the origin "NIST ASD" and the codes L3475 and J1. Text
// without the marker is all origin, and empty codes between commas are dropped.
Reference SplitReference(const QString& text)
{
    static const QString kRef = QStringLiteral(" ref. ");
    const qsizetype at = text.indexOf(kRef);
    Reference r{at < 0 ? text.trimmed() : text.left(at).trimmed(), {}};
    if (at >= 0)
        for (const QString& code : text.mid(at + kRef.size()).split(QLatin1Char(',')))
            if (!code.trimmed().isEmpty())
                r.codes << code.trimmed();
    return r;
}
} // namespace

// Merges bibliography codes only when both references have the same origin. Stored "NIST ASD ref.
// L3475" and a new "NIST ASD ref. J1,L3475" become "NIST ASD ref. L3475,J1".
void CLinesDbWriter::TakeReference(KnownLine& known, const QString& reference)
{
    const QString trimmed = reference.trimmed();
    const QString stored = m_references.value(known.reference);
    if (trimmed == stored)
        return;
    Reference kept = SplitReference(stored);
    const Reference added = SplitReference(trimmed);
    if (added.origin != kept.origin)
        return;
    bool changed = false;
    for (const QString& code : added.codes)
        if (!kept.codes.contains(code)) {
            kept.codes << code;
            changed = true;
        }
    if (!changed)
        return;
    const QString merged = kept.origin + QStringLiteral(" ref. ") + kept.codes.join(QLatin1Char(','));
    // Snoska begins with the reference the line was stored with.
    const QString snoska = ReadSnoska(known);
    // Swaps the old reference at the front for the merged one and keeps the notes behind it.
    WriteSnoska(known, merged + snoska.mid(stored.size()));
    // Has to follow the rewrite: the next merge uses the length of this text to find where the
    // notes begin.
    known.reference = ReferenceNumber(merged);
    // Counts a line once, however many references it takes.
    if (!known.tookReference) {
        known.tookReference = true;
        ++m_nReferencesKept;
    }
}

// Writes one or two rows and remembers where they are. The caller has already ruled out duplicates
// and has to enter the result into the lookup tables itself.
CLinesDbWriter::KnownLine& CLinesDbWriter::Store(const LineRecord& line, const AirVacuum::Stored& stored, bool waveRow)
{
    using namespace Schema;
    // Adding to the end of a deque does not move its elements, so the pointers kept in the lookup
    // tables stay valid.
    KnownLine& known = m_lines.emplace_back();
    known.wave = stored.wave;
    known.stage = line.stage;
    // Source numbers start at 0, so -1 means not yet claimed by any source.
    known.matchedBy = -1;
    known.halfUnit = line.waveHalfUnit;
    known.source = m_nSource;
    known.lowerEnergy = line.lowerEnergy;
    known.upperEnergy = line.upperEnergy;
    // An intensity the integer columns cannot hold counts as none, so a later line may still
    // supply one.
    known.hasIntensity = !StoredIntensity(line.intensity).isNull();
    known.reference = ReferenceNumber(line.reference.trimmed());
    m_elementsWithLines.insert(line.element);

    const QString snoska = SnoskaText(line, stored);
    // The precision the source stated; a conversion between air and vacuum
    // adds none.
    const QVariant decimals = line.waveDecimals ? QVariant(*line.waveDecimals) : QVariant();
    const QVariant stage = line.stage > 0 ? QVariant(line.stage) : QVariant();
    // 1 for a certain stage, 0 for an uncertain one, NULL when no stage is known.
    const QVariant reliable = line.stage > 0 ? QVariant(line.stageUncertain ? 0 : 1) : QVariant();

    if (line.source.isEmpty() && waveRow) {
        // Arc spectra are dominated by atom lines, spark spectra by ion lines.
        static const QString sql =
            QStringLiteral("INSERT INTO [%1] ([%2],[%3],[%4],[%5],[%6],[%7],[%8],[%9]) VALUES (?,?,?,?,?,?,?,?)")
                .arg(QLatin1String(kWaveLengths), QLatin1String(kElement), QLatin1String(kWave),
                     QLatin1String(kIonisation), QLatin1String(kIonRely1), QLatin1String(kArc), QLatin1String(kSpark),
                     QLatin1String(kSnoska), QLatin1String(kWaveDecimals));
        // Only one of the two intensity columns is filled: Spark from stage 2 up, Arc for stage 1
        // and for an unknown stage.
        const QVariant intensity = StoredIntensity(line.intensity);
        const bool spark = line.stage >= 2;
        sqlite3_stmt* st = Prepare(sql);
        Bind(st, 1, line.element);
        Bind(st, 2, stored.wave);
        Bind(st, 3, stage);
        Bind(st, 4, reliable);
        Bind(st, 5, spark ? QVariant() : intensity);
        Bind(st, 6, spark ? intensity : QVariant());
        Bind(st, 7, snoska);
        Bind(st, 8, decimals);
        Step(st, QLatin1String(kWaveLengths));
        // Read before the ElementLines insert below, which would replace the connection's last row
        // id.
        known.waveRow = sqlite3_last_insert_rowid(m_db);
        ++m_nWaveLines;
    }
    // A single level energy is not enough: without its partner it is not written, and a line with
    // a light source then gets NULL in both columns.
    const bool levels = line.lowerEnergy && line.upperEnergy;
    if (levels || !line.source.isEmpty()) {
        static const QString sql =
            QStringLiteral(
                "INSERT INTO [%1] ([%2],[%3],[%4],[%5],[%6],[%7],[%8],[%9],[%10]) VALUES (?,?,?,?,?,?,?,?,?)")
                .arg(QLatin1String(kElementLines), QLatin1String(kElement), QLatin1String(kWave),
                     QLatin1String(kExcitation), QLatin1String(kIonisation), QLatin1String(kBright),
                     QLatin1String(kSource), QLatin1String(kE1), QLatin1String(kSnoska), QLatin1String(kWaveDecimals));
        sqlite3_stmt* st = Prepare(sql);
        Bind(st, 1, line.element);
        Bind(st, 2, stored.wave);
        Bind(st, 3, levels ? Optional(line.upperEnergy) : QVariant());
        Bind(st, 4, stage);
        Bind(st, 5, Optional(line.intensity));
        Bind(st, 6, line.source.isEmpty() ? QVariant() : QVariant(line.source));
        Bind(st, 7, levels ? Optional(line.lowerEnergy) : QVariant());
        Bind(st, 8, snoska);
        Bind(st, 9, decimals);
        Step(st, QLatin1String(kElementLines));
        known.elementRow = sqlite3_last_insert_rowid(m_db);
        ++m_nElementLines;
    }
    return known;
}

// Tests run from strictest to loosest: equal record, same spectrum and wavelength within this
// source, nearby line of an earlier source. Only a line that passes all three is stored as new.
bool CLinesDbWriter::AddLine(const LineRecord& line)
{
    AirVacuum::Stored stored = AirVacuum::ToStorage(line.wave, line.medium);
    // A converted wavelength keeps the 1e-4 Å the line lists give, not the
    // spurious digits of the conversion.
    if (stored.converted)
        stored.wave = std::round(stored.wave * 1e4) / 1e4;
    // The dash keeps a missing value apart from a zero, which would print as "0".
    const auto key = [&](const std::optional<double>& v) { return v ? NumberText(*v) : QStringLiteral("-"); };
    const QString wave = QString::number(stored.wave, 'f', 6);
    // An example is "Fe|1|5000.000000|100|-|-|" for a line with no level energies and no light
    // source. The reference is left out, so records differing only in it count as equal.
    const QString identity =
        QStringList{line.element,          QString::number(line.stage), wave,       key(line.intensity),
                    key(line.lowerEnergy), key(line.upperEnergy),       line.source}
            .join(QLatin1Char('|'));
    const auto seen = m_seen.constFind(identity);
    if (seen != m_seen.constEnd()) {
        // A repeated row: the line it repeats keeps its reference too.
        if (KnownLine* known = *seen; known->source == m_nSource)
            TakeReference(*known, line.reference);
        return false;
    }
    const QString lineKey = line.element + QLatin1Char('|') + line.source;

    // One spectrum's line is one line: a later line of this source at the
    // stored wavelength of one it gave is that line, unless both give level
    // energies and these differ (two transitions of one wavelength, each a
    // row of ElementLines).
    const SpectrumWave spectrumWave{lineKey, line.stage, stored.wave};
    // This lookup needs the exact stored wavelength and the exact stage; neither the tolerance nor
    // the wildcard of stage 0 applies within a source.
    if (KnownLine* same = m_currentByWave.value(spectrumWave)) {
        const bool levels = line.lowerEnergy && line.upperEnergy;
        const bool otherTransition =
            levels && same->lowerEnergy && same->upperEnergy &&
            (*same->lowerEnergy != *line.lowerEnergy || *same->upperEnergy != *line.upperEnergy);
        if (!otherTransition) {
            // The reference says where the intensity comes from.
            TakeReference(*same, line.reference);
            TakeIntensity(*same, line, false);
            m_seen.insert(identity, same);
            ++m_nSameSpectrumMatches;
            return false;
        }
        // The first line keeps its place in m_currentByWave, so further lines at this wavelength
        // are compared with it. The new transition is not entered in m_current either, and later
        // sources are not matched against it.
        KnownLine& transition = Store(line, stored, false);
        m_seen.insert(identity, &transition);
        return true;
    }

    if (KnownLine* known = MatchEarlierSource(lineKey, line.stage, stored.wave, line.waveHalfUnit)) {
        TakeIntensity(*known, line, true);
        // Also a line found in an earlier source is seen: a repetition of it
        // is then a plain duplicate and cannot take another line of that
        // source.
        m_seen.insert(identity, known);
        ++m_nEarlierMatches;
        return false;
    }
    KnownLine& known = Store(line, stored, true);
    m_seen.insert(identity, &known);
    m_currentByWave.insert(spectrumWave, &known);
    // Becomes searchable by tolerance only after BeginSource, so near neighbours within one source
    // both stay.
    m_current[lineKey].push_back(&known);
    return true;
}

LineSink CLinesDbWriter::Sink()
{
    // The function holds a plain pointer to the writer, which must outlive it.
    return [this](const LineRecord& line) { return AddLine(line); };
}

// Ends the writer's useful life: the connection is closed, so nothing can be written afterwards. A
// failure before the rename leaves the old target in place.
void CLinesDbWriter::Commit(const QString& password)
{
    // Created after the rows, so SQLite builds each index in one pass instead of updating it with
    // every insert.
    for (const QString& index : Schema::LinesIndexStatements())
        Exec(index);
    try {
        // Runs while the transaction is still open, so the password is set before the data is
        // committed.
        DaoPassword::Set(m_db, password);
    } catch (const CDaoException& e) {
        throw MkDbError(
            QStringLiteral("%1: cannot set the database password (%2)").arg(m_strTarget, e.GetDescription()),
            MkDbError::kOutput);
    }
    Exec(QStringLiteral("COMMIT"));
    for (sqlite3_stmt* st : std::as_const(m_statements))
        sqlite3_finalize(st);
    m_statements.clear();
    // A refused close leaves the connection valid, so Fail can still read its message.
    if (sqlite3_close(m_db) != SQLITE_OK)
        Fail(QStringLiteral("closing the new database"));
    // Keeps Discard from closing the connection a second time if a later step throws.
    m_db = nullptr;
    // The new database keeps the mode of the one it replaces.
    struct stat st {};
    if (::stat(QFile::encodeName(m_strTarget).constData(), &st) == 0 &&
        ::chmod(QFile::encodeName(m_strScratch).constData(), st.st_mode & 07777) != 0) {
        // Taken before the file is removed, since that call may change errno.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(m_strScratch);
        throw MkDbError(QStringLiteral("Cannot give the new %1 the mode of the old one: %2").arg(m_strTarget, reason),
                        MkDbError::kOutput);
    }
    // rename() replaces the target in one step: readers see the old file or
    // the new one, never a half-written database.
    if (std::rename(QFile::encodeName(m_strScratch).constData(), QFile::encodeName(m_strTarget).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(m_strScratch);
        throw MkDbError(QStringLiteral("Cannot replace %1: %2").arg(m_strTarget, reason), MkDbError::kOutput);
    }
    // Set last, so any exception above leaves the cleanup to the destructor.
    m_bCommitted = true;
}
