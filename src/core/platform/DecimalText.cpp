/*
 * Turns floating-point values into plain decimal text and then works on the characters, so that
 * moving the point or padding adds no rounding. StoredAngstroms combines the two: it takes the
 * shortest text of a value, moves its point, and compares it with the texts of neighbouring
 * doubles.
 */
#include "platform/DecimalText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace DecimalText {

namespace {
template <class T> QString ShortestFixed(T v)
{
    // Infinity and NaN have no fixed notation, so Qt's own words for them are returned.
    if (!std::isfinite(v))
        return QString::number(double(v));
    // A negative zero is written without its sign.
    if (v == 0)
        v = 0;
    // The longest fixed texts belong to tiny doubles: sign, "0." and up to 324 decimals, 327
    // characters in all, so 400 is enough.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    if (error != std::errc())
        return QString::number(double(v), 'g', 17);
    return QString::fromLatin1(buffer, end - buffer);
}
} // namespace

QString Shortest(double v)
{
    return ShortestFixed(v);
}

QString Shortest(float f)
{
    return ShortestFixed(f);
}

QString MovePoint(const QString& text, int places)
{
    QString sign;
    QString body = text;
    if (body.startsWith(QLatin1Char('-')) || body.startsWith(QLatin1Char('+'))) {
        if (body.startsWith(QLatin1Char('-')))
            sign = QStringLiteral("-");
        body.remove(0, 1);
    }
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? body : body.left(point);
    QString digits = whole + (point < 0 ? QString() : body.mid(point + 1));
    // Index in digits where the point lands: "204.05" moved by 1 has digits "20405" and at = 3 +
    // 1, giving "2040" and "5".
    qsizetype at = whole.size() + places;
    if (at <= 0) {
        // The point falls at or before the first digit, so zeros go in front: "0.5" moved by -1
        // has at = 0, digits become "005" and the result is "0.05".
        digits = QString(-at + 1, QLatin1Char('0')) + digits;
        at = 1;
    } else if (at > digits.size()) {
        digits += QString(at - digits.size(), QLatin1Char('0'));
    }
    QString integer = digits.left(at);
    QString fraction = digits.mid(at);
    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    // Zero carries no sign, so "-0.0" gives "0".
    if (integer == QLatin1String("0") && fraction.isEmpty())
        sign.clear();
    return sign + integer + (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
}

QString WithDecimals(const QString& text, int decimals)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return decimals > 0 ? text + QLatin1Char('.') + QString(decimals, QLatin1Char('0')) : text;
    const qsizetype have = text.size() - point - 1;
    return have >= decimals ? text : text + QString(decimals - have, QLatin1Char('0'));
}

QString StoredAngstroms(double display, double unitFactor)
{
    if (unitFactor == 1.0 || !std::isfinite(display) || unitFactor <= 0)
        return Shortest(display);
    // The doubles next to the quotient that give the displayed product, and
    // the displayed value's own digits divided by the factor; of those the
    // shortest text is the value that was stored (a line list's value has a
    // few decimals, its neighbours seventeen digits).
    const double guess = display / unitFactor;
    // For a factor of 0.1 the shift is +1, so a displayed 321.76407 starts with "3217.6407" as the
    // text to beat.
    QString best = MovePoint(Shortest(display), static_cast<int>(std::lround(-std::log10(unitFactor))));
    double candidate = guess;
    // Steps 16 doubles below the quotient; the 33 candidates of the next loop are then centred on
    // it.
    for (int i = 0; i < 16; ++i)
        candidate = std::nextafter(candidate, -HUGE_VAL);
    for (int i = 0; i <= 32; ++i, candidate = std::nextafter(candidate, HUGE_VAL)) {
        // Exact comparison is intended: only a double whose product is the displayed value, bit
        // for bit, can be the stored one.
        if (candidate * unitFactor != display)
            continue;
        const QString text = Shortest(candidate);
        if (text.size() < best.size())
            best = text;
    }
    return best;
}

} // namespace DecimalText
