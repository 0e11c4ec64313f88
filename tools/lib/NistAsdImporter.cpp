#include "NistAsdImporter.h"

#include "IonName.h"
#include "LinesDbWriter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kCmPerEv = 8065.543937; // 1 eV in cm-1

bool IsRule(const QString& line)
{
    const QString t = line.trimmed();
    return !t.isEmpty() && t.count(QLatin1Char('-')) == t.size();
}

// The text of the leading number of a field: "100", "50h", "(300)",
// "1000P" -> the number; "-", "", "x" -> empty.
QString LeadingNumberText(const QString& field)
{
    static const QRegularExpression re(QStringLiteral("^[\\s(\\[]*([0-9]+(?:\\.[0-9]*)?(?:[eE][-+]?[0-9]+)?)"));
    const QRegularExpressionMatch m = re.match(field);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The leading number of a field; none without one.
std::optional<double> LeadingNumber(const QString& field)
{
    const QString text = LeadingNumberText(field);
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// The decimals of the leading number as written.
// A level energy: plain, or in brackets/parentheses (derived or uncertain
// levels). Energies relative to an unknown level ("+x") are not absolute
// and are not taken.
std::optional<double> Energy(const QString& field)
{
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
    static const QRegularExpression marks(QStringLiteral("[\\[\\]()?]"));
    QString t = field.trimmed();
    if (t.isEmpty() || t == QLatin1String("-") || t.contains(QLatin1Char('+')) || t.contains(letters))
        return std::nullopt;
    t.remove(marks);
    bool ok = false;
    const double v = t.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}
} // namespace

void CNistAsdImporter::ImportFolder(const QString& folder, const LineSink& sink, ImportReport& report)
{
    const QDir dir(folder);
    if (!dir.exists())
        throw MkDbError(QStringLiteral("The folder %1 does not exist.").arg(folder));
    const QStringList files = dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw MkDbError(QStringLiteral("The folder %1 holds no NIST ASD text files (*.txt).").arg(folder));
    for (const QString& f : files)
        ImportFile(dir.filePath(f), sink, report);
}

void CNistAsdImporter::ImportFile(const QString& path, const LineSink& sink, ImportReport& report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MkDbError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    // The ASD writes plain ASCII; Latin-1 keeps any stray byte one character
    // wide, so the column positions hold.
    ImportText(QString::fromLatin1(file.readAll()), path, sink, report);
}

void CNistAsdImporter::ImportText(const QString& text, const QString& fileName, const LineSink& sink,
                                  ImportReport& report)
{
    m_columns.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList header;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.contains(QLatin1Char('|'))) {
            header << line;
            continue;
        }
        if (!header.isEmpty()) {
            ReadHeader(header);
            header.clear();
        }
        if (line.trimmed().isEmpty() || IsRule(line))
            continue;
        ParseRow(line, fileName, i + 1, sink, report);
    }
}

void CNistAsdImporter::ReadHeader(const QStringList& lines)
{
    // Column boundaries from the first header line; headings are the texts of
    // all header lines in each column, joined.
    m_columns.clear();
    const QString& first = lines.first();
    int begin = 0;
    for (int i = 0; i <= first.size(); ++i) {
        if (i == first.size() || first[i] == QLatin1Char('|')) {
            m_columns.push_back({begin, i == first.size() ? 1 << 20 : i, QString()});
            begin = i + 1;
        }
    }
    for (Column& c : m_columns) {
        QStringList parts;
        for (const QString& l : lines) {
            const QString piece = c.begin < l.size() ? l.mid(c.begin, c.end - c.begin).trimmed() : QString();
            if (!piece.isEmpty())
                parts << piece;
        }
        c.heading = parts.join(QLatin1Char(' '));
    }
    m_nSpectrum = 0;
    m_nWave = m_nRitz = m_nIntensity = m_nLower = m_nUpper = m_nRefs = -1;
    m_fWaveFactor = 10.0;
    m_bWavenumber = false;
    m_fEnergyFactor = 1.0;
    m_nMedium = -1;
    m_strHeaderSpectrum = m_columns.empty() ? QString() : m_columns[0].heading;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const QString h = m_columns[size_t(i)].heading;
        if (h.contains(QLatin1String("Ritz"), Qt::CaseInsensitive) &&
            h.contains(QLatin1String("Wave"), Qt::CaseInsensitive)) {
            if (m_nRitz < 0)
                m_nRitz = i;
        } else if (h.contains(QLatin1String("Wavelength"), Qt::CaseInsensitive) ||
                   (h.startsWith(QLatin1String("Wavenumber"), Qt::CaseInsensitive) && m_nWave < 0)) {
            if (m_nWave < 0 || h.contains(QLatin1String("Observed"), Qt::CaseInsensitive))
                m_nWave = i;
        } else if (h.startsWith(QLatin1String("Rel."), Qt::CaseInsensitive)) {
            m_nIntensity = i;
        } else if (h.startsWith(QLatin1String("Ei"))) {
            m_nLower = i;
            if (h.contains(QLatin1String("cm-1")))
                m_fEnergyFactor = 1.0 / kCmPerEv;
        } else if (h.startsWith(QLatin1String("Ek"))) {
            m_nUpper = i;
        } else if (h.startsWith(QLatin1String("Line Ref"), Qt::CaseInsensitive)) {
            m_nRefs = i;
        }
    }
    // Without a spectrum column the rows begin with the wavelength.
    if (m_nWave == 0 || m_nRitz == 0) {
        m_nSpectrum = -1;
        m_strHeaderSpectrum.clear();
    }
    const int unitColumn = m_nWave >= 0 ? m_nWave : m_nRitz;
    if (unitColumn >= 0) {
        const QString h = m_columns[size_t(unitColumn)].heading;
        if (h.contains(QLatin1String("Vac"), Qt::CaseInsensitive))
            m_nMedium = int(AirVacuum::Medium::Vacuum);
        else if (h.contains(QLatin1String("Air"), Qt::CaseInsensitive))
            m_nMedium = int(AirVacuum::Medium::Air);
        if (h.contains(QLatin1String("cm-1")) || h.startsWith(QLatin1String("Wavenumber"), Qt::CaseInsensitive))
            m_bWavenumber = true;
        else if (h.contains(QLatin1String("(nm)")))
            m_fWaveFactor = 10.0;
        else if (h.contains(QLatin1String("(um)")) || h.contains(QString::fromUtf8("(\u00b5m)")))
            m_fWaveFactor = 1e4;
        else if (h.contains(QLatin1String("(A)")) || h.contains(QString::fromUtf8("(\u00c5)")) ||
                 h.contains(QLatin1String("(Angstrom")))
            m_fWaveFactor = 1.0;
    }
}

QString CNistAsdImporter::Field(const QString& row, int column) const
{
    if (column < 0 || column >= int(m_columns.size()))
        return QString();
    const Column& c = m_columns[size_t(column)];
    return c.begin < row.size() ? row.mid(c.begin, c.end - c.begin).trimmed() : QString();
}

void CNistAsdImporter::ParseRow(const QString& row, const QString& fileName, long long lineNo, const LineSink& sink,
                                ImportReport& report)
{
    ++report.read;
    if (m_columns.empty() || (m_nWave < 0 && m_nRitz < 0)) {
        report.Malformed(fileName, lineNo, QStringLiteral("a line before any column header"));
        return;
    }
    LineRecord line;
    QString spectrum = Field(row, m_nSpectrum);
    if (spectrum.isEmpty())
        spectrum = m_strHeaderSpectrum;
    if (!IonName::Parse(spectrum, line.element, line.stage)) {
        report.Malformed(fileName, lineNo, QStringLiteral("no spectrum name"));
        return;
    }
    QString waveText = LeadingNumberText(Field(row, m_nWave));
    if (waveText.isEmpty())
        waveText = LeadingNumberText(Field(row, m_nRitz));
    const std::optional<double> wave = LeadingNumber(waveText);
    if (!wave || *wave <= 0) {
        report.Malformed(fileName, lineNo, QStringLiteral("no wavelength"));
        return;
    }
    // The ASD fills the intensity and level-energy columns of every row, with
    // "-" for an unknown value: a row that stops before one of them was cut
    // off (a truncated file or copy) and would be a line without its data.
    int rowEnd = int(row.size());
    while (rowEnd > 0 && row[rowEnd - 1].isSpace())
        --rowEnd;
    for (const int column : {m_nIntensity, m_nLower, m_nUpper}) {
        if (column < 0 || rowEnd > m_columns[size_t(column)].begin)
            continue;
        const int waveEnd = std::max(m_nWave >= 0 ? m_columns[size_t(m_nWave)].end : 0,
                                     m_nRitz >= 0 ? m_columns[size_t(m_nRitz)].end : 0);
        report.Malformed(
            fileName, lineNo,
            rowEnd <= waveEnd
                ? QStringLiteral("the row is cut off after its wavelength")
                : QStringLiteral("the row is cut off before its \"%1\" column").arg(m_columns[size_t(column)].heading));
        return;
    }
    if (m_bWavenumber) {
        line.wave = 1e8 / *wave;
        line.medium = AirVacuum::Medium::Vacuum;
        // d(lambda) = lambda^2 d(sigma), lambda in angstroms, sigma in cm-1.
        line.waveHalfUnit = line.wave * line.wave * HalfUnitOfLastDigit(waveText, TrailingZeros::Padding) / 1e8;
    } else {
        line.wave = m_fWaveFactor == 1.0 ? *wave : ScaledNumber(waveText, m_fWaveFactor);
        line.waveHalfUnit = HalfUnitOfLastDigit(waveText, TrailingZeros::Padding) * m_fWaveFactor;
        line.waveDecimals = StatedDecimals(waveText, TrailingZeros::Padding, m_fWaveFactor);
        // Without a stated medium the ASD's own convention applies.
        line.medium = m_nMedium >= 0
                          ? AirVacuum::Medium(m_nMedium)
                          : (line.wave < AirVacuum::kBoundary ? AirVacuum::Medium::Vacuum : AirVacuum::Medium::Air);
    }
    line.intensity = LeadingNumber(Field(row, m_nIntensity));
    const std::optional<double> lower = Energy(Field(row, m_nLower));
    const std::optional<double> upper = Energy(Field(row, m_nUpper));
    if (lower && upper) {
        line.lowerEnergy = *lower * m_fEnergyFactor;
        line.upperEnergy = *upper * m_fEnergyFactor;
    }
    const QString refs = Field(row, m_nRefs);
    line.reference = refs.isEmpty() ? QStringLiteral("NIST ASD") : QStringLiteral("NIST ASD ref. ") + refs;
    report.Deliver(sink, line);
}
