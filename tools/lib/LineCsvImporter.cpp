#include "LineCsvImporter.h"

#include "IonName.h"
#include "LinesDbWriter.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace {
enum Field {
    kElementField,
    kWaveField,
    kIntensityField,
    kAccField,
    kStateField,
    kSourceField,
    kRefField,
    kUnitField,
    kFieldCount
};
}

bool CLineCsvImporter::SplitRecord(const QString& line, QStringList& fields)
{
    fields.clear();
    QString current;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                    current += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    fields << current;
    return !quoted;
}

void CLineCsvImporter::ImportFolder(const QString& folder, const LineSink& sink, ImportReport& report)
{
    const QDir dir(folder);
    if (!dir.exists())
        throw MkDbError(QStringLiteral("The folder %1 does not exist.").arg(folder));
    const QStringList files = dir.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw MkDbError(QStringLiteral("The folder %1 holds no CSV line lists (*.csv).").arg(folder));
    for (const QString& f : files)
        ImportFile(dir.filePath(f), sink, report);
}

void CLineCsvImporter::ImportFile(const QString& path, const LineSink& sink, ImportReport& report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MkDbError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    ImportText(QString::fromUtf8(file.readAll()), path, sink, report);
}

void CLineCsvImporter::ImportText(const QString& text, const QString& fileName, const LineSink& sink,
                                  ImportReport& report)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList f;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1String("element,"), Qt::CaseInsensitive))
            continue; // header or comment
        ++report.read;
        const long long lineNo = i + 1;
        if (!SplitRecord(line, f)) {
            report.Malformed(fileName, lineNo, QStringLiteral("unclosed quote"));
            continue;
        }
        if (f.size() != kFieldCount) {
            report.Malformed(fileName, lineNo,
                             QStringLiteral("%1 fields instead of %2").arg(f.size()).arg(int(kFieldCount)));
            continue;
        }
        LineRecord rec;
        rec.element = IonName::CanonicalSymbol(f[kElementField].trimmed());
        if (rec.element.isEmpty()) {
            report.Malformed(fileName, lineNo, QStringLiteral("unknown element \"%1\"").arg(f[kElementField]));
            continue;
        }
        bool ok = false;
        const double wave = f[kWaveField].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(wave) || wave <= 0) {
            report.Malformed(fileName, lineNo, QStringLiteral("bad wavelength \"%1\"").arg(f[kWaveField]));
            continue;
        }
        const QString unit = f[kUnitField].trimmed();
        double factor = 0;
        if (unit.isEmpty() || unit == QLatin1String("A") || unit == QString(QChar(0x00C5)))
            factor = 1.0;
        else if (unit.compare(QLatin1String("nm"), Qt::CaseInsensitive) == 0)
            factor = 10.0;
        if (factor == 0) {
            report.Malformed(fileName, lineNo, QStringLiteral("unknown unit \"%1\"").arg(unit));
            continue;
        }
        const int stage = f[kStateField].trimmed().toInt(&ok);
        if (!ok || stage < 1 || stage > 255) {
            report.Malformed(fileName, lineNo, QStringLiteral("bad ionisation stage \"%1\"").arg(f[kStateField]));
            continue;
        }
        const QString intensityText = f[kIntensityField].trimmed();
        if (!intensityText.isEmpty()) {
            const double intensity = intensityText.toDouble(&ok);
            if (!ok || !std::isfinite(intensity) || intensity < 0) {
                report.Malformed(fileName, lineNo, QStringLiteral("bad intensity \"%1\"").arg(intensityText));
                continue;
            }
            if (intensity > 0)
                rec.intensity = intensity;
        }
        rec.stage = stage;
        rec.wave = factor == 1.0 ? wave : ScaledNumber(f[kWaveField], factor);
        rec.waveHalfUnit = HalfUnitOfLastDigit(f[kWaveField], TrailingZeros::Stated) * factor;
        rec.waveDecimals = StatedDecimals(f[kWaveField], TrailingZeros::Stated, factor);
        rec.medium = AirVacuum::Medium::Vacuum;
        const QString ref = f[kRefField].trimmed();
        // Said apart from the ASD's own output, whose lines take precedence.
        rec.reference =
            ref.isEmpty() ? QStringLiteral("NIST ASD (CSV list)") : QStringLiteral("NIST ASD (CSV list) ref. ") + ref;
        report.Deliver(sink, rec);
    }
}
