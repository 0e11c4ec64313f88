#include "IrafLampImporter.h"

#include "LinesDbWriter.h"
#include "IonName.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

const std::vector<CIrafLampImporter::Lamp>& CIrafLampImporter::Lamps()
{
    static const std::vector<Lamp> lamps = {
        {"fear.dat", "FeAr", "Iron-argon lamp (iraf-noao fear.dat, D. Willmarth)"},
        {"henear.dat", "HeNeAr", "Helium-neon-argon lamp (iraf-noao henear.dat, idhenear.dat)"},
        {"idhenear.dat", "HeNeAr", "Helium-neon-argon lamp (iraf-noao henear.dat, idhenear.dat)"},
        {"henearhres.dat", "HeNeAr-HR", "Helium-neon-argon lamp, high-resolution list (iraf-noao henearhres.dat)"},
    };
    return lamps;
}

void CIrafLampImporter::ImportFile(const QString& path, const QString& source, const LineSink& sink,
                                   ImportReport& report)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw MkDbError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    ImportText(QString::fromLatin1(file.readAll()), path, source, sink, report);
}

void CIrafLampImporter::ImportText(const QString& text, const QString& fileName, const QString& source,
                                   const LineSink& sink, ImportReport& report)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression multiplet(QStringLiteral("\\(\\d+\\)$"));
    static const QRegularExpression oldArgon(QStringLiteral("^A([IVX]+)$"));
    const QString reference = QStringLiteral("iraf-noao %1").arg(QFileInfo(fileName).fileName());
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
        QString label = tokens.size() > 1 ? tokens[1] : QString();
        label.remove(multiplet);
        label.replace(oldArgon, QStringLiteral("Ar\\1"));
        LineRecord line;
        if (!IonName::Parse(label, line.element, line.stage) ||
            trimmed.contains(QLatin1String("blend"), Qt::CaseInsensitive)) {
            ++report.leftOut;
            continue;
        }
        line.wave = wave;
        line.medium = AirVacuum::Medium::Air;
        line.source = source;
        line.reference = reference;
        report.Deliver(sink, line);
    }
}
