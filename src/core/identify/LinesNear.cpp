/*
 * Looks up the stored lines around a wavelength with SQL range queries, working in Å whatever unit
 * the query came in. Find reads a window wide enough for the least precise line of the table,
 * tests each row against its own tolerance and sorts what is left by distance. Step takes the next
 * line on one side instead and does not look at the tolerance. Both add the same element and
 * intensity conditions, so stepping stays among the lines the filter lets through. What is learned
 * about each table's decimals is kept for the life of the object, so a later change to the table
 * is not seen.
 */
#include "identify/LinesNear.h"

#include "DaoDatabase.h"
#include "DaoException.h"
#include "SqlRewrite.h"
#include "SqliteUtil.h"
#include "data/Schema.h"
#include "identify/LinePrecision.h"

#include <algorithm>
#include <cmath>

namespace {
// Stepping leaves the line it stands on: a value typed from a line's digits
// (in nm, say) may differ from the stored one in its last binary places.
constexpr double kStepMargin = 1e-7;

std::optional<long long> OptionalInt(sqlite3_stmt* st, int col)
{
    // SQLite reads a NULL as the number 0, so the type has to be asked first to tell a missing
    // value from a real 0.
    if (sqlite3_column_type(st, col) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_int64(st, col);
}

std::optional<double> OptionalDouble(sqlite3_stmt* st, int col)
{
    if (sqlite3_column_type(st, col) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(st, col);
}

int Stage(sqlite3_stmt* st, int col)
{
    return sqlite3_column_type(st, col) == SQLITE_NULL ? 0 : sqlite3_column_int(st, col);
}

QString Text(sqlite3_stmt* st, int col)
{
    // A NULL column has a null pointer and a length of 0, which gives an empty string.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                             sqlite3_column_bytes(st, col));
}

int Index(LineTable table)
{
    return table == LineTable::ElementLines ? 1 : 0;
}
} // namespace

bool CLinesNear::HasDecimals(LineTable table)
{
    std::optional<bool>& known = m_abDecimals[Index(table)];
    if (!known) {
        known = false;
        daosql::Statement info(
            m_lines.Handle(),
            QStringLiteral("PRAGMA table_info(%1)").arg(Schema::Bracket(QLatin1String(LineTableName(table)))));
        while (info.Step())
            if (info.Text(1).compare(QLatin1String(Schema::kWaveDecimals), Qt::CaseInsensitive) == 0)
                known = true;
    }
    return *known;
}

double CLinesNear::MaxPrecisionTolerance(LineTable table)
{
    std::optional<double>& known = m_afMaxTolerance[Index(table)];
    if (!known) {
        // A line whose decimals are read from its stored value has 0 or more.
        int fewest = 0;
        if (HasDecimals(table)) {
            // MIN passes over NULLs and is itself NULL when no line states its decimals, in which
            // case 0 stands. A minimum of 2 also leaves 0, since lines without stated decimals may
            // have none; a minimum of -1 gives -1 and a wider tolerance.
            daosql::Statement st(m_lines.Handle(), QStringLiteral("SELECT MIN(%1) FROM %2")
                                                       .arg(QLatin1String(Schema::kWaveDecimals),
                                                            Schema::Bracket(QLatin1String(LineTableName(table)))));
            if (st.Step() && !st.IsNull(0))
                fewest = std::min(fewest, int(st.Int64(0)));
        }
        known = LinePrecision::ToleranceOfDecimals(fewest);
    }
    return *known;
}

QString CLinesNear::Conditions(const NearQuery& query) const
{
    // Each condition starts with AND, because the callers append the text to a WHERE clause that
    // already tests Wave. With no filter the text stays empty.
    QString sql;
    if (!query.symbols.isEmpty()) {
        QStringList quoted;
        for (const QString& s : query.symbols)
            quoted << QLatin1Char('\'') + SqlQuote(s) + QLatin1Char('\'');
        sql += QStringLiteral(" AND Element IN (%1)").arg(quoted.join(QLatin1Char(',')));
    }
    // A minimum of 0 still filters: a comparison with NULL is not true in SQL, so a line without
    // any intensity drops out. With two intensities one that reaches the minimum is enough.
    if (query.minIntensity) {
        const QString min = QString::number(*query.minIntensity);
        sql += query.table == LineTable::WaveLengths ? QStringLiteral(" AND (Arc >= %1 OR Spark >= %1)").arg(min)
                                                     : QStringLiteral(" AND Bright >= %1").arg(min);
    }
    return sql;
}

bool CLinesNear::Find(const NearQuery& query, std::vector<NearLine>& out, QString* error)
{
    out.clear();
    const double factor = AngstromsPerUnit(query.unit);
    // Wavelength and tolerance are scaled by the same factor: at 10 Å per nm, 250 nm with a
    // tolerance of 0.01 nm becomes 2500 Å with 0.1 Å.
    const double center = query.wave * factor;
    const bool absolute = query.tolerance.has_value();
    const double fixedTolerance = absolute ? query.tolerance.value() * factor : 0.0;
    try {
        const bool waves = query.table == LineTable::WaveLengths;
        const bool decimals = HasDecimals(query.table);
        // The query must not miss a line, so without a given tolerance it reaches as far as the
        // least precise line of the table could. The rows too many are dropped one by one below.
        // The small edge keeps a line that lies exactly at the limit from being lost to rounding.
        const double window =
            (absolute ? fixedTolerance : MaxPrecisionTolerance(query.table)) + LinePrecision::kEdgeAngstrom;
        const QString columns =
            waves ? QStringLiteral("Element, Wave, Ionisation, Ionisation2, Ion_Rely1, Arc, Spark, Snoska")
                  : QStringLiteral("Element, Wave, Ionisation, Ionisation2, Ionisation3, Excitation, Bright, Source, "
                                   "Snoska");
        // The decimals come after the 8 or 9 columns named above, so this index must change with
        // those lists, as must the column numbers in the loop.
        const int decimalsColumn = waves ? 8 : 9;
        // The parts go in through one arg() call, which replaces all markers at once; a percent
        // sign and digit inside an element symbol is therefore not taken for a marker.
        const QString sql =
            QStringLiteral("SELECT %1%2 FROM %3 WHERE Wave >= ? AND Wave <= ?%4")
                .arg(columns, decimals ? QStringLiteral(", ") + QLatin1String(Schema::kWaveDecimals) : QString(),
                     Schema::Bracket(QLatin1String(LineTableName(query.table))), Conditions(query));
        daosql::Statement st(m_lines.Handle(), sql, m_lines.GetName());
        sqlite3_bind_double(st.get(), 1, center - window);
        sqlite3_bind_double(st.get(), 2, center + window);
        sqlite3_stmt* s = st.get();
        while (st.Step()) {
            NearLine line;
            line.wave = sqlite3_column_double(s, 1);
            // The column is read only if the query asked for it. Without it, or where it is NULL,
            // the decimals are worked out from the stored wavelength.
            line.decimals = decimals && sqlite3_column_type(s, decimalsColumn) != SQLITE_NULL
                                ? sqlite3_column_int(s, decimalsColumn)
                                : LinePrecision::DecimalsOfStored(line.wave);
            line.distance = line.wave - center;
            line.tolerance = absolute ? fixedTolerance : LinePrecision::ToleranceOfDecimals(line.decimals);
            // The window may be wider than this line's own tolerance, so this test decides. It
            // comes before the texts are read, which spares that work for dropped rows.
            if (!LinePrecision::Within(line.distance, line.tolerance))
                continue;
            line.element = Text(s, 0);
            line.stage = Stage(s, 2);
            line.stage2 = Stage(s, 3);
            if (waves) {
                // A NULL reads as 0 here, so a missing reliability counts as doubtful too, but
                // only where a stage is given.
                line.stageDoubtful = line.stage > 0 && sqlite3_column_int(s, 4) == 0;
                line.arc = OptionalInt(s, 5);
                line.spark = OptionalInt(s, 6);
                line.snoska = Text(s, 7).trimmed();
            } else {
                line.stage3 = Stage(s, 4);
                line.excitation = OptionalDouble(s, 5);
                line.bright = OptionalDouble(s, 6);
                line.source = Text(s, 7);
                line.snoska = Text(s, 8).trimmed();
            }
            out.push_back(std::move(line));
        }
    } catch (const CDaoException& e) {
        if (error)
            *error = e.GetDescription();
        // Rows read before the error are thrown away, so a failure does not leave a partial list.
        out.clear();
        return false;
    }
    // Distances that differ only in their binary rounding are equal: lines
    // 0.06 Å below and above come by wavelength.
    const auto key = [](const NearLine& l) { return std::llround(std::abs(l.distance) * 1e7); };
    std::sort(out.begin(), out.end(), [&](const NearLine& a, const NearLine& b) {
        // Distances of -0.06 and 0.06 both give 600000 and so tie. Comparing whole numbers keeps
        // the order consistent for the sort, which a test for "nearly equal" would not.
        const long long da = key(a), db = key(b);
        if (da != db)
            return da < db;
        if (a.wave != b.wave)
            return a.wave < b.wave;
        return a.element < b.element;
    });
    return true;
}

// Sorts the lines on one side by wavelength, rising for up and falling for down, so that the first
// row is the nearest.
bool CLinesNear::Step(const NearQuery& query, bool up, std::optional<double>& angstrom, int& decimals, QString* error)
{
    angstrom.reset();
    const double from = query.wave * AngstromsPerUnit(query.unit);
    try {
        const bool stated = HasDecimals(query.table);
        const QString sql = QStringLiteral("SELECT Wave%1 FROM %2 WHERE Wave %3 ?%4 ORDER BY Wave %5 LIMIT 1")
                                .arg(stated ? QStringLiteral(", ") + QLatin1String(Schema::kWaveDecimals) : QString(),
                                     Schema::Bracket(QLatin1String(LineTableName(query.table))),
                                     up ? QStringLiteral(">") : QStringLiteral("<"), Conditions(query),
                                     up ? QString() : QStringLiteral("DESC"));
        daosql::Statement st(m_lines.Handle(), sql, m_lines.GetName());
        // Going up from 2500 Å the search starts above 2500.0000001, going down below
        // 2499.9999999.
        sqlite3_bind_double(st.get(), 1, up ? from + kStepMargin : from - kStepMargin);
        // Finding no row is not an error: the result is still true, the wavelength stays empty and
        // the decimals keep the caller's value.
        if (st.Step()) {
            angstrom = sqlite3_column_double(st.get(), 0);
            decimals = stated && !st.IsNull(1) ? int(st.Int64(1)) : LinePrecision::DecimalsOfStored(*angstrom);
        }
    } catch (const CDaoException& e) {
        if (error)
            *error = e.GetDescription();
        return false;
    }
    return true;
}
