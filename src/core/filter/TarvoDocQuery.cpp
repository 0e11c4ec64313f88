// The statements of a search, built from the document's criteria.
#include "filter/TarvoDoc.h"

#include "SqlRewrite.h"
#include "data/LinesContext.h"
#include "filter/ResultColumns.h"

#include <QStringList>

namespace {
// Builds the SQL text of a search from the criteria. BuildElementQuery joins the select list and
// the clauses for one element with AND; a clause that comes back empty sets no restriction and
// drops out. Several clauses treat a missing value as the lowest one, so they admit NULL when the
// lower bound stands at its limit. Wavelength bounds are entered in the display unit and divided
// by m_fUnitFactor for the query. The two overlap statements instead work on the search's
// temporary tables, found by their position in the list.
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
    // Counts the digits on both sides of the point, so ".5" and "5." are numbers while "." or "-"
    // alone gives 0.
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
    // The number ends here unless a complete exponent follows: "3.5e2x" reads as 350, but "12e"
    // and "12e+" read as 12.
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
    // A number too large for a double, such as "1e999", fails the conversion and counts as 0.
    return ok ? v : 0.0;
}
} // namespace

QString CTarvoDoc::SelectList() const
{
    return ResultColumns::SelectList(m_bByWavelengths, m_fUnitFactor);
}

QString CTarvoDoc::IonisationClause() const
{
    const int min = m_nIonisationMin;
    const int max = m_nIonisationMax;
    const LineLimits& limits = m_context.Limits();
    // The two tables differ in their highest ionisation and in their columns: a search by
    // wavelengths tests two ionisation columns, one by elements three. A line passes when one of
    // them fits.
    const int top = m_bResultByWavelengths ? limits.ionisationMaxWaves : limits.ionisationMaxLines;
    const bool waves = m_bResultByWavelengths;
    if (min > 0 && max < top) {
        if (waves)
            return QString::asprintf("((Ionisation >= %d AND Ionisation <= %d) OR (Ionisation2 >= %d AND "
                                     "Ionisation2 <= %d))",
                                     min, max, min, max);
        return QString::asprintf("((Ionisation >= %d AND Ionisation <= %d) OR (Ionisation2 >= %d AND "
                                 "Ionisation2 <= %d) OR (Ionisation3 >= %d AND Ionisation3 <= %d))",
                                 min, max, min, max, min, max);
    }
    // The full range sets no condition, so lines without an ionisation stay in.
    if (min == 0 && max == top)
        return QString();
    // From 0 upwards, a line without a first ionisation passes. The further columns count only
    // when filled and above 0; otherwise, with a maximum of 1, a line with ionisation 3 and an
    // empty or zero second column would pass through that column.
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
    // At the top of the range the upper bound is left out, and only the minimum is tested.
    if (max == top) {
        if (waves)
            return QString::asprintf("((Ionisation >= %d) OR (Ionisation2 >= %d))", min, min);
        return QString::asprintf("((Ionisation >= %d) OR (Ionisation2 >= %d) OR (Ionisation3 >= %d))", min, min, min);
    }
    return QString();
}

QString CTarvoDoc::WaveClause() const
{
    // The factor is display units per angstrom: at 0.1, a bound of 250 is written as 2500.000.
    const double factor = m_fUnitFactor;
    return QString::asprintf("(Wave >= %.3f AND Wave <= %.3f)", double(m_fWaveMin) / factor,
                             double(m_fWaveMax) / factor);
}

QString CTarvoDoc::LocalWaveClause(const QString& symbol) const
{
    // An unknown or unticked element yields no clause. In an inclusive filter this clause is the
    // one that names the element, so BuildElementQuery must be asked for ticked elements only, or
    // its statement covers all elements.
    const int i = FindElement(symbol);
    if (i < 0 || !m_aFilterElements.GetAt(i)->m_bChecked)
        return QString();
    const CStringTable& windows = m_aFilterElements.GetAt(i)->m_localLimits;
    const double factor = m_fUnitFactor;
    QString text;
    // An element's own windows replace the global one; without rows the global window applies.
    // Windows 200 to 210 and 300 to 310 at factor 0.1 give "Wave>=2000.000 AND Wave<=2100.000 OR
    // Wave>=3000.000 AND Wave<=3100.000". AND binds tighter than OR, so the single windows need no
    // parentheses.
    if (windows.GetRowCount() > 0) {
        for (int r = 0; r < windows.GetRowCount(); ++r) {
            QString lo, hi;
            windows.GetCell(r, 0, lo);
            windows.GetCell(r, 1, hi);
            text += QString::asprintf("Wave>=%.3f AND Wave<=%.3f OR ", LeadingNumber(lo) / factor,
                                      LeadingNumber(hi) / factor);
        }
        // Drops the " OR " after the last window.
        text.chop(4);
        // Parenthesised like the global window it stands for.
        text = QLatin1Char('(') + text + QLatin1Char(')');
    } else {
        text = WaveClause();
    }
    return QStringLiteral("((") + text + QStringLiteral(") AND Element='") + SqlQuote(symbol) + QStringLiteral("')");
}

QString CTarvoDoc::ElementClause(const QString& symbol) const
{
    return QStringLiteral("(Element='") + SqlQuote(symbol) + QStringLiteral("')");
}

QString CTarvoDoc::SourceClause() const
{
    // 0 or less means any source and 1 means lines without a source. Higher values pick an item of
    // the source list, of which only the text before the first blank is compared.
    if (m_nSource <= 0)
        return QString();
    if (m_nSource == 1)
        return QStringLiteral("(Source IS NULL)");
    const QString item = SourceItemText(m_nSource);
    const qsizetype blank = item.indexOf(QLatin1Char(' '));
    const QString name = blank < 0 ? item : item.left(blank);
    return QStringLiteral("(Source LIKE '") + SqlQuote(name) + QStringLiteral("')");
}

QString CTarvoDoc::ArcClause() const
{
    // With the minimum at its limit, a line without arc intensity counts as the weakest and
    // passes: 0 to 50 at a limit of 0 gives "(Arc <=50 OR Arc IS NULL)". A range of 10 to 50
    // leaves such lines out.
    if (m_nArcMin == m_context.Limits().arcMin)
        return QString::asprintf("(Arc <=%d OR Arc IS NULL)", m_nArcMax);
    return QString::asprintf("(Arc >=%d AND Arc <=%d)", m_nArcMin, m_nArcMax);
}

QString CTarvoDoc::SparkClause() const
{
    if (m_nSparkMin == m_context.Limits().sparkMin)
        return QString::asprintf("(Spark <=%d OR Spark IS NULL)", m_nSparkMax);
    return QString::asprintf("(Spark >=%d AND Spark <=%d)", m_nSparkMin, m_nSparkMax);
}

QString CTarvoDoc::ExcitationClause() const
{
    const double lo = m_fExcitationMin;
    const double hi = m_fExcitationMax;
    // The upper bound applies even at the full range. Bounds are written with two decimals, so
    // 3.456 is searched as 3.46. The second and third energies need a value above 0, or an unset
    // one would let through a line whose first energy is too high.
    if (m_fExcitationMin == m_context.Limits().excitationMin)
        return QString::asprintf("((Excitation <= %.2f OR Excitation IS NULL) OR (Excitation2 <= %.2f AND "
                                 "Excitation2>0 AND NOT(Excitation2 IS NULL)) OR (Excitation3 <= %.2f AND "
                                 "Excitation3>0 AND NOT(Excitation3 IS NULL)))",
                                 hi, hi, hi);
    return QString::asprintf("((Excitation >= %.2f AND Excitation <= %.2f) OR (Excitation2 >= %.2f AND "
                             "Excitation2 <= %.2f) OR (Excitation3 >= %.2f AND Excitation3 <= %.2f))",
                             lo, hi, lo, hi, lo, hi);
}

bool CTarvoDoc::BuildElementQuery(QString& statement, const QString& symbol) const
{
    QStringList conditions;
    conditions << IonisationClause();
    // The local clause carries both window and element, whereas an exclusive filter needs the two
    // as separate conditions.
    if (m_bInclusive)
        conditions << LocalWaveClause(symbol);
    else
        conditions << WaveClause() << ElementClause(symbol);
    if (m_bByWavelengths)
        conditions << ArcClause() << SparkClause();
    else
        conditions << SourceClause() << ExcitationClause();
    // An empty entry would leave two ANDs in a row. The arc or excitation clause is never empty,
    // so WHERE always has a condition after it.
    conditions.removeAll(QString());
    statement = SelectList() + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return true;
}

QString CTarvoDoc::OverlapQuery() const
{
    const QString table = m_astrTempTables.value(0);
    const double delta = m_fDelta;
    // Lines exactly Delta apart overlap: the bounds take a tolerance far
    // below the data's precision (1e-6 angstrom in the display unit), so that
    // binary rounding of the wavelengths cannot decide it.
    const QString tolerance = Fmt("%.8f", kOverlapToleranceAngstrom * m_fUnitFactor);
    return QStringLiteral("SELECT DISTINCT t1.* FROM [%1] as t1, [%1] as t2 WHERE "
                          "(t2.wave>=t1.wave-%2-%3 AND t2.wave<=t1.wave+%2+%3 AND t1.wave<>t2.wave)")
        .arg(table, Fmt("%.4f", delta), tolerance);
}

QString CTarvoDoc::NonOverlapQuery() const
{
    // Needs the overlapping lines in the second temporary table, so that table must be built
    // first. Lines are matched by wavelength alone: one that shares its wavelength with an
    // overlapping line drops out as well, whatever its element.
    return QStringLiteral("SELECT t1.* FROM [%1] as t1 WHERE t1.Wave NOT IN (SELECT Wave FROM [%2])")
        .arg(m_astrTempTables.value(0), m_astrTempTables.value(1));
}
