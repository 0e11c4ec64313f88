#include "filter/ResultColumns.h"

#include "DaoVariant.h"
#include "platform/DecimalText.h"
#include "platform/Helpers.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace ResultColumns {

namespace {

// A factor of 0.1 gives (t1.Wave*0.100) as Wave, so the factor counts to three decimals only. The
// alias keeps the field readable under its plain name.
constexpr const char* kWaveExpression = "(t1.Wave*%.3f) as Wave";

// The separators are pasted in behind the names as they stand. The last entry has a blank and no
// comma because FROM follows it, so a new field belongs before it. A null expression selects the
// field by its name.
const std::vector<ResultField> kWaveLengthsFields = {
    {"Element", nullptr, ", "},  {"Wave", kWaveExpression, ", "},   {"Ionisation", nullptr, ", "},
    {"Ion_Rely1", nullptr, ","}, {"Harrison", nullptr, ", "},       {"Arc", nullptr, ", "},
    {"Spark", nullptr, ", "},    {"Kant", nullptr, ", "},           {"Ionisation2", nullptr, ","},
    {"Ion_Rely2", nullptr, ","}, {"Self_Reversal_A", nullptr, ","}, {"Self_Reversal_S", nullptr, ", "},
    {"Gas", nullptr, ","},       {"Snoska", nullptr, " "},
};

// The functions of the element layout read fields by name, so a field they come to need has to be
// added here as well.
const std::vector<ResultField> kElementLinesFields = {
    {"Element", nullptr, ", "},    {"Wave", kWaveExpression, ", "},
    {"Excitation", nullptr, ", "}, {"Ionisation", nullptr, ", "},
    {"Harrison", nullptr, ", "},   {"Source", nullptr, ", "},
    {"Bright", nullptr, ", "},     {"Self_Reversal_Bright", nullptr, ", "},
    {"Ionisation2", nullptr, ","}, {"Ionisation3", nullptr, ", "},
    {"Excitation2", nullptr, ","}, {"Excitation3", nullptr, ","},
    {"E1", nullptr, ","},          {"Snoska", nullptr, " "},
};

// A field is set when it is not NULL and not 0.
bool IsSet(const CDaoVariant& v)
{
    return !v.isNull() && v.toDouble() != 0.0;
}

QString Doubled(QString text)
{
    // The text is a copy, so the caller's string stays as it was; a single blank becomes two and a
    // run of three becomes six.
    return text.replace(QLatin1Char(' '), QLatin1String("  "));
}

QString LeadingBlanksRemoved(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

// The stage as a numeral; empty for NULL.
QString Stage(const CDaoVariant& v)
{
    return v.isNull() ? QString() : RomanNumeral(v.toInt());
}

// The parts of a multi-value cell: a part is followed by sep when a later
// part is shown, an empty part then shows as "-" + sep.
void JoinParts(QString& first, QString& second, const QString& sep)
{
    // With "," as sep, "I" before "II" becomes "I," and an empty first part becomes "-,". When the
    // second part is empty the first stays as it is. The second is only read, so its own separator
    // must already be in place.
    if (!second.isEmpty())
        first = first.isEmpty() ? QStringLiteral("-") + sep : first + sep;
}

// printf's "%.<decimals>f" of v, with the decimal point "." whatever the
// locale; cells are made by the hundred thousand, so not through asprintf.
QString Fixed(double v, int decimals)
{
    // A negative zero is written without its sign, as asprintf writes it.
    if (v == 0.0)
        v = 0.0;
    // The largest double has 309 digits before the point, which leaves ample room for the sign,
    // the point and the few decimals used here.
    char buffer[400];
    // to_chars writes no terminating zero, so the length has to come from the end pointer.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return QString::asprintf("%.*f", decimals, v);
    return QString::fromLatin1(buffer, end - buffer);
}

// printf's "%-<width>s": the text, then blanks up to the width.
QString LeftJustified(const QString& text, int width)
{
    // The width is a minimum: longer text is kept whole and pushes what follows to the right.
    return text.leftJustified(width, QLatin1Char(' '));
}

// printf's " %<width>s" of the text's Latin-1 bytes.
QString Padded(int width, const QString& text)
{
    // The leading blank comes on top of the width, so a short text at width 8 makes nine
    // characters. Longer text is not cut.
    return QLatin1Char(' ') + QString::fromLatin1(text.toLatin1()).rightJustified(width, QLatin1Char(' '));
}

// --- LayoutByWavelengths ---

QString WlElement(const FieldReader& r, const FormatOptions&)
{
    QString text = r("Element").toString();
    if (IsSet(r("Kant")))
        text += QLatin1Char('*');
    return text;
}

QString WlWave(const FieldReader& r, const FormatOptions& o)
{
    return FormatWave(r("Wave").toDouble(), o.nanometres);
}

QString WlIonisation(const FieldReader& r, const FormatOptions&)
{
    QString a = Stage(r("Ionisation"));
    QString b = Stage(r("Ionisation2"));
    // The star marks a stage whose reliability field is NULL or 0. It is added before the parts
    // are joined, so that it stands in front of the comma.
    if (!a.isEmpty() && !IsSet(r("Ion_Rely1")))
        a += QLatin1Char('*');
    if (!b.isEmpty() && !IsSet(r("Ion_Rely2")))
        b += QLatin1Char('*');
    JoinParts(a, b, QStringLiteral(","));
    return Padded(8, a + QLatin1Char(' ') + b);
}

QString WlArc(const FieldReader& r, const FormatOptions&)
{
    return FormatInteger(r("Arc"));
}
QString WlSpark(const FieldReader& r, const FormatOptions&)
{
    return FormatInteger(r("Spark"));
}
QString WlGas(const FieldReader& r, const FormatOptions&)
{
    return FormatInteger(r("Gas"));
}
QString Snoska(const FieldReader& r, const FormatOptions&)
{
    return LeadingBlanksRemoved(r("Snoska").toString());
}

CellStyle WlRowStyle(const FieldReader& r)
{
    CellStyle s;
    // The other styles of this layout start from this one, so the mark runs across the whole row
    // whatever text colour a cell takes.
    s.markedRow = IsSet(r("Kant"));
    return s;
}

CellStyle WlWaveStyle(const FieldReader& r)
{
    CellStyle s = WlRowStyle(r);
    const CDaoVariant harrison = r("Harrison");
    // Only a stored 0 turns the text blue. IsSet would not do here, as it treats NULL and 0 alike.
    if (!harrison.isNull() && harrison.toDouble() == 0.0)
        s.text = CellColour::Blue;
    return s;
}

CellStyle WlArcStyle(const FieldReader& r)
{
    CellStyle s = WlRowStyle(r);
    if (IsSet(r("Self_Reversal_A")))
        s.text = CellColour::Red;
    return s;
}

CellStyle WlSparkStyle(const FieldReader& r)
{
    CellStyle s = WlRowStyle(r);
    if (IsSet(r("Self_Reversal_S")))
        s.text = CellColour::Red;
    return s;
}

// --- LayoutByElements ---

QString ElElement(const FieldReader& r, const FormatOptions&)
{
    return r("Element").toString();
}

QString ElIonisation(const FieldReader& r, const FormatOptions&)
{
    QString a = RomanNumeral(r("Ionisation").toInt());
    QString b = RomanNumeral(r("Ionisation2").toInt());
    QString c = RomanNumeral(r("Ionisation3").toInt());
    const QString sep = QStringLiteral(",");
    // The later pair is joined first. With the middle stage missing and the third present, b
    // becomes "-,", and only then does a see a part after it and get its own comma. In the other
    // order a would lose it.
    JoinParts(b, c, sep);
    JoinParts(a, b, sep);
    return Padded(8, a + QLatin1Char(' ') + b + QLatin1Char(' ') + c);
}

QString Energy(const CDaoVariant& v)
{
    const double e = v.toDouble();
    // An energy of 0 gives an empty text, which JoinParts then takes for a missing part.
    return e == 0.0 ? QString() : Fixed(e, 2);
}

QString ElExcitation(const FieldReader& r, const FormatOptions&)
{
    QString a = Energy(r("Excitation"));
    QString b = Energy(r("Excitation2"));
    QString c = Energy(r("Excitation3"));
    const QString sep = QStringLiteral("; ");
    JoinParts(b, c, sep);
    JoinParts(a, b, sep);
    // Energies 2.5, 0 and 4.25 become "2.50; ", "-; " and "4.25", which with the blanks between
    // them make "2.50;  -;  4.25", 15 characters padded on the left to 20.
    return Padded(20, a + QLatin1Char(' ') + b + QLatin1Char(' ') + c);
}

QString ElBright(const FieldReader& r, const FormatOptions&)
{
    const double v = r("Bright").toDouble();
    // Whole numbers are shown without decimals, so 300 stays "300" while 2.5 becomes "2.5". The
    // finite and range tests must come before the cast, which is undefined for a value that int
    // cannot hold.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) <= 2147483647.0)
        return QStringLiteral("  ") + LeftJustified(QString::number(static_cast<int>(v)), 12);
    return QStringLiteral("  ") + LeftJustified(Fixed(v, 1), 12);
}

QString ElE1(const FieldReader& r, const FormatOptions&)
{
    // For 7.5 the text is " 7.50  " before doubling and has two blanks in front and four behind
    // afterwards.
    return Doubled(QLatin1Char(' ') + LeftJustified(Fixed(r("E1").toDouble(), 2), 6));
}

QString ElSource(const FieldReader& r, const FormatOptions& o)
{
    QString text = r("Source").toString();
    // The formatter is optional; without one the stored text is shown as it is.
    if (!text.isEmpty() && o.formatSource)
        o.formatSource(text);
    return text;
}

CellStyle Plain(const FieldReader&)
{
    return {};
}

CellStyle ElWaveStyle(const FieldReader& r)
{
    CellStyle s;
    // In this table Harrison is compared as a letter, whereas the wavelength layout tests a field
    // of the same name as a number.
    const QString harrison = r("Harrison").toString().trimmed();
    if (harrison == QLatin1String("H"))
        s.text = CellColour::Red;
    else if (harrison == QLatin1String("M"))
        s.text = CellColour::DarkGreen;
    return s;
}

// --- the values for other programs ---

// A number with every digit it is stored with; nothing for NULL.
QString ExportNumber(const CDaoVariant& v)
{
    switch (v.kind()) {
    case CDaoVariant::Kind::Null:
        return QString();
    // Singles have a case of their own because widening adds digits: a single 0.1 taken as a
    // double would read 0.10000000149011612.
    case CDaoVariant::Kind::Single:
        return DecimalText::Shortest(v.toFloat());
    case CDaoVariant::Kind::Double:
        return DecimalText::Shortest(v.toDouble());
    case CDaoVariant::Kind::Text:
    case CDaoVariant::Kind::Binary:
        return v.toString().trimmed();
    // Whatever kind is not named above is written as a whole number, so a new kind with a fraction
    // needs its own case.
    default:
        return QString::number(v.toInt64());
    }
}

// The cell as the table shows it, its blanks made single.
QString Shown(QString (*format)(const FieldReader&, const FormatOptions&), const FieldReader& r, const FormatOptions& o)
{
    // simplified() trims both ends and shrinks each inner run of blanks to one, which undoes the
    // padding and the doubling of the cell functions.
    return format(r, o).simplified();
}

QString ExportElement(const FieldReader& r, const FormatOptions& o)
{
    return Shown(WlElement, r, o);
}
QString ExportWaveField(const FieldReader& r, const FormatOptions& o)
{
    const CDaoVariant wave = r("Wave");
    return wave.isNull() ? QString() : ExportWave(wave.toDouble(), o.nanometres);
}
QString ExportWlIonisation(const FieldReader& r, const FormatOptions& o)
{
    return Shown(WlIonisation, r, o);
}
QString ExportArc(const FieldReader& r, const FormatOptions&)
{
    // Differs from the cell on purpose of the data: NULL gives an empty text here instead of a
    // dash, and a fraction is kept.
    return ExportNumber(r("Arc"));
}
QString ExportSpark(const FieldReader& r, const FormatOptions&)
{
    return ExportNumber(r("Spark"));
}
QString ExportGas(const FieldReader& r, const FormatOptions&)
{
    return ExportNumber(r("Gas"));
}
QString ExportSnoska(const FieldReader& r, const FormatOptions&)
{
    return r("Snoska").toString().trimmed();
}
QString ExportElElement(const FieldReader& r, const FormatOptions& o)
{
    return Shown(ElElement, r, o);
}
QString ExportElIonisation(const FieldReader& r, const FormatOptions& o)
{
    return Shown(ElIonisation, r, o);
}
// The energies as the table joins them, each with all its digits; an energy
// of 0 stands for none there as well.
QString ExportExcitation(const FieldReader& r, const FormatOptions&)
{
    const auto part = [&](const char* name) {
        const CDaoVariant v = r(name);
        return v.isNull() || v.toDouble() == 0.0 ? QString() : ExportNumber(v);
    };
    QString a = part("Excitation");
    QString b = part("Excitation2");
    QString c = part("Excitation3");
    const QString sep = QStringLiteral("; ");
    JoinParts(b, c, sep);
    JoinParts(a, b, sep);
    // With only the first energy present the two joining blanks trail behind it, and simplified()
    // removes them.
    return (a + QLatin1Char(' ') + b + QLatin1Char(' ') + c).simplified();
}
QString ExportBright(const FieldReader& r, const FormatOptions&)
{
    return ExportNumber(r("Bright"));
}
QString ExportE1(const FieldReader& r, const FormatOptions&)
{
    return ExportNumber(r("E1"));
}
QString ExportSource(const FieldReader& r, const FormatOptions& o)
{
    return Shown(ElSource, r, o);
}

// A column's index is its position in this list. The first list of names also holds fields that
// only affect a cell's star or colour, such as Ion_Rely1 or Self_Reversal_A; the second holds
// those whose own value is shown.
const std::vector<ResultColumn> kByWavelengths = {
    {"Element",
     {QStringLiteral("Element"), QStringLiteral("Kant")},
     {QStringLiteral("Element")},
     1200,
     WlElement,
     WlRowStyle,
     ExportElement},
    {"Wave",
     {QStringLiteral("Wave"), QStringLiteral("Harrison")},
     {QStringLiteral("Wave")},
     1800,
     WlWave,
     WlWaveStyle,
     ExportWaveField},
    {"Ionisation",
     {QStringLiteral("Ionisation"), QStringLiteral("Ion_Rely1"), QStringLiteral("Ionisation2"),
      QStringLiteral("Ion_Rely2")},
     {QStringLiteral("Ionisation"), QStringLiteral("Ionisation2")},
     1700,
     WlIonisation,
     WlRowStyle,
     ExportWlIonisation},
    {"Arc",
     {QStringLiteral("Arc"), QStringLiteral("Self_Reversal_A")},
     {QStringLiteral("Arc")},
     1600,
     WlArc,
     WlArcStyle,
     ExportArc},
    {"Spark",
     {QStringLiteral("Spark"), QStringLiteral("Self_Reversal_S")},
     {QStringLiteral("Spark")},
     1600,
     WlSpark,
     WlSparkStyle,
     ExportSpark},
    {"Gas", {QStringLiteral("Gas")}, {QStringLiteral("Gas")}, 1600, WlGas, WlRowStyle, ExportGas},
    {"Snoska", {QStringLiteral("Snoska")}, {QStringLiteral("Snoska")}, 0, Snoska, WlRowStyle, ExportSnoska},
};

// The same index can mean another column than in the wavelength layout: 3 is Excitation here and
// Arc there. The wavelength column shares its text and export functions with that layout but has
// its own colours.
const std::vector<ResultColumn> kByElements = {
    {"Element", {QStringLiteral("Element")}, {QStringLiteral("Element")}, 900, ElElement, Plain, ExportElElement},
    {"Wave",
     {QStringLiteral("Wave"), QStringLiteral("Harrison")},
     {QStringLiteral("Wave")},
     1300,
     WlWave,
     ElWaveStyle,
     ExportWaveField},
    {"Ionisation",
     {QStringLiteral("Ionisation"), QStringLiteral("Ionisation2"), QStringLiteral("Ionisation3")},
     {QStringLiteral("Ionisation"), QStringLiteral("Ionisation2"), QStringLiteral("Ionisation3")},
     1170,
     ElIonisation,
     Plain,
     ExportElIonisation},
    {"Excitation",
     {QStringLiteral("Excitation"), QStringLiteral("Excitation2"), QStringLiteral("Excitation3")},
     {QStringLiteral("Excitation"), QStringLiteral("Excitation2"), QStringLiteral("Excitation3")},
     2600,
     ElExcitation,
     Plain,
     ExportExcitation},
    {"Bright", {QStringLiteral("Bright")}, {QStringLiteral("Bright")}, 1000, ElBright, Plain, ExportBright},
    {"E1", {QStringLiteral("E1")}, {QStringLiteral("E1")}, 0, ElE1, Plain, ExportE1},
    {"Source", {QStringLiteral("Source")}, {QStringLiteral("Source")}, 2710, ElSource, Plain, ExportSource},
    {"Snoska", {QStringLiteral("Snoska")}, {QStringLiteral("Snoska")}, 0, Snoska, Plain, ExportSnoska},
};

} // namespace

const std::vector<ResultField>& Fields(bool byWavelengths)
{
    return byWavelengths ? kWaveLengthsFields : kElementLinesFields;
}

QString SelectList(bool byWavelengths, double unitFactor, const QString& waveWrapper)
{
    QString sql = QStringLiteral("SELECT ");
    for (const ResultField& f : Fields(byWavelengths)) {
        if (f.expression && !waveWrapper.isEmpty() && qstrcmp(f.name, "Wave") == 0) {
            // "(t1.Wave*f) as Wave": the wrapper takes the expression before " as".
            const QString written = QString::asprintf(f.expression, unitFactor);
            const qsizetype as = written.lastIndexOf(QLatin1String(" as "));
            sql += waveWrapper.arg(written.left(as)) + written.mid(as);
        } else {
            sql += f.expression ? QString::asprintf(f.expression, unitFactor) : QString::fromLatin1(f.name);
        }
        sql += QLatin1String(f.separator);
    }
    sql += byWavelengths ? QLatin1String("FROM WaveLengths as t1") : QLatin1String("FROM ElementLines as t1");
    return sql;
}

const std::vector<ResultColumn>& Layout(bool byWavelengths)
{
    return byWavelengths ? kByWavelengths : kByElements;
}

const ResultColumn* Column(bool byWavelengths, int index)
{
    const auto& layout = Layout(byWavelengths);
    // The pointer refers to a constant list and stays valid while the program runs; an index
    // outside the list, -1 included, gives null.
    return index >= 0 && index < static_cast<int>(layout.size()) ? &layout[static_cast<size_t>(index)] : nullptr;
}

int ExportWidth(bool byWavelengths, int index)
{
    const ResultColumn* column = Column(byWavelengths, index);
    // An unknown column answers 0, the same as a column whose width is declared as 0.
    return column ? column->exportWidth : 0;
}

QColor ColourOf(CellColour colour)
{
    switch (colour) {
    case CellColour::Red:
        return QColor(255, 0, 0);
    case CellColour::DarkGreen:
        return QColor(0, 110, 0);
    case CellColour::Blue:
        return QColor(0, 0, 255);
    case CellColour::Black:
        break;
    }
    return QColor(0, 0, 0);
}

QColor MarkedRowBackground()
{
    return QColor(230, 255, 230);
}

QString FormatWave(double wave, bool nanometres)
{
    // " %-11.3f" in nanometres, " %-12.2f" in Angstroms.
    const QString number = nanometres ? LeftJustified(Fixed(wave, 3), 11) : LeftJustified(Fixed(wave, 2), 12);
    // 2483.27 in Angstroms is padded with five blanks to 12 characters, and after doubling stands
    // between two blanks and ten. 248.327 in nanometres gets four to reach 11, hence eight.
    return Doubled(QLatin1Char(' ') + number);
}

QString ExportWave(double wave, bool nanometres)
{
    // The result holds the stored angstroms times the unit factor; the
    // stored value's digits, moved in the text, give the nanometres exactly.
    const QString angstroms = DecimalText::StoredAngstroms(wave, nanometres ? 0.1 : 1.0);
    // The text 2483.27 moved by one place reads 248.327, with no rounding from a multiplication.
    // The 0.1 above has to match the factor given to SelectList when the result is in nanometres.
    return nanometres ? DecimalText::MovePoint(angstroms, -1) : angstroms;
}

QString FormatInteger(const CDaoVariant& value)
{
    // NULL shows as a dash, so it stays distinct from a stored 0, which shows as the digit.
    if (value.isNull())
        return QStringLiteral(" - ");
    return QLatin1Char(' ') + QString::number(value.toInt()) + QLatin1Char(' ');
}

double GraphIntensity(const CDaoVariant& arcOrBright, const CDaoVariant& spark)
{
    // The first value wins whenever it is not empty, whatever spark holds; the two are not added.
    // With both empty the point lies at 0.
    if (!arcOrBright.isEmpty())
        return arcOrBright.toDouble();
    return spark.isEmpty() ? 0.0 : spark.toDouble();
}

QString GraphIntensityCaption(bool byWavelengths)
{
    return byWavelengths ? QStringLiteral("Arc, else Spark") : QStringLiteral("Bright");
}

} // namespace ResultColumns
