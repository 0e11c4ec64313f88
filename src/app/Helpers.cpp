#include "app/Helpers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSysInfo>
#include <QTextEdit>
#include <cmath>
#include <cstdlib>

QString MakeRandomName(int n)
{
    QString name;
    while (name.size() < n) {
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
    const int sep = std::max(t.indexOf(QLatin1Char('.')), t.indexOf(QLatin1Char(',')));
    if (sep < 0)
        return t;
    int end = t.size();
    while (end > sep + 1 && t[end - 1] == QLatin1Char('0'))
        --end;
    if (end == sep + 1)
        end = sep;
    return t.left(end);
}

bool IsEditControl(const QWidget* window)
{
    return window && (qobject_cast<const QLineEdit*>(window) || qobject_cast<const QTextEdit*>(window) ||
                      qobject_cast<const QPlainTextEdit*>(window));
}

OsVersion OsVersionFromPacked(unsigned long packed)
{
    OsVersion v;
    v.major = static_cast<int>(packed & 0xFF);
    v.minor = static_cast<int>((packed >> 8) & 0xFF);
    const bool ntFamily = (packed & 0x80000000UL) == 0;
    if (ntFamily)
        v.build = static_cast<int>((packed >> 16) & 0xFFFF);
    else if (v.major < 4)
        v.build = static_cast<int>(((packed >> 16) & 0xFF) | (((packed >> 24) & 0x7F) << 8));
    else
        v.build = 0;
    if (v.major == 5)
        v.text = QStringLiteral("Microsoft Windows 2000 Build %1").arg(v.build);
    else if (v.build == 0)
        v.text = v.minor >= 90  ? QStringLiteral("Microsoft Windows Me")
                 : v.minor < 10 ? QStringLiteral("Microsoft Windows 95")
                                : QStringLiteral("Microsoft Windows 98");
    else
        v.text = QStringLiteral("Microsoft Windows NT Build %1").arg(v.build);
    return v;
}

OsVersion GetOsVersionText()
{
    // The real system: its pretty name and kernel version.
    OsVersion v;
    v.text = QSysInfo::prettyProductName();
    const QString kernel = QSysInfo::kernelVersion();
    const QStringList parts = kernel.split(QLatin1Char('.'));
    v.major = parts.value(0).toInt();
    v.minor = parts.value(1).toInt();
    v.build = parts.value(2).section(QLatin1Char('-'), 0, 0).toInt();
    return v;
}
