#include "LineRecord.h"

#include "platform/DecimalText.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace {
constexpr int kMaxProblems = 20;
}

double HalfUnitOfLastDigit(const QString& number)
{
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?[0-9]*(?:\\.([0-9]*))?(?:[eE]([-+]?[0-9]+))?\\s*$"));
    const QRegularExpressionMatch m = re.match(number);
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    if (!m.hasMatch() || !number.contains(digit))
        return 0;
    QString decimals = m.captured(1);
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    const int exponent = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    return 0.5 * std::pow(10.0, exponent - int(decimals.size()));
}

double ScaledNumber(const QString& number, double factor)
{
    const double places = std::log10(factor);
    if (places >= 0 && places <= 8 && places == std::round(places)) {
        bool ok = false;
        const double v = DecimalText::MovePoint(number.trimmed(), int(places)).toDouble(&ok);
        if (ok)
            return v;
    }
    return number.trimmed().toDouble() * factor;
}

void ImportReport::Malformed(const QString& file, long long lineNo, const QString& reason)
{
    ++skipped;
    if (problems.size() < kMaxProblems)
        problems << QStringLiteral("%1:%2: %3").arg(QFileInfo(file).fileName()).arg(lineNo).arg(reason);
}

void ImportReport::Deliver(const LineSink& sink, const LineRecord& line)
{
    if (sink(line))
        ++imported;
    else
        ++duplicates;
}

void ImportReport::Merge(const ImportReport& other)
{
    read += other.read;
    imported += other.imported;
    skipped += other.skipped;
    leftOut += other.leftOut;
    duplicates += other.duplicates;
    for (const QString& p : other.problems)
        if (problems.size() < kMaxProblems)
            problems << p;
}

QString ImportReport::Summary() const
{
    return QStringLiteral("read %1 lines: %2 imported, %3 skipped as malformed, %4 left out, %5 duplicates")
        .arg(read)
        .arg(imported)
        .arg(skipped)
        .arg(leftOut)
        .arg(duplicates);
}
