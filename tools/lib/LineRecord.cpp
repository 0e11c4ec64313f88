#include "LineRecord.h"

#include <QFileInfo>
#include <cmath>

namespace {
constexpr int kMaxProblems = 20;
}

std::optional<int> StatedDecimals(const QString& number, TrailingZeros trailing)
{
    // [blanks][sign]digits[.digits][e[sign]digits][blanks], read by hand: an
    // import reads some 260,000 of them.
    const QString t = number.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    int digits = 0;
    while (i < n && t[i].isDigit())
        ++i, ++digits;
    int decimals = 0, zeros = 0;
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && t[i].isDigit()) {
            zeros = t[i] == QLatin1Char('0') ? zeros + 1 : 0;
            ++i, ++decimals, ++digits;
        }
    }
    int exponent = 0;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        bool ok = false;
        exponent = t.mid(i + 1).toInt(&ok);
        if (!ok)
            return std::nullopt;
        i = n;
    }
    if (digits == 0 || i != n)
        return std::nullopt;
    return decimals - (trailing == TrailingZeros::Padding ? zeros : 0) - exponent;
}

std::optional<int> StatedDecimals(const QString& number, TrailingZeros zeros, double factor)
{
    const std::optional<int> decimals = StatedDecimals(number, zeros);
    if (!decimals)
        return std::nullopt;
    return *decimals - int(std::lround(std::log10(factor)));
}

double HalfUnitOfLastDigit(const QString& number, TrailingZeros zeros)
{
    const std::optional<int> decimals = StatedDecimals(number, zeros);
    return decimals ? 0.5 * std::pow(10.0, -*decimals) : 0;
}

double ScaledNumber(const QString& number, double factor)
{
    const double places = std::log10(factor);
    if (places >= 0 && places <= 8 && places == std::round(places)) {
        // The decimal times 10^places, rounded once.
        bool ok = false;
        const double v = (number.trimmed() + QLatin1Char('e') + QString::number(int(places))).toDouble(&ok);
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
