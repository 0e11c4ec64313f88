/*
 * Small stateless helpers for random names, the program folder and number texts.
 */
#include "platform/Helpers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdlib>

QString MakeRandomName(int n)
{
    QString name;
    while (name.size() < n) {
        // Takes the low byte and discards whatever is no letter or digit, so the loop may draw
        // many times for one character.
        const int c = std::abs(std::rand()) & 0xFF;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            name += QChar(c);
    }
    return name;
}

QString GetProgramFolder()
{
    const QString path = QCoreApplication::applicationFilePath();
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString RomanNumeral(int n)
{
    static const char* const kNumerals[] = {"I",  "II", "III", "IV",  "V",    "VI",  "VII", "VIII",
                                            "IX", "X",  "XI",  "XII", "XIII", "XIV", "XV"};
    if (n == 0)
        return QString();
    if (n >= 1 && n <= 15)
        return QString::fromLatin1(kNumerals[n - 1]);
    return QString::number(n);
}

bool NearlyEqual(double a, double b)
{
    return std::fabs(a - b) < 1e-10;
}

QString TrimNumberText(const QString& text)
{
    QString t = text.trimmed();
    // A missing separator gives -1, so the larger index is the one present, or the later of two:
    // "1,234.50" is trimmed after the point.
    const int sep = std::max(t.indexOf(QLatin1Char('.')), t.indexOf(QLatin1Char(',')));
    if (sep < 0)
        return t;
    int end = t.size();
    while (end > sep + 1 && t[end - 1] == QLatin1Char('0'))
        --end;
    // Only zeros followed the separator, so it goes too: "3.00" becomes "3".
    if (end == sep + 1)
        end = sep;
    return t.left(end);
}
