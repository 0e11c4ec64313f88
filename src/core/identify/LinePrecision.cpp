#include "identify/LinePrecision.h"

#include <algorithm>
#include <limits>

namespace LinePrecision {

int DecimalsOfText(QStringView text)
{
    QStringView t = text.trimmed();
    if (!t.isEmpty() && (t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-')))
        t = t.mid(1);
    int exponent = 0;
    const qsizetype e = std::max(t.indexOf(QLatin1Char('e')), t.indexOf(QLatin1Char('E')));
    if (e >= 0) {
        bool ok = false;
        exponent = t.mid(e + 1).toInt(&ok);
        if (!ok)
            exponent = 0;
        t = t.left(e);
    }
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(t.size() - point - 1);
    return decimals - exponent;
}

int DecimalsOfStored(double angstrom)
{
    if (!std::isfinite(angstrom))
        return 0;
    // A few units of the value's last binary place: the rounding of one
    // multiplication or division, never a decimal digit of the source.
    const double noise = 16 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::abs(angstrom));
    double scale = 1;
    for (int d = 0; d < kMaxDecimals; ++d, scale *= 10) {
        if (std::abs(angstrom - std::round(angstrom * scale) / scale) <= noise)
            return d;
    }
    return kMaxDecimals;
}

QString WaveText(double angstrom, int statedDecimals, bool nanometres)
{
    const int decimals = std::clamp(std::max(statedDecimals, DecimalsOfStored(angstrom)), 0, kMaxDecimals);
    QString text = QString::number(angstrom, 'f', decimals);
    if (!nanometres)
        return text;
    // One place to the left, digit by digit: dividing by ten would bring the
    // binary noise back into the digits.
    qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = text.size();
    QString digits = text;
    digits.remove(QLatin1Char('.'));
    qsizetype newPoint = point - 1;
    while (newPoint < 1) {
        digits.prepend(QLatin1Char('0'));
        ++newPoint;
    }
    return digits.left(newPoint) + QLatin1Char('.') + digits.mid(newPoint);
}

QString DistanceText(double angstrom, bool nanometres)
{
    const double value = nanometres ? angstrom / 10 : angstrom;
    // Below half the last shown digit the sign means nothing.
    const double shown = std::abs(value) < (nanometres ? 5e-6 : 5e-5) ? 0.0 : value;
    return (shown < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
           QString::number(std::abs(shown), 'f', nanometres ? 5 : 4);
}

} // namespace LinePrecision
