/*
 * Turns the text of a peak list into peaks in Å and a record of the rows that could not be used.
 * ReadFile loads and checks the bytes and hands them to Parse, which skips what is not data,
 * settles the separator at the first data row and passes rows on to ReadRow. ReadRow adds one
 * entry per call, to m_peaks or to m_badRows, and takes unit and medium from m_format, so that
 * must be set before it runs.
 */
#include "identify/PeakList.h"

#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {
constexpr int kShownRowLength = 60;

QString Arg(unsigned id, const QString& a)
{
    return LoadResString(id).arg(a);
}

// The limit counts the dots: a row of 61 characters becomes its first 57 and "...", one of 60
// stays whole.
QString Shown(const QString& row)
{
    const QString t = row.trimmed();
    return t.size() > kShownRowLength ? t.left(kShownRowLength - 3) + QStringLiteral("...") : t;
}

// The fields of a row: split at the separator (blanks and tabs run together
// when it is a blank), trimmed and unquoted; empty fields at the end dropped.
QStringList Fields(const QString& row, QChar separator)
{
    QStringList fields;
    if (separator == QLatin1Char(' ')) {
        static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
        fields = row.trimmed().split(blanks, Qt::SkipEmptyParts);
    } else {
        // Empty fields in front stay here, so ",12" gives an empty first field and ReadRow can
        // report the missing wavelength.
        fields = row.split(separator);
    }
    for (QString& f : fields) {
        f = f.trimmed();
        if (f.size() >= 2 && f.startsWith(QLatin1Char('"')) && f.endsWith(QLatin1Char('"')))
            f = f.mid(1, f.size() - 2).trimmed();
    }
    // Without this "3247.5,12,," would have four fields and be turned down for too many values.
    while (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

// A header starts with a letter, possibly quoted: "wavelength,intensity".
bool IsHeader(const QString& row)
{
    for (QChar c : row) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c.isSpace())
            continue;
        return c.isLetter();
    }
    return false;
}

// The order matters: "3247.5, 12" holds a comma and a blank, and splitting at the blank would
// leave the comma in the first number.
QChar SeparatorOf(const QString& row)
{
    if (row.contains(QLatin1Char(',')))
        return QLatin1Char(',');
    if (row.contains(QLatin1Char(';')))
        return QLatin1Char(';');
    if (row.contains(QLatin1Char('\t')))
        return QLatin1Char('\t');
    return QLatin1Char(' ');
}
} // namespace

QString WaveUnitName(WaveUnit unit)
{
    return unit == WaveUnit::Nanometre ? QStringLiteral("nm") : QStringLiteral("\u00c5");
}

std::optional<double> CPeakList::ReadNumber(const QString& field)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!number.match(field).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = field.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

void CPeakList::ReadRow(int lineNo, const QString& row, QChar separator)
{
    const QStringList fields = Fields(row, separator);
    const auto bad = [&](const QString& reason) { m_badRows.push_back(BadRow{lineNo, Shown(row), reason}); };
    if (fields.size() > 2) {
        bad(Arg(IDS_PEAK_TOO_MANY_VALUES, QString::number(fields.size())));
        return;
    }
    if (fields.isEmpty() || fields.first().isEmpty()) {
        bad(LoadResString(IDS_PEAK_NO_WAVELENGTH));
        return;
    }
    const std::optional<double> wave = ReadNumber(fields.first());
    if (!wave) {
        bad(Arg(IDS_PEAK_NOT_NUMBER, fields.first()));
        return;
    }
    if (*wave <= 0) {
        bad(Arg(IDS_PEAK_NOT_POSITIVE, fields.first()));
        return;
    }
    Peak peak;
    peak.lineNo = lineNo;
    peak.given = *wave;
    if (fields.size() == 2 && !fields.at(1).isEmpty()) {
        const std::optional<double> intensity = ReadNumber(fields.at(1));
        if (!intensity) {
            bad(Arg(IDS_PEAK_INTENSITY_NOT_NUMBER, fields.at(1)));
            return;
        }
        if (*intensity < 0) {
            bad(Arg(IDS_PEAK_NEGATIVE_INTENSITY, fields.at(1)));
            return;
        }
        peak.intensity = *intensity;
    }
    // The unit goes first, as the conversion between media works in Å: 324.75 nm becomes 3247.5 Å.
    const double angstrom = *wave * AngstromsPerUnit(m_format.unit);
    const AirVacuum::Stored stored = AirVacuum::ToStorage(angstrom, m_format.medium);
    // Near the poles of the dispersion formula (in the vacuum ultraviolet) an
    // air wavelength has no vacuum wavelength: the solution found does not
    // give the air wavelength back to the database's 1e-4 Å.
    const bool fromAir = stored.converted && m_format.medium == AirVacuum::Medium::Air;
    // The comparison is negated so that a NaN from the way back counts as a failure too; a plain >
    // would be false for it and let the peak in.
    if (!std::isfinite(stored.wave) || stored.wave <= 0 ||
        (fromAir && !(std::abs(AirVacuum::VacuumToAir(stored.wave) - angstrom) <= 1e-4))) {
        bad(Arg(IDS_PEAK_NOT_CONVERTIBLE, fields.first()));
        return;
    }
    peak.angstrom = stored.wave;
    m_peaks.push_back(peak);
}

void CPeakList::Parse(const QString& text, const PeakListFormat& format)
{
    m_format = format;
    m_peaks.clear();
    m_badRows.clear();
    m_nHeaderLines = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool data = false;
    QChar separator;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString row = lines.at(i);
        if (row.endsWith(QLatin1Char('\r')))
            row.chop(1);
        if (i == 0 && row.startsWith(QChar(0xfeff)))
            row.remove(0, 1);
        const QString trimmed = row.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        // Only rows ahead of the data can be headers. Once a row has counted as data, even one
        // that ReadRow turns down, a later text row becomes a bad row.
        if (!data) {
            if (IsHeader(trimmed)) {
                ++m_nHeaderLines;
                continue;
            }
            data = true;
            separator = SeparatorOf(trimmed);
        }
        // The number counts skipped lines as well, so it matches the line in the file. The row
        // goes on untrimmed: in a tab-separated list a leading tab means an empty wavelength, and
        // trimming would move the intensity into its place.
        ReadRow(int(i + 1), row, separator);
    }
}

bool CPeakList::ReadFile(const QString& path, const PeakListFormat& format, QString* error)
{
    // The name is set first because the messages below use it, and the lists are emptied so that a
    // failed read leaves no peaks of the previous one.
    m_strSource = QDir::toNativeSeparators(path);
    m_peaks.clear();
    m_badRows.clear();
    m_format = format;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = LoadResString(IDS_PEAKS_UNREADABLE).arg(m_strSource, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = LoadResString(IDS_PEAKS_UNREADABLE).arg(m_strSource, file.errorString());
        return false;
    }
    if (bytes.contains('\0')) {
        if (error)
            *error = Arg(IDS_PEAKS_NOT_TEXT, m_strSource);
        return false;
    }
    Parse(QString::fromUtf8(bytes), format);
    if (m_peaks.empty()) {
        if (error)
            *error = EmptyMessage();
        return false;
    }
    return true;
}

QString CPeakList::EmptyMessage() const
{
    return Arg(IDS_PEAKS_EMPTY, m_strSource.isEmpty() ? LoadResString(IDS_PEAKS_CLIPBOARD) : m_strSource);
}

QString CPeakList::BadRowMessage(const BadRow& row)
{
    return FormatResString(IDS_PEAK_BAD_ROW, QString::number(row.lineNo), row.reason);
}

// Entry i belongs to peak i of m_peaks, so results kept by peak index can be matched to the list.
std::vector<double> CPeakList::Angstroms() const
{
    std::vector<double> out;
    out.reserve(m_peaks.size());
    for (const Peak& p : m_peaks)
        out.push_back(p.angstrom);
    return out;
}
