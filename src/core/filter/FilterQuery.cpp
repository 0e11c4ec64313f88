#include "filter/FilterQuery.h"

#include "SqlRewrite.h"
#include "data/LinesContext.h"
#include "filter/ResultColumns.h"
#include "filter/TarvoDoc.h"
#include "platform/DecimalText.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {
QString Fmt(const char* format, double v)
{
    return QString::asprintf(format, v);
}

constexpr double kOverlapToleranceAngstrom = 1e-6;

// The leading decimal number of a text, as the C library's atof reads it
// (blanks first, then sign, digits, point, exponent); 0 when there is none.
// Always with the decimal point ".", whatever the locale.
double LeadingNumber(const QString& text)
{
    const QByteArray s = text.toLatin1();
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\v' || s[i] == '\f'))
        ++i;
    const qsizetype start = i;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;
    qsizetype end = i;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < n && s[j] >= '0' && s[j] <= '9') {
            while (j < n && s[j] >= '0' && s[j] <= '9')
                ++j;
            end = j;
        }
    }
    bool ok = false;
    const double v = s.mid(start, end - start).toDouble(&ok);
    return ok ? v : 0.0;
}
// The places the point moves when a value in the display unit is written in
// angstroms: 1 for nanometres (factor 0.1), 0 for angstroms.
int PlacesToAngstroms(double unitFactor)
{
    return static_cast<int>(std::lround(-std::log10(unitFactor)));
}

// A bound of a criterion that the form keeps in single precision, as an SQL
// number in the database's unit. The value is written as typed (the shortest
// text that reads back as the float, its digits moved to angstroms) with at
// least the given decimals, and widened outwards (lower: minus, upper: plus)
// to the end of the float's rounding interval: half a unit in its last
// binary place beyond the float, rounded up to 1e-8. So every value typed for
// this float lies inside the bound, also one of more digits than a float
// holds (2040.5497 is kept as 2040.5496826...), and a line at the bound is
// found however it is rounded in binary.
QString FloatBound(float value, double unitFactor, int decimals, bool lower)
{
    const QString typed = DecimalText::Shortest(value);
    const float magnitude = std::fabs(value);
    const double halfUnit = (double(std::nextafter(magnitude, HUGE_VALF)) - double(magnitude)) / 2.0;
    // The typed text lies within half a unit of the float, on either side.
    const double beyond = lower ? typed.toDouble() - double(value) : double(value) - typed.toDouble();
    const double margin = std::max(0.0, beyond + halfUnit) / unitFactor;
    const QString number =
        DecimalText::WithDecimals(DecimalText::MovePoint(typed, PlacesToAngstroms(unitFactor)), decimals);
    return number + QLatin1Char(lower ? '-' : '+') + QString::asprintf("%.8f", std::ceil(margin * 1e8) / 1e8);
}

// A local window's bound: its cell's number with every digit, moved to
// angstroms on its digits; the cells hold what was typed, so nothing is
// widened.
QString CellBound(const QString& cell, double unitFactor)
{
    return DecimalText::WithDecimals(
        DecimalText::MovePoint(DecimalText::Shortest(LeadingNumber(cell)), PlacesToAngstroms(unitFactor)), 3);
}
} // namespace

CFilterQuery::CFilterQuery(const CTarvoDoc& doc) : m_doc(doc) {}

bool CFilterQuery::IsSearched(const QString& symbol) const
{
    const bool ticked = m_doc.IsElementChecked(symbol);
    return m_doc.IsInclusive() ? ticked : !ticked;
}

bool CFilterQuery::KeepsToGlobalWindow(const QString& symbol) const
{
    if (!m_doc.IsInclusive())
        return true;
    const int i = m_doc.FindElement(symbol);
    return i < 0 || m_doc.FilterElements().GetAt(i)->m_localLimits.GetRowCount() == 0;
}

QString CFilterQuery::ElementsInWindowQuery(int limit) const
{
    return QStringLiteral("SELECT Element, count(*) FROM (SELECT Element FROM %1 WHERE %2 LIMIT %3) GROUP BY Element")
        .arg(m_doc.Criteria().m_bByWavelengths ? QStringLiteral("WaveLengths") : QStringLiteral("ElementLines"),
             WaveClause())
        .arg(limit + 1);
}

QString CFilterQuery::SelectList(const QString& waveWrapper) const
{
    return ResultColumns::SelectList(m_doc.Criteria().m_bByWavelengths, m_doc.UnitFactor(), waveWrapper);
}

QString CFilterQuery::IonisationClause() const
{
    const int min = m_doc.Criteria().m_nIonisationMin;
    const int max = m_doc.Criteria().m_nIonisationMax;
    const LineLimits& limits = m_doc.Context().Limits();
    const bool waves = m_doc.ResultByWavelengths();
    const int top = waves ? limits.ionisationMaxWaves : limits.ionisationMaxLines;
    if (min > 0 && max < top) {
        if (waves)
            return QString::asprintf("((Ionisation >= %d AND Ionisation <= %d) OR (Ionisation2 >= %d AND "
                                     "Ionisation2 <= %d))",
                                     min, max, min, max);
        return QString::asprintf("((Ionisation >= %d AND Ionisation <= %d) OR (Ionisation2 >= %d AND "
                                 "Ionisation2 <= %d) OR (Ionisation3 >= %d AND Ionisation3 <= %d))",
                                 min, max, min, max, min, max);
    }
    if (min == 0 && max == top)
        return QString();
    if (min == 0) {
        if (waves)
            return QString::asprintf("((Ionisation <= %d OR Ionisation IS NULL) OR (Ionisation2 <= %d AND "
                                     "Ionisation2>0 AND NOT(Ionisation2 IS NULL)))",
                                     max, max);
        return QString::asprintf("((Ionisation <= %d OR Ionisation IS NULL) OR (Ionisation2 <= %d AND "
                                 "Ionisation2>0 AND NOT(Ionisation2 IS NULL)) OR (Ionisation3 <= %d AND "
                                 "Ionisation3>0 AND NOT(Ionisation3 IS NULL)))",
                                 max, max, max);
    }
    if (max == top) {
        if (waves)
            return QString::asprintf("((Ionisation >= %d) OR (Ionisation2 >= %d))", min, min);
        return QString::asprintf("((Ionisation >= %d) OR (Ionisation2 >= %d) OR (Ionisation3 >= %d))", min, min, min);
    }
    return QString();
}

QString CFilterQuery::WaveClause() const
{
    const FilterCriteria& c = m_doc.Criteria();
    const double factor = m_doc.UnitFactor();
    return QStringLiteral("(Wave >= %1 AND Wave <= %2)")
        .arg(FloatBound(c.m_fWaveMin, factor, 3, true), FloatBound(c.m_fWaveMax, factor, 3, false));
}

QString CFilterQuery::LocalWaveClause(const QString& symbol, bool symbolParameter) const
{
    const int i = m_doc.FindElement(symbol);
    const CElementEntryArray& elements = m_doc.FilterElements();
    if (i < 0 || !elements.GetAt(i)->m_bChecked)
        return QString();
    const CStringTable& windows = elements.GetAt(i)->m_localLimits;
    const double factor = m_doc.UnitFactor();
    QString text;
    if (windows.GetRowCount() > 0) {
        for (int r = 0; r < windows.GetRowCount(); ++r) {
            QString lo, hi;
            windows.GetCell(r, 0, lo);
            windows.GetCell(r, 1, hi);
            text += QStringLiteral("Wave>=%1 AND Wave<=%2 OR ").arg(CellBound(lo, factor), CellBound(hi, factor));
        }
        text.chop(4);
        // Parenthesised like the global window it stands for.
        text = QLatin1Char('(') + text + QLatin1Char(')');
    } else {
        text = WaveClause();
    }
    if (symbolParameter)
        return QStringLiteral("((") + text + QStringLiteral(") AND Element=?1)");
    return QStringLiteral("((") + text + QStringLiteral(") AND Element='") + SqlQuote(symbol) + QStringLiteral("')");
}

QString CFilterQuery::ElementClause(const QString& symbol, bool symbolParameter) const
{
    if (symbolParameter)
        return QStringLiteral("(Element=?1)");
    return QStringLiteral("(Element='") + SqlQuote(symbol) + QStringLiteral("')");
}

QString CFilterQuery::SourceClause() const
{
    const int source = m_doc.Criteria().m_nSource;
    if (source <= 0)
        return QString();
    if (source == 1)
        return QStringLiteral("(Source IS NULL)");
    const QString item = m_doc.SourceItemText(source);
    const qsizetype blank = item.indexOf(QLatin1Char(' '));
    const QString name = blank < 0 ? item : item.left(blank);
    return QStringLiteral("(Source LIKE '") + SqlQuote(name) + QStringLiteral("')");
}

QString CFilterQuery::ArcClause() const
{
    const FilterCriteria& c = m_doc.Criteria();
    if (c.m_nArcMin == m_doc.Context().Limits().arcMin)
        return QString::asprintf("(Arc <=%d OR Arc IS NULL)", c.m_nArcMax);
    return QString::asprintf("(Arc >=%d AND Arc <=%d)", c.m_nArcMin, c.m_nArcMax);
}

QString CFilterQuery::SparkClause() const
{
    const FilterCriteria& c = m_doc.Criteria();
    if (c.m_nSparkMin == m_doc.Context().Limits().sparkMin)
        return QString::asprintf("(Spark <=%d OR Spark IS NULL)", c.m_nSparkMax);
    return QString::asprintf("(Spark >=%d AND Spark <=%d)", c.m_nSparkMin, c.m_nSparkMax);
}

QString CFilterQuery::ExcitationClause() const
{
    const FilterCriteria& c = m_doc.Criteria();
    const QString lo = FloatBound(c.m_fExcitationMin, 1.0, 2, true);
    const QString hi = FloatBound(c.m_fExcitationMax, 1.0, 2, false);
    if (c.m_fExcitationMin == m_doc.Context().Limits().excitationMin)
        return QStringLiteral("((Excitation <= %1 OR Excitation IS NULL) OR (Excitation2 <= %1 AND "
                              "Excitation2>0 AND NOT(Excitation2 IS NULL)) OR (Excitation3 <= %1 AND "
                              "Excitation3>0 AND NOT(Excitation3 IS NULL)))")
            .arg(hi);
    return QStringLiteral("((Excitation >= %1 AND Excitation <= %2) OR (Excitation2 >= %1 AND "
                          "Excitation2 <= %2) OR (Excitation3 >= %1 AND Excitation3 <= %2))")
        .arg(lo, hi);
}

bool CFilterQuery::BuildElementQuery(QString& statement, const QString& symbol) const
{
    return BuildElementQuery(statement, symbol, false);
}

bool CFilterQuery::BuildElementQueryWithSymbolParameter(QString& statement, const QString& symbol) const
{
    return BuildElementQuery(statement, symbol, true);
}

bool CFilterQuery::BuildElementQuery(QString& statement, const QString& symbol, bool symbolParameter) const
{
    QStringList conditions;
    conditions << IonisationClause();
    if (m_doc.IsInclusive())
        conditions << LocalWaveClause(symbol, symbolParameter);
    else
        conditions << WaveClause() << ElementClause(symbol, symbolParameter);
    if (m_doc.Criteria().m_bByWavelengths)
        conditions << ArcClause() << SparkClause();
    else
        conditions << SourceClause() << ExcitationClause();
    conditions.removeAll(QString());
    statement = SelectList() + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return true;
}

QString CFilterQuery::OverlapQuery(const QString& table) const
{
    const double delta = m_doc.Criteria().m_fDelta;
    // Lines exactly Delta apart overlap: the bounds take a tolerance far
    // below the data's precision (1e-6 angstrom in the display unit), so that
    // binary rounding of the wavelengths cannot decide it.
    const QString width = Fmt("%.4f", delta);
    const QString tolerance = Fmt("%.8f", kOverlapToleranceAngstrom * m_doc.UnitFactor());
    // One sorted sweep over the distinct wavelengths: a line has another
    // within Delta exactly when its nearest other wavelength below or above
    // lies within Delta, so each wavelength is compared with those two only,
    // and the cost grows with the lines, not with the lines times their
    // neighbours. The bounds are written as a comparison of two lines writes
    // them (wave-Delta-tolerance, wave+Delta+tolerance), so that they round
    // alike. Two lines of the same wavelength do not overlap each other; a
    // line that stands twice in the table is listed once.
    const QString low = QStringLiteral("Wave-%1-%2").arg(width, tolerance);
    const QString high = QStringLiteral("Wave+%1+%2").arg(width, tolerance);
    return QStringLiteral("SELECT DISTINCT t1.* FROM [%1] as t1 WHERE t1.Wave IN (SELECT Wave FROM "
                          "(SELECT Wave, LAG(Wave) OVER w AS Below, LEAD(Wave) OVER w AS Above FROM "
                          "(SELECT Wave FROM [%1] WHERE Wave IS NOT NULL GROUP BY Wave) WINDOW w AS (ORDER BY Wave)) "
                          "WHERE (Below>=%2 AND Below<=%3) OR (Above>=%2 AND Above<=%3))")
        .arg(table, low, high);
}

QString CFilterQuery::NonOverlapQuery(const QString& all, const QString& overlapping) const
{
    return QStringLiteral("SELECT t1.* FROM [%1] as t1 WHERE t1.Wave NOT IN (SELECT Wave FROM [%2])")
        .arg(all, overlapping);
}
