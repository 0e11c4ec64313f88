// tarvo-identify: ranks the elements whose lines explain a list of measured
// peaks, as the program's "Identify a Peak List" does.
#include "Dao.h"
#include "data/BasicLinesContext.h"
#include "identify/Identification.h"
#include "identify/IdentifyText.h"
#include "identify/LineStore.h"
#include "identify/PeakIdentifier.h"
#include "identify/PeakList.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {
enum ExitCode {
    kOk = 0,
    kUsage = 1,   // bad command line
    kInput = 2,   // the peak list or the lines database cannot be read, or holds nothing
    kLeftOut = 3, // done, but rows of the peak list were left out
    kOutput = 4,  // the CSV file cannot be written
};

const char* const kDescription =
    "Ranks the elements whose lines explain a list of measured peaks, with the evidence, and writes\n"
    "the per-peak table (each peak's assigned line, its distance and the other candidates) as CSV.\n"
    "The ranking is exactly that of Tarvolin's \"Identify a Peak List\"; docs/IDENTIFY.md states the\n"
    "rule.\n"
    "\n"
    "PEAKS is a text file (\"-\": standard input) with one peak per line: a wavelength and, optionally,\n"
    "an intensity, separated by a comma, a semicolon, a tab or blanks. Header lines before the first\n"
    "peak and lines starting with # are skipped. A row that cannot be read is reported with its line\n"
    "number and left out. Wavelengths in vacuum are converted to the database's convention (air\n"
    "above 2000 A, vacuum below) with the formula of the importers.\n"
    "\n"
    "The ranking goes to standard output; with --out - the CSV does, and the ranking goes to\n"
    "standard error.\n"
    "\n"
    "Exit codes: 0 done, 1 bad command line, 2 the peak list or the lines database cannot be read or\n"
    "holds nothing, 3 done but rows of the peak list were left out, 4 the CSV cannot be written.";

int Fail(int code, const QString& message)
{
    QTextStream err(stderr);
    err << "tarvo-identify: " << message << Qt::endl;
    return code;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvo-identify"));
    QCoreApplication::setApplicationVersion(QLatin1String(TARVO_VERSION));
    // A database error is reported here, never as a box.
    SetMessageBoxResponder([](const MessageBoxCall& call) {
        QTextStream(stderr) << "tarvo-identify: " << call.text << Qt::endl;
        return EscapeAnswer(call.type);
    });

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("PEAKS"), QStringLiteral("The peak list (\"-\": standard input)."));
    const QCommandLineOption unitOption(QStringLiteral("unit"),
                                        QStringLiteral("The unit of the peak list: A (default) or nm."),
                                        QStringLiteral("A|nm"), QStringLiteral("A"));
    const QCommandLineOption mediumOption(QStringLiteral("medium"),
                                          QStringLiteral("The medium of the peak list: air (default) or vacuum."),
                                          QStringLiteral("air|vacuum"), QStringLiteral("air"));
    const QCommandLineOption toleranceOption(
        QStringLiteral("tolerance"),
        QStringLiteral("How far a line may lie from a peak, in the list's unit; auto (default): each line's own "
                       "precision, ten units of its last stated digit."),
        QStringLiteral("X|auto"), QStringLiteral("auto"));
    const QCommandLineOption elementsOption(QStringLiteral("elements"),
                                            QStringLiteral("The elements to consider, by symbol (default: all)."),
                                            QStringLiteral("Fe,Cr,..."));
    const QCommandLineOption tableOption(
        QStringLiteral("table"),
        QStringLiteral("The line table: waves (Lines Length, default) or elements (Lines of Elements)."),
        QStringLiteral("waves|elements"), QStringLiteral("waves"));
    const QCommandLineOption minOption(QStringLiteral("min-intensity"),
                                       QStringLiteral("Leave out lines weaker than N (and lines without intensity)."),
                                       QStringLiteral("N"));
    const QCommandLineOption linesOption(
        QStringLiteral("lines"), QStringLiteral("The lines database (default: Tarvo.dat next to this program)."),
        QStringLiteral("DB"));
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       QStringLiteral("Write the per-peak table as CSV into FILE (\"-\": standard "
                                                      "output)."),
                                       QStringLiteral("FILE"));
    parser.addOptions(
        {unitOption, mediumOption, toleranceOption, elementsOption, tableOption, minOption, linesOption, outOption});
    if (!parser.parse(QCoreApplication::arguments()))
        return Fail(kUsage, parser.errorText() + QStringLiteral("\nTry \"tarvo-identify --help\"."));
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << parser.helpText();
        return kOk;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        QTextStream(stdout) << "tarvo-identify " << TARVO_VERSION << Qt::endl;
        return kOk;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return Fail(kUsage, QStringLiteral("give one peak list\nTry \"tarvo-identify --help\"."));

    PeakListFormat format;
    const QString unit = parser.value(unitOption);
    if (unit.compare(QLatin1String("nm"), Qt::CaseInsensitive) == 0)
        format.unit = WaveUnit::Nanometre;
    else if (unit.compare(QLatin1String("A"), Qt::CaseInsensitive) != 0)
        return Fail(kUsage, QStringLiteral("unknown unit \"%1\": A or nm").arg(unit));
    const QString medium = parser.value(mediumOption);
    if (medium.compare(QLatin1String("vacuum"), Qt::CaseInsensitive) == 0)
        format.medium = AirVacuum::Medium::Vacuum;
    else if (medium.compare(QLatin1String("air"), Qt::CaseInsensitive) != 0)
        return Fail(kUsage, QStringLiteral("unknown medium \"%1\": air or vacuum").arg(medium));

    IdentifyParams params;
    const QString tolerance = parser.value(toleranceOption);
    if (tolerance.compare(QLatin1String("auto"), Qt::CaseInsensitive) != 0) {
        const std::optional<double> value = CPeakList::ReadNumber(tolerance);
        if (!value || *value <= 0)
            return Fail(kUsage,
                        QStringLiteral("the tolerance \"%1\" is not a number above 0, nor auto").arg(tolerance));
        params.tolerance = *value * AngstromsPerUnit(format.unit);
    }
    const QString table = parser.value(tableOption);
    if (table.compare(QLatin1String("elements"), Qt::CaseInsensitive) == 0)
        params.table = LineTable::ElementLines;
    else if (table.compare(QLatin1String("waves"), Qt::CaseInsensitive) != 0)
        return Fail(kUsage, QStringLiteral("unknown table \"%1\": waves or elements").arg(table));
    if (parser.isSet(minOption)) {
        const std::optional<double> value = CPeakList::ReadNumber(parser.value(minOption));
        if (!value || *value < 0)
            return Fail(kUsage,
                        QStringLiteral("the minimum intensity \"%1\" is not a number").arg(parser.value(minOption)));
        params.minIntensity = *value;
    }

    // The peaks.
    CPeakList list;
    QString listError;
    const QString peaksPath = positional.first();
    if (peaksPath == QLatin1String("-")) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return Fail(kInput, QStringLiteral("standard input cannot be read"));
        list.SetSourceName(QStringLiteral("from standard input"));
        list.Parse(QString::fromUtf8(in.readAll()), format);
    } else {
        list.ReadFile(peaksPath, format, &listError);
    }
    for (const BadRow& row : list.BadRows())
        Fail(0, list.SourceName() + QStringLiteral(": ") + CPeakList::BadRowMessage(row));
    if (list.Peaks().empty())
        return Fail(kInput, listError.isEmpty() ? list.EmptyMessage() : listError);

    // The lines.
    const QString linesPath = parser.isSet(linesOption)
                                  ? parser.value(linesOption)
                                  : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Tarvo.dat"));
    CDaoDatabase lines;
    try {
        AfxDaoInit();
        lines.Open(linesPath, false, true, QStringLiteral(";pwd=") + TarvoSettings::LinesDbPassword());
    } catch (const CDaoException& e) {
        return Fail(kInput, QStringLiteral("the lines database %1 cannot be opened: %2")
                                .arg(QDir::toNativeSeparators(linesPath), e.GetDescription()));
    }
    CBasicLinesContext context(&lines, nullptr, QString());
    if (!context.Load())
        return Fail(kInput, QStringLiteral("the lines database %1 has no elements").arg(linesPath));
    if (parser.isSet(elementsOption)) {
        params.elementsName = parser.value(elementsOption);
        for (const QString& symbol : parser.value(elementsOption).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            int slot = -1;
            for (int i = 0; i < kElementSlots; ++i)
                if (context.Elements()[size_t(i)].symbol.compare(symbol.trimmed(), Qt::CaseInsensitive) == 0)
                    slot = i;
            if (slot < 0)
                return Fail(kUsage, QStringLiteral("unknown element \"%1\"").arg(symbol.trimmed()));
            params.considered.push_back(slot);
        }
    }
    auto store = std::make_shared<CLineStore>();
    QString why;
    if (!store->Load(lines, context.Elements(), params.table, params.minIntensity, &why))
        return Fail(kInput, why);

    const CIdentification identification(list, CPeakIdentifier(store).Identify(list.Angstroms(), params));
    const bool nm = format.unit == WaveUnit::Nanometre;
    const bool csvToStdout = parser.value(outOption) == QLatin1String("-");
    QFile rankingFile;
    rankingFile.open(csvToStdout ? stderr : stdout, QIODevice::WriteOnly);
    QTextStream ranking(&rankingFile);
    ranking << "# " << identification.Summary() << "\n";
    ranking << "Rank  El     Score  Evidence\n";
    ranking << IdentifyText::RankingText(identification.m_result, context.Elements(), nm);
    ranking.flush();

    if (parser.isSet(outOption)) {
        const QByteArray csv = identification.PeaksCsv(context.Elements());
        if (csvToStdout) {
            QFile out;
            out.open(stdout, QIODevice::WriteOnly);
            out.write(csv);
        } else {
            QString error;
            if (!CIdentification::SaveCsv(csv, parser.value(outOption), &error))
                return Fail(kOutput, QStringLiteral("%1 cannot be written: %2")
                                         .arg(QDir::toNativeSeparators(parser.value(outOption)), error));
        }
    }
    return list.BadRows().empty() ? kOk : kLeftOut;
}
