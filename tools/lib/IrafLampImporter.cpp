#include "IrafLampImporter.h"

#include "IonName.h"
#include "LinesDbWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <functional>

namespace {
QString ReferenceOf(const QString& fileName)
{
    return QStringLiteral("iraf-noao %1").arg(QFileInfo(fileName).fileName());
}
} // namespace

const std::vector<CIrafLampImporter::Lamp>& CIrafLampImporter::Lamps()
{
    // The lists of the one-gas lamps give vacuum wavelengths (1 to 4 µm),
    // although their header says only "units Angstroms": they agree with
    // the NIST vacuum wavelengths of the gas's atom lines, and lie 3 to 9 Å
    // above its air wavelengths.
    using AirVacuum::Medium;
    static const std::vector<Lamp> lamps = {
        {"fear.dat", "FeAr", "Iron-argon lamp (iraf-noao fear.dat, D. Willmarth)"},
        {"henear.dat", "HeNeAr", "Helium-neon-argon lamp (iraf-noao henear.dat, idhenear.dat)"},
        {"idhenear.dat", "HeNeAr", "Helium-neon-argon lamp (iraf-noao henear.dat, idhenear.dat)"},
        {"henearhres.dat", "HeNeAr-HR", "Helium-neon-argon lamp, high-resolution list (iraf-noao henearhres.dat)"},
        {"argon.dat", "Ar", "Argon lamp, infrared lines (iraf-noao argon.dat)", "Ar", Medium::Vacuum},
        {"krypton.dat", "Kr", "Krypton lamp, infrared lines (iraf-noao krypton.dat)", "Kr", Medium::Vacuum},
        {"xenon.dat", "Xe", "Xenon lamp, infrared lines (iraf-noao xenon.dat)", "Xe", Medium::Vacuum},
    };
    return lamps;
}

void CIrafLampImporter::ImportFile(const QString& path, const Lamp& lamp, const LineSink& sink, ImportReport& report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MkDbError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    const QString text = QString::fromLatin1(file.readAll());
    if (lamp.element)
        ImportElementText(text, path, QLatin1String(lamp.source), QLatin1String(lamp.element), lamp.medium, sink,
                          report);
    else
        ImportText(text, path, QLatin1String(lamp.source), sink, report);
}

namespace {
// The rows of a list: blank lines and comments skipped, each other row
// counted as read and split at blanks; a row that does not start with a
// positive wavelength is reported as malformed. row gets the row's line
// number, its tokens and the text without surrounding blanks.
void ForEachListRow(
    const QString& text, const QString& fileName, ImportReport& report,
    const std::function<void(int number, const QStringList& tokens, const QString& trimmed, double wave)>& row)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        ++report.read;
        const QStringList tokens = trimmed.split(blanks);
        bool ok = false;
        const double wave = tokens[0].toDouble(&ok);
        if (!ok || !std::isfinite(wave) || wave <= 0) {
            report.Malformed(fileName, i + 1, QStringLiteral("no wavelength"));
            continue;
        }
        row(i + 1, tokens, trimmed, wave);
    }
}
} // namespace

void CIrafLampImporter::ImportText(const QString& text, const QString& fileName, const QString& source,
                                   const LineSink& sink, ImportReport& report)
{
    static const QRegularExpression multiplet(QStringLiteral("\\(\\d+\\)$"));
    static const QRegularExpression oldArgon(QStringLiteral("^A([IVX]+)$"));
    const QString reference = ReferenceOf(fileName);
    ForEachListRow(text, fileName, report, [&](int, const QStringList& tokens, const QString& trimmed, double wave) {
        QString label = tokens.size() > 1 ? tokens[1] : QString();
        label.remove(multiplet);
        label.replace(oldArgon, QStringLiteral("Ar\\1"));
        LineRecord line;
        if (!IonName::Parse(label, line.element, line.stage) ||
            trimmed.contains(QLatin1String("blend"), Qt::CaseInsensitive)) {
            ++report.leftOut;
            return;
        }
        line.wave = wave;
        line.waveHalfUnit = HalfUnitOfLastDigit(tokens[0], TrailingZeros::Stated);
        line.waveDecimals = StatedDecimals(tokens[0], TrailingZeros::Stated);
        line.medium = AirVacuum::Medium::Air;
        line.source = source;
        line.reference = reference;
        report.Deliver(sink, line);
    });
}

void CIrafLampImporter::ImportElementText(const QString& text, const QString& fileName, const QString& source,
                                          const QString& element, AirVacuum::Medium medium, const LineSink& sink,
                                          ImportReport& report)
{
    const QString reference = ReferenceOf(fileName);
    ForEachListRow(text, fileName, report, [&](int number, const QStringList& tokens, const QString&, double wave) {
        LineRecord line;
        if (tokens.size() > 1) {
            if (tokens[1] == QLatin1String("B")) {
                ++report.leftOut;
                return;
            }
            bool ok = false;
            const double intensity = tokens[1].toDouble(&ok);
            if (!ok || !std::isfinite(intensity) || intensity < 0 || tokens.size() > 2) {
                report.Malformed(fileName, number, QStringLiteral("not a wavelength and an intensity"));
                return;
            }
            if (intensity > 0)
                line.intensity = intensity;
        }
        line.element = element;
        line.wave = wave;
        line.waveHalfUnit = HalfUnitOfLastDigit(tokens[0], TrailingZeros::Stated);
        line.waveDecimals = StatedDecimals(tokens[0], TrailingZeros::Stated);
        line.medium = medium;
        line.source = source;
        line.reference = reference;
        report.Deliver(sink, line);
    });
}
