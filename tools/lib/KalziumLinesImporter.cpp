#include "KalziumLinesImporter.h"

#include "LinesDbWriter.h"
#include "StandardData.h"

#include <QFile>
#include <QXmlStreamReader>
#include <cmath>

void CKalziumLinesImporter::ImportFile(const QString& path, const LineSink& sink, ImportReport& report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MkDbError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    ImportText(file.readAll(), path, sink, report);
}

void CKalziumLinesImporter::ImportText(const QByteArray& xml, const QString& fileName, const LineSink& sink,
                                       ImportReport& report)
{
    QXmlStreamReader reader(xml);
    QString element;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attrs = reader.attributes();
        if (reader.name() == QLatin1String("spectrum")) {
            element.clear();
            const QString id = attrs.value(QLatin1String("id")).toString();
            bool ok = false;
            const int z = id.startsWith(QLatin1Char('e')) ? id.mid(1).toInt(&ok) : 0;
            if (ok && z >= 1 && z <= kStandardElementCount)
                element = QString::fromLatin1(StandardElements()[size_t(z - 1)].symbol);
            continue;
        }
        if (reader.name() != QLatin1String("peak"))
            continue;
        ++report.read;
        const long long lineNo = reader.lineNumber();
        if (element.isEmpty()) {
            report.Malformed(fileName, lineNo, QStringLiteral("a peak outside a spectrum of a known element"));
            continue;
        }
        bool okWave = false, okIntensity = false;
        const double wave = attrs.value(QLatin1String("yValue")).toDouble(&okWave);
        const double intensity = attrs.value(QLatin1String("xValue")).toDouble(&okIntensity);
        const QStringView unit = attrs.value(QLatin1String("yUnits"));
        double factor = 0;
        if (unit.isEmpty() || unit == QLatin1String("units:ang"))
            factor = 1.0;
        else if (unit == QLatin1String("units:nm"))
            factor = 10.0;
        if (!okWave || !std::isfinite(wave) || wave <= 0 || factor == 0) {
            report.Malformed(fileName, lineNo, QStringLiteral("bad wavelength"));
            continue;
        }
        LineRecord line;
        line.element = element;
        line.wave = factor == 1.0 ? wave : ScaledNumber(attrs.value(QLatin1String("yValue")).toString(), factor);
        const QString waveText = attrs.value(QLatin1String("yValue")).toString();
        line.waveHalfUnit = HalfUnitOfLastDigit(waveText, TrailingZeros::Stated) * factor;
        line.waveDecimals = StatedDecimals(waveText, TrailingZeros::Stated, factor);
        line.medium = line.wave < AirVacuum::kBoundary ? AirVacuum::Medium::Vacuum : AirVacuum::Medium::Air;
        if (okIntensity && std::isfinite(intensity) && intensity > 0)
            line.intensity = intensity;
        line.reference = QStringLiteral("NIST strong lines (kalzium-data spectra.xml)");
        report.Deliver(sink, line);
    }
    if (reader.hasError())
        throw MkDbError(QStringLiteral("%1 is not a readable spectra file: %2 (line %3)")
                            .arg(fileName, reader.errorString())
                            .arg(reader.lineNumber()));
}
