#include "NeatLineListImporter.h"

#include "IonName.h"
#include "LinesDbWriter.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

namespace {
constexpr double kMicrometreLimit = 1000.0;
}

void CNeatLineListImporter::ImportFile(const QString& path, const LineSink& sink, ImportReport& report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MkDbError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    ImportText(QString::fromUtf8(file.readAll()), path, sink, report);
}

void CNeatLineListImporter::ImportText(const QString& text, const QString& fileName, const LineSink& sink,
                                       ImportReport& report)
{
    static const QRegularExpression species(QStringLiteral("^\\[?([A-Z][a-z]?)\\s+([IVX]+)\\]?\\s*(\\?)?$"));
    static const QRegularExpression blend(QStringLiteral("^\\[?[A-Z][a-z]?\\s+[IVX]+\\]?b$"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        ++report.read;
        const QStringList fields = trimmed.split(QLatin1Char('&'));
        bool ok = false;
        const double value = fields[0].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value) || value <= 0 || fields.size() < 2) {
            report.Malformed(fileName, i + 1, QStringLiteral("no wavelength and species"));
            continue;
        }
        const QString name = fields[1].trimmed();
        const QRegularExpressionMatch m = species.match(name);
        if (!m.hasMatch()) {
            if (blend.match(name).hasMatch() || name.endsWith(QLatin1String("Cont")))
                ++report.leftOut;
            else
                report.Malformed(fileName, i + 1, QStringLiteral("unknown species \"%1\"").arg(name));
            continue;
        }
        LineRecord line;
        line.element = IonName::CanonicalSymbol(m.captured(1));
        line.stage = IonName::RomanValue(m.captured(2));
        if (line.element.isEmpty() || line.stage == 0) {
            report.Malformed(fileName, i + 1, QStringLiteral("unknown species \"%1\"").arg(name));
            continue;
        }
        line.stageUncertain = !m.captured(3).isEmpty();
        const double factor = value < kMicrometreLimit ? 1e4 : 1.0;
        line.waveHalfUnit = HalfUnitOfLastDigit(fields[0], TrailingZeros::Stated) * factor;
        line.waveDecimals = StatedDecimals(fields[0], TrailingZeros::Stated, factor);
        if (value < kMicrometreLimit) {
            line.wave = ScaledNumber(fields[0], 1e4);
            line.medium = AirVacuum::Medium::Vacuum;
        } else {
            line.wave = value;
            line.medium = value < AirVacuum::kBoundary ? AirVacuum::Medium::Vacuum : AirVacuum::Medium::Air;
        }
        line.reference = QStringLiteral("neat complete_line_list");
        report.Deliver(sink, line);
    }
}
